#include "interview/form_comments.h"

#include <algorithm>

#include "core/file_error.h"
#include "core/formats/survey_definition.h"
#include "interview/display_engine.h"

namespace vantrel {

formComments::formComments(Interview& s) : forms::Form(s.host, "formComments"), state(s) {
    setCaption("Comments");
    core::useHelpPage(*this, core::Program::Vantrel);
    setBorderStyle(forms::BorderStyle::FixedDialog);
    setClientSize(11910, 8100);
    textBoxComments.move(0, 0, 11895, 7350);
    textBoxComments.setMultiLine(true);
    textBoxComments.setScrollBars(forms::ScrollBars::Vertical);
    // The limit holds for pasted text too: the stored comment length is a 16-bit field.
    textBoxComments.setMaxLength(MaxCommentLength);
    forms::tryFont([&] { textBoxComments.setFontName("MS Sans Serif"); });
    textBoxComments.setFontSize(12);
    textBoxComments.setFontBold(true);
    buttonBackToSurvey.setCaption("&Return to Survey");
    buttonBackToSurvey.setCancel(true);   // the one way out: Escape presses it
    buttonBackToSurvey.move((11910 - 2535) / 2.0, 7410, 2535, 465);

    onLoad = [this] { Form_Load(); };
    onPaint = [this] { Form_Paint(); };
    textBoxComments.onChange = [this] { textBoxComments_Change(); };
    textBoxComments.onKeyPress = [this](int& k) { textBoxComments_KeyPress(k); };
    buttonBackToSurvey.onClick = [this] { buttonBackToSurvey_Click(); };
}

void formComments::Form_Load() {
    setTop(45);
    setLeft((host().screenWidth() - width()) / 2);
}

void formComments::Form_Paint() { textBoxComments.setFocus(); }

void formComments::textBoxComments_Change() {
    const std::string& text = textBoxComments.text();
    if (text.find(core::SegmentEnd) != std::string::npos) {
        textBoxComments.setText(core::withoutSegmentMarks(text));
        return;
    }
    state.answers().respondentComment = text;
}

void formComments::textBoxComments_KeyPress(int& keyAscii) {
    if (keyAscii != forms::ascii::Backspace && keyAscii != forms::ascii::CtrlX && static_cast<int>(textBoxComments.text().size()) >= MaxCommentLength) {
        keyAscii = 0;
        host().beep();
    }
}

void formComments::buttonBackToSurvey_Click() {
    resetIdleCount(state);
    hide();
}

void clearComment(Interview& state) {
    if (formComments* f = state.formComments.ifLoaded()) f->textBoxComments.setText("");
    state.answers().respondentComment.clear();
}

}  // namespace vantrel
