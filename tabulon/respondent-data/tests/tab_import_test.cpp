// The TAB-delimited import: the round trip of an export, the field-count and value reports, the
// "Import Anyway!" corrections, the storing rules of every column kind and file errors.
#include "tabulon/respondent-data/tab_import.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/file_error.h"
#include "platform/files/files.h"
#include "platform/testing/error_of.h"
#include "tabulon/respondent-data/tab_export.h"
#include "respondent_data_test_support.h"

namespace {

using rdata_testing::OpenSurvey;
using survey_testing::FixtureAnswerValue;
using survey_testing::FixtureQuestion;
using survey_testing::FixtureRespondent;
using survey_testing::SurveyBuilder;
using survey_testing::readSurvey;
using survey_testing::writeFileBytes;

// The box expectations compare whole texts, so these constants must match the program's wording to
// the character, line breaks included.
const std::string Passed = "Import Data Passed Verification !\r\nSelect Yes to Import, No to Abort";
const std::string PassedTitle = "Import Survey Data - Status Message";
const std::string AnywayText = "Shall I try to import any\r\nof the data that is valid?\r\n";

// Starts an import of the file `name` the way the main window's command does.
void startImport(OpenSurvey& o, const std::string& name) {
    o.state.fileChosen = -1;
    // The folder keeps its closing slash, since the messages name the file as folder and name
    // joined.
    o.state.chosenFolder = o.dir.path() + "/";
    o.state.chosenFileName = name;
    // The status window is loaded and put to work before the import starts. The import has to
    // unload it on its way out, which many tests check afterwards with isLoaded.
    core::Status& status = o.Status.get();
    status.setCaption("Import: " + o.file(name));
    status.labelProcessingTopCat.setCaption("Verifying Responses at Record:");
    status.beginWork();
    tabulon::importASCIIResponses(o.state);
}

// Starts an import of `bytes`.
void runImport(OpenSurvey& o, const std::string& bytes, const std::string& name = "In.exp") {
    writeFileBytes(o.file(name), bytes);
    startImport(o, name);
}

// One single-choice question of 4 answers, comments on: two fields per record.
SurveyBuilder oneSingle() {
    // Four answers make 0 to 4 the accepted range, with 0 for no answer. None of them takes an
    // Other text, so the second field of a record is the comment.
    SurveyBuilder b;
    b.addQuestion(FixtureQuestion::singleChoice("Pick", "Pick one", {{"a"}, {"b"}, {"c"}, {"d"}}));
    return b;
}

// Reads the header back from the survey file on disk, not from the open session, so the count
// shows what was really saved.
int storedCount(OpenSurvey& o) { return readSurvey(o.path).header.respondentCount; }

// Exports three full respondents and a sparse one, then imports the file into a second survey with
// the same questions and no respondents. Comparing the stored answers checks that both sides agree
// on the column layout of each question type.
TEST(TabImport, ExportOfEveryTypeImportsBackIntoAnEmptyCopy) {
    SurveyBuilder full = SurveyBuilder::allTypes();
    for (int seed = 1; seed <= 3; ++seed) full.addRespondent(SurveyBuilder::allTypesRespondent(seed));
    FixtureRespondent sparse;   // a respondent who answered only a few questions
    FixtureAnswerValue v;
    v.choice = 2;
    sparse.answers[4] = v;
    sparse.comment = "Only this";
    full.addRespondent(sparse);

    OpenSurvey source(full, "Full");
    source.state.workPath = source.file("All.exp");
    source.state.exportTitleStyle = 0;
    tabulon::exportResponses(source.state);
    source.Status.unload();

    OpenSurvey target(SurveyBuilder::allTypes(), "Empty");
    // The record numbers compared below hold only if the target starts empty, because imported
    // respondents are added after those already there.
    ASSERT_EQ(storedCount(target), 0);
    target.host.expectMsgBox(PassedTitle, Passed, forms::MsgResult::Yes);
    writeFileBytes(target.file("All.exp"), survey_testing::readFileBytes(source.state.workPath));
    target.state.fileChosen = -1;
    target.state.chosenFolder = target.dir.path() + "/";
    target.state.chosenFileName = "All.exp";
    target.Status.get().beginWork();
    tabulon::importASCIIResponses(target.state);

    EXPECT_FALSE(target.Status.isLoaded());
    EXPECT_EQ(target.state.sourceOpen, 0);
    EXPECT_EQ(target.analysisEnded, 1);
    const auto stored = readSurvey(target.path);
    ASSERT_EQ(stored.header.respondentCount, 4);
    // The session's own count must follow the header on disk; it started at the header's 0 when
    // the survey was opened.
    EXPECT_EQ(target.survey.answers.lastRespondent, 4);
    for (int r = 1; r <= 3; ++r) {
        const FixtureRespondent back = stored.respondent(r);
        // The builder's list is 0-based while stored respondents are numbered from 1, hence the
        // shift by one.
        const FixtureRespondent& original = full.respondents()[static_cast<std::size_t>(r - 1)];
        EXPECT_EQ(back.answers, original.answers) << "respondent " << r;
        EXPECT_EQ(back.comment, original.comment) << "respondent " << r;
    }
    // The layout is lossy by design: a blank numeric field comes back as 0, blank ranking fields
    // as a blank ranking text.
    const FixtureRespondent back = stored.respondent(4);
    // These are question numbers. The choice of question 4 survives, question 7 gets a 0 in both
    // fields, and questions 2 and 8 stay without an answer instead of gaining an empty one.
    EXPECT_EQ(back.answers.at(4).choice, 2);
    EXPECT_EQ(back.comment, "Only this");
    EXPECT_EQ(back.answers.at(7).fields, (std::vector<std::string>{"0", "0"}));
    EXPECT_EQ(back.answers.count(2), 0u);
    EXPECT_EQ(back.answers.count(8), 0u);
}

TEST(TabImport, StoresAnswerAndComment) {
    OpenSurvey o(oneSingle());
    o.host.expectMsgBox(PassedTitle, Passed, forms::MsgResult::Yes);
    // The first line is skipped unchecked: it has one field where a record needs two, and the
    // verification still passes.
    runImport(o, "title\r\n3\tnice\r\n");
    const auto stored = readSurvey(o.path);
    ASSERT_EQ(stored.header.respondentCount, 1);
    EXPECT_EQ(stored.respondent(1).answers.at(1).choice, 3);
    EXPECT_EQ(stored.respondent(1).comment, "nice");
}

// "*" and "?" are characters of Linux file names: a survey and an import file named with them are
// opened, read and stored to as they stand, and a file the pattern would match is not read.
TEST(TabImport, NamesWithWildcardCharactersAreTakenAsTheyStand) {
    OpenSurvey o(oneSingle(), "Poll?*");
    // The look-alike matches in?*.exp as a pattern and holds 9, outside 0 to 4. Had it been read,
    // the import would raise the bad-value warning and not the box expected here.
    writeFileBytes(o.file("inXY.exp"), "title\r\n9\tlook-alike\r\n");
    o.host.expectMsgBox(PassedTitle, Passed, forms::MsgResult::Yes);
    runImport(o, "title\r\n3\tnice\r\n", "in?*.exp");
    EXPECT_EQ(o.path, o.file("Poll?*.sdb"));
    const auto stored = readSurvey(o.path);
    ASSERT_EQ(stored.header.respondentCount, 1);
    EXPECT_EQ(stored.respondent(1).answers.at(1).choice, 3);
    EXPECT_EQ(stored.respondent(1).comment, "nice");
}

TEST(TabImport, TitleRowOnlyImportsNothing) {
    OpenSurvey o(oneSingle());
    // Nothing to import is said as such, never as a passed verification.
    o.host.expectMsgBox("ASCII Import Failed",
                        "The file " + o.file("In.exp") +
                            " holds no respondent records\r\nbelow its title row: nothing was imported.",
                        forms::MsgResult::OK);
    // The import reports a changed survey through this callback. It must stay silent when nothing
    // was stored, so the counter has to remain 0.
    int refreshed = 0;
    o.survey.refreshSurveyCounts = [&] { ++refreshed; };
    runImport(o, "Q1\tComments\r\n");
    EXPECT_EQ(storedCount(o), 0);
    EXPECT_EQ(refreshed, 0);
    EXPECT_FALSE(o.Status.isLoaded());
}

TEST(TabImport, EveryLineEndIsALineEnd) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"CR LF", "title\r\n3\tnice\r\n1\tok\r\n"},
        {"LF", "title\n3\tnice\n1\tok\n"},
        {"CR", "title\r3\tnice\r1\tok\r"},
        {"mixed, no end after the last", "title\n3\tnice\r\n1\tok"},
    };
    for (const auto& [name, bytes] : cases) {
        // Blocks of one byte put a boundary between CR and LF each time, blocks of three move it
        // about, and the default size holds the whole text at once. The same two respondents must
        // come out in each case.
        for (const std::size_t block : {std::size_t{1}, std::size_t{3}, tabulon::ImportBlockSize}) {
            SCOPED_TRACE(::testing::Message() << name << ", blocks of " << block);
            // A new survey for each round, because an import adds to the respondents already
            // stored and the count of 2 would not hold a second time.
            OpenSurvey o(oneSingle());
            o.state.importBlockSize = block;
            o.host.expectMsgBox(PassedTitle, Passed, forms::MsgResult::Yes);
            runImport(o, bytes);
            const auto stored = readSurvey(o.path);
            ASSERT_EQ(stored.header.respondentCount, 2);
            EXPECT_EQ(stored.respondent(1).answers.at(1).choice, 3);
            EXPECT_EQ(stored.respondent(1).comment, "nice");
            EXPECT_EQ(stored.respondent(2).answers.at(1).choice, 1);
            EXPECT_EQ(stored.respondent(2).comment, "ok");
        }
    }
}

