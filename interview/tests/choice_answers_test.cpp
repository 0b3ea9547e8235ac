// Single and multiple choice answers: the layout by answer count and display style, the click
// rules, the Other box, auto-advance, the restore of a kept answer, and the fill guard.
#include <gtest/gtest.h>

#include "interview_fixture.h"

namespace vantrel_testing {
namespace {

// The tests drive the main window as a respondent would: each builds a small survey, writes it to
// disk, launches it and clicks or types in its controls. After a step they compare the look of the
// controls with the answers held in the interview state, whose lists are indexed by question
// number, so index 1 is the first question. A single choice is kept as one number, a multiple
// choice as a string, and the Other text apart from both. Tests that loop over cases launch a new
// survey for each case.
class ChoiceTest : public InterviewTest {
protected:
    // One question of the given type and shape, then a second one to move on to.
    void launchOne(bool single, int n, int16_t otherLength = 0, int16_t displayStyle = 0, int16_t autoAdvance = 0) {
        SurveyBuilder b;
        b.header().options.useLetterLabels = 1;
        b.header().options.autoAdvance = autoAdvance;
        // An otherLength of 0 gives the question no Other box; a larger value makes its last
        // answer the one that opens the box and sets how many characters the box takes.
        auto q = single ? FixtureQuestion::singleChoice("q", "Question", answers(n), otherLength)
                        : FixtureQuestion::multipleChoice("q", "Question", answers(n), otherLength);
        q.displayStyle = displayStyle;
        b.addQuestion(q);
        // The second question gives auto-advance somewhere to go, so that moving on shows as
        // question 2. On the last question, Next would start the finish of the interview instead.
        b.addQuestion(FixtureQuestion::singleChoice("after", "After", answers(2)));
        launch(write(b));
    }
};

TEST_F(ChoiceTest, LayoutByAnswerCount) {
    struct Case {
        bool single;
        int n;
        int16_t other, style;
        const char* mode;   // "buttons", "combo", "list"
        double listHeight;
    };
    // The counts sit on the limits: buttons serve up to 24 answers, from 25 a single choice
    // becomes a drop-down and a multiple choice a list, and style 1 asks for those forms at small
    // counts too. The list heights fit 270 per row plus 30: 5 rows give 1380. They stop growing at
    // 17 rows (4620), or at 15 rows (4080) when the Other box needs room below.
    const Case cases[] = {
        {true, 12, 0, 0, "buttons", 0}, {true, 13, 0, 0, "buttons", 0}, {false, 24, 0, 0, "buttons", 0},
        {true, 25, 0, 0, "combo", 0},   {false, 25, 0, 0, "list", 4620}, {false, 20, 10, 1, "list", 4080},
        {false, 5, 0, 1, "list", 1380}, {true, 5, 0, 1, "combo", 0},    {false, 17, 0, 1, "list", 4620},
        {false, 15, 10, 1, "list", 4080}, {false, 99, 10, 0, "list", 4080}, {false, 99, 0, 0, "list", 4620},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.n) + (c.single ? " single" : " multiple") + " style " + std::to_string(c.style));
        launchOne(c.single, c.n, c.other, c.style);
        const std::string mode = c.mode;
        EXPECT_TRUE(main().frameAnswers.visible());
        EXPECT_EQ(main().comboBoxAnswers.visible(), mode == "combo");
        EXPECT_EQ(main().listBoxAnswers.visible(), mode == "list");
        EXPECT_EQ(main().button(1).visible(), mode == "buttons");
        if (mode == "list") {
            EXPECT_EQ(main().listBoxAnswers.height(), c.listHeight);
            EXPECT_EQ(main().listBoxAnswers.width(), 11370);
            EXPECT_EQ(main().listBoxAnswers.listCount(), c.n);
            // The list, and the Other box under it, end inside the answer area, above the hint line.
            const double bottom = c.other > 0 ? main().textBoxAnswerOther1.top() + main().textBoxAnswerOther1.height()
                                              : main().listBoxAnswers.top() + main().listBoxAnswers.height();
            EXPECT_LE(bottom, main().frameAnswers.height());
            // The bottom is measured inside the answer frame, so the tops of both frames are added
            // before it is compared with the hint line, which is placed on the window itself.
            EXPECT_LE(main().frameQuestion.top() + main().frameAnswers.top() + bottom, main().labelAnswerInfo.top());
            EXPECT_EQ(main().labelAnswerInfo.caption(),
                      "Select all that apply, Click item once to select, click again to deselect");
        }
        if (mode == "combo") {
            // The drop-down has one entry more than the question has answers, because entry 0 is
            // the prompt. Its entry i is therefore answer i, while row i of the list box is answer
            // i + 1.
            EXPECT_EQ(main().comboBoxAnswers.listCount(), c.n + 1);
            EXPECT_EQ(main().comboBoxAnswers.list(0), "Select an item from this list");
            EXPECT_EQ(main().comboBoxAnswers.top(), 480);
        }
        if (mode != "buttons") continue;
        // The left column takes the odd answer: 13 answers give h = 7, so buttons 1 to 7 stand
        // left and 8 to 13 right.
        const int h = (c.n + 1) / 2;
        // The loop runs over all 24 buttons, not just the used ones, so a button left visible
        // beyond the answer count fails the test.
        for (int i = 1; i <= 24; ++i) {
            EXPECT_EQ(main().button(i).visible(), i <= c.n) << i;
            EXPECT_EQ(main().textBoxAnswer(i).visible(), i <= c.n) << i;
        }
        EXPECT_EQ(main().button(1).caption(), "A");
        EXPECT_EQ(main().textBoxAnswer(1).caption(), "Answer 1");
        if (c.n <= 12) {
            // Up to 12 answers stand in one column with rows 390 apart, so the twelfth button is
            // at 120 + 390 * 11 = 4410.
            EXPECT_EQ(main().button(c.n).left(), 930);
            EXPECT_EQ(main().button(c.n).top(), 120 + 390.0 * (c.n - 1));
            EXPECT_EQ(main().textBoxAnswer(1).width(), 9500);
        } else {
            EXPECT_EQ(main().button(h).left(), 30);
            EXPECT_EQ(main().button(h + 1).left(), 5985);
            // The right column starts again at the top row, level with button 1, and the answer
            // texts are narrower (5490 instead of 9500) to make room for two columns.
            EXPECT_EQ(main().button(h + 1).top(), 120);
            EXPECT_EQ(main().textBoxAnswer(h + 1).left(), 5985 + 390 + 15);
            EXPECT_EQ(main().textBoxAnswer(1).width(), 5490);
        }
    }
}

