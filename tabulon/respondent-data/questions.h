#pragma once
// The question review window "Survey Question Review": one question of the open survey at a time,
// laid out with answer controls like the interview screen (with geometry of its own). In
// show-only mode (reviewMode 0) no respondent is loaded and the answer controls change nothing;
// in review mode (-1) the window shows a stored respondent's answers in those controls, steps
// from respondent to respondent, and lets the user change the answers. Changes stay in the
// working answers until core::saveEditedRespondent stores them (when the user moves to another
// respondent here, or later from the Answers window).
#include <cstdint>
#include <string>

#include "platform/forms/forms.h"
#include "tabulon/respondent-data/review_state.h"

namespace tabulon {

class Questions : public forms::Form {
public:
    Questions(forms::Host& host, ReviewState& review);

    forms::CommandButton buttonClose;
    forms::CommandButton buttonPrevQuestion;
    forms::CommandButton buttonNextQuestion;
    forms::ComboBox comboBoxQuestion;
    forms::Frame frameRespondent;
    forms::Label labelCurrentRespondent;
    forms::HScrollBar scrollBarRespondent;
    forms::Frame frameQuestion;
    forms::ControlArray<forms::TextBox> textBoxQuestion;
    forms::Frame frameExtremeLeft;
    forms::TextBox textBoxExtremeLeft;
    forms::Frame frameExtremeRight;
    forms::TextBox textBoxExtremeRight;
    forms::Frame frameExtremeCenter;
    forms::TextBox textBoxExtremeCenter;
    forms::Frame frameNumeric;
    forms::ControlArray<forms::CommandButton> buttonRate;
    forms::Frame frameScroll;
    forms::HScrollBar scrollBarAnswerOption;
    forms::Frame frameVerbatim;
    forms::TextBox textBoxVerbatim;
    forms::Frame frameAnswers;
    forms::ControlArray<forms::CommandButton> button;
    forms::ControlArray<forms::Label> textBoxAnswer;
    forms::ListBox listBoxAnswers;
    forms::ComboBox comboBoxAnswers;
    forms::TextBox textBoxAnswerOther1;
    forms::TextBox textBoxAnswerOther2;
    forms::TextBox textBox2ScalesLeft;
    forms::TextBox textBox2ScalesRight;
    forms::ControlArray<forms::TextBox> textBoxFieldQTY;
    // The hint lies under the totals bar, which covers it while it shows.
    forms::Label labelAnswerInfo;
    forms::Frame frameSumTotal;
    forms::Label labelMustEqual;
    forms::Label labelMustEqualValue;
    forms::Label labelTotal;
    forms::Label labelTotalValue;
    forms::Label labelBalance;
    forms::Label labelBalanceValue;

    // ---- the question display ----
    // Shows question currentQuestion and, in review mode, the loaded respondent's answer to it.
    void showReviewQuestion();
    // Reads respondent reviewRespondent into the working answers (editing is disarmed until the
    // next showReviewQuestion).
    void loadReviewRespondent();
    void showReviewChoices();
    void showReviewDualScale();
    void hideAnswerControls();
    void showRatingScale();
    void showRanking();
    void showMultiField();
    void showOpenEnded();
    // The window's answer keys: F7/PgUp, F8/PgDn change the question; letters and digits choose.
    void handleReviewKey(int keyCode);

    // ---- events ----
    void Form_Load();
    void Form_Activate();
    void Form_Paint();
    void buttonClose_Click();
    void buttonNextQuestion_Click();
    void buttonPrevQuestion_Click();
    void comboBoxQuestion_Click();
    void scrollBarRespondent_Change();
    void button_Click(int index);
    void buttonRate_Click(int index);
    void comboBoxAnswers_Click();
    void listBoxAnswers_Click();
    void scrollBarAnswerOption_Change();
    void textBoxAnswerOther1_Change();
    void textBoxAnswerOther2_Change();
    void textBoxFieldQTY_Change(int index);
    void textBoxFieldQTY_KeyPress(int index, int& keyAscii);
    void textBoxVerbatim_Change();

private:
    const core::QuestionRecord& record() const { return review_.survey.question.questionRecord; }
    int answerCount() const;
    // The routing of a key pressed on a control: 0 every key goes on, 1 every key is discarded
    // after handling, 2 only PgUp/PgDn are discarded, 3 only the navigation keys are handled.
    void routeKey(int& keyCode, int routing, int shift = 0);
    void setQuestionFont();
    void probeVerbatimAndSymbolFonts();
    void markLabel(int i, bool chosen);
    void markChoiceButton(int i, bool chosen, const char* unchosenMark, const char* chosenMark);
    void showOtherBox(forms::TextBox& box);
    void updateTotals();
    bool guardG1() const;
    bool guardG2() const;
    // Marks the respondent and the shown question changed; returns the question's typed text.
    std::string& changedText();
    void clickSingleChoice(int i);
    void clickMultipleChoice(int i);
    void clickRanking(int i);
    void clickDualScale(int i);
    void fillAnswer();
    void fillSingleChoice(int question);
    void fillMultipleChoice(int question);
    void fillFields(int question);
    void fillDualScale(int question);
    void showQuestionTexts();
    void placeDefaultAndFocus();
    // The focus where the shown question's answer is given; false when that control cannot take it.
    bool placeFocus();

    ReviewState& review_;
    bool fontMessageShown_ = false;
    // A question shown while the window is hidden (its opening shows the first one) could not
    // take the focus: the window gives it when it shows.
    bool focusOnShow_ = false;
    int16_t focusType_ = 0;   // the type of the question the focus belongs to

    // The steps of building the window.
    void layoutCommandBar();
    void layoutQuestionFrame();
    void layoutScaleFrames();
    void layoutAnswerFrame();
    void layoutTotalsBar();
    void connectEvents();
    void connectKeys();
    void guardReadOnlyBoxes();
};

}  // namespace tabulon
