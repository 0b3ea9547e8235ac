// The report preview: every kind's lines for a small hand-checked survey, both percent bases, the
// chunking of long reports (More...) and the window hand-over.
#include "tabulon/analysis/report_preview.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/basic/basic.h"
#include "report_fixture.h"
#include "tabulon/analysis/table_printout.h"

namespace {

using report_testing::CountedSurvey;
using tabulon::RunResult;
using Lines = std::vector<std::string>;

std::string blanks(std::size_t n) { return std::string(n, ' '); }

// Splits one chunk into lines. Building a chunk also moves the resume position in the state when
// the report continues, so a second call may return the next part and not the same text.
Lines chunkLines(tabulon::AnalysisState& state) { return tabulon::reportLines(tabulon::buildPreviewChunk(state).text); }

class PreviewTest : public ::testing::Test {
protected:
    // GoogleTest builds a fresh fixture for each test, so counts and resume positions never carry
    // over. Respondent 4 answered nothing but still counts as eligible, which is why the reports
    // of this survey start with 4 and not 3.
    CountedSurvey t;
};

// Counts are padded on the left to 6 characters, percentages to 9 and answer codes to 7. The exact
// blanks matter because the tests below compare whole lines.
TEST(PreviewFields, RightAlignedFieldsKeepLongFiguresWhole) {
    EXPECT_EQ(tabulon::countField(42), "    42");
    EXPECT_EQ(tabulon::countField(1234567), "1234567");   // never cut to six digits
    EXPECT_EQ(tabulon::percentField(1, 2), "  50.00%");
    // A zero base gives 0.00% instead of a division by zero. The tests that fill the tables by
    // hand with zero counts depend on this.
    EXPECT_EQ(tabulon::percentField(3, 0), "   0.00%");
    EXPECT_EQ(tabulon::percentField(1, 1), " 100.00%");
    // A share above 100% is neither capped nor cut: 25 / 2 prints as 1250.00% and just fills the 9
    // characters.
    EXPECT_EQ(tabulon::percentField(25, 2), "1250.00%");
    EXPECT_EQ(tabulon::answerCodeField(12, 3), "   12-3");
}

// Runs the same two questions on both percent bases. Questions 1 and 2 were each answered by three
// of the four respondents and split 2 to 1, so one pair of expected percentages serves both
// blocks.
TEST_F(PreviewTest, FrequencyOfFixedChoiceAnswers) {
    struct Case {
        int16_t percentOfEligible;
        std::string twoThirds, oneThird;
    };
    // With 0 the base is the 3 who answered: 2 / 3 = 66.67% and 1 / 3 = 33.33%. With -1 it is the
    // 4 eligible: 2 / 4 = 50.00% and 1 / 4 = 25.00%.
    for (const Case& c : {Case{0, "  66.67%", "  33.33%"}, Case{-1, "  50.00%", "  25.00%"}}) {
        ASSERT_EQ(t.count(tabulon::KindFrequency, {1, 2}, c.percentOfEligible), RunResult::Completed);
        const Lines expected = {
            "4 Eligible Respondents",
            "3 Respondents Answered Question # 1",
            "Gender",
            "    1-1     2" + c.twoThirds + " Male",
            "    1-2     1" + c.oneThird + " Female",
            blanks(12) + "1  25.00% Missing Cases",   // always a share of the eligible respondents
            "",
            "3 Respondents Answered Question # 2",      // no keyword line without a keyword
            "    2-1     2" + c.twoThirds + " Yes",
            "    2-2     1" + c.oneThird + " No",
            blanks(12) + "1  25.00% Missing Cases",
            "",
        };
        t.state.startNewPreview();
        const tabulon::PreviewChunk chunk = tabulon::buildPreviewChunk(t.state);
        EXPECT_FALSE(chunk.continues);
        EXPECT_EQ(tabulon::reportLines(chunk.text), expected) << "percentOfEligible " << c.percentOfEligible;
        // The comparison above works on split lines and cannot see the line ends, so this one
        // checks the raw text: 22 characters of heading plus CR and LF make 24.
        EXPECT_EQ(chunk.text.substr(0, 24), "4 Eligible Respondents\r\n");
    }
    // The last question used stays the current one.
    EXPECT_EQ(t.survey.question.currentQuestion, 2);
}

// The two respondents who rated gave 3 and 1, so both ends of the scale show 1 / 2 = 50.00%. The
// fixture also passes the label Fair, but the middle row shows its number alone.
TEST_F(PreviewTest, RatingScaleRowsCarryTheEndLabels) {
    ASSERT_EQ(t.count(tabulon::KindFrequency, {5}), RunResult::Completed);
    const Lines lines = chunkLines(t.state);
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[3], "    5-1     1  50.00% 1 Poor");
    EXPECT_EQ(lines[4], "    5-2     0   0.00% 2");
    EXPECT_EQ(lines[5], "    5-3     1  50.00% 3 Good");
}