TEST_F(ChoiceTest, SingleChoiceClickChoosesAndClickAgainClears) {
    launchOne(true, 4);
    EXPECT_TRUE(notAnswered());
    ASSERT_TRUE(main().button(2).click());
    EXPECT_EQ(chosen(1), 2);
    EXPECT_FALSE(notAnswered());
    EXPECT_TRUE(main().button(2).fontBold());
    EXPECT_EQ(main().textBoxAnswer(2).backColor(), forms::colors::ActiveTitleBar);
    ASSERT_TRUE(main().textBoxAnswer(3).click());   // a click on the answer text chooses too
    EXPECT_EQ(chosen(1), 3);
    EXPECT_FALSE(main().button(2).fontBold());
    EXPECT_EQ(main().textBoxAnswer(2).backColor(), forms::colors::ButtonFace);
    ASSERT_TRUE(main().button(3).click());
    // Zero is the value of an unanswered single choice, so taking the answer back also brings back
    // the not-answered state.
    EXPECT_EQ(chosen(1), 0);
    EXPECT_TRUE(notAnswered());
    // Auto-advance is off in this survey, so none of the clicks may leave the question.
    EXPECT_EQ(shownQuestion(), 1);
}

TEST_F(ChoiceTest, OtherBoxOpensOnTheLastAnswerAndKeepsItsText) {
    launchOne(true, 4, 12);
    ASSERT_TRUE(main().button(4).click());
    ASSERT_TRUE(main().textBoxAnswerOther1.visible());
    EXPECT_EQ(main().textBoxAnswerOther1.maxLength(), 12);
    EXPECT_TRUE(main().textBoxAnswerOther1.hasFocus());
    EXPECT_EQ(main().textBoxAnswerOther1.top(), main().textBoxAnswer(4).top());
    ASSERT_TRUE(main().textBoxAnswerOther1.typeText("Green"));
    EXPECT_EQ(state->answers().verbatimTexts[1], "Green");
    ASSERT_TRUE(main().button(2).click());
    EXPECT_FALSE(main().textBoxAnswerOther1.visible());
    // The text stays in the state although answer 2 is now chosen and the box is hidden. That is
    // what lets the box show it again when answer 4 is chosen once more.
    EXPECT_EQ(state->answers().verbatimTexts[1], "Green");
    ASSERT_TRUE(main().button(4).click());
    EXPECT_EQ(main().textBoxAnswerOther1.text(), "Green");
}

