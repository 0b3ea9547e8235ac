/*
 * Exports a survey's questions as text and compares the result byte for byte, in both layouts and
 * with or without the skip notes. Most tests go through the menu command: a handler registered
 * beforehand plays the user in the dialog, and the written file is then read back. The tests of
 * failing files mostly call exportQuestionsText directly, which takes its target from
 * designer.workPath, so that path has to be set first. Message boxes are scripted before the call
 * that raises them, and injected failures count file operations, so they are armed only after the
 * survey is open.
 */
#include "quillmark/publishing/questionnaire_export.h"

#include "platform/basic/basic_error.h"
#include "quillmark/publishing/form_export_ques.h"
#include "publishing_test_support.h"

namespace {

using namespace quillmark;
using publishing_test::fileExists;
using publishing_test::PublishingFixture;
using survey_testing::FixtureAnswer;
using survey_testing::FixtureQuestion;
using survey_testing::readFileBytes;
using survey_testing::SurveyBuilder;

struct QuestionnaireExportTest : PublishingFixture {
    // Runs the menu command with the dialog answered: layout, notes, and the file name (empty:
    // the proposed one).
    void exportVia(bool singleLine, bool notes, const std::string& name = "") {
        host.onModal<formExportQues>([=](formExportQues& f) {
            // The dialog starts with option 0, one line per question, and with the notes off, so
            // only departures from that are clicked.
            if (!singleLine) f.radioButtonLineOption(1).click();
            if (notes) f.checkBoxIncludeSkip.click();
            if (!name.empty()) f.textboxFilename.setText(name);
            f.buttonExportOk.click();
        });
        menuExportQuestions_Click(publishing);
    }
    // Reads the proposed name, the survey's path with ".txt"; a test that types another name has
    // to read that file itself.
    std::string exported() { return readFileBytes(core::siblingPath(designer.sdbPath, ".txt")); }
};

TEST_F(QuestionnaireExportTest, EveryQuestionTypeOnOneLine) {
    open(SurveyBuilder::allTypes());
    exportVia(true, false);
    // An information or open-ended question gives its text alone. Scales put their labels before
    // the points, and the dual scale writes its two headings and then its answers in left and
    // right pairs.
    EXPECT_EQ(exported(),
              "1. Welcome to the survey.\r\n"
              "2. Which colour?\tRed\tGreen\tBlue\tOther\r\n"
              "3. Which fruit do you like?\tApple\tPear\tPlum\tOther\r\n"
              "4. Rate our service.\tPoor\tGood\tFair\t1\t2\t3\t4\t5\r\n"
              "5. How loud?\tQuiet\tLoud\tMiddle\ta\tb\tc\td\r\n"
              "6. Rank these.\tTea\tCoffee\tJuice\r\n"
              "7. Split 100 points.\tWork\tPlay\r\n"
              "8. Any remarks?\r\n"
              "9. Now and then.\tNow\tThen\tLow\tLow\tHigh\tHigh\tOther\tOther\r\n");
}

TEST_F(QuestionnaireExportTest, EveryQuestionTypeOnSeveralLinesWithSkipNotes) {
    open(SurveyBuilder::allTypes());
    exportVia(false, true);
    // In this layout a blank line closes each question, the last one included, and a dual scale
    // still keeps each pair on one line with a TAB between. Notes follow the text they belong to,
    // on the question or on the single answer.
    EXPECT_EQ(exported(),
              "1. Welcome to the survey.\r\n\r\n"
              "2. Which colour? [Answer Required]\r\nRed [Goto Question 3]\r\nGreen\r\nBlue [Goto Question 5]\r\n"
              "Other\r\n\r\n"
              "3. Which fruit do you like?\r\nApple [Goto Question 4]\r\nPear\r\nPlum\r\nOther\r\n\r\n"
              "4. Rate our service.\r\nPoor\r\nGood\r\nFair\r\n1\r\n2\r\n3 [Goto Question 6]\r\n4\r\n5\r\n\r\n"
              "5. How loud?\r\nQuiet\r\nLoud\r\nMiddle\r\na\r\nb\r\nc\r\nd\r\n\r\n"
              "6. Rank these.\r\nTea\r\nCoffee\r\nJuice\r\n\r\n"
              "7. Split 100 points.\r\nWork\r\nPlay\r\n\r\n"
              "8. Any remarks?\r\n\r\n"
              "9. Now and then.\r\nNow\tThen\r\nLow\tLow\r\nHigh\tHigh\r\nOther\tOther\r\n\r\n");
}

// Texts: commas, line breaks, blanks, TABs, and the notes of questions and dual scales.
TEST_F(QuestionnaireExportTest, TextTreatmentAndNotes) {
    SurveyBuilder b;
    b.addQuestion(FixtureQuestion::info("I1", "First"));
    b.addQuestion(FixtureQuestion::info("I2", "Second"));
    // The comma tells the layouts apart: one line per question turns it into a semicolon, several
    // lines keep it.
    b.addQuestion(FixtureQuestion::singleChoice("Col", "Colour?", {{"Red", 0}, {"Blue, dark", 0}}));
    // The line break becomes a blank, runs of blanks shrink to one and blanks at the ends go,
    // giving "Line one line two" and "C". The TAB inside "A\tB" is kept, so in the one-line layout
    // this answer looks like two fields.
    auto q4 = FixtureQuestion::singleChoice("Two", "  Line one\r\nline   two  ", {{"A\tB", 0}, {" C ", 0}});
    b.addQuestion(q4);
    auto q5 = FixtureQuestion::singleChoice("Req", "Required", {{"x", 0}, {"y", 9}});
    // This is the fifth question, so its target is itself, which is written as "[Answer Required]"
    // and not as a jump.
    q5.skipTarget0 = 5;
    b.addQuestion(q5);
    auto q6 = FixtureQuestion::dualScale("Dual", "Dual", {"l1"}, {"r1"}, "L", "R");
    // Any other target becomes a "Goto" note. Target 7 is written although the survey ends at
    // question 6, so the number is not checked against the question count.
    q6.skipTarget0 = 7;
    // The answer's own target 8 leaves no trace in the expected text: a dual scale shows only the
    // question's note.
    q6.answers[0].skipTarget = 8;
    b.addQuestion(q6);
    open(b);

    struct Case {
        bool singleLine, notes;
        std::string expected;
    } cases[] = {
        {true, false,
         "1. First\r\n2. Second\r\n3. Colour?\tRed\tBlue; dark\r\n4. Line one line two\tA\tB\tC\r\n"
         "5. Required\tx\ty\r\n6. Dual\tL\tR\tl1\tr1\r\n"},
        {false, false,
         "1. First\r\n\r\n2. Second\r\n\r\n3. Colour?\r\nRed\r\nBlue, dark\r\n\r\n4. Line one line two\r\nA\tB\r\nC\r\n\r\n"
         "5. Required\r\nx\r\ny\r\n\r\n6. Dual\r\nL\tR\r\nl1\tr1\r\n\r\n"},
        {true, true,
         "1. First\r\n2. Second\r\n3. Colour?\tRed\tBlue; dark\r\n4. Line one line two\tA\tB\tC\r\n"
         "5. Required [Answer Required]\tx\ty [Goto Question 9]\r\n6. Dual [Goto Question 7]\tL\tR\tl1\tr1\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        host.expectMsgBox("Create Export File Information", "File Already Exists : Poll.txt Overwrite it?",
                          forms::MsgResult::Yes);
        // Only the first pass needs this old file; later passes find the export of the pass
        // before, so the overwrite question comes up each time.
        if (!fileExists(core::siblingPath(designer.sdbPath, ".txt")))
            survey_testing::writeFileBytes(core::siblingPath(designer.sdbPath, ".txt"), "old");
        exportVia(c.singleLine, c.notes);
        EXPECT_EQ(exported(), c.expected);
    }
}

// Every answer of a question with the most answers a question holds is written: 115 for the
// types whose answers fill the table alone, 112 for rating and slider scales, whose three scale
// labels follow the answers.
TEST_F(QuestionnaireExportTest, TheLongestAnswerListsAreWrittenWhole) {
    std::vector<std::string> texts;
    for (int k = 1; k <= 115; ++k) texts.push_back("a" + std::to_string(k));
    std::vector<FixtureAnswer> answers;
    for (const auto& t : texts) answers.push_back({t, 0});
    // The first 112 texts serve as scale points, so the numbering from a1 stays the same and the
    // helper below can build this line too.
    const std::vector<FixtureAnswer> points(answers.begin(), answers.begin() + 112);
    SurveyBuilder b;
    b.addQuestion(FixtureQuestion::singleChoice("One", "One", answers));
    b.addQuestion(FixtureQuestion::multipleChoice("Any", "Any", answers));
    b.addQuestion(FixtureQuestion::ranking("Rank", "Rank", texts));
    b.addQuestion(FixtureQuestion::multiField("Fields", "Fields", texts, 3));
    b.addQuestion(FixtureQuestion::rating("Rate", "Rate", points, "L", "R", "C"));
    open(b);
    exportVia(true, false);
    // Builds the expected line for question q with answers a1 to an. The labels bring their own
    // leading TABs and stand before the answers, as in "5. Rate", then L, R, C, then a1.
    auto line = [](int q, const std::string& text, const std::string& labels, int n) {
        std::string s = std::to_string(q) + ". " + text + labels;
        for (int k = 1; k <= n; ++k) s += "\ta" + std::to_string(k);
        return s + "\r\n";
    };
    EXPECT_EQ(exported(), line(1, "One", "", 115) + line(2, "Any", "", 115) + line(3, "Rank", "", 115) +
                              line(4, "Fields", "", 115) + line(5, "Rate", "\tL\tR\tC", 112));
}

TEST_F(QuestionnaireExportTest, SurveyWithoutQuestionsGivesAnEmptyFile) {
    open(SurveyBuilder());
    exportVia(true, true);
    // Checked apart from the contents, so that an empty file is told from no file whatever
    // readFileBytes does with a missing one.
    EXPECT_TRUE(fileExists(core::siblingPath(designer.sdbPath, ".txt")));
    EXPECT_EQ(exported(), "");
}

TEST_F(QuestionnaireExportTest, DeclinedOverwriteKeepsTheOldFileAndEndsTheCommand) {
    open(SurveyBuilder::allTypes());
    const auto txt = core::siblingPath(designer.sdbPath, ".txt");
    survey_testing::writeFileBytes(txt, "old contents");
    host.expectMsgBox("Create Export File Information", "File Already Exists : Poll.txt Overwrite it?",
                      forms::MsgResult::No);
    exportVia(true, false);   // a second showing of the dialog would meet no handler and fail
    EXPECT_EQ(readFileBytes(txt), "old contents");
    // Answering No ends the command with nothing accepted, unlike the name of one of the survey's
    // own files, which brings the dialog back.
    EXPECT_EQ(publishing.exportAccepted, 0);
}

// The name typed is the file written: files whose names differ only in case are neither asked
// about nor replaced.
TEST_F(QuestionnaireExportTest, TheTypedNameIsWrittenAsSpelt) {
    open(SurveyBuilder::allTypes());
    const auto txt = core::siblingPath(designer.sdbPath, ".txt");
    survey_testing::writeFileBytes(txt, "own Poll.txt");
    // "Poll.txt" has 8 characters; cutting them off leaves the folder, so the two paths differ in
    // one letter's case. This needs a file system that tells case apart, since otherwise both
    // names mean the same file.
    const std::string typed = txt.substr(0, txt.size() - 8) + "poll.txt";
    exportVia(true, false, typed);
    EXPECT_FALSE(readFileBytes(typed).empty());
    EXPECT_EQ(readFileBytes(txt), "own Poll.txt");
    EXPECT_TRUE(host.msgBoxes().empty());
}

TEST_F(QuestionnaireExportTest, CancelWritesNothing) {
    open(SurveyBuilder::allTypes());
    host.onModal<formExportQues>([](formExportQues& f) { f.buttonExportCancel.click(); });
    menuExportQuestions_Click(publishing);
    EXPECT_FALSE(fileExists(core::siblingPath(designer.sdbPath, ".txt")));
}

TEST_F(QuestionnaireExportTest, DialogDefaultsAndHelp) {
    open(SurveyBuilder::allTypes());
    host.onModal<formExportQues>([&](formExportQues& f) {
        EXPECT_EQ(f.caption(), "Export Survey Questions");
        EXPECT_TRUE(f.radioButtonLineOption(0).value());
        EXPECT_EQ(f.checkBoxIncludeSkip.value(), 0);
        EXPECT_EQ(f.textboxFilename.text(), core::siblingPath(designer.sdbPath, ".txt"));
        // The caret stands behind the last character of the proposed name.
        EXPECT_EQ(f.textboxFilename.selStart(), static_cast<int>(f.textboxFilename.text().size()));
        f.textboxFilename.pressKey(forms::key::F1);
        f.buttonExportCancel.click();
    });
    menuExportQuestions_Click(publishing);
    ASSERT_EQ(host.helpCalls().size(), 1u);
}

// A name that is one of the survey's own files is refused and the dialog comes back.
TEST_F(QuestionnaireExportTest, RefusesTheSurveysOwnFiles) {
    const auto sdb = open(SurveyBuilder::allTypes());
    const auto before = readFileBytes(sdb);
    host.expectMsgBox("Create Export File Information", OwnSurveyFileText, forms::MsgResult::OK);
    host.onModal<formExportQues>([&](formExportQues& f) {
        f.textboxFilename.setText(sdb);
        f.buttonExportOk.click();
    });
    // A handler serves one showing, so the dialog that returns after the refusal needs a second
    // one, which cancels to end the command.
    host.onModal<formExportQues>([](formExportQues& f) { f.buttonExportCancel.click(); });
    menuExportQuestions_Click(publishing);
    EXPECT_EQ(readFileBytes(sdb), before);
}

// Opening the output is retried 20 times silently, then the file-error dialog; Retry goes on.
TEST_F(QuestionnaireExportTest, OpenFailuresFollowTheRetryContract) {
    open(SurveyBuilder::allTypes());
    host.expectMsgBox("Error Message", "Access To File Denied!", forms::MsgResult::Retry);
    // Starting with the next file operation, 20 in a row fail. That uses up all the silent tries
    // and brings the dialog; after Retry the following open succeeds. Armed before the survey was
    // opened, the failures would have hit that instead.
    files::injectFailure(1, basic::err::PermissionDenied, 20);
    designer.workPath = core::siblingPath(designer.sdbPath, ".txt");
    EXPECT_TRUE(exportQuestionsText(publishing));
    EXPECT_EQ(exported().substr(0, 27), "1. Welcome to the survey.\r\n");
}

// An old export that another program holds open is not deleted under it: 20 silent tries, then
// the file-error dialog; Cancel leaves the file as it was.
TEST_F(QuestionnaireExportTest, OldFileHeldOpenElsewhereIsLeftAlone) {
    open(SurveyBuilder::allTypes());
    const auto txt = core::siblingPath(designer.sdbPath, ".txt");
    survey_testing::writeFileBytes(txt, "in use");
    // Stays open until the test ends, so the old file is in use during the whole export.
    files::ByteFile other;
    other.open(txt);
    host.expectMsgBox("Create Export File Information", "File Already Exists : Poll.txt Overwrite it?",
                      forms::MsgResult::Yes);
    host.setMsgBoxScript([](const forms::MsgBoxRecord& box) -> std::optional<forms::MsgResult> {
        // rfind with position 0 matches only at the start, so this tests the beginning of the
        // message and leaves the rest uncompared.
        if (box.title == "Error Message" && box.text.rfind("Error Accessing a Orvaliscope File", 0) == 0)
            return forms::MsgResult::Cancel;
        return std::nullopt;
    });
    designer.workPath = txt;
    EXPECT_FALSE(exportQuestionsText(publishing));
    EXPECT_EQ(readFileBytes(txt), "in use");
    EXPECT_EQ(host.msgBoxes().back().title, "Error Message");
}

// An illegal name (longer than the file system allows) answered with Retry brings the dialog back
// after the user gives up.
TEST_F(QuestionnaireExportTest, IllegalNameShowsTheDialogAgain) {
    open(SurveyBuilder::allTypes());
    // 304 characters, more than the 255 that common file systems allow for one name, so the error
    // is real and needs no injection.
    const std::string bad = dir.file(std::string(300, 'n') + ".txt");
    // The boxes are answered in this order: Retry meets the same error with the same name, and
    // Cancel then gives up and leads back to the dialog.
    host.expectMsgBox("Error Message", "That file name is illegal!", forms::MsgResult::Retry);
    host.expectMsgBox("Error Message", "That file name is illegal!", forms::MsgResult::Cancel);
    host.onModal<formExportQues>([&](formExportQues& f) {
        f.textboxFilename.setText(bad);
        f.buttonExportOk.click();
    });
    host.onModal<formExportQues>([&](formExportQues& f) {
        // The rejected name is still in the box, so the user can correct it.
        EXPECT_EQ(f.textboxFilename.text(), bad);
        f.textboxFilename.setText(dir.file("good.txt"));
        f.buttonExportOk.click();
    });
    menuExportQuestions_Click(publishing);
    EXPECT_TRUE(fileExists(dir.file("good.txt")));
    // The request to show the dialog again must be cleared once an export succeeds.
    EXPECT_EQ(designer.reshowDialog, 0);
}

// A write that fails after the open removes the partial file and says so.
TEST_F(QuestionnaireExportTest, FailedWriteRemovesThePartialFile) {
    open(SurveyBuilder::allTypes());
    designer.workPath = core::siblingPath(designer.sdbPath, ".txt");
    host.setMsgBoxScript([](const forms::MsgBoxRecord& box) -> std::optional<forms::MsgResult> {
        if (box.title == "Error Message" && box.text.rfind("Disk is full!\r\nThe file ", 0) == 0)
            return forms::MsgResult::OK;
        return std::nullopt;
    });
    // Only this one operation fails, so removing the partial file afterwards is not disturbed. The
    // count holds because no old export exists: deleting one first could shift which operation is
    // the third.
    files::injectFailure(3, basic::err::DiskFull, 1);   // open, read question 1, write its line
    EXPECT_FALSE(exportQuestionsText(publishing));
    EXPECT_FALSE(fileExists(designer.workPath));
    // One box in all: a failed write is reported once, without the Retry offered for a failed
    // open.
    ASSERT_EQ(host.msgBoxes().size(), 1u);
}

}  // namespace
