#pragma once
// "End of Survey Options": Finish asks whether to return to the survey, save the answers or
// discard them. The choice is left in the state's endChoice; closing the window by its close box
// leaves it at Return to Survey, which Finish sets before each showing.
#include "interview/interview.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace vantrel {

class formConfirm : public forms::Form {
public:
    explicit formConfirm(Interview& state);

    Interview& state;
    forms::Frame frameConfirm{*this, "frameConfirm"};
    forms::CommandButton buttonDiscardAnswers{frameConfirm, "buttonDiscardAnswers"};
    forms::CommandButton buttonReturnToSurvey{frameConfirm, "buttonReturnToSurvey"};
    forms::CommandButton buttonSaveAnswers{frameConfirm, "buttonSaveAnswers"};

    void Form_Load();
    void buttonReturnToSurvey_Click();
    void buttonSaveAnswers_Click();
    void buttonDiscardAnswers_Click();
};

}  // namespace vantrel