TEST(TabImport, LinesWithoutAnyAnswerImportNothingAndSaySo) {
    OpenSurvey o(oneSingle());
    o.host.expectMsgBox(PassedTitle, Passed, forms::MsgResult::Yes);
    o.host.expectMsgBox("ASCII Import Failed",
                        "No respondent in " + o.file("In.exp") + " gave an answer:\r\nnothing was imported.",
                        forms::MsgResult::OK);
    // Both records pass verification, since 0 is in range and the field count is right. They are
    // then dropped one by one: choice 0 is no answer, and a comment of one blank counts as empty.
    runImport(o, "title\r\n0\t\r\n0\t \r\n");
    EXPECT_EQ(storedCount(o), 0);
}

TEST(TabImport, SplitLinesDropControlBytesButKeepTabs) {
    EXPECT_EQ(tabulon::splitImportLines(std::string("a\0b\tc\x01\x1f\r\n\x7f\xff", 13)),
              (std::vector<std::string>{"ab\tc", "\x7f\xff"}));
    // CR LF counts once, and the LF and the lone CR after it once each, which makes three empty
    // lines. The last line end opens no fourth line, and an empty text gives no lines at all.
    EXPECT_EQ(tabulon::splitImportLines("\r\n\n\r"), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(tabulon::splitImportLines(""), std::vector<std::string>{});
}

// The file is read in blocks: every block size gives the lines of the whole file read at once,
// also where a line end, a CR LF pair or a dropped byte meets a block boundary, and again after a
// rewind.
TEST(TabImport, ReadingInBlocksGivesTheLinesOfTheWholeFile) {
    rdata_testing::TempDir dir;
    const std::vector<std::string> cases = {
        "title\r\n3\tnice\r\n1\tok\r\n", "a\rb\nc\r\n\r\nd", "\r\n\n\r", std::string("x\0y\r\0\n\tz", 8), "\r",
        "no line end",
    };
    for (const std::string& bytes : cases) {
        // Splitting the whole text in memory gives the reference, so this test proves agreement
        // between the two ways of reading. What a line should look like is pinned by the splitting
        // test above.
        const std::vector<std::string> whole = tabulon::splitImportLines(bytes);
        writeFileBytes(dir.path() + "/in.exp", bytes);
        // With a block of 1 each byte arrives alone, which separates CR from LF and isolates the
        // dropped NUL bytes. The largest size takes any of these files in one read.
        for (const std::size_t block : {1, 2, 3, 4, 7, 1 << 20}) {
            SCOPED_TRACE(::testing::Message() << "block " << block << ": " << bytes);
            files::ByteFile file;
            file.open(dir.path() + "/in.exp", files::Share::Shared, files::ByteFile::Mode::ReadOnly);
            tabulon::BlockBytes source(file, block);
            tabulon::ImportLines reader(source);
            // The import reads its file more than once, so rewind has to reset the reader's place
            // and whatever it remembers about a preceding CR. The second pass would otherwise gain
            // or lose a line.
            for (int pass = 0; pass < 2; ++pass) {
                std::vector<std::string> lines;
                for (std::string line; reader.next(line);) lines.push_back(line);
                EXPECT_EQ(lines, whole);
                reader.rewind();
            }
        }
    }
}

// A large import file is read in blocks, never whole: the import runs in a process that may grow
// by half the file's size, and stores every record.
TEST(TabImport, MemoryDoesNotGrowWithTheFile) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer reserves address space of its own";
#endif
    // The survey is opened before the fork, so the child inherits it and its growth limit covers
    // the import alone.
    OpenSurvey o(oneSingle());
    constexpr int Records = 3200;
    const std::string comment(30000, 'c');
    {
        std::string bytes = "title\r\n";
        bytes.reserve(Records * (comment.size() + 4) + 8);
        // The choices run 1, 2, 3, 4 and start over, so each value is in range. A record takes
        // 30004 bytes with its tab and line end, and 3200 of them make 96,012,800 bytes.
        for (int r = 0; r < Records; ++r) bytes += std::to_string(r % 4 + 1) + "\t" + comment + "\r\n";
        // The enclosing block ends the life of this text before the fork, so the child does not
        // start with a copy of the file in memory.
        writeFileBytes(o.file("Big.exp"), bytes);   // about 96 MB
    }
    // The box is expected inside the child, because the fork gives it its own copy of the host.
    // Nothing it changes in memory comes back: the parent learns the outcome from the exit code
    // and the stored records from the survey file.
    const int outcome = rdata_testing::runWithMemoryHeadroom(std::size_t{48} << 20, [&] {
        o.host.expectMsgBox(PassedTitle, Passed, forms::MsgResult::Yes);
        startImport(o, "Big.exp");
        return o.host.msgBoxes().size() == 1 ? 0 : 1;
    });
    ASSERT_EQ(outcome, 0) << "99: the import ran out of memory";
    const auto stored = readSurvey(o.path);
    ASSERT_EQ(stored.header.respondentCount, Records);
    EXPECT_EQ(stored.respondent(1).comment, comment);
    // The last record has index 3199, and 3199 % 4 + 1 is 4. This shows the records arrived in
    // order to the end.
    EXPECT_EQ(stored.respondent(Records).answers.at(1).choice, (Records - 1) % 4 + 1);
}

