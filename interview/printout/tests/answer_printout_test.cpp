// The answer printout on the recording printer (letter paper, 300 twips unprintable, Arial
// 10 point: every character 120 twips wide, lines 240 twips high). With the first-use margins
// the text column is 9480 twips (79 characters) wide and 56 lines fit a page.
#include <string>
#include <vector>

#include "interview/printout/form_print_answers.h"
#include "interview/printout/tests/printout_fixture.h"

namespace printout_test {
namespace {

using vantrel::AnswerPrintout;

// The tests here add questions to the builder, then call open(), then prepare(), and change
// settings or the session last. Some print through print(); others drive an AnswerPrintout by
// hand, so that page and line counters can be set to the exact case under test.
class AnswerPrintoutTest : public PrintoutTest {
protected:
    // An info text, a single choice and an open question. They are numbered in the order of
    // adding, so choose(2, ...) answers COLOUR and typed(3, ...) answers REMARKS.
    void threeQuestions() {
        builder.addQuestion(FixtureQuestion::info("INTRO", "Please answer honestly."));
        builder.addQuestion(FixtureQuestion::singleChoice("COLOUR", "Which colour?", answers({"Red", "Green", "Blue"})));
        builder.addQuestion(FixtureQuestion::openEnded("REMARKS", "Any remarks?", 100));
    }
};

TEST_F(AnswerPrintoutTest, ThreeShortQuestionsOnOnePage) {
    threeQuestions();
    // Outer blanks of an address line are dropped, and a line of blanks leaves no row: Springfield
    // is expected directly below Acme Research.
    builder.header().addressLines[0] = "  Acme Research";
    builder.header().addressLines[1] = "   ";
    builder.header().addressLines[2] = "Springfield";
    open();
    prepare();
    choose(2, 2);
    // The line break must come out as one blank and the outer blanks must go; the brackets in the
    // expected "[Great service]" are added by the printout.
    typed(3, "  Great\r\nservice ");

    ASSERT_TRUE(print());
    EXPECT_EQ(printer().endedDocuments(), 1);
    EXPECT_EQ(printer().documents().back().pages, 1);
    // Each string is one row: "|" separates items standing side by side and "" is an empty row.
    // Answer 2 was chosen, so "l" stands before Green and "m" before the other two.
    const std::vector<std::string> expected = {
        "Customer Survey|Page | 1 ",
        "",
        "Acme Research",
        "Springfield",
        "",
        "",
        " 1 |Please answer honestly.",
        "",
        "",
        " 2 |Which colour?",
        "",
        "m| Red|l| Green|m| Blue",
        "",
        " 3 |Any remarks?",
        "",
        "[Great service]",
    };
    EXPECT_EQ(lines(1), expected);

    // The head: the title centred, bold and underlined; "Page" placed by the wider "Page :".
    const print::PrintedItem title = item("Customer Survey");
    // Letter paper is 12240 twips wide; less 300 on both sides, 11640 can be printed. The title
    // takes 15 x 120 = 1800, so it starts at 4920.
    EXPECT_DOUBLE_EQ(title.x, (11640 - 15 * 120) / 2.0);
    EXPECT_NEAR(title.y, 1137.6, 1e-9);
    EXPECT_TRUE(title.bold);
    EXPECT_TRUE(title.underline);
    const print::PrintedItem pageLabel = item("Page ");
    // Nine character widths (1080 twips) are kept free before the right margin of 777.6, which
    // puts the label at 9782.4.
    EXPECT_NEAR(pageLabel.x, 11640 - 777.6 - 9 * 120, 1e-9);
    EXPECT_FALSE(pageLabel.bold);
    EXPECT_FALSE(pageLabel.underline);
    EXPECT_DOUBLE_EQ(item("Acme Research").x, (11640 - 13 * 120) / 2.0);

    // Question numbers at the left margin, texts at the text column; the open answer underlined.
    EXPECT_NEAR(item(" 2 ").x, 777.6, 1e-4);
    // The text column begins 600 twips, five characters, right of the margin. That leaves 10080 -
    // 600 = 9480 twips of the printable width for text.
    EXPECT_NEAR(item("Which colour?").x, 777.6 + 600, 1e-4);
    EXPECT_FALSE(item("Which colour?").underline);
    EXPECT_TRUE(item("[Great service]").underline);
    EXPECT_NEAR(item("[Great service]").x, 1377.6, 1e-4);
    // The mark is printed in the symbol font and the answer beside it in Arial again; without the
    // switch back, the answer texts would come out as symbols.
    EXPECT_EQ(item("l").fontName, "Monotype Sorts");
    EXPECT_EQ(item(" Green").fontName, "Arial");
    EXPECT_EQ(host.pointer(), forms::Pointer::Hourglass);   // the caller restores it
}

// Blank address lines normally take no row, but an address that is blank throughout still prints
// one empty row. That is why "all blank" expects three empty rows and "not chosen" two.
TEST_F(AnswerPrintoutTest, ReturnAddressLines) {
    struct Case {
        const char* name;
        int16_t include;
        std::array<std::string, 4> address;
        std::vector<std::string> head;
    };
    const Case cases[] = {
        {"all blank: one empty line for line 1", 1, {"", "  ", "", ""}, {"", "", ""}},
        {"lines 2 and 4 blank", 1, {"One", "", "Three", " "}, {"", "One", "Three", ""}},
        {"all four", 1, {"One", "Two", "Three", "Four"}, {"", "One", "Two", "Three", "Four", ""}},
        {"not chosen", 0, {"One", "Two", "Three", "Four"}, {"", ""}},
    };
    builder.addQuestion(FixtureQuestion::info("INTRO", "Hello."));
    open();
    prepare();
    // One open survey serves all cases. The address and the option are changed in place between
    // printouts, so this also shows that they are read at each print and not kept from an earlier
    // one.
    for (const Case& c : cases) {
        for (int i = 0; i < 4; ++i) session->surveyHeader.addressLines[static_cast<std::size_t>(i)] = c.address[static_cast<std::size_t>(i)];
        settings.includeReturnAddress = c.include;
        ASSERT_TRUE(print()) << c.name;
        std::vector<std::string> head = lines(1);
        ASSERT_GT(head.size(), c.head.size() + 1) << c.name;
        // Cuts off the title row and keeps as many rows as the case lists; the size check before
        // it keeps the slice inside the page.
        head = std::vector<std::string>(head.begin() + 1, head.begin() + 1 + static_cast<long>(c.head.size()));
        EXPECT_EQ(head, c.head) << c.name;
        EXPECT_EQ(lines(1)[1 + c.head.size()], "") << c.name << ": the separation before question 1";
        EXPECT_EQ(lines(1)[2 + c.head.size()], " 1 |Hello.") << c.name;
    }
}

// With a limit of 60 lines, 55 + 4.5 = 59.5 still fits and the question stays on page 1, while 56
// + 4.5 = 60.5 does not and moves it to page 2. The estimate is compared with its fraction, not
// rounded first.
TEST_F(AnswerPrintoutTest, AQuestionStartsANewPageOnlyWhenItsBudgetExceedsThePage) {
    // 39 words of five characters and one of six: 200 characters; with a 9600-twip column the
    // estimate is 200 x 120 / 9600 + 2 = 4.5 lines.
    std::string text;
    for (int i = 0; i < 39; ++i) text += "abcd ";
    text += "abcde";
    builder.addQuestion(FixtureQuestion::info("LONG", text));
    open();
    prepare();
    // The question numbers take 600 twips of this width, which leaves the round 9600 for the text
    // column.
    settings.printableWidth = 10200;
    settings.linesPerPage = 60;
    struct Case {
        int lineCount;
        int page;
    };
    for (const Case c : {Case{55, 1}, Case{56, 2}}) {
        AnswerPrintout p(*session, settings, printer());
        p.beginDocument();
        EXPECT_EQ(p.textColumnWidth, 9600);
        // Presetting the counters puts the printout far down page 1 without printing 55 lines
        // first.
        p.pageNumber = 1;
        p.lineCount = c.lineCount;
        EXPECT_EQ(p.printRespondent(), AnswerPrintout::Outcome::Printed);
        EXPECT_DOUBLE_EQ(p.linesNeeded, 4.5);
        p.endDocument();
        // The page on which the printer recorded the number and the printout's own page count must
        // agree; a page change missed by either would separate them.
        EXPECT_EQ(item(" 1 ").page, c.page) << "lineCount " << c.lineCount;
        EXPECT_EQ(p.pageNumber, c.page);
    }
}

// The limit itself is still allowed: at lineCount == linesPerPage the call does nothing, and one
// line more starts page 2 and sets the count to the lines of the new head.
TEST_F(AnswerPrintoutTest, PageHeadOnlyWhenTheCountPassesTheLimit) {
    builder.addQuestion(FixtureQuestion::info("INTRO", "Hello."));
    open();
    prepare();
    AnswerPrintout p(*session, settings, printer());
    p.beginDocument();
    p.pageNumber = 1;
    p.lineCount = settings.linesPerPage;
    p.printAnswersPageHeader();
    EXPECT_EQ(p.pageNumber, 1);
    EXPECT_EQ(p.lineCount, settings.linesPerPage);
    // Beginning the document has caused no output call either, so the count is still zero here.
    EXPECT_EQ(printer().outputCalls(), 0);
    p.lineCount = settings.linesPerPage + 1;
    p.printAnswersPageHeader();
    EXPECT_EQ(p.pageNumber, 2);
    EXPECT_EQ(p.lineCount, 2);   // later pages have a head of two lines
    EXPECT_EQ(printer().page(), 2);
    // Drops the unfinished document; the counters were all this test needed.
    printer().abortDoc();
}

// Text of 7 x 79 characters fills seven lines of the column exactly, and two more lines in the
// estimate make 9, over the limit of 8. The question therefore moves to page 2, and being longer
// than the rest of that page, it is also split.
TEST_F(AnswerPrintoutTest, ALongTextBreaksBeforeTheLineThatPassesTheLimit) {
    builder.addQuestion(FixtureQuestion::info("LONG", std::string(7 * 79, 'x')));   // seven full lines
    open();
    prepare();
    settings.includeReturnAddress = 0;
    settings.linesPerPage = 8;
    ASSERT_TRUE(print());
    const std::string full(79, 'x');
    // Its estimate (9 lines) does not fit under the head of page 1: the question starts page 2.
    EXPECT_EQ(lines(1), (std::vector<std::string>{"Customer Survey|Page | 1 "}));
    // The head counts 2 lines and the empty line makes 3, so six text lines bring the count to 9.
    // The check before the seventh finds the limit of 8 passed and starts page 3, where the text
    // goes on without its number or another empty line.
    EXPECT_EQ(lines(2), (std::vector<std::string>{"Customer Survey|Page | 2 ", "", "", " 1 |" + full, full, full,
                                                  full, full, full}));
    EXPECT_EQ(lines(3), (std::vector<std::string>{"Customer Survey|Page | 3 ", "", full}));
}

// Runs the line breaking alone, with a column of ten characters. In the last case "ab cdefghi"
// would fill the column, so the cut goes back to the blank after "ab"; "cdefghijkl" then fills a
// line exactly and "mn" is left over.
TEST_F(AnswerPrintoutTest, WordWrap) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"short", {"short"}},
        // The cut goes back to the last blank, which stays at the end of the line.
        {"aaaa bbbb cccc", {"aaaa bbbb ", "cccc"}},
        // A line that fills exactly before a blank breaks there; the next starts with the word.
        {"abcdefghij klm", {"abcdefghij", "klm"}},
        // A word wider than the column is broken at the column width, without a hyphen.
        {"abcdefghijklmnopqrstu", {"abcdefghij", "klmnopqrst", "u"}},
        {"ab cdefghijkl mn", {"ab ", "cdefghijkl", "mn"}},
    };
    builder.addQuestion(FixtureQuestion::info("INTRO", "Hello."));
    open();
    prepare();
    // Question texts and open answers must break at the same places; they differ in the question
    // number and the underline.
    for (const bool openText : {false, true}) {
        for (const Case& c : cases) {
            AnswerPrintout p(*session, settings, printer());
            p.beginDocument();
            // Set after beginDocument, when the width taken from the settings is already in place,
            // so that this narrow column is the one used.
            p.textColumnWidth = 1200;   // ten characters
            p.pageNumber = 1;
            p.lineCount = 0;
            // printWrappedText takes its input from members, not parameters: the question number,
            // the kind of text and the text itself must be set before the call.
            p.q = 4;
            p.isOpenText = openText;
            p.wrapText = c.text;
            p.printWrappedText();
            printer().endDoc();
            // An empty line first; the number only beside the first line of a question text.
            std::vector<std::string> want = {""};
            want.push_back((openText ? "" : " 4 |") + c.lines[0]);
            for (std::size_t i = 1; i < c.lines.size(); ++i) want.push_back(c.lines[i]);
            EXPECT_EQ(lines(1, 0), want) << c.text << (openText ? " (open text)" : "");
            // The empty line before the text is counted as well, so n text lines raise the count
            // by n + 1.
            EXPECT_EQ(p.lineCount, static_cast<int>(c.lines.size()) + 1) << c.text;
            for (const auto& it : itemsOnPage(1))
                if (!it.text.empty() && it.text != " 4 ") {
                    EXPECT_EQ(it.underline, openText) << c.text;
                }
            // The underline has to be off again after an open answer, otherwise the next question
            // text would be underlined too.
            EXPECT_FALSE(printer().fontUnderline());
        }
    }
}

