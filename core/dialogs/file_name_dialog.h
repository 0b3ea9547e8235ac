#pragma once
// A fixed dialog that asks for one file name: a frame holding a line of explanation, the labelled
// name box, OK and Cancel. F1 on any control opens the program's help, and painting puts the
// pointer back to the arrow. The dialogs built on it give their texts and answer Load, OK and
// Cancel themselves.
#include "core/formats/program.h"
#include "platform/forms/forms.h"

namespace core {

struct FileNameDialogTexts {
    const char* caption;
    const char* explanation;
    const char* nameLabel;
};

class FileNameDialog : public forms::Form {
public:
    FileNameDialog(forms::Host& host, const char* formName, const FileNameDialogTexts& texts, Program helpProgram);

    forms::Frame frameOptions{*this, "frameOptions"};
    forms::Label labelTitle{frameOptions, "labelTitle"};
    forms::Label labelFilename{frameOptions, "labelFilename"};
    forms::TextBox textboxFilename{frameOptions, "textboxFilename"};
    forms::CommandButton buttonOK{frameOptions, "buttonOK"};
    forms::CommandButton buttonCancel{frameOptions, "buttonCancel"};

    void Form_Paint();
};

}  // namespace core
