// The printed blank questionnaire: page frame, answer blocks of all nine question types, the
// print-setup dialog's numbers, Cancel and a printer failure.
#include <string>
#include <vector>

#include "editor_test_support.h"
#include "quillmark/editor/form_print_survey.h"
#include "quillmark/editor/questionnaire_printout.h"

using namespace editor_test;
using quillmark::QuestionnairePrintout;
using survey_testing::FixtureQuestion;

namespace {

// Builds surveys, writes them to the fixture's directory, opens them in the editor and prints them
// on a recording printer, whose items, positions, fonts and document counts are then compared.
// QuestionnairePrintout reads the survey from designer and the range and edges from the print
// settings. Some tests drive the layout directly: they fill current, call prepareAnswerLines() and
// then layoutAnswerBlock(), and read the measured fields. The last tests use the menu commands,
// where a handler set beforehand plays the user in the modal dialog. Positions are in twips, with
// 120 to a character.
survey_testing::SurveyBuilder allTypes() {
    survey_testing::SurveyBuilder b;
    b.header().title = "  Club Survey ";
    // Blank address lines are mixed with filled ones so that the page test can show that only the
    // filled ones appear as text.
    b.header().addressLines[0] = "";
    b.header().addressLines[1] = "1 High Street";
    b.header().addressLines[2] = "";
    b.header().addressLines[3] = "Townsville";
    b.addQuestion(FixtureQuestion::info("Intro", "Please answer every question."));
    b.addQuestion(FixtureQuestion::singleChoice("Colour", "Favourite colour?", {{"Red", 0}, {"Green", 12}, {"Other", 0}}, 2));
    b.addQuestion(FixtureQuestion::multipleChoice("Days", "Which days?",
        {{"A", 0}, {"B", 0}, {"C", 0}, {"D", 0}, {"E", 0}, {"F", 0}, {"G", 0}}));
    b.addQuestion(FixtureQuestion::rating("Rate", "Rate us", {{"1", 3}, {"2", 0}, {"3", 0}}, "Poor", "Good", "Mid"));
    b.addQuestion(FixtureQuestion::slider("Slide", "Slide it", {{"1", 0}, {"2", 0}}, "Low", "High", ""));
    b.addQuestion(FixtureQuestion::ranking("Rank", "Rank these", {"Tea", "Coffee"}));
    b.addQuestion(FixtureQuestion::multiField("Num", "How many?", {"Cats", "Dogs"}, 10));
    b.addQuestion(FixtureQuestion::openEnded("Why", "Why?", 30));
    b.addQuestion(FixtureQuestion::dualScale("Dual", "Now and then", {"Yes", "No"}, {"Yes", "No"}, "Now", "Then", 2));
    return b;
}

struct PrintoutFixture : EditorFixture {
    quillmark::QuestionnairePrintSettings settings;
    // This refers to the host's own printer, so a test that removes fonts or sets a failure here
    // changes what the print run meets.
    print::RecordingPrinter& printer = host.recordingPrinter();

    // The survey must be open before the settings are prepared, because the question count comes
    // from its header. The flag set last stands for an accepted dialog; with 0 in its place a run
    // returns NotAccepted and prints nothing.
    void openSurvey(survey_testing::SurveyBuilder b) {
        open(b.write(dir.path(), "Club"));
        vantrel::preparePrintSettings(settings.paper, printer, designer.surveyHeader.questionCount);
        settings.paper.printDialogAccepted = -1;
    }
    // Each run gets a fresh QuestionnairePrintout, so only the settings, the open survey and the
    // printer carry over from one run to the next.
    QuestionnairePrintout::Outcome run() {
        QuestionnairePrintout p(designer, settings, printer);
        return p.printBlankQuestionnaire();
    }
    std::vector<std::string> page(int n) const { return printer.pageLines(n); }
};

// Text and font must both match exactly; each comparison adds 0 or 1 to the count.
int countOf(const std::vector<print::PrintedItem>& items, const std::string& text, const std::string& font) {
    int n = 0;
    for (const auto& it : items) n += it.text == text && it.fontName == font;
    return n;
}

// Returns the first exact match, leading blanks included, so an answer is looked up as " Red". The
// pointer leads into the vector passed in, so a caller that reads the item must keep that vector
// in a variable; only a comparison with nullptr can take a temporary.
const print::PrintedItem* findItem(const std::vector<print::PrintedItem>& items, const std::string& text) {
    for (const auto& it : items)
        if (it.text == text) return &it;
    return nullptr;
}

}  // namespace

