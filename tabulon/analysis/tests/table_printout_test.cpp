// The printed analysis reports on the recording printer (characters 120 twips wide, lines 240
// high at the default 10 points; its page lines leave out empty lines): the page header, the banner, cross table, ranking and
// multi-field tables, page breaks at the line budget and a printer error in mid-report.
#include "tabulon/analysis/table_printout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/basic/basic.h"
#include "report_fixture.h"

namespace {

using report_testing::CountedSurvey;
using tabulon::RunResult;
using Lines = std::vector<std::string>;

// Makes the gaps in expected lines countable: with characters 120 twips wide, blanks(21) puts the
// next text at x = 2520.
std::string blanks(std::size_t n) { return std::string(n, ' '); }

// Fixture shared by the report tests. Its settings switch the return address and the top and right
// margins off, so x and y can be worked out from character counts alone; tests that need a margin
// or another page length set it before printing. The transcript is cleared so that each test
// starts with no recorded output.
class TablePrintTest : public ::testing::Test {
protected:
    TablePrintTest() {
        settings.linesPerPage = 60;
        settings.includeReturnAddress = 0;
        settings.printTop = 0;
        settings.printRight = 0;
        printer().clearTranscript();
    }
    print::RecordingPrinter& printer() { return t.host.recordingPrinter(); }
    // Columns: row labels 15 characters wide, then data columns of 17 characters.
    void bannerColumns(int columns) {
        // Entries 1 to columns + 1 are filled, one more than there are data columns, so the last
        // column also has a right edge. With two columns the entries are 1800, 3840 and 5880; the
        // others stay 0.
        t.state.columnPositions.assign(117, 0.0f);
        for (int c = 1; c <= columns + 1; ++c)
            t.state.columnPositions[static_cast<std::size_t>(c)] = 1800.0f + 2040.0f * static_cast<float>(c - 1);
    }
    tabulon::TablePrintResult print() { return tabulon::printAnalysisTables(t.state, settings, printer()); }
    // The page each line starting with `prefix` stands on, in order.
    std::vector<int> pagesOf(const std::string& prefix) {
        // Looks at the last recorded document only. The text may stand anywhere in a line, which
        // the page break test needs because a count is printed before " Matches of". A page with
        // two hits is listed twice, as in {1, 2, 2}.
        std::vector<int> pages;
        const int count = printer().documents().back().pages;
        for (int p = 1; p <= count; ++p)
            for (const std::string& line : printer().pageLines(p))
                if (line.find(prefix) != std::string::npos) pages.push_back(p);
        return pages;
    }