// A keyword is printed without its outer blanks and with inner runs reduced to one blank. A
// question without a keyword does not fall back to its text: just the number appears.
TEST_F(AnswerPrintoutTest, KeywordInsteadOfText) {
    builder.addQuestion(FixtureQuestion::info("  Intro   page ", "Please answer honestly."));
    builder.addQuestion(FixtureQuestion::info("", "No keyword."));
    open();
    prepare();
    settings.includeReturnAddress = 0;
    settings.keywordForText = 1;
    ASSERT_TRUE(print());
    const std::vector<std::string> page = lines(1);
    ASSERT_EQ(page.size(), 8u);
    EXPECT_EQ(page[4], " 1 |Intro page");
    EXPECT_EQ(page[7], " 2 ");   // the number with no text beside it
}

// An answer of blanks counts as no answer. It gets neither brackets nor an empty line, so question
// 2 follows question 1 after the usual single empty row.
TEST_F(AnswerPrintoutTest, OpenAnswerOnlyWhenGiven) {
    builder.addQuestion(FixtureQuestion::openEnded("A", "First?", 100));
    builder.addQuestion(FixtureQuestion::openEnded("B", "Second?", 100));
    open();
    prepare();
    settings.includeReturnAddress = 0;
    typed(1, "   ");
    typed(2, "Yes, indeed");
    ASSERT_TRUE(print());
    EXPECT_EQ(lines(1), (std::vector<std::string>{"Customer Survey|Page | 1 ", "", "", "", " 1 |First?", "",
                                                  " 2 |Second?", "", "[Yes, indeed]"}));
}

