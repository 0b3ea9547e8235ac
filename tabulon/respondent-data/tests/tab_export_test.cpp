// The TAB-delimited export: title rows by style and content mode, the values of every question
// type, the text clean-up, ranges, the overwrite question and file errors.
#include "tabulon/respondent-data/tab_export.h"

#include <gtest/gtest.h>

#include "core/file_error.h"
#include "respondent_data_test_support.h"

namespace {

using rdata_testing::crlfLines;
using rdata_testing::OpenSurvey;
using survey_testing::FixtureAnswerValue;
using survey_testing::FixtureQuestion;
using survey_testing::FixtureRespondent;
using survey_testing::SurveyBuilder;
using survey_testing::readFileBytes;

// The number is 1-based: choice(2) on a question with answers Red, Green and Other means Green and
// exports as 2. Without a second argument the Other text stays empty.
FixtureAnswerValue choice(int c, std::string other = {}) {
    FixtureAnswerValue v;
    v.choice = c;
    v.otherText = std::move(other);
    return v;
}

// 1: single choice (3, Other 20), 2: check-all (2), 3: open-ended; comments on.
SurveyBuilder threeQuestions() {
    // The respondent fills each question type with a value the export has to convert: pets chosen
    // {1} becomes the two fields 1 and 0, and the CR LF inside the open answer must not end the
    // row. The comment is left empty, so a full row closes with an empty last field.
    SurveyBuilder b;
    b.addQuestion(FixtureQuestion::singleChoice("Colour", "Which colour?", {{"Red"}, {"Green"}, {"Other"}}, 20));
    b.addQuestion(FixtureQuestion::multipleChoice("Pets", "Which pets?", {{"Cat"}, {"Dog"}}));
    b.addQuestion(FixtureQuestion::openEnded("Why", "Why?", 100));
    FixtureRespondent r;
    r.answers[1] = choice(2, "x");
    FixtureAnswerValue pets;
    pets.chosen = {1};
    r.answers[2] = pets;
    FixtureAnswerValue why;
    why.text = "a\r\nb";
    r.answers[3] = why;
    b.addRespondent(r);
    return b;
}

// Exports to Out.exp in the survey's own temporary folder and returns its lines without their line
// ends. The status window is unloaded here because a finished export may leave it open, so a test
// that checks the window itself has to call exportResponses directly.
std::vector<std::string> exportLines(OpenSurvey& o) {
    o.state.workPath = o.file("Out.exp");
    // The value is set before the call because a refused overwrite turns it to 0, while a
    // completed export leaves it at -1.
    o.state.exportAccepted = -1;
    tabulon::exportResponses(o.state);
    o.Status.unload();
    return crlfLines(readFileBytes(o.state.workPath));
}

// Traces one row through the export: choice 2 and its Other text x, then 1 and 0 for Cat and Dog,
// then the open answer with CR and LF each turned into a tilde, then the empty comment after the
// last tab.
TEST(TabExport, TitleRowAndRowOfTheThreeQuestionSurvey) {
    OpenSurvey o(threeQuestions());
    o.state.exportTitleStyle = 2;
    const auto lines = exportLines(o);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Q1\tQ1\tQ2 A1\tQ2 A2\tQ3\tComments");
    EXPECT_EQ(lines[1], "2\tx\t1\t0\ta~~b\t");
    EXPECT_EQ(o.state.exportAccepted, -1);
    // exportLine belongs to the state and outlives the call, so text left in it could be seen by a
    // later export.
    EXPECT_TRUE(o.state.exportLine.empty());
    // The menu calls are recorded by the callback that OpenSurvey installs. Just the first one is
    // checked, and the size test comes before front(), which is undefined on an empty vector.
    EXPECT_TRUE(o.menuCalls.size() >= 1 && o.menuCalls.front() == 0) << "menus are off while the export runs";
}

TEST(TabExport, TitleStyles) {
    struct Case {
        int16_t style;
        std::string titles;
    };
    // Style 0 joins question text, number and title, style 1 drops the question text, and style 2
    // keeps just the question and answer numbers. In style 2 the choice and its Other text
    // therefore share the title Q1, and column order alone tells them apart.
    const std::vector<Case> cases = {
        {0, "Which colour? Q1 - Colour\tWhich colour? Q1 - Other\tWhich pets? Q2 - Pets A1 Cat\t"
            "Which pets? Q2 - Pets A2 Dog\tWhy? Q3 - Why\tComments"},
        {1, "Q1 - Colour\tQ1 - Other\tQ2 - Pets A1 Cat\tQ2 - Pets A2 Dog\tQ3 - Why\tComments"},
        {2, "Q1\tQ1\tQ2 A1\tQ2 A2\tQ3\tComments"},
    };
    for (const auto& c : cases) {
        // Each case opens a fresh survey, and with it a fresh folder. Otherwise the second export
        // would find Out.exp in place and ask whether to overwrite it.
        OpenSurvey o(threeQuestions());
        o.state.exportTitleStyle = c.style;
        EXPECT_EQ(exportLines(o).at(0), c.titles) << "style " << c.style;
    }
}

TEST(TabExport, ContentModes) {
    struct Case {
        int16_t mode;
        std::string titles, row;
    };
    // Mode 0 keeps the coded answers and drops the Other text, the open answer and the comment.
    // Mode 1 keeps exactly those texts, and puts "Comments: " before the comment even when it is
    // empty.
    const std::vector<Case> cases = {
        {0, "Q1\tQ2 A1\tQ2 A2", "2\t1\t0"},
        {1, "Q1\tQ3\tComments: Comments", "x\ta~~b\tComments: "},
    };
    for (const auto& c : cases) {
        OpenSurvey o(threeQuestions());
        o.state.exportTitleStyle = 2;
        o.state.exportContentMode = c.mode;
        const auto lines = exportLines(o);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0], c.titles) << "mode " << c.mode;
        EXPECT_EQ(lines[1], c.row) << "mode " << c.mode;
    }
}

