// The analysis run over a small hand-checked survey: the count tables of every kind, the row
// headings, the progress window with Cancel, the print dialogs and damaged stored values.
#include "tabulon/analysis/analysis_run.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "analysis_test_support.h"
#include "core/dialogs/event_pacer.h"

namespace {

using analysis_testing::OpenSurvey;
using survey_testing::FixtureAnswerValue;
using survey_testing::FixtureQuestion;
using survey_testing::FixtureRespondent;
using survey_testing::SurveyBuilder;
using tabulon::RunResult;

// Questions: 1 single choice (2), 2 multiple choice (3), 3 rating (5 points), 4 ranking (3 items),
// 5 multi-field (2 fields of 6, 0..100), 6 open-ended, 7 dual scale (2 + 2), 8 slider (4 steps).
SurveyBuilder smallSurvey() {
    // Questions are numbered from 1 in the order they are added, and the selections and answer
    // keys in the tests below use those numbers. Adding a question anywhere but at the end would
    // shift them all.
    SurveyBuilder b;
    b.addQuestion(FixtureQuestion::singleChoice("Gender", "Gender?", {{"Male"}, {"Female"}}));
    // The trailing blanks in the keyword are deliberate: the frequency test expects "Fruit" back,
    // so they prove the trimming.
    b.addQuestion(FixtureQuestion::multipleChoice("Fruit   ", "Fruit?", {{"Apple"}, {"Pear"}, {"Plum"}}));
    b.addQuestion(FixtureQuestion::rating("Service", "Rate.", {{"1"}, {"2"}, {"3"}, {"4"}, {"5"}}, "Poor", "Good", "Fair"));
    b.addQuestion(FixtureQuestion::ranking("Order", "Rank.", {"Tea", "Coffee", "Juice"}));
    b.addQuestion(FixtureQuestion::multiField("Split", "Split.", {"Work", "Play"}, 6));
    b.addQuestion(FixtureQuestion::openEnded("Remarks", "Remarks?", 100));
    b.addQuestion(FixtureQuestion::dualScale("Compare", "Now and then.", {"Low", "High"}, {"Low", "High"}, "Now", "Then"));
    b.addQuestion(FixtureQuestion::slider("Volume", "Loud?", {{"a"}, {"b"}, {"c"}, {"d"}}, "Quiet", "Loud", "Mid"));

    // Each helper fills just the part of the answer value that its question type uses and leaves
    // the rest at its defaults.
    const auto choice = [](int c) { FixtureAnswerValue v; v.choice = c; return v; };
    const auto chosen = [](std::vector<int> c) { FixtureAnswerValue v; v.chosen = std::move(c); return v; };
    const auto ranks = [](std::vector<int> r) { FixtureAnswerValue v; v.ranks = std::move(r); return v; };
    const auto fields = [](std::vector<std::string> f) { FixtureAnswerValue v; v.fields = std::move(f); return v; };
    const auto text = [](std::string t) { FixtureAnswerValue v; v.text = std::move(t); return v; };
    const auto dual = [](int c1, int c2) { FixtureAnswerValue v; v.column1 = c1; v.column2 = c2; return v; };

    // Ranks are listed by item, so {2, 0, 1} gives Tea rank 2, leaves Coffee unranked and gives
    // Juice rank 1. In the dual-scale answer (1, 3) the second scale carries on the numbering of
    // the first: 1 and 2 belong to "Now", 3 and 4 to "Then".
    FixtureRespondent r1;
    r1.answers = {{1, choice(1)}, {2, chosen({1, 3})}, {3, choice(5)}, {4, ranks({2, 0, 1})},
                  {5, fields({"40", "60"})}, {6, text("Good price. Price fair")}, {7, dual(1, 3)}, {8, choice(2)}};
    r1.comment = "The price is right";
    b.addRespondent(r1);
    // The dual-scale answer (2, 0) is half filled in: "Now" is High and "Then" is unanswered. The
    // frequency and banner tests rely on this respondent to show what an incomplete pair does.
    FixtureRespondent r2;
    r2.answers = {{1, choice(2)}, {2, chosen({2})}, {3, choice(4)}, {4, ranks({1, 2, 3})},
                  {5, fields({"100", "0"})}, {6, text("prices high")}, {7, dual(2, 0)}, {8, choice(3)}};
    b.addRespondent(r2);
    // Fruit, rating, ranking, open-ended and slider are left out here, so this respondent
    // separates the bases of the questions from the number of respondents. The field value "1,500"
    // lies above the 0 to 100 range and carries a thousands separator.
    FixtureRespondent r3;
    r3.answers = {{1, choice(1)}, {5, fields({"1,500", ""})}, {7, dual(2, 4)}};
    r3.comment = "PRICE!";
    b.addRespondent(r3);
    // Adds nothing to the answer cells or bases, yet counts as a respondent: crossCounts(0, 0, 0)
    // is 4 in the runs over this survey although three people answered.
    b.addRespondent(FixtureRespondent{});   // answered nothing
    return b;
}

using Cell3 = std::tuple<int, int, int, int32_t>;   // i, j, k, count
using Cell2 = std::tuple<int, int, int32_t>;

// Every listed cell holds its count and every other cell is 0.
void expectTables(const tabulon::AnalysisState& s, std::vector<Cell3> cross, std::vector<Cell2> base) {
    // The sums take in the listed counts so that they can be compared with the table totals. A
    // cell must be listed once only, since a repeated entry would pass its own check but raise the
    // sum above the total.
    long long crossSum = 0, baseSum = 0;
    for (auto [i, j, k, n] : cross) {
        EXPECT_EQ(s.crossCounts.at(i, j, k), n) << "crossCounts(" << i << ", " << j << ", " << k << ")";
        crossSum += n;
    }
    for (auto [i, j, n] : base) {
        EXPECT_EQ(s.baseCounts.at(i, j), n) << "baseCounts(" << i << ", " << j << ")";
        baseSum += n;
    }
    // Once the listed cells match, an equal total means that the remaining cells add up to 0,
    // which saves walking through the whole table.
    EXPECT_EQ(s.crossCounts.total(), crossSum) << "crossCounts holds counts in unlisted cells";
    EXPECT_EQ(s.baseCounts.total(), baseSum) << "baseCounts holds counts in unlisted cells";
}

// Compares the highest index of each dimension, not its size: a bound of 4 means that index 4
// exists.
void expectBounds(const tabulon::AnalysisState& s, std::array<int, 3> cross, std::array<int, 2> base) {
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(s.crossCounts.upperBound(i), cross[i]) << "crossCounts bound " << i;
    for (std::size_t i = 0; i < 2; ++i) EXPECT_EQ(s.baseCounts.upperBound(i), base[i]) << "baseCounts bound " << i;
}

// Shared setup for the tests over the small survey. GoogleTest builds a new fixture object for
// each test, so the opened survey, the analysis state and the preview counter start afresh, while
// several runs inside one test share them.
class AnalysisRunTest : public ::testing::Test {
protected:
    AnalysisRunTest() : t(smallSurvey()) {
        t.state.outputs.previewAnalysisReport = [this] { ++previews; };
    }
    OpenSurvey t;
    int previews = 0;
};

TEST_F(AnalysisRunTest, FrequencyOfFixedChoiceAnswers) {
    // The tables are indexed by position in this selection, not by question number, so the
    // dual-scale question 7 is found at position 4.
    t.select(tabulon::KindFrequency, {1, 2, 3, 7});
    ASSERT_EQ(tabulon::runAnalysis(t.state), RunResult::Completed);
    expectBounds(t.state, {0, 4, 115}, {4, 0});
    // Cells are (0, position, answer) and the base of a position is (position, 0). A base counts
    // respondents rather than marks: Fruit has three marks, 1 and 3 from respondent 1 and 2 from
    // respondent 2, but a base of 2.
    expectTables(t.state,
                 {{0, 0, 0, 4},
                  {0, 1, 1, 2}, {0, 1, 2, 1},
                  {0, 2, 1, 1}, {0, 2, 2, 1}, {0, 2, 3, 1},
                  {0, 3, 5, 1}, {0, 3, 4, 1},
                  // dual scale: one-column respondent 2 is not counted at all
                  {0, 4, 1, 1}, {0, 4, 3, 1}, {0, 4, 2, 1}, {0, 4, 4, 1}},
                 {{1, 0, 3}, {2, 0, 2}, {3, 0, 2}, {4, 0, 2}});
    EXPECT_EQ(previews, 1);
    // Blank answers and the half-filled dual scale of respondent 2 are not skipped values; those
    // are stored values outside their range.
    EXPECT_EQ(t.state.skippedValues, 0);
    // Row headings: categories, keywords without trailing blanks, label widths with end labels.
    EXPECT_EQ(t.state.categoryCounts[2], 3);
    // The row headings are indexed by question number, unlike the count tables. The ranking test
    // shows it: question 4 is alone at position 1, yet its label width is at index 4.
    EXPECT_EQ(t.state.questionKeywords[2], "Fruit");
    EXPECT_EQ(t.state.rowLabelWidths[1], 6);                      // "Female"
    EXPECT_EQ(t.state.rowLabelWidths[3], 6);                      // "5 Good", "1 Poor"
    EXPECT_EQ(t.survey.question.answerLabels[1], "Low");          // the last question's labels
    EXPECT_EQ(t.survey.question.currentQuestion, 7);
    // A completed pass ends one past the last of the four respondents.
    EXPECT_EQ(t.survey.answers.currentRespondent, 5);
}

TEST_F(AnalysisRunTest, BannerWithAMultipleChoiceBannerQuestion) {
    // The first question selected supplies the columns. Cells are (position, answer, column), and
    // for the banner question itself (1, 0, column). Respondent 1 is Male with fruits 1 and 3,
    // which gives (2, 1, 1) and (2, 1, 3). Respondent 3 chose no fruit, so its Gender answer
    // reaches the total (2, 0) but no column.
    t.select(tabulon::KindBanner, {2, 1, 7});
    ASSERT_EQ(tabulon::runAnalysis(t.state), RunResult::Completed);
    expectBounds(t.state, {3, 115, 4}, {3, 4});
    // Respondent 1 chose banner answers 1 and 3, so its rows count once in each column.
    expectTables(t.state,
                 {{0, 0, 0, 4},
                  {1, 0, 1, 1}, {1, 0, 2, 1}, {1, 0, 3, 1},
                  {2, 1, 1, 1}, {2, 1, 3, 1}, {2, 2, 2, 1},
                  {3, 1, 1, 1}, {3, 3, 1, 1}, {3, 1, 3, 1}, {3, 3, 3, 1}},
                 {{1, 0, 2},
                  {2, 0, 3}, {2, 1, 1}, {2, 2, 1}, {2, 3, 1},
                  {3, 0, 2}, {3, 1, 1}, {3, 3, 1}});
}

TEST_F(AnalysisRunTest, BannerWithADualScaleBannerQuestion) {
    // An incomplete dual-scale banner answer keeps the respondent out of the other questions
    // altogether. Respondent 2 is missing even from the Gender total, which is 2 and not 3,
    // whereas a blank multiple choice banner in the test above left respondent 3 in that total.
    t.select(tabulon::KindBanner, {7, 1, 2});
    ASSERT_EQ(tabulon::runAnalysis(t.state), RunResult::Completed);
    expectBounds(t.state, {3, 115, 5}, {3, 5});
    // Respondents 1 (1, 3) and 3 (2, 4) are each in two columns; respondent 2 answered one column.
    expectTables(t.state,
                 {{0, 0, 0, 4},
                  {1, 0, 1, 1}, {1, 0, 3, 1}, {1, 0, 2, 1}, {1, 0, 4, 1},
                  {2, 1, 1, 1}, {2, 1, 3, 1}, {2, 1, 2, 1}, {2, 1, 4, 1},
                  {3, 1, 1, 1}, {3, 3, 1, 1}, {3, 1, 3, 1}, {3, 3, 3, 1}},
                 {{1, 0, 2},
                  {2, 0, 2}, {2, 1, 1}, {2, 3, 1}, {2, 2, 1}, {2, 4, 1},
                  {3, 0, 1}, {3, 1, 1}, {3, 3, 1}});
}

TEST_F(AnalysisRunTest, CrossTableOfThreeQuestions) {
    // The first question gives the last index, the second the middle one and the third the first
    // one. Respondent 1 answered 1, 5 and 2 and so lands in (2, 5, 1); respondent 2 answered 2, 4
    // and 3 and lands in (3, 4, 2).
    t.select(tabulon::KindCrossTable, {1, 3, 8});
    ASSERT_EQ(tabulon::runAnalysis(t.state), RunResult::Completed);
    // The bounds follow the numbers of answers with index 0 kept for totals: 4 slider steps, 5
    // rating points and 2 genders give 5, 6 and 3. In baseCounts, column 0 holds the base of each
    // position and the later columns belong to answers of the first question.
    expectBounds(t.state, {5, 6, 3}, {5, 2});
    // Respondent 3 skipped the second question: only its first answer counts.
    expectTables(t.state,
                 {{0, 0, 0, 4}, {0, 0, 1, 2}, {0, 0, 2, 1},
                  {0, 5, 1, 1}, {0, 4, 2, 1},
                  {2, 5, 1, 1}, {3, 4, 2, 1}},
                 {{1, 0, 3}, {2, 0, 2}, {3, 0, 2}, {0, 1, 1}, {0, 2, 1}, {5, 1, 1}, {4, 2, 1}});
}

TEST_F(AnalysisRunTest, CrossTableOfTwoQuestionsHasThreeBaseRows) {
    t.select(tabulon::KindCrossTable, {3, 1});
    ASSERT_EQ(tabulon::runAnalysis(t.state), RunResult::Completed);
    // Gender has two answers, but the first bound of baseCounts is still 3.
    expectBounds(t.state, {1, 3, 6}, {3, 5});
    // Respondent 3 has a Gender answer but no rating, which is the first question here, so it adds
    // nothing, not even to the Gender base (2, 0), which stays at 2.
    expectTables(t.state, {{0, 0, 0, 4}, {0, 0, 5, 1}, {0, 0, 4, 1}, {0, 1, 5, 1}, {0, 2, 4, 1}},
                 {{1, 0, 2}, {2, 0, 2}, {0, 5, 1}, {0, 4, 1}});
}

TEST_F(AnalysisRunTest, Ranking) {
    // Cells are (1, item, rank), with index 0 as the sum over that dimension. Tea got ranks 2 and
    // 1, giving (1, 1, 2), (1, 1, 1) and the item sum (1, 1, 0) of 2. Rank 2 went to Tea and to
    // Coffee, giving (1, 0, 2) of 2. The columns of baseCounts from 1 on go by rank, so rank 3 has
    // 1.
    t.select(tabulon::KindRanking, {4});
    ASSERT_EQ(tabulon::runAnalysis(t.state), RunResult::Completed);
    // The bounds of 24 do not depend on the three items of this question.
    expectBounds(t.state, {1, 24, 24}, {1, 24});
    // Respondent 1 ranked items 1 and 3 only; respondent 2 all three.
    expectTables(t.state,
                 {{0, 0, 0, 4},
                  {1, 1, 0, 2}, {1, 2, 0, 1}, {1, 3, 0, 2},
                  {1, 0, 1, 2}, {1, 0, 2, 2}, {1, 0, 3, 1},
                  {1, 1, 2, 1}, {1, 3, 1, 1}, {1, 1, 1, 1}, {1, 2, 2, 1}, {1, 3, 3, 1}},
                 {{1, 0, 2}, {1, 1, 2}, {1, 2, 2}, {1, 3, 1}});
    EXPECT_EQ(t.state.rowLabelWidths[4], 6);   // "Coffee"
}

TEST_F(AnalysisRunTest, MultiFieldGroupsAndLabelWidth) {
    t.select(tabulon::KindMultiField, {5});
    // The interval settings go by selection position, here 1, although the question is number 5.
    // Ten groups of 10.1 span 0 to 101, so the highest regular value, 100, falls inside group 10:
    // 100 / 10.1 is about 9.9.
    t.state.intervalStarts[1] = 0.0f;
    t.state.intervalCounts[1] = 10;
    t.state.intervalWidths[1] = 101.0f / 10.0f;
    ASSERT_EQ(tabulon::runAnalysis(t.state), RunResult::Completed);
    expectBounds(t.state, {1, 24, 101}, {1, 101});
    // 40 → group 4, 60 → 6, 100 → 10, a typed 0 and a blank are not counted, "1,500" reads as
    // 1500 and goes into the top group.
    expectTables(t.state,
                 {{0, 0, 0, 4},
                  {1, 1, 0, 3}, {1, 2, 0, 1},
                  {1, 0, 4, 1}, {1, 0, 6, 1}, {1, 0, 10, 2},
                  {1, 1, 4, 1}, {1, 2, 6, 1}, {1, 1, 10, 2}},
                 {{1, 0, 3}, {1, 1, 3}, {1, 2, 1}});
    // The widest interval label "5-10   91 to 100" plus 9.
    EXPECT_EQ(t.state.rowLabelWidths[5], 25);
}

TEST_F(AnalysisRunTest, KeywordsOfComments) {
    // The keywords take the place of answers, so the last bound is 3, their number. The base adds
    // up hits and not respondents: "price" twice and "right" once make 3, though two people left a
    // matching comment.
    t.select(tabulon::KindFrequency, {1}, 2);
    t.setKeywords({"price", "right", "wrong"});
    ASSERT_EQ(tabulon::runAnalysis(t.state), RunResult::Completed);
    expectBounds(t.state, {0, 1, 3}, {1, 0});
    // "The price is right", "PRICE!" (cleaned to "PRICE"); no comment and an empty one add nothing.
    expectTables(t.state, {{0, 0, 0, 4}, {0, 1, 1, 2}, {0, 1, 2, 1}}, {{1, 0, 3}});
    // In a comment run the heading and the answer labels of the selected question are replaced, so
    // "Gender" and its answers do not appear.
    EXPECT_EQ(t.state.questionKeywords[1], "Comment Analysis");
    EXPECT_EQ(t.state.categoryCounts[1], 3);
    EXPECT_EQ(t.survey.question.answerLabels[1], "price");
    EXPECT_EQ(t.survey.question.answerLabels[3], "wrong");
    EXPECT_EQ(t.survey.question.answerLabels[4], "");
}

TEST_F(AnalysisRunTest, KeywordsOfOpenEndedAndRankingAnswers) {
    // One combination of the two keyword switches with its expected tables. The first index pair
    // in a cell is (0, position), so position 2 is the ranking question, whose ranks are searched
    // as text.
    struct Case {
        int16_t wordBoundary, multiple;
        std::vector<Cell3> cross;
        std::vector<Cell2> base;
    } cases[] = {
        // "Good price. Price fair" twice; "prices high" not on word boundaries; ranks "2  1" and
        // "1 2 3" each hold the word 1 once.
        {1, 1, {{0, 0, 0, 4}, {0, 1, 1, 2}, {0, 2, 2, 2}}, {{1, 0, 2}, {2, 0, 2}}},
        {1, 0, {{0, 0, 0, 4}, {0, 1, 1, 1}, {0, 2, 2, 2}}, {{1, 0, 1}, {2, 0, 2}}},
        {0, 1, {{0, 0, 0, 4}, {0, 1, 1, 3}, {0, 2, 2, 2}}, {{1, 0, 3}, {2, 0, 2}}},
    };
    // Following "price" through the cases: on word boundaries with repeats respondent 1 gives 2;
    // without repeats 1; off word boundaries with repeats "prices" adds one more, which makes 3.
    // The runs share one state, so the switches and widths are set anew for each case.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "wb=" << c.wordBoundary << " multi=" << c.multiple);
        t.select(tabulon::KindFrequency, {6, 4}, 3);
        t.setKeywords({"price", "1"});
        // Nine entries cover question numbers 1 to 8 with index 0 unused.
        t.state.rowLabelWidths.assign(9, 5);   // raised by the keyword window; the run leaves them
        t.state.matchWordBoundary = c.wordBoundary;
        t.state.countMultipleInstances = c.multiple;
        ASSERT_EQ(tabulon::runAnalysis(t.state), RunResult::Completed);
        expectBounds(t.state, {0, 2, 2}, {2, 0});
        expectTables(t.state, c.cross, c.base);
        // Unlike a comment run, a run over answers keeps the question's own keyword as its
        // heading.
        EXPECT_EQ(t.state.questionKeywords[6], "Remarks");
        EXPECT_EQ(t.state.rowLabelWidths[6], 5);
    }
}

