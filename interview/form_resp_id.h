#pragma once
// "Survey Access Authentication": asks for the survey's access code. The typed characters show as
// "*"; at most 20 are taken.
#include "interview/interview.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace vantrel {

class formRespID : public forms::Form {
public:
    explicit formRespID(Interview& state);

    Interview& state;
    forms::Frame frameRespID{*this, "frameRespID"};
    forms::Label labelRespondentID{frameRespID, "labelRespondentID"};
    forms::TextBox textBoxRespondentID{frameRespID, "textBoxRespondentID"};
    forms::CommandButton buttonOk{frameRespID, "buttonOk"};

    void Form_Load();
    void buttonOk_Click();
    void textBoxRespondentID_KeyPress(int& keyAscii);

    static constexpr int MaxCodeLength = 20;
};

}  // namespace vantrel
