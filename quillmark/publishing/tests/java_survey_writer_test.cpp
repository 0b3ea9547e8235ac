#include "quillmark/publishing/java_survey_writer.h"

#include "platform/basic/basic_error.h"
#include "quillmark/publishing/form_export_java.h"
#include "quillmark/publishing/form_status.h"
#include "publishing_test_support.h"

namespace {

using namespace quillmark;
using publishing_test::fileExists;
using publishing_test::CountingProgram;
using publishing_test::PublishingFixture;
using survey_testing::FixtureQuestion;
using survey_testing::readFileBytes;
using survey_testing::SurveyBuilder;

std::string bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s += static_cast<char>(v);
    return s;
}

struct JavaSurveyWriterTest : PublishingFixture {
    CountingProgram program;
    const int& menusEnabled = program.menusEnabled;
    JavaSurveyWriterTest() { publishing.program = &program; }

    // Runs the command with the dialog confirmed (and the name replaced when given).
    void generateVia(const std::string& name = "") {
        host.onModal<formExportJAVA>([=](formExportJAVA& f) {
            if (!name.empty()) f.textboxFilename.setText(name);
            f.buttonOK.click();
        });
        menuGenerateJAVA_Click(publishing);
    }
    std::string jdbPath() const { return core::siblingPath(designer.sdbPath, ".jdb"); }
};

TEST_F(JavaSurveyWriterTest, WritesEveryRecordBigEndian) {
    SurveyBuilder b;
    b.header().options.maxRespondents = 0x0102;
    b.header().options.timerDuration = 0x0A0B;
    auto q1 = FixtureQuestion::singleChoice("Colour", "Line one\r\nline two", {{"Red", 0}, {"Blue", 2}});
    q1.maxValue = 100.0;
    b.addQuestion(q1);
    b.addQuestion(FixtureQuestion::info("Plain", "No breaks here"));
    const auto sdb = open(b);
    {
        // A respondent count whose four bytes differ (no response file needed for the writer).
        files::ByteFile raw;
        raw.open(sdb);
        raw.writeInt32(9, 0x01020304);
    }
    const auto source = readFileBytes(sdb);
    generateVia();

    const auto jdb = readFileBytes(jdbPath());
    ASSERT_EQ(jdb.size(), 3u * 2048);
    // Header: numbers most significant byte first, texts as stored.
    EXPECT_EQ(jdb.substr(0, 2), bytes({0x14, 0xEA}));                 // fileMark 5354
    EXPECT_EQ(jdb.substr(2, 4), bytes({0x41, 0x10, 0x00, 0x00}));     // formatVersion 9.0
    EXPECT_EQ(jdb.substr(6, 2), bytes({0x00, 0x02}));                 // questionCount
    EXPECT_EQ(jdb.substr(8, 4), bytes({0x01, 0x02, 0x03, 0x04}));     // respondentCount
    EXPECT_EQ(jdb.substr(74, 2), bytes({0x01, 0x02}));                // maxRespondents
    EXPECT_EQ(jdb.substr(96, 2), bytes({0x0A, 0x0B}));                // timerDuration
    EXPECT_EQ(jdb.substr(12, 60), source.substr(12, 60));             // title
    EXPECT_EQ(jdb.substr(98, 2048 - 98), source.substr(98, 2048 - 98));   // access code, address, reserve
    // Question 1: the six words swapped, the Doubles reversed, CR left out and a blank added.
    const auto q = jdb.substr(2048, 2048);
    EXPECT_EQ(q.substr(0, 32), source.substr(2048, 32));
    EXPECT_EQ(q.substr(32, 4), bytes({0x00, 0x01, 0x00, 0x02}));      // type 1, 2 answers
    EXPECT_EQ(q.substr(52, 8), bytes({0x40, 0x59, 0, 0, 0, 0, 0, 0}));   // maxValue 100.0
    std::string block = source.substr(2048 + 68, 1980);
    block.erase(block.find('\r'), 1);
    EXPECT_EQ(q.substr(68), block + " ");
    EXPECT_NE(q.find("Line one\nline two"), std::string::npos);
    EXPECT_EQ(q.back(), ' ');
    // Question 2 holds no CR: its text block is copied unchanged.
    EXPECT_EQ(jdb.substr(2 * 2048 + 68), source.substr(2 * 2048 + 68, 1980));
    EXPECT_EQ(readFileBytes(sdb), source);   // the survey is only read
    EXPECT_FALSE(publishing.formStatus.isLoaded());
    EXPECT_GE(menusEnabled, 1);
}