// 256 respondents of one two-answer question: every third leaves it unanswered (171 answer).
SurveyBuilder manyRespondents() {
    // 256 is four times the 64 respondents between two looks at the clock, so the progress steps
    // come out as exact quarters.
    SurveyBuilder b;
    b.addQuestion(FixtureQuestion::singleChoice("Gender", "Gender?", {{"Male"}, {"Female"}}));
    for (int r = 1; r <= 256; ++r) {
        FixtureRespondent x;
        FixtureAnswerValue v;
        // 0 means unanswered. Of the rest, odd numbers answer 2 and even ones 1: respondent 1
        // gives 2, respondent 2 gives 1 and respondent 3 nothing. 85 of the 256 are multiples of
        // 3, which leaves 171.
        v.choice = r % 3 == 0 ? 0 : r % 2 + 1;
        x.answers = {{1, v}};
        b.addRespondent(x);
    }
    return b;
}

// A pass over many respondents: the window is updated and events run at the start and then
// only when the clock has moved on by the progress interval (checked every 64 respondents).
class AnalysisPassTest : public ::testing::Test {
protected:
    AnalysisPassTest() : t(manyRespondents()) {
        t.state.outputs.previewAnalysisReport = [this] { ++previews; };
        // The test clock moves on by a full interval per tick, so every look at it is due and the
        // visits to the event loop become predictable.
        t.host.msPerTick = core::PacedEventIntervalMs;
        t.select(tabulon::KindFrequency, {1});
    }
    OpenSurvey t;
    int previews = 0;
};