// A line is never held whole: a title row, a comment and a run of fields far longer than any
// text the survey stores are read past in blocks, in a process that may grow by much less than
// one of them.
TEST(TabImport, ALineOfAnyLengthIsReadInBoundedMemory) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer reserves address space of its own";
#endif
    // 30 MiB for one field against a headroom of 16 MiB: holding a single such text whole would
    // exhaust the child's memory and give the answer 99.
    constexpr std::size_t Huge = std::size_t{30} << 20;
    const std::string warning = "There were 1 invalid answer records found.\r\nResponse Values outside rating intervals.\r\n"
                                "Would you like to review the bad Records?";
    {
        SCOPED_TRACE("a long title row and a long comment");
        OpenSurvey o(oneSingle());
        {
            // The long title row must be passed over without being kept. The long comment counts
            // as one invalid record, which is why a warning comes up, and the short record after
            // it shows that the reader finds the next line again.
            std::string bytes = "title " + std::string(Huge, 'T') + "\r\n2\t" + std::string(Huge, 'c') + "\r\n3\tshort\r\n";
            writeFileBytes(o.file("Long.exp"), bytes);
        }
        const int outcome = rdata_testing::runWithMemoryHeadroom(std::size_t{16} << 20, [&] {
            o.host.expectMsgBox("ASCII Import Warning", warning, forms::MsgResult::No);
            o.host.expectMsgBox("Import Anyway!", AnywayText, forms::MsgResult::Yes);
            startImport(o, "Long.exp");
            return o.host.msgBoxes().size() == 2 && o.host.pendingMsgBoxExpectations() == 0 ? 0 : 1;
        });
        ASSERT_EQ(outcome, 0) << "99: the import ran out of memory";
        const auto stored = readSurvey(o.path);
        ASSERT_EQ(stored.header.respondentCount, 2);
        EXPECT_EQ(stored.respondent(1).answers.at(1).choice, 2);
        // Import Anyway keeps the first 32767 bytes of the comment and stores the rest of the
        // record normally.
        EXPECT_EQ(stored.respondent(1).comment, std::string(32767, 'c'));
        EXPECT_EQ(stored.respondent(2).answers.at(1).choice, 3);
        EXPECT_EQ(stored.respondent(2).comment, "short");
    }
    {
        SCOPED_TRACE("a line of millions of fields");
        OpenSurvey o(oneSingle());
        // Half of Huge is 15,728,640 tabs, which makes 15,728,641 fields. The reader has to count
        // them without keeping them, since the report names the exact number found.
        writeFileBytes(o.file("Many.exp"), "title\r\n1\tok\r\n" + std::string(Huge / 2, '\t') + "\r\n");
        const int outcome = rdata_testing::runWithMemoryHeadroom(std::size_t{16} << 20, [&] {
            o.host.expectMsgBox("ASCII Import Failed",
                                "There were 1 invalid answer records found.\r\nExpecting 2 answers per respondent record.\r\n"
                                "Would you like to review the bad Records?",
                                forms::MsgResult::Yes);
            startImport(o, "Many.exp");
            // The report is checked inside the child, as the list of reports filled there never
            // reaches the parent. The long line is record number 2 because the title row is not
            // counted.
            const bool reported = o.reports.size() == 1 &&
                                  o.reports[0].text.find("Found " + std::to_string(Huge / 2 + 1) +
                                                         " answers at record number 2\r\n") != std::string::npos;
            return reported && o.host.pendingMsgBoxExpectations() == 0 ? 0 : 1;
        });
        ASSERT_EQ(outcome, 0) << "99: the import ran out of memory";
        EXPECT_EQ(storedCount(o), 0);
    }
}

