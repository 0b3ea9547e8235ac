// Open-ended answers: the box by the allowed length, the kept and stored text, the keys of the
// box, and the question text that cannot be changed.
#include "answer_test_support.h"

namespace vantrel_testing {
namespace {

class OpenAnswerTest : public AnswersTest {
protected:
    void startOpen(int16_t length) {
        SurveyBuilder b = plainSurvey();
        // The first question of an interview started from the command line comes before the
        // window is shown and so gets no focus: the box is question 2.
        b.addQuestion(FixtureQuestion::info("Intro", "Hello."));
        b.addQuestion(FixtureQuestion::openEnded("Say", "Say something.", length));
        b.addQuestion(FixtureQuestion::info("End", "The end."));
        start(b);
        goTo(Q);
    }
    static constexpr int Q = 2;
    forms::TextBox& box() { return main().textBoxVerbatim; }
    // The average character width of the font set the box uses.
    double averageWidth(int16_t fixed) {
        main().applyVerbatimFont(fixed);
        return main().textWidth(state->textSample) / 20;
    }
};

TEST_F(OpenAnswerTest, BoxSizeByAllowedLength) {
    startOpen(50);
    EXPECT_EQ(box().height(), 285);
    EXPECT_EQ(box().maxLength(), 50);
    const double oneLine = box().width();
    EXPECT_NEAR(oneLine, averageWidth(1) * 50 + 90, 1e-6);
    EXPECT_NEAR(main().frameVerbatim.left(), (main().frameQuestion.width() - (oneLine + 105)) / 2, 1e-6);
    EXPECT_EQ(main().frameVerbatim.top(), 2340);
    EXPECT_TRUE(main().buttonNextQuestion.isDefault());
    EXPECT_EQ(main().labelAnswerInfo.caption(), "Type your answer in the textbox above.");

    startOpen(100);
    EXPECT_EQ(box().height(), 540);
    EXPECT_NEAR(box().width(), averageWidth(1) * 50 + 165, 1e-6);

    startOpen(115);
    EXPECT_EQ(box().height(), 1465);
    EXPECT_EQ(box().width(), main().frameQuestion.width() - 105);
    EXPECT_EQ(box().maxLength(), 32767);
    EXPECT_EQ(box().fontName(), state->normalFont.name);
    EXPECT_FALSE(main().buttonNextQuestion.isDefault());
}

TEST_F(OpenAnswerTest, TypingBeyondTheLengthIsRefused) {
    startOpen(5);
    EXPECT_TRUE(box().hasFocus());
    host.typeText("abcdefg");
    EXPECT_EQ(box().text(), "abcde");
    EXPECT_EQ(kept(Q), "abcde");
}

// The long text has no length of its own, but a stored text length above 32767 would have the
// whole response refused as corrupted: a paste longer than that is cut there, and the response
// is stored.
TEST_F(OpenAnswerTest, LongTextPastedBeyondWhatIsStoredIsCutAndTheResponseKept) {
    startOpen(115);
    ASSERT_TRUE(box().paste(std::string(40000, 'x')));
    EXPECT_EQ(kept(Q).size(), 32767u);
    const auto s = saveAndRead();
    ASSERT_EQ(s.header.respondentCount, 1);
    EXPECT_EQ(s.response(1).textRefs[Q], 32767);
}

TEST_F(OpenAnswerTest, BlanksOnlyAreNoAnswerAndTrailingBlanksAreNotStored) {
    startOpen(50);
    host.typeText("   ");
    EXPECT_TRUE(notAnswered());
    EXPECT_EQ(kept(Q), "   ");
    host.typeText("x  ");
    EXPECT_FALSE(notAnswered());
    EXPECT_EQ(kept(Q), "   x  ");
    const auto s = saveAndRead();
    const auto r = s.response(1);
    EXPECT_EQ(r.textRefs[Q], 4);
    EXPECT_EQ(s.text(r.values[Q], 4), "   x");
}

TEST_F(OpenAnswerTest, BlankTextIsStoredAsNothing) {
    startOpen(50);
    host.typeText("    ");
    const auto s = saveAndRead();
    EXPECT_EQ(s.response(1).values[Q], 0);
    EXPECT_EQ(s.response(1).textRefs[Q], 0);
    EXPECT_EQ(s.tdb.size(), 160u);
}

TEST_F(OpenAnswerTest, LongTextTakesNewLinesAndPageDownMovesOn) {
    startOpen(115);
    host.typeText("one");
    host.pressKey(forms::key::Enter);
    host.typeText("two");
    EXPECT_EQ(kept(Q), "one\r\ntwo");
    EXPECT_EQ(shownQuestion(), Q);
    host.pressKey(forms::key::PageDown);
    EXPECT_EQ(shownQuestion(), Q + 1);
    host.pressKey(forms::key::PageUp);
    EXPECT_EQ(shownQuestion(), Q);
    EXPECT_EQ(box().text(), "one\r\ntwo");
    EXPECT_TRUE(box().hasFocus());
    EXPECT_EQ(box().selStart(), 8);
}

TEST_F(OpenAnswerTest, EnterPressesNextInALimitedBox) {
    startOpen(50);
    host.typeText("ok");
    host.pressKey(forms::key::Enter);
    EXPECT_EQ(shownQuestion(), Q + 1);
    EXPECT_EQ(kept(Q), "ok");
}

TEST_F(OpenAnswerTest, SegmentMarkNeverReachesTheText) {
    startOpen(50);
    box().typeText(std::string("a") + FF);
    EXPECT_EQ(box().text(), "a");
    box().paste(std::string(1, FF) + "b");
    EXPECT_EQ(box().text(), "a?b");
    EXPECT_EQ(kept(Q), "a?b");
}

TEST_F(OpenAnswerTest, QuestionTextCannotBeChanged) {
    startOpen(50);
    forms::TextBox& question = main().textBoxQuestion(0);
    ASSERT_TRUE(question.click());
    EXPECT_TRUE(main().buttonNextQuestion.hasFocus());
    question.setFocus();
    question.typeText("zz");
    EXPECT_EQ(question.text(), "Say something.");
    question.paste("more");
    EXPECT_EQ(question.text(), "Say something.");
}

}  // namespace
}  // namespace vantrel_testing