TEST_F(AnalysisPassTest, ProgressWindowCountsToAHundredPercentAndGivesTheMenusBack) {
    std::vector<std::string> shown;
    std::string atEnd;
    // This replaces the support code's handler and therefore has to record the calls itself. The
    // menus come back while the progress window is still loaded, the last moment at which its
    // final caption can be read.
    t.progress.setMainMenus = [&](int16_t show) {
        t.menuCalls.push_back(show);
        if (core::Status* s = t.Status.ifLoaded(); s && show == -1) atEnd = s->labelProcessingQuestion.caption();
    };
    t.host.onDoEvents = [&](int) {
        // Events can also run while the window is not up, so it is looked at only if loaded.
        if (core::Status* s = t.Status.ifLoaded()) {
            shown.push_back(s->labelProcessingQuestion.caption());
            EXPECT_EQ(s->caption(), "Analysis Report Status");
            EXPECT_EQ(s->labelProcessingStatus.caption(), "Processing Categories");
            EXPECT_TRUE(s->buttonCancelPrint.visible());
            EXPECT_FALSE(s->labelProcessingTopCat.visible());
            EXPECT_FALSE(s->labelProcessingSubCat.visible());
        }
    };
    ASSERT_EQ(tabulon::runAnalysis(t.state), RunResult::Completed);
    // The caption seen at a turn is the one set on the turn before it.
    EXPECT_EQ(shown, (std::vector<std::string>{"0%", " 0%", " 25%", " 50%", " 75%"}));
    EXPECT_EQ(atEnd, " 100%");
    EXPECT_FALSE(t.Status.isLoaded());
    EXPECT_EQ(t.menuCalls, (std::vector<int16_t>{0, -1}));
    EXPECT_FALSE(t.state.passRunning);
    EXPECT_EQ(t.survey.answers.noMoreRespondents, 0);
    EXPECT_EQ(t.state.crossCounts.at(0, 0, 0), 256);
    EXPECT_EQ(t.state.baseCounts.at(1, 0), 171);
}