// A field longer than any stored text is cut; it still counts as too long wherever a length or a
// value is checked, and blanks after a comment do not make it too long.
TEST(TabImport, FieldsLongerThanAnyStoredTextAreCutAndFlagged) {
    const std::size_t limit = tabulon::ImportFieldLimit;
    // Pins the limit, because the kept texts below and the cut comments in other tests depend on
    // this number.
    ASSERT_EQ(limit, 32767u);
    struct Case {
        const char* name;
        std::string field;
        std::string kept;
        // cut says that bytes were dropped from the field; cutText says that something other than
        // blanks was among them. A comment followed by a long run of blanks sets the first and not
        // the second, so it need not count as too long.
        bool cut, cutText;
    };
    // In the third case the field is 12 bytes over the limit and loses 12 blanks, so cutText stays
    // false. In the fourth the z lies behind the limit and is lost, which sets it even though the
    // kept part is all blank. Control bytes are dropped before the length is counted.
    const std::vector<Case> cases = {
        {"at the limit", std::string(limit, 'x'), std::string(limit, 'x'), false, false},
        {"one more byte", std::string(limit + 1, 'x'), std::string(limit, 'x'), true, true},
        {"blanks after the limit", "ab" + std::string(limit + 10, ' '), "ab" + std::string(limit - 2, ' '), true, false},
        {"a letter after blanks", std::string(limit + 10, ' ') + "z", std::string(limit, ' '), true, true},
        {"control bytes do not count", std::string(limit, 'x') + "\x01\x02", std::string(limit, 'x'), false, false},
    };
    rdata_testing::TempDir dir;
    for (const Case& c : cases) {
        // The field under test sits between two short ones, and another line follows. That shows
        // the reader finds the next tab and line end after skipping the surplus bytes.
        const std::string bytes = "1\t" + c.field + "\tlast\r\nnext";
        writeFileBytes(dir.path() + "/in.exp", bytes);
        for (const std::size_t block : {std::size_t{7}, std::size_t{4096}, tabulon::ImportBlockSize}) {
            SCOPED_TRACE(::testing::Message() << c.name << ", blocks of " << block);
            files::ByteFile file;
            file.open(dir.path() + "/in.exp", files::Share::Shared, files::ByteFile::Mode::ReadOnly);
            tabulon::BlockBytes source(file, block);
            tabulon::ImportLines reader(source);
            tabulon::ImportRecord record;
            // The second argument limits how many fields are kept, not how many are counted: three
            // are found and two are held.
            ASSERT_TRUE(reader.next(record, 2));
            EXPECT_EQ(record.fieldCount, 3);
            ASSERT_EQ(record.fields.size(), 2u) << "only the fields asked for are kept";
            EXPECT_EQ(record.fields[0].text, "1");
            EXPECT_EQ(record.fields[1].text, c.kept);
            EXPECT_EQ(record.fields[1].cut, c.cut);
            EXPECT_EQ(record.fields[1].cutText, c.cutText);
            // The same record is filled again, so the longer line's fields and flags must not
            // survive. Asking for five fields of a one-field line gives one, not five padded ones.
            ASSERT_TRUE(reader.next(record, 5));
            EXPECT_EQ(record.fieldCount, 1);
            ASSERT_EQ(record.fields.size(), 1u);
            EXPECT_EQ(record.fields[0].text, "next");
            EXPECT_FALSE(record.fields[0].cut);
            EXPECT_FALSE(reader.next(record, 5));
        }
    }

    // Through the import: a cut open answer and a cut number are reported, and Import Anyway stores
    // the number as no answer and the texts cut.
    SurveyBuilder b;
    b.header().options.commentsEnabled = 0;
    b.addQuestion(FixtureQuestion::singleChoice("Pick", "Pick one", {{"a"}, {"b"}, {"c"}, {"d"}}));
    b.addQuestion(FixtureQuestion::openEnded("Open", "Open", 115));
    OpenSurvey o(b);
    o.host.expectMsgBox("ASCII Import Warning",
                        "There were 2 invalid answer records found.\r\nResponse Values outside rating intervals.\r\n"
                        "Would you like to review the bad Records?",
                        forms::MsgResult::Yes);
    o.host.expectMsgBox("Import Anyway!", AnywayText, forms::MsgResult::Yes);
    // The value would be 2, a valid answer, but the digit that matters lies behind the limit. The
    // kept part is all zeros and would pass as 0, so the cut itself has to make the field invalid.
    const std::string longNumber = std::string(limit + 5, '0') + "2";
    runImport(o, "title\r\n" + longNumber + "\tfine\r\n3\t" + std::string(limit + 100, 'o') + "\r\n");
    ASSERT_EQ(o.reports.size(), 1u);
    EXPECT_EQ(o.reports[0].text, "Invalid Responses are enclosed in <>'s.\r\n\r\n1. <(Range 0 - 4)=" +
                                     std::string(limit, '0') + ">,fine,\r\n2. 3,<(Length > 32000)=" +
                                     std::string(limit, 'o') + ">,\r\n");
    const auto stored = readSurvey(o.path);
    ASSERT_EQ(stored.header.respondentCount, 2);
    EXPECT_EQ(stored.respondent(1).answers.count(1), 0u);
    EXPECT_EQ(stored.respondent(1).answers.at(2).text, "fine");
    EXPECT_EQ(stored.respondent(2).answers.at(1).choice, 3);
}

