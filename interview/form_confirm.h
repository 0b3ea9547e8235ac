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
    // In tab order: the window opens with the focus on Save Answers, so that Enter, which the
    // respondent presses to go on, keeps the answers; Discard Answers comes last.
    forms::CommandButton buttonSaveAnswers{frameConfirm, "buttonSaveAnswers"};
    forms::CommandButton buttonReturnToSurvey{frameConfirm, "buttonReturnToSurvey"};
    forms::CommandButton buttonDiscardAnswers{frameConfirm, "buttonDiscardAnswers"};

    void Form_Load();
    void buttonReturnToSurvey_Click();
    void buttonSaveAnswers_Click();
    void buttonDiscardAnswers_Click();
};

}  // namespace vantrel
