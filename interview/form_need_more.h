#pragma once
// "Continue With Survey?": the idle time-out's prompt. Need More Time gives the respondent more
// time; Start Over, or no answer within 15 seconds, abandons the interview.
#include "interview/interview.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/timer.h"

namespace vantrel {

class formNeedMore : public forms::Form {
public:
    explicit formNeedMore(Interview& state);

    Interview& state;
    forms::CommandButton buttonMoreTime{*this, "buttonMoreTime"};
    forms::CommandButton buttonStartOver{*this, "buttonStartOver"};
    forms::Timer timerNeedMore{*this, "timerNeedMore"};

    static constexpr int AnswerWaitMs = 15000;

    void Form_Load();
    void buttonMoreTime_Click();
    void buttonStartOver_Click();
    void timerNeedMore_Timer();
};

}  // namespace vantrel