// Page 1 of the whole fixture: the header with title, page number, address and instructions,
// then every type's block, laid out by the widths of the answers (7 short answers in 5 columns,
// filled down), with skip suffixes on single choice and scales only.
TEST_F(PrintoutFixture, EveryQuestionTypePrintsItsBlockWithAndWithoutSymbolFont) {
    // The column pitch follows the widest answer, whose mark is one or three characters wide.
    struct Case { bool symbol; std::string round, square, font, colours, days1, days2; };
    // The columns of the colour question start 26 characters apart with either mark: "m Green
    // (Skip_to_#_12)" is 22 characters and 4 blanks, "{_} Green (Skip_to_#_12)" is 24 and 2. The
    // case without symbol fonts has to come last, because the loop removes them and does not put
    // them back.
    const Case cases[] = {
        {true, "m", "q", "Monotype Sorts",
         "           m Red                     m Green (Skip_to_#_12)    m Other ____",
         "           q A             q C             q E             q F             q G",
         "           q B             q D"},
        {false, "{_}", "[_]", "Arial",
         "           {_} Red                   {_} Green (Skip_to_#_12)  {_} Other ____",
         "           [_] A           [_] C           [_] E           [_] F           [_] G",
         "           [_] B           [_] D"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.symbol);
        if (!c.symbol) printer.removeSymbolFonts();
        printer.clearTranscript();
        // The second pass keeps the survey opened by the first and only prepares the settings
        // again, this time from a printer without symbol fonts.
        if (!designer.sdbOpen) openSurvey(allTypes());
        vantrel::preparePrintSettings(settings.paper, printer, designer.surveyHeader.questionCount);
        settings.paper.printDialogAccepted = -1;
        ASSERT_EQ(run(), QuestionnairePrintout::Outcome::Printed);
        const std::string r = c.round, q = c.square;
        const std::vector<std::string> expected = {
            "                                           Club Survey                            Page  1 ",
            "                                          1 High Street",
            "                                            Townsville",
            "                    Instructions:",
            "                    " + r + " - select ONLY ONE Choice  " + q + " - select ALL that apply.",
            "       1   Please answer every question.",
            "       2   Favourite colour?",
            c.colours,
            "       3   Which days?",
            c.days1,
            c.days2,
            "       4   Rate us",
        };
        const auto lines = page(1);
        // The 14 lines after the expected ones are the rating's scale, two lines each for slider,
        // ranking, number fields and write-in, four for the dual scale, and the comments heading:
        // 1 + 4 * 2 + 4 + 1. This check also guards the fixed indexes up to 24 used below.
        ASSERT_GE(lines.size(), expected.size() + 14);
        for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[i], expected[i]) << i;
        // The left label comes before the first point, and the skip suffix follows the point's own
        // text. On the last point the mark stands directly after the number, with the right label
        // behind it.
        EXPECT_NE(lines[12].find("Poor  1 (Skip_to_#_3)"), std::string::npos);
        EXPECT_NE(lines[12].find("3" + r + " Good"), std::string::npos);
        EXPECT_EQ(lines[16], "           ___ Tea                                 ___ Coffee") ;
        EXPECT_EQ(lines[18], "           ___ _______Cats                         ___ _______Dogs");
        EXPECT_EQ(lines[20], "           " + std::string(70, '_'));   // 35/6 inch of 120-twip underscores
        EXPECT_EQ(lines[22], "           Now                                     Then");
        // Dual scale: both columns' last answers carry the Other line, the right column under its heading.
        std::string noLine = "           " + r + " No ____";
        // Padding the left entry with blanks up to the column where "Then" starts makes one
        // expectation serve marks of one and of three characters.
        noLine.resize(lines[22].find("Then"), ' ');
        EXPECT_EQ(lines[24], noLine + r + " No ____");
        EXPECT_EQ(lines.back(), "      Additional Comments:");
        const auto items = printer.items();
        // Marks of choices, scales and dual scales in the symbol font; "___" always in the text font.
        EXPECT_EQ(countOf(items, r, c.font), 1 + 3 + 3 + 2 + 4);
        EXPECT_EQ(countOf(items, q, c.font), 1 + 7);
        // Two for the ranking (Tea, Coffee) and two for the number fields (Cats, Dogs). They stay
        // in Arial even when the marks use the symbol font.
        EXPECT_EQ(countOf(items, "___", "Arial"), 4);
        const auto* heading = findItem(items, "Now");
        ASSERT_NE(heading, nullptr);
        EXPECT_TRUE(heading->underline);
        const auto* title = findItem(items, "Club Survey");
        ASSERT_NE(title, nullptr);
        EXPECT_TRUE(title->bold && title->underline);
        EXPECT_DOUBLE_EQ(title->y, settings.paper.printTop);
    }
}