    CountedSurvey t;
    vantrel::PrintSettings settings;
};

// ---- page header ----

TEST_F(TablePrintTest, PageOneHeaderWithTheCompanyAddress) {
    // The title is padded on both sides. Centring must use the trimmed 14 characters, otherwise
    // the x expected below would be shifted by the blanks.
    t.survey.surveyHeader.surveyTitle = "  Fixture survey" + blanks(44);
    t.survey.surveyHeader.addressLines = {"Fixture Company", "1 Test Road", blanks(40), "Town"};
    settings.includeReturnAddress = 1;
    settings.printTop = 720;
    settings.printRight = 240;
    t.state.analysisKind = tabulon::KindBanner;
    t.state.pageNumber = 0;
    // Any count at or above linesPerPage (60 here) makes the header act; page number 0 marks a
    // report that has printed nothing yet.
    t.state.lineCount = 500;
    tabulon::printAnalysisPageHeader(t.state, settings, printer());
    EXPECT_EQ(t.state.pageNumber, 1);
    EXPECT_EQ(t.state.lineCount, 6);   // title, empty line, company, two non-empty lines, empty line

    // The six items are the title, "Page ", the number and three address lines; the all-blank
    // third address line adds neither an item nor a row.
    const auto items = printer().items();   // empty lines leave no item
    ASSERT_EQ(items.size(), 6u);
    // Centred on the printable width (11640), bold and underlined.
    EXPECT_EQ(items[0].text, "Fixture survey");
    // 14 characters take 1680 twips, so the title starts at (11640 - 1680) / 2 = 4980.
    EXPECT_DOUBLE_EQ(items[0].x, (11640 - 14 * 120) / 2.0);
    EXPECT_DOUBLE_EQ(items[0].y, 720);
    EXPECT_TRUE(items[0].bold && items[0].underline);
    // Placed by the width of "Page : 1 ", printed as "Page" and a number item.
    EXPECT_EQ(items[1].text, "Page ");
    // 11640 less the right margin of 240 and nine characters (1080) gives 10320. The measured text
    // has a colon that is not printed, so the two printed items together are one character shorter
    // than the space kept for them.
    EXPECT_DOUBLE_EQ(items[1].x, 11640 - 240 - 9 * 120);
    EXPECT_FALSE(items[1].bold || items[1].underline);
    EXPECT_EQ(items[2].text, " 1 ");
    EXPECT_EQ(items[3].text, "Fixture Company");
    EXPECT_DOUBLE_EQ(items[3].x, (11640 - 15 * 120) / 2.0);
    EXPECT_DOUBLE_EQ(items[3].y, 720 + 2 * 240);   // under an empty line
    EXPECT_EQ(items[4].text, "1 Test Road");
    EXPECT_EQ(items[5].text, "Town");
    // Counting rows from the title as 0, the company is on row 2, the road on 3 and the town on 4,
    // so y = 720 + 960 = 1680. A row kept for the blank address line would push the town down to
    // 1920.
    EXPECT_DOUBLE_EQ(items[5].y, 720 + 4 * 240);
    printer().printLine("next");
    EXPECT_DOUBLE_EQ(printer().items().back().y, 720 + 6 * 240);   // after the closing empty line
    EXPECT_EQ(printer().documents().back().pages, 1);   // page 1 needs no page feed
    EXPECT_FALSE(printer().fontBold());
}

// The expected counts add up from parts: 2 lines for the title and the empty line below it, 1 more
// on page 1, 1 for the column heads of kind 3, and the address on page 1 when include is 1. Case
// six is 2 + 1 + 1 + 3 address lines = 7, and the last case, on page 5, is 2 + 1 = 3.
TEST_F(TablePrintTest, LinesTheHeaderCounts) {
    struct Case {
        int16_t include;
        std::array<std::string, 4> address;
        int16_t kind;
        int16_t pageBefore;
        int16_t lineCount;
    };
    const std::vector<Case> cases = {
        {0, {"Co", "A", "B", "C"}, 1, 0, 3},
        {2, {"Co", "A", "B", "C"}, 5, 0, 3},     // only 1 prints the address
        {1, {"", "", "", ""}, 1, 0, 4},          // an empty company line is still printed and counted
        {1, {"Co", "A", "", "C"}, 1, 0, 6},
        {0, {"Co", "A", "B", "C"}, 3, 0, 4},     // the frequency report's column heads
        {1, {"Co", "A", "B", ""}, 3, 0, 7},
        {1, {"Co", "A", "B", "C"}, 1, 1, 2},     // later pages never show the address
        {1, {"Co", "A", "B", "C"}, 3, 4, 3},
    };
    for (const Case& c : cases) {
        settings.includeReturnAddress = c.include;
        t.survey.surveyHeader.addressLines = c.address;
        t.state.analysisKind = c.kind;
        t.state.pageNumber = c.pageBefore;
        t.state.lineCount = 500;
        tabulon::printAnalysisPageHeader(t.state, settings, printer());
        EXPECT_EQ(t.state.lineCount, c.lineCount) << "include " << c.include << " kind " << c.kind << " page "
                                                  << c.pageBefore + 1;
        EXPECT_EQ(t.state.pageNumber, c.pageBefore + 1);
        // Drops the document this case opened, so the next one does not carry on printing below
        // it.
        printer().abortDoc();
    }
}

TEST_F(TablePrintTest, HeaderActsOnlyWhenThePageIsFull) {
    t.state.analysisKind = tabulon::KindBanner;
    t.state.pageNumber = 1;
    // One line short of the budget of 60: the header must leave the count alone and must not even
    // open a document.
    t.state.lineCount = 59;
    tabulon::printAnalysisPageHeader(t.state, settings, printer());
    EXPECT_EQ(t.state.lineCount, 59);
    EXPECT_FALSE(printer().documentOpen());

    t.state.lineCount = 60;   // reaching the budget starts a page, with a page feed after page 1
    // Printing something first opens the document on page 1, so the page feed that follows can be
    // seen as a second page.
    printer().print("x");
    tabulon::printAnalysisPageHeader(t.state, settings, printer());
    EXPECT_EQ(t.state.pageNumber, 2);
    EXPECT_EQ(printer().documents().back().pages, 2);
}

TEST_F(TablePrintTest, FrequencyHeadsFollowTheFrequencyColumns) {
    t.state.analysisKind = tabulon::KindFrequency;
    // Entries 3 and 4 are the ones the frequency heads read: the count column and the column of
    // response options.
    t.state.columnPositions[3] = 3000;
    t.state.columnPositions[4] = 4800;
    settings.printLeft = 600;
    t.state.pageNumber = 1;
    t.state.lineCount = 500;
    tabulon::printAnalysisPageHeader(t.state, settings, printer());
    const auto items = printer().items();
    ASSERT_GE(items.size(), 3u);
    // The heads are the last three items, so counting from the end keeps the test independent of
    // how many items the title line leaves.
    const auto& number = items[items.size() - 3];
    const auto& frequencies = items[items.size() - 2];
    const auto& options = items[items.size() - 1];
    EXPECT_EQ(number.text, "Number");
    EXPECT_DOUBLE_EQ(number.x, 600);
    EXPECT_TRUE(number.bold && number.underline);
    EXPECT_EQ(frequencies.text, "Frequencies");
    // "Frequencies" (11 characters) is longer than "100.00%" (7), so to end at the same edge it
    // starts left of its column, at 3000 + 840 - 1320 = 2520.
    EXPECT_DOUBLE_EQ(frequencies.x, 3000 + 7 * 120 - 11 * 120);   // ends where "100.00%" would
    EXPECT_EQ(options.text, "Response Options");
    EXPECT_DOUBLE_EQ(options.x, 4800);
}

// ---- tables ----

TEST_F(TablePrintTest, BannerTable) {
    // Question 1 gives the columns and question 2 the rows. Three of the four respondents answered
    // question 1, two Male and one Female, hence totals of 66.67% and 33.33%. The row cells use
    // the column total as base: one Yes among two men is 50.00%, one among one woman is 100.00%.
    ASSERT_EQ(t.count(tabulon::KindBanner, {1, 2}), RunResult::Completed);
    bannerColumns(2);
    ASSERT_EQ(print(), tabulon::TablePrintResult::Printed);
    const Lines lines = printer().pageLines(1);
    const Lines expected = {
        "4 Eligible Respondents",
        "3 Respondents Answered Question # 1",
        "3 Matches of Q# 1 crossed by Q# 2",
        " 1  Gender" + blanks(5) + "Male" + blanks(13) + "Female",
        blanks(21) + "2" + blanks(3) + "66.67%" + blanks(7) + "1" + blanks(3) + "33.33%",
        "2  ",
        "2-1   Yes" + blanks(12) + "1" + blanks(3) + "50.00%" + blanks(7) + "1" + blanks(2) + "100.00%",
        "2-2   No" + blanks(13) + "1" + blanks(3) + "50.00%" + blanks(7) + "0" + blanks(4) + "0.00%",
        "Missing Cases" + blanks(8) + "0" + blanks(4) + "0.00%" + blanks(7) + "0" + blanks(4) + "0.00%",
    };
    // The extra line is the title line of the page header, which is left out of the comparison.
    ASSERT_EQ(lines.size(), 1 + expected.size());
    EXPECT_EQ(Lines(lines.begin() + 1, lines.end()), expected);
    EXPECT_EQ(printer().endedDocuments(), 1);
    EXPECT_EQ(t.state.pageNumber, 1);
    // Heading 3, opening lines 3, block: empty 1, matches 1, row question 2, rows 2, missing 1.
    EXPECT_EQ(t.state.lineCount, 13);
    EXPECT_EQ(t.survey.question.currentQuestion, 2);   // the question last used for labels
}

TEST_F(TablePrintTest, BannerCellsEndAtTheColumnEdges) {
    // The additional argument -1 moves the totals to the base of all eligible respondents, so two
    // men are 50.00% of 4 instead of 66.67% of 3.
    ASSERT_EQ(t.count(tabulon::KindBanner, {1, 2}, -1), RunResult::Completed);
    bannerColumns(2);
    ASSERT_EQ(print(), tabulon::TablePrintResult::Printed);
    // Totals line on the eligible base: 2 of 4 and 1 of 4.
    const auto items = printer().items();
    // Returns the first item whose whole text matches. The totals line is printed before the row
    // cells, so a percentage that occurs again further down is still taken from the totals.
    auto find = [&](const std::string& text) {
        for (const auto& it : items)
            if (it.text == text) return it;
        return print::PrintedItem{};
    };
    // Percentages are right-aligned: 1800 + 1920 is the edge at 3720, and six characters (720)
    // before it gives 3000.
    EXPECT_DOUBLE_EQ(find("50.00%").x, 1800 + 2 * 960 - 6 * 120);
    EXPECT_DOUBLE_EQ(find("25.00%").x, 3840 + 2 * 960 - 6 * 120);
    EXPECT_DOUBLE_EQ(find("Female").x, 3840);
}

TEST_F(TablePrintTest, BlocksStartANewPageWhenTheirReservationReachesTheBudget) {
    // Blocks: question 2 (2 rows, 7 lines), 6 (2 rows, 7 lines), 5 (3 rows, 8 lines); page 1
    // holds 6 lines before the first block.
    struct Case {
        int16_t linesPerPage;
        std::vector<int> pages;   // of the three blocks
        int total;
    };
    // A block moves to a new page when the lines so far plus its own reach the budget. With 20
    // lines the first block ends at 6 + 7 = 13, and 13 + 7 = 20 sends the second to page 2; with
    // 21 it still fits, but 20 + 8 does not. A later page starts at 2 lines, so 2 + 7 + 8 = 17
    // keeps two blocks together under 20 but not under 14. With a budget of 2 the heading of a
    // later page already reaches it, so the block pages are two apart.
    for (const Case& c : {Case{14, {1, 2, 3}, 3}, Case{20, {1, 2, 2}, 2}, Case{21, {1, 1, 2}, 2},
                          Case{2, {3, 5, 7}, 7}}) {   // the heading alone fills a page: heading-only pages
        ASSERT_EQ(t.count(tabulon::KindBanner, {1, 2, 6, 5}), RunResult::Completed);
        bannerColumns(2);
        settings.linesPerPage = c.linesPerPage;
        printer().clearTranscript();
        ASSERT_EQ(print(), tabulon::TablePrintResult::Printed);
        EXPECT_EQ(pagesOf(" Matches of Q# 1 crossed by Q# "), c.pages) << "linesPerPage " << c.linesPerPage;
        EXPECT_EQ(printer().documents().back().pages, c.total) << "linesPerPage " << c.linesPerPage;
        EXPECT_EQ(t.state.pageNumber, c.total);
        // Every page starts with the title.
        for (int p = 1; p <= c.total; ++p) EXPECT_EQ(basic::trim(printer().pageLines(p)[0]).substr(0, 14), "Fixture survey");
    }
}

TEST_F(TablePrintTest, CrossTableBlocks) {
    // Question 1 splits the table into one block per answer, question 2 gives the columns of each
    // block and question 5 its rows.
    ASSERT_EQ(t.count(tabulon::KindCrossTable, {1, 2, 5}), RunResult::Completed);
    bannerColumns(2);
    ASSERT_EQ(print(), tabulon::TablePrintResult::Printed);
    const Lines lines = printer().pageLines(1);
    // Five lines stand before the blocks, and each of the two blocks prints eight non-empty ones:
    // heading, column heads, totals, row question, three rows and the missing cases. That makes 5
    // + 2 x 8 = 21.
    ASSERT_EQ(lines.size(), 21u);
    EXPECT_EQ(lines[1], "4 Eligible Respondents");
    EXPECT_EQ(lines[4], "2 Respondents Answered Question # 1 and 2 and 5");
    // The block heading takes its percentage from everyone who answered question 1: two men of
    // three respondents, not of the two who answered all three questions.
    EXPECT_EQ(lines[5], "1-1   Gender  (Male)   2   66.67%");
    EXPECT_EQ(lines[6], "Question  2->" + blanks(2) + "Yes" + blanks(14) + "No");
    EXPECT_EQ(lines[7], blanks(21) + "1" + blanks(3) + "50.00%" + blanks(7) + "1" + blanks(3) + "50.00%");
    EXPECT_EQ(lines[8], "5  Service");
    // Nobody in Male / No answered question 5: a base of 0 prints 0.00%.
    EXPECT_EQ(lines[9], "5-1   1 Poor" + blanks(9) + "0" + blanks(4) + "0.00%" + blanks(7) + "0" + blanks(4) + "0.00%");
    EXPECT_EQ(lines[11], "5-3   3 Good" + blanks(9) + "1" + blanks(2) + "100.00%" + blanks(7) + "0" + blanks(4) + "0.00%");
    // Missing cases are measured against the totals line of the block. The one man who chose No
    // gave no answer to question 5, so that column shows 1 of 1.
    EXPECT_EQ(lines[12], "Missing Cases" + blanks(8) + "0" + blanks(4) + "0.00%" + blanks(7) + "1" + blanks(2) + "100.00%");
    EXPECT_EQ(lines[13], "1-2   Gender  (Female)   1   33.33%");
    // Heading 3, opening lines 1, each block 10 (its column heading line counted).
    EXPECT_EQ(t.state.lineCount, 24);
}

TEST_F(TablePrintTest, RankingTable) {
    // Each rank is a column: question 3 has three answers to rank and so needs three data columns.
    ASSERT_EQ(t.count(tabulon::KindRanking, {3}), RunResult::Completed);
    bannerColumns(3);
    ASSERT_EQ(print(), tabulon::TablePrintResult::Printed);
    const Lines lines = printer().pageLines(1);
    // Title, two opening lines, the heading with its totals line, the row question, three answers
    // and the missing cases make ten printed lines.
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[1], "4 Eligible Respondents");
    EXPECT_EQ(lines[2], "2 Respondents Answered Question # 3");
    EXPECT_EQ(lines[5], "3  Order");
    // Headings and percents end one blank further right: at column + 2 x 960 + 120.
    for (const auto& it : printer().items()) {
        if (it.text == "Ranked  1") {
            EXPECT_DOUBLE_EQ(it.x, 1800 + 2040 - 9 * 120);
        }
        if (it.text == "Ranked  3") {
            EXPECT_DOUBLE_EQ(it.x, 1800 + 2 * 2040 + 2040 - 9 * 120);
        }
    }
    // Two respondents gave a first rank and one of them chose Tea, hence 50.00%. The gaps differ
    // from the banner table by one blank because the percentages end one character further right.
    EXPECT_EQ(lines[6], "3-1   Tea" + blanks(12) + "1" + blanks(4) + "50.00%" + blanks(6) + "1" + blanks(4) + "50.00%" +
                            blanks(6) + "0" + blanks(5) + "0.00%");
    // Only one respondent gave a third rank, so the other counts as missing there: 1 of the 2 who
    // answered the question, although the total of that column is 1.
    EXPECT_EQ(lines[9], "Missing Cases" + blanks(8) + "0" + blanks(5) + "0.00%" + blanks(6) + "0" + blanks(5) +
                             "0.00%" + blanks(6) + "1" + blanks(4) + "50.00%");
    // Heading 3, eligible line 1, block: 1 + 1 + 2 + 3 rows + 1.
    EXPECT_EQ(t.state.lineCount, 12);
}