TEST_F(AnalysisPassTest, CancelStopsThePassWithoutOutputAndTheNextRunStartsAfresh) {
    t.host.onDoEvents = [&](int turn) {
        // The third visit comes before respondent 129, so the respondents read so far stay counted
        // and currentRespondent stays at 128.
        if (turn == 3) t.Status->buttonCancelPrint.click();   // after 128 respondents
    };
    EXPECT_EQ(tabulon::runAnalysis(t.state), RunResult::Cancelled);
    EXPECT_EQ(previews, 0);
    EXPECT_FALSE(t.Status.isLoaded());
    EXPECT_EQ(t.menuCalls, (std::vector<int16_t>{0, -1}));
    EXPECT_EQ(t.state.crossCounts.at(0, 0, 0), 128);
    EXPECT_EQ(t.survey.answers.currentRespondent, 128);

    // Cancel before the first record.
    const int before = t.host.doEventsCalls();
    t.host.onDoEvents = [&](int turn) {
        if (turn == before + 1) t.Status->buttonCancelPrint.click();
    };
    EXPECT_EQ(tabulon::runAnalysis(t.state), RunResult::Cancelled);
    // The 128 left by the first cancelled run are gone, so the tables are cleared before the first
    // visit to the event loop.
    EXPECT_EQ(t.state.crossCounts.total(), 0);

    t.host.onDoEvents = nullptr;
    EXPECT_EQ(tabulon::runAnalysis(t.state), RunResult::Completed);
    EXPECT_EQ(t.state.crossCounts.at(0, 0, 0), 256);
    EXPECT_EQ(t.state.baseCounts.at(1, 0), 171);
    EXPECT_EQ(previews, 1);
}