// The first question selected supplies the columns and the second the rows. Three respondents
// answered both: Male with Yes, Female with Yes, and Male with No.
TEST_F(PreviewTest, BannerBlock) {
    ASSERT_EQ(t.count(tabulon::KindBanner, {1, 2}), RunResult::Completed);
    // The line under the heading shares out the 3 matches: 2 / 3 Male and 1 / 3 Female. The rows
    // below take their column as base, so Yes is 1 / 2 = 50.00% under Male and 1 / 1 = 100.00%
    // under Female.
    const Lines expected = {
        "4 Eligible Respondents",
        "3 Respondents Answered Question # 1",
        "",
        "3 Matches of Q# 1 crossed by Q# 2",
        // the heading names the banner question; columns are 1 + 16 characters wide
        " 1 Gender-> Male" + blanks(13) + "Female",
        blanks(17) + "2  66.67%" + blanks(8) + "1  33.33%",
        "    2-1 Yes" + blanks(6) + "1  50.00%" + blanks(8) + "1 100.00%",
        "    2-2 No" + blanks(7) + "1  50.00%" + blanks(8) + "0   0.00%",
        "   Missing Cases" + blanks(6) + "0   0.00%" + blanks(6) + "0   0.00%",
        "",
    };
    EXPECT_EQ(chunkLines(t.state), expected);
    EXPECT_EQ(t.state.previewResumeBlock, 2);   // a new banner's block 1 is stored as 2

    // On the eligible base a cell is a share of its banner column.
    ASSERT_EQ(t.count(tabulon::KindBanner, {1, 2}, -1), RunResult::Completed);
    // Only the column totals move to the eligible base, 2 / 4 and 1 / 4. The cells keep the
    // figures of the first run, since their column is the base both times.
    const Lines lines = chunkLines(t.state);
    EXPECT_EQ(lines[5], blanks(17) + "2  50.00%" + blanks(8) + "1  25.00%");
    EXPECT_EQ(lines[6], "    2-1 Yes" + blanks(6) + "1  50.00%" + blanks(8) + "1 100.00%");
    EXPECT_EQ(lines[7], "    2-2 No" + blanks(7) + "1  50.00%" + blanks(8) + "0   0.00%");
}

// Covers the two heading forms missing from the block above. A banner question without a keyword
// is named by its number, and a row question with a keyword gets a line of its own, which moves
// its first row from index 6 to index 7.
TEST_F(PreviewTest, BannerHeadingOfAQuestionWithoutKeywordAndKeywordLine) {
    ASSERT_EQ(t.count(tabulon::KindBanner, {2, 6}), RunResult::Completed);
    const Lines lines = chunkLines(t.state);
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(lines[4].substr(0, 20), "Question  2 --> Yes ");
    EXPECT_EQ(lines[6], " 6 Age");
    EXPECT_EQ(lines[7].substr(0, 15), "    6-1 Young  ");
}

