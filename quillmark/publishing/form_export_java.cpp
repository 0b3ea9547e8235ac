#include "quillmark/publishing/form_export_java.h"

#include "core/dialogs/form_openfile.h"
#include "core/file_error.h"
#include "quillmark/publishing/java_survey_writer.h"
#include "quillmark/publishing/publishing.h"

namespace quillmark {

formExportJAVA::formExportJAVA(forms::Host& host, Publishing& state) : Form(host, "formExportJAVA"), state_(state) {
    setCaption("Orvaliscope Java Survey File Creation");
    setBorderStyle(forms::BorderStyle::FixedDialog);
    setClientSize(5940, 2115);
    frameOptions.move(60, 0, 5700, 1635);
    labelTitle.move(120, 240, 5460, 480);
    labelTitle.setWordWrap(true);
    labelTitle.setCaption(
        "This option creates a JAVA compatible survey file with a *.JDB file extension. It is used by the "
        "Orvaliscope Java Internet Respondent.");
    labelFilename.move(120, 780, 1800, 255);
    labelFilename.setCaption("Java Survey File Name:");
    textboxFilename.move(1980, 740, 3600, 315);
    buttonOK.move(1560, 1160, 1215, 375);
    buttonOK.setCaption("&OK");
    buttonOK.setDefault(true);
    buttonCancel.move(3000, 1160, 1215, 375);
    buttonCancel.setCaption("&Cancel");

    onLoad = [this] { Form_Load(); };
    onPaint = [this] { Form_Paint(); };
    buttonOK.onClick = [this] { buttonOK_Click(); };
    buttonCancel.onClick = [this] { buttonCancel_Click(); };
    auto f1 = [this](int& keyCode, int shift) { anyControl_KeyDown(keyCode, shift); };
    textboxFilename.onKeyDown = f1;
    buttonOK.onKeyDown = f1;
    buttonCancel.onKeyDown = f1;
}

void formExportJAVA::Form_Load() {
    state_.javaFileAccepted = false;
    textboxFilename.setText(state_.designer.workPath);
    textboxFilename.setSelStart(static_cast<int>(state_.designer.workPath.size()));
    core::placeOverMainWindow(*this, state_.designer.owner);
}

void formExportJAVA::Form_Paint() { host().setPointer(forms::Pointer::Default); }

void formExportJAVA::buttonOK_Click() {
    state_.designer.workPath = javaFileName(textboxFilename.text());
    confirmJavaFileOverwrite(state_);
    if (state_.javaFileAccepted) unload();
}

void formExportJAVA::buttonCancel_Click() {
    state_.javaFileAccepted = false;
    unload();
}

void formExportJAVA::anyControl_KeyDown(int& keyCode, int) {
    if (keyCode == forms::key::F1) core::showHelp(host(), core::Program::Quillmark);
}

}  // namespace quillmark
