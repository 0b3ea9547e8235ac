#pragma once
// The dialog that names the survey a Java survey data file is converted into:
// "Orvaliscope Java Survey File Conversion".
#include "core/dialogs/form_openfile.h"
#include "platform/forms/forms.h"

namespace tabulon {

struct JavaConversionState;

class formJDB2SDB : public forms::Form {
public:
    formJDB2SDB(forms::Host& host, JavaConversionState& state, const core::DialogOwner& owner);

    forms::Frame frameOptions{*this, "frameOptions"};
    forms::Label labelTitle{frameOptions, "labelTitle"};
    forms::Label labelFilename{frameOptions, "labelFilename"};
    forms::TextBox textboxFilename{frameOptions, "textboxFilename"};
    forms::CommandButton buttonOK{frameOptions, "buttonOK"};
    forms::CommandButton buttonCancel{frameOptions, "buttonCancel"};

    void Form_Load();
    void Form_Paint();
    void buttonOK_Click();
    void buttonCancel_Click();
    void anyControl_KeyDown(int& keyCode, int shift);

private:
    JavaConversionState& state_;
    const core::DialogOwner& owner_;
};

}  // namespace tabulon
