// Moving between questions: skip patterns forward, backward and past the end, the required
// answer, Previous on question 1 and after a skip, and a survey that does not allow review.
#include <gtest/gtest.h>

#include "interview_fixture.h"

namespace vantrel_testing {
namespace {

// The helper checks only that the button took the click. A refused move passes it too, so each
// test must check the shown question afterwards.
class NavigationTest : public InterviewTest {
protected:
    void next() { ASSERT_TRUE(main().buttonNextQuestion.click()); }
};

// The route runs 1, 3, 4, 6 by Next, back to 1 by Previous, then 1 to 4 by an answer's own target,
// and finally from 2 back to 1.
TEST_F(NavigationTest, SkipPatternsOnNext) {
    // Q1 single: answer 3 jumps to 4, unanswered jumps to 3. Q2 multiple: answered uses segment 1
    // (target 1: backward). Q3 single of 25 answers (drop-down): no target. Q4 info: segment 0.
    SurveyBuilder b;
    // Without this option the targets below would be ignored and Next would go to the following
    // question.
    b.header().options.skipPatternsEnabled = 1;
    auto q1 = FixtureQuestion::singleChoice("q1", "One", answers(3, {0, 0, 4}));
    q1.skipTarget0 = 3;
    b.addQuestion(q1);
    b.addQuestion(FixtureQuestion::multipleChoice("q2", "Two", answers(2, {1})));
    b.addQuestion(FixtureQuestion::singleChoice("q3", "Three", answers(25, {0, 5})));
    auto q4 = FixtureQuestion::info("q4", "Four");
    q4.skipTarget0 = 6;
    b.addQuestion(q4);
    b.addQuestion(FixtureQuestion::singleChoice("q5", "Five", answers(2)));
    b.addQuestion(FixtureQuestion::singleChoice("q6", "Six", answers(2)));
    launch(write(b));

    next();   // unanswered: segment 0 → 3
    EXPECT_EQ(shownQuestion(), 3);
    EXPECT_EQ(state->currentQuestion, 3);
    // The single choice of 25 answers moves on to 4 although the chosen answer names 5: shown as a
    // drop-down, it does not use its targets.
    ASSERT_TRUE(main().comboBoxAnswers.chooseItem(2));   // answer 2 carries target 5, unused
    next();
    EXPECT_EQ(shownQuestion(), 4);
    next();   // info: segment 0 → 6
    EXPECT_EQ(shownQuestion(), 6);
    ASSERT_TRUE(main().buttonPreviousQuestion.click());   // never by skip pattern
    EXPECT_EQ(shownQuestion(), 5);
    // Four steps back from 5 reach 1, one question at a time.
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(main().buttonPreviousQuestion.click());
    EXPECT_EQ(shownQuestion(), 1);
    ASSERT_TRUE(main().button(3).click());
    next();
    EXPECT_EQ(shownQuestion(), 4);
    // Question 4 was reached by a jump from 1, yet Previous passes through 3 and stops at 2.
    ASSERT_TRUE(main().buttonPreviousQuestion.click());
    ASSERT_TRUE(main().buttonPreviousQuestion.click());
    EXPECT_EQ(shownQuestion(), 2);
    // Answer 2 has no target of its own. The jump still comes, because a multiple choice uses the
    // first target whichever answer is chosen.
    ASSERT_TRUE(main().button(2).click());
    next();   // answered multiple choice: segment 1 → back to 1
    EXPECT_EQ(shownQuestion(), 1);
    // The bold button shows that the answer given earlier is still there after the jump back.
    EXPECT_TRUE(main().button(3).fontBold());
}

TEST_F(NavigationTest, NoSkipsWhenTheSurveyHasThemOff) {
    SurveyBuilder b;
    b.header().options.skipPatternsEnabled = 0;
    auto q1 = FixtureQuestion::singleChoice("q1", "One", answers(2, {3, 3}));
    q1.skipTarget0 = 1;   // required, but only with skip patterns on
    b.addQuestion(q1);
    b.addQuestion(FixtureQuestion::singleChoice("q2", "Two", answers(2)));
    b.addQuestion(FixtureQuestion::singleChoice("q3", "Three", answers(2)));
    launch(write(b));
    next();
    EXPECT_EQ(shownQuestion(), 2);
    // No beep means that the move was not refused, even though the unanswered question points to
    // itself.
    EXPECT_EQ(host.beeps(), 0);
}

TEST_F(NavigationTest, RequiredAnswerIsRefusedWithPleaseAnswer) {
    SurveyBuilder b;
    b.header().options.skipPatternsEnabled = 1;
    auto q1 = FixtureQuestion::singleChoice("q1", "One", answers(2));
    // A target for no answer that equals the question's own number makes the answer required.
    q1.skipTarget0 = 1;
    b.addQuestion(q1);
    b.addQuestion(FixtureQuestion::singleChoice("q2", "Two", answers(2)));
    launch(write(b));
    next();
    EXPECT_EQ(shownQuestion(), 1);
    EXPECT_EQ(main().labelQuestionAnswered.caption(), "Please Answer");
    EXPECT_EQ(main().labelQuestionAnswered.foreColor(), forms::rgb(0, 0, 255));
    EXPECT_EQ(host.beeps(), 1);
    ASSERT_TRUE(main().button(1).click());
    next();
    EXPECT_EQ(shownQuestion(), 2);
    // The label is shared by the questions, so its caption and colour must go back to the usual
    // ones after the refusal.
    EXPECT_EQ(main().labelQuestionAnswered.caption(), "Not Answered");
    EXPECT_EQ(main().labelQuestionAnswered.foreColor(), vantrel::WarningRed);
}

TEST_F(NavigationTest, TargetBeyondTheEndFinishesAndReturnKeepsTheShownQuestion) {
    for (const int target : {4, 9}) {   // just past the end, and far beyond it
        SCOPED_TRACE(target);
        SurveyBuilder b;
        b.header().options.skipPatternsEnabled = 1;
        // Only answer 2 leads past the end. Answer 1 has no target, which lets the last steps show
        // an ordinary move.
        b.addQuestion(FixtureQuestion::singleChoice("q1", "One", answers(2, {0, target})));
        b.addQuestion(FixtureQuestion::singleChoice("q2", "Two", answers(2)));
        b.addQuestion(FixtureQuestion::singleChoice("q3", "Three", answers(2)));
        launch(write(b));
        ASSERT_TRUE(main().button(2).click());
        // The window opens while Next is being handled, so its answer has to be waiting before the
        // click.
        answerConfirm(vantrel::endReturn);
        next();
        EXPECT_EQ(host.modalShows().back(), "formConfirm");
        EXPECT_EQ(shownQuestion(), 1);
        // The current question must not stay at 4 or 9 after the return, or the next move would
        // start from a question that does not exist.
        EXPECT_EQ(state->currentQuestion, 1);
        EXPECT_EQ(main().textBoxQuestion(0).text(), "One");
        // In a single choice this replaces answer 2, so the target beyond the end no longer
        // applies and Next goes to 2.
        ASSERT_TRUE(main().button(1).click());
        next();
        EXPECT_EQ(shownQuestion(), 2);
    }
}

TEST_F(NavigationTest, PreviousOnTheFirstQuestionBeeps) {
    for (const int16_t timer : {0, 1}) {
        SCOPED_TRACE(timer);
        SurveyBuilder b;
        b.header().options.timerEnabled = timer;
        b.addQuestion(FixtureQuestion::singleChoice("q1", "One", answers(2)));
        launch(write(b));
        // The host counts beeps over the whole test, including the earlier round, so only the
        // difference belongs to this click.
        const int before = host.beeps();
        ASSERT_TRUE(main().buttonPreviousQuestion.click());
        // The refusal beeps twice with the timer off and once with it on.
        EXPECT_EQ(host.beeps() - before, timer == 0 ? 2 : 1);
        EXPECT_EQ(shownQuestion(), 1);
    }
}

TEST_F(NavigationTest, NoReviewKeepsPreviousDisabled) {
    SurveyBuilder b;
    b.header().options.allowReview = 0;
    b.addQuestion(FixtureQuestion::singleChoice("q1", "One", answers(2)));
    b.addQuestion(FixtureQuestion::singleChoice("q2", "Two", answers(2)));
    launch(write(b));
    next();
    // This is checked on question 2, where there is an earlier question to go back to and only the
    // missing review stands in the way.
    EXPECT_FALSE(main().buttonPreviousQuestion.enabled());
    // F7 is another way to Previous, so disabling the button alone would not be enough.
    ASSERT_TRUE(main().button(1).pressKey(forms::key::F7));   // does nothing either
    EXPECT_EQ(shownQuestion(), 2);
}

// The keys are sent to the Next button and still choose answers, so an answer button need not have
// the focus. Digits work too, although the labels are letters.
TEST_F(NavigationTest, KeysMoveAndChoose) {
    SurveyBuilder b;
    b.header().options.useLetterLabels = 1;
    b.addQuestion(FixtureQuestion::multipleChoice("q1", "One", answers(4)));
    b.addQuestion(FixtureQuestion::singleChoice("q2", "Two", answers(4)));
    launch(write(b));
    // This local name hides the fixture's next() for the rest of the test.
    forms::CommandButton& next = main().buttonNextQuestion;
    ASSERT_TRUE(next.pressKey('B'));
    EXPECT_EQ(state->answers().choiceLists[1], "1  2  ");
    ASSERT_TRUE(next.pressKey('B'));
    EXPECT_EQ(state->answers().choiceLists[1], "");
    // The key press reports success even when the letter stands for no answer; the label below
    // shows that nothing was chosen.
    ASSERT_TRUE(next.pressKey('E'));   // beyond the 4 answers
    ASSERT_TRUE(next.pressKey('Y'));
    EXPECT_TRUE(notAnswered());
    ASSERT_TRUE(next.pressKey(forms::key::PageDown));
    EXPECT_EQ(shownQuestion(), 2);
    ASSERT_TRUE(main().buttonNextQuestion.pressKey('3'));
    EXPECT_EQ(chosen(2), 3);
    ASSERT_TRUE(main().buttonNextQuestion.pressKey(forms::key::PageUp));
    EXPECT_EQ(shownQuestion(), 1);
    ASSERT_TRUE(main().buttonNextQuestion.pressKey(forms::key::F1));
    EXPECT_EQ(host.helpCalls().back().key, "Vantrel");
}

}  // namespace
}  // namespace vantrel_testing
