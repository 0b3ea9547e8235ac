/*
 * Declares a dialog whose boxes are public, so that code holding the form can fill and read them
 * directly.
 */
#pragma once
// The return address dialog "Company Address Information": four lines of 40 characters.
#include "platform/forms/forms.h"

namespace quillmark {

struct Designer;

class formAddress : public forms::Form {
public:
    formAddress(forms::Host& host, Designer& state);

    // The frame must stay declared before its labels and boxes, because members are constructed in
    // declaration order and these take it as their parent.
    forms::Frame frameAddress{*this, "frameAddress"};
    forms::Label labelName{frameAddress, "labelName"};
    forms::TextBox textboxName{frameAddress, "textboxName"};
    forms::Label labelAddress{frameAddress, "labelAddress"};
    forms::TextBox textboxAdd1{frameAddress, "textboxAdd1"};
    forms::TextBox textboxAdd2{frameAddress, "textboxAdd2"};
    forms::TextBox textboxAdd3{frameAddress, "textboxAdd3"};
    forms::CommandButton buttonOK{*this, "buttonOK"};
    forms::CommandButton buttonCancel{*this, "buttonCancel"};

    void Form_Load();
    void Form_Paint();
    void buttonOK_Click();
    void buttonCancel_Click();

private:
    // Held by reference, so the Designer must outlive the form.
    Designer& state_;
    bool painted_ = false;
};

}  // namespace quillmark
