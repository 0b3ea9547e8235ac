#pragma once
// "Question Skip Patterns": where the interview goes after a question (when it is left
// unanswered, per chosen answer, or whenever it is answered). The targets of the shown question
// live in the labels beside its rows until they are committed (another question chosen, Done,
// or the dialog closed).
#include "platform/forms/forms.h"

namespace quillmark {

struct QuestionEditor;
struct Designer;

class formSkipPatterns : public forms::Form {
public:
    formSkipPatterns(forms::Host& host, QuestionEditor& editor);

    forms::Label labelFromQuestion{*this, "labelFromQuestion"};
    forms::ListBox listBoxFromQuestion{*this, "listBoxFromQuestion"};
    forms::Label labelFromAnswer{*this, "labelFromAnswer"};
    forms::ListBox listBoxFromAnswer{*this, "listBoxFromAnswer"};
    forms::ControlArray<forms::Label> skipArray{*this, "skipArray", 0, 24};
    forms::Label labelToQuestion{*this, "labelToQuestion"};
    forms::ListBox listBoxToQuestion{*this, "listBoxToQuestion"};
    forms::CommandButton buttonClearThisSkip{*this, "buttonClearThisSkip"};
    forms::CommandButton buttonClearAllSkips{*this, "buttonClearAllSkips"};
    forms::CommandButton buttonExitSkipPatterns{*this, "buttonExitSkipPatterns"};

    bool skipsChanged = false;

    // Copies the labels into the skip targets of the question buffers.
    void storeSkipTargets();
    // Stores the changed targets of the shown question.
    void commitShownQuestion();

    void Form_Load();
    void Form_Unload(bool& cancel);
    void listBoxFromQuestion_Click();
    void listBoxToQuestion_Click();
    void buttonClearThisSkip_Click();
    void buttonClearAllSkips_Click();
    void buttonExitSkipPatterns_Click();

private:
    Designer& d();
    QuestionEditor& editor_;
    bool rowsShown_ = false;
    bool shownReadGaveUp_ = false;   // the shown question is the locked-record placeholder
};

}  // namespace quillmark
