// Answer editing in the review window: the click and change handlers of the answer controls. In
// review mode they change the loaded respondent's working answers and mark what must be stored
// (respondentModified for the record, answerModified for the texts of a question); they never
// write a file. In show-only mode they change nothing.
#include <algorithm>
#include <cmath>

#include "core/display_rules/rating_scale.h"
#include "core/formats/response_file.h"
#include "core/formats/text_helpers.h"
#include "core/respondent_records.h"
#include "platform/basic/basic.h"
#include "platform/forms/pasted_text.h"
#include "tabulon/respondent-data/questions.h"

namespace tabulon {

namespace {

// Button loops stop at this many controls, because answerCount() can be larger than the number of
// lettered or rating buttons they may index.
constexpr int AnswerButtons = 24;

// A byte 255 typed into an answer text would split the stored text at the wrong place.
std::string withoutMarks(std::string text) {
    // Each mark is replaced by one character, so the length stays the same and fixed-width fields
    // built from the text keep their offsets.
    std::replace(text.begin(), text.end(), core::SegmentEnd, '?');
    return text;
}

}  // namespace

// Guard for edits of choices. fillingControls keeps values that code puts into the controls from
// being taken for the user's edits, and editArmed is cleared on every load, so nothing counts
// until it is set again.
bool Questions::guardG1() const {
    return review_.reviewMode != 0 && review_.editArmed != 0 && review_.fillingControls == 0;
}

// Guard for edits of texts: these also need the text store open, because that is where the change
// would have to go.
bool Questions::guardG2() const {
    return review_.editArmed != 0 && review_.fillingControls == 0 && review_.survey.files.tdbOpen();
}

// Answer buttons are numbered from 1, and the number is stored as the answer. Question types
// without lettered buttons fall through to the default and change nothing.
void Questions::button_Click(int i) {
    if (!guardG1()) return;
    switch (record().questionType) {
    case core::singleChoice: clickSingleChoice(i); break;
    case core::multipleChoice: clickMultipleChoice(i); break;
    case core::ranking: clickRanking(i); break;
    case core::dualScale: clickDualScale(i); break;
    default: break;
    }
}

// The bold font of a button is the toggle state. Clicking answer 3 stores 3 and unmarks the
// others; clicking it again stores 0, which means no answer.
void Questions::clickSingleChoice(int i) {
    if (!button(1).visible()) return;   // the drop-down form is in use
    core::WorkingAnswers& w = review_.survey.answers;
    const auto q = static_cast<std::size_t>(review_.currentQuestion);
    const int n = std::min(answerCount(), AnswerButtons);
    const bool otherAllowed = record().fieldLength > 0;
    if (!button(i).fontBold()) {
        for (int k = 1; k <= n; ++k) markChoiceButton(k, false, "m", "l");
        markChoiceButton(i, true, "m", "l");
        w.chosenAnswers[q] = i;
        // The last answer is the one that can carry a free text. Choosing another only hides the
        // box; the text in verbatimTexts is not touched here.
        if (i != n) {
            textBoxAnswerOther1.setVisible(false);
        } else if (otherAllowed) {
            showOtherBox(textBoxAnswerOther1);
        }
    } else {
        markChoiceButton(i, false, "m", "l");
        w.chosenAnswers[q] = 0;
        if (i == n && otherAllowed) textBoxAnswerOther1.setVisible(false);
    }
    // The choice is a plain number in chosenAnswers, so only the record is marked and no text of
    // the question.
    w.respondentModified = -1;
}

// Each button toggles on its own and leaves the others alone. The new state is taken from the font
// before markChoiceButton changes it, and the same value then sets the flag.
void Questions::clickMultipleChoice(int i) {
    if (!button(1).visible()) return;   // the list form is in use
    core::SurveySession& s = review_.survey;
    const int q = review_.currentQuestion;
    const int n = std::min(answerCount(), AnswerButtons);
    const bool otherAllowed = record().fieldLength > 0;
    const bool choose = !button(i).fontBold();
    markChoiceButton(i, choose, "q", "n");
    core::parseMultiChoice(s, q);
    core::setChoiceFlag(s, q, i, choose ? 1 : 0);
    if (i == n && otherAllowed) {
        if (choose) {
            showOtherBox(textBoxAnswerOther1);
        } else {
            textBoxAnswerOther1.setVisible(false);
        }
    }
    // Without a text store the new choices cannot be stored: the screen shows them, nothing is marked.
    if (!s.files.tdbOpen()) return;
    // Both marks are needed: unlike a single choice, these choices are stored through the text
    // store.
    s.answers.respondentModified = -1;
    s.answers.answerModified[static_cast<std::size_t>(q)] = -1;
}

// A click on a ranked answer clears its rank without renumbering the rest; a click on a blank one
// gives it the lowest free rank. With captions 1, blank, 3 the blank button becomes 2.
void Questions::clickRanking(int i) {
    core::SurveySession& s = review_.survey;
    const int n = std::min(answerCount(), AnswerButtons);
    if (!basic::trim(button(i).caption()).empty()) {
        button(i).setCaption("");
        markLabel(i, false);
    } else {
        int rank = 1;
        // The clicked button is blank, so at most n - 1 ranks are on screen and the search finds a
        // free one no higher than n.
        for (; rank <= n; ++rank) {
            bool shown = false;
            for (int k = 1; k <= n && !shown; ++k) {
                const std::string caption = button(k).caption();
                shown = !basic::trim(caption).empty() && basic::val(caption) == rank;
            }
            if (!shown) break;
        }
        button(i).setCaption(std::to_string(rank));
        markLabel(i, true);
    }
    if (!s.files.tdbOpen()) return;
    const auto q = static_cast<std::size_t>(review_.currentQuestion);
    s.answers.respondentModified = -1;
    s.answers.answerModified[q] = -1;
    std::string& text = s.answers.verbatimTexts[q];
    // The ranks are two characters each: the text is at least that wide, so every rank has its place.
    const std::size_t width = static_cast<std::size_t>(std::max<int>(record().fieldLength, 0)) * answerCount();
    // A field length of 0 gives a width of 0, so the next line does the real sizing: 5 answers get
    // 10 blanks.
    if (text.empty()) text = std::string(width, ' ');
    if (text.size() < static_cast<std::size_t>(2 * answerCount())) text.resize(static_cast<std::size_t>(2 * answerCount()), ' ');
    const std::string field = basic::fixedField(button(i).caption(), 2);
    // Answer i owns offsets 2i - 2 and 2i - 1, so answer 3 is written at 4 and 5. A cleared rank
    // takes the same path and overwrites the old digits.
    text.replace(static_cast<std::size_t>(2 * i - 2), 2, field);
}

// Two independent single choices share one number: the left column sits in the high 16 bits, the
// right column in the low 16. A click replaces or clears its own half and must carry the other
// half over.
void Questions::clickDualScale(int i) {
    core::WorkingAnswers& w = review_.survey.answers;
    const auto q = static_cast<std::size_t>(review_.currentQuestion);
    const int n = std::min(answerCount(), AnswerButtons);
    // With an odd count the extra answer goes left: 7 answers give 1 to 4 on the left and 5 to 7
    // on the right.
    const int h = (answerCount() + 1) / 2;
    const bool leftColumn = i <= h;
    // Must be read before the loop below unmarks the column, or a click on the chosen button would
    // look like a new choice.
    const bool wasChosen = button(i).fontBold();
    const int first = leftColumn ? 1 : h + 1;
    const int last = leftColumn ? h : n;
    for (int k = first; k <= last; ++k) markChoiceButton(k, false, "m", "l");
    int32_t& value = w.chosenAnswers[q];
    // With 8 answers, left 2 and right 7 are stored as 131079, which splits into high 131072 and
    // low 7. Choosing 8 on the right gives 131080: the low half holds the button number itself,
    // not its place in the column.
    const int32_t high = static_cast<int32_t>(static_cast<uint32_t>(value) & 0xFFFF0000u);
    const int32_t low = value & 0xFFFF;
    forms::TextBox& other = leftColumn ? textBoxAnswerOther1 : textBoxAnswerOther2;
    // Each column has its own free text, tied to its last button: h on the left, n on the right.
    const bool lastOfColumn = i == last;
    const int fieldLength = record().fieldLength;
    if (!wasChosen) {
        markChoiceButton(i, true, "m", "l");
        value = leftColumn ? core::packDualScale(i, low) : high + i;
        if (lastOfColumn && fieldLength > 0) {
            showOtherBox(other);
        } else if (!lastOfColumn) {
            other.setVisible(false);
        }
    } else {
        markLabel(i, false);
        value = leftColumn ? low : high;
        if (lastOfColumn && fieldLength >= 1) other.setVisible(false);
    }
    w.respondentModified = -1;
}

void Questions::buttonRate_Click(int i) {
    if (!guardG1()) return;
    core::WorkingAnswers& w = review_.survey.answers;
    const auto q = static_cast<std::size_t>(review_.currentQuestion);
    forms::CommandButton& b = buttonRate(i);
    bool advance = false;
    // The font size is the toggle state here and is compared exactly, so rateButtonFontSize has to
    // be the size the control really reports, not merely the one asked for.
    if (b.fontSize() == review_.rateButtonFontSize) {
        b.setFontSize(review_.answerButtonFontSize);
        b.setFontBold(false);
        w.chosenAnswers[q] = 0;
    } else {
        const int n = std::min(answerCount(), AnswerButtons);
        for (int k = 1; k <= n; ++k) {
            buttonRate(k).setFontSize(review_.answerButtonFontSize);
            buttonRate(k).setFontBold(false);
        }
        b.setFontSize(review_.rateButtonFontSize);
        b.setFontBold(true);
        w.chosenAnswers[q] = i;
        // Only choosing a rating can move on; taking one back stays on the question.
        advance = review_.survey.surveyHeader.surveyOptions.autoAdvance == 1;
    }
    w.respondentModified = -1;
    // Comes last, so that the answer is stored under the current question and marked before the
    // window moves on.
    if (advance) buttonNextQuestion_Click();
}

void Questions::comboBoxAnswers_Click() {
    if (!guardG1()) return;
    core::WorkingAnswers& w = review_.survey.answers;
    const auto q = static_cast<std::size_t>(review_.currentQuestion);
    // Entry 0 stands for no answer, which makes the list index equal to the answer number. No
    // selection (-1) is treated as entry 0.
    const int k = std::max(comboBoxAnswers.listIndex(), 0);
    // Compared before the new value is stored; picking the same entry again does not mark the
    // respondent.
    if (k != w.chosenAnswers[q]) w.respondentModified = -1;
    w.chosenAnswers[q] = k;
    if (k == answerCount()) {
        if (record().fieldLength <= 0) return;
        textBoxAnswerOther1.setMaxLength(record().fieldLength);
        textBoxAnswerOther1.setText(w.verbatimTexts[q]);
        showOtherBox(textBoxAnswerOther1);
    } else {
        textBoxAnswerOther1.setVisible(false);
    }
}

void Questions::listBoxAnswers_Click() {
    if (!guardG1()) return;
    core::SurveySession& s = review_.survey;
    core::WorkingAnswers& w = s.answers;
    const int q = review_.currentQuestion;
    const auto qi = static_cast<std::size_t>(q);
    const int n = answerCount();
    const bool storable = s.files.tdbOpen();
    // Kept so that the list can be put back if the edit turns out not to be storable.
    const std::string kept = w.choiceLists[qi];
    // The list is rebuilt from the selected rows. Without the clearing, an answer the user has
    // just deselected would keep its flag.
    w.choiceLists[qi].clear();
    bool otherChosen = false;
    for (int i = 1; i <= n && i <= listBoxAnswers.listCount(); ++i) {
        // Rows count from 0 and answers from 1, so row 0 is answer 1.
        if (!listBoxAnswers.selected(i - 1)) continue;
        core::parseMultiChoice(s, q);
        core::setChoiceFlag(s, q, i, 1);
        if (i == n) otherChosen = true;
    }
    if (!otherChosen) {
        textBoxAnswerOther1.setVisible(false);
    } else if (record().fieldLength > 0) {
        textBoxAnswerOther1.setMaxLength(record().fieldLength);
        textBoxAnswerOther1.setText(w.verbatimTexts[qi]);
        showOtherBox(textBoxAnswerOther1);
    }
    // Without a text store the new choices could not be stored, and a save would lose the stored
    // ones: the edit marks nothing, as the lettered buttons do.
    if (!storable) {
        w.choiceLists[qi] = kept;
        return;
    }
    // The choices live in choiceLists, so the single-answer number is held at 0.
    w.chosenAnswers[qi] = 0;
    w.respondentModified = -1;
    w.answerModified[qi] = -1;
}

void Questions::scrollBarAnswerOption_Change() {
    forms::HScrollBar& bar = scrollBarAnswerOption;
    if (review_.reviewMode == 0) {
        // The slider cannot be moved when no respondent is shown.
        bar.setValue(static_cast<int>(std::floor((bar.max() - bar.min()) / 2.0 + bar.min())));
        return;
    }
    if (review_.editArmed == 0 || review_.fillingControls != 0) return;
    core::WorkingAnswers& w = review_.survey.answers;
    const auto q = static_cast<std::size_t>(review_.currentQuestion);
    // Moving the slider replaces an existing answer only. A slider question still at 0 stays
    // unanswered and is not marked.
    if (record().questionType == core::scrollBar && w.chosenAnswers[q] != 0) {
        w.chosenAnswers[q] = core::sliderStepOfPosition(bar.value());
        w.respondentModified = -1;
    } else {
        w.chosenAnswers[q] = 0;
    }
}

// Marks the record and the question's texts, then returns the stored text for the caller to
// overwrite. Calling it already counts as an edit, so every guard has to be passed first.
std::string& Questions::changedText() {
    core::WorkingAnswers& w = review_.survey.answers;
    const auto q = static_cast<std::size_t>(review_.currentQuestion);
    w.respondentModified = -1;
    w.answerModified[q] = -1;
    return w.verbatimTexts[q];
}

void Questions::textBoxAnswerOther1_Change() {
    if (!guardG2()) return;
    std::string& text = changedText();
    if (record().questionType == core::dualScale) {
        // A dual-scale question keeps both columns' texts in one string, each ended by a mark. An
        // empty string becomes two empty parts, so that the second part can be taken out and kept
        // while the first is replaced.
        if (text.empty()) text = std::string(2, core::SegmentEnd);
        text = core::makeDualScaleOthers(textBoxAnswerOther1.text(), core::getTextBetweenSeparators(text));
    } else {
        text = withoutMarks(basic::trim(textBoxAnswerOther1.text()));
    }
}

void Questions::textBoxAnswerOther2_Change() {
    if (!guardG2()) return;
    std::string& text = changedText();
    if (text.empty()) text = std::string(2, core::SegmentEnd);
    const std::size_t mark = text.find(core::SegmentEnd);
    // Counterpart of the first box: the part before the mark is kept and the second is replaced. A
    // text without a mark counts wholly as the first part.
    const std::string first = mark == std::string::npos ? text : text.substr(0, mark);
    text = core::makeDualScaleOthers(first, textBoxAnswerOther2.text());
}

// Setting keyAscii to 0 swallows the key. Field types other than 1 and 2 take anything.
void Questions::textBoxFieldQTY_KeyPress(int /*index*/, int& keyAscii) {
    // Digits stay out of alphabetic fields; numeric fields take digits and a few signs.
    // Cut only takes text out.
    if (keyAscii == forms::ascii::Backspace || keyAscii == forms::ascii::CtrlX) return;
    const int16_t fieldType = record().fieldType;
    if (fieldType != 1 && fieldType != 2) return;
    forms::TextBox* box = nullptr;
    for (int i = 1; i <= AnswerButtons && !box; ++i)
        if (textBoxFieldQTY(i).hasFocus()) box = &textBoxFieldQTY(i);
    // One rule for typed and pasted characters. In numeric fields $ and - are accepted only at the
    // start, % and , anywhere, and the apostrophe and the point once each, which is why the text
    // so far is passed in.
    const auto accepts = [fieldType](char c, const std::string& text, bool atStart) {
        if (fieldType == 1) return !(c >= '0' && c <= '9');
        if (c >= '0' && c <= '9') return true;
        if ((c == '$' || c == '-') && atStart) return true;
        if (c == '%' || c == ',') return true;
        return (c == '\'' || c == '.') && text.find(c) == std::string::npos;
    };
    std::string text = box ? box->text() : std::string();
    bool atStart = !box || box->selStart() == 0;
    // A paste is let in when each character the box takes of it (the first line) would be typed
    // in turn.
    if (keyAscii == forms::ascii::CtrlV) {
        // The paste will replace the selection, so its characters must not count: with "1.5" fully
        // selected, pasting "2.7" is accepted because the old point is gone.
        if (box) text.erase(static_cast<std::size_t>(box->selStart()), static_cast<std::size_t>(box->selLength()));
        const std::string pasted = host().clipboardText();
        for (char c : forms::firstLine(pasted)) {
            // One refused character rejects the whole paste. The unsigned cast keeps bytes above
            // 127 from looking like control characters.
            if (static_cast<unsigned char>(c) < 32 || !accepts(c, text, atStart)) {
                keyAscii = 0;
                return;
            }
            text += c;
            atStart = false;
        }
        return;
    }
    if (!accepts(static_cast<char>(keyAscii), text, atStart)) keyAscii = 0;
}

void Questions::textBoxFieldQTY_Change(int i) {
    if (review_.editArmed == 0 || review_.fillingControls != 0) return;
    const core::QuestionRecord& r = record();
    // Done before the text store is checked, so the totals on screen follow the boxes even when
    // nothing can be stored.
    if (r.questionType == core::multiField && r.fieldType == 2) updateTotals();
    core::SurveySession& s = review_.survey;
    if (!s.files.tdbOpen()) return;
    std::string& text = changedText();
    const int fieldLength = std::max<int>(r.fieldLength, 0);
    const std::size_t width = static_cast<std::size_t>(fieldLength) * answerCount();
    // The boxes share one string of equal fields. It is padded to full width first, since replace
    // throws when its start lies beyond the end.
    if (text.size() < width) text.resize(width, ' ');
    const std::string field = basic::fixedField(withoutMarks(textBoxFieldQTY(i).text()), fieldLength);
    // With a field length of 6, box 3 covers offsets 12 to 17; the neighbouring fields stay in
    // place.
    text.replace(static_cast<std::size_t>((i - 1) * fieldLength), static_cast<std::size_t>(fieldLength), field);
}

void Questions::textBoxVerbatim_Change() {
    if (!guardG2()) return;
    std::string& text = changedText();
    text = basic::trim(textBoxVerbatim.text());
    // textRefs holds the length of an open-ended text, which respondentFailsValidation checks, so
    // it has to follow every change of the trimmed text.
    review_.survey.answers.textRefs[static_cast<std::size_t>(review_.currentQuestion)] = static_cast<int32_t>(text.size());
}

}  // namespace tabulon