TEST_F(PrintoutFixture, SuppressedNumbersMoveTheTextToTheMarginButNotTheAnswers) {
    openSurvey(allTypes());
    settings.suppressQuestionNumbers = 1;
    settings.paper.fromQuestion = settings.paper.toQuestion = 2;
    ASSERT_EQ(run(), QuestionnairePrintout::Outcome::Printed);
    const auto items = printer.items();
    // With the number left out, the question text starts at the left edge itself, while the answer
    // keeps its indent: the mark stands 600 twips in and the item " Red" one character further.
    const auto* text = findItem(items, "Favourite colour?");
    ASSERT_NE(text, nullptr);
    EXPECT_DOUBLE_EQ(text->x, settings.paper.printLeft);
    EXPECT_EQ(findItem(items, " 2 "), nullptr);
    const auto* answer = findItem(items, " Red");
    ASSERT_NE(answer, nullptr);
    EXPECT_NEAR(answer->x, settings.paper.printLeft + 600 + 120, 0.01);   // "1234 " then the mark
}

TEST_F(PrintoutFixture, RangeAndCommentsDecideWhatTheDocumentHolds) {
    struct Case { int from, to; int16_t comments; std::vector<std::string> questions; bool ended; };
    const Case cases[] = {
        {4, 5, 1, {"Rate us", "Slide it"}, true},
        {5, 4, 1, {}, true},          // nothing in range: page 1 and the comments heading
        {5, 4, 0, {}, false},         // nothing printed at all: no document
        {8, 40, 1, {"Why?", "Now and then"}, true},   // a range beyond the survey stops at its end
    };
    openSurvey(allTypes());
    for (const Case& c : cases) {
        // The trace number tells the two cases with the range 5 to 4 apart: 51 with comments, 50
        // without.
        SCOPED_TRACE(c.from * 10 + c.comments);
        designer.surveyHeader.surveyOptions.commentsEnabled = c.comments;   // read as it stands in memory
        printer.clearTranscript();
        settings.paper.fromQuestion = c.from;
        settings.paper.toQuestion = c.to;
        // A run that finds nothing to print still counts as Printed; only the number of ended
        // documents shows whether there was any paper.
        ASSERT_EQ(run(), QuestionnairePrintout::Outcome::Printed);
        EXPECT_EQ(printer.endedDocuments(), c.ended ? 1 : 0);
        if (!c.ended) continue;
        const auto items = printer.items();
        // The ranges that print questions start at 4 or later, so the first three questions must
        // be missing from every document checked here.
        for (const auto& t : {"Please answer every question.", "Favourite colour?", "Which days?"})
            EXPECT_EQ(findItem(items, t), nullptr) << t;
        for (const auto& t : c.questions) EXPECT_NE(findItem(items, t), nullptr) << t;
        EXPECT_EQ(page(1).back(), "      Additional Comments:");
    }
}

// A question that does not fit the rest of the page starts the next one, whose header has no
// address or instructions; a text longer than a line breaks at its last blank, a word longer
// than a line at the width.
TEST_F(PrintoutFixture, PageBreaksAtTheLineBudgetAndTextWraps) {
    survey_testing::SurveyBuilder b;
    b.header().title = "T";
    // Without this the comments heading would add to the last page, and the exact line count of
    // page 2 would not hold.
    b.header().options.commentsEnabled = 0;
    for (int i = 1; i <= 4; ++i)
        b.addQuestion(FixtureQuestion::singleChoice("Q" + std::to_string(i), "Question " + std::to_string(i),
                                                    {{"Yes", 0}, {"No", 0}}));
    b.addQuestion(FixtureQuestion::info("Long", std::string(100, 'x') + " tail words"));
    openSurvey(b);
    // Questions 1 and 2 bring the count from 7 to 15. Question 3 needs 15 + 4.13 = 19.13, which
    // fits in 20; question 4 would need 19 + 4.13 = 23.13 and moves to the next page whole.
    settings.paper.linesPerPage = 20;
    ASSERT_EQ(run(), QuestionnairePrintout::Outcome::Printed);
    // Page 1: header 2, the blank first address line, blank, instructions 2, blank = 7 lines;
    // a choice question takes 4 and needs 4.13, so question 3 ends at 19 and question 4 moves on.
    const auto p1 = page(1), p2 = page(2);
    EXPECT_EQ(printer.documents().back().pages, 2);
    EXPECT_NE(p1.back().find("Yes"), std::string::npos);
    EXPECT_EQ(p1[p1.size() - 2], "       3   Question 3");
    // The header, question 4 with its answer line, and the two lines of the long text.
    ASSERT_EQ(p2.size(), 5u);
    EXPECT_NE(p2[0].find("Page  2 "), std::string::npos);
    EXPECT_EQ(p2[1], "       4   Question 4");
    EXPECT_EQ(p2[3], "       5   " + std::string(79, 'x'));   // 9480 twips = 79 characters
    // The 100-character word has no blank to break at, so 79 characters fill the first line. The
    // other 21 share the next line with " tail words", since 32 characters fit easily.
    EXPECT_EQ(p2[4], "           " + std::string(21, 'x') + " tail words");
}