TEST_F(JavaSurveyWriterTest, SurveyWithoutQuestionsIsTheHeaderOnly) {
    open(SurveyBuilder());
    generateVia();
    EXPECT_EQ(readFileBytes(jdbPath()).size(), 2048u);
}

TEST_F(JavaSurveyWriterTest, FileNameTakesTheJdbExtension) {
    struct Case {
        const char* typed;
        const char* name;
    } cases[] = {
        {"/out/SURVEY.J", "/out/SURVEY.jdb"},
        {"/out/SURVEY", "/out/SURVEY.jdb"},
        {"/out.d/SURVEY", "/out.d/SURVEY.jdb"},
        {"/out/SURVEY.JAVAX", "/out/SURVEY.jdbAX"},
        {"/out/A.B.C", "/out/A.jdb"},
        // A name that ends in ".jdb" stands (before, the proposed "Sales.2024.jdb" became
        // "Sales.jdb4.jdb"), and none becomes a name the lists show as a survey (before,
        // "Sales.2024.sdb" became "Sales.jdb4.sdb").
        {"/out/Sales.2024.jdb", "/out/Sales.2024.jdb"},
        {"/out/Sales.2024.JDB", "/out/Sales.2024.JDB"},
        {"/out/Sales.2024.sdb", "/out/Sales.2024.jdb"},
        {"/out/Poll.sdb.sdb", "/out/Poll_sdb.jdb"},
        {"/out/Poll.sdb", "/out/Poll.jdb"},
    };
    for (const auto& c : cases) EXPECT_EQ(javaFileName(c.typed), c.name) << c.typed;
}

TEST_F(JavaSurveyWriterTest, ProgressWindowShowsEachQuestion) {
    SurveyBuilder b;
    for (int i = 0; i < 3; ++i) b.addQuestion(FixtureQuestion::info("I" + std::to_string(i), "Info"));
    open(b);
    std::vector<std::string> seen;
    auto& status = publishing.formStatus.get();
    status.labelProcessQuestion.onChange = [&] {
        seen.push_back(publishing.formStatus->labelProcessQuestion.caption());
    };
    designer.workPath = jdbPath();
    EXPECT_TRUE(generateJavaSurvey(publishing));
    EXPECT_EQ(seen, (std::vector<std::string>{"Formatting Survey Header", "Number 1", "Number 2", "Number 3"}));
    EXPECT_FALSE(publishing.formStatus.isLoaded());
}

TEST_F(JavaSurveyWriterTest, CancelDeletesTheUnfinishedFile) {
    SurveyBuilder b;
    for (int i = 0; i < 40; ++i) b.addQuestion(FixtureQuestion::info("I" + std::to_string(i), "Info"));
    open(b);
    auto& status = publishing.formStatus.get();
    EXPECT_EQ(status.labelDoWhat.caption(), "Processing What Label");
    status.labelProcessQuestion.onChange = [&] {
        auto& s = publishing.formStatus.get();
        if (s.labelProcessQuestion.caption() == "Number 5") {
            EXPECT_EQ(s.caption(), "Generate Java Survey");
            EXPECT_EQ(s.labelDoWhat.caption(), "Formatting Question");
            host.post([&] { publishing.formStatus->buttonCancelPrint.click(); });
            host.post([&] { publishing.formStatus->buttonCancelPrint.click(); });   // twice: ends once
        }
    };
    designer.workPath = jdbPath();
    EXPECT_FALSE(generateJavaSurvey(publishing));
    EXPECT_FALSE(fileExists(jdbPath()));
    EXPECT_EQ(publishing.cancelRequested, -1);
    EXPECT_FALSE(publishing.formStatus.isLoaded());
    EXPECT_EQ(menusEnabled, 1);
}

