/*
 * Runs the Find dialog, which steps through the questions of the open survey and stops at the next
 * one whose keyword, question text or answer labels contain the typed word. The word, the position
 * reached and the new-search flag live in the shared QuestionEditor, and each question tried is
 * read into the Designer's record before it is tested. Typing starts a new search, a hit turns the
 * Find button into Find Next, and running out of questions turns it back. The result is shown by
 * moving the question editor's scroll bar, which F7 and F8 also step from here.
 */
#include "quillmark/editor/form_search.h"

#include "core/dialogs/form_openfile.h"
#include "core/file_error.h"
#include "platform/basic/basic.h"
#include "quillmark/editor/form_question_editor.h"
#include "quillmark/editor/question_editor.h"
#include "quillmark/store/record_layer.h"

namespace quillmark {

namespace {

// Found anywhere, without regard to case; an empty word is found in every non-empty text.
bool contains(const std::string& text, const std::string& word) {
    if (text.empty()) return false;
    return word.empty() || basic::inStrNoCase(text, word) > 0;
}

}  // namespace

formSearch::formSearch(forms::Host& host, QuestionEditor& editor) : Form(host, "formSearch"), editor_(editor) {
    setCaption("Find");
    core::useHelpPage(*this, core::Program::Quillmark);
    setBorderStyle(forms::BorderStyle::FixedDialog);
    // The word box on top, where to look below it, the two buttons at the right.
    textBoxSearchWord.move(120, 120, 3600, 315);
    checkBoxKeyword.move(120, 555, 3600, 255);
    checkBoxQuestion.move(120, 855, 3600, 255);
    checkBoxAnswer.move(120, 1155, 3600, 255);
    buttonFind.move(3960, 120, 1335, 375);
    buttonCancel.move(3960, 615, 1335, 375);
    checkBoxKeyword.setCaption("&Keywords");
    checkBoxQuestion.setCaption("&Question Text");
    checkBoxAnswer.setCaption("&Answer Text");
    for (auto* c : {&checkBoxKeyword, &checkBoxQuestion, &checkBoxAnswer}) c->setValue(1);
    buttonFind.setCaption("&Find");
    buttonFind.setDefault(true);
    buttonCancel.setCaption("&Cancel");
    buttonCancel.setCancel(true);   // Escape presses it
    setClientSize(5415, 1530);

    onLoad = [this] {
        // The flag is read at load; the button keeps that state until something sets it again.
        buttonFind.setEnabled(editor_.formQuestionEditor->findEnabled);
        core::placeOverMainWindow(*this, d().owner);
    };
    onActivate = [this] { Form_Activate(); };
    textBoxSearchWord.onChange = [this] { textBoxSearchWord_Change(); };
    buttonFind.onClick = [this] { buttonFind_Click(); };
    buttonCancel.onClick = [this] { buttonCancel_Click(); };
    auto keys = [this](int& keyCode, int shift) { control_KeyDown(keyCode, shift); };
    buttonCancel.onKeyDown = keys;
    textBoxSearchWord.onKeyDown = keys;
    for (auto* c : {&checkBoxKeyword, &checkBoxQuestion, &checkBoxAnswer}) c->onKeyDown = keys;
}

Designer& formSearch::d() { return editor_.designer; }

void formSearch::Form_Activate() { textBoxSearchWord.setFocus(); }

void formSearch::textBoxSearchWord_Change() {
    // The caption doubles as state: back at "&Find", the next click takes the word from the box
    // again.
    buttonFind.setCaption("&Find");
    editor_.newSearch = true;
}

void formSearch::buttonFind_Click() {
    // Must match the caption text exactly, ampersand included. Under "&Find Next" the stored word
    // stays in use.
    if (buttonFind.caption() == "&Find") editor_.searchWord = textBoxSearchWord.text();
    findNextMatch();
}

void formSearch::buttonCancel_Click() { hide(); }

// Tests whatever record was read last, so getSurveyRecord has to run first. Trailing blanks are
// cut so that a blank field counts as empty, which not even an empty word matches.
bool formSearch::matchesShownRecord() {
    Designer& s = d();
    const std::string& word = editor_.searchWord;
    if (checkBoxKeyword.value() == 1 && contains(basic::rtrim(s.questionRecord().keyword), word)) return true;
    if (checkBoxQuestion.value() == 1 && contains(basic::rtrim(s.questionText()), word)) return true;
    if (checkBoxAnswer.value() == 1 && s.answerKind() == 1) {
        const int n = s.questionRecord().answerCount;
        // Labels count from 1, and the table size caps a record's count that is too large.
        for (int i = 1; i <= n && i < core::AnswerTableSize; ++i)
            if (contains(s.answerLabels()[static_cast<std::size_t>(i)], word)) return true;
    }
    return false;
}

void formSearch::findNextMatch() {
    Designer& s = d();
    auto& main = editor_.formQuestionEditor.get();
    host().setPointer(forms::Pointer::Hourglass);
    // The loop adds 1 before reading, so 0 starts at question 1, while after a hit at 4 the search
    // goes on at 5.
    if (editor_.newSearch) editor_.searchPosition = 0;
    // Remembers the question on show, to return to it if nothing is found.
    s.currentQuestion = main.scrollBarQuestion.value();
    for (;;) {
        ++editor_.searchPosition;
        // With 10 questions and question 4 on show, position 11 ends the search, and the position
        // goes back to 4.
        if (editor_.searchPosition > s.surveyHeader.questionCount) {
            host().setPointer(forms::Pointer::Default);
            host().msgBox(editor_.newSearch
                              ? "No keywords have been found that match\r\nthe search keyword Currently Selected"
                              : "No More keyword Matches, Search Exhausted",
                          forms::MsgButtons::OK, forms::MsgIcon::None, "Keyword Search Information Message");
            editor_.newSearch = true;
            editor_.searchPosition = s.currentQuestion;
            buttonFind.setCaption("&Find");
            // The loop left the last question tried in the record, so the shown one is read again.
            getSurveyRecord(s, editor_.searchPosition);
            break;
        }
        getSurveyRecord(s, editor_.searchPosition);
        if (matchesShownRecord()) {
            editor_.newSearch = false;
            s.currentQuestion = editor_.searchPosition;
            buttonFind.setCaption("&Find Next");
            break;
        }
    }
    // Both ways out of the loop leave the question to show in searchPosition.
    s.currentQuestion = editor_.searchPosition;
    if (s.currentQuestion >= main.scrollBarQuestion.min() && s.currentQuestion <= main.scrollBarQuestion.max())
        main.scrollBarQuestion.setValue(s.currentQuestion);
    host().setPointer(forms::Pointer::Default);
}

void formSearch::control_KeyDown(int& keyCode, int) {
    stepQuestionByKey(keyCode);
}

void formSearch::stepQuestionByKey(int keyCode) {
    // Stepping needs an open survey (-1) and no pending action, since a pending action is editing
    // the shown question.
    if (d().sdbOpen != -1 || editor_.pendingAction != actionNone) return;
    auto& bar = editor_.formQuestionEditor->scrollBarQuestion;
    if (keyCode == forms::key::F7 && bar.value() > bar.min()) bar.setValue(bar.value() - 1);
    if (keyCode == forms::key::F8 && bar.value() < bar.max()) bar.setValue(bar.value() + 1);
}

}  // namespace quillmark