// The import file shrinks while it is imported: what the file no longer holds is a read failure,
// shown in the file-error dialog, and no respondent is made from the line it cut.
TEST(TabImport, AFileCutWhileItIsImportedIsAReadFailure) {
    const std::string title = "Q1\tComments\r\n";
    const std::string first = "1\t" + std::string(2970, 'a') + "\r\n";
    const std::string second = "2\t" + std::string(500, 'b') + "\r\n";
    // The title takes 13 bytes and the first record 2974, so the first record ends at byte 2987.
    const std::size_t firstEnd = title.size() + first.size();
    struct Case {
        const char* name;
        std::size_t cutAt;
    };
    const std::vector<Case> cases = {
        {"inside the first line", 3000},
        {"just before the first line's end", firstEnd - 2},
        {"at the first line's end", firstEnd},
        {"inside the second line", firstEnd + 100},
        {"just before the second line's end", firstEnd + second.size() - 1},
    };
    for (const Case& c : cases) {
        // Dividing and multiplying by the block size rounds the cut down to the start of its
        // block. A cut at 3087 with blocks of 64 gives 3072, beyond 2987, so the first record is
        // stored. A cut at 2987 itself gives 2944, and the block holding the end of that record
        // can no longer be read.
        for (const std::size_t block : {std::size_t{64}, std::size_t{512}}) {
            SCOPED_TRACE(::testing::Message() << c.name << ", blocks of " << block);
            // The first line is stored when it lies wholly before the block that can no longer be
            // read; the second never is.
            const int storedAfter = firstEnd <= c.cutAt / block * block ? 1 : 0;
            OpenSurvey o(oneSingle());
            o.state.importBlockSize = block;
            const std::string path = o.file("In.exp");
            // The box opens after verification has read the whole file and before anything is
            // stored. Cutting the file at that moment makes the second reading meet a shorter file
            // than the one that passed.
            o.host.setWhileMsgBoxOpen([&](const forms::MsgBoxRecord& box) {
                if (box.title == PassedTitle) {
                    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(c.cutAt)), 0);
                }
            });
            o.host.expectMsgBox(PassedTitle, Passed, forms::MsgResult::Yes);
            o.host.expectMsgBox("Error Message", *core::fileErrorMessage(62, core::Program::Tabulon),
                                forms::MsgResult::Cancel);
            runImport(o, title + first + second);
            EXPECT_FALSE(o.Status.isLoaded());
            EXPECT_EQ(o.state.sourceOpen, 0);
            const auto stored = readSurvey(o.path);
            ASSERT_EQ(stored.header.respondentCount, storedAfter);
            if (storedAfter == 1) {
                EXPECT_EQ(stored.respondent(1).comment, std::string(2970, 'a'));
            }
            // The session and the file on disk must agree after the failure too, or a later
            // respondent would be stored under a wrong number.
            EXPECT_EQ(o.survey.answers.lastRespondent, storedAfter);
        }
    }
}