TEST(TabExport, ValuesOfDualScaleFieldsAndRanking) {
    SurveyBuilder b;
    b.addQuestion(FixtureQuestion::dualScale("Dual", "Now and then", {"a1", "a2", "a3", "a4"},
                                             {"b1", "b2", "b3", "b4"}, "Now", "Then"));
    b.addQuestion(FixtureQuestion::multiField("Money", "Amounts", {"Rent", "Food"}, 8));
    b.addQuestion(FixtureQuestion::ranking("Rank", "Order", {"Tea", "Coffee", "Juice"}));
    // With comments off the row has no comment field, so it ends at the third ranking field
    // without a further tab.
    b.header().options.commentsEnabled = 0;
    FixtureRespondent r;
    FixtureAnswerValue dual;
    dual.column1 = 2;
    // The second column is numbered on from the first scale: with four answers there, 6 is the
    // second answer of the other scale. It exports as 2, or as b2 when answers are written as
    // text.
    dual.column2 = 6;
    r.answers[1] = dual;
    FixtureAnswerValue money;
    // A numeric field loses its currency sign and thousands comma, so $1,200 becomes 1200, and an
    // empty one becomes 0.
    money.fields = {"$1,200", ""};
    r.answers[2] = money;
    FixtureAnswerValue rank;
    // Each slot holds an item number, so {2, 0, 1} puts Coffee first and Tea third. The unused
    // slot exports as an empty field in number form but as 0 in text form, as the cases below
    // show.
    rank.ranks = {2, 0, 1};
    r.answers[3] = rank;
    b.addRespondent(r);

    struct Case {
        int16_t mode, asText;
        std::string row;
    };
    const std::vector<Case> cases = {
        {0, 0, "2\t2\t1200\t0\t2\t\t1"},
        {0, -1, "a2\tb2\t1200\t0\tCoffee\t0\tTea"},
        {2, 0, "2\t2\t1200\t0\t2\t\t1"},
    };
    for (const auto& c : cases) {
        OpenSurvey o(b);
        o.state.exportTitleStyle = 2;
        o.state.exportContentMode = c.mode;
        o.state.exportAsText = c.asText;
        const auto lines = exportLines(o);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[1], c.row) << "mode " << c.mode << " as text " << c.asText;
    }
}

