// Rating scale and slider answers: choosing and taking back a rating, slider positions and the
// steps they are stored as.
#include "answer_test_support.h"
#include "interview/rating_answers.h"

namespace vantrel_testing {
namespace {

// Checks rating buttons and the slider from the first click to the stored value. Each test starts
// a survey whose question 1 is a rating or a slider and whose question 2 is an info text, so that
// Next and Previous can show whether an answer survives leaving the question. A rating is kept as
// its button number; a slider is kept as its raw position while the interview runs and becomes a
// step number only in the saved response.
class RatingTest : public AnswersTest {
protected:
    void startRating(int points, int16_t style = 0, int16_t autoAdvance = 0) {
        SurveyBuilder b = plainSurvey();
        b.header().options.autoAdvance = autoAdvance;
        FixtureQuestion q = FixtureQuestion::rating("Rate", "Rate it.", answers(points), "Bad", "", "So so");
        q.displayStyle = style;
        b.addQuestion(q);
        b.addQuestion(FixtureQuestion::info("End", "The end."));
        start(b);
    }
    void startSlider(int steps, const std::string& left = "Low") {
        SurveyBuilder b = plainSurvey();
        b.addQuestion(FixtureQuestion::slider("Slide", "Slide it.", answers(steps), left, "High", ""));
        b.addQuestion(FixtureQuestion::info("End", "The end."));
        start(b);
    }
    forms::CommandButton& rate(int i) { return main().buttonRate(i); }
    forms::HScrollBar& slider() { return main().scrollBarAnswerOption; }
};

TEST_F(RatingTest, ButtonsFillTheRowEvenly) {
    startRating(24);
    // 24 buttons of 480 leave 25 equal gaps, counting both ends. A gap of 17.4 means a frame width
    // of 24 * 480 + 25 * 17.4 = 11955, and button 1 starts at 17.4.
    const double gap = (main().frameNumeric.width() - 24 * 480) / 25;
    EXPECT_NEAR(gap, 17.4, 1e-9);
    for (int i = 1; i <= 24; ++i) EXPECT_NEAR(rate(i).left(), (i - 1) * 480 + i * gap, 1e-9) << i;
    EXPECT_EQ(main().labelAnswerInfo.caption(),
              "Indicate your answer by clicking on a button or by typing the number/letter on the button.");
}

TEST_F(RatingTest, EndLabelsShowOnlyWithText) {
    startRating(5);
    EXPECT_TRUE(main().frameExtremeLeft.visible());
    EXPECT_FALSE(main().frameExtremeRight.visible());
    EXPECT_TRUE(main().frameExtremeCenter.visible());
    EXPECT_EQ(main().textBoxExtremeCenter.text(), "So so");
}

TEST_F(RatingTest, ChooseChangeAndTakeBack) {
    startRating(5, 2);
    // With style 2 the middle button of five is captioned 0, yet answers are still kept by button
    // number: button 2 gives 2 below, whatever its caption.
    EXPECT_EQ(rate(3).caption(), "0");
    ASSERT_TRUE(rate(2).click());
    EXPECT_EQ(chosen(1), 2);
    EXPECT_TRUE(rate(2).fontBold());
    EXPECT_EQ(rate(2).fontSize(), state->rateButtonFontSize);
    EXPECT_FALSE(notAnswered());
    ASSERT_TRUE(rate(4).click());
    EXPECT_EQ(chosen(1), 4);
    // One rating at a time: choosing button 4 must also put button 2 back to the plain weight and
    // the smaller role's font size, or two buttons would look chosen.
    EXPECT_FALSE(rate(2).fontBold());
    EXPECT_EQ(rate(2).fontSize(), state->answerButtonFontSize);
    ASSERT_TRUE(rate(4).click());
    EXPECT_EQ(chosen(1), 0);
    EXPECT_TRUE(notAnswered());
    ASSERT_TRUE(rate(5).click());
    ASSERT_TRUE(main().buttonNextQuestion.click());
    ASSERT_TRUE(main().buttonPreviousQuestion.click());
    EXPECT_TRUE(rate(5).fontBold());
    EXPECT_FALSE(rate(4).fontBold());
    const auto s = saveAndRead();
    EXPECT_EQ(s.response(1).values[1], 5);
    EXPECT_EQ(s.response(1).textRefs[1], 0);
}

TEST_F(RatingTest, AutoAdvanceOnChoosingNotOnTakingBack) {
    startRating(5, 0, 1);
    ASSERT_TRUE(rate(3).click());
    EXPECT_EQ(shownQuestion(), 2);
    ASSERT_TRUE(main().buttonPreviousQuestion.click());
    // The answer goes from 3 to 0 here. Advancing on this click too would carry the respondent
    // past a question just left unanswered.
    ASSERT_TRUE(rate(3).click());   // takes it back
    EXPECT_EQ(shownQuestion(), 1);
    EXPECT_EQ(chosen(1), 0);
}

TEST_F(RatingTest, SliderStartsInTheMiddleUnanswered) {
    startSlider(5);
    EXPECT_EQ(slider().min(), 1401);
    EXPECT_EQ(slider().max(), 1421);
    // The middle of 1401 to 1421 is only a resting place. It is not kept as an answer, so chosen
    // stays 0, also after leaving the question and coming back.
    EXPECT_EQ(slider().value(), 1411);
    EXPECT_TRUE(notAnswered());
    EXPECT_EQ(chosen(1), 0);
    EXPECT_EQ(main().labelAnswerInfo.caption(),
              "Indicate your answer by positioning the scrollbar under the answer range above.");
    ASSERT_TRUE(main().buttonNextQuestion.click());
    ASSERT_TRUE(main().buttonPreviousQuestion.click());
    EXPECT_EQ(slider().value(), 1411);
    EXPECT_TRUE(notAnswered());
    EXPECT_TRUE(slider().hasFocus());
}

TEST_F(RatingTest, SliderPositionsAreStoredAsSteps) {
    const struct {
        // The expected steps fit bands of (1421 - 1401) / 5 = 4 positions, each including its
        // upper end: 1405 is 4 from the start and gives step 1, 1406 is 5 away and gives step 2.
        // The start itself, 1401, also counts as step 1.
        int position, stored;
    } cases[] = {{1401, 1}, {1405, 1}, {1406, 2}, {1409, 2}, {1418, 5}, {1421, 5}, {1411, 3}};
    for (const auto& c : cases) {
        startSlider(5);
        // The slider already rests at 1411, so this case needs a real move away and back to make
        // it an answer.
        if (c.position == 1411) {
            slider().arrow(+1);
            slider().arrow(-1);   // a move back to the middle is an answer too
        } else {
            ASSERT_TRUE(slider().scrollTo(c.position));
        }
        EXPECT_EQ(chosen(1), c.position);
        EXPECT_FALSE(notAnswered());
        ASSERT_TRUE(main().buttonNextQuestion.click());
        ASSERT_TRUE(main().buttonPreviousQuestion.click());
        EXPECT_EQ(slider().value(), c.position);
        const auto s = saveAndRead();
        EXPECT_EQ(s.response(1).values[1], c.stored) << "position " << c.position;
    }
}

TEST_F(RatingTest, UntouchedSliderIsStoredAsNoAnswer) {
    startSlider(4);
    const auto s = saveAndRead();
    EXPECT_EQ(s.response(1).values[1], 0);
}

TEST_F(RatingTest, SliderKeepsItsPageKeysForMoving) {
    startSlider(5);
    // Page Down goes to the next question instead of moving the slider. Page Up further down
    // leaves question 1 in view, as there is none before it, and must not move the slider either.
    ASSERT_TRUE(slider().pressKey(forms::key::PageDown));
    EXPECT_EQ(shownQuestion(), 2);
    ASSERT_TRUE(main().buttonPreviousQuestion.click());
    EXPECT_EQ(slider().value(), 1411);   // not moved by the large change
    ASSERT_TRUE(slider().pressKey(forms::key::Right));
    EXPECT_EQ(slider().value(), 1412);   // arrows still move it
    EXPECT_EQ(chosen(1), 1412);
    ASSERT_TRUE(slider().pressKey(forms::key::PageUp));
    EXPECT_EQ(shownQuestion(), 1);
    EXPECT_EQ(slider().value(), 1412);
}

}  // namespace
}  // namespace vantrel_testing
