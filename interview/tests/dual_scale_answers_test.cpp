// Dual scale answers: two columns, one choice in each, the packed value and the two Other texts.
#include "answer_test_support.h"
#include "interview/dual_scale_answers.h"

namespace vantrel_testing {
namespace {

// Each window test builds a survey with one dual scale question and a closing page, then clicks in
// both columns. Answers are numbered straight through, left column first, and the two choices
// share one number: left answer times 65536 plus right answer. The two Other texts likewise share
// one string, each part ended by byte 255. The tests follow these values from the click to the
// state, back to the screen after Next and Previous, and into the saved files; one test calls the
// text function directly, without a window.
class DualScaleTest : public AnswersTest {
protected:
    // n answers in all (h = (n + 1) / 2 in the left column), Other texts of `otherLength`.
    void startDual(int n, int16_t otherLength, int16_t letters = 1) {
        SurveyBuilder b = plainSurvey();
        b.header().options.useLetterLabels = letters;
        std::vector<std::string> left, right;
        const int h = (n + 1) / 2;
        // With n = 10 the left column gets answers 1 to 5 and the right 6 to 10; an odd count puts
        // the extra answer on the left.
        for (int i = 1; i <= n; ++i) (i <= h ? left : right).push_back("Answer " + std::to_string(i));
        b.addQuestion(FixtureQuestion::dualScale("Both", "Both sides.", left, right, "Then", "Now", otherLength));
        b.addQuestion(FixtureQuestion::info("End", "The end."));
        start(b);
    }
    forms::CommandButton& button(int i) { return main().button(i); }
};

TEST_F(DualScaleTest, TwoColumnsWithTheirOtherBoxes) {
    startDual(10, 20);
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(button(i).left(), 30);
        EXPECT_EQ(button(i).top(), 900 + 390 * (i - 1));
        EXPECT_EQ(button(i + 5).left(), 5985);
        EXPECT_EQ(button(i + 5).top(), 900 + 390 * (i - 1));
    }
    EXPECT_FALSE(button(11).visible());
    // Each Other box lies over the text of the last answer in its own column, here answers 5 and
    // 10.
    EXPECT_EQ(main().textBoxAnswerOther1.top(), main().textBoxAnswer(5).top());
    EXPECT_EQ(main().textBoxAnswerOther1.left(), main().textBoxAnswer(5).left());
    EXPECT_EQ(main().textBoxAnswerOther2.top(), main().textBoxAnswer(10).top());
    EXPECT_EQ(main().textBoxAnswerOther2.left(), main().textBoxAnswer(10).left());
    EXPECT_EQ(main().textBox2ScalesLeft.text(), "Then");
    EXPECT_EQ(main().textBox2ScalesRight.text(), "Now");
    EXPECT_TRUE(main().textBox2ScalesLeft.visible());
    EXPECT_EQ(button(1).caption(), "A");
    EXPECT_EQ(button(10).caption(), "J");
}

TEST_F(DualScaleTest, OneChoicePerColumnPacked) {
    startDual(10, 0);
    button(2).click();
    EXPECT_EQ(chosen(1), 2 * 65536);
    button(7).click();
    // The right part holds the answer's number in the whole question, 7, not its place in the
    // column, 2. The packed value is 131072 + 7 = 131079.
    EXPECT_EQ(chosen(1), 2 * 65536 + 7);
    button(3).click();   // replaces the left choice
    EXPECT_EQ(chosen(1), 3 * 65536 + 7);
    EXPECT_FALSE(button(2).fontBold());
    button(3).click();   // takes it back
    EXPECT_EQ(chosen(1), 7);
    EXPECT_FALSE(notAnswered());   // the right column alone answers the question
    button(2).click();
    ASSERT_TRUE(main().buttonNextQuestion.click());
    ASSERT_TRUE(main().buttonPreviousQuestion.click());
    // Going away and back makes the window unpack the value again, so both columns must show their
    // choice.
    EXPECT_TRUE(button(2).fontBold());
    EXPECT_TRUE(button(7).fontBold());
    EXPECT_FALSE(button(3).fontBold());
    EXPECT_EQ(main().textBoxAnswer(7).backColor(), forms::colors::ActiveTitleBar);
    const auto s = saveAndRead();
    EXPECT_EQ(s.response(1).values[1], 2 * 65536 + 7);
    EXPECT_EQ(s.response(1).textRefs[1], 0);   // no Other texts: nothing stored
}

TEST_F(DualScaleTest, MarksWithTheSymbolFont) {
    startDual(6, 0, 0);
    // Without letter labels the caption itself shows the state: "m" for a free answer and "l" for
    // a chosen one.
    EXPECT_EQ(button(1).caption(), "m");
    button(5).click();
    EXPECT_EQ(button(5).caption(), "l");
    // With 6 answers the left column ends at 3, so answer 5 is on the right and the left part
    // stays 0.
    EXPECT_EQ(chosen(1), 5);
}

TEST(DualScaleOthers, EachBoxReplacesItsOwnPart) {
    using vantrel::withDualScaleOther;
    const std::string t = withDualScaleOther("", 2, "ab");
    // The empty first part still gets its end mark, since a part is known only by its position.
    // Without that mark "ab" would read as the left text.
    EXPECT_EQ(t, std::string(1, FF) + "ab" + FF);
    EXPECT_EQ(withDualScaleOther(t, 1, "xy"), std::string("xy") + FF + "ab" + FF);
    EXPECT_EQ(withDualScaleOther(withDualScaleOther(t, 1, "xy"), 2, ""), std::string("xy") + FF + FF);
}

TEST_F(DualScaleTest, OtherTextsKeptStoredAndShownAgain) {
    startDual(6, 10);
    button(6).click();   // the right column's Other answer
    ASSERT_TRUE(main().textBoxAnswerOther2.visible());
    EXPECT_TRUE(main().textBoxAnswerOther2.hasFocus());
    // The host types into whichever control has the focus, so this relies on the click having
    // moved the focus into the box.
    host.typeText("ab");
    EXPECT_EQ(kept(1), std::string(1, FF) + "ab" + FF);
    button(3).click();
    ASSERT_TRUE(main().textBoxAnswerOther1.visible());
    host.typeText("xy");
    EXPECT_EQ(kept(1), std::string("xy") + FF + "ab" + FF);
    button(3).click();   // taken back: the box hides, its text stays
    EXPECT_FALSE(main().textBoxAnswerOther1.visible());
    EXPECT_EQ(chosen(1), 6);
    ASSERT_TRUE(main().buttonNextQuestion.click());
    ASSERT_TRUE(main().buttonPreviousQuestion.click());
    EXPECT_FALSE(main().textBoxAnswerOther1.visible());
    EXPECT_EQ(main().textBoxAnswerOther1.text(), "xy");
    EXPECT_TRUE(main().textBoxAnswerOther2.visible());
    EXPECT_EQ(main().textBoxAnswerOther2.text(), "ab");
    // The caret is put behind "ab" so that the new letter is appended.
    main().textBoxAnswerOther2.setSelStart(2);
    main().textBoxAnswerOther2.typeText(std::string(1, FF) + "c");   // the mark is refused
    EXPECT_EQ(kept(1), std::string("xy") + FF + "abc" + FF);
    const auto s = saveAndRead();
    const auto r = s.response(1);
    EXPECT_EQ(r.values[1], 6);
    // The file holds the 160-byte header and 7 bytes of text: "xy", a mark, "abc" and a mark.
    ASSERT_EQ(s.tdb.size(), 167u);
    EXPECT_EQ(s.text(r.textRefs[1], 7), std::string("xy") + FF + "abc" + FF);
}

}  // namespace
}  // namespace vantrel_testing
