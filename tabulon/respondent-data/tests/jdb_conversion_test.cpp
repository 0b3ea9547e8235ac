// Java survey data conversion: ".jdb" files written by the design program's writer are converted
// back and compared with the survey they came from; damaged files, Cancel and existing targets.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "core/file_error.h"
#include "platform/files/files.h"
#include "core/formats/java_survey_data.h"
#include "core/formats/response_file.h"
#include "core/formats/survey_definition.h"
#include "core/survey_change.h"
#include "platform/testing/error_of.h"
#include "testing/child_processes.h"
#include "testing/paused_operation.h"
#include "platform/basic/basic.h"
#include "tabulon/respondent-data/form_jdb2sdb.h"
#include "tabulon/respondent-data/jdb_conversion.h"
#include "tabulon/respondent-data/tests/respondent_data_test_support.h"
#include "testing/temp_folder.h"
#include "testing/spelt_family.h"
#include "testing/maker_answers.h"

namespace {

using survey_testing::longName;
using survey_testing::namesIn;
using survey_testing::sorted;
using survey_testing::SurveyBuilder;
constexpr std::size_t Rec = 2048;

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool exists(const std::string& path) { return std::filesystem::exists(path); }

// A work file of the conversion left in the folder (its work files are hidden).
bool workFileLeft(const std::string& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().front() == '.') return true;
    return false;
}

// The source survey: every question type plus texts with CR LF line breaks, and respondents.
SurveyBuilder sourceSurvey(int questions = 0) {
    SurveyBuilder b = SurveyBuilder::allTypes();
    b.addQuestion(survey_testing::FixtureQuestion::info("Lines", "First line\r\nSecond line\r\n\r\nLast"));
    for (int q = 0; q < questions; ++q)
        b.addQuestion(survey_testing::FixtureQuestion::info("Extra" + std::to_string(q), "Text " + std::to_string(q)));
    b.addRespondent(SurveyBuilder::allTypesRespondent(1));
    b.addRespondent(SurveyBuilder::allTypesRespondent(2));
    return b;
}

struct JdbConversionTest : ::testing::Test {
    rdata_testing::TempDir dir;
    forms::TestHost host;
    core::SurveySession survey{host, core::Program::Tabulon};
    core::ProgressLink progress;
    core::DialogOwner owner;
    forms::FormRef<core::Status> Status{host, progress, owner};
    tabulon::JavaConversionState state{survey, progress, Status};

    std::string file(const std::string& name) const { return dir.path() + "/" + name; }

    // Writes the survey as "Src.sdb" and its ".jdb" with the design program's record writers.
    std::string writeJdb(const SurveyBuilder& b, const std::string& name = "Web.jdb") {
        const std::string sdb = readAll(b.write(dir.path(), "Src"));
        std::string jdb = core::javaHeaderRecord(sdb.substr(0, Rec));
        for (std::size_t at = Rec; at + Rec <= sdb.size(); at += Rec)
            jdb += core::javaQuestionRecord(sdb.substr(at, Rec));
        writeAll(file(name), jdb);
        return file(name);
    }

    bool convert(const std::string& jdb, const std::string& target) {
        state.jdbPath = jdb;
        state.targetPath = target;
        tabulon::prepareConversionTarget(state);
        if (state.convertAccepted != -1) return false;
        const bool made = tabulon::convertJDBToSDB(state);
        Status.unload();
        return made;
    }
};