TEST_F(JavaSurveyWriterTest, ExistingFileIsReplacedOnlyAfterYes) {
    open(SurveyBuilder::allTypes());
    survey_testing::writeFileBytes(jdbPath(), "old");
    host.expectMsgBox("File Information", "File Already Exists : Poll.jdb Overwrite it?", forms::MsgResult::No);
    host.expectMsgBoxEnter("File Information", "File Already Exists : Poll.jdb Overwrite it?");   // Enter: No
    host.onModal<formExportJAVA>([&](formExportJAVA& f) {
        f.buttonOK.click();
        EXPECT_TRUE(f.isLoaded());   // the dialog stays with the name for correction
        EXPECT_EQ(f.textboxFilename.text(), jdbPath());
        f.buttonOK.click();
        EXPECT_TRUE(f.isLoaded());
        EXPECT_EQ(readFileBytes(jdbPath()), "old");
        host.expectMsgBox("File Information", "File Already Exists : Poll.jdb Overwrite it?", forms::MsgResult::Yes);
        f.buttonOK.click();
    });
    menuGenerateJAVA_Click(publishing);
    EXPECT_EQ(readFileBytes(jdbPath()).size(), 10u * 2048);
}

// The name typed is the file written: a file whose name differs only in case is neither asked
// about nor written into.
TEST_F(JavaSurveyWriterTest, TheTypedNameIsWrittenAsSpelt) {
    open(SurveyBuilder::allTypes());
    survey_testing::writeFileBytes(jdbPath(), "own Poll.jdb");
    const std::string typed = jdbPath().substr(0, jdbPath().size() - 8) + "poll.jdb";
    generateVia(typed);
    EXPECT_EQ(readFileBytes(typed).size(), 10u * 2048);
    EXPECT_EQ(readFileBytes(jdbPath()), "own Poll.jdb");
    EXPECT_TRUE(host.msgBoxes().empty());
}

// The name rule always gives ".jdb"; the guard matters for a survey whose own files carry it.
TEST_F(JavaSurveyWriterTest, RefusesTheSurveysOwnFiles) {
    const auto sdb = open(SurveyBuilder::allTypes());
    const auto tdb = core::siblingPath(sdb, ".tdb");
    const auto before = readFileBytes(sdb);
    const auto tdbBefore = readFileBytes(tdb);
    for (const auto& own : {sdb, tdb}) {
        host.expectMsgBox("File Information", OwnSurveyFileText, forms::MsgResult::OK);
        designer.workPath = own;
        confirmJavaFileOverwrite(publishing);
        EXPECT_FALSE(publishing.javaFileAccepted);
    }
    EXPECT_EQ(readFileBytes(sdb), before);
    EXPECT_EQ(readFileBytes(tdb), tdbBefore);
}

// The two opens: 20 silent tries, then the file-error dialog; Cancel ends without a file.
TEST_F(JavaSurveyWriterTest, OpenFailuresFollowTheRetryContract) {
    open(SurveyBuilder::allTypes());
    designer.workPath = jdbPath();
    host.expectMsgBox("Error Message", "Access To File Denied!", forms::MsgResult::Retry);
    files::injectFailure(1, basic::err::PermissionDenied, 20);
    EXPECT_TRUE(generateJavaSurvey(publishing));
    EXPECT_EQ(readFileBytes(jdbPath()).size(), 10u * 2048);

    survey_testing::writeFileBytes(jdbPath(), "");
    std::filesystem::remove(jdbPath());
    host.expectMsgBox("Error Message", "Access To File Denied!", forms::MsgResult::Cancel);
    files::injectFailure(1, basic::err::PermissionDenied, 20);
    EXPECT_FALSE(generateJavaSurvey(publishing));
    EXPECT_FALSE(fileExists(jdbPath()));
    EXPECT_FALSE(publishing.formStatus.isLoaded());
}

// A read or write that fails during the writing removes the unfinished file and says so.
TEST_F(JavaSurveyWriterTest, FailedWriteRemovesTheUnfinishedFile) {
    open(SurveyBuilder::allTypes());
    designer.workPath = jdbPath();
    host.setMsgBoxScript([](const forms::MsgBoxRecord& box) -> std::optional<forms::MsgResult> {
        if (box.title == "Error Message" && box.text.rfind("Disk is full!\r\nThe file ", 0) == 0)
            return forms::MsgResult::OK;
        return std::nullopt;
    });
    files::injectFailure(6, basic::err::DiskFull, 1);   // two opens, the header, question 1
    EXPECT_FALSE(generateJavaSurvey(publishing));
    EXPECT_FALSE(fileExists(jdbPath()));
    EXPECT_EQ(host.msgBoxes().size(), 1u);
    EXPECT_FALSE(publishing.formStatus.isLoaded());
}

}  // namespace
