#include "interview/form_confirm.h"

#include "core/file_error.h"
#include "interview/form_main.h"

namespace vantrel {

namespace {
void buttonFont(forms::CommandButton& b, double size) {
    forms::tryFont([&] { b.setFontName("MS Sans Serif"); });
    b.setFontSize(size);
    b.setFontBold(true);
}
}  // namespace

formConfirm::formConfirm(Interview& s) : forms::Form(s.host, "formConfirm"), state(s) {
    setCaption("End of Survey Options");
    core::useHelpPage(*this, core::Program::Vantrel);
    setBorderStyle(forms::BorderStyle::FixedDialog);
    setClientSize(4470, 1890);
    // Low enough to hold Save Answers whole inside its border.
    frameConfirm.move(120, 0, 4215, 1680);
    buttonDiscardAnswers.setCaption("&Discard Answers");
    buttonDiscardAnswers.move(120, 240, 1965, 615);
    buttonFont(buttonDiscardAnswers, 9.75);
    buttonReturnToSurvey.setCaption("&Return to Survey");
    buttonReturnToSurvey.setCancel(true);   // Escape goes back to the interview
    buttonReturnToSurvey.move(2130, 240, 1965, 615);
    buttonFont(buttonReturnToSurvey, 9.75);
    buttonSaveAnswers.setCaption("&Save Answers");
    buttonSaveAnswers.move(120, 900, 3990, 675);
    buttonFont(buttonSaveAnswers, 12);

    onLoad = [this] { Form_Load(); };
    buttonReturnToSurvey.onClick = [this] { buttonReturnToSurvey_Click(); };
    buttonSaveAnswers.onClick = [this] { buttonSaveAnswers_Click(); };
    buttonDiscardAnswers.onClick = [this] { buttonDiscardAnswers_Click(); };
}

void formConfirm::Form_Load() {
    if (state.formMain.isLoaded())
        centerOver(*state.formMain);
    else
        centerOnScreen();
}

void formConfirm::buttonReturnToSurvey_Click() {
    state.endChoice = endReturn;
    hide();
}

void formConfirm::buttonSaveAnswers_Click() {
    if (formMain* main = state.formMain.ifLoaded()) {
        main->timerTimeOut.setTimerEnabled(false);
        main->timerTimeOut.setInterval(0);
    }
    state.endChoice = endSave;
    hide();
}

void formConfirm::buttonDiscardAnswers_Click() {
    // Enter answers No: the answers go only when the respondent chooses Yes.
    if (host().msgBox("Discard answers?", forms::MsgButtons::YesNo, forms::MsgIcon::None, "Confirm Discard",
                      forms::MsgDefault::Second) != forms::MsgResult::Yes)
        return;
    state.endChoice = endDiscard;
    hide();
}

}  // namespace vantrel
