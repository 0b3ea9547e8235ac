// The printed frequency report (columns, average and top-two line, label splitting, page breaks,
// range, the font check, Cancel and printer errors), the printed verbatim report (comments,
// question texts, grouping, wrapping, page header) and the printed tables' column layouts, on
// the recording printer.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/dialogs/status.h"
#include "report_fixture.h"
#include "tabulon/analysis/frequency_report.h"
#include "tabulon/analysis/table_layouts.h"
#include "tabulon/analysis/verbatim_report.h"

namespace {

using report_testing::CountedSurvey;
using survey_testing::FixtureAnswerValue;
using survey_testing::FixtureQuestion;
using survey_testing::FixtureRespondent;
using survey_testing::SurveyBuilder;
using tabulon::FrequencyReportResult;
using tabulon::RunResult;
using tabulon::VerbatimReportResult;
using Lines = std::vector<std::string>;

// Every text the printer put on one line (same page and y) as the item holding `text`.
struct PrintedLine {
    // Pages count from 1, so 0 stands for no page.
    int page = 0;
    std::vector<print::PrintedItem> items;
    // Compares the whole text, blanks included, and returns the first match. The result is empty
    // when the line lacks the text, so callers check it before they use the position.
    std::optional<print::PrintedItem> item(const std::string& text) const {
        for (const auto& i : items)
            if (i.text == text) return i;
        return std::nullopt;
    }
};

// Finds the first item with exactly this text, then gathers everything at the same page and y, the
// item itself included. Text that occurs on several lines yields only the first of them, so
// callers look for something unique to the row they want.
std::optional<PrintedLine> lineWith(const print::RecordingPrinter& p, const std::string& text) {
    const auto all = p.items();
    for (const auto& hit : all) {
        if (hit.text != text) continue;
        PrintedLine line;
        line.page = hit.page;
        for (const auto& i : all)
            if (i.page == hit.page && i.y == hit.y) line.items.push_back(i);
        return line;
    }
    return std::nullopt;
}

// Gives the page of the first occurrence, or 0 when the text was not printed; printed() relies on
// that 0.
int pageOf(const print::RecordingPrinter& p, const std::string& text) {
    for (const auto& i : p.items())
        if (i.text == text) return i.page;
    return 0;
}

bool printed(const print::RecordingPrinter& p, const std::string& text) { return pageOf(p, text) != 0; }

// ---- frequency report ------------------------------------------------------------------------

class FrequencyReportTest : public ::testing::Test {
protected:
    FrequencyReportTest() {
        printer().setFontSize(10);   // 120 twips a character, 240 a line
        settings.printableWidth = 10000;
        settings.printLeft = 1000;
        settings.printTop = 500;
        settings.linesPerPage = 60;
        settings.includeReturnAddress = 0;
    }
    print::RecordingPrinter& printer() { return t.host.recordingPrinter(); }
    // Runs the counting pass first and sets the print choices afterwards, then prints questions 1
    // to 6. The source is changed only after counting, so it affects the report and not the
    // figures. Tests that need another range call the steps themselves.
    FrequencyReportResult report(std::vector<int16_t> questions, int16_t source = 1) {
        // EXPECT is used because ASSERT cannot return from a function that has a result.
        EXPECT_EQ(t.count(tabulon::KindFrequency, std::move(questions)), RunResult::Completed);
        t.survey.analysisSource = source;
        t.state.printDialogAccepted = -1;
        t.state.fromQuestion = 1;
        t.state.toQuestion = 6;
        return tabulon::printFrequencyReport(t.state, settings, printer());
    }
    CountedSurvey t;
    vantrel::PrintSettings settings;
};

TEST_F(FrequencyReportTest, ColumnsCountsAndPercentsOfEachAnswer) {
    ASSERT_EQ(report({1, 2, 5}), FrequencyReportResult::Printed);
    EXPECT_EQ(printer().endedDocuments(), 1);
    // W = 10000 - 26 x 120 - 840 - 1080 - 1080 = 3880; columns 1840, 5960, 7040, 8120.
    const auto male = lineWith(printer(), "Male");
    // The columns follow from the width: the number takes 840 from 1000, the question 3880 from
    // 1840, and after a gap of two characters the count starts at 5960. Count and percent take
    // 1080 each, which puts the labels at 8120.
    ASSERT_TRUE(male);
    EXPECT_EQ(male->item("Male")->x, 8120);
    ASSERT_TRUE(male->item("2"));
    // Figures are aligned to the right in a field of seven characters: the one-digit count starts
    // at 5960 + 840 - 120 = 6680, and the six characters of "66.67%" at 7040 + 840 - 720 = 7160.
    EXPECT_EQ(male->item("2")->x, 5960 + 840 - 120);        // ends with the field "1234567"
    ASSERT_TRUE(male->item("66.67%"));
    EXPECT_EQ(male->item("66.67%")->x, 7040 + 840 - 720);   // ends with the field "100.00%"
    // The blanks around the question number are part of the text and keep it apart from a count of
    // 1.
    ASSERT_TRUE(male->item(" 1 "));
    EXPECT_EQ(male->item(" 1 ")->x, 1000);
    EXPECT_EQ(male->item("Gender?")->x, 1840);
    // Rating rows carry the end-point labels beside the first and the last point.
    EXPECT_TRUE(printed(printer(), "1 Poor"));
    EXPECT_TRUE(printed(printer(), "3 Good"));
    // The page header's column heads.
    for (const char* head : {"Number", "Frequencies", "Response Options"}) EXPECT_TRUE(printed(printer(), head)) << head;
    EXPECT_FALSE(t.Status.isLoaded());
    EXPECT_EQ(t.menuCalls, (std::vector<int16_t>{0, -1, 0, -1}));   // the pass, then the report

    // The eligible base.
    printer().clearTranscript();
    // Only the base changes: the count of 2 gave 66.67% of the 3 who answered and now gives 50.00%
    // of 4. The counts are used again without another pass.
    t.state.percentOfEligible = -1;
    ASSERT_EQ(tabulon::printFrequencyReport(t.state, settings, printer()), FrequencyReportResult::Printed);
    EXPECT_TRUE(lineWith(printer(), "Male")->item("50.00%"));
}

TEST_F(FrequencyReportTest, AverageLineFollowsTheQuestionTextOnlyWhenAsked) {
    t.state.includeTopTwo = -1;
    ASSERT_EQ(report({1, 5}), FrequencyReportResult::Printed);
    // Gender: (1 x 2 + 2 x 1) / 3; two answers are the top two whatever the choice.
    EXPECT_TRUE(printed(printer(), "[Ave = 01.33] [Sat. = 100.00%] "));
    // The average has two digits before the point, and the closing blank belongs to the text; the
    // comparison is exact, so both matter.
    EXPECT_TRUE(printed(printer(), "[Ave = 02.00] [Sat. = 50.00%] "));

    printer().clearTranscript();
    // Only the printing is repeated, as the choice is read when the report is printed and not when
    // answers are counted.
    t.state.includeTopTwo = 0;
    ASSERT_EQ(tabulon::printFrequencyReport(t.state, settings, printer()), FrequencyReportResult::Printed);
    for (const auto& i : printer().items()) EXPECT_EQ(i.text.find("[Ave"), std::string::npos) << i.text;
}

TEST(AverageLine, AverageAndTopTwoByTypeAndChoice) {
    struct Case {
        const char* name;
        int16_t type;
        // For the dual scale the first half of the counts belongs to column 1 and the second half
        // to column 2, each numbered from 1 again. Counts 1, 2, 3, 4 on a base of 5 give (1 + 4) /
        // 5 = 1.00 and (3 + 8) / 5 = 2.20.
        std::vector<int32_t> counts;   // entry 0 unused
        // The base is passed separately and need not equal the sum of the counts: 3 answers on a
        // base of 4 give 75.00%, and 3 + 4 on a base of 5 give 140.00%. A base of 0 gives zeros
        // instead of a division.
        int32_t base;
        // 1 adds up the first two answers and 2 the last two. With two answers or fewer both
        // choices cover the same ones.
        int16_t choice;
        std::string line;
    };
    // The rating counts 1, 2, 3 give (1 x 1 + 2 x 2 + 3 x 3) / 6 = 2.33. The first two answers
    // make 3 of 6, or 50.00%, and the last two 5 of 6, or 83.33%. A question that allows several
    // answers has no average, so its line is empty.
    const std::vector<Case> cases = {
        {"rating, first two", 3, {0, 1, 2, 3}, 6, 1, "[Ave = 02.33] [Sat. = 50.00%] "},
        {"rating, last two", 3, {0, 1, 2, 3}, 6, 2, "[Ave = 02.33] [Sat. = 83.33%] "},
        {"two answers: both", 1, {0, 4, 1}, 5, 2, "[Ave = 01.20] [Sat. = 100.00%] "},
        {"one answer", 4, {0, 3}, 4, 2, "[Ave = 00.75] [Sat. = 75.00%] "},
        {"no one answered", 1, {0, 0, 0, 0}, 0, 1, "[Ave = 00.00] [Sat. = 0.00%] "},
        {"dual scale", 8, {0, 1, 2, 3, 4}, 5, 1,
         "[Column 1 Ave= 01.00 Sat.= 60.00%] [Column 2 Ave= 02.20 Sat.= 140.00%]"},
        {"dual scale, last two", 8, {0, 1, 2, 0, 3, 4, 1}, 6, 2,
         "[Column 1 Ave= 00.83 Sat.= 33.33%] [Column 2 Ave= 02.33 Sat.= 83.33%]"},
        // One answer per column: each column keeps to its own answer.
        {"dual scale of one answer a column", 8, {0, 5, 7}, 7, 1,
         "[Column 1 Ave= 00.71 Sat.= 71.43%] [Column 2 Ave= 01.00 Sat.= 100.00%]"},
        {"check all that apply", 2, {0, 1, 1}, 2, 1, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(tabulon::averageLine(c.type, c.counts, c.base, c.choice), c.line) << c.name;
}

TEST(FrequencyLayout, LabelSplitting) {
    print::RecordingPrinter p;
    p.setFontSize(10);
    const double width = 20 * 120;   // twenty characters
    struct Case {
        const char* name;
        std::string label;
        Lines lines;
    };
    // The blank at the twelfth of twenty characters is late enough to cut after and stays on the
    // first line; the one at the ninth is too early, so the cut falls at the full width. A blank
    // just past the width is dropped. The fourth line takes whatever is left, here 40 characters,
    // even though it is wider than the column.
    const std::vector<Case> cases = {
        {"fits", "Short label", {"Short label"}},
        {"cut after a late blank", "abcdefghijk lmnopqrstuvwxyz0123", {"abcdefghijk ", "lmnopqrstuvwxyz0123"}},
        {"an early blank is no place to cut", "abcdefgh ijklmnopqrstuvwxyz", {"abcdefgh ijklmnopqrs", "tuvwxyz"}},
        {"a blank right after the width", std::string(20, 'a') + " " + std::string(5, 'b'),
         {std::string(20, 'a'), std::string(5, 'b')}},
        {"four lines at most", std::string(100, 'x'),
         {std::string(20, 'x'), std::string(20, 'x'), std::string(20, 'x'), std::string(40, 'x')}},
    };
    for (const Case& c : cases) EXPECT_EQ(tabulon::splitRowLabel(c.label, width, p), c.lines) << c.name;
}

TEST(FrequencyLayout, WordWrapOfTheQuestionColumn) {
    print::RecordingPrinter p;
    p.setFontSize(10);
    // A line ends after the last blank that lets its words fit, and keeps that blank: "aaa " is
    // followed by "bbb", which would pass five characters.
    EXPECT_EQ(tabulon::wrapPrintedText("aaa bbb ccc", 5 * 120, p), (Lines{"aaa ", "bbb ", "ccc"}));
    // A word longer than the line is cut at the width. The remaining "aaa" and "bb" would need six
    // characters together, so they stand apart.
    EXPECT_EQ(tabulon::wrapPrintedText("aaaaaaaa bb", 5 * 120, p), (Lines{"aaaaa", "aaa ", "bb"}));
    // An empty text gives no line at all, not one empty line.
    EXPECT_EQ(tabulon::wrapPrintedText("", 600, p), Lines{});
}

TEST(FrequencyReportBlocks, InstructionLeadInLongLabelsAndLongQuestionTexts) {
    SurveyBuilder b;
    b.addQuestion(FixtureQuestion::info("Intro", "Please think of your last visit to the shop before you answer."));
    b.addQuestion(FixtureQuestion::singleChoice("Visit", "How was it?",
                                                {{"Wonderful from start to finish"}, {"Bad"}}));
    b.addQuestion(FixtureQuestion::singleChoice(
        "Again", "Would you come back to the shop again after this visit or not at all?", {{"Yes"}}));
    FixtureRespondent r;
    FixtureAnswerValue v;
    v.choice = 1;
    r.answers[2] = v;
    r.answers[3] = v;
    b.addRespondent(r);
    analysis_testing::OpenSurvey t(b);
    // Question 1 is an instruction and is not selected; it still has to appear, since it leads in
    // the selected question 2.
    t.select(tabulon::KindFrequency, {2, 3});
    t.state.analysisOutput = tabulon::OutputPreview;
    ASSERT_EQ(tabulon::runAnalysis(t.state), RunResult::Completed);
    print::RecordingPrinter& p = t.host.recordingPrinter();
    p.setFontSize(10);
    vantrel::PrintSettings settings;
    settings.printableWidth = 10000;   // question column 3880: 32 characters; labels 20
    settings.printLeft = 1000;
    settings.linesPerPage = 60;
    t.state.printDialogAccepted = -1;
    t.state.fromQuestion = 1;
    t.state.toQuestion = 3;
    ASSERT_EQ(tabulon::printFrequencyReport(t.state, settings, p), FrequencyReportResult::Printed);

    // The instruction before question 2 stands in the question column, before the question.
    const auto intro = lineWith(p, "Please think of your last visit to the shop before you answer.");
    ASSERT_TRUE(intro);
    // The instruction is found as one text although it is longer than the 32 characters of the
    // question column, so it is not wrapped like a question.
    EXPECT_EQ(intro->items.front().x, 1840);
    // Comparing y alone works only while both texts are on the same page, which the 60 lines leave
    // ample room for.
    EXPECT_LT(intro->items.front().y, lineWith(p, "How was it?")->items.front().y);
    // A label of two lines: the count and percent on its first line only.
    const auto first = lineWith(p, "Wonderful from start");
    // "Wonderful from start" is exactly twenty characters and fills the label column; the blank
    // behind it is dropped, so the second line begins with "to finish".
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->item("1"));
    EXPECT_TRUE(first->item("100.00%"));
    EXPECT_TRUE(first->item("How was it?"));
    const auto second = lineWith(p, "to finish");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->items.size(), 1u);   // no question text left, no figures
    // A question text longer than its labels: the extra lines carry no figures.
    const auto yes = lineWith(p, "Yes");
    ASSERT_TRUE(yes);
    // The text fills the column's 32 characters with its closing blank counted.
    EXPECT_TRUE(yes->item("Would you come back to the shop "));
    // With its closing blank this line has 33 characters, or 3960 twips in a column of 3880. The
    // blank after the last word is therefore not held against the width.
    const auto more = lineWith(p, "again after this visit or not at ");
    ASSERT_TRUE(more);
    EXPECT_EQ(more->items.size(), 1u);
}

TEST_F(FrequencyReportTest, ABlockThatDoesNotFitStartsANewPage) {
    // Twelve lines are too few for four questions, and a block is kept whole: the 10 lines used
    // and the 4 that question 5 needs would make 14.
    settings.linesPerPage = 12;
    ASSERT_EQ(report({1, 2, 5, 6}), FrequencyReportResult::Printed);
    EXPECT_EQ(pageOf(printer(), " 1 "), 1);
    EXPECT_EQ(pageOf(printer(), " 2 "), 1);
    EXPECT_EQ(pageOf(printer(), " 5 "), 2);   // 10 lines used, the block needs 4
    EXPECT_EQ(printer().documents().back().pages, 2);
    // Every page starts with the header.
    EXPECT_EQ(pageOf(printer(), "Number"), 1);
    int heads = 0;
    // Each comparison adds 0 or 1, so the sum is the number of pages that carry the heading.
    for (const auto& i : printer().items()) heads += i.text == "Response Options";
    EXPECT_EQ(heads, 2);
}

TEST_F(FrequencyReportTest, TheRangeFiltersByQuestionNumber) {
    // The helper is not used here because it would set the range to 1 to 6.
    ASSERT_EQ(t.count(tabulon::KindFrequency, {1, 2, 5}), RunResult::Completed);
    t.state.printDialogAccepted = -1;
    t.state.fromQuestion = 2;
    t.state.toQuestion = 2;
    ASSERT_EQ(tabulon::printFrequencyReport(t.state, settings, printer()), FrequencyReportResult::Printed);
    EXPECT_FALSE(printed(printer(), "Gender?"));
    EXPECT_TRUE(printed(printer(), "Agree?"));
    EXPECT_FALSE(printed(printer(), "Rate."));

    // A range holding none of the questions prints no page.
    printer().clearTranscript();
    // The third selected question is number 5, so a filter by place in the selection would print
    // it. The range goes by question number and finds nothing, which still counts as Printed.
    t.state.fromQuestion = 3;
    t.state.toQuestion = 4;
    ASSERT_EQ(tabulon::printFrequencyReport(t.state, settings, printer()), FrequencyReportResult::Printed);
    EXPECT_TRUE(printer().items().empty());
}

TEST_F(FrequencyReportTest, AFontTooLargeForTheQuestionColumnPrintsNothing) {
    // Three times the column is 3 x 2880 = 8640, less than the width of 9000, so the report is
    // refused before anything reaches the printer.
    settings.printableWidth = 9000;   // W = 2880, a third of the width 3000
    t.host.expectMsgBox("Font Size Too Large", "Select a Smaller Font Size", forms::MsgResult::OK);
    EXPECT_EQ(report({1}), FrequencyReportResult::FontTooLarge);
    EXPECT_TRUE(printer().items().empty());
    EXPECT_FALSE(t.Status.isLoaded());
    // Exactly three times the column is accepted: W = 3060 at a width of 9180.
    settings.printableWidth = 9180;
    t.state.printDialogAccepted = -1;
    EXPECT_EQ(tabulon::printFrequencyReport(t.state, settings, printer()), FrequencyReportResult::Printed);
    // Not accepted: nothing at all.
    t.state.printDialogAccepted = 0;
    EXPECT_EQ(tabulon::printFrequencyReport(t.state, settings, printer()), FrequencyReportResult::NotAccepted);
}

TEST_F(FrequencyReportTest, KeywordReportHasNoAverageLineAndNoEndLabels) {
    t.setKeywords({"good", "bad"});
    // The top-two choice is switched on deliberately: the missing average line must come from the
    // comment source and not from the choice.
    t.state.includeTopTwo = -1;
    ASSERT_EQ(t.count(tabulon::KindFrequency, {5}), RunResult::Completed);   // counted as answers...
    t.survey.analysisSource = 2;                                              // ...printed as a comment report
    // The pass counted the answers to question 5, so the counts are given a new shape before the
    // report reads them for keywords.
    t.state.crossCounts.resize({0, 1, 2});
    t.state.printDialogAccepted = -1;
    t.state.fromQuestion = 1;
    t.state.toQuestion = 6;
    ASSERT_EQ(tabulon::printFrequencyReport(t.state, settings, printer()), FrequencyReportResult::Printed);
    EXPECT_TRUE(printed(printer(), "Verbatim Comment Analysis"));
    EXPECT_TRUE(printed(printer(), "good"));
    EXPECT_TRUE(printed(printer(), "bad"));
    for (const auto& i : printer().items()) {
        EXPECT_EQ(i.text.find("[Ave"), std::string::npos) << i.text;
        EXPECT_EQ(i.text.find("Poor"), std::string::npos) << i.text;
    }
}

TEST_F(FrequencyReportTest, CancelEndsTheDocumentAndAPrinterErrorDiscardsIt) {
    t.host.msPerTick = 0;
    ASSERT_EQ(t.count(tabulon::KindFrequency, {1, 2}), RunResult::Completed);
    t.state.printDialogAccepted = -1;
    t.state.fromQuestion = 1;
    t.state.toQuestion = 6;
    // The click is queued before printing starts, because the call below does not return until the
    // report is over. The status window is looked up only when the click runs, when it is loaded.
    t.host.post([&] { t.Status->buttonCancelPrint.click(); });
    EXPECT_EQ(tabulon::printFrequencyReport(t.state, settings, printer()), FrequencyReportResult::Cancelled);
    EXPECT_FALSE(t.Status.isLoaded());
    EXPECT_EQ(t.menuCalls.back(), -1);

    // Clearing the transcript makes the document counts below speak of the failing run alone.
    printer().clearTranscript();
    printer().failAtCall(3);
    // Any message is answered with OK, so the test leaves the error's wording open and checks only
    // that the last box had a single OK button.
    t.host.setMsgBoxScript([](const forms::MsgBoxRecord&) { return forms::MsgResult::OK; });
    EXPECT_EQ(tabulon::printFrequencyReport(t.state, settings, printer()), FrequencyReportResult::Failed);
    EXPECT_EQ(printer().abortedDocuments(), 1);
    EXPECT_EQ(printer().endedDocuments(), 0);
    EXPECT_FALSE(t.Status.isLoaded());
    // The closing menu call must come after an error as well, just as after Cancel and a normal
    // end.
    EXPECT_EQ(t.menuCalls.back(), -1);
    ASSERT_FALSE(t.host.msgBoxes().empty());
    EXPECT_EQ(t.host.msgBoxes().back().buttons, forms::MsgButtons::OK);
}

// ---- verbatim report -------------------------------------------------------------------------

// 1 single "Gender" (Male, Female), 2 open-ended "Remarks", 3 dual scale with Other texts.
SurveyBuilder verbatimSurvey() {
    SurveyBuilder b;
    // The blanks around the title are there to be trimmed; the centring test reckons with the
    // fifteen characters that remain.
    b.header().title = "  Verbatim survey ";
    b.header().addressLines[0] = "Acme";
    b.header().addressLines[1] = "";
    b.header().addressLines[2] = "";
    b.header().addressLines[3] = "Springfield";
    b.addQuestion(FixtureQuestion::singleChoice("Gender", "Gender?", {{"Male"}, {"Female"}}));
    b.addQuestion(FixtureQuestion::openEnded("Remarks", "Remarks?", 100));
    b.addQuestion(FixtureQuestion::dualScale("Gap", "Gap?", {"Lo", "Hi"}, {"Lo", "Hi"}, "Now", "Then", 10));
    // Gives each respondent a gender, a remark and a comment, even when the text is empty or
    // blank. Leaving such texts out is thus up to the report and not to the data.
    const auto respondent = [](int gender, std::string remark, std::string comment) {
        FixtureRespondent r;
        FixtureAnswerValue g;
        g.choice = gender;
        r.answers[1] = g;
        FixtureAnswerValue t;
        t.text = std::move(remark);
        r.answers[2] = t;
        r.comment = std::move(comment);
        return r;
    };
    b.addRespondent(respondent(1, "Fine coffee", "First comment"));
    b.addRespondent(respondent(2, "   ", "  "));
    b.addRespondent(respondent(2, "Too\r\nloud", "Third comment"));
    FixtureRespondent r4 = respondent(1, "Cold", "");
    FixtureAnswerValue dual;
    dual.column1 = 1;
    dual.column2 = 2;
    // Only the second column has a text of its own, which the report shows as "[][late]": the
    // first pair of brackets stays in place for the empty one.
    dual.other2 = "late";
    r4.answers[3] = dual;
    b.addRespondent(r4);
    return b;
}

class VerbatimReportTest : public ::testing::Test {
protected:
    VerbatimReportTest() {
        printer().setFontSize(10);
        settings.printableWidth = 6000;   // fifty characters
        settings.printLeft = 720;
        settings.printTop = 360;
        settings.printRight = 0;
        settings.linesPerPage = 50;
        settings.includeReturnAddress = 1;
        t.state.printDialogAccepted = -1;
    }
    print::RecordingPrinter& printer() { return t.host.recordingPrinter(); }
    // Without questions it selects question 1 to set up the state, then puts the count back to 0.
    // That serves both the comments and the refusal for want of questions. Group 0 leaves the
    // texts ungrouped; otherwise it is the number of the question whose answers form the groups.
    VerbatimReportResult run(bool comments, std::vector<int16_t> questions = {}, int16_t group = 0) {
        t.select(tabulon::KindFrequency, questions.empty() ? std::vector<int16_t>{1} : questions);
        if (questions.empty()) t.state.selectedCount = 0;
        t.state.printDialogAccepted = -1;
        return tabulon::printVerbatimResponses(t.state, settings, printer(), {comments, group});
    }
    Lines page(int n) { return printer().pageLines(n); }
    analysis_testing::OpenSurvey t{verbatimSurvey()};
    vantrel::PrintSettings settings;
};

TEST_F(VerbatimReportTest, CommentsOneAfterAnotherUnderThePageHeader) {
    ASSERT_EQ(run(true), VerbatimReportResult::Printed);
    EXPECT_EQ(printer().endedDocuments(), 1);
    // Title centred in bold underline, the page number at the right, the address on page 1.
    const auto title = lineWith(printer(), "Verbatim survey");
    ASSERT_TRUE(title);
    EXPECT_TRUE(title->item("Verbatim survey")->bold);
    EXPECT_TRUE(title->item("Verbatim survey")->underline);
    EXPECT_EQ(title->item("Verbatim survey")->x, (printer().scaleWidth() - 15 * 120) / 2.0);
    EXPECT_TRUE(title->item("Page "));
    EXPECT_TRUE(printed(printer(), "Acme"));
    EXPECT_TRUE(printed(printer(), "Springfield"));   // lines 2 and 3 empty: line 4 alone
    std::vector<std::string> texts;
    // Body text starts at the left margin of 720, and this filter separates it from the title, the
    // page number and the address.
    for (const auto& i : printer().items())
        if (i.x == 720) texts.push_back(i.text);
    // The blank comment and the empty one print nothing; an empty line stands before each text.
    EXPECT_EQ(texts, (Lines{"First comment", "Third comment"}));
    // Two lines of 240 lie between the comments: the empty line and the text's own. The blank
    // comment of the second respondent leaves no gap behind.
    EXPECT_EQ(lineWith(printer(), "Third comment")->items.front().y - lineWith(printer(), "First comment")->items.front().y,
              2 * 240);
    EXPECT_FALSE(t.Status.isLoaded());
    // One pair of calls is enough here, as no counting pass goes before this report.
    EXPECT_EQ(t.menuCalls, (std::vector<int16_t>{0, -1}));
}

TEST_F(VerbatimReportTest, QuestionTextsGroupedByAnswer) {
    ASSERT_EQ(run(false, {2, 3}, 1), VerbatimReportResult::Printed);
    std::vector<std::string> texts;
    for (const auto& i : printer().items())
        if (i.x == 720) texts.push_back(i.text);
    // Groups follow the order of the answers and texts within a group the order of respondents, so
    // the fourth one's "Cold" comes right after "Fine coffee". The second respondent's blank
    // remark is left out.
    const Lines expected = {
        "Responses for Open Ended question # 2 - Remarks",
        "Verbatim for > 1 - Gender > Male", "Fine coffee", "Cold",
        "Verbatim for > 1 - Gender > Female", "Too  loud",   // a line break prints as blanks
        "Responses for Open Ended question # 3 - Gap",
        "Verbatim for > 1 - Gender > Male", "[][late]",
        "Verbatim for > 1 - Gender > Female",                // a group nobody falls into: its heading
    };
    EXPECT_EQ(texts, expected);
    EXPECT_TRUE(lineWith(printer(), "Verbatim for > 1 - Gender > Male")->items.front().bold);
    // Every question starts a page of its own.
    EXPECT_EQ(pageOf(printer(), "Responses for Open Ended question # 3 - Gap"), 2);
}

TEST_F(VerbatimReportTest, LongTextsWrapAtTheWidthAndMoveToANewPageWhenTheyDoNotFit) {
    // "Fine coffee" has eleven characters and is split, while "Too  loud" with nine fits. The
    // heading is far longer but is not wrapped.
    settings.printableWidth = 1200;   // ten characters
    ASSERT_EQ(run(false, {2}), VerbatimReportResult::Printed);
    std::vector<std::string> texts;
    for (const auto& i : printer().items())
        if (i.x == 720 && !i.text.empty()) texts.push_back(i.text);
    // Unlike wrapPrintedText in the frequency report, wrapping here leaves no blank at the end of
    // "Fine".
    EXPECT_EQ(texts, (Lines{"Responses for Open Ended question # 2 - Remarks", "Fine", "coffee", "Too  loud", "Cold"}));

    // A text whose estimate passes the page's last line starts the next page.
    printer().clearTranscript();
    settings.printableWidth = 6000;
    // Nine of the ten lines are taken, and a text brings an empty line before it, so even one
    // short line of text no longer fits.
    settings.linesPerPage = 10;   // header 2 + address 5 + heading 2: the first text needs more
    ASSERT_EQ(run(false, {2}), VerbatimReportResult::Printed);
    EXPECT_EQ(pageOf(printer(), "Fine coffee"), 2);
}

TEST_F(VerbatimReportTest, NoQuestionsCancelAndAPrinterError) {
    // The refusal comes before printing begins, so the transcript stays empty.
    t.host.expectMsgBox("Selection Information", "No valid question numbers have been selected.", forms::MsgResult::OK);
    EXPECT_EQ(run(false), VerbatimReportResult::NoQuestions);
    EXPECT_TRUE(printer().items().empty());

    t.host.msPerTick = 0;
    t.host.post([&] { t.Status->buttonCancelPrint.click(); });
    EXPECT_EQ(run(true), VerbatimReportResult::Cancelled);
    EXPECT_FALSE(t.Status.isLoaded());

    printer().clearTranscript();
    printer().failAtCall(2);
    t.host.setMsgBoxScript([](const forms::MsgBoxRecord&) { return forms::MsgResult::OK; });
    EXPECT_EQ(run(true), VerbatimReportResult::Failed);
    EXPECT_EQ(printer().abortedDocuments(), 1);
    EXPECT_FALSE(t.Status.isLoaded());
    EXPECT_EQ(t.menuCalls.back(), -1);
}

// ---- printed table layouts -------------------------------------------------------------------

class TableLayoutTest : public ::testing::Test {
protected:
    // The layouts measure text in the printer's current font, so it has to be set before they are
    // called.
    TableLayoutTest() { t.host.recordingPrinter().setFontSize(10); }
    print::RecordingPrinter& printer() { return t.host.recordingPrinter(); }
    CountedSurvey t;
};

TEST_F(TableLayoutTest, BannerColumnsAreSizedByTheirCellsAndCentredOnThePage) {
    ASSERT_EQ(t.count(tabulon::KindBanner, {1, 6}), RunResult::Completed);
    printer().setSheet(12240, 15840);
    const double a = 120;
    const double required = tabulon::layoutBannerColumns(t.state, printer());
    // Labels of question 6 ("Young", "Old"): 5 characters, then "500-xxx " and 3 average
    // characters; the headings "1  Gender" (9) and "6  Age" (6) are narrower.
    const double l = 5 * a + 8 * a + 3 * a;
    const double cell = 16 * a + 3 * a;   // "100.00%  100.00%" and the gap
    // Gender has two answers and so two cells of 19 x 120 = 2280, which makes 1920 + 4560 = 6480
    // in all.
    EXPECT_DOUBLE_EQ(required, l + 2 * cell);
    const auto& cp = t.state.columnPositions;
    const double shift = (printer().scaleWidth() - required) / 2;
    EXPECT_FLOAT_EQ(cp[0], static_cast<float>(shift));
    EXPECT_FLOAT_EQ(cp[1], static_cast<float>(l + shift));
    EXPECT_FLOAT_EQ(cp[2], static_cast<float>(l + cell + shift));
    // On the page the table ends at 6480 plus the shift, so this last entry cannot be used as a
    // printed position without adding it.
    EXPECT_FLOAT_EQ(cp[3], static_cast<float>(l + 2 * cell));   // the right end is not shifted
}

TEST_F(TableLayoutTest, WideTablesStartAtTheLeftEdgeAndALongLabelWidensItsColumn) {
    ASSERT_EQ(t.count(tabulon::KindRanking, {3}), RunResult::Completed);
    printer().setFontSize(24);   // 288 a character: the table is wider than the page
    const double required = tabulon::layoutRankingColumns(t.state, printer());
    EXPECT_GT(required, printer().scaleWidth());
    // Centring would give a negative start once the table is wider than the page, so the start is
    // held at 0.
    EXPECT_EQ(t.state.columnPositions[0], 0.0f);
    const double a = 288;
    EXPECT_FLOAT_EQ(t.state.columnPositions[1], static_cast<float>(6 * a + 7 * a));   // "Coffee" + "999-24 "
    // The label column takes 13 x 288 = 3744 and each of the three cells 16 x 288 = 4608 with its
    // gap, together 17568.
    EXPECT_DOUBLE_EQ(required, 13 * a + 3 * (15 * a + a));

    // A multi-field estimate is the widest of its tables and moves no column.
    ASSERT_EQ(t.count(tabulon::KindMultiField, {4}), RunResult::Completed);
    // The value 7 marks the positions, so that a layout which writes to them would be noticed.
    t.state.columnPositions.assign(117, 7.0f);
    printer().setFontSize(10);
    const double estimate = tabulon::layoutMultiFieldColumns(t.state, printer());
    // Groups "4-1   0 to 9" and "4-2   10 to 19" (14), "9999-xx " and a gap; two fields of the
    // sample "(123456)  99.9%" (15) and a gap each.
    EXPECT_DOUBLE_EQ(estimate, (14 + 8 + 1) * 120.0 + 2 * (15 + 1) * 120.0);
    EXPECT_EQ(t.state.columnPositions[1], 7.0f);
    // The dialog's choice of layout by kind and size.
    t.state.analysisKind = tabulon::KindBanner;
    // The kind and the number of questions are changed without a new pass. A banner with a single
    // question gets no layout, and the result says so.
    t.state.selectedCount = 1;
    EXPECT_FALSE(tabulon::layoutTableColumns(t.state, printer()));
}

}  // namespace