TEST_F(JdbConversionTest, RoundTripGivesTheSameSurveyWithoutRespondents) {
    const std::string jdb = writeJdb(sourceSurvey());
    const std::string target = file("New.sdb");
    ASSERT_TRUE(convert(jdb, target));

    std::string expected = readAll(file("Src.sdb"));
    std::fill(expected.begin() + 8, expected.begin() + 12, '\0');
    EXPECT_EQ(readAll(target), expected);

    const auto source = survey_testing::readSurvey(file("Src.sdb"));
    EXPECT_FALSE(exists(file("New.rdb")));
    writeAll(file("New.rdb"), "");     // made when the survey is first opened
    const auto made = survey_testing::readSurvey(target);
    EXPECT_EQ(made.header.respondentCount, 0);
    EXPECT_EQ(made.header.questionCount, source.header.questionCount);
    EXPECT_EQ(made.header.title, source.header.title);
    EXPECT_EQ(made.header.accessCodeField, source.header.accessCodeField);
    ASSERT_EQ(made.questions.size(), source.questions.size());
    for (std::size_t q = 1; q < source.questions.size(); ++q) {
        SCOPED_TRACE(q);
        EXPECT_EQ(made.questions[q].keyword, source.questions[q].keyword);
        EXPECT_EQ(made.questions[q].type, source.questions[q].type);
        EXPECT_EQ(made.questions[q].answerCount, source.questions[q].answerCount);
        EXPECT_EQ(made.questions[q].fieldLength, source.questions[q].fieldLength);
        EXPECT_EQ(made.questions[q].maxValue, source.questions[q].maxValue);
        EXPECT_EQ(made.questions[q].segments, source.questions[q].segments);
    }
    // A new survey: an empty text store, no response file, no work file left behind.
    EXPECT_EQ(readAll(file("New.tdb")), core::tdbHeaderText(core::Program::Tabulon));
    EXPECT_FALSE(exists(target + ".converting"));
    EXPECT_FALSE(workFileLeft(dir.path()));
    EXPECT_EQ(state.sdbPath, target);
    EXPECT_TRUE(host.msgBoxes().empty());
}

TEST_F(JdbConversionTest, HeaderOfNoQuestionsGivesOneRecord) {
    writeJdb(SurveyBuilder());
    ASSERT_TRUE(convert(file("Web.jdb"), file("Empty.sdb")));
    EXPECT_EQ(readAll(file("Empty.sdb")).size(), Rec);
}

