// The question display of the review window: the question text, the answer controls laid out by
// question type and, in review mode, the loaded respondent's stored answer marked in them.
#include <algorithm>
#include <cmath>

#include "core/display_rules/rating_scale.h"
#include "core/formats/response_file.h"
#include "core/formats/text_helpers.h"
#include "core/question_reader.h"
#include "core/respondent_records.h"
#include "platform/basic/basic.h"
#include "tabulon/respondent-data/questions.h"

namespace tabulon {

namespace {

// The button, label and field arrays are used from index 1 to 24. A choice question with more
// answers goes to the dropdown or the list box; the other layouts stop at 24.
constexpr int AnswerButtons = 24;
// Row i of a column has its top at FirstRow + RowPitch * (i - 1), so row 12 starts at 120 + 285 *
// 11 = 3255.
constexpr double RowPitch = 285;
constexpr double FirstRow = 120;

// The value of a dual-scale answer's column-1 button (the high half) and column-2 button.
int32_t leftHalf(int32_t v) {
    // The high 16 bits are kept in place and scaled down. With 3 on the left and 7 on the right, v
    // is 196615; the masked value 196608 divided by 65535 is a little over 3 and floors to 3. A
    // negative v gives a negative result, which matches no button.
    const auto high = static_cast<int32_t>(static_cast<uint32_t>(v) & 0xFFFF0000u);
    return static_cast<int32_t>(std::floor(static_cast<double>(high) / 65535.0));
}
// The low 16 bits, 0 to 65535: 196615 gives 7. Zero means no choice in the second column, since
// buttons count from 1.
int32_t rightHalf(int32_t v) { return v & 0xFFFF; }

}  // namespace

// Shows a choice through the label's colours alone. An index without a label is ignored, so
// callers need not check it first.
void Questions::markLabel(int i, bool chosen) {
    if (!textBoxAnswer.contains(i)) return;
    forms::Label& label = textBoxAnswer(i);
    label.setBackColor(chosen ? forms::colors::ActiveTitleBar : forms::colors::ButtonFace);
    label.setForeColor(chosen ? forms::colors::ActiveTitleBarText : forms::colors::ButtonText);
}

// Marks button i and its label together. With letter labels the caption stays the letter, and bold
// type and the label colours carry the choice. fillDualScale reads the bold state back as
// "chosen", so it must be set here for both outcomes.
void Questions::markChoiceButton(int i, bool chosen, const char* unchosenMark, const char* chosenMark) {
    if (!button.contains(i)) return;
    forms::CommandButton& b = button(i);
    b.setFontBold(chosen);
    // The marks are characters of the symbol font. When MS Sans Serif stands in for that font they
    // would appear as ordinary letters, so the caption is left empty.
    if (review_.survey.surveyHeader.surveyOptions.useLetterLabels == 0)
        b.setCaption(review_.symbolFontName == "MS Sans Serif" ? "" : (chosen ? chosenMark : unchosenMark));
    markLabel(i, chosen);
}

// The box is made visible before it is given the focus, which a hidden control cannot take. The
// caret goes behind the existing text, so typing continues it.
void Questions::showOtherBox(forms::TextBox& box) {
    box.setVisible(true);
    box.setSelStart(static_cast<int>(box.text().size()));
    box.setFocus();
}

// Brings the window to the blank state from which each layout starts, so a layout has to show just
// its own controls. The answer labels are not hidden here; the layouts that show frameAnswers set
// the visibility of all 24 themselves.
void Questions::hideAnswerControls() {
    comboBoxAnswers.setVisible(false);
    listBoxAnswers.setVisible(false);
    frameExtremeLeft.setVisible(false);
    frameExtremeRight.setVisible(false);
    frameExtremeCenter.setVisible(false);
    textBox2ScalesLeft.setVisible(false);
    textBox2ScalesRight.setVisible(false);
    frameNumeric.setVisible(false);
    frameScroll.setVisible(false);
    frameAnswers.setVisible(false);
    frameVerbatim.setVisible(false);
    textBoxAnswerOther1.setVisible(false);
    textBoxAnswerOther2.setVisible(false);
    for (int i = 1; i <= AnswerButtons; ++i) {
        textBoxFieldQTY(i).setVisible(false);
        forms::CommandButton& b = button(i);
        b.setVisible(false);
        // Bold left from the question shown before would look like a choice, so it is cleared
        // along with the enlarged size.
        b.setFontBold(false);
        b.setFontSize(review_.answerButtonFontSize);
    }
    labelAnswerInfo.setCaption("");
    // The hint and the totals bar share one place: the hint is the normal state, and
    // showMultiField swaps them when a total is required.
    labelAnswerInfo.setVisible(true);
    frameSumTotal.setVisible(false);
}

// ---- layouts --------------------------------------------------------------------------------------

void Questions::showReviewChoices() {
    const int16_t type = record().questionType;
    const int n = answerCount();
    // Rows in the left column when there are two; an odd count puts the extra answer on the left,
    // so 13 answers split into 7 and 6.
    const int h = (n + 1) / 2;
    const core::SurveyOptions& o = review_.survey.surveyHeader.surveyOptions;
    for (int i = 1; i <= AnswerButtons; ++i) markLabel(i, false);
    // Too many answers for the buttons, or a nonzero displayStyle, selects the list form: a
    // dropdown for a single choice, a list box for several. fillSingleChoice and
    // fillMultipleChoice repeat this test to find the control to fill, so the three must agree.
    if (n > AnswerButtons || record().displayStyle != 0) {
        labelAnswerInfo.setCaption(type == core::singleChoice
                                       ? "Select only one answer by clicking on the dropdown listbox above."
                                       : "Select all answers that apply, hold down the Ctrl key to select multiple answers");
        for (int i = 1; i <= AnswerButtons; ++i) {
            button(i).setVisible(false);
            textBoxAnswer(i).setVisible(false);
        }
        if (type == core::singleChoice) {
            comboBoxAnswers.move(825, 480, 7740, comboBoxAnswers.height());
            listBoxAnswers.setVisible(false);
            comboBoxAnswers.setVisible(true);
            // The Other box is placed right under the dropdown but stays hidden; the fill methods
            // show it when the last answer is chosen.
            textBoxAnswerOther1.move(comboBoxAnswers.left(), comboBoxAnswers.top() + comboBoxAnswers.height() + 15,
                                     comboBoxAnswers.width(), textBoxAnswerOther1.height());
        } else {
            // The height follows the number of answers at 195 a row plus 30, up to 15 rows: 4
            // answers give 810, 15 or more give 2955.
            listBoxAnswers.move(825, 120, 7740, 195.0 * std::min(n, 15) + 30);
            comboBoxAnswers.setVisible(false);
            listBoxAnswers.setVisible(true);
            textBoxAnswerOther1.move(listBoxAnswers.left(), listBoxAnswers.top() + listBoxAnswers.height() + 15,
                                     listBoxAnswers.width(), textBoxAnswerOther1.height());
        }
    } else {
        labelAnswerInfo.setCaption(type == core::singleChoice
                                       ? "Select only one answer by clicking on either the button or the answer, or by "
                                         "typing the letter on the button."
                                       : "Select all answers that apply by clicking on either the button or the answer, "
                                         "or by typing the letter on the button.");
        for (int i = 1; i <= AnswerButtons; ++i) {
            forms::CommandButton& b = button(i);
            if (o.useLetterLabels == 1) {
                b.setFontName("MS Sans Serif");
                b.setCaption(core::answerLetter(i));
            } else {
                forms::tryFont([&] { b.setFontName(review_.symbolFontName); });
                // These unchosen marks, "m" for one answer and "q" for several, are the ones the
                // fill methods hand to markChoiceButton, so an unchosen button looks the same in
                // both modes.
                b.setCaption(review_.symbolFontName == "MS Sans Serif" ? ""
                             : type == core::singleChoice              ? "m"
                                                                       : "q");
            }
        }
        // A placeholder text; in review mode the fill methods empty it before they put in the
        // respondent's own.
        textBoxAnswerOther1.setText("Other");
        // Up to 12 answers stand in one column with wide labels; 13 to 24 go into two columns with
        // narrower ones.
        if (n <= 12) {
            for (int i = 1; i <= n; ++i) {
                button(i).move(765, FirstRow + RowPitch * (i - 1));
                // The label starts 30 to the right of the button: 765 + width + 30 is the width +
                // 795 used here.
                textBoxAnswer(i).move(button(i).width() + 795, button(i).top(), 7500, textBoxAnswer(i).height());
            }
        } else {
            for (int i = 1; i <= n; ++i) {
                const bool left = i <= h;
                // The row count starts again in the right column: with 13 answers h is 7, so
                // answer 8 is row 1 on the right, level with answer 1.
                const int row = left ? i : i - h;
                button(i).move(left ? 45 : 4785, FirstRow + RowPitch * (row - 1));
                textBoxAnswer(i).move(button(i).left() + button(i).width() + 30, button(i).top(), 4305,
                                      textBoxAnswer(i).height());
            }
        }
        // The Other box takes the place of the last answer's label, because the last answer is the
        // one that carries a typed text. Without answers there is no label to take the position
        // from.
        if (n >= 1)
            textBoxAnswerOther1.move(textBoxAnswer(n).left(), textBoxAnswer(n).top(), textBoxAnswer(n).width(),
                                     textBoxAnswerOther1.height());
        // The loop runs over all 24, since labels left visible by a longer question have to
        // disappear too.
        for (int i = 1; i <= AnswerButtons; ++i) {
            button(i).setValue(false);
            button(i).setVisible(i <= n);
            textBoxAnswer(i).setVisible(i <= n);
        }
    }
    frameAnswers.setVisible(true);
}

// The two scales are the two columns: answers 1 to h on the left, h + 1 to n on the right,
// whatever their number. There is no list form here, so the answers are cut at 24.
void Questions::showReviewDualScale() {
    const int n = std::min(answerCount(), AnswerButtons);
    const int h = (n + 1) / 2;
    const core::SurveyOptions& o = review_.survey.surveyHeader.surveyOptions;
    labelAnswerInfo.setCaption("Select only two Answers, one from each column by clicking on the button, the answer, "
                               "or by typing the letter on the button.");
    for (int i = 1; i <= n; ++i) markLabel(i, false);
    for (int i = 1; i <= AnswerButtons; ++i) {
        forms::CommandButton& b = button(i);
        // The letter is set first and stays when letter labels are on; otherwise the symbol mark
        // or an empty caption replaces it.
        b.setCaption(core::answerLetter(i));
        if (o.useLetterLabels == 1) {
            b.setFontName("MS Sans Serif");
        } else {
            forms::tryFont([&] { b.setFontName(review_.symbolFontName); });
            b.setCaption(review_.symbolFontName == "MS Sans Serif" ? "" : "m");
        }
    }
    const int fieldLength = std::max<int>(record().fieldLength, 0);
    textBoxAnswerOther1.setMaxLength(fieldLength);
    textBoxAnswerOther2.setMaxLength(fieldLength);
    for (int i = 1; i <= n; ++i) {
        const bool left = i <= h;
        // The rows start at 690, two row pitches below FirstRow (120 + 2 * 285). Answer h + 1 gets
        // row offset 0 and so opens the right column.
        button(i).move(left ? 45 : 4785, 690 + RowPitch * (left ? i - 1 : i - h - 1));
        textBoxAnswer(i).move(button(i).left() + button(i).width() + 30, button(i).top(), 4305,
                              textBoxAnswer(i).height());
    }
    // Each scale has its own Other box over its last answer: with 7 answers h is 4, so the first
    // box lies on label 4 and the second on label 7.
    if (h >= 1)
        textBoxAnswerOther1.move(textBoxAnswer(h).left(), textBoxAnswer(h).top(), textBoxAnswer(h).width(),
                                 textBoxAnswerOther1.height());
    if (n >= 1)
        textBoxAnswerOther2.move(textBoxAnswer(n).left(), textBoxAnswer(n).top(), textBoxAnswer(n).width(),
                                 textBoxAnswerOther2.height());
    for (int i = 1; i <= AnswerButtons; ++i) {
        button(i).setValue(false);
        button(i).setVisible(i <= n);
        textBoxAnswer(i).setVisible(i <= n);
    }
    textBox2ScalesLeft.setVisible(true);
    textBox2ScalesRight.setVisible(true);
    frameAnswers.setVisible(true);
}

// Serves two question types: a row of buttons for a rating scale and a slider for the scroll bar
// type. The texts at the ends and the centre are shared by both.
void Questions::showRatingScale() {
    const int16_t type = record().questionType;
    // At least one step is assumed, so a question without answers still gives the spacing and the
    // slider a usable count.
    const int n = std::clamp(answerCount(), 1, AnswerButtons);
    // A frame shows just when its box has text, so showQuestionTexts must have filled the three
    // boxes before this runs.
    for (auto [frame, box] : {std::pair{&frameExtremeLeft, &textBoxExtremeLeft},
                              std::pair{&frameExtremeRight, &textBoxExtremeRight},
                              std::pair{&frameExtremeCenter, &textBoxExtremeCenter}})
        frame->setVisible(!box->text().empty());
    if (type == core::ratingScale) {
        for (int i = 1; i <= AnswerButtons; ++i) {
            forms::CommandButton& b = buttonRate(i);
            b.setVisible(false);
            b.setFontSize(review_.answerButtonFontSize);
            b.setFontBold(false);
        }
        const double w = buttonRate(1).width();
        // The free width is divided into n + 1 equal gaps, one before each button and one after
        // the last. If the frame were 8000 wide and a button 400, 5 buttons would leave gaps of
        // 1000 and put button 2 at 400 + 2 * 1000 = 2400.
        const double gap = (frameNumeric.width() - n * w) / (n + 1);
        const auto& labels = review_.survey.question.answerLabels;
        for (int i = 1; i <= n; ++i) {
            forms::CommandButton& b = buttonRate(i);
            b.move((i - 1) * w + i * gap, b.top());
            const std::string caption = basic::trim(labels[static_cast<std::size_t>(i)]);
            // A step without a label of its own shows its number, so every button can be told
            // apart from an empty one.
            b.setCaption(caption.empty() ? std::to_string(i) : caption);
            b.setVisible(true);
        }
        frameNumeric.setVisible(true);
        labelAnswerInfo.setCaption(
            "Indicate your answer by clicking on a button or by typing the number/letter on the button.");
    } else {
        scrollBarAnswerOption.setMax(core::sliderPositionOfStep(n));
        // The resting position for "no answer yet"; fillAnswer uses the same expression when the
        // stored value is no valid step.
        scrollBarAnswerOption.setValue(core::SliderMinimum + 2 * n);
        frameScroll.setVisible(true);
        labelAnswerInfo.setCaption("Indicate your answer by positioning the scrollbar under the answer range above.");
    }
}

// The layout matches that of the choice questions, but the button captions hold ranks. They start
// empty here, and fillFields writes the stored ranks into them.
void Questions::showRanking() {
    const int n = std::min(answerCount(), AnswerButtons);
    const int h = (n + 1) / 2;
    labelAnswerInfo.setCaption("Rank an item by clicking on the answer or button in front of the answer.");
    for (int i = 1; i <= AnswerButtons; ++i) {
        forms::CommandButton& b = button(i);
        // The question shown before may have left the symbol font on the buttons, in which a rank
        // would not be readable.
        forms::tryFont([&] { b.setFontName("MS Sans Serif"); });
        b.setCaption("");
        markLabel(i, false);
    }
    for (int i = 1; i <= n; ++i) {
        forms::CommandButton& b = button(i);
        // The same limit of 12 as in showReviewChoices decides between one wide column and two
        // narrow ones.
        if (n <= 12) {
            b.move(765, FirstRow + RowPitch * (i - 1));
            textBoxAnswer(i).move(b.left() + b.width() + 30, b.top(), 7500, textBoxAnswer(i).height());
        } else {
            const bool left = i <= h;
            b.move(left ? 45 : 4785, FirstRow + RowPitch * (left ? i - 1 : i - h - 1));
            textBoxAnswer(i).move(b.left() + b.width() + 30, b.top(), 4305, textBoxAnswer(i).height());
        }
    }
    for (int i = 1; i <= AnswerButtons; ++i) {
        button(i).setVisible(i <= n);
        textBoxAnswer(i).setVisible(i <= n);
    }
    frameAnswers.setVisible(true);
}

// Text boxes take the place of the buttons, one for each answer, and their width follows the field
// length. The boxes are emptied here because fillFields writes to them just when an answer is
// stored.
void Questions::showMultiField() {
    const core::QuestionRecord& r = record();
    const int n = std::min(answerCount(), AnswerButtons);
    const int h = (n + 1) / 2;
    labelAnswerInfo.setCaption("Type your answers in the textboxes above.");
    forms::Font fixed;
    fixed.name = review_.fixedFont.name;
    fixed.bold = review_.fixedFont.bold;
    fixed.size = review_.fixedFont.size;
    // Without a field length the box is sized for 3 characters. The width is capped at 30
    // characters in one column and 15 in two, so that the label keeps some room; setMaxLength
    // below still takes the full field length.
    int digits = r.fieldLength > 0 ? r.fieldLength : 3;
    digits = std::min(digits, n <= 12 ? 30 : 15);
    // The average width of a digit times the count, plus 60 for the margins: with digits 120 wide,
    // 5 of them need 660.
    const double boxWidth = host().textWidth(fixed, "0123456789") / 10 * digits + 60;
    for (int i = 1; i <= AnswerButtons; ++i) {
        forms::TextBox& box = textBoxFieldQTY(i);
        if (i > n) {
            box.setVisible(false);
            textBoxAnswer(i).setVisible(false);
            continue;
        }
        forms::tryFont([&] { box.setFont(fixed); });
        box.setMaxLength(std::max<int>(r.fieldLength, 0));
        box.setText("");
        if (n <= 12) {
            box.move(765, FirstRow + RowPitch * (i - 1), boxWidth, 255);
            // The label gets what the box leaves of the column, but at least 600. A box of 660
            // leaves 6840 in one column; in two columns it leaves 4650 - 660 - 30 = 3960.
            textBoxAnswer(i).move(box.left() + boxWidth + 30, box.top(), std::max(7500 - boxWidth, 600.0),
                                  textBoxAnswer(i).height());
        } else {
            const bool left = i <= h;
            box.move(left ? 45 : 4785, FirstRow + RowPitch * (left ? i - 1 : i - h - 1), boxWidth, 255);
            textBoxAnswer(i).move(box.left() + boxWidth + 30, box.top(), std::max(4650 - boxWidth - 30, 600.0),
                                  textBoxAnswer(i).height());
        }
        markLabel(i, false);
        box.setVisible(true);
        textBoxAnswer(i).setVisible(true);
    }
    // The totals bar needs both a nonzero required total and field type 2; fillFields tests the
    // same pair before it calls updateTotals.
    const bool totals = r.mustEqualTotal != 0 && r.fieldType == 2;
    if (totals) {
        labelMustEqualValue.setCaption(basic::generalDouble(r.mustEqualTotal));
        labelTotalValue.setCaption("0");
        // Nothing is entered yet, so the whole required total is still open.
        labelBalanceValue.setCaption(basic::generalDouble(r.mustEqualTotal));
    }
    frameSumTotal.setVisible(totals);
    labelAnswerInfo.setVisible(!totals);   // the totals stand in its place
    frameAnswers.setVisible(true);
}

// Sizes the box from the record's answerCount, which for this type is the length of the text and
// not a number of answers. Up to 78 characters get one line, 79 to 114 a box of two lines, 115 and
// more the largest box.
void Questions::showOpenEnded() {
    const int a = record().answerCount;
    labelAnswerInfo.setCaption("Type your answer in the textbox above.");
    forms::TextBox& box = textBoxVerbatim;
    forms::Font font;
    // A count of exactly 115 is a case of its own: it takes the normal font here and a length
    // setting of 0 below instead of the count.
    const ReviewFont& chosen = a == 115 ? review_.normalFont : review_.fixedFont;
    font.name = chosen.name;
    font.bold = chosen.bold;
    font.size = chosen.size;
    forms::tryFont([&] { box.setFont(font); });
    // The sample has 20 characters, mixing capitals, small letters, a blank and a digit, so c is
    // an average character width.
    const double c = host().textWidth(font, "ABCDEFGHI abcdefghi0") / 20;
    double width = 0, height = 0;
    if (a <= 78) {
        width = c * std::max(a, 1) + 90;
        height = 285;
    } else if (a < 115) {
        // Half the characters go on each line: 100 characters give a width of 50 * c + 165.
        width = c * (a / 2.0) + 165;
        height = 540;
    } else {
        width = frameQuestion.width() - 105;
        height = 1465;
    }
    // The limit leaves the 105 that frameWidth adds again below, so the frame is at most as wide
    // as frameQuestion and its centred left edge does not fall below 0.
    width = std::min(width, frameQuestion.width() - 105);
    box.setMaxLength(a == 115 ? 0 : std::max(a, 1));
    box.move(45, 135, width, height);
    const double frameWidth = width + 105;
    frameVerbatim.move((frameQuestion.width() - frameWidth) / 2, 2340, frameWidth, height + 180);
    frameVerbatim.setVisible(true);
}

// ---- the question -----------------------------------------------------------------------------------

void Questions::showReviewQuestion() {
    core::SurveySession& s = review_.survey;
    // Without questions the window stays as it is, and editArmed is not changed.
    if (s.surveyHeader.questionCount <= 0 || s.tables.questionCount() <= 0) return;
    const core::ReadStatus read = core::loadQuestion(s, review_.currentQuestion, true);
    if (read != core::ReadStatus::Read) {
        // The screen keeps the question shown before.
        if (read == core::ReadStatus::Damaged)
            host().msgBox("Question " + std::to_string(review_.currentQuestion) + " cannot be shown:\r\n" +
                              s.lastProblem,
                          forms::MsgButtons::OK, forms::MsgIcon::Exclamation, "Survey Question Review");
        // The old question is still on the screen, so editing is armed as after a normal display;
        // loadReviewRespondent may have disarmed it. In show-only mode reviewMode is 0 and this
        // keeps it off.
        review_.editArmed = review_.reviewMode;
        return;
    }
    const int16_t type = record().questionType;
    // Setting texts, list positions and slider values can raise the same change events as the user
    // does. The flag lets the handlers tell the two apart, so it must surround every such step.
    review_.fillingControls = -1;
    showQuestionTexts();
    review_.fillingControls = 0;

    // The order matters: showQuestionTexts has hidden the old controls and supplied the texts that
    // the layouts read. A type outside this range shows its question text without answer controls.
    if (type >= core::singleChoice && type <= core::dualScale) {
        review_.fillingControls = -1;
        switch (type) {
        case core::singleChoice:
        case core::multipleChoice: showReviewChoices(); break;
        case core::ratingScale:
        case core::scrollBar: showRatingScale(); break;
        case core::ranking: showRanking(); break;
        case core::multiField: showMultiField(); break;
        case core::openEnded: showOpenEnded(); break;
        case core::dualScale: showReviewDualScale(); break;
        default: break;
        }
        // The answer is filled in after the layout, because the layouts reset captions, colours
        // and field texts and would wipe out the marks.
        if (review_.reviewMode) fillAnswer();
        review_.fillingControls = 0;
    }
    placeDefaultAndFocus();
    // Editing is armed at the end, once the controls hold the answer of the question now loaded.
    review_.editArmed = review_.reviewMode;
}

// The question's text and its answers' labels, in the controls of every question type.
void Questions::showQuestionTexts() {
    core::SurveySession& s = review_.survey;
    const core::QuestionRecord& r = record();
    const int n = answerCount();
    const auto& labels = s.question.answerLabels;
    // Gives an empty text for an index outside the label table, since the scale texts are looked
    // up as far as n + 3.
    auto label = [&](int i) -> std::string {
        return i >= 0 && i < core::AnswerTableSize ? labels[static_cast<std::size_t>(i)] : std::string();
    };
    for (int i = 0; i <= 2; ++i) textBoxQuestion(i).setText(basic::rtrim(s.question.questionText));
    // Question numbers start at 1 and list positions at 0.
    comboBoxQuestion.setListIndex(review_.currentQuestion - 1);
    hideAnswerControls();
    if (r.questionType == core::singleChoice) {
        comboBoxAnswers.clear();
        // The prompt occupies position 0, so an answer's position equals its number and 0 means no
        // answer. fillSingleChoice relies on this. The list box has no such line, so there answer
        // i is at i - 1.
        comboBoxAnswers.addItem("Select an item from this list");
    }
    if (r.questionType == core::multipleChoice) listBoxAnswers.clear();
    for (int i = 1; i <= n; ++i) {
        if (r.questionType == core::singleChoice) comboBoxAnswers.addItem(label(i));
        if (r.questionType == core::multipleChoice) listBoxAnswers.addItem(label(i));
        // Further answers have no label on the form; they appear in the dropdown or the list box.
        if (i <= AnswerButtons) textBoxAnswer(i).setCaption(label(i));
    }
    if (r.questionType == core::ratingScale || r.questionType == core::scrollBar) {
        // The scale texts are stored behind the answers: with 5 answers, entry 6 is the left end,
        // 7 the right end and 8 the centre.
        textBoxExtremeLeft.setText(label(n + 1));
        textBoxExtremeRight.setText(label(n + 2));
        textBoxExtremeCenter.setText(label(n + 3));
    }
    if (r.questionType == core::dualScale) {
        textBox2ScalesLeft.setText(label(n + 1));
        textBox2ScalesRight.setText(label(n + 2));
    }
}

// Next Question takes Enter, except from a long open answer, which keeps Enter in its box; the
// focus goes where the answer is typed or moved, at once or, while the window is hidden, when it
// shows.
void Questions::placeDefaultAndFocus() {
    const core::QuestionRecord& r = record();
    if (buttonNextQuestion.visible()) {
        buttonNextQuestion.setDefault(true);
        if (buttonNextQuestion.enabled() && r.questionType == core::openEnded) {
            buttonNextQuestion.setDefault(false);
            // The limit is 16 characters: an answer of up to 15 leaves Enter to Next Question, a
            // longer one keeps it for the box.
            if (r.answerCount < 16) buttonNextQuestion.setDefault(true);
        }
    }
    // Kept in a member so that placeFocus can still be called for this question later, when the
    // window shows.
    focusType_ = r.questionType;
    focusOnShow_ = !visible();
    if (!focusOnShow_) placeFocus();
}

// Text boxes get the caret behind their present text, so typing adds to the answer. For the types
// without a case here the focus goes to Next Question.
bool Questions::placeFocus() {
    switch (focusType_) {
    case core::scrollBar:
        return scrollBarAnswerOption.setFocus();
    case core::multiField:
        if (!textBoxFieldQTY(1).isUsable()) return false;
        textBoxFieldQTY(1).setSelStart(static_cast<int>(textBoxFieldQTY(1).text().size()));
        return textBoxFieldQTY(1).setFocus();
    case core::openEnded:
        if (!textBoxVerbatim.isUsable()) return false;
        textBoxVerbatim.setSelStart(static_cast<int>(textBoxVerbatim.text().size()));
        return textBoxVerbatim.setFocus();
    default:
        return buttonNextQuestion.setFocus();
    }
}

// The loaded respondent's answer to the shown question, marked in its controls.
void Questions::fillAnswer() {
    core::WorkingAnswers& w = review_.survey.answers;
    const core::QuestionRecord& r = record();
    const int q = review_.currentQuestion;
    // A question outside the working answers keeps the blank layout; without this test the indexes
    // below would run past the arrays.
    if (q < 1 || q > w.questionCount()) return;
    const auto qi = static_cast<std::size_t>(q);
    const int n = answerCount();
    // The meaning depends on the type: an answer number for single choice, rating and slider, two
    // packed numbers for a dual scale.
    const int32_t v = w.chosenAnswers[qi];
    switch (r.questionType) {
    case core::singleChoice: fillSingleChoice(q); break;
    case core::multipleChoice: fillMultipleChoice(q); break;
    case core::ratingScale:
        // A stored value that fits no button marks nothing. The chosen button stands out by its
        // size and bold type, both of which showRatingScale resets.
        if (v >= 1 && v <= std::min(n, AnswerButtons)) {
            buttonRate(v).setFontSize(review_.rateButtonFontSize);
            buttonRate(v).setFontBold(true);
        }
        break;
    case core::scrollBar: {
        // The same clamp as in showRatingScale, so the range set here fits the slider laid out
        // there.
        const int nn = std::clamp(n, 1, AnswerButtons);
        scrollBarAnswerOption.setMax(core::sliderPositionOfStep(nn));
        scrollBarAnswerOption.setValue(v >= 1 && v <= nn ? core::sliderPositionOfStep(v) : core::SliderMinimum + 2 * nn);
        break;
    }
    case core::ranking:
    case core::multiField: fillFields(q); break;
    case core::openEnded:
        textBoxVerbatim.setText(w.verbatimTexts[qi]);
        break;
    case core::dualScale: fillDualScale(q); break;
    default:
        break;
    }
}

void Questions::fillSingleChoice(int q) {
    core::WorkingAnswers& w = review_.survey.answers;
    const core::QuestionRecord& r = record();
    const auto qi = static_cast<std::size_t>(q);
    const int n = answerCount();
    const int fieldLength = std::max<int>(r.fieldLength, 0);
    const int32_t v = w.chosenAnswers[qi];
    textBoxAnswerOther1.setText("");
    // A value outside the answers (a damaged record) shows as no answer.
    const int chosen = v >= 0 && v <= n ? v : 0;
    if (n > AnswerButtons || r.displayStyle != 0) {
        // Position 0 is the prompt, so "no answer" needs no separate case.
        comboBoxAnswers.setListIndex(chosen);
    } else if (chosen > 0) {
        // One button is enough, because showReviewChoices has just set all the others to unchosen.
        markChoiceButton(chosen, true, "m", "l");
    }
    // A field length above 0 means that the last answer takes a typed text. The text is loaded
    // whenever one is referenced, but the box shows just when that answer is chosen.
    if (fieldLength >= 1) {
        textBoxAnswerOther1.setMaxLength(fieldLength);
        if (w.textRefs[qi] > 0) textBoxAnswerOther1.setText(w.verbatimTexts[qi]);
        if (chosen == n) textBoxAnswerOther1.setVisible(true);
    }
}

void Questions::fillMultipleChoice(int q) {
    core::SurveySession& s = review_.survey;
    core::WorkingAnswers& w = s.answers;
    const core::QuestionRecord& r = record();
    const auto qi = static_cast<std::size_t>(q);
    const int n = answerCount();
    const int fieldLength = std::max<int>(r.fieldLength, 0);
    // Must come first: it prepares choiceFlags for this question, and everything below reads those
    // flags.
    core::parseMultiChoice(s, q);
    textBoxAnswerOther1.setText("");
    // An index beyond the flags counts as not chosen.
    auto flag = [&](int i) {
        return i >= 0 && i < static_cast<int>(w.choiceFlags.size()) && w.choiceFlags[static_cast<std::size_t>(i)] != 0;
    };
    if (n > AnswerButtons || r.displayStyle != 0) {
        for (int i = 1; i <= n; ++i) listBoxAnswers.setSelected(i - 1, flag(i));
    } else {
        for (int i = 1; i <= n && i <= AnswerButtons; ++i) {
            button(i).setFontSize(review_.answerButtonFontSize);
            markChoiceButton(i, flag(i), "q", "n");
        }
    }
    if (n >= 1 && flag(n) && fieldLength > 0) {
        textBoxAnswerOther1.setMaxLength(fieldLength);
        if (!w.verbatimTexts[qi].empty()) textBoxAnswerOther1.setText(w.verbatimTexts[qi]);
        textBoxAnswerOther1.setVisible(true);
    }
}

// A ranking (two characters a rank) or multi-field answer (one field a box); an empty answer
// becomes one of blanks of the full width, so that typing can replace any part of it.
void Questions::fillFields(int q) {
    const core::QuestionRecord& r = record();
    // A reference into the working answers, so the blanks assigned below are stored there
    // directly.
    std::string& text = review_.survey.answers.verbatimTexts[static_cast<std::size_t>(q)];
    const int n = answerCount();
    const int shown = std::min(n, AnswerButtons);
    const int fieldLength = std::max<int>(r.fieldLength, 0);
    if (r.questionType == core::ranking) {
        if (!text.empty()) {
            for (int i = 1; i <= shown; ++i) {
                // Answer i has its rank at characters 2i - 1 and 2i: answer 3 reads characters 5
                // and 6. A blank pair leaves the label uncoloured.
                const std::string caption = basic::rtrim(basic::mid(text, 2 * i - 1, 2));
                button(i).setCaption(caption);
                if (!basic::trim(caption).empty()) markLabel(i, true);
            }
        } else {
            // Counted over all n answers, not just those shown: 5 answers give 10 blanks.
            text = std::string(static_cast<std::size_t>(2 * n), ' ');
        }
        return;
    }
    if (!text.empty()) {
        // Field i starts at (i - 1) * fieldLength + 1: with a length of 4, field 3 is characters 9
        // to 12. Trailing blanks are padding and are not shown.
        for (int i = 1; i <= shown; ++i)
            textBoxFieldQTY(i).setText(basic::rtrim(basic::mid(text, (i - 1) * fieldLength + 1, fieldLength)));
    } else {
        text = std::string(static_cast<std::size_t>(fieldLength * n), ' ');
    }
    // Runs after the boxes are filled, because the sum is taken from the boxes and not from the
    // stored text.
    if (r.fieldType == 2 && r.mustEqualTotal != 0) updateTotals();
}

// Both scales' choices, and the Other text of each scale whose last answer is chosen.
void Questions::fillDualScale(int q) {
    core::WorkingAnswers& w = review_.survey.answers;
    const auto qi = static_cast<std::size_t>(q);
    const int n = answerCount();
    const int h = (n + 1) / 2;
    const int fieldLength = std::max<int>(record().fieldLength, 0);
    const int32_t v = w.chosenAnswers[qi];
    std::string& text = w.verbatimTexts[qi];
    textBoxAnswerOther1.setText("");
    textBoxAnswerOther2.setText("");
    const int32_t leftChoice = leftHalf(v);
    const int32_t rightChoice = rightHalf(v);
    const int shown = std::min(n, AnswerButtons);
    for (int i = 1; i <= AnswerButtons; ++i) {
        // Both halves hold button numbers of the running count, not places within a column. With 8
        // answers, 196615 marks button 3 on the left and button 7 on the right; a half of 0
        // matches nothing.
        const bool chosen = i <= shown && (i == leftChoice || i == rightChoice);
        markChoiceButton(i, chosen, "m", "l");
        if ((i == h || i == n) && fieldLength > 0) {
            textBoxAnswerOther1.setMaxLength(fieldLength);
            textBoxAnswerOther2.setMaxLength(fieldLength);
            // Two separators are the empty form of the two Other texts, so that each has its place
            // from the start.
            if (text.empty()) text = std::string(2, core::SegmentEnd);
            if (i == h) {
                // More than two characters means that there is text besides the separators. The
                // left scale's text stands before the first separator, the right scale's between
                // the two.
                if (text.size() > 2) textBoxAnswerOther1.setText(core::getTextBeforeSeparator(text));
                // The bold state was set by markChoiceButton a few lines above in this same pass,
                // so it tells whether the scale's last answer is chosen.
                if (button(h).fontBold()) textBoxAnswerOther1.setVisible(true);
            } else {
                if (text.size() > 2) textBoxAnswerOther2.setText(core::getTextBetweenSeparators(text));
                if (button(n).fontBold()) textBoxAnswerOther2.setVisible(true);
            }
        }
    }
}

// Adds up the shown fields and puts the difference to the required total beside the sum. With 100
// required, fields of 60 and 55 give a total of 115 and a balance of -15.
void Questions::updateTotals() {
    const int n = std::min(answerCount(), AnswerButtons);
    double total = 0;
    for (int i = 1; i <= n; ++i) {
        std::string field = textBoxFieldQTY(i).text();
        total += core::parseNumber(field);
    }
    labelTotalValue.setCaption(basic::generalDouble(total));
    labelBalanceValue.setCaption(basic::generalDouble(record().mustEqualTotal - total));
}

}  // namespace tabulon