// Scales: both labels on the line when it fits; else labels on their own line, then no marks,
// then 2-blank gaps; when nothing fits, the last layout runs on without points over each other.
TEST_F(PrintoutFixture, ScaleLayoutFallsBackStepByStep) {
    openSurvey(allTypes());
    // The object is never asked to print here. Its width and answer column are set by hand, so the
    // layout depends on the numbers in this test and not on the page settings.
    QuestionnairePrintout p(designer, settings, printer);
    p.textColumnWidth = 9480;
    p.columnPositions[1] = 1000;
    struct Case { int points; int labelLength; int attempt; bool runsOn; };
    // The cases climb through the attempts, by longer labels first and then by more points. Forty
    // points are too many even for the narrowest layout, so only the last case runs on.
    const Case cases[] = {{1, 4, 1, false}, {5, 4, 1, false}, {5, 20, 2, false},
                          {6, 30, 3, false}, {8, 30, 4, false}, {40, 4, 4, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points * 100 + c.labelLength);
        // Clearing the record keeps the labels of a case with more points from showing up in the
        // next one.
        p.current = {};
        p.current.questionRecord.questionType = core::ratingScale;
        p.current.questionRecord.answerCount = static_cast<int16_t>(c.points);
        p.current.answerKind = 2;
        for (int k = 1; k <= c.points; ++k) p.current.answerLabels[k] = "P" + std::to_string(k);
        // Labels are counted from 1, and the two slots after the last point hold the left and the
        // right end label. With 5 points these are 6 and 7.
        p.current.answerLabels[c.points + 1] = std::string(c.labelLength, 'L');
        p.current.answerLabels[c.points + 2] = std::string(c.labelLength, 'R');
        p.prepareAnswerLines();
        // Reset so that the check below sees the lines of this block alone.
        p.questionLinesNeeded = 0;
        p.layoutAnswerBlock();
        EXPECT_EQ(p.scaleAttempt, c.attempt);
        EXPECT_EQ(p.scaleRunsOn, c.runsOn);
        // The fallbacks add up: the gap stays at 5 until the last attempt, which also does without
        // the marks dropped in the third.
        EXPECT_EQ(p.scaleGap, c.attempt == 4 ? 2 : 5);
        EXPECT_EQ(p.answerMark.empty(), c.attempt >= 3);
        EXPECT_EQ(p.scaleRowCount > 1, c.runsOn);
        // A scale on one row needs 2 lines with its labels beside it, and 3 once the labels have a
        // line of their own; each further row adds one.
        EXPECT_DOUBLE_EQ(p.questionLinesNeeded, (c.attempt > 1 ? 2 : 1) + p.scaleRowCount);
        // Each point either starts beyond the end of the one before it on the same row, or opens
        // the next row at 0. The positions are measured from the left edge of the scale, not of
        // the page.
        for (int k = 2; k <= c.points; ++k)
            if (p.pointRow[k] == p.pointRow[k - 1]) {
                EXPECT_GT(p.pointStart[k], p.pointEnd[k - 1]);
            } else {
                EXPECT_EQ(p.pointRow[k], p.pointRow[k - 1] + 1);
                EXPECT_DOUBLE_EQ(p.pointStart[k], 0);
            }
        if (c.runsOn) {
            EXPECT_DOUBLE_EQ(p.scaleLeft, 1000);
            for (int k = 1; k <= c.points; ++k) EXPECT_LE(p.pointEnd[k], 9480);
        }
        if (c.points == 1) {
            // The single point follows the left label and one blank: (4 + 1) * 120 = 600 twips.
            EXPECT_DOUBLE_EQ(p.pointStart[1], (c.labelLength + 1) * 120.0);
        }
    }
}

