/*
 * Connects the store with the editor's forms and holds helpers for question records and their skip
 * targets. Most display steps from the store are passed to the question form if it is loaded and
 * are otherwise ignored, while showCurrentQuestion goes to the form without that check. The menu
 * commands run the dialogs modally on the same Designer, whose current question and buffers are
 * shared, so a dialog can leave them on another question.
 */
#include "quillmark/editor/question_editor.h"

#include "core/file_error.h"
#include "platform/basic/harmless_errors.h"
#include "quillmark/editor/form_matrix.h"
#include "quillmark/editor/form_question_editor.h"
#include "quillmark/editor/form_search.h"
#include "quillmark/editor/form_skip_patterns.h"
#include "quillmark/editor/question_text_look.h"

namespace quillmark {

QuestionEditor::QuestionEditor(Designer& d)
    : HeadlessDesignerView(d),
      designer(d),
      formQuestionEditor([this] { return std::make_unique<quillmark::formQuestionEditor>(designer.host, *this); }),
      formSkipPatterns([this] { return std::make_unique<quillmark::formSkipPatterns>(designer.host, *this); }),
      formMatrix([this] { return std::make_unique<quillmark::formMatrix>(designer.host, *this); }),
      formSearch([this] { return std::make_unique<quillmark::formSearch>(designer.host, *this); }) {}

QuestionEditor::~QuestionEditor() {
    // The forms were given a reference to this editor, so they are destroyed while its members
    // still exist.
    formSearch.destroy();
    formMatrix.destroy();
    formSkipPatterns.destroy();
    formQuestionEditor.destroy();
}

// Closing the survey ends a pending action.
void QuestionEditor::showSurveyClosed() {
    if (formQuestionEditor.isLoaded()) formQuestionEditor->surveyClosed();
}

void QuestionEditor::showCurrentQuestion() {
    designer.applyNow = 0;
    formQuestionEditor->applyPendingAction();
}

void QuestionEditor::clearQuestionEditor() {
    if (formQuestionEditor.isLoaded()) formQuestionEditor->clearQuestionEditor();
}

void QuestionEditor::hideEditorAnswerControls() {
    if (formQuestionEditor.isLoaded()) formQuestionEditor->hideEditorAnswerControls();
}

// Opening a survey applies its stored look; the open itself stores corrected values.
void QuestionEditor::applyTextSize(int16_t mode) { applyQuestionTextSize(*this, mode); }

void QuestionEditor::applyTextAlignment(int16_t alignment) { applyQuestionTextAlignment(*this, alignment); }

void QuestionEditor::focusQuestionScroll() {
    if (formQuestionEditor.isLoaded()) formQuestionEditor->focusQuestionScroll();
}

std::vector<std::string> splitTypedAnswers(const std::string& typed) {
    std::vector<std::string> answers;
    std::size_t start = 0;
    // The limit counts kept answers, so skipped empty lines do not use it up.
    while (start < typed.size() && answers.size() < 115) {
        std::size_t end = typed.find('\n', start);
        if (end == std::string::npos) end = typed.size();
        std::string line = typed.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Steps past the line end before the empty-line test; otherwise an empty line would be
        // found again without end. "Yes", CR LF, CR LF, "No" gives two answers.
        start = end + 1;
        if (line.empty()) continue;
        answers.push_back(core::withoutSegmentMarks(line));
    }
    return answers;
}

// The slots count is inclusive, because slot 0 holds the target for an unanswered question.
bool renumberSkipTargets(std::array<int16_t, core::AnswerTableSize>& targets, int slots,
                         const std::vector<int32_t>& newNumberOf, int* pastLimit) {
    bool changed = false;
    for (int i = 0; i <= slots && i < core::AnswerTableSize; ++i) {
        const int t = targets[static_cast<std::size_t>(i)];
        if (t <= 0) continue;
        // With question 2 of 4 deleted, newNumberOf is 0, 1, 0, 2, 3: target 3 becomes 2, target 2
        // becomes 0, and target 7, beyond the table, becomes 0 too.
        int32_t now = t < static_cast<int>(newNumberOf.size()) ? newNumberOf[static_cast<std::size_t>(t)] : 0;
        // An insertion can push target 999 to 1000, which no longer fits the three stored digits.
        if (now > 999) {
            now = 0;
            if (pastLimit) ++*pastLimit;
        }
        if (now != t) {
            targets[static_cast<std::size_t>(i)] = static_cast<int16_t>(now);
            changed = true;
        }
    }
    return changed;
}

bool lockQuestionRecord(Designer& d, int32_t question) {
    core::RecordRetryScope retry(d.host);
    // Record 1 of the survey file is the header, so question n is record n + 1.
    return retry.run([&] { d.files.sdb.lockRecord(question + 1); });
}

void unlockQuestionRecord(Designer& d, int32_t question) {
    // Closing the survey releases it as well.
    basic::tidyUp([&] { d.files.sdb.unlockRecord(question + 1); });
}

void menuSkipPatterns_Click(QuestionEditor& editor) {
    Designer& d = editor.designer;
    editor.formSkipPatterns->showModal();
    editor.formSkipPatterns.unload();
    if (d.sdbOpen == -1 && d.surveyHeader.questionCount > 0) {
        auto& form = editor.formQuestionEditor.get();
        // The dialog moved currentQuestion to the question chosen there. The scroll bar still
        // holds the editor's own, so number, caption and shown record are set back from it.
        d.currentQuestion = form.scrollBarQuestion.value();
        form.labelQNumberShow.setCaption(std::to_string(d.currentQuestion));
        d.applyNow = 0;
        form.applyPendingAction();
    }
}

void menuSetMatrix_Click(QuestionEditor& editor) {
    editor.formMatrix->showModal();
    editor.formMatrix.unload();
}

}  // namespace quillmark

namespace quillmark {

void menuSearchQuestion_Click(QuestionEditor& editor) { editor.formSearch->showModal(); }

}  // namespace quillmark