TEST(TabExport, TabsAndLineBreaksInsideTextsNeverSplitFields) {
    SurveyBuilder b;
    b.addQuestion(FixtureQuestion::openEnded("Why", "Why\tnot?", 100));
    FixtureRespondent r;
    FixtureAnswerValue why;
    // Each kind of separator has its own replacement: the tab becomes a bar, CR and LF one tilde
    // each, and the run of three blanks shrinks to one. The title and the comment go through the
    // same clean-up.
    why.text = "one\ttwo\rthree\nfour   five";
    r.answers[1] = why;
    r.comment = "c\td\r\ne";
    b.addRespondent(r);
    OpenSurvey o(b);
    o.state.exportTitleStyle = 0;
    const auto lines = exportLines(o);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Why|not? Q1 - Why\tComments");
    EXPECT_EQ(lines[1], "one|two~three~four five\tc|d~~e");
}

TEST(TabExport, RowOfOnlyAnEmptyOpenTextIsAnEmptyLine) {
    SurveyBuilder b;
    b.header().options.commentsEnabled = 0;
    b.addQuestion(FixtureQuestion::openEnded("Why", "Why?", 100));
    b.addRespondent(FixtureRespondent{});
    OpenSurvey o(b);
    // The comma operator makes the export run first, because exportLines sets the path that is
    // read after it. The raw bytes show that the empty row still gets its own CR LF.
    const auto bytes = (exportLines(o), readFileBytes(o.state.workPath));
    EXPECT_EQ(bytes, "Q1 - Why\r\n\r\n");
}

TEST(TabExport, RespondentAndQuestionRanges) {
    SurveyBuilder b = threeQuestions();
    b.addRespondent(FixtureRespondent{});
    FixtureRespondent third;
    third.answers[1] = choice(1);
    b.addRespondent(third);
    {
        OpenSurvey o(b);
        o.state.exportTitleStyle = 2;
        o.state.exportFromRespondent = 2;
        o.state.exportToRespondent = 3;
        // The question range limits the answer columns but not the comment: with question 1 alone
        // chosen, the title row still ends in Comments. Respondent 2 answered nothing, which gives
        // 0 for the choice and two empty texts.
        o.state.fromQuestion = 1;
        o.state.toQuestion = 1;
        const auto lines = exportLines(o);
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[0], "Q1\tQ1\tComments");
        EXPECT_EQ(lines[1], "0\t\t");
        EXPECT_EQ(lines[2], "1\t\t");
    }
    {
        OpenSurvey o(b);
        o.state.exportFromRespondent = 3;
        o.state.exportToRespondent = 2;
        EXPECT_EQ(exportLines(o).size(), 1u) << "a start after the end writes the title row only";
    }
}

TEST(TabExport, MultipleLinesMode) {
    {
        OpenSurvey o(threeQuestions());
        o.state.exportSingleLine = 0;
        // Mode 0 has no open texts, and this layout writes nothing else, so not even a title line
        // appears.
        o.state.exportContentMode = 0;
        exportLines(o);
        EXPECT_EQ(readFileBytes(o.state.workPath), "");
    }
    {
        OpenSurvey o(threeQuestions());
        o.state.exportSingleLine = 0;
        o.state.exportTitleStyle = 2;
        const auto lines = exportLines(o);
        // Title lines, then each non-empty open value as "question. value"; no comment line for an
        // empty comment.
        EXPECT_EQ(lines, (std::vector<std::string>{"Q1", "Q3", "Comments: Comments", "1. x", "3. a~~b"}));
    }
}

TEST(TabExport, ExistingFileIsReplacedOnlyAfterYes) {
    OpenSurvey o(threeQuestions());
    const std::string path = o.file("Out.exp");
    survey_testing::writeFileBytes(path, "old");
    o.host.expectMsgBox("Create Export File Information", "File Already Exists : Out.exp Overwrite it?",
                        forms::MsgResult::No);
    o.state.workPath = path;
    o.state.exportAccepted = -1;
    // Called directly, not through exportLines, because the helper would unload the status window
    // and hide whether the refusal had already closed it.
    tabulon::exportResponses(o.state);
    EXPECT_EQ(readFileBytes(path), "old");
    EXPECT_EQ(o.state.exportAccepted, 0);
    EXPECT_FALSE(o.Status.isLoaded());

    o.host.expectMsgBox("Create Export File Information", "File Already Exists : Out.exp Overwrite it?",
                        forms::MsgResult::Yes);
    // The refusal left 0 here, so the second attempt has to start again from -1.
    o.state.exportAccepted = -1;
    tabulon::exportResponses(o.state);
    o.Status.unload();
    EXPECT_EQ(crlfLines(readFileBytes(path)).size(), 2u);
}