TEST(TabImport, AFileCutBetweenBlocksIsNeverTakenForItsEnd) {
    rdata_testing::TempDir dir;
    const std::string path = dir.path() + "/in.exp";
    writeFileBytes(path, std::string(100, 'x'));
    for (const long long cut : {0LL, 30LL, 32LL, 50LL, 99LL}) {
        SCOPED_TRACE(::testing::Message() << "cut at " << cut);
        // The previous round shortened the file, so it is written again at its full 100 bytes
        // before it is opened.
        writeFileBytes(path, std::string(100, 'x'));
        files::ByteFile file;
        file.open(path, files::Share::Shared, files::ByteFile::Mode::ReadOnly);
        tabulon::BlockBytes bytes(file, 32);
        // The length is taken while the file is whole, and later reads are measured against it.
        // That is how a short read can be told apart from the true end.
        ASSERT_EQ(bytes.length(), 100);
        // Reading byte 0 brings in the first block of 32 before the cut. The cuts then fall inside
        // that block, on its edge at 32, in a later block, and just before the last byte.
        EXPECT_EQ(bytes.at(0), 'x');
        ASSERT_EQ(::truncate(path.c_str(), cut), 0);
        const int error = test_support::errorOf([&] {
            // Asks for all 100 bytes in order. Wherever the cut lies, one of these reads must fail
            // with error 62 rather than run quietly to an early end.
            for (long long i = 0; i < 100; ++i) bytes.at(i);
        });
        EXPECT_EQ(error, 62);
    }
}