// Follows the tree of three questions: an answer to question 1, below it the answers to question
// 2, and below those the answers to question 5 with their own Missing Cases line.
TEST_F(PreviewTest, CrossTableTree) {
    ASSERT_EQ(t.count(tabulon::KindCrossTable, {1, 2, 5}), RunResult::Completed);
    // W = max(6 + 1, 3 + 2, 6 + 3) + 23 = 32: keywords start at column 35.
    const auto keyed = [](std::string line, const std::string& keyword) {
        // Pads the line to 34 characters so that the keyword starts in column 35. With an empty
        // keyword the blanks remain, which is what a question without a keyword must print.
        line.resize(34, ' ');
        return line + keyword;
    };
    const Lines lines = chunkLines(t.state);
    // A row's base is the row above it in the tree. Male is 2 / 3, Yes among the males 1 / 2, and
    // rating 3 among those 1 / 1. Respondent 3 said No and gave no rating, so that branch has 1 of
    // 1 under Missing Cases.
    const Lines expectedStart = {
        "4 Eligible Respondents",
        "3 Respondents Answered Question # 1",
        "3 Respondents Answered Question # 1 and 2",
        "2 Respondents Answered Question # 1 and 2 and 5",
        keyed("     1-1     2  66.67%  Male", "Gender"),
        keyed("      2-1     1  50.00%  Yes", ""),   // not trimmed: ends with its filling blanks
        keyed("        5-1     0   0.00%  1 Poor", "Service"),
        "        5-2     0   0.00%  2",
        "        5-3     1 100.00%  3 Good",
        blanks(16) + "0   0.00%  Missing Cases",
        keyed("      2-2     1  50.00%  No", ""),
        keyed("        5-1     0   0.00%  1 Poor", "Service"),
        "        5-2     0   0.00%  2",
        "        5-3     0   0.00%  3 Good",
        blanks(16) + "1 100.00%  Missing Cases",
        keyed("     1-2     1  33.33%  Female", "Gender"),
    };
    ASSERT_GE(lines.size(), expectedStart.size());
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + static_cast<long>(expectedStart.size())), expectedStart);
    // A group is one answer to question 1 with everything below it: 1 line, plus 2 answers to
    // question 2 with 1 + 3 + 1 lines each, makes 11. Two groups follow the 4 header lines.
    EXPECT_EQ(lines.size(), 4u + 2 * 11);   // no empty lines anywhere

    // On the eligible base each level is a share of the level above it.
    ASSERT_EQ(t.count(tabulon::KindCrossTable, {1, 2, 5}, -1), RunResult::Completed);
    // Only the top level changes, from 2 / 3 to 2 / 4. The lower levels already had the row above
    // as their base.
    const Lines eligible = chunkLines(t.state);
    EXPECT_EQ(eligible[4], keyed("     1-1     2  50.00%  Male", "Gender"));
    EXPECT_EQ(eligible[5], keyed("      2-1     1  50.00%  Yes", ""));
    EXPECT_EQ(eligible[8], "        5-3     1 100.00%  3 Good");
}

// No analysis is run here. The test sizes the tables and sets the selection, counts and label
// width by hand, so all figures are zero and only the text length decides where the chunk ends.
TEST_F(PreviewTest, ACrossTableContinuesWithItsHeaderLinesAndTheGroupThatDidNotFit) {
    t.state.sizeQuestionTables();
    t.state.analysisKind = tabulon::KindCrossTable;
    t.state.selectedQuestions = {0, 1, 2, 6, 0, 0};
    t.state.selectedCount = 3;
    t.state.crossCounts.resize({2, 2, 3});
    t.state.baseCounts.resize({3, 3});
    t.state.categoryCounts[1] = 3;
    t.state.categoryCounts[2] = t.state.categoryCounts[6] = 2;
    t.state.rowLabelWidths[1] = 3000;   // every keyed line is about 3000 characters: 5 per group
    t.state.startNewPreview();

    tabulon::PreviewChunk chunk = tabulon::buildPreviewChunk(t.state);
    ASSERT_TRUE(chunk.continues);
    // Row 3 is the third answer to question 1. Two groups of about 15000 characters fit and a
    // third does not, so it is held back whole instead of being split.
    EXPECT_EQ(t.state.previewResumeRow, 3);
    EXPECT_EQ(t.state.previewResumeBlock, 1);
    Lines lines = tabulon::reportLines(chunk.text);
    // With two answers each for questions 2 and 6 a group has 1 + 2 * (1 + 2 + 1) = 9 lines, and
    // the first chunk holds two groups below the 4 header lines.
    EXPECT_EQ(lines.size(), 4u + 2 * 9);
    chunk = tabulon::buildPreviewChunk(t.state);
    EXPECT_FALSE(chunk.continues);
    lines = tabulon::reportLines(chunk.text);
    // All 4 header lines are repeated before the remaining group, so each part of a cross table
    // can be read alone.
    ASSERT_EQ(lines.size(), 4u + 9);
    EXPECT_EQ(lines[0], "0 Eligible Respondents");
    EXPECT_EQ(lines[3], "0 Respondents Answered Question # 1 and 2 and 6");
    EXPECT_EQ(lines[4].substr(0, 22), "     1-3     0   0.00%");
}