// The name typed is the file made: files whose names differ from it only in case are neither
// asked about nor replaced.
TEST(TabExport, TheTypedNameIsWrittenAsSpelt) {
    OpenSurvey o(threeQuestions());
    // Each look-alike holds its own name as content, so a replaced file shows up in the byte
    // comparison at the end. The first export has no message box expected; the second expects one,
    // because out.exp itself exists by then.
    for (const char* n : {"Out.exp", "OUT.exp"}) survey_testing::writeFileBytes(o.file(n), std::string("own ") + n);
    o.state.workPath = o.file("out.exp");
    o.state.exportAccepted = -1;
    tabulon::exportResponses(o.state);
    o.Status.unload();
    EXPECT_EQ(crlfLines(readFileBytes(o.file("out.exp"))).size(), 2u);
    o.host.expectMsgBox("Create Export File Information", "File Already Exists : out.exp Overwrite it?",
                        forms::MsgResult::Yes);
    tabulon::exportResponses(o.state);
    o.Status.unload();
    EXPECT_EQ(crlfLines(readFileBytes(o.file("out.exp"))).size(), 2u);
    EXPECT_EQ(readFileBytes(o.file("Out.exp")), "own Out.exp");
    EXPECT_EQ(readFileBytes(o.file("OUT.exp")), "own OUT.exp");
}

TEST(TabExport, CreationErrorsFollowTheRetryContract) {
    OpenSurvey o(threeQuestions());
    const std::string message = *core::fileErrorMessage(70, core::Program::Tabulon);
    o.host.expectMsgBox("Error Message", message, forms::MsgResult::Cancel);
    o.state.workPath = o.file("Out.exp");
    files::injectFailure(1, 70, 20);   // every try of the existence check up to the 20th
    tabulon::exportResponses(o.state);
    // Injected failures are kept outside the survey and the state, so they are cleared before
    // anything else touches files.
    files::clearInjectedFailures();
    EXPECT_FALSE(std::filesystem::exists(o.state.workPath));
    EXPECT_FALSE(o.Status.isLoaded());
}

// A folder in the place of the export file is refused at once with the message for a name that is
// not a plain file, naming it, and the folder is left as it was.
TEST(TabExport, AFolderInTheFilesPlaceIsNamed) {
    OpenSurvey o(threeQuestions());
    const std::string path = o.file("Out.exp");
    std::filesystem::create_directory(path);
    o.host.expectMsgBox("Error Message",
                        *core::fileErrorMessage(files::NotAPlainFile, core::Program::Tabulon) + "\r\n" + path,
                        forms::MsgResult::OK);
    o.state.workPath = path;
    o.state.exportAccepted = -1;
    tabulon::exportResponses(o.state);
    o.Status.unload();
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_EQ(o.host.pendingMsgBoxExpectations(), 0);
}

TEST(TabExport, WriteErrorRemovesThePartialFile) {
    OpenSurvey o(threeQuestions());
    const std::string message = *core::fileErrorMessage(61, core::Program::Tabulon);
    o.host.expectMsgBox("Error Message", message, forms::MsgResult::Cancel);
    o.state.workPath = o.file("Out.exp");
    // A first export counts the file operations; the second fails at its last one, the Print #
    // of the last row, as on a full disk.
    o.state.workPath = o.file("First.exp");
    // The counter runs on across exports, so the difference gives the operations of one export.
    // The same survey under another name then repeats that sequence without an overwrite question,
    // and failing the operation with that number hits the last write.
    const long before = files::operationCount();
    tabulon::exportResponses(o.state);
    o.Status.unload();
    const long operations = files::operationCount() - before;
    // The count is meaningful only if the first export ran to its end, with a title row and one
    // respondent.
    ASSERT_EQ(crlfLines(readFileBytes(o.state.workPath)).size(), 2u);
    o.state.workPath = o.file("Out.exp");
    files::injectFailure(static_cast<int>(operations), 61, 1);
    tabulon::exportResponses(o.state);
    files::clearInjectedFailures();
    o.Status.unload();
    EXPECT_FALSE(std::filesystem::exists(o.state.workPath));
}

}  // namespace