// Byte 255 ends each text in the stored text file, so one inside an Other text would cut that text
// short and shift the ones after it when they are read back.
TEST_F(ChoiceTest, SegmentMarkTypedOrPastedIntoTheOtherBoxIsReplaced) {
    launchOne(true, 3, 20);
    ASSERT_TRUE(main().button(3).click());
    ASSERT_TRUE(main().textBoxAnswerOther1.typeText(std::string("a") + static_cast<char>(255) + "b"));
    ASSERT_TRUE(main().textBoxAnswerOther1.paste(std::string(1, static_cast<char>(255))));
    const std::string kept = state->answers().verbatimTexts[1];
    EXPECT_EQ(kept.find(static_cast<char>(255)), std::string::npos);
    // The typed mark leaves nothing between "a" and "b". What the pasted mark turns into is left
    // open here; it just must not be byte 255.
    EXPECT_EQ(kept.substr(0, 2), "ab");
}

TEST_F(ChoiceTest, AutoAdvanceAfterASingleChoice) {
    struct Case {
        int answer;
        int16_t other;
        int expectedQuestion;
    };
    // Answer 5 of 5 is tried with and without an Other box. With the box the question must stay,
    // since the respondent still has to type; without it the last answer advances like answer 2.
    const Case cases[] = {{2, 0, 2}, {5, 10, 1}, {5, 0, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.answer) + " other " + std::to_string(c.other));
        launchOne(true, 5, c.other, 0, 1);
        ASSERT_TRUE(main().button(c.answer).click());
        EXPECT_EQ(shownQuestion(), c.expectedQuestion);
    }
    // Clearing an answer does not advance, nor does the drop-down.
    launchOne(true, 30, 0, 0, 1);
    ASSERT_TRUE(main().comboBoxAnswers.chooseItem(3));
    EXPECT_EQ(shownQuestion(), 1);
    EXPECT_EQ(chosen(1), 3);
}

TEST_F(ChoiceTest, MultipleChoiceButtonsBuildTheChoiceString) {
    launchOne(false, 5, 8);
    ASSERT_TRUE(main().button(4).click());
    ASSERT_TRUE(main().button(2).click());
    // The string is made of fields three characters wide, padded with spaces: first the number of
    // chosen answers, then the answers in rising order. Here 4 was clicked before 2, yet the
    // fields read 2 chosen, answer 2, answer 4.
    EXPECT_EQ(state->answers().choiceLists[1], "2  2  4  ");
    EXPECT_FALSE(notAnswered());
    ASSERT_TRUE(main().button(5).click());
    EXPECT_TRUE(main().textBoxAnswerOther1.visible());
    ASSERT_TRUE(main().button(5).click());
    EXPECT_FALSE(main().textBoxAnswerOther1.visible());
    ASSERT_TRUE(main().button(2).click());
    ASSERT_TRUE(main().button(4).click());
    // Taking back the last answer empties the string altogether; a count field of 0 is not kept.
    EXPECT_EQ(state->answers().choiceLists[1], "");
    EXPECT_TRUE(notAnswered());
}

