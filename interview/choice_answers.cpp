/*
 * Shows single- and multiple-choice questions, puts back kept answers and turns clicks into stored
 * ones. The display engine runs the registered layout, then restore, then focus; after that the
 * click functions keep the working answers, the buttons' look, the Other box and the "Not
 * Answered" label in step. A question uses either buttons or a list, and listMode decides this for
 * layout, restore and focus alike. Single choice keeps one number, dual scale packs two into it,
 * and multiple choice works through flags unpacked for one question at a time.
 */
#include "interview/choice_answers.h"

#include <algorithm>

#include "core/formats/survey_definition.h"
#include "core/respondent_records.h"
#include "interview/form_main.h"
#include "interview/navigation.h"

namespace vantrel {

namespace {

constexpr const char* LetterFont = "MS Sans Serif";
constexpr double ListWidth = 11370;

bool usesMarks(const Interview& s) { return s.symbolFontName != LetterFont; }

// List mode: more than 24 answers, or a display style that asks for a list.
bool listMode(const core::QuestionRecord& r) { return r.answerCount > AnswerButtonCount || r.displayStyle != 0; }

// Shows the Other box with the kept Other text, the caret after it and the focus in it.
void showOtherBox(Interview& s, formMain& m, int q, int fieldLength) {
    forms::TextBox& box = m.textBoxAnswerOther1;
    box.setMaxLength(fieldLength);
    box.setText(s.answers().verbatimTexts[static_cast<std::size_t>(q)]);
    box.setVisible(true);
    box.setSelStart(static_cast<int>(box.text().size()));
    box.setFocus();
}

bool anyChoiceFlag(Interview& s, int n) {
    // Reads whatever question was unpacked last, so callers run parseMultiChoice for theirs first.
    // Counting starts at 1 because answer i has flag i, and stops early if there are fewer flags
    // than answers.
    const auto& flags = s.answers().choiceFlags;
    for (int k = 1; k <= n && k < static_cast<int>(flags.size()); ++k)
        if (flags[static_cast<std::size_t>(k)] != 0) return true;
    return false;
}

// The shown question's number when it is a valid index of the answer arrays, else 0.
int shownIndex(Interview& s) {
    // The callers index the answer arrays and question tables with this number without another
    // check, and return at once on 0.
    const int q = s.shownQuestion;
    return q >= 1 && q <= s.questionCount() && q < static_cast<int>(s.answers().chosenAnswers.size()) ? q : 0;
}

void dualScaleClick(Interview& s, formMain& m, int q, int i, int n, int fieldLength) {
    // The left column takes the larger half: 7 answers give h = 4, so buttons 1 to 4 are left and
    // 5 to 7 right.
    const int h = (n + 1) / 2;
    const bool left = i <= h;
    const int first = left ? 1 : h + 1;
    const int last = left ? h : n;
    // Must be read before the loop below, which takes the bold type off the whole column.
    const bool wasChosen = m.button(i).fontBold();
    for (int k = first; k <= last && k <= AnswerButtonCount; ++k) setChosenLook(s, k, false, 'm');
    int32_t& v = s.answers().chosenAnswers[static_cast<std::size_t>(q)];
    const uint32_t packed = static_cast<uint32_t>(v);
    forms::TextBox& other = left ? m.textBoxAnswerOther1 : m.textBoxAnswerOther2;
    const bool lastOfColumn = i == last;
    if (!wasChosen) {
        setChosenLook(s, i, true, 'l');
        // The left choice sits in the upper 16 bits and the right one in the lower 16, each as its
        // button number. With 10 answers, left 3 and then right 7 give 3 * 65536 + 7 = 196615; a
        // new choice replaces its own half and keeps the other.
        const uint32_t updated = left ? (static_cast<uint32_t>(i) << 16) | (packed & 0xFFFFu)
                                      : (packed & 0xFFFF0000u) | static_cast<uint32_t>(i);
        v = static_cast<int32_t>(updated);
        if (lastOfColumn && fieldLength > 0) {
            other.setVisible(true);
            other.setSelStart(static_cast<int>(other.text().size()));
            other.setFocus();
        } else {
            other.setVisible(false);
        }
    } else {
        v = static_cast<int32_t>(left ? (packed & 0xFFFFu) : (packed & 0xFFFF0000u));
        if (lastOfColumn && fieldLength > 0) other.setVisible(false);
    }
    // One chosen column is enough to take the label away; it returns when both halves are 0.
    m.labelQuestionAnswered.setVisible(v == 0);
}

}  // namespace

void registerChoiceAnswers(Interview& s) {
    for (int type : {core::singleChoice, core::multipleChoice}) {
        AnswerType& t = s.answerTypes[static_cast<std::size_t>(type)];
        // The procedures hold s by reference and are stored inside it, so the state must stay at
        // one address for as long as they can run.
        t.layout = [&s] { showChoices(s); };
        t.restore = [&s] { restoreChoices(s); };
        // The first answer button, or the list that stands in their place.
        t.focus = [&s] {
            formMain& m = *s.formMain;
            const core::QuestionRecord& r = s.question().questionRecord;
            if (!listMode(r)) return m.button(1).setFocus();
            if (r.questionType == core::singleChoice) return m.comboBoxAnswers.setFocus();
            return m.listBoxAnswers.setFocus();
        };
    }
}

void setChosenLook(Interview& s, int index, bool chosen, char mark) {
    formMain& m = *s.formMain;
    forms::CommandButton& b = m.button(index);
    // Bold type is more than looks: the button clicks read it back to learn whether an answer is
    // chosen, so a choice drawn in another way would not count as chosen.
    b.setFontBold(chosen);
    if (usesMarks(s)) b.setCaption(std::string(1, mark));
    forms::Label& text = m.textBoxAnswer(index);
    text.setBackColor(chosen ? forms::colors::ActiveTitleBar : forms::colors::ButtonFace);
    text.setForeColor(chosen ? forms::colors::ActiveTitleBarText : forms::colors::ButtonText);
}

void showChoices(Interview& s) {
    formMain& m = *s.formMain;
    const core::QuestionRecord& r = s.question().questionRecord;
    const bool single = r.questionType == core::singleChoice;
    const int n = r.answerCount;
    for (int i = 1; i <= AnswerButtonCount; ++i) {
        // Colours left from the previous question's chosen answers are undone here; their bold
        // type was already removed by hideAnswerControls.
        m.textBoxAnswer(i).setBackColor(forms::colors::ButtonFace);
        m.textBoxAnswer(i).setForeColor(forms::colors::ButtonText);
        forms::tryFont([&] { m.button(i).setFontName(s.symbolFontName); });
    }
    forms::TextBox& other = m.textBoxAnswerOther1;
    if (listMode(r)) {
        m.labelAnswerInfo.setCaption(single ? "Select only one answer by clicking on the dropdown listbox above."
                                            : "Select all that apply, Click item once to select, click again to deselect");
        for (int i = 1; i <= AnswerButtonCount; ++i) {
            m.button(i).setVisible(false);
            m.textBoxAnswer(i).setVisible(false);
        }
        const double left = (m.frameAnswers.width() - ListWidth) / 2;
        forms::Control* list = nullptr;
        if (single) {
            m.comboBoxAnswers.move(left, 480);
            m.comboBoxAnswers.setWidth(ListWidth);
            m.listBoxAnswers.setVisible(false);
            m.comboBoxAnswers.setVisible(true);
            list = &m.comboBoxAnswers;
        } else {
            // The list and the Other box under it end inside the answer area, above the hint
            // line: 17 rows, 15 when the Other box follows.
            int rows = std::min(n, 17);
            if (r.fieldLength > 0) rows = std::min(rows, 15);
            // 17 rows are 270 * 17 + 30 = 4620 high and end at 4755. With an Other box, 15 rows
            // end at 4215 and the box starts at 4230.
            m.listBoxAnswers.move(left, 135, ListWidth, 270.0 * rows + 30);
            m.comboBoxAnswers.setVisible(false);
            m.listBoxAnswers.setVisible(true);
            list = &m.listBoxAnswers;
        }
        other.move(list->left(), list->top() + list->height() + 15);
        other.setWidth(list->width());
    } else {
        m.labelAnswerInfo.setCaption(
            single ? "Select only one answer by clicking on either the button or the answer, or by typing the letter on the button."
                   : "Select all answers that apply by clicking on either the button or the answer, or by typing the letter on the button.");
        for (int i = 1; i <= AnswerButtonCount; ++i)
            m.button(i).setCaption(usesMarks(s) ? std::string(single ? "m" : "q") : core::answerLetter(i));
        other.setText("");
        // The buttons have to be placed first, since the Other box takes its position and width
        // from the last answer's text, which it then lies over.
        placeAnswerButtons(m, n);
        if (n >= 1) {
            const forms::Label& last = m.textBoxAnswer(std::min(n, AnswerButtonCount));
            other.move(last.left(), last.top());
            other.setWidth(last.width());
        }
    }
    m.frameAnswers.setVisible(true);
}

// Rows are 390 apart. 12 answers make one column whose last button is at 120 + 390 * 11 = 4410; 13
// answers give h = 7, so button 7 ends the left column at 2460 and button 8 starts the right one
// at 120.
void placeAnswerButtons(formMain& m, int n) {
    const int h = (n + 1) / 2;
    for (int i = 1; i <= n && i <= AnswerButtonCount; ++i) {
        forms::CommandButton& b = m.button(i);
        forms::Label& text = m.textBoxAnswer(i);
        const double w = b.width();
        if (n <= 12) {
            b.move(930, 120 + 390.0 * (i - 1));
            text.move(w + 960, b.top(), 9500, text.height());
        } else if (i <= h) {
            b.move(30, 120 + 390.0 * (i - 1));
            text.move(b.left() + w + 15, b.top(), 5490, text.height());
        } else {
            b.move(5985, 120 + 390.0 * (i - h - 1));
            text.move(b.left() + w + 15, b.top(), 5490, text.height());
        }
    }
    // Runs over all buttons, not just the n placed, so that ones left visible by a longer question
    // disappear; n = 0 hides them all.
    for (int i = 1; i <= AnswerButtonCount; ++i) {
        m.button(i).setVisible(i <= n);
        m.textBoxAnswer(i).setVisible(i <= n);
    }
}

void restoreChoices(Interview& s) {
    formMain& m = *s.formMain;
    const int q = shownIndex(s);
    if (q == 0) return;
    const core::QuestionRecord& r = s.question().questionRecord;
    const int n = r.answerCount;
    const int fieldLength = r.fieldLength;
    core::WorkingAnswers& w = s.answers();
    const std::string& otherText = w.verbatimTexts[static_cast<std::size_t>(q)];
    forms::TextBox& other = m.textBoxAnswerOther1;
    if (r.questionType == core::singleChoice) {
        const int32_t v = w.chosenAnswers[static_cast<std::size_t>(q)];
        other.setText("");
        if (!listMode(r)) {
            if (v > 0 && v <= n) setChosenLook(s, v, true, 'l');
        } else {
            // Row 0 is the prompt, so the row number is the answer number; 0 or a number out of
            // range selects the prompt.
            m.comboBoxAnswers.setListIndex(v >= 0 && v <= n ? v : 0);
        }
        if (fieldLength > 0) {
            other.setMaxLength(fieldLength);
            other.setText(otherText);
            other.setVisible(v == n);
        }
        return;
    }
    core::parseMultiChoice(s.session, q);
    const auto& flags = w.choiceFlags;
    auto chosen = [&](int i) { return i < static_cast<int>(flags.size()) && flags[static_cast<std::size_t>(i)] != 0; };
    other.setText("");
    if (listMode(r)) {
        for (int i = 0; i < m.listBoxAnswers.listCount(); ++i) m.listBoxAnswers.setSelected(i, false);
        // This list has no prompt row, so answer i is row i - 1, unlike in the drop-down.
        for (int i = 1; i <= n && i <= m.listBoxAnswers.listCount(); ++i)
            if (chosen(i)) m.listBoxAnswers.setSelected(i - 1, true);
    } else {
        for (int i = 1; i <= n; ++i) setChosenLook(s, i, false, 'q');
        for (int i = 1; i <= n; ++i)
            if (chosen(i)) setChosenLook(s, i, true, 'n');
    }
    if (n >= 1 && chosen(n) && fieldLength > 0) {
        other.setMaxLength(fieldLength);
        if (!otherText.empty()) other.setText(otherText);
        other.setVisible(true);
    }
}

void answerButtonClick(Interview& s, int i) {
    // While the engine fills the controls, clicks raised by its own changes must not alter the
    // kept answer.
    if (s.fillingControls) return;
    const int q = shownIndex(s);
    if (q == 0 || i < 1 || i > AnswerButtonCount) return;
    formMain& m = *s.formMain;
    const int type = s.session.tables.questionTypes[static_cast<std::size_t>(q)];
    const core::QuestionRecord& r = s.question().questionRecord;
    const int n = r.answerCount;
    const int fieldLength = r.fieldLength;
    // For these types the buttons are the answers themselves, so one past n has no meaning; the
    // other types judge the number in their own buttonClick.
    if (type == core::singleChoice || type == core::multipleChoice || type == core::dualScale) {
        if (i > n) return;
    }
    switch (type) {
    case core::singleChoice: {
        // In list mode the buttons are hidden, and a click call that still arrives is ignored.
        if (!m.button(1).visible()) return;
        int32_t& v = s.answers().chosenAnswers[static_cast<std::size_t>(q)];
        // Clicking the chosen answer takes it back and leaves the question unanswered, without
        // moving on.
        if (m.button(i).fontBold()) {
            setChosenLook(s, i, false, 'm');
            v = 0;
            m.labelQuestionAnswered.setVisible(true);
            if (i == n && fieldLength > 0) m.textBoxAnswerOther1.setVisible(false);
            return;
        }
        for (int k = 1; k <= n; ++k) setChosenLook(s, k, false, 'm');
        setChosenLook(s, i, true, 'l');
        v = i;
        m.labelQuestionAnswered.setVisible(false);
        const bool otherAnswer = i == n && fieldLength > 0;
        if (i != n) m.textBoxAnswerOther1.setVisible(false);
        if (otherAnswer) showOtherBox(s, m, q, fieldLength);
        // Comes last: the skip rule in the display engine reads the stored answer and the label,
        // and afterwards r may describe another question. An Other answer stays on screen so that
        // its text can be typed.
        if (s.options().autoAdvance == 1 && !otherAnswer) nextQuestion(s);
        return;
    }
    case core::multipleChoice: {
        if (!m.button(1).visible()) return;
        const bool becomesChosen = !m.button(i).fontBold();
        setChosenLook(s, i, becomesChosen, becomesChosen ? 'n' : 'q');
        // The flags may hold another question, so they are unpacked again before one of them is
        // changed.
        core::parseMultiChoice(s.session, q);
        core::setChoiceFlag(s.session, q, i, becomesChosen ? -1 : 0);
        if (i == n && fieldLength > 0) {
            if (becomesChosen)
                showOtherBox(s, m, q, fieldLength);
            else
                m.textBoxAnswerOther1.setVisible(false);
        }
        m.labelQuestionAnswered.setVisible(!anyChoiceFlag(s, n));
        return;
    }
    case core::dualScale: dualScaleClick(s, m, q, i, n, fieldLength); return;
    default: {
        if (type < core::infoText || type > core::dualScale) return;
        const AnswerType& t = s.answerTypes[static_cast<std::size_t>(type)];
        if (t.buttonClick) t.buttonClick(i);
        return;
    }
    }
}

void answerComboClick(Interview& s) {
    if (s.fillingControls) return;
    const int q = shownIndex(s);
    if (q == 0 || s.session.tables.questionTypes[static_cast<std::size_t>(q)] != core::singleChoice) return;
    formMain& m = *s.formMain;
    const core::QuestionRecord& r = s.question().questionRecord;
    // No selection (-1) counts as the prompt, row 0, which means unanswered.
    const int index = std::max(m.comboBoxAnswers.listIndex(), 0);
    s.answers().chosenAnswers[static_cast<std::size_t>(q)] = index;
    m.labelQuestionAnswered.setVisible(index == 0);
    if (index == r.answerCount && r.fieldLength > 0)
        showOtherBox(s, m, q, r.fieldLength);
    else
        m.textBoxAnswerOther1.setVisible(false);
}

void answerListClick(Interview& s) {
    if (s.fillingControls) return;
    const int q = shownIndex(s);
    if (q == 0 || s.session.tables.questionTypes[static_cast<std::size_t>(q)] != core::multipleChoice) return;
    formMain& m = *s.formMain;
    const core::QuestionRecord& r = s.question().questionRecord;
    const int n = r.answerCount;
    core::WorkingAnswers& w = s.answers();
    // The answer is built anew from the selected rows. The old one is cleared before unpacking, so
    // that rows no longer selected do not come back as flags.
    w.chosenAnswers[static_cast<std::size_t>(q)] = 0;
    w.choiceLists[static_cast<std::size_t>(q)].clear();
    core::parseMultiChoice(s.session, q);
    for (int i = 1; i <= n && i <= m.listBoxAnswers.listCount(); ++i)
        if (m.listBoxAnswers.selected(i - 1)) core::setChoiceFlag(s.session, q, i, -1);
    const bool otherChosen = n >= 1 && n <= m.listBoxAnswers.listCount() && m.listBoxAnswers.selected(n - 1);
    if (!otherChosen)
        m.textBoxAnswerOther1.setVisible(false);
    else if (r.fieldLength > 0)
        showOtherBox(s, m, q, r.fieldLength);
    m.labelQuestionAnswered.setVisible(!anyChoiceFlag(s, n));
}

}  // namespace vantrel