// Damaged ".jdb" files are refused with a message; the old survey of the target name stays.
TEST_F(JdbConversionTest, DamagedFilesAreRefusedAndTheOldSurveyStays) {
    struct Case {
        const char* name;
        std::function<void(std::string&)> damage;
        const char* messagePart;
    };
    const Case cases[] = {
        {"shorter than a header", [](std::string& j) { j.resize(1000); }, "too short"},
        {"empty", [](std::string& j) { j.clear(); }, "too short"},
        {"fewer records than counted", [](std::string& j) { j.resize(j.size() - Rec); }, "shorter than"},
        {"count over 32767", [](std::string& j) { j[6] = static_cast<char>(0x80); }, "out of range"},
        {"wrong file mark", [](std::string& j) { j[1] = 0; }, "not a Java survey"},
        {"wrong version", [](std::string& j) { j[2] = 0x40; }, "not a Java survey"},
        {"question type 99", [](std::string& j) { j[2 * Rec + 32] = 0; j[2 * Rec + 33] = 99; }, "question 2"},
        {"negative answer count", [](std::string& j) { j[3 * Rec + 34] = static_cast<char>(0xFF); }, "question 3"},
        {"answer count too big", [](std::string& j) { j[2 * Rec + 34] = 0x10; }, "question 2"},
        {"field length too big", [](std::string& j) { j[Rec + 40] = 0x7F; }, "question 1"},
    };
    const std::string good = readAll(writeJdb(sourceSurvey()));
    const std::string target = file("Old.sdb");
    SurveyBuilder old;
    old.addQuestion(survey_testing::FixtureQuestion::info("Old", "Old survey"));
    old.addRespondent({});
    old.write(dir.path(), "Old");
    const std::string oldSdb = readAll(target), oldRdb = readAll(file("Old.rdb")), oldTdb = readAll(file("Old.tdb"));
    host.setMsgBoxScript([](const forms::MsgBoxRecord& box) -> std::optional<forms::MsgResult> {
        if (box.title == "File Information") return forms::MsgResult::Yes;
        return forms::MsgResult::OK;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string jdb = good;
        c.damage(jdb);
        writeAll(file("Bad.jdb"), jdb);
        const std::size_t boxes = host.msgBoxes().size();
        EXPECT_FALSE(convert(file("Bad.jdb"), target));
        ASSERT_EQ(host.msgBoxes().size(), boxes + 2);      // the overwrite question, then the refusal
        EXPECT_EQ(host.msgBoxes().back().title, tabulon::ConversionTitle);
        EXPECT_NE(host.msgBoxes().back().text.find(c.messagePart), std::string::npos) << host.msgBoxes().back().text;
        EXPECT_EQ(readAll(target), oldSdb);
        EXPECT_EQ(readAll(file("Old.rdb")), oldRdb);
        EXPECT_EQ(readAll(file("Old.tdb")), oldTdb);
        EXPECT_FALSE(exists(target + ".converting"));
        EXPECT_FALSE(workFileLeft(dir.path()));
    }
}

TEST_F(JdbConversionTest, CancelDuringTheThirdQuestionLeavesNoSurvey) {
    const std::string jdb = writeJdb(sourceSurvey(0));
    // Cancel is pressed while question 3 is shown.
    std::function<void()> watch = [&] {
        core::Status* shown = Status.ifLoaded();
        if (shown && shown->labelProcessingTopCat.caption() == "Number 3") shown->buttonCancelPrint_Click();
        else host.post(watch);
    };
    host.post(watch);
    EXPECT_FALSE(convert(jdb, file("Cut.sdb")));
    EXPECT_FALSE(exists(file("Cut.sdb")));
    EXPECT_FALSE(exists(file("Cut.sdb.converting")));
    EXPECT_FALSE(workFileLeft(dir.path()));
    EXPECT_FALSE(exists(file("Cut.tdb")));
}

TEST_F(JdbConversionTest, ExistingSurveyIsReplacedOnlyAfterYes) {
    const std::string jdb = writeJdb(sourceSurvey());
    SurveyBuilder old;
    old.addQuestion(survey_testing::FixtureQuestion::info("Old", "Old survey"));
    old.addRespondent({});
    old.addRespondent({});
    const std::string target = old.write(dir.path(), "Old");
    const std::string oldSdb = readAll(target);

    // No: nothing is touched and the dialog's caller gets no acceptance.
    host.setMsgBoxScript([](const forms::MsgBoxRecord& box) -> std::optional<forms::MsgResult> {
        EXPECT_EQ(box.title, "File Information");
        EXPECT_EQ(box.text.rfind("File Already Exists : Old.sdb Overwrite it?", 0), 0u) << box.text;
        EXPECT_NE(box.text.find("(2 responses)"), std::string::npos) << box.text;
        return forms::MsgResult::No;
    });
    state.jdbPath = jdb;
    state.targetPath = target;
    tabulon::prepareConversionTarget(state);
    EXPECT_EQ(state.convertAccepted, 0);
    EXPECT_EQ(readAll(target), oldSdb);
    EXPECT_TRUE(exists(file("Old.rdb")));

    // Yes: the new definition replaces the old one, its responses and texts go with it.
    host.setMsgBoxScript([](const forms::MsgBoxRecord&) -> std::optional<forms::MsgResult> {
        return forms::MsgResult::Yes;
    });
    ASSERT_TRUE(convert(jdb, target));
    std::string expected = readAll(file("Src.sdb"));
    std::fill(expected.begin() + 8, expected.begin() + 12, '\0');
    EXPECT_EQ(readAll(target), expected);
    EXPECT_FALSE(exists(file("Old.rdb")));
    EXPECT_EQ(readAll(file("Old.tdb")), core::tdbHeaderText(core::Program::Tabulon));
}

// A survey whose name differs only in case, or whose files are spelt in mixed case, is the survey
// of that name: the question names the file there and Yes replaces that survey's files. Beside it
// a survey of another spelling keeps all of its own.
TEST_F(JdbConversionTest, ASurveyNamedInAnotherCaseIsMadeAgain) {
    const std::string jdb = writeJdb(sourceSurvey());
    std::string expected = readAll(file("Src.sdb"));
    std::fill(expected.begin() + 8, expected.begin() + 12, '\0');
    const std::string banner = core::tdbHeaderText(core::Program::Tabulon);
    SurveyBuilder other;
    other.addQuestion(survey_testing::FixtureQuestion::info("Other", "Other survey"));
    other.addRespondent({});
    other.addRespondent({});
    struct Case {
        std::string typed;
        std::vector<std::string> family, neighbour;   // the survey replaced; one of another spelling
    };
    const std::vector<Case> cases = {
        {"Poll.sdb", {"Poll.SDB", "poll.rdb", "poll.tdb"}, {}},
        {"FRUIT.sdb", {"Fruit.sdb", "Fruit.rdb", "Fruit.tdb"}, {}},
        {"fruit.sdb", {"fruit.sdb", "fruit.rdb", "fruit.tdb"}, {"Fruit.sdb", "Fruit.rdb", "Fruit.tdb"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        for (const auto* spelt : {&c.family, &c.neighbour})
            if (!spelt->empty()) survey_testing::writeSpelt(other, dir.path(), *spelt);
        std::vector<std::string> neighbourBytes;
        for (const std::string& name : c.neighbour) neighbourBytes.push_back(readAll(file(name)));
        host.expectMsgBox("File Information",
                          "File Already Exists : " + c.family[0] +
                              " Overwrite it?\r\n\r\nThe survey's definition, its response file (2 responses) and "
                              "its text store will be replaced when the conversion is complete.",
                          forms::MsgResult::Yes);
        ASSERT_TRUE(convert(jdb, file(c.typed)));
        EXPECT_EQ(readAll(file(c.family[0])), expected);
        EXPECT_FALSE(exists(file(c.family[1])));
        EXPECT_EQ(readAll(file(c.family[2])), banner);
        for (std::size_t i = 0; i < c.neighbour.size(); ++i) EXPECT_EQ(readAll(file(c.neighbour[i])), neighbourBytes[i]);
        std::vector<std::string> left{c.family[0], c.family[2], "Src.rdb", "Src.sdb", "Src.tdb", "Web.jdb"};
        left.insert(left.end(), c.neighbour.begin(), c.neighbour.end());
        EXPECT_EQ(namesIn(dir.path()), sorted(left));
        for (const std::string& name : namesIn(dir.path()))
            if (name.rfind("Src.", 0) != 0 && name != "Web.jdb") std::filesystem::remove(file(name));
    }
}

// A conversion over a survey with responses killed before each of its file operations: after the
// next open the folder holds the old survey byte for byte or the converted one, never a mix.
TEST_F(JdbConversionTest, AKilledConversionLeavesTheOldSurveyOrTheNewOne) {
    const std::string jdb = writeJdb(sourceSurvey());
    std::string expected = readAll(file("Src.sdb"));
    std::fill(expected.begin() + 8, expected.begin() + 12, '\0');
    SurveyBuilder old;
    old.addQuestion(survey_testing::FixtureQuestion::info("Old", "Old survey"));
    old.addRespondent({});
    host.setMsgBoxScript([](const forms::MsgBoxRecord&) -> std::optional<forms::MsgResult> {
        return forms::MsgResult::Yes;
    });
    const std::vector<std::string> family{"Poll.SDB", "poll.rdb", "poll.tdb"};
    int olds = 0, made = 0;
    bool finished = false;
    for (int k = 1; !finished && k < 200; ++k) {
        SCOPED_TRACE("killed before operation " + std::to_string(k));
        survey_testing::writeSpelt(old, dir.path(), family);
        std::vector<std::string> before;
        for (const std::string& name : family) before.push_back(readAll(file(name)));
        const int code = survey_testing::exitCodeOfChild([&] {
            files::stopBeforeOperation(k, 7);
            return convert(jdb, file("Poll.sdb")) ? 0 : 4;
        });
        ASSERT_TRUE(code == 0 || code == 7) << code;
        finished = code == 0;
        files::RecordFile opened;   // the next open settles what was cut off
        EXPECT_EQ(test_support::errorOf([&] { core::openSurveyDefinition(opened, file(family[0])); }), 0);
        opened.close();
        std::vector<std::string> now;
        for (const std::string& name : family) now.push_back(exists(file(name)) ? readAll(file(name)) : "-");
        if (now == before) {
            ++olds;
            EXPECT_EQ(namesIn(dir.path()), sorted({family[0], family[1], family[2], "Src.rdb", "Src.sdb", "Src.tdb", "Web.jdb"}));
        } else {
            ++made;
            EXPECT_EQ(now, (std::vector<std::string>{expected, "-", core::tdbHeaderText(core::Program::Tabulon)}));
            EXPECT_EQ(namesIn(dir.path()), sorted({family[0], family[2], "Src.rdb", "Src.sdb", "Src.tdb", "Web.jdb"}));
        }
        for (const std::string& name : namesIn(dir.path()))
            if (name.rfind("Src.", 0) != 0 && name != "Web.jdb") std::filesystem::remove(file(name));
    }
    EXPECT_TRUE(finished);
    EXPECT_GT(olds, 0);
    EXPECT_GT(made, 1);
}

// Another program, in a process of its own, converting `jdb` to `target` and answering Yes when
// asked to overwrite. Ends with 0 when it was told that another program is making that survey and
// converted nothing, 5 when it converted, 6 when it was told anything else.
int otherConversionIsToldTheSurveyIsBeingMade(const std::string& jdb, const std::string& target) {
    forms::TestHost otherHost;
    core::SurveySession otherSurvey{otherHost, core::Program::Tabulon};
    core::ProgressLink otherProgress;
    core::DialogOwner otherOwner;
    forms::FormRef<core::Status> otherStatus{otherHost, otherProgress, otherOwner};
    tabulon::JavaConversionState other{otherSurvey, otherProgress, otherStatus};
    std::vector<forms::MsgBoxRecord> told;
    survey_testing::answerAsASurveyMaker(otherHost, told);
    other.jdbPath = jdb;
    other.targetPath = target;
    tabulon::prepareConversionTarget(other);
    const bool made = other.convertAccepted == -1 && tabulon::convertJDBToSDB(other);
    otherStatus.unload();
    const std::string expected = "The file " + std::filesystem::path(jdb).filename().string() +
                                 " cannot be converted: " + core::SurveyBeingMade;
    if (!made && told.size() == 1 && told[0].title == tabulon::ConversionTitle && told[0].text == expected) return 0;
    for (const auto& box : told) std::fprintf(stderr, "told: %s: %s\n", box.title.c_str(), box.text.c_str());
    return made ? 5 : 6;
}

// Two programs convert a Java survey to one name where no survey is, at the same moment. While the
// first holds its work files (its work definition just taken, its work files written, its commit
// point passed), the second is told that another program is making that survey, and nothing of the
// first is replaced: the first's survey is there, and the first reports it made.
TEST_F(JdbConversionTest, ASecondConversionToTheSameNewNameIsToldItIsBeingMade) {
    const std::string theirs = writeJdb(sourceSurvey(2), "Theirs.jdb");
    const std::string jdb = writeJdb(sourceSurvey());
    std::string expected = readAll(file("Src.sdb"));
    std::fill(expected.begin() + 8, expected.begin() + 12, '\0');
    const core::SurveyChangeFiles work(file("Poll.sdb"));
    const long long banner = static_cast<long long>(core::tdbHeaderText(core::Program::Tabulon).size());
    const struct {
        const char* name;
        std::function<bool()> when;
    } pauses[] = {
        {"its work definition just taken", [&] { return exists(work.surveyWork); }},
        {"its work files written", [&] { return survey_testing::sizeOfFile(work.textsWork) == banner; }},
        {"its commit point passed", [&] { return exists(work.changeList); }},
    };
    for (const auto& pause : pauses) {
        SCOPED_TRACE(pause.name);
        bool made = false;
        const int code = survey_testing::exitCodeOfChildAtPause(
            pause.when, [&] { return otherConversionIsToldTheSurveyIsBeingMade(theirs, file("Poll.sdb")); },
            [&] { made = convert(jdb, file("Poll.sdb")); });
        EXPECT_EQ(code, 0) << "0: told that the survey is being made; 5: converted too; 6: told something else";
        EXPECT_TRUE(made);
        EXPECT_EQ(state.lastProblem, "");
        EXPECT_EQ(readAll(file("Poll.sdb")), expected);
        EXPECT_EQ(readAll(file("Poll.tdb")), core::tdbHeaderText(core::Program::Tabulon));
        EXPECT_EQ(namesIn(dir.path()),
                  sorted({"Poll.sdb", "Poll.tdb", "Src.rdb", "Src.sdb", "Src.tdb", "Theirs.jdb", "Web.jdb"}));
        for (const char* name : {"Poll.sdb", "Poll.tdb"}) std::filesystem::remove(file(name));
    }
}

// A folder under the name of the change list or its work file stops the conversion's commit: the
// message names it as every file-type error does, and nothing is made.
TEST_F(JdbConversionTest, AFolderUnderAChangeFileNameIsNamedAndNothingIsMade) {
    const std::string jdb = writeJdb(sourceSurvey());
    for (const std::string folder : {"Poll.jnl", "Poll.jnw"}) {
        SCOPED_TRACE(folder);
        std::filesystem::create_directory(file(folder));
        host.expectMsgBox(tabulon::ConversionTitle,
                          "The file Web.jdb cannot be converted: The change could not be committed (error 54 (Bad "
                          "file mode)).\r\n" + file(folder),
                          forms::MsgResult::OK);
        EXPECT_FALSE(convert(jdb, file("Poll.sdb")));
        host.verifyExpectations();
        EXPECT_EQ(namesIn(dir.path()), sorted({folder, "Src.rdb", "Src.sdb", "Src.tdb", "Web.jdb"}));
        std::filesystem::remove(file(folder));
    }
}

// Every folder sync failing once the change list has its name: the new survey is made, its last
// step left to the next open. The one message says first that the file was converted, then why
// not completely, under the conversion's own title.
TEST_F(JdbConversionTest, AConversionLeftToTheNextOpenSaysFirstThatItWasConverted) {
    const std::string jdb = writeJdb(sourceSurvey());
    const std::string changeList = core::SurveyChangeFiles(file("New.sdb")).changeList;
    files::beforeEachFolderSync([&] {
        if (exists(changeList)) throw files::fileError(basic::err::DeviceIO);
    });
    std::vector<forms::MsgBoxRecord> boxes;
    host.setMsgBoxScript([&](const forms::MsgBoxRecord& box) -> std::optional<forms::MsgResult> {
        boxes.push_back(box);
        return forms::MsgResult::OK;
    });
    const bool made = convert(jdb, file("New.sdb"));
    files::beforeEachFolderSync({});
    EXPECT_TRUE(made);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, tabulon::ConversionTitle);
    EXPECT_EQ(boxes[0].text.rfind("The file Web.jdb was converted, but not completely:\r\n", 0), 0u) << boxes[0].text;
    EXPECT_NE(boxes[0].text.find("it is completed the next time a program opens the survey"), std::string::npos)
        << boxes[0].text;
    EXPECT_TRUE(exists(changeList));
}

TEST_F(JdbConversionTest, TargetInUseIsRefused) {
    const std::string jdb = writeJdb(sourceSurvey());
    SurveyBuilder old;
    old.addQuestion(survey_testing::FixtureQuestion::info("Old", "Old survey"));
    const std::string target = old.write(dir.path(), "Open");
    files::ByteFile holder;
    holder.open(file("Open.rdb"), files::Share::Shared);
    host.setMsgBoxScript([](const forms::MsgBoxRecord&) -> std::optional<forms::MsgResult> {
        return forms::MsgResult::OK;
    });
    state.jdbPath = jdb;
    state.targetPath = target;
    tabulon::prepareConversionTarget(state);
    EXPECT_EQ(state.convertAccepted, 0);
    ASSERT_EQ(host.msgBoxes().size(), 1u);
    EXPECT_NE(host.msgBoxes()[0].text.find("in use"), std::string::npos);
    holder.close();
}

// A named pipe given as the Java survey data is refused at once in the file-error dialog; no
// survey and no work file are made.
TEST_F(JdbConversionTest, ANamedPipeIsRefusedAtOnce) {
    ASSERT_EQ(::mkfifo(file("Web.jdb").c_str(), 0644), 0);
    host.setMsgBoxScript([](const forms::MsgBoxRecord& box) -> std::optional<forms::MsgResult> {
        return box.buttons == forms::MsgButtons::RetryCancel ? forms::MsgResult::Cancel : forms::MsgResult::OK;
    });
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(5);   // a blocked open ends here
        const bool made = convert(file("Web.jdb"), file("New.sdb"));
        const auto& boxes = host.msgBoxes();
        const bool refused = !boxes.empty() && boxes.back().title == "Error Message" &&
                             boxes.back().text == *core::fileErrorMessage(files::NotAPlainFile, core::Program::Tabulon) +
                                                      "\r\n" + file("Web.jdb");
        ::_exit(!made && refused ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the conversion waited on the pipe";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(std::filesystem::is_fifo(file("Web.jdb")));
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string(), "Web.jdb") << "nothing but the pipe is left";
}

// Names up to the longest a folder takes are converted under exactly that name; the length that
// counts is that of the name on disk (UTF-8), and no work file is left behind.
TEST_F(JdbConversionTest, LongestNamesAFolderTakesAreConverted) {
    const std::string jdb = writeJdb(sourceSurvey());
    std::filesystem::remove(file("Src.sdb"));
    std::filesystem::remove(file("Src.rdb"));
    std::filesystem::remove(file("Src.tdb"));
    for (bool wide : {false, true}) {
        for (std::size_t bytes : {240u, 250u, 251u, 255u}) {
            const std::string typed = longName(bytes, wide, ".sdb");
            SCOPED_TRACE(std::to_string(bytes) + (wide ? " bytes with two-byte letters" : " bytes"));
            const std::string onDisk = basic::toUtf8(typed);
            ASSERT_EQ(onDisk.size(), bytes);
            ASSERT_TRUE(convert(jdb, file(typed))) << (host.msgBoxes().empty() ? "" : host.msgBoxes().back().text);
            const std::string tdb = onDisk.substr(0, onDisk.size() - 4) + ".tdb";
            EXPECT_EQ(namesIn(dir.path()), sorted({onDisk, tdb, "Web.jdb"}));
            EXPECT_EQ(readAll(file(onDisk)).size(), readAll(jdb).size());
            std::filesystem::remove(file(onDisk));
            std::filesystem::remove(file(tdb));
        }
    }
}

// A conversion killed at any file operation leaves at most a work file, which the next conversion
// to the same name removes: the folder then holds the new survey and nothing else.
TEST_F(JdbConversionTest, WorkFileOfAKilledConversionIsRemovedByTheNext) {
    const std::string jdb = writeJdb(sourceSurvey());
    std::filesystem::remove(file("Src.sdb"));
    std::filesystem::remove(file("Src.rdb"));
    std::filesystem::remove(file("Src.tdb"));
    const std::string typed = longName(252, false, ".sdb");
    bool finished = false;
    for (int k = 1; !finished && k < 400; ++k) {
        SCOPED_TRACE("killed before operation " + std::to_string(k));
        const pid_t child = ::fork();
        if (child == 0) {
            files::stopBeforeOperation(k, 7);
            convert(jdb, file(typed));
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        finished = WEXITSTATUS(status) == 0;
        host.setMsgBoxScript([](const forms::MsgBoxRecord&) -> std::optional<forms::MsgResult> {
            return forms::MsgResult::Yes;   // replace what the killed run completed
        });
        ASSERT_TRUE(convert(jdb, file(typed)));
        EXPECT_EQ(namesIn(dir.path()), sorted({typed, typed.substr(0, 248) + ".tdb", "Web.jdb"}));
        for (const std::string& name : namesIn(dir.path()))
            if (name != "Web.jdb") std::filesystem::remove(file(name));
    }
    EXPECT_TRUE(finished);
}

TEST(JdbNameTest, TypedNamesGetTheSurveyExtension) {
    const std::pair<const char*, const char*> cases[] = {
        {"/d/Web.jdb", "/d/Web.sdb"},   {"/d/Sales", "/d/Sales.sdb"},    {"/d/Sales.", "/d/Sales.sdb"},
        {"/d/a.b/Poll", "/d/a.b/Poll.sdb"}, {"/d/x.jdbold", "/d/x.sdbold"}, {"/d/x.j  ", "/d/x.sdb"},
    };
    for (const auto& [typed, expected] : cases) EXPECT_EQ(tabulon::surveyDefinitionName(typed), expected) << typed;
}

TEST_F(JdbConversionTest, DialogNamesTheTargetAndCancelAcceptsNothing) {
    forms::FormRef<tabulon::formJDB2SDB> dialog{host, state, owner};
    state.targetPath = file("Web.sdb");
    std::string shown;
    host.onModal<tabulon::formJDB2SDB>([&](tabulon::formJDB2SDB& f) {
        shown = f.textboxFilename.text();
        f.textboxFilename.setText(file("Named"));
        f.buttonOK_Click();
    });
    dialog->showModal();
    dialog.unload();
    EXPECT_EQ(shown, file("Web.sdb"));
    EXPECT_EQ(state.targetPath, file("Named.sdb"));
    EXPECT_EQ(state.convertAccepted, -1);

    host.onModal<tabulon::formJDB2SDB>([](tabulon::formJDB2SDB& f) { f.buttonCancel_Click(); });
    dialog->showModal();
    dialog.unload();
    EXPECT_EQ(state.convertAccepted, 0);
}

}  // namespace
