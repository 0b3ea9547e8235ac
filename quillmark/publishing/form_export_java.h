#pragma once
// The file-name dialog of the Java survey data file: "Orvaliscope Java Survey File Creation".
#include "platform/forms/forms.h"

namespace quillmark {

struct Publishing;

class formExportJAVA : public forms::Form {
public:
    formExportJAVA(forms::Host& host, Publishing& state);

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
    Publishing& state_;
};

}  // namespace quillmark
