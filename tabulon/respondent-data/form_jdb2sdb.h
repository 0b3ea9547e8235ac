#pragma once
// The dialog that names the survey a Java survey data file is converted into:
// "Orvaliscope Java Survey File Conversion".
#include "core/dialogs/file_name_dialog.h"
#include "core/dialogs/form_openfile.h"

namespace tabulon {

struct JavaConversionState;

class formJDB2SDB : public core::FileNameDialog {
public:
    formJDB2SDB(forms::Host& host, JavaConversionState& state, const core::DialogOwner& owner);

    void Form_Load();
    void buttonOK_Click();
    void buttonCancel_Click();

private:
    JavaConversionState& state_;
    const core::DialogOwner& owner_;
};

}  // namespace tabulon