// Respondent 1 ranked Tea 1 and Coffee 2 and left Juice out; respondent 2 ranked Coffee 1, Tea 2
// and Juice 3. The columns are ranks, so the third holds a single answer and one missing case.
TEST_F(PreviewTest, RankingBlock) {
    ASSERT_EQ(t.count(tabulon::KindRanking, {3}), RunResult::Completed);
    const std::string rank = blanks(5) + "Ranked  ";
    const Lines expected = {
        "4 Eligible Respondents",
        "2 Respondents Answered Question # 3",
        " 3 Order->" + blanks(4) + rank + "1" + rank + "2" + rank + "3",
        blanks(14) + "     2 100.00%     2 100.00%     1 100.00%",
        " 3 Order",
        "    3-1 Tea        1  50.00%     1  50.00%     0   0.00%",
        "    3-2 Coffee     1  50.00%     1  50.00%     0   0.00%",
        "    3-3 Juice      0   0.00%     0   0.00%     1 100.00%",
        "Missing Cases      0   0.00%     0   0.00%     1  50.00%",
        "",
    };
    EXPECT_EQ(chunkLines(t.state), expected);

    ASSERT_EQ(t.count(tabulon::KindRanking, {3}, -1), RunResult::Completed);
    const Lines lines = chunkLines(t.state);
    // With -1 the ranking base is the 2 respondents who answered the question, not the 4 eligible.
    // The third rank was given once, so its total drops from 1 / 1 to 1 / 2 = 50.00%, and Juice
    // drops with it.
    EXPECT_EQ(lines[3], blanks(14) + "     2 100.00%     2 100.00%     1  50.00%");
    EXPECT_EQ(lines[7], "    3-3 Juice      0   0.00%     0   0.00%     1  50.00%");
}

// The fixture groups by tens from 0. Work has 5 and 12, one in each interval. Play has 15 and an
// empty field; the empty field counts as a missing case, 1 of 2 respondents, while 15 is 1 / 1 of
// the values given.
TEST_F(PreviewTest, MultiFieldBlock) {
    ASSERT_EQ(t.count(tabulon::KindMultiField, {4}), RunResult::Completed);
    // Label column: rowLabelWidths 23 ("4-2   10 to 19" + 9) + 2.
    ASSERT_EQ(t.state.rowLabelWidths[4], 23);
    const Lines expected = {
        "4 Eligible Respondents",
        "2 Respondents Answered Question # 4",
        " 4 Split->" + blanks(15) + " Work" + blanks(12) + " Play",
        blanks(25) + "      2 100.00%  " + "      1 100.00%",
        "Grouping Interval",
        " 0 to 9" + blanks(18) + "      1  50.00%  " + "      0   0.00%",
        " 10 to 19" + blanks(16) + "      1  50.00%  " + "      1 100.00%",
        " Missing Cases" + blanks(11) + "      0   0.00%  " + "      1  50.00%",
        "",
    };
    EXPECT_EQ(chunkLines(t.state), expected);
}