TEST_F(AnalysisPassTest, ThePassVisitsTheEventLoopByTheClockNotPerRespondent) {
    // The clock is looked at before respondents 1, 65, 129, 193 and the final look past the last.
    struct Case {
        long long msPerTick;
        int visits;
    };
    // The start always gets a visit. A standing clock gives no more; at 20 ms a tick every second
    // look is due, the first, third and fifth; at 40 ms all five are. The expected visits
    // therefore depend on an interval above 20 and not above 40 ms.
    for (const Case& c : {Case{0, 1}, Case{20, 3}, Case{40, 5}}) {
        SCOPED_TRACE(c.msPerTick);
        t.host.msPerTick = c.msPerTick;
        int visits = 0;
        t.host.onDoEvents = [&](int) {
            if (t.Status.isLoaded()) ++visits;
        };
        ASSERT_EQ(tabulon::runAnalysis(t.state), RunResult::Completed);
        EXPECT_EQ(visits, c.visits);
        EXPECT_EQ(t.state.crossCounts.at(0, 0, 0), 256);   // every respondent counted all the same
    }
    // A Cancel waiting at the first visit stops the pass before any respondent is read.
    t.host.msPerTick = 0;
    t.host.onDoEvents = nullptr;
    // The click is queued before the run and delivered when the pass first lets events run. With
    // the clock standing still, that is the one visit there is.
    t.host.post([&] { t.Status->buttonCancelPrint.click(); });
    EXPECT_EQ(tabulon::runAnalysis(t.state), RunResult::Cancelled);
    EXPECT_EQ(t.state.crossCounts.at(0, 0, 0), 0);
}

