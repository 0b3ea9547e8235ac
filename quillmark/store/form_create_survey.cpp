/*
 * Runs the file-name dialog of a new survey. OK hands the typed name to the Designer and prepares
 * the creation while this dialog is still up. The shared optionsAccepted then decides: -1 closes
 * the dialog, anything else leaves it open with the name still in the box.
 */
#include "quillmark/store/form_create_survey.h"

#include "core/file_error.h"
#include "quillmark/store/designer.h"
#include "quillmark/store/survey_creation.h"

namespace quillmark {

formCreateSurvey::formCreateSurvey(forms::Host& host, Designer& state) : Form(host, "formCreateSurvey"), state_(state) {
    setCaption("Survey Creation");
    core::useHelpPage(*this, core::Program::Quillmark);
    setBorderStyle(forms::BorderStyle::FixedDialog);
    setClientSize(5160, 2340);
    frameFilename.move(120, 120, 4800, 1215);
    frameFilename.setCaption("Survey File Name");
    labelFilename.move(120, 360, 975, 255);
    labelFilename.setCaption("File Name:");
    textBoxFilename.move(1140, 315, 3495, 315);
    labelQuestionCount.move(1140, 780, 3495, 255);
    buttonOK.move(1200, 1500, 1215, 375);
    buttonOK.setCaption("&OK");
    buttonOK.setDefault(true);
    buttonCancel.move(2760, 1500, 1215, 375);
    buttonCancel.setCaption("&Cancel");
    buttonCancel.setCancel(true);   // Escape presses it

    onLoad = [this] { Form_Load(); };
    onPaint = [this] { Form_Paint(); };
    buttonOK.onClick = [this] { buttonOK_Click(); };
    buttonCancel.onClick = [this] { buttonCancel_Click(); };
}

void formCreateSurvey::Form_Load() { core::placeOverMainWindow(*this, state_.owner); }

void formCreateSurvey::Form_Paint() {
    // The name box takes the focus at the first painting only.
    if (state_.createFocusSet) return;
    // The flag lives in the Designer and so outlasts this form: a newly made form takes the focus
    // only if the flag has been cleared.
    state_.createFocusSet = true;
    textBoxFilename.setFocus();
}

void formCreateSurvey::buttonOK_Click() {
    // The paths go first, since the preparation is given nothing but the Designer and has to find
    // them there.
    setSurveyCreationPaths(state_, textBoxFilename.text());
    prepareSurveyCreation(state_);
    if (state_.optionsAccepted == -1) hide();
}

void formCreateSurvey::buttonCancel_Click() {
    // Also replaces a -1 left by an earlier OK.
    state_.optionsAccepted = 0;
    hide();
}

}  // namespace quillmark