// With 25 intervals of width 4 the label is only the start value, not a range such as 0 to 3. The
// test sets up the run itself because count() would overwrite the intervals with two groups of
// ten.
TEST_F(PreviewTest, MultiFieldIntervalLabelsOfManyGroups) {
    t.select(tabulon::KindMultiField, {4});
    t.state.intervalStarts[1] = 0.0f;
    t.state.intervalWidths[1] = 4.0f;
    t.state.intervalCounts[1] = 25;
    t.state.analysisOutput = tabulon::OutputPreview;
    ASSERT_EQ(tabulon::runAnalysis(t.state), RunResult::Completed);
    const Lines lines = chunkLines(t.state);
    ASSERT_GE(lines.size(), 8u);
    // The first ten characters lie within the label column, so trimming them leaves the whole
    // label; a range would show up here and fail.
    EXPECT_EQ(basic::rtrim(lines[5].substr(0, 10)), " 0");
    EXPECT_EQ(basic::rtrim(lines[6].substr(0, 10)), " 4");
    EXPECT_EQ(basic::rtrim(lines[7].substr(0, 10)), " 8");
}

// ---- chunks ----

// Two ranking-style blocks about questions 1 and 2 whose size is set by the label width and the
// keyword of question 2 (the keyword line grows by one character per keyword character).
void twoBlocks(tabulon::AnalysisState& s, std::size_t keywordLength, int16_t labelWidth = 3000) {
    s.analysisKind = tabulon::KindRanking;
    s.selectedQuestions = {0, 1, 2, 0, 0, 0};
    s.selectedCount = 2;
    s.crossCounts.resize({2, 24, 24});
    s.baseCounts.resize({2, 24});
    s.categoryCounts[1] = s.categoryCounts[2] = 2;
    s.rowLabelWidths[1] = s.rowLabelWidths[2] = labelWidth;
    s.questionKeywords[1] = "Gender";
    s.questionKeywords[2] = std::string(keywordLength, 'k');
    // Must come last in the setup: it sends the next chunk back to the first block, whatever an
    // earlier preview of the same state left behind.
    s.startNewPreview();
}

TEST_F(PreviewTest, BlocksEndingAtTheLimitFitAndOneMoreCharacterMovesTheBlock) {
    t.state.sizeQuestionTables();
    twoBlocks(t.state, 10);
    const std::size_t base = tabulon::buildPreviewChunk(t.state).text.size();
    ASSERT_LT(base, tabulon::PreviewChunkLimit);
    // One more keyword character makes the text one character longer, so the gap to the limit can
    // simply be added to the length. If the text with 10 characters were 100 short of the limit,
    // the exact length would be 110.
    const std::size_t exact = 10 + (tabulon::PreviewChunkLimit - base);
    // The keyword also stands in the heading, which must stay shorter than the label column.
    ASSERT_LT(exact, 2900u);

    twoBlocks(t.state, exact);
    tabulon::PreviewChunk chunk = tabulon::buildPreviewChunk(t.state);
    EXPECT_EQ(chunk.text.size(), tabulon::PreviewChunkLimit);
    EXPECT_FALSE(chunk.continues);

    // The limit itself still fits; one character more sends all of block 2 to the next chunk, not
    // just its last line. The resume position is therefore block 2, row 1.
    twoBlocks(t.state, exact + 1);
    chunk = tabulon::buildPreviewChunk(t.state);
    EXPECT_TRUE(chunk.continues);
    EXPECT_EQ(t.state.previewResumeBlock, 2);
    EXPECT_EQ(t.state.previewResumeRow, 1);
    const Lines first = tabulon::reportLines(chunk.text);
    EXPECT_EQ(first.back(), "");   // ends after block 1's empty line
    chunk = tabulon::buildPreviewChunk(t.state);
    EXPECT_FALSE(chunk.continues);
    const Lines second = tabulon::reportLines(chunk.text);
    EXPECT_EQ(second[0], "0 Eligible Respondents");
    EXPECT_EQ(second[1], "0 Respondents Answered Question # 2");
    EXPECT_EQ(t.state.previewResumeBlock, 2);   // left where it was by the last chunk
}