TEST_F(ChoiceTest, ListAndDropDownClicks) {
    launchOne(false, 26, 10);
    ASSERT_TRUE(main().listBoxAnswers.chooseItem(3));
    ASSERT_TRUE(main().listBoxAnswers.chooseItem(25));
    // List rows count from 0, so rows 3 and 25 are answers 4 and 26. A two-digit number still
    // fills three characters.
    EXPECT_EQ(state->answers().choiceLists[1], "2  4  26 ");
    EXPECT_TRUE(main().textBoxAnswerOther1.visible());
    ASSERT_TRUE(main().listBoxAnswers.chooseItem(25));
    EXPECT_FALSE(main().textBoxAnswerOther1.visible());
    ASSERT_TRUE(main().listBoxAnswers.chooseItem(3));
    EXPECT_TRUE(notAnswered());

    launchOne(true, 30, 10);
    ASSERT_TRUE(main().comboBoxAnswers.chooseItem(30));
    EXPECT_TRUE(main().textBoxAnswerOther1.visible());
    // Choosing the prompt entry is how a drop-down answer is taken back, and it hides the Other
    // box as well.
    ASSERT_TRUE(main().comboBoxAnswers.chooseItem(0));
    EXPECT_EQ(chosen(1), 0);
    EXPECT_TRUE(notAnswered());
    EXPECT_FALSE(main().textBoxAnswerOther1.visible());
    // Letters choose nothing while the buttons are hidden.
    ASSERT_TRUE(main().comboBoxAnswers.pressKey('B'));
    EXPECT_EQ(chosen(1), 0);
}

TEST_F(ChoiceTest, KeptAnswersAreShownAgainWithoutBeingChanged) {
    SurveyBuilder b;
    b.header().options.useLetterLabels = 1;
    b.addQuestion(FixtureQuestion::singleChoice("s", "Single", answers(3), 10));
    b.addQuestion(FixtureQuestion::multipleChoice("m", "Multiple", answers(4), 10));
    b.addQuestion(FixtureQuestion::singleChoice("d", "Drop-down", answers(30)));
    b.addQuestion(FixtureQuestion::multipleChoice("l", "List", answers(30)));
    // The closing page lets the list question be left by Next, so that all four answers are shown
    // again on the way back.
    b.addQuestion(FixtureQuestion::info("end", "End"));
    launch(write(b));
    ASSERT_TRUE(main().button(3).click());
    ASSERT_TRUE(main().textBoxAnswerOther1.typeText("Own"));
    ASSERT_TRUE(main().buttonNextQuestion.click());
    ASSERT_TRUE(main().button(1).click());
    ASSERT_TRUE(main().button(4).click());
    ASSERT_TRUE(main().textBoxAnswerOther1.typeText("More"));
    ASSERT_TRUE(main().buttonNextQuestion.click());
    ASSERT_TRUE(main().comboBoxAnswers.chooseItem(2));
    ASSERT_TRUE(main().buttonNextQuestion.click());
    ASSERT_TRUE(main().listBoxAnswers.chooseItem(1));
    ASSERT_TRUE(main().buttonNextQuestion.click());
    // This is a copy, not a reference, so later changes to the state can't slip into it and hide a
    // difference in the final comparison.
    const auto before = state->answers();

    for (int i = 0; i < 4; ++i) ASSERT_TRUE(main().buttonPreviousQuestion.click());
    EXPECT_TRUE(main().button(3).fontBold());
    EXPECT_EQ(main().textBoxAnswer(3).backColor(), forms::colors::ActiveTitleBar);
    EXPECT_TRUE(main().textBoxAnswerOther1.visible());
    EXPECT_EQ(main().textBoxAnswerOther1.text(), "Own");
    ASSERT_TRUE(main().buttonNextQuestion.click());
    EXPECT_TRUE(main().button(1).fontBold());
    EXPECT_FALSE(main().button(2).fontBold());
    EXPECT_TRUE(main().button(4).fontBold());
    EXPECT_EQ(main().textBoxAnswerOther1.text(), "More");
    ASSERT_TRUE(main().buttonNextQuestion.click());
    EXPECT_EQ(main().comboBoxAnswers.listIndex(), 2);
    ASSERT_TRUE(main().buttonNextQuestion.click());
    EXPECT_TRUE(main().listBoxAnswers.selected(1));
    EXPECT_FALSE(main().listBoxAnswers.selected(0));
    EXPECT_FALSE(notAnswered());

    // Setting a control from a kept answer can look like a click, which would toggle a list row or
    // clear a choice. Comparing the whole lists catches that for every question.
    EXPECT_EQ(state->answers().chosenAnswers, before.chosenAnswers);
    EXPECT_EQ(state->answers().choiceLists, before.choiceLists);
    EXPECT_EQ(state->answers().verbatimTexts, before.verbatimTexts);
    // Filling must be over once a question stands on the screen, so the flag has to be down again.
    EXPECT_FALSE(state->fillingControls);
}

}  // namespace
}  // namespace vantrel_testing