// A scale that fits in no attempt and an answer longer than the answer area stay on the paper:
// the scale starts at the answer area and runs on over further lines, the answer wraps at its
// own indent; the page's line count takes the extra lines.
TEST_F(PrintoutFixture, LongScalesAndAnswersStayInsideThePrintableArea) {
    survey_testing::SurveyBuilder b;
    b.header().title = "T";
    b.header().options.commentsEnabled = 0;
    std::vector<survey_testing::FixtureAnswer> points;
    // Five labels of 20 characters need 100 characters before any gap, more than the 79 of the
    // answer area, so no layout on one row can hold them.
    for (char c = 'A'; c <= 'E'; ++c) points.push_back({std::string(20, c), 0});
    b.addQuestion(FixtureQuestion::rating("Scale", "Rate", points, "Left", "Right", ""));
    std::string words;
    // Twenty words of 9 characters with 19 blanks make 199. Eight words fill exactly 79, so the
    // breaks fall on the blanks at 79 and 159 and the lines start at 0, 80 and 160.
    for (int i = 0; i < 20; ++i) words += (i ? " " : "") + std::string("word-") + std::to_string(1000 + i);
    b.addQuestion(FixtureQuestion::singleChoice("Long", "Which?", {{words, 0}, {"Short", 0}}));
    b.addQuestion(FixtureQuestion::info("End", "The end."));
    openSurvey(b);
    ASSERT_EQ(run(), QuestionnairePrintout::Outcome::Printed);
    EXPECT_EQ(printer.documents().back().name, "Club blank questionnaire");
    const auto& items = printer.documents().back().items;
    for (const auto& it : items) {
        EXPECT_GE(it.x, 0) << it.text;
        EXPECT_LE(it.x + 120.0 * static_cast<double>(it.text.size()), printer.scaleWidth()) << it.text;
    }
    const auto* a = findItem(items, std::string(20, 'A'));
    const auto* b2 = findItem(items, std::string(20, 'B'));
    const auto* d = findItem(items, std::string(20, 'D'));
    ASSERT_TRUE(a && b2 && d);
    // Three points to a line of the 9480-twip area (2760 twips apart), the fourth below the first.
    EXPECT_DOUBLE_EQ(b2->x - a->x, 2760);
    EXPECT_DOUBLE_EQ(d->x, a->x);
    EXPECT_GT(d->y, a->y);
    // The long answer: 79 characters to a line, the further lines after the box and its blank.
    const auto* first = findItem(items, " " + words.substr(0, 79));
    const auto* second = findItem(items, words.substr(80, 79));
    const auto* third = findItem(items, words.substr(160));
    ASSERT_TRUE(first && second && third);
    // The first item begins with the blank that follows the box, so its words start one character
    // to the right of the item's x. The further lines have no such blank and are placed 120 twips
    // in to line up.
    EXPECT_DOUBLE_EQ(second->x, first->x + 120);
    EXPECT_DOUBLE_EQ(third->x, second->x);
    EXPECT_GT(third->y, second->y);
    const auto* shortAnswer = findItem(items, " Short");
    const auto* end = findItem(items, "The end.");
    ASSERT_TRUE(shortAnswer && end);
    // These two checks fail if the extra lines of the wrapped answer are not counted, because the
    // next answer and the next question would then be printed over them.
    EXPECT_GT(shortAnswer->y, third->y);
    EXPECT_GT(end->y, shortAnswer->y);
}