TEST_F(TablePrintTest, RankingColumnHeadingLine) {
    // Checks the two lines that RankingTable skips, the heading with the rank names and the totals
    // below it.
    ASSERT_EQ(t.count(tabulon::KindRanking, {3}), RunResult::Completed);
    bannerColumns(3);
    ASSERT_EQ(print(), tabulon::TablePrintResult::Printed);
    const Lines lines = printer().pageLines(1);
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[3].substr(0, 9), " 3  Order");
    // The totals: rank columns of 2, 2 and 1 answers, each 100% of its own total.
    EXPECT_EQ(lines[4], blanks(21) + "2" + blanks(3) + "100.00%" + blanks(6) + "2" + blanks(3) + "100.00%" + blanks(6) +
                            "1" + blanks(3) + "100.00%");
}

TEST(PrintedIntervals, TextOfAGroup) {
    struct Case {
        int group;
        float start, width;
        int groups;
        std::string text;
    };
    // Bounds are printed as whole numbers, and a group ends one below the printed start of the
    // next. With start 1 and width 2.5 the second group begins at 3.5, shown as 4, so the first
    // reads "1 to 3". Up to 20 groups show both bounds; from 21 on only the start is printed,
    // which is why the third group of width 4 is "8 to 11" or just "8".
    for (const Case& c : {Case{1, 0, 10, 10, "0 to 9"}, Case{2, 0, 10, 10, "10 to 19"}, Case{1, 1, 2.5f, 4, "1 to 3"},
                          Case{2, 1, 2.5f, 4, "4 to 5"}, Case{3, 0, 4, 21, "8"}, Case{3, 0, 4, 20, "8 to 11"},
                          Case{1, -10, 5, 4, "-10 to -6"}})
        EXPECT_EQ(tabulon::printedIntervalText(c.group, c.start, c.width, c.groups), c.text)
            << c.group << " " << c.start << " " << c.width << " " << c.groups;
}

