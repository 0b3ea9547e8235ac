/*
 * Asks for the file name of a Java survey and reports the outcome in javaFileAccepted of the
 * shared Publishing state. FileNameDialog supplies the controls, and this class connects load, OK
 * and Cancel. OK closes the dialog only if confirmJavaFileOverwrite leaves the flag set.
 */
#include "quillmark/publishing/form_export_java.h"

#include "core/dialogs/form_openfile.h"
#include "core/dialogs/typed_file_name.h"
#include "core/file_error.h"
#include "quillmark/publishing/java_survey_writer.h"
#include "quillmark/publishing/publishing.h"

namespace quillmark {

formExportJAVA::formExportJAVA(forms::Host& host, Publishing& state)
    : FileNameDialog(host, "formExportJAVA",
                     {"Orvaliscope Java Survey File Creation",
                      "This option creates a JAVA compatible survey file with a *.JDB file extension. It is used by "
                      "the Orvaliscope Java Internet Respondent.",
                      "Java Survey File Name:"},
                     core::Program::Quillmark),
      state_(state) {
    onLoad = [this] { Form_Load(); };
    buttonOK.onClick = [this] { buttonOK_Click(); };
    buttonCancel.onClick = [this] { buttonCancel_Click(); };
}

void formExportJAVA::Form_Load() {
    // Cleared first, so closing the window without OK counts as not accepted.
    state_.javaFileAccepted = false;
    textboxFilename.setText(state_.designer.workPath);
    textboxFilename.setSelStart(static_cast<int>(state_.designer.workPath.size()));
    core::placeOverMainWindow(*this, state_.designer.owner);
}

void formExportJAVA::buttonOK_Click() {
    // Checked before ".jdb" is put in: a folder alone would become the hidden file "<folder>/.jdb".
    if (!core::fileNameTyped(host(), textboxFilename.text(), caption())) {
        textboxFilename.setFocus();
        return;
    }
    state_.designer.workPath = javaFileName(textboxFilename.text());
    // Works on the path just stored in workPath, so that must be set before. While the flag stays
    // false the dialog remains open for another name.
    confirmJavaFileOverwrite(state_);
    if (state_.javaFileAccepted) unload();
}

void formExportJAVA::buttonCancel_Click() {
    state_.javaFileAccepted = false;
    unload();
}

}  // namespace quillmark