// Column counts and pitch by the widest answer; questions without answers and damaged counts.
TEST_F(PrintoutFixture, ListLayoutsAndAnswerlessOrDamagedQuestions) {
    openSurvey(allTypes());
    QuestionnairePrintout p(designer, settings, printer);
    p.textColumnWidth = 9480;
    p.columnPositions[1] = 1000;
    struct Case { int type; int answers; int length; int fieldLength; int columns; int rows; double lines; };
    // The lines needed are the rows plus one, with more for wraps and Other lines. Seven short
    // answers in 5 columns take 2 rows and 3 lines; three answers of 90 characters take 3 rows,
    // wrap once each and come to 3 * 2 + 1 = 7.
    const Case cases[] = {
        {1, 2, 1, 0, 2, 1, 2},        // two answers never get more than two columns
        {2, 7, 1, 0, 5, 2, 3},
        {2, 7, 20, 0, 3, 3, 4},       // 7 in 3 columns: 1-3, 4-5, 6-7
        {1, 3, 90, 0, 1, 3, 7},       // too wide for two columns, and each answer wraps once
        {1, 2, 1, 200, 1, 2, 3},      // Other line of 80 underscores
        {8, 4, 1, 0, 2, 2, 3},
        {8, 4, 1, 3, 2, 2, 4},        // Other lines add a line
        {1, 0, 1, 0, 1, 0, 0},        // no answers: no block
        {6, 0, 1, 5, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type * 1000 + c.answers * 10 + c.length);
        p.current = {};
        p.current.questionRecord.questionType = static_cast<int16_t>(c.type);
        p.current.questionRecord.answerCount = static_cast<int16_t>(c.answers);
        p.current.questionRecord.fieldLength = static_cast<int16_t>(c.fieldLength);
        p.current.answerKind = c.type == core::dualScale ? 4 : 1;
        // Filling two slots beyond the answers gives the layout text in the places that scales use
        // for their end labels, whatever the type.
        for (int k = 1; k <= c.answers + 2; ++k) p.current.answerLabels[k] = std::string(c.length, 'a');
        p.prepareAnswerLines();
        p.questionLinesNeeded = 0;
        p.layoutAnswerBlock();
        EXPECT_DOUBLE_EQ(p.questionLinesNeeded, c.lines);
        // A question without answers must not reach the printer at all, so even an empty output
        // call would fail here. The transcript is cleared first to count this block alone.
        if (c.answers == 0) {
            printer.clearTranscript();
            p.printAnswerBlock();
            EXPECT_EQ(printer.outputCalls(), 0);
            continue;
        }
        EXPECT_EQ(p.columnCount, c.columns);
        EXPECT_EQ(p.rowCount, c.rows);
        if (c.fieldLength == 200) {
            // The field length of 200 is held to 80. Eighty underscores alone would measure 9600
            // twips, so the next check makes sure that the text to be printed still keeps within
            // the 9480 of the column.
            EXPECT_EQ(p.otherLineLength, 80);
            EXPECT_LE(printer.textWidth(p.printAnswerLines[2]), 9480);
        }
    }
    // A count beyond the line table is held within it.
    p.current = {};
    p.current.questionRecord.questionType = core::ratingScale;
    p.current.questionRecord.answerCount = 300;
    p.current.answerKind = 2;
    p.prepareAnswerLines();
    p.layoutAnswerBlock();
    // Points are counted from 1, so 113 entries leave 112 as the last usable index, far below the
    // 300 in the record.
    EXPECT_EQ(p.pointEnd.size(), 113u);
}

TEST_F(PrintoutFixture, WriteInLinesByLengthAndSpacing) {
    openSurvey(allTypes());
    QuestionnairePrintout p(designer, settings, printer);
    p.textColumnWidth = 8640;   // 6 inches
    p.columnPositions[1] = 1000;
    struct Case { int limit; int spacing; int lineCount; double lines; std::size_t oneLine; };
    // Short limits give a line count of 0 and one prepared line of 70 underscores, which needs as
    // many lines as the spacing. Otherwise the need is the line count times the spacing, less one:
    // 2 * 1 - 1 = 1 and 4 * 2 - 1 = 7.
    const Case cases[] = {{30, 2, 0, 2, 70}, {30, 1, 0, 1, 70}, {60, 1, 2, 1, 0}, {115, 2, 4, 7, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit * 10 + c.spacing);
        p.current = {};
        p.current.questionRecord.questionType = core::openEnded;
        // For an open-ended question answerCount carries the length limit of the text, not a
        // number of answers.
        p.current.questionRecord.answerCount = static_cast<int16_t>(c.limit);
        p.writeLineSpacing = c.spacing;
        p.prepareAnswerLines();
        p.questionLinesNeeded = 0;
        p.layoutAnswerBlock();
        EXPECT_EQ(p.writeInLineCount, c.lineCount);
        EXPECT_DOUBLE_EQ(p.questionLinesNeeded, c.lines);
        EXPECT_EQ(p.writeInLine.size(), c.oneLine);
        printer.clearTranscript();
        p.lineCount = 0;
        p.printAnswerBlock();
        printer.endDoc();
        int underscoreLines = 0;
        // Only items that begin with an underscore count, which adds 1 for each write-in line
        // printed.
        for (const auto& it : printer.items()) underscoreLines += it.text.find('_') == 0;
        EXPECT_EQ(underscoreLines, std::max(1, c.lineCount));
        // Printing moves on by the full spacing after the last line as well, so 4 lines at spacing
        // 2 advance the count by 8 although the layout asked for 7.
        EXPECT_EQ(p.lineCount, c.lineCount == 0 ? c.spacing : c.lineCount * c.spacing);
    }
}

