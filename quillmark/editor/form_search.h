#pragma once
// "Find": looks through the questions in order for a word in their keywords, question texts or
// answer texts and shows the first question holding it; "Find Next" goes on after that question.
// Cancel only hides the dialog, so the word and the place of the search are kept.
#include "platform/forms/forms.h"

namespace quillmark {

struct QuestionEditor;
struct Designer;

class formSearch : public forms::Form {
public:
    formSearch(forms::Host& host, QuestionEditor& editor);

    forms::CheckBox checkBoxKeyword{*this, "checkBoxKeyword"};
    forms::CheckBox checkBoxQuestion{*this, "checkBoxQuestion"};
    forms::CheckBox checkBoxAnswer{*this, "checkBoxAnswer"};
    forms::TextBox textBoxSearchWord{*this, "textBoxSearchWord"};
    forms::CommandButton buttonFind{*this, "buttonFind"};
    forms::CommandButton buttonCancel{*this, "buttonCancel"};

    void findNextMatch();

    void Form_Activate();
    void textBoxSearchWord_Change();
    void buttonFind_Click();
    void buttonCancel_Click();
    void control_KeyDown(int& keyCode, int shift);
    void stepQuestionByKey(int keyCode);

private:
    bool matchesShownRecord();
    Designer& d();
    QuestionEditor& editor_;
};

}  // namespace quillmark