// When a single block exceeds the limit, it has to be cut between lines. The test joins the parts
// again and checks that no line is lost, repeated or broken.
TEST_F(PreviewTest, ABlockLongerThanAChunkIsShownInPartsOfWholeLines) {
    t.state.sizeQuestionTables();
    twoBlocks(t.state, 3, 20000);
    // The whole report as one text: the first chunk's top line, then every later chunk without it.
    Lines all;
    int chunks = 0;
    bool more = true;
    // The bound of 20 stops the test if the resume position ever fails to advance, which would
    // otherwise loop forever.
    while (more && chunks < 20) {
        const tabulon::PreviewChunk chunk = tabulon::buildPreviewChunk(t.state);
        ASSERT_LE(chunk.text.size(), tabulon::PreviewChunkLimit);
        const Lines lines = tabulon::reportLines(chunk.text);
        // Each chunk needs at least one line besides the repeated top line, or the report would
        // make no progress.
        ASSERT_GE(lines.size(), 2u) << "chunk " << chunks << " shows nothing of the report";
        EXPECT_EQ(lines[0], "0 Eligible Respondents");
        // Only the eligible line is dropped. A block continued in the middle does not repeat its
        // answered line or headings, unlike a cross table, so the joined text has exactly the
        // lines of the uncut report.
        all.insert(all.end(), lines.begin() + 1, lines.end());
        more = chunk.continues;
        ++chunks;
    }
    EXPECT_FALSE(more);
    // Two blocks of eight lines each (answered line, two headings, keyword line, two rows,
    // Missing Cases, empty line), every 20000-character line in a chunk of its own.
    EXPECT_EQ(all.size(), 16u);
    EXPECT_GT(chunks, 6);
    EXPECT_EQ(all[0], "0 Respondents Answered Question # 1");
    EXPECT_EQ(all[8], "0 Respondents Answered Question # 2");
    EXPECT_EQ(all[6].substr(0, 13), "Missing Cases");
    EXPECT_EQ(all[14].substr(0, 13), "Missing Cases");
    EXPECT_EQ(all[15], "");
}

// Frequency lists check the limit after adding a row, so a chunk may run over by its last row. The
// next chunk starts with that same row, which therefore appears twice.
TEST_F(PreviewTest, KeywordFrequencyContinuesWithTheRowThatEndedTheChunk) {
    t.select(tabulon::KindFrequency, {1}, 2);
    t.state.sizeQuestionTables();
    t.state.crossCounts.resize({0, 1, 115});
    t.state.baseCounts.resize({1, 0});
    t.state.categoryCounts[1] = 115;
    t.state.questionKeywords[1] = "Comment Analysis";
    // A row is 22 characters of figures, a 300-character label and its line end, so 115 rows come
    // to over 37000 characters and need a second chunk.
    for (int k = 1; k <= 115; ++k) t.survey.question.answerLabels[static_cast<std::size_t>(k)] = std::string(300, 'a' + k % 26);
    t.state.startNewPreview();

    tabulon::PreviewChunk chunk = tabulon::buildPreviewChunk(t.state);
    ASSERT_TRUE(chunk.continues);
    EXPECT_GT(chunk.text.size(), tabulon::FrequencyChunkLimit);
    const Lines first = tabulon::reportLines(chunk.text);
    // Rows start at 1 below three header lines, so the number of rows shown is also the number of
    // the last row.
    const int lastRow = static_cast<int>(first.size()) - 3;   // top, heading and keyword lines
    EXPECT_EQ(first[1], "0 Keyword Matches for Question # 1");
    EXPECT_EQ(first[2], "Comment Analysis");
    EXPECT_EQ(t.state.previewResumeRow, lastRow);
    EXPECT_EQ(t.state.previewResumeQuestion, 1);
    // Without the last row the text was within the limit.
    EXPECT_LE(chunk.text.size() - first.back().size() - 2, tabulon::FrequencyChunkLimit);

    chunk = tabulon::buildPreviewChunk(t.state);
    EXPECT_FALSE(chunk.continues);
    const Lines second = tabulon::reportLines(chunk.text);
    EXPECT_EQ(second[1], "0 Keyword Matches for Question # 1");
    EXPECT_EQ(second[2], "Comment Analysis");
    EXPECT_EQ(second[3], first.back());
    EXPECT_EQ(second.back().substr(0, 21), "  1-115     0   0.00%");
    // The second chunk has three header lines and the rows from the repeated one to 115. If the
    // first ended at row 100, that would be 16 rows and 19 lines.
    EXPECT_EQ(second.size(), 3u + (115 - lastRow + 1));   // no Missing Cases line for keywords
}