TEST_F(AnalysisPassTest, ASecondRunDuringThePassIsRefused) {
    std::vector<RunResult> nested;
    // Starts a run from inside the event loop of the running one, as a user's click could. The
    // refusal must come before the shared tables are touched, or the outer run would not reach its
    // full 256.
    t.host.onDoEvents = [&](int turn) {
        if (turn == 2) nested.push_back(tabulon::runAnalysis(t.state));
    };
    EXPECT_EQ(tabulon::runAnalysis(t.state), RunResult::Completed);
    EXPECT_EQ(nested, std::vector<RunResult>{RunResult::Refused});
    EXPECT_EQ(t.state.crossCounts.at(0, 0, 0), 256);
}

TEST_F(AnalysisRunTest, NothingHappensWithoutAnActiveAnalysisOrWithAnUnsoundSelection) {
    t.select(tabulon::KindFrequency, {1});
    t.state.analysisActive = 0;
    EXPECT_EQ(tabulon::runAnalysis(t.state), RunResult::NotActive);
    // In turn: nothing selected, question 0, a ninth question in a survey of eight, and a negative
    // number.
    for (std::vector<int16_t> bad : {std::vector<int16_t>{}, {0}, {9}, {-1}}) {
        t.select(tabulon::KindFrequency, bad);
        EXPECT_EQ(tabulon::runAnalysis(t.state), RunResult::Refused);
    }
    // A cross table takes up to three questions; the fourth makes it refused although each number
    // is valid.
    t.select(tabulon::KindCrossTable, {1, 3, 8, 1});
    EXPECT_EQ(tabulon::runAnalysis(t.state), RunResult::Refused);
    t.select(tabulon::KindFrequency, {1}, 2);
    t.state.keywordCount = 5;   // more than the list holds
    EXPECT_EQ(tabulon::runAnalysis(t.state), RunResult::Refused);
    EXPECT_FALSE(t.Status.isLoaded());
    // Respondent 0 shows that the checks come before any record is read.
    EXPECT_EQ(t.survey.answers.currentRespondent, 0);
    EXPECT_EQ(previews, 0);
}