// A named pipe (the file dialog lists one) is refused at once with the message for a file that
// cannot be read, naming it, and nothing is imported.
TEST(TabImport, ANamedPipeIsRefusedAtOnce) {
    OpenSurvey o(oneSingle());
    ASSERT_EQ(::mkfifo(o.file("data.exp").c_str(), 0644), 0);
    o.host.expectMsgBox("Error Message",
                        *core::fileErrorMessage(files::NotAPlainFile, core::Program::Tabulon) + "\r\n" +
                            o.file("data.exp"),
                        forms::MsgResult::OK);
    // Opening a pipe for reading waits until someone writes to it. The import therefore runs in a
    // child that the alarm signal would end, so a blocked open fails this test without hanging the
    // whole run.
    const pid_t child = ::fork();
    // The child leaves with _exit, which skips the destructors; otherwise it would tear down the
    // survey and the temporary folder that the parent still uses.
    if (child == 0) {
        ::alarm(5);   // a blocked open ends here
        startImport(o, "data.exp");
        ::_exit(o.host.pendingMsgBoxExpectations() == 0 && !o.Status.isLoaded() && o.state.sourceOpen == 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child ended by the alarm signal did not exit normally, so this line is where a blocked
    // open shows.
    ASSERT_TRUE(WIFEXITED(status)) << "the import waited on the pipe";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    o.host.setVerifyOnDestruction(false);   // the child answered the box
    EXPECT_EQ(storedCount(o), 0);
    struct stat st {};
    ASSERT_EQ(::stat(o.file("data.exp").c_str(), &st), 0);
    // The refusal must also leave the pipe itself in place, neither removed nor replaced by a
    // plain file.
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST(TabImport, OtherTextsAreCutToTheirLengthAndControlBytesNeverStored) {
    SurveyBuilder b;
    // The last argument gives both Other texts of this question a length of 5, and the next
    // question allows 4. So "second long" is stored as "secon" and "Other long" as "Othe".
    b.addQuestion(FixtureQuestion::dualScale("Dual", "Dual", {"a", "b"}, {"c", "d"}, "L", "R", 5));
    b.addQuestion(FixtureQuestion::singleChoice("One", "One", {{"a"}, {"Other"}}, 4));
    b.addQuestion(FixtureQuestion::openEnded("Open", "Open", 50));
    OpenSurvey o(b);
    o.host.expectMsgBox("ASCII Import Warning",
                        "There were 1 invalid answer records found.\r\nResponse Values outside rating intervals.\r\n"
                        "Would you like to review the bad Records?",
                        forms::MsgResult::No);
    o.host.expectMsgBox("Import Anyway!", AnywayText, forms::MsgResult::Yes);
    const std::string nul(1, '\0');
    // The record has several texts that are too long but counts as one invalid record. The literal
    // is split after \x1b because the d that follows is a hex digit and would be read as part of
    // the escape.
    runImport(o, "title\r\n1\t2\tfirst long\tsecond long\t2\tOther long\tx" + nul + "y\x02z\tc\x1b" "d\r\n");
    const auto stored = readSurvey(o.path);
    ASSERT_EQ(stored.header.respondentCount, 1);
    const auto r = stored.respondent(1);
    EXPECT_EQ(r.answers.at(1).other1, "first");
    EXPECT_EQ(r.answers.at(1).other2, "secon") << "the second Other text is read back whole";
    EXPECT_EQ(r.answers.at(2).otherText, "Othe");
    EXPECT_EQ(r.answers.at(3).text, "xyz");
    EXPECT_EQ(r.comment, "cd");
}

TEST(TabImport, WrongFieldCountsAreReportedAndNothingIsStored) {
    OpenSurvey o(oneSingle());
    o.host.expectMsgBox("ASCII Import Failed",
                        "There were 2 invalid answer records found.\r\nExpecting 2 answers per respondent record.\r\n"
                        "Would you like to review the bad Records?",
                        forms::MsgResult::Yes);
    // Record 1 is right, record 2 has a field too many and record 3 one too few. A wrong count
    // gives no Import Anyway question: the columns can no longer be matched to questions, and even
    // the good record is not stored.
    runImport(o, "title\r\n1\tok\r\n1\t2\t3\r\n4\r\n");
    ASSERT_EQ(o.reports.size(), 1u);
    EXPECT_EQ(o.reports[0].caption, "ASCII Import - Bad Record Report");
    // Record numbers start below the title row, so number 2 is the third line of the file.
    EXPECT_EQ(o.reports[0].text, "Expected 2 answers per record in\r\nfile " + o.file("In.exp") +
                                     "\r\n\r\nFound 3 answers at record number 2\r\nFound 1 answers at record number 3\r\n");
    EXPECT_EQ(storedCount(o), 0);
    EXPECT_FALSE(o.Status.isLoaded());
    EXPECT_EQ(o.state.sourceOpen, 0);
}

TEST(TabImport, BadValuesAreReportedAndImportAnywayCorrectsThem) {
    for (const bool anyway : {false, true}) {
        OpenSurvey o(oneSingle());
        o.host.expectMsgBox("ASCII Import Warning",
                            "There were 1 invalid answer records found.\r\nResponse Values outside rating intervals.\r\n"
                            "Would you like to review the bad Records?",
                            forms::MsgResult::Yes);
        o.host.expectMsgBox("Import Anyway!", AnywayText, anyway ? forms::MsgResult::Yes : forms::MsgResult::No);
        // The first record has 5 where 0 to 4 is allowed, and an empty comment, which shows as
        // nothing between the last two commas of the report. The second record is good and does
        // not appear in it.
        runImport(o, "title\r\n5\t\r\n2\tfine\r\n");
        ASSERT_EQ(o.reports.size(), 1u);
        EXPECT_EQ(o.reports[0].text, "Invalid Responses are enclosed in <>'s.\r\n\r\n1. <(Range 0 - 4)=5>,,\r\n");
        const auto stored = readSurvey(o.path);
        // The out-of-range answer becomes 0 and leaves a respondent without data: only the good
        // line is stored.
        ASSERT_EQ(stored.header.respondentCount, anyway ? 1 : 0);
        if (anyway) {
            EXPECT_EQ(stored.respondent(1).answers.at(1).choice, 2);
        }
    }
}

TEST(TabImport, ValueChecksOfEveryKind) {
    SurveyBuilder b;
    b.header().options.commentsEnabled = 0;
    b.addQuestion(FixtureQuestion::multipleChoice("Many", "Many", {{"a"}, {"b"}}));                 // 2 fields
    b.addQuestion(FixtureQuestion::ranking("Rank", "Rank", {"x", "y"}));                           // 2 fields
    b.addQuestion(FixtureQuestion::multiField("Num", "Num", {"f"}, 4));                            // 1 field
    b.addQuestion(FixtureQuestion::openEnded("Open", "Open", 5));                                  // 1 field
    b.addQuestion(FixtureQuestion::dualScale("Dual", "Dual", {"a", "b", "c", "d"}, {"e", "f", "g", "h"}, "L", "R"));
    OpenSurvey o(b);
    o.host.expectMsgBox("ASCII Import Warning",
                        "There were 2 invalid answer records found.\r\nResponse Values outside rating intervals.\r\n"
                        "Would you like to review the bad Records?",
                        forms::MsgResult::Yes);
    o.host.expectMsgBox("Import Anyway!", AnywayText, forms::MsgResult::No);
    // Two check-all fields, two ranks, one number, one open text and two dual-scale columns make
    // 8. The records below must have exactly that many, or the field-count report would come
    // before any value check.
    ASSERT_EQ(tabulon::expectedFieldCount(o.survey), 8);
    // In the first record 0.6 passes the range 0 to 1, 12345 exceeds the two ranks and abcdef is
    // longer than 4. In the second -1, 3 and 99999999 are out of range, while the empty rank and
    // the 4 on a scale of four are accepted.
    runImport(o, "title\r\n0.6\t1\t1\t12345\tabcdef\t5\t0\t0\r\n-1\t0\t3\t\t1\t\t4\t99999999\r\n");
    ASSERT_EQ(o.reports.size(), 1u);
    EXPECT_EQ(o.reports[0].text,
              "Invalid Responses are enclosed in <>'s.\r\n\r\n"
              "1. 0.6,1,1,<(Range 0 - 2)=12345>,<(Length > 4)=abcdef>,5,0,0,\r\n"
              "2. <(Range 0 - 1)=-1>,0,<(Range 0 - 2)=3>,,1,,4,<(Range 0 - 4)=99999999>,\r\n");
    EXPECT_EQ(storedCount(o), 0);
}

TEST(TabImport, StoringRulesOfTheColumnKinds) {
    SurveyBuilder b;
    b.addQuestion(FixtureQuestion::multipleChoice("Many", "Many", {{"a"}, {"b"}, {"c"}}));
    b.addQuestion(FixtureQuestion::dualScale("Dual", "Dual", {"a", "b", "c", "d"}, {"e", "f", "g", "h"}, "L", "R", 10));
    b.addQuestion(FixtureQuestion::openEnded("Open", "Open", 50));
    b.addQuestion(FixtureQuestion::singleChoice("One", "One", {{"a"}, {"Other"}}, 10));
    b.addQuestion(FixtureQuestion::ranking("Rank", "Rank", {"x", "y", "z"}));
    OpenSurvey o(b);
    // The terms follow the questions in order: three check-all fields, two columns with two Other
    // texts, one open text, a choice with its Other text, three ranks, and the comment.
    ASSERT_EQ(tabulon::expectedFieldCount(o.survey), 3 + 4 + 1 + 2 + 3 + 1);
    o.host.expectMsgBox(PassedTitle, Passed, forms::MsgResult::Yes);
    const std::string ff(1, static_cast<char>(255));
    // The two tildes become a line break in the open answer and in the comment, but a single blank
    // in the one-line Other text. The second column's 3 is stored as 7, because the four answers
    // of the first scale are counted before it.
    runImport(o, "title\r\n"
                 "0.6\t1\t1\t2\t3\tw" + ff + "x\t\ta~~b" + ff + "\t2\tp~~q\t2\t\t1\tc~~d\r\n"
                 "0\t0\t0\t0\t0\t\t\t\t0\t\t0\t0\t0\t\r\n");
    const auto stored = readSurvey(o.path);
    // The two stored separators of the dual-scale Other texts make every line a respondent.
    ASSERT_EQ(stored.header.respondentCount, 2);
    const auto r = stored.respondent(1);
    EXPECT_EQ(r.answers.at(1).chosen, (std::vector<int>{2, 3})) << "0.6 passes the check but chooses nothing";
    EXPECT_EQ(r.answers.at(2).column1, 2);
    EXPECT_EQ(r.answers.at(2).column2, 7);
    EXPECT_EQ(r.answers.at(2).other1, "w x") << "byte 255 never reaches a stored text";
    EXPECT_EQ(r.answers.at(2).other2, "");
    EXPECT_EQ(r.answers.at(3).text, "a\r\nb") << "byte 255 became a blank, then trimmed";
    EXPECT_EQ(r.answers.at(4).choice, 2);
    EXPECT_EQ(r.answers.at(4).otherText, "p q");
    // The empty middle field keeps its slot as 0, so the third rank does not move up.
    EXPECT_EQ(r.answers.at(5).ranks, (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(r.comment, "c\r\nd");
}

TEST(TabImport, ImportAnywayKeepsFixedWidthFieldsAndCommentsInBounds) {
    SurveyBuilder b;
    b.addQuestion(FixtureQuestion::ranking("Rank", "Rank", {"x", "y", "z"}));
    b.addQuestion(FixtureQuestion::multiField("Num", "Num", {"f1", "f2"}, 4, 1));
    OpenSurvey o(b);
    o.host.expectMsgBox("ASCII Import Warning",
                        "There were 1 invalid answer records found.\r\nResponse Values outside rating intervals.\r\n"
                        "Would you like to review the bad Records?",
                        forms::MsgResult::No);
    o.host.expectMsgBox("Import Anyway!", AnywayText, forms::MsgResult::Yes);
    const std::string longComment(40000, 'c');
    // 0003 is wider than the two places a rank has and is stored as 00, which reads back as no
    // rank. Were it written in full, it would run into the next slot and the 2 after it would be
    // lost.
    runImport(o, "title\r\n1\t0003\t2\tabcdefg\tok\t" + longComment + "\r\n");
    // Answering No to the review suppresses the report but not the next question, so Import Anyway
    // is still offered.
    EXPECT_TRUE(o.reports.empty());
    const auto stored = readSurvey(o.path);
    ASSERT_EQ(stored.header.respondentCount, 1);
    const auto r = stored.respondent(1);
    EXPECT_EQ(r.answers.at(1).ranks, (std::vector<int>{1, 0, 2})) << "a field wider than 2 is cut, the next stays in place";
    EXPECT_EQ(r.answers.at(2).fields, (std::vector<std::string>{"abcd", "ok"}));
    EXPECT_EQ(r.comment, std::string(32767, 'c'));
}

TEST(TabImport, MissingFileGoesToTheFileErrorDialog) {
    OpenSurvey o(oneSingle());
    o.host.expectMsgBox("Error Message", *core::fileErrorMessage(53, core::Program::Tabulon), forms::MsgResult::Cancel);
    o.state.fileChosen = -1;
    o.state.chosenFolder = o.dir.path() + "/";
    o.state.chosenFileName = "Missing.exp";
    o.Status.get().beginWork();
    // The file is opened only inside the import, so a missing one surfaces there as error 53.
    // After Cancel the status window must be gone and the source marked closed, just as after a
    // completed import.
    tabulon::importASCIIResponses(o.state);
    EXPECT_FALSE(o.Status.isLoaded());
    EXPECT_EQ(o.state.sourceOpen, 0);
    EXPECT_EQ(storedCount(o), 0);
}

TEST(TabImport, NothingHappensWithoutAChosenFile) {
    OpenSurvey o(oneSingle());
    o.state.fileChosen = 0;
    tabulon::importASCIIResponses(o.state);
    // Without a chosen file the import returns before its closing steps. endAnalysis is therefore
    // not called, unlike after a finished import, where the count is 1.
    EXPECT_EQ(o.analysisEnded, 0);
}

}  // namespace
