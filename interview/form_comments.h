#pragma once
// "Comments": the respondent's free comment on the whole interview. The box's text is the
// comment; it is kept while the window is hidden and stored with the response.
#include "interview/interview.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace vantrel {

class formComments : public forms::Form {
public:
    explicit formComments(Interview& state);

    Interview& state;
    forms::TextBox textBoxComments{*this, "textBoxComments"};
    forms::CommandButton buttonBackToSurvey{*this, "buttonBackToSurvey"};

    static constexpr int MaxCommentLength = 1250;

    void Form_Load();
    void Form_Paint();
    void textBoxComments_Change();
    void textBoxComments_KeyPress(int& keyAscii);
    void buttonBackToSurvey_Click();
};

// Empties the comment (and the comment box when the window is loaded).
void clearComment(Interview& state);

}  // namespace vantrel
