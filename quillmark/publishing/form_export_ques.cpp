/*
 * Builds the question export dialog and turns its controls into flags and a path in the shared
 * Publishing state. Loading resets the flags, the option and check-box clicks update them at once,
 * and OK or Cancel ends the dialog with exportAccepted at -1 or 0. The result stays readable in
 * the state after the window is unloaded.
 */
#include "quillmark/publishing/form_export_ques.h"

#include "core/dialogs/form_openfile.h"
#include "core/dialogs/typed_file_name.h"
#include "core/file_error.h"
#include "quillmark/publishing/publishing.h"

namespace quillmark {

formExportQues::formExportQues(forms::Host& host, Publishing& state) : Form(host, "formExportQues"), state_(state) {
    setCaption("Export Survey Questions");
    core::useHelpPage(*this, core::Program::Quillmark);
    setBorderStyle(forms::BorderStyle::FixedDialog);
    setClientSize(6000, 2900);
    forms::Font bold;
    bold.bold = true;
    setFont(bold);
    frameExportOptions.move(120, 120, 5640, 1740);
    frameExportOptions.setCaption("Export Options - [TAB Delimited File]");
    radioButtonLineOption.at(0).move(240, 300, 2600, 255);
    radioButtonLineOption.at(0).setCaption("Single line for responses");
    radioButtonLineOption.at(1).move(2900, 300, 2600, 255);
    radioButtonLineOption.at(1).setCaption("Multiple lines for responses");
    checkBoxIncludeSkip.move(240, 660, 5200, 255);
    checkBoxIncludeSkip.setCaption("Include Skip Pattern Definitions in  Questions  and  Answers");
    labelFilename.move(240, 1140, 1600, 255);
    labelFilename.setCaption("Export File Name:");
    textboxFilename.move(1860, 1100, 3600, 315);
    buttonExportOk.move(1500, 2000, 1215, 375);
    buttonExportOk.setCaption("&OK");
    buttonExportOk.setDefault(true);
    buttonExportCancel.move(3240, 2000, 1215, 375);
    buttonExportCancel.setCaption("&Cancel");
    buttonExportCancel.setCancel(true);   // Escape presses it

    onLoad = [this] { Form_Load(); };
    onPaint = [this] { Form_Paint(); };
    radioButtonLineOption.onClick = [this](int index) { radioButtonLineOption_Click(index); };
    checkBoxIncludeSkip.onClick = [this] { checkBoxIncludeSkip_Click(); };
    buttonExportOk.onClick = [this] { buttonExportOk_Click(); };
    buttonExportCancel.onClick = [this] { buttonExportCancel_Click(); };
}

void formExportQues::Form_Load() {
    state_.exportAccepted = 0;
    state_.includeSkipNotes = 0;
    radioButtonLineOption.at(0).setValue(true);
    // Written directly, so the flag matches the preselected option whether or not setting a
    // control's value raises its click.
    state_.singleLineExport = -1;
    checkBoxIncludeSkip.setValue(0);
    textboxFilename.setText(state_.designer.workPath);
    // Puts the caret behind the last character of the proposed path, so typing continues there.
    textboxFilename.setSelStart(static_cast<int>(state_.designer.workPath.size()));
    core::placeOverMainWindow(*this, state_.designer.owner);
}

void formExportQues::Form_Paint() { host().setPointer(forms::Pointer::Default); }

void formExportQues::radioButtonLineOption_Click(int index) { state_.singleLineExport = index == 0 ? -1 : 0; }

// Value 1 alone counts as ticked and gives -1; 0 and a greyed 2 both give 0.
void formExportQues::checkBoxIncludeSkip_Click() { state_.includeSkipNotes = checkBoxIncludeSkip.value() == 1 ? -1 : 0; }

void formExportQues::buttonExportOk_Click() {
    // A refused name keeps the window open with the focus back in the box, and neither workPath
    // nor exportAccepted has changed yet.
    if (!core::fileNameTyped(host(), textboxFilename.text(), caption())) {
        textboxFilename.setFocus();
        return;
    }
    state_.designer.workPath = textboxFilename.text();
    state_.exportAccepted = -1;
    unload();
}

void formExportQues::buttonExportCancel_Click() {
    // Only OK copies the box into workPath, so after Cancel the earlier path still stands.
    state_.exportAccepted = 0;
    unload();
}

}  // namespace quillmark