// A keyword list is not an answer list: every keyword has its row (far more than a question's
// 115 answers), the rows of all chunks add up to the heading's total, and More... goes on until
// the last keyword.
TEST_F(PreviewTest, KeywordListsShowEveryKeywordWhateverTheirNumber) {
    for (const int n : {116, 242, 999}) {
        SCOPED_TRACE(std::to_string(n) + " keywords");
        t.select(tabulon::KindFrequency, {1}, 2);
        t.state.sizeQuestionTables();
        std::vector<std::string> words;
        // One keyword near the end, at n - 7, is given far more matches than the rest, so a list
        // cut short would visibly miss part of the total.
        for (int k = 1; k <= n; ++k) words.push_back(k == n - 7 ? "price" : "keyword number " + std::to_string(k));
        t.setKeywords(words);
        t.state.crossCounts.resize({0, 1, n});
        t.state.baseCounts.resize({1, 0});
        t.state.categoryCounts[1] = static_cast<int16_t>(n);
        t.state.questionKeywords[1] = "Comment Analysis";
        long long total = 0;
        for (int k = 1; k <= n; ++k) {
            // The other keywords get 0 to 3 matches in turn. For 116 keywords that is 29 * 6 =
            // 174; keyword 109 has 229 in place of 1, so the total is 402.
            const int matches = k == n - 7 ? 229 : k % 4;
            for (int i = 0; i < matches; ++i) t.state.crossCounts.add(0, 1, k);
            total += matches;
        }
        // The base holds matches, not respondents. It supplies the heading's total and is what the
        // percentages divide by.
        for (long long i = 0; i < total; ++i) t.state.baseCounts.add(1, 0);
        t.state.startNewPreview();

        std::map<int, std::string> rows;   // row number -> its line (a row that ends a chunk opens the next)
        int chunks = 0;
        for (bool more = true; more && chunks < 20; ++chunks) {
            const tabulon::PreviewChunk chunk = tabulon::buildPreviewChunk(t.state);
            more = chunk.continues;
            const Lines lines = tabulon::reportLines(chunk.text);
            ASSERT_GE(lines.size(), 3u);
            EXPECT_EQ(lines[1], std::to_string(total) + " Keyword Matches for Question # 1");
            for (std::size_t i = 3; i < lines.size(); ++i) {
                const int row = std::stoi(lines[i].substr(lines[i].find('-') + 1));
                // A row met for the first time is stored. One met again must be the row repeated
                // at a chunk border, so its text has to be identical.
                EXPECT_TRUE(rows.emplace(row, lines[i]).second || rows[row] == lines[i]) << lines[i];
            }
        }
        // Rows here are at most 43 characters with their line end, so 242 keywords stay near 10000
        // characters, while 999 come to about 43000 and pass the limit.
        EXPECT_EQ(chunks > 1, n == 999) << "More... exactly when the list runs past one chunk";
        ASSERT_EQ(static_cast<int>(rows.size()), n);
        EXPECT_EQ(rows.begin()->first, 1);
        EXPECT_EQ(rows.rbegin()->first, n);
        long long shown = 0;
        // The count follows the 7-character answer code and is 6 characters wide, hence the
        // substring. Adding up the stored rows counts a row repeated at a chunk border once.
        for (const auto& [row, line] : rows) shown += std::stoll(line.substr(7, 6));
        EXPECT_EQ(shown, total);
        EXPECT_EQ(rows[n - 7], tabulon::answerCodeField(1, n - 7) + "   229" +
                                   tabulon::percentField(229, static_cast<int32_t>(total)) + " price");
    }
}

