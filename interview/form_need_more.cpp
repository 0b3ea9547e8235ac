/*
 * Builds the dialog that asks an idle respondent whether to go on, and turns each way of answering
 * into one flag. Both buttons and the timer write state.wantsMoreTime and then hide the window;
 * idleTimerTick, which showed it modally, reads the flag once showModal returns. The timer is left
 * stopped here, because idleTimerTick arms it with AnswerWaitMs just before the prompt appears.
 */
#include "interview/form_need_more.h"

#include "core/file_error.h"
#include "platform/basic/basic.h"

namespace vantrel {

namespace {

void designButton(forms::CommandButton& b, const char* caption, double left) {
    b.setCaption(caption);
    b.move(left, 150, 2190, 585);
    forms::tryFont([&] { b.setFontName("MS Sans Serif"); });
    b.setFontSize(9.75);
    b.setFontBold(true);
}

}  // namespace

formNeedMore::formNeedMore(Interview& s) : forms::Form(s.host, "formNeedMore"), state(s) {
    setCaption("Continue With Survey?");
    core::useHelpPage(*this, core::Program::Vantrel);
    setBorderStyle(forms::BorderStyle::FixedDialog);
    setClientSize(7110, 1095);
    designButton(buttonMoreTime, "&Need More Time", 240);
    designButton(buttonStartOver, "Start &Over", 4560);
    timerNeedMore.setTimerEnabled(false);
    timerNeedMore.setInterval(0);

    onLoad = [this] { Form_Load(); };
    buttonMoreTime.onClick = [this] { buttonMoreTime_Click(); };
    buttonStartOver.onClick = [this] { buttonStartOver_Click(); };
    timerNeedMore.onTimer = [this] { timerNeedMore_Timer(); };
}

void formNeedMore::Form_Load() {
    double top = (host().screenHeight() - height()) / 2;
    if (top < 0) top = 0;
    setTop(top);
    setLeft((host().screenWidth() - width()) / 2);
}

void formNeedMore::buttonMoreTime_Click() {
    state.wantsMoreTime = true;
    hide();
}

void formNeedMore::buttonStartOver_Click() {
    state.wantsMoreTime = false;
    hide();
}

// Silence counts as Start Over. The timer is stopped as well, so it cannot fire again behind the
// hidden window.
void formNeedMore::timerNeedMore_Timer() {
    state.wantsMoreTime = false;
    timerNeedMore.setTimerEnabled(false);
    timerNeedMore.setInterval(0);
    hide();
}

}  // namespace vantrel