// The comment section is printed when the survey allows comments, even if the respondent wrote
// none.
TEST_F(AnswerPrintoutTest, CommentAtTheEnd) {
    builder.header().options.commentsEnabled = 1;
    builder.addQuestion(FixtureQuestion::info("INTRO", "Hello."));
    open();
    prepare();
    settings.includeReturnAddress = 0;

    {
        // No comment written: the heading, then an empty line and one empty text line.
        AnswerPrintout p(*session, settings, printer());
        p.beginDocument();
        ASSERT_EQ(p.printRespondent(), AnswerPrintout::Outcome::Printed);
        // The count of 10 includes the two empty rows after the heading. They do not show in
        // lines(1), which ends with the last printed item, hence the 8 rows below; with a comment
        // written, the page has all 10.
        EXPECT_EQ(p.lineCount, 3 + 3 + 4);   // head, question, comment
        p.endDocument();
    }
    std::vector<std::string> page = lines(1);
    ASSERT_EQ(page.size(), 8u);
    EXPECT_EQ(page[6], "");
    EXPECT_EQ(page[7], "Additional Comments:");
    EXPECT_TRUE(item("Additional Comments:").bold);
    EXPECT_NEAR(item("Additional Comments:").x, 777.6, 1e-9);

    // The comment is cleaned like an open answer, with the line break turned into a blank and the
    // end trimmed, but it is printed without brackets.
    working().respondentComment = "Fine\r\nthanks  ";
    ASSERT_TRUE(print());
    page = lines(1);
    ASSERT_EQ(page.size(), 10u);
    EXPECT_EQ(page[8], "");
    EXPECT_EQ(page[9], "Fine thanks");
    EXPECT_TRUE(item("Fine thanks").underline);
    EXPECT_FALSE(item("Fine thanks").bold);
    EXPECT_NEAR(item("Fine thanks").x, 1377.6, 1e-4);
    EXPECT_EQ(working().respondentComment, "Fine\r\nthanks  ");   // the answers are only read
}

