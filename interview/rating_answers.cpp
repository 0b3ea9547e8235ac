/*
 * Lays out, restores and records two kinds of answer that share one slot per question: a rating
 * scale keeps the number of the chosen button, 0 once it is taken back, and a slider keeps its raw
 * position. Layout runs first and resets the controls, then restore marks the kept value on them.
 * Clicks and number keys end in the same handlers, which store the answer and switch
 * labelQuestionAnswered. Placing the slider can raise its Change, so layout and restore count on
 * fillingControls being set around them.
 */
#include "interview/rating_answers.h"

#include <algorithm>
#include <cmath>

#include "core/formats/survey_definition.h"
#include "interview/form_main.h"
#include "interview/navigation.h"
#include "platform/basic/basic.h"

namespace vantrel {

namespace {


// Answers the question number for indexing the answers, or 0 when no question is shown or its type
// differs, which callers take as nothing to do.
int shownScale(Interview& s, int type) {
    const int q = s.shownQuestion;
    if (q < 1 || q > s.questionCount()) return 0;
    return s.question().questionRecord.questionType == type ? q : 0;
}

}  // namespace

void registerRatingAnswers(Interview& s) {
    AnswerType& rating = s.answerTypes[core::ratingScale];
    rating.layout = [&s] { showRatingScale(s); };
    rating.restore = [&s] { restoreRatingScale(s); };
    rating.numberKey = [&s](int k) {
        // Only the lower bound is checked here; buttonRate_Click turns away numbers above the
        // answer count.
        if (k >= 1) s.formMain->buttonRate_Click(k);
    };
    AnswerType& slider = s.answerTypes[core::scrollBar];
    slider.layout = [&s] { showRatingScale(s); };
    slider.restore = [&s] { restoreRatingScale(s); };
    rating.focus = [&s] { return s.formMain->buttonRate(1).setFocus(); };
    slider.focus = [&s] { return s.formMain->scrollBarAnswerOption.setFocus(); };
    slider.numberKey = [&s](int k) {
        // Sets the position as the respondent would: its Change records the answer (an unchanged
        // position raises none and leaves the question as it was).
        forms::HScrollBar& bar = s.formMain->scrollBarAnswerOption;
        const int v = sliderPositionOfStep(k);
        if (v >= bar.min() && v <= bar.max()) bar.setValue(v);
    };
}

void captionRateButtons(Interview& s) {
    formMain& m = *s.formMain;
    const core::QuestionRecord& r = s.question().questionRecord;
    const int n = std::min<int>(r.answerCount, AnswerButtonCount);
    for (int i = 1; i <= n; ++i) m.buttonRate(i).setCaption(rateButtonCaption(r.displayStyle, n, i));
}

void showRatingScale(Interview& s) {
    const int type = s.question().questionRecord.questionType;
    // The type comes from the question itself, so shownScale here only checks that a question is
    // shown; the two comparisons keep other types out.
    if (shownScale(s, type) == 0 || (type != core::ratingScale && type != core::scrollBar)) return;
    formMain& m = *s.formMain;
    const int n = std::clamp<int>(s.question().questionRecord.answerCount, 1, AnswerButtonCount);

    // The end labels at the left and right ends of the scale, the centre label in the middle just
    // below them: the centre one is wide enough to overlap both ends, so it starts where they end.
    m.frameExtremeLeft.move(45, 2340, 4570, 540);
    m.frameExtremeRight.move(7350, 2340, 4570, 540);
    m.frameExtremeCenter.move(3750, 2880, 4570, 540);
    struct EndLabel {
        forms::Frame* frame;
        forms::TextBox* text;
        forms::Alignment alignment;
    };
    for (const EndLabel& e : {EndLabel{&m.frameExtremeLeft, &m.textBoxExtremeLeft, forms::Alignment::Left},
                              EndLabel{&m.frameExtremeRight, &m.textBoxExtremeRight, forms::Alignment::Right},
                              EndLabel{&m.frameExtremeCenter, &m.textBoxExtremeCenter, forms::Alignment::Center}}) {
        e.text->move(0, 0, 4570, 540);
        e.text->setEnabled(false);
        e.text->setAlignment(e.alignment);
        e.text->setBorderStyle(forms::ControlBorder::None);
        e.text->setBackColor(forms::colors::ButtonFace);
        // Hidden first, so that a label frame left from an earlier question does not stay when
        // this one has no text for it.
        e.frame->setVisible(false);
        if (!e.text->text().empty()) e.frame->setVisible(true);
    }

    if (type == core::ratingScale) {
        for (int i = 1; i <= AnswerButtonCount; ++i) {
            forms::CommandButton& b = m.buttonRate(i);
            b.setVisible(false);
            b.setFontBold(false);
            b.setFontSize(s.answerButtonFontSize);
        }
        m.frameNumeric.move(0, 3585, m.frameQuestion.width(), 780);
        const double w = m.buttonRate(1).width() > 0 ? m.buttonRate(1).width() : 480;
        const double frameWidth = m.frameNumeric.width();
        // The width left over is split into n + 1 equal gaps, one before each button and one at
        // the end. In a frame 12000 wide, 5 buttons of 480 leave 9600, so each gap is 1600 and
        // button 2 starts at 480 + 2 * 1600 = 3680.
        const double gap = (frameWidth - n * w) / (n + 1);
        for (int i = 1; i <= n; ++i) {
            forms::CommandButton& b = m.buttonRate(i);
            b.move((i - 1) * w + i * gap, 135, w, 510);
            b.setVisible(true);
        }
        captionRateButtons(s);
        m.frameNumeric.setVisible(true);
        m.labelAnswerInfo.setCaption(
            "Indicate your answer by clicking on a button or by typing the number/letter on the button.");
    } else {
        forms::HScrollBar& bar = m.scrollBarAnswerOption;
        m.frameScroll.move(0, 3585, m.frameQuestion.width(), 600);
        bar.move(60, 135, 11835, 285);
        bar.setMax(sliderPositionOfStep(n));
        bar.setValue(SliderMinimum + 2 * n);
        m.frameScroll.setVisible(true);
        m.labelAnswerInfo.setCaption(
            "Indicate your answer by positioning the scrollbar under the answer range above.");
    }
}

void restoreRatingScale(Interview& s) {
    const int type = s.question().questionRecord.questionType;
    const int q = shownScale(s, type);
    if (q == 0) return;
    formMain& m = *s.formMain;
    const int n = std::clamp<int>(s.question().questionRecord.answerCount, 1, AnswerButtonCount);
    const int32_t v = s.answers().chosenAnswers[static_cast<std::size_t>(q)];
    if (type == core::ratingScale) {
        // A kept 0, or a number above n, leaves the buttons plain as layout made them.
        if (v >= 1 && v <= n) {
            m.buttonRate(v).setFontSize(s.rateButtonFontSize);
            m.buttonRate(v).setFontBold(true);
        }
    } else if (type == core::scrollBar) {
        forms::HScrollBar& bar = m.scrollBarAnswerOption;
        // The range has to fit this question before the kept value is tested against it. A value
        // outside falls back to the start position that layout uses.
        bar.setMax(sliderPositionOfStep(n));
        const int position = v >= bar.min() && v <= bar.max() ? v : SliderMinimum + 2 * n;
        bar.setValue(position);
    }
}

// ---- event handlers --------------------------------------------------------------------------

void formMain::buttonRate_Click(int i) {
    const int q = shownScale(state, core::ratingScale);
    const int n = state.question().questionRecord.answerCount;
    if (q == 0 || i < 1 || i > n || i > AnswerButtonCount) return;
    int32_t& v = state.answers().chosenAnswers[static_cast<std::size_t>(q)];
    forms::CommandButton& chosen = buttonRate(i);
    // Bold type is the mark of the chosen button, so clicking it again, also after a restore,
    // takes the answer back to 0 and does not move on.
    if (chosen.fontBold()) {
        chosen.setFontSize(state.answerButtonFontSize);
        chosen.setFontBold(false);
        v = 0;
        labelQuestionAnswered.setVisible(true);
        return;
    }
    for (int k = 1; k <= n && k <= AnswerButtonCount; ++k) {
        buttonRate(k).setFontSize(state.answerButtonFontSize);
        buttonRate(k).setFontBold(false);
    }
    chosen.setFontSize(state.rateButtonFontSize);
    chosen.setFontBold(true);
    v = i;
    labelQuestionAnswered.setVisible(false);
    // Comes last, when the answer is stored and marked, because nextQuestion leaves this question.
    if (state.options().autoAdvance == 1) nextQuestion(state);
}

void formMain::scrollBarAnswerOption_Change() {
    // Positions set by the program while it fills the controls are no answers; without this test,
    // showing a slider question could mark it answered.
    if (state.fillingControls) return;
    const int q = shownScale(state, core::scrollBar);
    if (q == 0) return;
    state.answers().chosenAnswers[static_cast<std::size_t>(q)] = scrollBarAnswerOption.value();
    labelQuestionAnswered.setVisible(false);
}

void formMain::scrollBarAnswerOption_KeyDown(int& keyCode) {
    // The key is routed before its code can be zeroed, or routeKey would no longer see which key
    // it was.
    routeKey(keyCode, false);
    // Page Up and Page Down move between questions, never the slider by its large change.
    if (keyCode == forms::key::PageUp || keyCode == forms::key::PageDown) keyCode = 0;
}

}  // namespace vantrel
