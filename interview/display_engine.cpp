/*
 * Brings one question onto the main window and puts the focus in the right place. showQuestion
 * drives it: it may follow a skip target, loads the question, hides what the last one used, fills
 * in texts and labels, then has the type's registered layout, restore and focus procedures do the
 * rest. The loaded question, shownQuestion and the screen have to describe the same question,
 * because the answer handlers combine all three. The fillingControls flag keeps the program's own
 * changes from being taken for the respondent's answers.
 */
#include "interview/display_engine.h"

#include <cmath>

#include "core/question_reader.h"
#include "core/respondent_records.h"
#include "interview/form_comments.h"
#include "interview/form_main.h"
#include "platform/basic/basic.h"

namespace vantrel {

namespace {

constexpr forms::Color Red = WarningRed;

// The fill guard around the program's own changes of answer controls.
class FillGuard {
public:
    explicit FillGuard(Interview& s) : s_(s) { s_.fillingControls = true; }
    // Sets the flag to false instead of the value it had, so guards must not be nested: an inner
    // one would end the outer one's protection.
    ~FillGuard() { s_.fillingControls = false; }
    FillGuard(const FillGuard&) = delete;
    FillGuard& operator=(const FillGuard&) = delete;

private:
    Interview& s_;
};

// The skip target chosen by the question being left (the loaded one, answered at shownQuestion).
int skipTargetOfLeftQuestion(Interview& s, formMain& m) {
    // Has to run before the next question is loaded, since the record and targets read here are
    // those of the question being left. A result of 0 means no skip.
    const core::CurrentQuestion& cq = s.question();
    const core::QuestionRecord& r = cq.questionRecord;
    const int q = s.shownQuestion;
    const int32_t v = (q >= 1 && q <= s.questionCount()) ? s.answers().chosenAnswers[static_cast<std::size_t>(q)] : 0;
    auto target = [&](long i) -> int {
        if (i < 0 || i >= core::AnswerTableSize) return 0;
        return cq.skipTargets[static_cast<std::size_t>(i)];
    };
    // Target 0 is for a question left unanswered or one that only informs; target i belongs to
    // answer i. With answer 3 chosen and skipTargets[3] = 12, question 12 comes next.
    if (m.labelQuestionAnswered.visible() || r.questionType == core::infoText) return target(0);
    switch (r.questionType) {
    case core::singleChoice:
        if (v != 0) return r.answerCount <= AnswerButtonCount && v <= r.answerCount ? target(v) : 0;
        break;
    case core::ratingScale:
        if (v != 0) return v <= r.answerCount ? target(v) : 0;
        break;
    case core::scrollBar:
        if (v != 0) {
            // The slider keeps a position, not a step, so it is turned into a step number before
            // the lookup.
            const long k = core::sliderStepOfPosition(v);
            return k >= 1 && k <= r.answerCount ? target(k) : 0;
        }
        break;
    default: break;
    }
    // Reached by answered types without a target per answer, such as multiple choice.
    return target(1);
}

}  // namespace

bool questionUnanswered(Interview& s, int q) {
    if (q < 1 || q > s.questionCount()) return true;
    const auto i = static_cast<std::size_t>(q);
    core::WorkingAnswers& w = s.answers();
    switch (s.session.tables.questionTypes[i]) {
    case core::infoText: return false;
    case core::multipleChoice: {
        // Unpacking replaces the shared choiceFlags with those of q, even if q is not the shown
        // question.
        core::parseMultiChoice(s.session, q);
        const int n = s.session.tables.answerCounts[i];
        for (int k = 1; k <= n && k < static_cast<int>(w.choiceFlags.size()); ++k)
            if (w.choiceFlags[static_cast<std::size_t>(k)] != 0) return false;
        return true;
    }
    case core::singleChoice:
    case core::ratingScale:
    case core::scrollBar:
    // For a dual scale one chosen column is enough: left 3 alone is 3 * 65536, right 7 alone is 7,
    // both above 0.
    case core::dualScale: return w.chosenAnswers[i] < 1;
    default: return basic::trim(w.verbatimTexts[i]).empty();
    }
}

void restartTimeOut(Interview& s) {
    if (s.options().timerEnabled == 0) return;
    formMain* m = s.formMain.ifLoaded();
    if (!m) return;
    // Stopping and zeroing the timer first makes the wait begin anew. While an interview is being
    // started it then stays off.
    m->timerTimeOut.setTimerEnabled(false);
    m->timerTimeOut.setInterval(0);
    if (!s.startInProgress) {
        m->timerTimeOut.setInterval(60000);
        m->timerTimeOut.setTimerEnabled(true);
    }
}

void resetIdleCount(Interview& s) {
    s.idleMinutes = 0;
    restartTimeOut(s);
}

void hideAnswerControls(Interview& s) {
    formMain& m = *s.formMain;
    if (s.questionFrameShown) {
        m.frameQuestion.setVisible(true);
        resetIdleCount(s);
    } else {
        m.frameQuestion.setVisible(false);
    }
    for (forms::Control* c : std::initializer_list<forms::Control*>{
             &m.listBoxAnswers, &m.comboBoxAnswers, &m.frameExtremeLeft, &m.frameExtremeRight,
             &m.frameExtremeCenter, &m.textBox2ScalesLeft, &m.textBox2ScalesRight, &m.frameNumeric,
             &m.frameScroll, &m.frameAnswers, &m.frameVerbatim, &m.textBoxAnswerOther1, &m.textBoxAnswerOther2})
        c->setVisible(false);
    for (int i = 1; i <= AnswerButtonCount; ++i) {
        m.textBoxFieldQTY(i).setVisible(false);
        forms::CommandButton& b = m.button(i);
        b.setVisible(false);
        // The button clicks take bold type to mean chosen, so bold left from the last question
        // would make a first click take an answer back.
        b.setFontBold(false);
        b.setFontSize(s.answerButtonFontSize);
    }
    m.labelAnswerInfo.setCaption("");
    m.labelAnswerInfo.setVisible(true);
    m.frameSumTotal.setVisible(false);
}

void clearQuestionTexts(Interview& s) {
    formMain& m = *s.formMain;
    for (int i = 0; i <= 2; ++i) m.textBoxQuestion(i).setText("");
    m.textBoxExtremeLeft.setText("");
    m.textBoxExtremeRight.setText("");
    m.textBoxExtremeCenter.setText("");
    clearComment(s);
    m.labelQuestionAnswered.setVisible(false);
    m.labelQstatus1.setCaption("0");
    if (!s.sdbOpen) m.labelQstatus3.setCaption("0");
}

namespace {

// Loads question q for showing it. A question that cannot be read is reported and the previous
// screen stays: never another question's texts under this number.
bool loadQuestionToShow(Interview& s, int q) {
    if (core::loadQuestion(s.session, q) == core::ReadStatus::Read) return true;
    s.host.msgBox(s.session.lastProblem.empty() ? "Question " + std::to_string(q) + " could not be read."
                                                 : s.session.lastProblem,
                  forms::MsgButtons::OK, forms::MsgIcon::Exclamation, "Damaged Question");
    // The failed read may have overwritten the loaded question, so the one still on screen is read
    // again; clicks then go on working with the right record.
    if (s.shownQuestion >= 1 && s.shownQuestion <= s.questionCount() && s.shownQuestion != q)
        core::loadQuestion(s.session, s.shownQuestion);
    s.currentQuestion = s.shownQuestion;
    return false;
}

// The answers' labels in the controls of the question's type, filled without raising answers.
void showAnswerLabels(Interview& s, int type, int n) {
    formMain& m = *s.formMain;
    const core::CurrentQuestion& cq = s.question();
    FillGuard guard(s);
    if (type == core::singleChoice) {
        m.comboBoxAnswers.clear();
        m.comboBoxAnswers.addItem("Select an item from this list");
        for (int i = 1; i <= n; ++i) m.comboBoxAnswers.addItem(cq.answerLabels[static_cast<std::size_t>(i)]);
    } else if (type == core::multipleChoice) {
        m.listBoxAnswers.clear();
        for (int i = 1; i <= n; ++i) m.listBoxAnswers.addItem(cq.answerLabels[static_cast<std::size_t>(i)]);
    }
    for (int i = 1; i <= n && i <= AnswerButtonCount; ++i)
        m.textBoxAnswer(i).setCaption(cq.answerLabels[static_cast<std::size_t>(i)]);
    if (type == core::ratingScale || type == core::scrollBar) {
        // The labels after the n answers belong to the scale itself: with n = 5, left is 6, right
        // 7 and center 8.
        m.textBoxExtremeLeft.setText(cq.answerLabels[static_cast<std::size_t>(n + 1)]);
        m.textBoxExtremeRight.setText(cq.answerLabels[static_cast<std::size_t>(n + 2)]);
        m.textBoxExtremeCenter.setText(cq.answerLabels[static_cast<std::size_t>(n + 3)]);
    } else if (type == core::dualScale) {
        m.textBox2ScalesLeft.setText(cq.answerLabels[static_cast<std::size_t>(n + 1)]);
        m.textBox2ScalesRight.setText(cq.answerLabels[static_cast<std::size_t>(n + 2)]);
    }
}

// The type's own layout and the respondent's earlier answer; then the default button (Enter
// presses Next, except in the full-size open-answer box) and the focus on the first answer
// control.
void showAnswerControls(Interview& s, int type, int n) {
    formMain& m = *s.formMain;
    const AnswerType& handlers = s.answerTypes[static_cast<std::size_t>(type)];
    if (type == core::infoText || type == core::openEnded) {
        if (handlers.layout) handlers.layout();
        if (handlers.restore) handlers.restore();
    } else {
        FillGuard guard(s);
        if (handlers.layout) handlers.layout();
        if (handlers.restore) handlers.restore();
    }
    if (m.buttonNextQuestion.visible()) {
        // An open question with n of 115 or more leaves Enter to its box, so Next stops being the
        // default button; n = 114 keeps it.
        const bool longText = type == core::openEnded && n >= 115 && m.buttonNextQuestion.enabled();
        m.buttonNextQuestion.setDefault(!longText);
    }
    focusFirstAnswer(s);
}

}  // namespace

bool isAnswerControl(const formMain& m, const forms::Control* c) {
    if (!c) return false;
    for (int i = 0; i <= 2; ++i)
        if (c == &m.textBoxQuestion(i)) return false;
    // Climbs through the containers, so a control nested in a frame within frameQuestion counts
    // too, at whatever depth.
    for (const forms::Control* p = c->container(); p; p = p->container())
        if (p == &m.frameQuestion) return true;
    return false;
}

forms::Control* answerControlInUse(formMain& m) {
    forms::Control* active = m.activeControl();
    if (isAnswerControl(m, active)) return active;
    // When a control such as the Next button has just taken the focus, the one before it is meant.
    // The comparison with focusNow makes sure that focusBefore belongs to this focus change.
    if (active && active == m.focusNow && isAnswerControl(m, m.focusBefore)) return m.focusBefore;
    return nullptr;
}

void focusFirstAnswer(Interview& s) {
    formMain& m = *s.formMain;
    const int type = s.question().questionRecord.questionType;
    const bool known = type >= 0 && type < static_cast<int>(s.answerTypes.size());
    const AnswerType* handlers = known ? &s.answerTypes[static_cast<std::size_t>(type)] : nullptr;
    // A type without a focus procedure, or one that reports failure, leaves the focus to Next.
    if (handlers && handlers->focus && handlers->focus()) return;
    m.buttonNextQuestion.setFocus();
}

void focusBackOnQuestion(Interview& s, forms::Control* answerControl) {
    if (answerControl && answerControl->canTakeFocus() && isAnswerControl(*s.formMain, answerControl)) {
        answerControl->setFocus();
        return;
    }
    focusFirstAnswer(s);
}

void showQuestion(Interview& s) {
    if (s.questionCount() < 1) return;
    formMain& m = *s.formMain;
    m.labelAnswerInfo.setCaption("");
    m.labelQuestionAnswered.setForeColor(Red);
    m.labelQuestionAnswered.setCaption("Not Answered");

    // Skip rule: only forward, never while the first question is being shown.
    if (!s.startInProgress && s.moveDirection == 1 && s.options().skipPatternsEnabled == 1) {
        // A target of 0 keeps the number already set in currentQuestion.
        const int target = skipTargetOfLeftQuestion(s, m);
        if (target > 0) s.currentQuestion = target;
    }
    // Past the last question nothing is loaded: the old question stays on screen and
    // currentQuestion keeps the number beyond the end.
    if (s.currentQuestion > s.questionCount()) return;
    if (s.currentQuestion < 1) s.currentQuestion = 1;

    const int q = static_cast<int>(s.currentQuestion);
    if (!loadQuestionToShow(s, q)) return;
    s.shownQuestion = static_cast<int16_t>(q);
    const core::CurrentQuestion& cq = s.question();
    const core::QuestionRecord& r = cq.questionRecord;
    const int type = r.questionType;
    const int n = r.answerCount;

    m.labelQuestionAnswered.setVisible(questionUnanswered(s, q));

    s.questionFrameShown = true;
    hideAnswerControls(s);

    const std::string text = basic::rtrim(cq.questionText);
    for (int i = 0; i <= 2; ++i) m.textBoxQuestion(i).setText(text);
    m.labelQstatus1.setCaption(std::to_string(q));
    // Labels come first, because restoring an answer selects rows in the lists that are filled
    // here.
    showAnswerLabels(s, type, n);
    showAnswerControls(s, type, n);
}

}  // namespace vantrel