// An empty range counts as success, not as a failure. Whether a document is made then depends on
// the comment section, which does not belong to the range.
TEST_F(AnswerPrintoutTest, RangeWithoutQuestions) {
    builder.addQuestion(FixtureQuestion::info("INTRO", "Hello."));
    open();
    prepare();
    settings.fromQuestion = 2;
    settings.toQuestion = 1;
    ASSERT_TRUE(print());   // nothing printed: no document
    EXPECT_TRUE(printer().documents().empty());

    session->surveyHeader.surveyOptions.commentsEnabled = 1;
    settings.includeReturnAddress = 0;
    ASSERT_TRUE(print());   // page 1 with the comment only
    EXPECT_EQ(lines(1), (std::vector<std::string>{"Customer Survey|Page | 1 ", "", "", "", "Additional Comments:"}));
}

// Numbers below 1 or above the survey's three questions are passed over, and the questions that do
// exist still print.
TEST_F(AnswerPrintoutTest, NumbersOutsideTheSurveyPrintNothing) {
    threeQuestions();
    open();
    prepare();
    settings.fromQuestion = -3;
    settings.toQuestion = 40;
    ASSERT_TRUE(print());
    EXPECT_EQ(item(" 1 ").page, 1);
    for (const auto& it : printer().documents().back().items) EXPECT_NE(it.text, " 4 ");
    EXPECT_EQ(item(" 3 ").page, 1);
}

