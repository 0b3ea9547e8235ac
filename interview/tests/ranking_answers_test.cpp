// Ranking answers: lowest free rank on each click, ranks taken back leave gaps, the kept and
// stored text of two characters per answer.
#include "answer_test_support.h"

namespace vantrel_testing {
namespace {

// Checks how clicks on a ranking question turn into ranks. Each test builds a survey with one
// ranking question and an info question after it, clicks answers, then compares the button
// captions and answer colours on screen with the text kept for question 1. One test also leaves
// the question, comes back and saves, so the same ranks are followed into the stored response.
class RankingTest : public AnswersTest {
protected:
    void startRanking(int n) {
        SurveyBuilder b = plainSurvey();
        std::vector<std::string> items;
        for (int i = 1; i <= n; ++i) items.push_back("Item " + std::to_string(i));
        b.addQuestion(FixtureQuestion::ranking("Rank", "Rank them.", items));
        b.addQuestion(FixtureQuestion::info("End", "The end."));
        start(b);
    }
    std::string caption(int i) { return main().button(i).caption(); }
};

TEST_F(RankingTest, ClicksGiveTheLowestFreeRank) {
    startRanking(4);
    EXPECT_EQ(kept(1), std::string(8, ' '));
    EXPECT_TRUE(notAnswered());
    ASSERT_TRUE(main().button(3).click());
    ASSERT_TRUE(main().textBoxAnswer(1).click());   // the answer text ranks as well
    ASSERT_TRUE(main().button(2).click());
    EXPECT_EQ(caption(1), "2");
    EXPECT_EQ(caption(2), "3");
    EXPECT_EQ(caption(3), "1");
    EXPECT_EQ(caption(4), "");
    // The text is in answer order, not click order, each rank padded to two characters: "2 ", "3
    // ", "1 " and two blanks for answer 4, which has no rank.
    EXPECT_EQ(kept(1), "2 3 1   ");
    EXPECT_EQ(main().textBoxAnswer(1).backColor(), forms::colors::ActiveTitleBar);
    EXPECT_EQ(main().textBoxAnswer(4).backColor(), forms::colors::ButtonFace);
    EXPECT_FALSE(notAnswered());
}

TEST_F(RankingTest, TakenBackRankLeavesAGapUntilGivenAgain) {
    startRanking(5);
    for (int i : {1, 2, 3}) main().button(i).click();
    main().button(2).click();   // takes rank 2 away
    EXPECT_EQ(kept(1), "1   3     ");
    // Ranks 1 and 3 are still given, so the lowest free one is 2; with 1 to 3 all taken, answer 5
    // then gets 4.
    main().button(4).click();
    EXPECT_EQ(caption(4), "2");
    main().button(5).click();
    EXPECT_EQ(caption(5), "4");
    ASSERT_TRUE(main().buttonNextQuestion.click());
    ASSERT_TRUE(main().buttonPreviousQuestion.click());
    EXPECT_EQ(caption(1), "1");
    EXPECT_EQ(caption(2), "");
    EXPECT_EQ(caption(4), "2");
    EXPECT_EQ(main().textBoxAnswer(2).backColor(), forms::colors::ButtonFace);
    EXPECT_EQ(main().textBoxAnswer(5).backColor(), forms::colors::ActiveTitleBar);
    const auto s = saveAndRead();
    const auto r = s.response(1);
    EXPECT_EQ(r.textRefs[1], 10);
    EXPECT_EQ(s.text(r.values[1], 10), "1   3 2 4 ");
}

TEST_F(RankingTest, TwoDigitRanksAndTwoColumns) {
    startRanking(13);
    for (int i = 1; i <= 12; ++i) main().button(i).click();
    // Answer 12 starts at (12 - 1) * 2 = 22, and its rank fills both characters with no blank.
    EXPECT_EQ(kept(1).substr(22, 2), "12");
    EXPECT_EQ(main().button(7).left(), 30);
    EXPECT_EQ(main().button(8).left(), 5985);
    EXPECT_EQ(main().button(8).top(), 120);
    EXPECT_TRUE(main().button(13).visible());
    EXPECT_FALSE(main().button(14).visible());
}

TEST_F(RankingTest, TakingTheOnlyRankBackIsNoAnswer) {
    startRanking(3);
    main().button(2).click();
    // The second click takes the rank back, leaving 3 * 2 = 6 blanks, the same text as before the
    // first click.
    main().button(2).click();
    EXPECT_EQ(kept(1), std::string(6, ' '));
    EXPECT_TRUE(notAnswered());
    main().pressKey('A');   // letters rank nothing
    main().pressKey('1');
    EXPECT_EQ(kept(1), std::string(6, ' '));
}

}  // namespace
}  // namespace vantrel_testing