TEST_F(TablePrintTest, MultiFieldTable) {
    ASSERT_EQ(t.count(tabulon::KindMultiField, {4}), RunResult::Completed);
    // bannerColumns is not called here, since this kind of table works out its column positions
    // while printing.
    ASSERT_EQ(print(), tabulon::TablePrintResult::Printed);
    // One question that fits is centred: row labels as wide as "10 to 19" + "9999-xx " (16
    // characters) + 1/20 of the sample's width (120), fields as wide as "(123456)  99.9%" + 120.
    const auto& cp = t.state.columnPositions;
    EXPECT_FLOAT_EQ(cp[2] - cp[1], 15 * 120 + 120);
    EXPECT_FLOAT_EQ(cp[1] - cp[0], 16 * 120 + 120);
    // Labels take 2040 and the two fields 1920 each, 5880 in all; half of the remaining 5760 puts
    // the left edge at 2880. That is 24 characters, the indent expected in the lines below.
    EXPECT_FLOAT_EQ(cp[0], (11640 - (16 * 120 + 120 + 2 * (15 * 120 + 120))) / 2.0f);
    const Lines lines = printer().pageLines(1);
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[1], blanks(24) + "2 Respondents Answered Question # 4");
    EXPECT_EQ(basic::trim(lines[2]).substr(0, 9), "4  Split ");
    EXPECT_EQ(lines[4], blanks(24) + "Grouping Interval");
    EXPECT_EQ(basic::trim(lines[5]).substr(0, 12), "4-1   0 to 9");
    EXPECT_EQ(basic::trim(lines[6]).substr(0, 14), "4-2   10 to 19");
    EXPECT_EQ(basic::trim(lines[7]).substr(0, 13), "Missing Cases");
    // Heading 3, block: 1 + 1 + 2 + 2 rows + 1.
    EXPECT_EQ(t.state.lineCount, 10);
}

