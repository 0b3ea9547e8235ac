#pragma once
// "Mail Diskette": the free space of a new mail diskette, the estimated bytes per respondent and
// the respondent limit chosen with the scroll bar.
#include "platform/forms/forms.h"

namespace quillmark {

struct Publishing;

class formMailDisk : public forms::Form {
public:
    formMailDisk(forms::Host& host, Publishing& state);

    forms::Label labelText1{*this, "labelText1"};
    forms::Label labelFreeBytes{*this, "labelFreeBytes"};
    forms::Label labelText2{*this, "labelText2"};
    forms::Label labelText3{*this, "labelText3"};
    forms::Label labelText4{*this, "labelText4"};
    forms::Label labelRequireBytes{*this, "labelRequireBytes"};
    forms::Label labelText5{*this, "labelText5"};
    forms::Label labelText6{*this, "labelText6"};
    forms::Label labelMaxRespond{*this, "labelMaxRespond"};
    forms::Label labelText7{*this, "labelText7"};
    forms::Label labelText8{*this, "labelText8"};
    forms::Label labelText9{*this, "labelText9"};
    forms::Label labelOEcount{*this, "labelOEcount"};
    forms::Label labelText10{*this, "labelText10"};
    forms::VScrollBar scrollMaxRespondents{*this, "scrollMaxRespondents"};
    forms::Label labelMaxOnDiskette{*this, "labelMaxOnDiskette"};
    forms::CommandButton Command1{*this, "Command1"};

    void Form_Load();
    void scrollMaxRespondents_Change();
    void scrollMaxRespondents_Scroll();
    void Command1_Click();

private:
    Publishing& state_;
};

}  // namespace quillmark
