#include "quillmark/publishing/survey_distribution.h"

#include <cstdio>
#include <fstream>
#include <functional>
#include <unistd.h>

#include "core/survey_change.h"
#include "platform/testing/error_of.h"
#include "quillmark/publishing/form_mail_disk.h"
#include "quillmark/store/record_layer.h"
#include "publishing_test_support.h"
#include "testing/child_processes.h"
#include "testing/paused_operation.h"
#include "testing/spelt_family.h"
#include "testing/maker_answers.h"

namespace {

using namespace quillmark;
using publishing_test::fileExists;
using publishing_test::PublishingFixture;
using survey_testing::FixtureQuestion;
using survey_testing::readFileBytes;
using survey_testing::readSurvey;
using survey_testing::SurveyBuilder;
using survey_testing::writeFileBytes;

const std::string PromptStart = "Insert Blank Formatted\r\nDiskette into Drive  ";

SurveyBuilder twelveQuestions(int32_t respondentCount) {
    SurveyBuilder b;
    b.header().title = "Cars";
    for (int q = 1; q <= 12; ++q)
        b.addQuestion(FixtureQuestion::singleChoice("Q" + std::to_string(q), "Question " + std::to_string(q),
                                                    {{"Yes", 0}, {"No", 0}}));
    for (int r = 0; r < respondentCount; ++r) b.addRespondent(survey_testing::FixtureRespondent{});
    return b;
}

std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct SurveyDistributionTest : PublishingFixture {
    std::string driveA, driveB;
    SurveyDistributionTest() {
        driveA = dir.folder("driveA");
        driveB = dir.folder("driveB");
        setenv("SURVEY_DRIVE_A", driveA.c_str(), 1);
        setenv("SURVEY_DRIVE_B", driveB.c_str(), 1);
    }
    std::string openCars(int32_t respondents = 3) {
        const auto sdb = open(twelveQuestions(respondents), dir.folder("surveys"), "CARS");
        writeFileBytes(core::siblingPath(sdb, ".BMP"), "survey picture");
        writeFileBytes(core::questionPicturePath(sdb, 3), "picture 3");
        writeFileBytes(core::questionPicturePath(sdb, 12), "picture 12");
        // The header's reserve holds bytes of its own (written by another version of the
        // programs), which every copy must carry unchanged.
        std::string reserve;
        for (int i = 0; i < 1780; ++i) reserve += static_cast<char>(i % 256);
        std::fstream f(sdb, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(268);
        f.write(reserve.data(), static_cast<std::streamsize>(reserve.size()));
        return sdb;
    }
    // The copy's survey definition equals the survey's byte for byte apart from the header's
    // respondent count (0) and, on a mail diskette, its first two option words.
    void expectDefinitionCopy(const std::string& sdb, const std::string& copy, int16_t maxRespondents,
                              bool mail = false) {
        const auto source = readFileBytes(sdb);
        const auto copied = readFileBytes(copy);
        ASSERT_EQ(copied.size(), source.size());
        EXPECT_EQ(copied.substr(2048), source.substr(2048));
        const auto header = survey_testing::decodeHeader(copied.substr(0, 2048));
        EXPECT_EQ(header.respondentCount, 0);
        EXPECT_EQ(header.options[1], maxRespondents);
        if (mail) {
            EXPECT_EQ(header.options[0], 0);
        }
        // Every other byte of record 1 as the survey holds it.
        std::string expected = source.substr(0, 2048);
        expected.replace(8, 4, copied, 8, 4);
        expected.replace(74, 2, copied, 74, 2);
        if (mail) expected.replace(72, 2, copied, 72, 2);
        EXPECT_TRUE(copied.substr(0, 2048) == expected);
    }
};

TEST_F(SurveyDistributionTest, KioskCopyToDriveA) {
    const auto sdb = openCars(3);
    host.expectMsgBox("Distribute Survey", PromptStart + driveA + "/", forms::MsgResult::OK);
    host.expectMsgBox("Distribute Survey", "Survey successfully transferred\r\n to the new diskette in Drive " + driveA + "/",
                      forms::MsgResult::OK);
    menuDiskDrive_Click(publishing, 0);
    expectDefinitionCopy(sdb, driveA + "/CARS.sdb", 0);
    EXPECT_EQ(readFileBytes(driveA + "/CARS.tdb"), designer.tdbBanner);
    EXPECT_EQ(designer.tdbBanner.size(), 160u);
    EXPECT_EQ(namesIn(driveA), (std::vector<std::string>{"CARS.003", "CARS.012", "CARS.BMP", "CARS.sdb", "CARS.tdb"}));
    EXPECT_EQ(readFileBytes(driveA + "/CARS.012"), "picture 12");
    EXPECT_EQ(readSurvey(sdb).header.respondentCount, 3);
    EXPECT_EQ(designer.surveyHeader.respondentCount, 3);
    EXPECT_TRUE(designer.files.sdb.isOpen());
    EXPECT_EQ(designer.openFile.chosenFolder, dir.path() + "/surveys/");
    EXPECT_EQ(designer.openFile.chosenFileName, "CARS");
}

TEST_F(SurveyDistributionTest, PromptCancelledDoesNothing) {
    openCars();
    host.expectMsgBox("Distribute Survey", PromptStart + driveB + "/", forms::MsgResult::Cancel);
    menuDiskDrive_Click(publishing, 1);
    EXPECT_TRUE(namesIn(driveB).empty());
}

// Earlier files on the medium: replaced; an old text store under another spelling goes too;
// a response file is left alone.
TEST_F(SurveyDistributionTest, KioskCopyReplacesEarlierFiles) {
    openCars();
    writeFileBytes(driveA + "/CARS.sdb", "old definition");
    writeFileBytes(driveA + "/cars.TDB", std::string(500, 'x'));
    writeFileBytes(driveA + "/CARS.003", "old picture");
    writeFileBytes(driveA + "/CARS.rdb", "old responses");
    host.allowMsgBox("Distribute Survey", PromptStart + driveA + "/", forms::MsgResult::OK);
    host.allowMsgBox("Distribute Survey", "Survey successfully transferred\r\n to the new diskette in Drive " + driveA + "/",
                     forms::MsgResult::OK);
    menuDiskDrive_Click(publishing, 0);
    EXPECT_EQ(readFileBytes(driveA + "/CARS.tdb"), designer.tdbBanner);
    EXPECT_FALSE(fileExists(driveA + "/cars.TDB"));
    EXPECT_EQ(readFileBytes(driveA + "/CARS.003"), "picture 3");
    EXPECT_EQ(readFileBytes(driveA + "/CARS.rdb"), "old responses");
    EXPECT_EQ(readSurvey(driveA + "/CARS.sdb").header.questionCount, 12);
}

TEST_F(SurveyDistributionTest, DriveNotReady) {
    openCars();
    unsetenv("SURVEY_DRIVE_A");
    host.expectMsgBox("Distribute Survey", PromptStart + "A:\\", forms::MsgResult::OK);
    host.expectMsgBox("Error Message", "Insert Disk & Close Door!", forms::MsgResult::Retry);
    host.expectMsgBox("Error Message", "Insert Disk & Close Door!", forms::MsgResult::Cancel);
    menuDiskDrive_Click(publishing, 0);
    EXPECT_TRUE(designer.files.sdb.isOpen());
    EXPECT_TRUE(namesIn(driveA).empty());

    // Retry after the diskette went in goes on with the copy.
    host.expectMsgBox("Distribute Survey", PromptStart + "A:\\", forms::MsgResult::OK);
    host.expectMsgBox("Error Message", "Insert Disk & Close Door!", forms::MsgResult::Retry);
    host.setWhileMsgBoxOpen([&](const forms::MsgBoxRecord& box) {
        if (box.title == "Error Message") setenv("SURVEY_DRIVE_A", driveA.c_str(), 1);
    });
    host.expectMsgBox("Distribute Survey", "Survey successfully transferred\r\n to the new diskette in Drive A:\\",
                      forms::MsgResult::OK);
    menuDiskDrive_Click(publishing, 0);
    EXPECT_TRUE(fileExists(driveA + "/CARS.sdb"));
}

// A question picture that cannot be written, given up: what was copied stays, the survey stays
// open with its current question, and no success message follows.
TEST_F(SurveyDistributionTest, ErrorDuringThePicturesCancelled) {
    openCars();
    designer.currentQuestion = 4;
    ASSERT_EQ(getSurveyRecord(designer, 4), core::ReadStatus::Read);
    std::filesystem::create_directories(driveA + "/CARS.012");   // not writable as a file
    host.expectMsgBox("Distribute Survey", PromptStart + driveA + "/", forms::MsgResult::OK);
    host.setMsgBoxScript([](const forms::MsgBoxRecord& box) -> std::optional<forms::MsgResult> {
        // A folder in a file's place cannot be read: its box offers OK alone.
        if (box.title == "Error Message")
            return box.buttons == forms::MsgButtons::OK ? forms::MsgResult::OK : forms::MsgResult::Cancel;
        return std::nullopt;
    });
    menuDiskDrive_Click(publishing, 0);
    EXPECT_TRUE(fileExists(driveA + "/CARS.003"));
    EXPECT_TRUE(fileExists(driveA + "/CARS.tdb"));
    EXPECT_TRUE(designer.files.sdb.isOpen());
    EXPECT_EQ(designer.currentQuestion, 4);
    EXPECT_EQ(designer.questionText(), "Question 4");
    EXPECT_EQ(host.msgBoxes().back().title, "Error Message");
    // The lock on record 1 was given back: another handle can take it.
    files::RecordFile other;
    other.open(designer.sdbPath, 2048);
    EXPECT_NO_THROW(other.lockRecord(1));
}

// The copy is taken under the lock on record 1: while another program stores a respondent the
// copy waits (20 silent tries), then asks; Cancel copies nothing.
TEST_F(SurveyDistributionTest, CopyWaitsForTheSurveyLock) {
    openCars();
    files::RecordFile other;
    other.open(designer.sdbPath, 2048);
    other.lockRecord(1);
    host.expectMsgBox("Distribute Survey", PromptStart + driveA + "/", forms::MsgResult::OK);
    host.expectMsgBox("Error Message", "Access To File Denied!", forms::MsgResult::Cancel);
    menuDiskDrive_Click(publishing, 0);
    EXPECT_TRUE(namesIn(driveA).empty());
}

TEST_F(SurveyDistributionTest, NetworkCopyUnderTheChosenName) {
    const auto sdb = openCars(2);
    const auto net = dir.folder("net");
    host.expectSaveDialog(net + "/NEWNAME.XYZ");
    host.expectMsgBox("Distribute Survey", "Survey successfully transferred to\r\n" + net + "/NEWNAME.XYZ",
                      forms::MsgResult::OK);
    menuNetwork_Click(publishing);
    expectDefinitionCopy(sdb, net + "/NEWNAME.sdb", 0);
    EXPECT_EQ(namesIn(net),
              (std::vector<std::string>{"NEWNAME.003", "NEWNAME.012", "NEWNAME.BMP", "NEWNAME.sdb", "NEWNAME.tdb"}));
    EXPECT_EQ(readFileBytes(net + "/NEWNAME.tdb"), designer.tdbBanner);
    EXPECT_EQ(designer.openFile.chosenFolder, net + "/");
    EXPECT_EQ(designer.openFile.chosenFileName, "NEWNAME");
}

// A survey with respondents in the picked folder under the chosen name, spelt as chosen or in
// another case (its files in mixed case): the copy asks once, by the name there. No leaves every
// file of that survey byte for byte; Yes replaces it whole under its spelling: the copy's
// definition with no respondents, a fresh text store, the response file gone, so the copy's first
// interview is its own.
TEST_F(SurveyDistributionTest, NetworkCopyOverASurveyOfThatNameAsksAndReplacesItOnlyOnYes) {
    const auto sdb = openCars(2);
    const struct {
        const char* name;
        std::string chosen;                  // what the save dialog returns
        std::vector<std::string> family;     // definition, responses, texts, a question picture
        std::vector<std::string> afterYes;   // the folder after Yes
    } cases[] = {
        {"exact", "Poll.sdb", {"Poll.sdb", "Poll.rdb", "Poll.tdb", "Poll.003"},
         {"Poll.003", "Poll.012", "Poll.BMP", "Poll.sdb", "Poll.tdb"}},
        {"another_case", "POLL.SDB", {"Poll.SDB", "poll.rdb", "poll.tdb", "poll.003"},
         {"Poll.012", "Poll.BMP", "Poll.SDB", "poll.003", "poll.tdb"}},
    };
    for (const auto& c : cases) {
        for (const bool yes : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (yes ? " Yes" : " No"));
            const auto net = dir.folder(std::string("net_") + c.name + (yes ? "_yes" : "_no"));
            survey_testing::writeSpelt(twelveQuestions(3), net, {c.family[0], c.family[1], c.family[2]});
            writeFileBytes(net + "/" + c.family[3], "own picture");
            ASSERT_EQ(survey_testing::decodeHeader(readFileBytes(net + "/" + c.family[0]).substr(0, 2048)).respondentCount, 3);
            ASSERT_FALSE(readFileBytes(net + "/" + c.family[1]).empty());
            std::vector<std::string> before;
            for (const std::string& n : c.family) before.push_back(readFileBytes(net + "/" + n));
            host.expectSaveDialog(net + "/" + c.chosen);
            host.expectMsgBox("File Information", "File Already Exists : " + c.family[0] + " Overwrite it?",
                              yes ? forms::MsgResult::Yes : forms::MsgResult::No);
            if (yes)
                host.expectMsgBox("Distribute Survey", "Survey successfully transferred to\r\n" + net + "/" + c.chosen,
                                  forms::MsgResult::OK);
            menuNetwork_Click(publishing);
            host.verifyExpectations();
            EXPECT_EQ(designer.surveyHeader.respondentCount, 2);
            EXPECT_TRUE(designer.files.sdb.isOpen());
            if (!yes) {
                std::vector<std::string> sorted = c.family;
                std::sort(sorted.begin(), sorted.end());
                EXPECT_EQ(namesIn(net), sorted);
                for (std::size_t i = 0; i < c.family.size(); ++i)
                    EXPECT_EQ(readFileBytes(net + "/" + c.family[i]), before[i]) << c.family[i];
                continue;
            }
            expectDefinitionCopy(sdb, net + "/" + c.family[0], 0);
            EXPECT_EQ(namesIn(net), c.afterYes);
            EXPECT_FALSE(fileExists(net + "/" + c.family[1]));
            EXPECT_EQ(readFileBytes(net + "/" + c.family[2]), designer.tdbBanner);
            EXPECT_EQ(readFileBytes(net + "/" + c.family[3]), "picture 3");
        }
    }
}

// A Network copy over a survey with responses killed before each of its file operations: after
// the next open the folder holds that survey byte for byte or the copy, never a copy beside the old
// responses (pictures follow the copy's definition).
TEST_F(SurveyDistributionTest, AKilledNetworkCopyLeavesTheOldSurveyOrTheCopy) {
    const auto sdb = openCars(2);
    const auto net = dir.folder("net");
    host.setMsgBoxScript([](const forms::MsgBoxRecord& box) -> std::optional<forms::MsgResult> {
        return box.title == "File Information" ? forms::MsgResult::Yes : forms::MsgResult::OK;
    });
    int olds = 0, copies = 0;
    bool finished = false;
    for (int k = 1; !finished && k < 200; ++k) {
        SCOPED_TRACE("killed before operation " + std::to_string(k));
        for (const std::string& n : namesIn(net)) std::filesystem::remove(net + "/" + n);
        const std::vector<std::string> family{"Poll.SDB", "poll.rdb", "poll.tdb"};
        survey_testing::writeSpelt(twelveQuestions(4), net, family);
        std::vector<std::string> before;
        for (const std::string& n : family) before.push_back(readFileBytes(net + "/" + n));
        const int code = survey_testing::exitCodeOfChild([&] {
            host.expectSaveDialog(net + "/Poll.sdb");
            files::stopBeforeOperation(k, 7);
            menuNetwork_Click(publishing);
            return 0;
        });
        ASSERT_TRUE(code == 0 || code == 7) << code;
        finished = code == 0;
        files::RecordFile opened;   // the next open settles what was cut off
        EXPECT_EQ(test_support::errorOf([&] { core::openSurveyDefinition(opened, net + "/Poll.SDB"); }), 0);
        opened.close();
        std::vector<std::string> now;
        for (const std::string& n : family) now.push_back(fileExists(net + "/" + n) ? readFileBytes(net + "/" + n) : "-");
        if (now == before) {
            ++olds;
            EXPECT_EQ(namesIn(net), (std::vector<std::string>{"Poll.SDB", "poll.rdb", "poll.tdb"}));
            continue;
        }
        ++copies;
        expectDefinitionCopy(sdb, net + "/Poll.SDB", 0);
        EXPECT_FALSE(fileExists(net + "/poll.rdb"));
        EXPECT_EQ(readFileBytes(net + "/poll.tdb"), designer.tdbBanner);
        for (const std::string& n : namesIn(net))
            EXPECT_TRUE(n == "Poll.SDB" || n == "poll.tdb" || n == "Poll.BMP" || n == "Poll.003" || n == "Poll.012") << n;
    }
    EXPECT_TRUE(finished);
    EXPECT_GT(olds, 0);
    EXPECT_GT(copies, 1);
}

// A step after the commit point that fails once leaves the copy to be finished by the next open of
// the survey there: that is said once, saying first that the survey was copied, and no success is
// reported beside it.
TEST_F(SurveyDistributionTest, ANetworkCopyLeftToTheNextOpenIsNotReportedAsTransferred) {
    openCars(2);
    const auto net = dir.folder("net");
    // Silent retries hide a failure, so every operation of a whole copy gets its turn.
    int operations = 0;
    int pendingRuns = 0;
    for (int k = 0; k <= operations; ++k) {
        SCOPED_TRACE("failure at operation " + std::to_string(k));
        for (const std::string& n : namesIn(net)) std::filesystem::remove(net + "/" + n);
        survey_testing::writeSpelt(twelveQuestions(4), net, {"Poll.sdb", "Poll.rdb", "Poll.tdb"});
        std::vector<forms::MsgBoxRecord> boxes;
        survey_testing::answerAsASurveyMaker(host, boxes);
        host.expectSaveDialog(net + "/Poll.sdb");
        if (k == 0) {
            files::beforeEachOperation([&] { ++operations; });
        } else {
            files::injectFailure(k, 57);
        }
        menuNetwork_Click(publishing);
        files::beforeEachOperation({});
        files::clearInjectedFailures();
        int pending = 0, transferred = 0, failed = 0;
        for (const auto& box : boxes) {
            if (box.text.find("it is completed the next time a program opens the survey") != std::string::npos) {
                ++pending;
                // The copy is in place: no error title for it.
                EXPECT_EQ(box.title, "Distribute Survey") << box.text;
                EXPECT_EQ(box.text.rfind("The survey was copied, but not completely:\r\n", 0), 0u) << box.text;
                // It names the copy, with its folder: the designer never opened it.
                EXPECT_NE(box.text.find("opens the survey " + net + "/Poll.sdb."), std::string::npos) << box.text;
            }
            transferred += box.text.find("Survey successfully transferred to") != std::string::npos;
            failed += box.title == "Error Message" || box.title == "Distribute Survey Error";
        }
        if (pending > 0) {
            ++pendingRuns;
            EXPECT_EQ(pending, 1);
            EXPECT_EQ(transferred, 0);
        }
        if (k == 0 || (failed == 0 && pending == 0)) {
            EXPECT_EQ(transferred, 1);
        }
    }
    EXPECT_GT(operations, 10);
    EXPECT_GT(pendingRuns, 0);
}

// Another designer, in a process of its own, copying a survey of its own (three questions) by the
// Network copy to `target`, answering Yes when asked to overwrite. Answers what it was told.
std::vector<forms::MsgBoxRecord> otherDesignerCopies(const std::string& sourceFolder, const std::string& target) {
    forms::TestHost otherHost;
    Designer other{otherHost};
    Publishing otherPublishing{other};
    SurveyBuilder theirs;
    theirs.header().title = "Theirs";
    for (int q = 1; q <= 3; ++q)
        theirs.addQuestion(FixtureQuestion::singleChoice("T" + std::to_string(q), "Theirs " + std::to_string(q),
                                                         {{"Yes", 0}, {"No", 0}}));
    other.sdbPath = theirs.write(sourceFolder, "THEIRS");
    openSurveyForEditing(other);
    std::vector<forms::MsgBoxRecord> told;
    survey_testing::answerAsASurveyMaker(otherHost, told);
    otherHost.expectSaveDialog(target);
    menuNetwork_Click(otherPublishing);
    return told;
}

// Two designers copy a survey by the Network copy to one name where no survey is, at the same
// moment. While the first holds its work files (its work definition just taken, its work files
// written, its commit point passed), the second is told that another program is making that
// survey, and nothing of the first is replaced: the first's copy is there and it is told so.
TEST_F(SurveyDistributionTest, ASecondNetworkCopyToTheSameNewNameIsToldItIsBeingMade) {
    const auto sdb = openCars(2);
    const auto theirs = dir.folder("theirs");
    const long long banner = static_cast<long long>(designer.tdbBanner.size());
    int round = 0;
    for (const char* pause : {"its work definition just taken", "its work files written", "its commit point passed"}) {
        SCOPED_TRACE(pause);
        const auto net = dir.folder("net" + std::to_string(++round));
        const core::SurveyChangeFiles work(net + "/Poll.sdb");
        const std::function<bool()> when[] = {
            [&] { return fileExists(work.surveyWork); },
            [&] { return survey_testing::sizeOfFile(work.textsWork) == banner; },
            [&] { return fileExists(work.changeList); },
        };
        host.expectSaveDialog(net + "/Poll.sdb");
        host.expectMsgBox("Distribute Survey", "Survey successfully transferred to\r\n" + net + "/Poll.sdb",
                          forms::MsgResult::OK);
        const int code = survey_testing::exitCodeOfChildAtPause(
            when[round - 1],
            [&] {
                const auto told = otherDesignerCopies(theirs, net + "/Poll.sdb");
                if (told.size() == 1 && told[0].title == "Distribute Survey Error" && told[0].text == core::SurveyBeingMade)
                    return 0;
                for (const auto& box : told) std::fprintf(stderr, "told: %s: %s\n", box.title.c_str(), box.text.c_str());
                for (const auto& box : told)
                    if (box.text.find("successfully transferred") != std::string::npos) return 5;
                return 6;
            },
            [&] { menuNetwork_Click(publishing); });
        EXPECT_EQ(code, 0) << "0: told that the survey is being made; 5: told it was transferred; 6: told "
                              "something else";
        host.verifyExpectations();
        expectDefinitionCopy(sdb, net + "/Poll.sdb", 0);
        EXPECT_EQ(readFileBytes(net + "/Poll.tdb"), designer.tdbBanner);
        EXPECT_EQ(namesIn(net),
                  (std::vector<std::string>{"Poll.003", "Poll.012", "Poll.BMP", "Poll.sdb", "Poll.tdb"}));
    }
}

// A folder under the name of the change list or its work file stops the copy's commit: the
// message names it as every file-type error does, and nothing is copied or reported transferred.
TEST_F(SurveyDistributionTest, AFolderUnderAChangeFileNameIsNamedAndNothingIsCopied) {
    openCars(2);
    for (const std::string folder : {"Poll.jnl", "Poll.jnw"}) {
        SCOPED_TRACE(folder);
        const auto net = dir.folder("net_" + folder.substr(5));
        std::filesystem::create_directory(net + "/" + folder);
        host.expectSaveDialog(net + "/Poll.sdb");
        host.expectMsgBox("Distribute Survey Error",
                          "The change could not be committed (error 54 (Bad file mode)).\r\n" + net + "/" + folder,
                          forms::MsgResult::OK);
        menuNetwork_Click(publishing);
        host.verifyExpectations();
        EXPECT_EQ(namesIn(net), std::vector<std::string>{folder});
    }
}

TEST_F(SurveyDistributionTest, NetworkDialogCancelledDoesNothing) {
    openCars();
    host.expectSaveDialog(std::nullopt);
    menuNetwork_Click(publishing);
    EXPECT_TRUE(host.msgBoxes().empty());
}

// The survey itself as the destination: by name in other letter case, through another path to
// the same folder, or a kiosk copy of a survey that lives on the diskette. Nothing is written.
TEST_F(SurveyDistributionTest, RefusesToCopyOntoTheSurveyItself) {
    const auto sdb = openCars(2);
    const auto tdb = core::siblingPath(sdb, ".tdb");
    const auto sdbBefore = readFileBytes(sdb), tdbBefore = readFileBytes(tdb);
    const auto link = dir.file("alias");
    std::filesystem::create_directory_symlink(dir.path() + "/surveys", link);
    for (const std::string& chosen : {dir.path() + "/surveys/cars.SDB", link + "/CARS.sdb"}) {
        SCOPED_TRACE(chosen);
        host.expectSaveDialog(chosen);
        host.expectMsgBox("Distribute Survey Error", SameDestinationText, forms::MsgResult::OK);
        menuNetwork_Click(publishing);
    }
    setenv("SURVEY_DRIVE_A", (dir.path() + "/surveys").c_str(), 1);
    host.expectMsgBox("Distribute Survey", PromptStart + dir.path() + "/surveys/", forms::MsgResult::OK);
    host.expectMsgBox("Distribute Survey Error", SameDestinationText, forms::MsgResult::OK);
    menuDiskDrive_Click(publishing, 0);
    EXPECT_EQ(readFileBytes(sdb), sdbBefore);
    EXPECT_EQ(readFileBytes(tdb), tdbBefore);
    EXPECT_EQ(designer.surveyHeader.respondentCount, 2);
}

TEST_F(SurveyDistributionTest, MailDiskette) {
    const auto sdb = openCars(5);
    writeFileBytes(designer.programFolder + "/boothrun.exe", "program");
    publishing.freeSpace = [](const std::string&) { return 50000ULL; };   // 50 + 12 × 8 = 146 bytes each
    designer.currentQuestion = 7;
    ASSERT_EQ(getSurveyRecord(designer, 7), core::ReadStatus::Read);
    const auto home = dir.folder("home");
    designer.openFile.chosenFolder = home + "/";
    const auto cwd = files::currentFolder();

    host.expectMsgBox("Generate Mail Diskette", PromptStart + driveB + "/", forms::MsgResult::OK);
    host.onModal<formMailDisk>([&](formMailDisk& f) {
        EXPECT_EQ(f.labelRequireBytes.caption(), "146");
        EXPECT_EQ(f.labelMaxRespond.caption(), "342");
        EXPECT_EQ(f.scrollMaxRespondents.min(), 342);
        // Everything but the header is on the diskette when the space is measured.
        EXPECT_TRUE(fileExists(driveB + "/QUESTION.012"));
        f.scrollMaxRespondents.scrollTo(300);
        f.Command1.click();
    });
    host.expectMsgBox("Mail Diskette", "Survey successfully transferred\r\n to the Mail Diskette in Drive " + driveB + "/",
                      forms::MsgResult::OK);
    menuMailDrive_Click(publishing, 1);
    const auto here = files::currentFolder();
    files::changeFolder(cwd);

    expectDefinitionCopy(sdb, driveB + "/QUESTION.SDB", 300, true);
    EXPECT_EQ(survey_testing::decodeHeader(readFileBytes(driveB + "/QUESTION.SDB").substr(0, 2048)).options[0], 0);
    EXPECT_EQ(readFileBytes(driveB + "/QUESTION.TDB"), designer.tdbBanner);
    EXPECT_EQ(namesIn(driveB), (std::vector<std::string>{"QUESTION.003", "QUESTION.012", "QUESTION.BMP",
                                                         "QUESTION.SDB", "QUESTION.TDB", "boothrun.exe"}));
    EXPECT_EQ(readFileBytes(driveB + "/boothrun.exe"), "program");
    EXPECT_FALSE(publishing.formMailDisk.isLoaded());
    EXPECT_EQ(designer.questionText(), "Question 7");
    EXPECT_EQ(designer.surveyHeader.respondentCount, 5);
    EXPECT_EQ(std::filesystem::canonical(here), std::filesystem::canonical(home));
}

TEST_F(SurveyDistributionTest, MailDiskNotReady) {
    openCars();
    unsetenv("SURVEY_DRIVE_B");
    host.expectMsgBox("Generate Mail Diskette", PromptStart + "B:\\", forms::MsgResult::OK);
    host.expectMsgBox("Error Message", "Insert Disk & Close Door!", forms::MsgResult::Cancel);
    menuMailDrive_Click(publishing, 1);
    EXPECT_FALSE(publishing.formMailDisk.isLoaded());
    EXPECT_TRUE(designer.files.sdb.isOpen());
}

}  // namespace