TEST_F(TablePrintTest, MultiFieldTablesOfTwoQuestionsStartAtTheLeftEdge) {
    // Choosing question 4 twice gives two tables of the same two fields. Nothing is counted in
    // this test, so the interval data the layout reads is set by hand.
    t.select(tabulon::KindMultiField, {4, 4});
    t.state.intervalStarts[1] = t.state.intervalStarts[2] = 0.0f;
    t.state.intervalWidths[1] = t.state.intervalWidths[2] = 10.0f;
    t.state.intervalCounts[1] = 2;
    // 21 intervals is just past the limit for printing both bounds, so the second table has
    // shorter row labels than the first.
    t.state.intervalCounts[2] = 21;
    EXPECT_GT(tabulon::layoutMultiFieldPrintColumns(t.state, 1, printer()), 0);
    EXPECT_FLOAT_EQ(t.state.columnPositions[0], 0.0f);
}

// ---- failures and wiring ----

TEST_F(TablePrintTest, APrinterErrorDiscardsTheDocumentAndPrintsNothingMore) {
    ASSERT_EQ(t.count(tabulon::KindBanner, {1, 2}), RunResult::Completed);
    bannerColumns(2);
    // A first run without failures measures how many output calls the report makes, and its items
    // serve as the reference for the broken runs.
    const int before = printer().outputCalls();
    ASSERT_EQ(print(), tabulon::TablePrintResult::Printed);
    const int calls = printer().outputCalls() - before;   // every text plus the end of the document
    // This must be a copy, because clearing the transcript in the loop discards the recorded
    // documents.
    const auto full = printer().documents().back().items;
    // Covers a failure at the very first call, early in the report, halfway, and at the last call,
    // which is the end of the document itself. Even then the document must be aborted and not
    // count as ended.
    for (int k : {1, 7, calls / 2, calls}) {
        printer().clearTranscript();
        const int before = printer().outputCalls();
        printer().failAtCall(k);
        // The expected box is registered before printing because the message appears while print()
        // is running.
        t.host.expectMsgBox("Error Message", "Printer Error!", forms::MsgResult::OK);
        const std::size_t boxes = t.host.msgBoxes().size();
        EXPECT_EQ(print(), tabulon::TablePrintResult::Failed) << "failing call " << k;
        ASSERT_EQ(t.host.msgBoxes().size(), boxes + 1);
        EXPECT_EQ(t.host.msgBoxes().back().buttons, forms::MsgButtons::OK);
        ASSERT_FALSE(printer().documents().empty());
        EXPECT_EQ(printer().documents().back().state, print::RecordedDocument::State::Aborted) << k;
        // Nothing is printed after the failing call.
        EXPECT_EQ(printer().outputCalls() - before, k) << k;
        const auto items = printer().documents().back().items;
        ASSERT_LE(items.size(), full.size());
        // The broken document must be an exact beginning of the full one, so nothing was reordered
        // or printed twice before the failure.
        for (std::size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i].text, full[i].text);
        EXPECT_FALSE(printer().documentOpen());
        EXPECT_EQ(printer().endedDocuments(), 0);
        // Removes the planned failure, so the next round fails at its own call number only.
        printer().clearFailures();
    }
}