TEST_F(PrintoutFixture, PrinterFailureDiscardsTheDocumentAndIsShownWithOK) {
    openSurvey(allTypes());
    struct : quillmark::PrintProgress {
        bool closed = false;
        void showProgress() override {}
        void setProgressLabel(const std::string&) override {}
        void closeProgress() override { closed = true; }
        void doEvents() override {}
    } progress;
    const bool& closed = progress.closed;
    // The failure comes at the 40th printer call, when the document is already open, so the run
    // has something to abort.
    printer.failAtCall(40);
    host.expectMsgBox("Error Message", "Printer Error!", forms::MsgResult::OK);
    QuestionnairePrintout p(designer, settings, printer, &progress);
    EXPECT_EQ(p.printBlankQuestionnaire(), QuestionnairePrintout::Outcome::Failed);
    EXPECT_EQ(printer.abortedDocuments(), 1);
    EXPECT_EQ(printer.endedDocuments(), 0);
    EXPECT_FALSE(printer.documentOpen());
    EXPECT_TRUE(closed);
    // The working text must be emptied on the way out of a failure too, not just after a full run.
    EXPECT_TRUE(p.wrapText.empty());
}

TEST_F(PrintoutFixture, CancelEndsTheDocumentWithThePagesPrinted) {
    openSurvey(allTypes());
    struct : quillmark::PrintProgress {
        QuestionnairePrintout* running = nullptr;
        int events = 0;
        std::vector<std::string> labels;
        void showProgress() override {}
        void setProgressLabel(const std::string& l) override { labels.push_back(l); }
        void closeProgress() override {}
        // The request only sets a flag. The question being printed is finished, and the flag takes
        // effect before the next one begins.
        void doEvents() override { if (++events == 4) running->cancelRequested = true; }   // while question 2 prints
    } progress;
    const std::vector<std::string>& labels = progress.labels;
    QuestionnairePrintout p(designer, settings, printer, &progress);
    // The link is made after construction because each side needs the other: the printout takes
    // the address of progress, and progress needs the printout to cancel it. No event may arrive
    // before this line.
    progress.running = &p;
    EXPECT_EQ(p.printBlankQuestionnaire(), QuestionnairePrintout::Outcome::Cancelled);
    // Cancel ends the document normally, so what was printed is kept, unlike a printer failure,
    // which aborts it.
    EXPECT_EQ(printer.endedDocuments(), 1);
    const auto items = printer.items();
    EXPECT_NE(findItem(items, " Other ____"), nullptr);    // question 2 completed
    EXPECT_EQ(findItem(items, "Which days?"), nullptr);
    EXPECT_EQ(labels, (std::vector<std::string>{"Question Number :  1", "Question Number :  2"}));
}

TEST_F(PrintoutFixture, NotAcceptedPrintsNothing) {
    openSurvey(allTypes());
    settings.paper.printDialogAccepted = 0;
    EXPECT_EQ(run(), QuestionnairePrintout::Outcome::NotAccepted);
    EXPECT_EQ(printer.outputCalls(), 0);
}

// ---- the File menu's commands and the dialog ----

struct PrintCommandFixture : PrintoutFixture {
    quillmark::QuestionnairePrint job{editor};
};

