#pragma once
// The question editor of the design program: its state (the pending action and the flags the
// editor's procedures share) and the three editor forms. The main window hosts formQuestionEditor
// and drives it through the procedures below; the skip-pattern and matrix dialogs are shown
// modally from the Edit menu.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/forms/forms.h"
#include "quillmark/store/designer.h"

namespace quillmark {

class formQuestionEditor;
class formSkipPatterns;
class formMatrix;
class formSearch;

// The actions of the six action buttons (pendingAction).
enum EditorAction : int16_t {
    actionNone = 0,
    actionAdd = 1,
    actionInsert = 2,
    actionDuplicate = 3,
    actionModify = 4,
    actionClear = 5,
    actionDelete = 6,
};

// The editor is also what the store shows its work in when the editor runs without the main
// window: showing the current question, clearing the editor, hiding the answer controls,
// focusing the question scroll bar, the stored text look of an opened survey and the end of a
// pending action when the survey closes. The design program passes these steps on from its own
// view of the store.
struct QuestionEditor : HeadlessDesignerView {
    explicit QuestionEditor(Designer& designer);
    ~QuestionEditor();
    QuestionEditor(const QuestionEditor&) = delete;
    QuestionEditor& operator=(const QuestionEditor&) = delete;

    Designer& designer;

    int16_t pendingAction = actionNone;
    int32_t actionQuestion = 0;
    int16_t suppressChange = 0;       // -1 while the shown question fills the numeric boxes
    int16_t fillingControls = 0;      // -1 while the type and count combos are set from a record
    int16_t questionBoxIndex = 0;     // 0 left, 1 right, 2 centred question box

    // Held for the pending action: the survey file reopened exclusively (structural actions), or
    // the record of the question under Modify or Clear locked.
    bool exclusiveHold = false;
    bool recordLocked = false;
    int32_t lockedQuestion = 0;

    // Find: the next search starts before question 1; the word; the question examined last.
    bool newSearch = false;
    std::string searchWord;
    int32_t searchPosition = 0;

    // What the last refused or failed commit told the user.
    std::string lastMessage;

    forms::FormRef<quillmark::formQuestionEditor> formQuestionEditor;
    forms::FormRef<quillmark::formSkipPatterns> formSkipPatterns;
    forms::FormRef<quillmark::formMatrix> formMatrix;
    forms::FormRef<quillmark::formSearch> formSearch;

    // ---- the editor's steps of the store's view ----
    void showSurveyClosed() override;
    void showCurrentQuestion() override;
    void clearQuestionEditor() override;
    void hideEditorAnswerControls() override;
    void applyTextSize(int16_t mode) override;
    void applyTextAlignment(int16_t alignment) override;
    void focusQuestionScroll() override;
};

// The typed answers of a single- or multiple-choice question split into lines: every CR LF (or a
// lone LF) ends a line, empty lines are skipped, at most 115 answers are taken, a byte 255 becomes
// "?".
std::vector<std::string> splitTypedAnswers(const std::string& typed);

// Skip targets of a question after the questions were renumbered: `newNumberOf`(t) is the new
// number of old question t (0 when it is gone). Targets that end up above 999 or point at a
// removed question become 0. True when any target changed; `pastLimit` (when given) is raised by
// the number of targets cleared because their new number passed 999.
bool renumberSkipTargets(std::array<int16_t, core::AnswerTableSize>& targets, int slots,
                         const std::vector<int32_t>& newNumberOf, int* pastLimit = nullptr);

// Locks the record of a question for a read, change and write (retried, then asked about); false
// when the user gave up. unlockQuestionRecord releases it.
bool lockQuestionRecord(Designer& d, int32_t question);
void unlockQuestionRecord(Designer& d, int32_t question);

// Menu commands of the Edit menu that show the skip-pattern and matrix dialogs modally.
void menuSkipPatterns_Click(QuestionEditor& editor);
void menuSetMatrix_Click(QuestionEditor& editor);
// Find: shows the dialog modally (it stays loaded when hidden).
void menuSearchQuestion_Click(QuestionEditor& editor);

}  // namespace quillmark
