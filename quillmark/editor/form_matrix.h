#pragma once
// "Group Questions into Matrix": one line per question; a selected line groups its question into
// a matrix (the question record's matrix flag). Nothing is written until OK.
#include "platform/forms/forms.h"

namespace quillmark {

struct QuestionEditor;
struct Designer;

class formMatrix : public forms::Form {
public:
    formMatrix(forms::Host& host, QuestionEditor& editor);

    forms::Label labelGridInfo{*this, "labelGridInfo"};
    forms::Label Label1{*this, "Label1"};
    forms::ListBox listBoxGridQuestions{*this, "listBoxGridQuestions"};
    forms::CommandButton buttonOK{*this, "buttonOK"};
    forms::CommandButton buttonCancel{*this, "buttonCancel"};
    forms::CommandButton buttonClearAll{*this, "buttonClearAll"};
    forms::CommandButton buttonRestore{*this, "buttonRestore"};

    // Fills the list from the file: one line per question, selected when it is grouped.
    void loadMatrixSelections();

    void Form_Load();
    void buttonOK_Click();
    void buttonCancel_Click();
    void buttonClearAll_Click();
    void buttonRestore_Click();

private:
    void buildList(bool withSelections);
    Designer& d();
    QuestionEditor& editor_;
};

}  // namespace quillmark