// prepare() leaves settings that print() accepts, so the test withdraws the acceptance. The
// refusal must come before the first output call.
TEST_F(AnswerPrintoutTest, NothingWithoutAcceptance) {
    threeQuestions();
    open();
    prepare();
    settings.printDialogAccepted = 0;
    EXPECT_FALSE(print());
    EXPECT_EQ(printer().outputCalls(), 0);
    settings.printDialogAccepted = 1;   // only True (-1) counts
    EXPECT_FALSE(print());
    EXPECT_EQ(printer().outputCalls(), 0);
}

TEST_F(AnswerPrintoutTest, PrinterFailureDiscardsTheDocument) {
    threeQuestions();
    open();
    prepare();
    choose(2, 1);
    ASSERT_TRUE(print());
    const int calls = printer().outputCalls();
    // Makes sure that call 5 falls inside the printout and is not its last call, so that the two
    // failures below are different cases.
    ASSERT_GT(calls, 6);
    // Resets the recorded documents and their counts; the successful printout above would
    // otherwise spoil the count of zero ended documents in the loop.
    printer().clearTranscript();

    // A failure in the middle, and a failure of the end of the document itself.
    for (const int at : {5, calls}) {
        host.expectMsgBox("Error Message", "Printer Error", forms::MsgResult::OK);
        printer().failAtCall(at);
        EXPECT_FALSE(print()) << at;
        EXPECT_EQ(printer().abortedDocuments(), 1) << at;
        EXPECT_EQ(printer().endedDocuments(), 0) << at;
        EXPECT_FALSE(printer().documentOpen()) << at;
        // After a failure the printout restores the pointer itself, whereas after a success it
        // leaves the hourglass for its caller.
        EXPECT_EQ(host.pointer(), forms::Pointer::Default) << at;
        ASSERT_FALSE(host.msgBoxes().empty());
        EXPECT_EQ(host.msgBoxes().back().buttons, forms::MsgButtons::OK);

        // The next printout is a document of its own, from page 1.
        printer().clearFailures();
        ASSERT_TRUE(print()) << at;
        EXPECT_EQ(printer().endedDocuments(), 1) << at;
        EXPECT_EQ(lines(1)[0], "Customer Survey|Page | 1 ") << at;
        printer().clearTranscript();
    }
}