TEST_F(PrintCommandFixture, PrintSurveyFormSetsTheEdgesFromTheDialogAndShowsTheQuestionAgain) {
    open(allTypes().write(dir.path(), "Club"));
    showQuestion(3);
    // The handler must be in place before the menu command, because the dialog opens and closes
    // inside that call.
    host.onModal<quillmark::formPrintSurvey>([&](quillmark::formPrintSurvey& f) {
        EXPECT_EQ(f.caption(), "Print Options");
        EXPECT_EQ(f.checkBoxAddress.caption(), "Print Return Address on the Survey Form");
        EXPECT_EQ(f.checkboxNoQNums.caption(), "Suppress Question Numbers on the Survey");
        EXPECT_EQ(f.checkBoxAddress.value(), 1);
        EXPECT_EQ(f.checkboxNoQNums.value(), 0);
        EXPECT_EQ(f.textBoxPrntstop.text(), " 9");
        ASSERT_TRUE(f.textBoxPrntstart.replaceText("2"));
        ASSERT_TRUE(f.textBoxPrntstop.replaceText("3"));
        ASSERT_TRUE(f.checkBoxAddress.click());
        ASSERT_TRUE(f.buttonOK.click());
    });
    quillmark::menuPrintQuestions_Click(job);
    const auto& s = job.settings.paper;
    EXPECT_EQ(s.printDialogAccepted, -1);
    // Default margins: 1 inch top, 0.75 left and right, on a band of 300 twips (minimum 11).
    EXPECT_NEAR(s.printTop, 14.4 * (100 - s.minMarginTop), 1);
    EXPECT_NEAR(s.printLeft, 14.4 * (75 - s.minMarginLeft), 1);
    EXPECT_NEAR(s.printRight, 14.4 * (75 - s.minMarginLeft), 1);
    EXPECT_EQ(s.linesPerPage, static_cast<int>(s.printableHeight / (printer.textHeight("x") + 0.5)));
    EXPECT_EQ(s.includeReturnAddress, 0);
    EXPECT_EQ(job.lastOutcome, QuestionnairePrintout::Outcome::Printed);
    const auto lines = printer.pageLines(1);
    EXPECT_NE(lines[1].find("Instructions:"), std::string::npos);   // no address block
    EXPECT_NE(findItem(printer.items(), "Which days?"), nullptr);
    EXPECT_EQ(findItem(printer.items(), "Why?"), nullptr);
    // The range 2 to 3 has been printed, and the editor must be back on the question that was
    // showing before.
    EXPECT_EQ(designer.currentQuestion, 3);
    EXPECT_EQ(form().textBoxQuestion(0).text(), "Which days?");
    EXPECT_FALSE(job.formPrintSurvey.isLoaded());
}

TEST_F(PrintCommandFixture, CancelKeepsClickedBoxesAndWarnsAboutSkips) {
    // This survey has skips, from Green to 12 and from the first rating point to 3, so suppressing
    // the numbers brings up the warning.
    open(allTypes().write(dir.path(), "Club"));
    host.expectMsgBox("Skip Pattern Warning",
                      "Skip Patterns are enabled for this survey.\r\nIf question numbers are suppressed, the\r\n"
                      "respondent will not know where to skip!",
                      forms::MsgResult::OK);
    host.onModal<quillmark::formPrintSurvey>([&](quillmark::formPrintSurvey& f) {
        ASSERT_TRUE(f.checkboxNoQNums.click());
        ASSERT_TRUE(f.buttonCancel.click());
    });
    quillmark::menuPrintQuestions_Click(job);
    // Cancel stops the printing but does not undo the click, since the box has already changed the
    // setting.
    EXPECT_EQ(job.settings.suppressQuestionNumbers, 1);
    EXPECT_EQ(job.lastOutcome, QuestionnairePrintout::Outcome::NotAccepted);
    EXPECT_EQ(printer.outputCalls(), 0);
    // Shown again with the box set from the setting: the warning comes while the dialog is prepared.
    host.expectMsgBox("Skip Pattern Warning",
                      "Skip Patterns are enabled for this survey.\r\nIf question numbers are suppressed, the\r\n"
                      "respondent will not know where to skip!",
                      forms::MsgResult::OK);
    host.onModal<quillmark::formPrintSurvey>([&](quillmark::formPrintSurvey& f) {
        EXPECT_EQ(f.checkboxNoQNums.value(), 1);
        ASSERT_TRUE(f.checkboxNoQNums.click());   // unchecking warns of nothing
        ASSERT_TRUE(f.buttonCancel.click());
    });
    quillmark::menuPrintQuestions_Click(job);
    EXPECT_EQ(job.settings.suppressQuestionNumbers, 0);
}

TEST_F(PrintCommandFixture, EmptySurveyAndPrinterSetup) {
    survey_testing::SurveyBuilder b;
    open(b.write(dir.path(), "Empty"));
    host.expectMsgBox("Print Questions in File", "No questions to print in this file!", forms::MsgResult::OK);
    quillmark::menuPrintQuestions_Click(job);
    EXPECT_FALSE(job.formPrintSurvey.isLoaded());
    // Starting from false proves that the command itself sets the flag, even when the printer
    // dialog is cancelled.
    job.settings.paper.resetPrintMargins = false;
    host.expectPrinterDialog(false);   // cancelled: the margins are reset all the same
    quillmark::menuPrinterSelection_Click(job);
    EXPECT_TRUE(job.settings.paper.resetPrintMargins);
}