TEST_F(AnalysisRunTest, OtherOutputs) {
    int graphs = 0;
    t.state.outputs.showGraph = [&] { ++graphs; };
    t.select(tabulon::KindRanking, {4});
    // The output setting chooses which callback gets the finished tables, so the preview counter
    // must stay at 0 here.
    t.state.analysisOutput = tabulon::OutputChart;
    EXPECT_EQ(tabulon::runAnalysis(t.state), RunResult::Completed);
    EXPECT_EQ(graphs, 1);
    EXPECT_EQ(previews, 0);
    // There is no kind 4.
    t.select(4, {1});
    t.state.analysisOutput = tabulon::OutputPreview;
    EXPECT_EQ(tabulon::runAnalysis(t.state), RunResult::Refused);
    // Finishing shrinks both tables to a bound of 0 and clears the active flag, which is why the
    // next run answers NotActive and not Refused.
    t.state.finishAnalysis();
    EXPECT_EQ(t.state.crossCounts.upperBound(1), 0);
    EXPECT_EQ(t.state.baseCounts.upperBound(0), 0);
    EXPECT_EQ(t.state.analysisActive, 0);
    EXPECT_EQ(tabulon::runAnalysis(t.state), RunResult::NotActive);
}

// One analysis to print, with the dialog it should open: the frequency dialog when the flag is
// true, else the table dialog. The same flag decides which report is printed.
struct PrintCase {
    int16_t kind;
    std::vector<int16_t> questions;
    bool frequencyDialog;
};

TEST_F(AnalysisRunTest, PrintDialogChoiceAndCancel) {
    const PrintCase cases[] = {
        {tabulon::KindFrequency, {1, 3}, true},
        {tabulon::KindBanner, {1}, true},          // a one-question banner prints as a frequency
        {tabulon::KindCrossTable, {1}, true},
        {tabulon::KindBanner, {2, 1}, false},
        {tabulon::KindRanking, {4}, false},
        {tabulon::KindMultiField, {5}, false},
    };
    for (const PrintCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " of " << c.questions.size());
        for (bool accept : {false, true}) {
            // Declared inside the loop so that each combination of analysis and answer starts its
            // counts at 0.
            int frequencyDialogs = 0, tableDialogs = 0, frequencyReports = 0, tableReports = 0;
            tabulon::FrequencyPrintSetup seen;
            t.state.outputs.frequencyPrintDialog = [&](const tabulon::FrequencyPrintSetup& setup) {
                ++frequencyDialogs;
                // The setup is copied so that it can be checked after the run. It stays at its
                // defaults when the table dialog opens, hence the condition around those checks.
                seen = setup;
                EXPECT_EQ(t.state.fromQuestion, 1);
                EXPECT_EQ(t.state.toQuestion, static_cast<int32_t>(c.questions.size()));
                EXPECT_FALSE(t.Status.isLoaded());
                return accept;
            };
            t.state.outputs.tablePrintDialog = [&] { ++tableDialogs; return accept; };
            t.state.outputs.printFrequencyReport = [&] { ++frequencyReports; };
            t.state.outputs.printAnalysisTables = [&] { ++tableReports; };
            t.select(c.kind, c.questions);
            t.state.intervalCounts[1] = 2;
            t.state.intervalWidths[1] = 50.5f;
            t.state.includeTopTwo = -1;
            t.state.topTwoRating = 2;
            t.state.analysisOutput = tabulon::OutputPrint;
            // An accepted run leaves this at 5. Without the reset, a cancelled dialog in the next
            // case could not be told from one that read the records.
            t.survey.answers.currentRespondent = 0;
            const RunResult result = tabulon::runAnalysis(t.state);
            EXPECT_EQ(result, accept ? RunResult::Completed : RunResult::PrintCancelled);
            EXPECT_EQ(frequencyDialogs, c.frequencyDialog ? 1 : 0);
            EXPECT_EQ(tableDialogs, c.frequencyDialog ? 0 : 1);
            EXPECT_EQ(t.state.printDialogAccepted, accept ? -1 : 0);
            EXPECT_EQ(frequencyReports, accept && c.frequencyDialog ? 1 : 0);
            EXPECT_EQ(tableReports, accept && !c.frequencyDialog ? 1 : 0);
            // A cancelled dialog reads no record and shows no progress window.
            EXPECT_EQ(t.survey.answers.currentRespondent, accept ? 5 : 0);
            if (c.frequencyDialog) {
                EXPECT_EQ(seen.caption, "Print Frequency");
                // A single question is passed by its number; with several the value is 0.
                EXPECT_EQ(seen.rangeQuestion, c.questions.size() == 1 ? c.questions[0] : 0);
                EXPECT_TRUE(seen.topTwoChecked);
                EXPECT_EQ(seen.topTwoRating, 2);
            }
        }
    }
}

