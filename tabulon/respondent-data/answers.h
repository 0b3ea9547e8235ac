#pragma once
// The window "Edit Respondent's Answers": steps through the stored respondents with a scroll bar,
// shows each one's date, time and comment, lets the user edit the comment, void the respondent,
// check every respondent's answers (Validate), and hands the shown respondent to the question
// review window, the export and the printout. A changed respondent is written only through
// core::saveEditedRespondent (which asks), when the user leaves it.
#include "platform/forms/forms.h"
#include "tabulon/respondent-data/review_state.h"

namespace tabulon {

class Answers : public forms::Form {
public:
    Answers(forms::Host& host, ReviewState& review);

    forms::Label labelCurrentRespondent;
    forms::HScrollBar scrollBarRespondent;
    forms::Label Label2;
    forms::Label labelDate;
    forms::Label labelShowDate;
    forms::Label labelTime;
    forms::Label labelShowTime;
    forms::CommandButton buttonReviewAnswers;
    forms::CommandButton buttonPrintAnswers;
    forms::CommandButton buttonVoidResponse;
    forms::CommandButton buttonValidateAnswers;
    forms::CommandButton buttonExportAnswers;
    forms::CommandButton buttonClose;
    forms::Label Label1;
    forms::TextBox textBoxCommentField;

    // Reads respondent reviewRespondent and shows its date, time and comment.
    void showRespondentDetails();
    // Voids the loaded respondent in memory and offers to store it when its answers are out of
    // range for their questions.
    void validateRespondentAnswers();

    // ---- events ----
    void Form_Load();
    void Form_Paint();
    void Form_Unload(bool& cancel);
    void scrollBarRespondent_Scroll();
    void scrollBarRespondent_Change();
    void textBoxCommentField_Click();
    void textBoxCommentField_Change();
    void buttonVoidResponse_Click();
    void buttonValidateAnswers_Click();
    void buttonReviewAnswers_Click();
    void buttonExportAnswers_Click();
    void buttonPrintAnswers_Click();
    void buttonClose_Click();

private:
    bool hasRespondents(const char* message, const char* title);
    void saveIfModified();
    // Moves the scroll bar without loading (the caller loads) and shows the number.
    void moveScrollBarQuietly(int value);

    ReviewState& review_;
    bool validating_ = false;
    core::ReadStatus lastStatus_ = core::ReadStatus::Read;

    // The steps of building the window.
    void layoutRespondentBar();
    void layoutButtons();
    void layoutComments();
    void connectEvents();
};

}  // namespace tabulon
