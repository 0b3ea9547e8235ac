#include "tabulon/respondent-data/form_jdb2sdb.h"

#include "core/file_error.h"
#include "tabulon/respondent-data/jdb_conversion.h"

namespace tabulon {

formJDB2SDB::formJDB2SDB(forms::Host& host, JavaConversionState& state, const core::DialogOwner& owner)
    : Form(host, "formJDB2SDB"), state_(state), owner_(owner) {
    setCaption("Orvaliscope Java Survey File Conversion");
    setBorderStyle(forms::BorderStyle::FixedDialog);
    setClientSize(5940, 2115);
    frameOptions.move(60, 0, 5700, 1635);
    labelTitle.move(120, 240, 5460, 480);
    labelTitle.setWordWrap(true);
    labelTitle.setCaption(
        "This option converts a JAVA compatible survey file with a *.JDB file extension to a Orvaliscope "
        "database file with a *.SDB file extension");
    labelFilename.move(120, 780, 1800, 255);
    labelFilename.setCaption("Orvaliscope File Name:");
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

void formJDB2SDB::Form_Load() {
    state_.convertAccepted = 0;
    textboxFilename.setText(state_.targetPath);
    textboxFilename.setSelStart(static_cast<int>(state_.targetPath.size()));
    core::placeOverMainWindow(*this, owner_);
}

void formJDB2SDB::Form_Paint() { host().pointerDefault(); }

void formJDB2SDB::buttonOK_Click() {
    state_.targetPath = surveyDefinitionName(textboxFilename.text());
    prepareConversionTarget(state_);
    if (state_.convertAccepted == -1) unload();
}

void formJDB2SDB::buttonCancel_Click() {
    state_.convertAccepted = 0;
    unload();
}

void formJDB2SDB::anyControl_KeyDown(int& keyCode, int) {
    if (keyCode == forms::key::F1) core::showHelp(host(), core::Program::Tabulon);
}

}  // namespace tabulon
