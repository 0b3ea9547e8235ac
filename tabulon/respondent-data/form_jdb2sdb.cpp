/*
 * Asks for the name of the survey to convert into and closes on OK only once
 * prepareConversionTarget has accepted it; the outcome stays in the shared state's
 * convertAccepted.
 */
#include "tabulon/respondent-data/form_jdb2sdb.h"

#include "core/file_error.h"
#include "tabulon/respondent-data/jdb_conversion.h"

namespace tabulon {

formJDB2SDB::formJDB2SDB(forms::Host& host, JavaConversionState& state, const core::DialogOwner& owner)
    : FileNameDialog(host, "formJDB2SDB",
                     {"Orvaliscope Java Survey File Conversion",
                      "This option converts a JAVA compatible survey file with a *.JDB file extension to a "
                      "Orvaliscope database file with a *.SDB file extension",
                      "Orvaliscope File Name:"},
                     core::Program::Tabulon),
      state_(state), owner_(owner) {
    onLoad = [this] { Form_Load(); };
    buttonOK.onClick = [this] { buttonOK_Click(); };
    buttonCancel.onClick = [this] { buttonCancel_Click(); };
}

void formJDB2SDB::Form_Load() {
    // Cleared on load, so closing the window without OK counts as declined.
    state_.convertAccepted = 0;
    textboxFilename.setText(state_.targetPath);
    textboxFilename.setSelStart(static_cast<int>(state_.targetPath.size()));
    core::placeOverMainWindow(*this, owner_);
}

void formJDB2SDB::buttonOK_Click() {
    // "trip.jdb" and "trip" both become "trip.sdb".
    state_.targetPath = surveyDefinitionName(textboxFilename.text());
    prepareConversionTarget(state_);
    // After a refused name or a declined overwrite the flag is 0, so the dialog stays open for
    // another name.
    if (state_.convertAccepted == -1) unload();
}

void formJDB2SDB::buttonCancel_Click() {
    state_.convertAccepted = 0;
    unload();
}

}  // namespace tabulon