// Stored values outside their questions' ranges are counted as unanswered for that question and
// never reach a table cell.
TEST(AnalysisRunDamaged, ValuesOutsideTheirRangesAreSkipped) {
    SurveyBuilder b = smallSurvey();
    FixtureRespondent bad;
    // Stored numbers put in directly: answer 7 of 2, a rating of -1, a packed pair whose high half
    // is 5 where the scale answers end at 4, and slider step 70000 of 4.
    bad.rawValues = {{1, 7}, {3, -1}, {7, 5 * 65536 + 3}, {8, 70000}};
    FixtureAnswerValue r;
    r.ranks = {30, 1, 0};   // a rank above 24, then a sound one
    bad.answers[4] = r;
    b.addRespondent(bad);
    FixtureRespondent badDual;
    // This respondent's Gender answer is sound and must still count, which shows that a bad value
    // spoils its own question and not the whole respondent.
    badDual.rawValues = {{7, 1 * 65536 + 1}, {1, 2}};   // column 2 stored in column 1's range
    b.addRespondent(badDual);
    OpenSurvey t(b);

    t.select(tabulon::KindFrequency, {1, 3, 7, 8});
    ASSERT_EQ(tabulon::runAnalysis(t.state), RunResult::Completed);
    EXPECT_EQ(t.state.crossCounts.at(0, 0, 0), 6);
    EXPECT_EQ(t.state.baseCounts.at(1, 0), 4);         // the three sound ones and respondent 6
    // Female is chosen by respondents 2 and 6.
    EXPECT_EQ(t.state.crossCounts.at(0, 1, 2), 2);
    EXPECT_EQ(t.state.baseCounts.at(3, 0), 2);         // dual scale: respondents 1 and 3 only
    EXPECT_EQ(t.state.baseCounts.at(4, 0), 2);         // slider: 70000 skipped
    // The five are answer 7, rating -1, the two dual-scale pairs and slider 70000. The lower
    // figures in the later runs show that the count starts again with each run.
    EXPECT_EQ(t.state.skippedValues, 5);

    t.select(tabulon::KindBanner, {1, 7});
    ASSERT_EQ(tabulon::runAnalysis(t.state), RunResult::Completed);
    EXPECT_EQ(t.state.baseCounts.at(1, 0), 4);
    EXPECT_EQ(t.state.baseCounts.at(2, 0), 2);
    EXPECT_EQ(t.state.skippedValues, 3);               // 7 in q1, both bad dual-scale values

    // Respondent 6 has no slider answer, so it raises the Gender base to 4 but not the slider
    // base, which stays with respondents 1 and 2.
    t.select(tabulon::KindCrossTable, {1, 8});
    ASSERT_EQ(tabulon::runAnalysis(t.state), RunResult::Completed);
    EXPECT_EQ(t.state.baseCounts.at(1, 0), 4);
    EXPECT_EQ(t.state.baseCounts.at(2, 0), 2);

    t.select(tabulon::KindRanking, {4});
    ASSERT_EQ(tabulon::runAnalysis(t.state), RunResult::Completed);
    EXPECT_EQ(t.state.baseCounts.at(1, 0), 3);         // the damaged respondent's rank 1 counts
    // Item 2 keeps its sound rank 1 although item 1 of the same answer holds 30, so ranks are
    // checked one by one. Item 1 stays at its 2 counts from respondents 1 and 2.
    EXPECT_EQ(t.state.crossCounts.at(1, 2, 1), 1);
    EXPECT_EQ(t.state.crossCounts.at(1, 1, 0), 2);
    EXPECT_EQ(t.state.skippedValues, 1);
}

}  // namespace