TEST_F(TablePrintTest, RunPrintsTheTablesAfterTheDialog) {
    tabulon::connectReportOutputs(t.state, nullptr, &settings, &printer());
    // Stands in for the accepted print dialog. The columns are set here, so they exist only if the
    // run really calls the dialog.
    t.state.outputs.tablePrintDialog = [&] {
        bannerColumns(2);
        return true;
    };
    // The question is only selected, not counted: runAnalysis has to do the counting, the dialog
    // and the printing in one go.
    t.select(tabulon::KindRanking, {3});
    t.state.analysisOutput = tabulon::OutputPrint;
    ASSERT_EQ(tabulon::runAnalysis(t.state), RunResult::Completed);
    EXPECT_EQ(printer().endedDocuments(), 1);
    EXPECT_EQ(printer().pageLines(1)[1], "4 Eligible Respondents");
}

TEST_F(TablePrintTest, OtherKindsOnlyEndTheJob) {
    // A frequency report is not one of the tables printed here; the call still reports Printed,
    // but leaves no item and no open document.
    t.state.analysisKind = tabulon::KindFrequency;
    EXPECT_EQ(print(), tabulon::TablePrintResult::Printed);
    EXPECT_TRUE(printer().items().empty());
    EXPECT_FALSE(printer().documentOpen());
}

}  // namespace
