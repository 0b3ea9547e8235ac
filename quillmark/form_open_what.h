#pragma once
// The start dialog "Create and Open Options": create a new survey or open an existing one.
// A button stores its index in openWhatChoice and unloads the dialog; closing it otherwise
// leaves 0.
#include "platform/forms/forms.h"
#include "quillmark/design_program.h"

namespace quillmark {

class formOpenWhat : public forms::Form {
public:
    formOpenWhat(forms::Host& host, DesignProgram& program);

    forms::ControlArray<forms::CommandButton> buttonOpenStart;   // 1 New Survey, 2 Open Survey

    void Form_Load();
    void buttonOpenStart_Click(int index);

private:
    DesignProgram& program_;
};

}  // namespace quillmark