TEST_F(AnswerPrintoutTest, DocumentThatCannotBegin) {
    threeQuestions();
    open();
    prepare();
    host.expectMsgBox("Error Message", "Printer Error", forms::MsgResult::OK);
    printer().failOnBegin();
    EXPECT_FALSE(print());
    EXPECT_FALSE(printer().documentOpen());
}

// The damaged question claims 400 answers but has two. It is skipped and still keeps its number 4,
// so the question after it prints as 5.
TEST_F(AnswerPrintoutTest, DamagedQuestionIsLeftOut) {
    threeQuestions();
    FixtureQuestion damaged = FixtureQuestion::singleChoice("BAD", "Broken?", answers({"A", "B"}));
    damaged.answerCount = 400;
    builder.addQuestion(damaged);
    builder.addQuestion(FixtureQuestion::info("END", "Thank you."));
    open(core::Program::Vantrel, false);
    prepare();
    ASSERT_TRUE(print());
    for (const auto& it : printer().documents().back().items) EXPECT_NE(it.text, "Broken?");
    EXPECT_EQ(item(" 5 ").page, 1);
    EXPECT_EQ(printer().endedDocuments(), 1);
}

TEST_F(AnswerPrintoutTest, AnalysisProgramsPrintout) {
    builder.addQuestion(FixtureQuestion::info("INTRO", "one\ntwo"));
    open(core::Program::Tabulon);
    prepare();
    settings.includeReturnAddress = 0;
    settings.printFontSize = 12;
    // Shows that the printer still has its old size before printing, so the 12 point found below
    // can come from nowhere but the settings.
    ASSERT_EQ(printer().fontSize(), 10);
    ASSERT_TRUE(print());
    // Two empty lines under the head of page 1; lone line feeds cleaned to blanks; the size set
    // at the page start.
    EXPECT_EQ(lines(1), (std::vector<std::string>{"Customer Survey|Page | 1 ", "", "", "", "", " 1 |one two"}));
    EXPECT_EQ(item("Customer Survey").fontSize, 12);
    EXPECT_EQ(item(" 1 ").fontSize, 12);
}

// Counterpart of the test above: here a line feed without carriage return stays in the text. The
// lookup by exact text is the check, so its result is discarded.
TEST_F(AnswerPrintoutTest, InterviewingProgramKeepsLoneLineFeeds) {
    builder.addQuestion(FixtureQuestion::info("INTRO", "one\ntwo"));
    open();
    prepare();
    ASSERT_TRUE(print());
    (void)item("one\ntwo");
}

// Runs the whole path: dialog, acceptance, printing, pointer. The handler is registered before the
// call because the modal dialog runs inside it. Entering 2 as the start must leave question 1 out.
TEST_F(AnswerPrintoutTest, PrintOfferShowsTheDialogThenPrints) {
    threeQuestions();
    open();
    host.onModal<vantrel::formPrintAnswers>([](vantrel::formPrintAnswers& f) {
        EXPECT_EQ(f.caption(), "Print Answers");
        EXPECT_EQ(f.textBoxPrntstop.text(), " 3");
        f.textBoxPrntstart.setText("2");
        f.buttonOK.click();
    });
    EXPECT_TRUE(vantrel::showPrintSetupAndPrint(*session, settings));
    EXPECT_EQ(printer().endedDocuments(), 1);
    EXPECT_EQ(item(" 2 ").page, 1);
    for (const auto& it : printer().documents().back().items) EXPECT_NE(it.text, "Please answer honestly.");
    EXPECT_EQ(host.pointer(), forms::Pointer::Default);
    // The hourglass comes first and the default pointer last, as this function is the caller that
    // restores it after printing.
    EXPECT_EQ(host.pointerChanges().front(), forms::Pointer::Hourglass);
    // 11 point, the size the dialog preselects.
    EXPECT_EQ(item("Customer Survey").fontSize, 11);

    // The acceptance of the first showing must not carry over: Cancel returns False and the count
    // of ended documents stays at 1.
    host.onModal<vantrel::formPrintAnswers>([](vantrel::formPrintAnswers& f) { f.buttonCancel.click(); });
    EXPECT_FALSE(vantrel::showPrintSetupAndPrint(*session, settings));
    EXPECT_EQ(printer().endedDocuments(), 1);
    EXPECT_EQ(host.pointer(), forms::Pointer::Default);
}

}  // namespace
}  // namespace printout_test