// ---- the window ----

class FakeWindow : public tabulon::PreviewWindow {
public:
    void setCaption(const std::string& c) override { caption = c; }
    void setReportText(const std::string& t) override { text = t; }
    void setMoreVisible(bool v) override { more = v; }
    void showModeless() override { ++shown; }
    void withdraw() override { ++withdrawn; }
    std::string caption, text;
    // Starts as true so that a test expecting false proves that the preview really switched the
    // button off.
    bool more = true;
    int shown = 0, withdrawn = 0;
};

// The source changes the caption only for the frequency kind; a cross table with source 3 keeps
// its plain name. No run is needed, since the caption depends on state set here.
TEST_F(PreviewTest, CaptionsOfEveryKind) {
    struct Case {
        int16_t kind, source;
        std::string caption;
    };
    for (const Case& c : {Case{1, 1, "Banner Analysis Results"}, Case{2, 3, "Cross Table Analysis Results"},
                          Case{3, 1, "Frequency Analysis Results"}, Case{3, 2, "Comment Frequency Analysis Results"},
                          Case{3, 3, "Open Ended Frequency Analysis Results"}, Case{5, 1, "Ranking Analysis Results"},
                          Case{6, 1, "Multi-Field Analysis Results"}}) {
        t.state.analysisKind = c.kind;
        t.survey.analysisSource = c.source;
        EXPECT_EQ(tabulon::previewCaption(t.state), c.caption);
    }
}

// The window is connected before the run because runAnalysis itself delivers the preview. A report
// that fits in one chunk raises no message, and the mouse pointer is back to its default
// afterwards.
TEST_F(PreviewTest, RunHandsTheReportToTheWindow) {
    FakeWindow window;
    tabulon::connectReportOutputs(t.state, &window, nullptr, nullptr);
    ASSERT_EQ(t.count(tabulon::KindFrequency, {1}), RunResult::Completed);
    EXPECT_EQ(window.caption, "Frequency Analysis Results");
    EXPECT_EQ(window.shown, 1);
    EXPECT_FALSE(window.more);
    EXPECT_EQ(window.text.substr(0, 24), "4 Eligible Respondents\r\n");
    EXPECT_TRUE(t.host.msgBoxes().empty());
    EXPECT_EQ(t.host.pointer(), forms::Pointer::Default);
}

TEST_F(PreviewTest, ALongReportAsksForMoreAndMoreStartsAtTheNextBlock) {
    FakeWindow window;
    t.state.sizeQuestionTables();
    twoBlocks(t.state, 10, 4000);
    // Each block is about 20000 characters: one per chunk.
    t.host.expectMsgBox("Preview Information",
                        "Analysis report too large for preview screen.\r\nClick on More... to review next part of report.",
                        forms::MsgResult::OK);
    // The message has to be expected before this call, which raises it because a second part
    // remains. The next call shows the last part, hides More... and expects no message.
    tabulon::previewAnalysisReport(t.state, window);
    EXPECT_TRUE(window.more);
    EXPECT_EQ(window.caption, "Ranking Analysis Results");
    EXPECT_EQ(tabulon::reportLines(window.text)[1], "0 Respondents Answered Question # 1");
    tabulon::previewAnalysisReport(t.state, window);
    EXPECT_FALSE(window.more);
    EXPECT_EQ(tabulon::reportLines(window.text)[1], "0 Respondents Answered Question # 2");
    // Each part is shown through the same window again, so two parts make two calls to show it.
    EXPECT_EQ(window.shown, 2);
    // A new preview starts again at the first block.
    t.state.startNewPreview();
    t.host.expectMsgBox("Preview Information",
                        "Analysis report too large for preview screen.\r\nClick on More... to review next part of report.",
                        forms::MsgResult::OK);
    tabulon::previewAnalysisReport(t.state, window);
    EXPECT_EQ(tabulon::reportLines(window.text)[1], "0 Respondents Answered Question # 1");
}

}  // namespace
