// The idle time-out on virtual time: counting ticks, "Continue With Survey?", Need More Time,
// Start Over (by the button or after 15 seconds) and the first question that never times out.
#include "answer_test_support.h"
#include "interview/form_need_more.h"
#include "interview/printout/form_print_answers.h"

namespace vantrel_testing {
namespace {

constexpr long long Minute = 60000;

class IdleTimeOutTest : public AnswersTest {
protected:
    void startTimed(int16_t minutes, int16_t comments = 1) {
        SurveyBuilder b = plainSurvey();
        b.header().options.timerEnabled = 1;
        b.header().options.timerDuration = minutes;
        b.header().options.commentsEnabled = comments;
        b.addQuestion(FixtureQuestion::rating("Rate", "Rate.", answers(5), "", "", ""));
        b.addQuestion(FixtureQuestion::rating("Again", "Rate again.", answers(5), "", "", ""));
        b.addQuestion(FixtureQuestion::info("End", "The end."));
        start(b);
    }
    // Every prompt answered by `button` (Need More Time or Start Over); nothing = left alone.
    void answerPrompts(std::function<void(vantrel::formNeedMore&)> answer) {
        host.onModal<vantrel::formNeedMore>(
            [this, answer](vantrel::formNeedMore& f) {
                ++prompts;
                if (answer) answer(f);
            },
            true);
    }
    int prompts = 0;
};

TEST_F(IdleTimeOutTest, FirstQuestionNeverTimesOut) {
    startTimed(1);
    answerPrompts([](vantrel::formNeedMore& f) { f.buttonMoreTime.click(); });
    host.advance(10 * Minute);
    EXPECT_EQ(prompts, 0);
    EXPECT_FALSE(main().timerTimeOut.running());
}

TEST_F(IdleTimeOutTest, PromptAfterTheDurationAndAgainAMinuteAfterMoreTime) {
    startTimed(2);
    answerPrompts([](vantrel::formNeedMore& f) {
        EXPECT_EQ(f.caption(), "Continue With Survey?");
        f.buttonMoreTime.click();
    });
    main().buttonRate(2).click();
    main().buttonNextQuestion.click();
    ASSERT_EQ(shownQuestion(), 2);
    const int beeps = host.beeps();
    host.advance(Minute);
    EXPECT_EQ(prompts, 0);
    EXPECT_EQ(state->idleMinutes, 1);
    host.advance(Minute);
    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(host.beeps(), beeps + 1);
    EXPECT_EQ(shownQuestion(), 2);
    host.advance(Minute);
    EXPECT_EQ(prompts, 2);
    // Moving to another question resets the count.
    main().buttonPreviousQuestion.click();
    host.advance(Minute);
    EXPECT_EQ(prompts, 2);
    host.advance(Minute);
    EXPECT_EQ(prompts, 3);
    EXPECT_EQ(chosen(1), 2);   // the answers stay
}

TEST_F(IdleTimeOutTest, StartOverBeginsACleanInterviewWithoutStoring) {
    startTimed(1);
    answerPrompts([](vantrel::formNeedMore& f) { f.buttonStartOver.click(); });
    main().buttonRate(4).click();
    main().buttonNextQuestion.click();
    main().buttonRate(5).click();
    host.advance(Minute);
    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(shownQuestion(), 1);
    EXPECT_EQ(chosen(1), 0);
    EXPECT_EQ(chosen(2), 0);
    EXPECT_TRUE(main().buttonFinishSurvey.visible());
    EXPECT_FALSE(main().buttonRate(4).fontBold());
    EXPECT_EQ(survey_testing::readSurvey(path).header.respondentCount, 0);
    // The new interview waits on its first question.
    host.advance(5 * Minute);
    EXPECT_EQ(prompts, 1);
}

TEST_F(IdleTimeOutTest, NoAnswerWithinFifteenSecondsStartsOver) {
    startTimed(1);
    host.setAdvanceWhenIdle(true);
    answerPrompts(nullptr);   // nobody answers
    main().buttonRate(3).click();
    main().buttonNextQuestion.click();
    host.advance(Minute);
    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(shownQuestion(), 1);
    EXPECT_EQ(chosen(1), 0);
    EXPECT_FALSE(state->formNeedMore->timerNeedMore.running());
}

TEST_F(IdleTimeOutTest, StartOverOverTheCommentWindowDiscardsTheComment) {
    startTimed(1);
    host.setAdvanceWhenIdle(true);
    answerPrompts([](vantrel::formNeedMore& f) { f.buttonStartOver.click(); });
    main().buttonNextQuestion.click();
    bool commentShown = false;
    host.onModal<vantrel::formComments>([&](vantrel::formComments& f) {
        commentShown = true;
        f.textBoxComments.typeText("A long comment");
        EXPECT_EQ(state->answers().respondentComment, "A long comment");
        // The respondent stops typing: the idle time runs out over the window.
    });
    ASSERT_TRUE(main().buttonEnterComments.click());
    EXPECT_TRUE(commentShown);
    EXPECT_EQ(prompts, 1);
    EXPECT_FALSE(state->formComments.isLoaded());
    EXPECT_EQ(state->answers().respondentComment, "");
    EXPECT_EQ(shownQuestion(), 1);
    EXPECT_TRUE(main().buttonFinishSurvey.visible());
}

TEST_F(IdleTimeOutTest, AccessCodeIsAskedForTheNewInterview) {
    SurveyBuilder b = plainSurvey();
    b.header().accessCode = "Key";
    b.header().options.timerEnabled = 1;
    b.header().options.timerDuration = 1;
    b.addQuestion(FixtureQuestion::rating("Rate", "Rate.", answers(5), "", "", ""));
    b.addQuestion(FixtureQuestion::info("End", "The end."));
    int asked = 0;
    host.onModal<vantrel::formRespID>(
        [&](vantrel::formRespID& f) {
            ++asked;
            f.textBoxRespondentID.setText("Key");
            f.hide();
        },
        true);
    start(b);
    ASSERT_EQ(asked, 1);
    answerPrompts([](vantrel::formNeedMore& f) { f.buttonStartOver.click(); });
    main().buttonNextQuestion.click();
    host.advance(Minute);
    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(shownQuestion(), 1);
}

// Start Over passes the start screen with the keyboard on Start Survey (the access code is asked
// over it), and the new interview's first screen has it on its first answer.
TEST_F(IdleTimeOutTest, StartOverWaitsOnStartSurveyThenOnTheFirstAnswer) {
    SurveyBuilder b = plainSurvey();
    b.header().accessCode = "Key";
    b.header().options.timerEnabled = 1;
    b.header().options.timerDuration = 1;
    b.addQuestion(FixtureQuestion::rating("Rate", "Rate.", answers(5), "", "", ""));
    b.addQuestion(FixtureQuestion::info("End", "The end."));
    std::vector<std::string> focusUnderPrompt;
    host.onModal<vantrel::formRespID>(
        [&](vantrel::formRespID& f) {
            const forms::Control* c = main().activeControl();
            focusUnderPrompt.push_back(c ? c->displayName() : "none");
            f.textBoxRespondentID.setText("Key");
            f.hide();
        },
        true);
    start(b);
    ASSERT_EQ(focusUnderPrompt.size(), 1u);
    EXPECT_TRUE(main().buttonRate(1).hasFocus());
    answerPrompts([](vantrel::formNeedMore& f) { f.buttonStartOver.click(); });
    main().buttonNextQuestion.click();
    host.advance(Minute);
    ASSERT_EQ(prompts, 1);
    ASSERT_EQ(focusUnderPrompt.size(), 2u);
    EXPECT_EQ(focusUnderPrompt[1], "buttonStartSurvey") << "the start screen of Start Over";
    EXPECT_EQ(shownQuestion(), 1);
    EXPECT_TRUE(main().buttonRate(1).hasFocus());
}

// After a save the respondent walks away from the print-setup dialog: the time-out's prompt goes
// unanswered, and Start Over after its 15 seconds takes the dialog away. The respondent stays
// stored, nothing is printed, no further question of the print offer comes (an unexpected box or
// thank-you window fails the test), and the next interview starts clean.
TEST_F(IdleTimeOutTest, StartOverUnloadsTheOpenPrintDialogAndPrintsNothing) {
    SurveyBuilder b = plainSurvey();
    b.header().options.timerEnabled = 1;
    b.header().options.timerDuration = 1;
    b.header().options.allowPrintAnswers = 1;
    b.addQuestion(FixtureQuestion::rating("Rate", "Rate.", answers(5), "", "", ""));
    b.addQuestion(FixtureQuestion::rating("Again", "Rate again.", answers(5), "", "", ""));
    start(b);
    host.setAdvanceWhenIdle(true);
    answerPrompts(nullptr);   // nobody answers "Continue With Survey?"
    int dialogs = 0;
    host.onModal<vantrel::formPrintAnswers>([&](vantrel::formPrintAnswers& f) {
        ++dialogs;
        EXPECT_EQ(f.caption(), "Print Answers");
    });
    host.expectMsgBox("Print Answers", "Print a copy of your answers?", forms::MsgResult::Yes);
    main().buttonRate(4).click();
    main().buttonNextQuestion.click();
    main().buttonRate(2).click();
    finishWith(vantrel::endSave);

    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(prompts, 1);
    EXPECT_FALSE(state->formPrintAnswers.isLoaded());
    EXPECT_TRUE(host.recordingPrinter().documents().empty());
    EXPECT_EQ(survey_testing::readSurvey(path).header.respondentCount, 1);
    EXPECT_TRUE(main().buttonFinishSurvey.visible());
    EXPECT_EQ(shownQuestion(), 1);
    EXPECT_EQ(chosen(1), 0);
    EXPECT_EQ(chosen(2), 0);
    EXPECT_FALSE(main().buttonRate(4).fontBold());
    EXPECT_EQ(host.pointer(), forms::Pointer::Default);
}

TEST_F(IdleTimeOutTest, SurveyWithoutTimeOutNeverAsks) {
    SurveyBuilder b = plainSurvey();
    b.addQuestion(FixtureQuestion::rating("Rate", "Rate.", answers(5), "", "", ""));
    b.addQuestion(FixtureQuestion::rating("Again", "Rate again.", answers(5), "", "", ""));
    start(b);
    answerPrompts(nullptr);
    main().buttonNextQuestion.click();
    host.advance(120 * Minute);
    EXPECT_EQ(prompts, 0);
}

}  // namespace
}  // namespace vantrel_testing
