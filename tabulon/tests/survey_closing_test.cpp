// Closing a survey and resetting its responses: both confirmations, the files made anew under the
// header lock, and the reset refused, with nothing lost, while another process holds the survey.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>

#include "core/formats/byte_order.h"
#include "core/formats/response_file.h"
#include "core/formats/survey_definition.h"
#include "core/question_reader.h"
#include "core/respondent_store.h"
#include "platform/files/files.h"
#include "core/dialogs/status.h"
#include "tabulon/analysis/anal_open.h"
#include "tabulon/analysis/disp_anal.h"
#include "tabulon/analysis/disp_freq.h"
#include "tabulon/analysis/graph_win.h"
#include "tabulon/form_main.h"
#include "tabulon/respondent-data/merge_data.h"
#include "tabulon_test_support.h"
#include "testing/child_processes.h"
#include "testing/temp_folder.h"
#include "testing/spelt_family.h"

namespace {

using forms::MsgResult;
using tabulon_testing::OtherProcess;
using tabulon_testing::fileExists;
using tabulon_testing::readBytes;
using tabulon_testing::smallSurvey;
using tabulon_testing::SurveyBuilder;
using tabulon_testing::TabulonTest;

const char* const FirstQuestion =
    "Click on OK to delete all\r\nrespondents answers in\r\nthis Orvaliscope Survey.\r\n\r\nA r e     y o u    s u r e ?";
const char* const SecondQuestion = "Confirm deleting all respondents\r\nanswers by clicking OK button!";
const char* const RefusedMessage = "The Survey Database cannot be reset! \r\nSurvey possibly open by another user.";
const std::string ResetDone = "All respondents answers in this Orvaliscope Survey were deleted.";

// What a reset given up after its count 0 says, naming the files (empty: emptied) that still hold
// old answers.
std::string answersLeftMessage(const std::string& rdbLeft, const std::string& tdbLeft) {
    std::string text =
        "The respondent count of this Orvaliscope Survey is now 0,\r\nbut not every answer could be deleted:";
    if (!rdbLeft.empty()) text += "\r\n" + rdbLeft + " still holds the old answers.";
    if (!tdbLeft.empty()) text += "\r\n" + tdbLeft + " still holds the old answer texts.";
    text += "\r\nThey are no longer counted.";
    if (!tdbLeft.empty())
        text += "\r\nThey are deleted when the survey is next opened while no other program uses it,"
                "\r\nunless a respondent has been stored by then.";
    return text;
}

survey_testing::StoredHeader headerOnDisk(const std::string& path) {
    return survey_testing::decodeHeader(readBytes(path).substr(0, 2048));
}

TEST_F(TabulonTest, CloseReturnsToTheNoSurveyStateAndClosesTheMergeSource) {
    const std::string path = writeSurvey(smallSurvey(2));
    const std::string source = writeSurvey(smallSurvey(1), "Source");
    auto& m = startWith(path);
    session->sourceFile.open(source, core::SurveyRecordLength);
    session->data.sourceOpen = -1;
    session->sourceRdbFile.open(core::siblingPath(source, ".rdb"));
    session->sourceRdbOpen = -1;
    session->analysis.keywordCount = 4;
    session->currentQuestion = 3;
    const std::string before = readBytes(path);

    ASSERT_TRUE(m.menuCloseFile.choose());
    auto& s = *session;
    EXPECT_FALSE(s.sdbOpen() || s.rdbOpen() || s.tdbOpen());
    EXPECT_FALSE(s.sourceFile.isOpen() || s.sourceRdbFile.isOpen());
    EXPECT_EQ(s.data.sourceOpen, 0);
    EXPECT_EQ(s.sourceRdbOpen, 0);
    EXPECT_FALSE(files::isHeldOpen(path));
    EXPECT_FALSE(files::isHeldOpen(source));
    EXPECT_EQ(m.caption(), "Tabulon Enterprise Edition");
    EXPECT_EQ(m.labelQuestionCount.caption(), "");
    EXPECT_EQ(m.labelRespondentCount.caption(), "");
    EXPECT_EQ(s.surveyHeader.questionCount, 0);
    EXPECT_EQ(s.surveyHeader.respondentCount, 0);
    for (forms::Menu* menu : {&m.menuOpenFile, &m.menuDownloadJDB, &m.menuConvertJDB, &m.menuUploadToWeb})
        EXPECT_TRUE(menu->enabled()) << menu->name();
    EXPECT_FALSE(m.menuCloseFile.enabled());
    for (forms::Menu* menu : {&m.menuEdit, &m.menuAnalysis, &m.menuPrint, &m.menuExport, &m.menuImport,
                              &m.menuMailDisk, &m.menuInternet})
        EXPECT_FALSE(menu->visible()) << menu->name();
    EXPECT_EQ(s.tables.questionTypes.size(), 2u);
    EXPECT_EQ(s.tables.questionLabels.size(), 2u);
    EXPECT_EQ(s.answers.chosenAnswers.size(), 2u);
    EXPECT_EQ(s.answers.verbatimTexts.size(), 2u);
    EXPECT_EQ(s.analysis.selectedQuestions.size(), 2u);
    EXPECT_EQ(s.analysis.keywords.size(), 2u);
    EXPECT_EQ(s.analysis.keywordCount, 0);
    EXPECT_EQ(s.currentQuestion, 1);
    EXPECT_EQ(readBytes(path), before);   // close writes nothing

    // The next survey opens as before.
    host.onModal<core::formOpenfile>([](core::formOpenfile& f) {
        f.TextBox.replaceText("Poll.sdb");
        f.DlgButton(0).click();
    });
    session->openFile.chosenFolder = folder.path() + "/";
    ASSERT_TRUE(m.menuOpenFile.choose());
    EXPECT_TRUE(s.sdbOpen());
}

// Cancel, and Enter, which answers Cancel, in either question leave every file as it was.
TEST_F(TabulonTest, ResetAnsweredCancelInEitherQuestionChangesNothing) {
    const std::string path = writeSurvey(smallSurvey(3));
    const std::string rdb = core::siblingPath(path, ".rdb");
    const std::string tdb = core::siblingPath(path, ".tdb");
    const std::string sdbBefore = readBytes(path), rdbBefore = readBytes(rdb), tdbBefore = readBytes(tdb);
    auto& m = startWith(path);

    host.expectMsgBox("Reset Survey", FirstQuestion, MsgResult::Cancel);
    ASSERT_TRUE(m.menuResetSurvey.choose());
    host.expectMsgBox("Reset Survey", FirstQuestion, MsgResult::OK);
    host.expectMsgBox("Reset Survey", SecondQuestion, MsgResult::Cancel);
    ASSERT_TRUE(m.menuResetSurvey.choose());
    host.expectMsgBoxEnter("Reset Survey", FirstQuestion);
    ASSERT_TRUE(m.menuResetSurvey.choose());
    host.expectMsgBox("Reset Survey", FirstQuestion, MsgResult::OK);
    host.expectMsgBoxEnter("Reset Survey", SecondQuestion);
    ASSERT_TRUE(m.menuResetSurvey.choose());

    EXPECT_EQ(host.msgBoxes()[0].icon, forms::MsgIcon::Exclamation);
    EXPECT_EQ(host.msgBoxes()[0].buttons, forms::MsgButtons::OKCancel);
    EXPECT_EQ(readBytes(path), sdbBefore);
    EXPECT_EQ(readBytes(rdb), rdbBefore);
    EXPECT_EQ(readBytes(tdb), tdbBefore);
    EXPECT_EQ(m.labelRespondentCount.caption(), "3 Respondents");
}

TEST_F(TabulonTest, ResetDeletesEveryResponseAndKeepsHeaderChangesOfOtherUsers) {
    for (int respondents : {3, 0}) {
        SCOPED_TRACE(respondents);
        const std::string path = writeSurvey(smallSurvey(respondents), "Poll" + std::to_string(respondents));
        const std::string rdb = core::siblingPath(path, ".rdb");
        const std::string tdb = core::siblingPath(path, ".tdb");
        auto& m = startWith(path);
        // Meanwhile another user gives the survey a new title.
        {
            files::RecordFile other;
            other.open(path, core::SurveyRecordLength);
            std::string record = other.get(1);
            record.replace(12, 60, std::string("Renamed Poll") + std::string(48, ' '));
            other.put(1, record);
        }
        host.expectMsgBox("Reset Survey", FirstQuestion, MsgResult::OK);
        host.expectMsgBox("Reset Survey", SecondQuestion, MsgResult::OK);
        session->answers.respondentModified = -1;
        session->editArmed = -1;
        ASSERT_TRUE(m.menuResetSurvey.choose());

        EXPECT_EQ(readBytes(rdb), "");
        EXPECT_EQ(readBytes(tdb), session->tdbBanner);
        const auto header = headerOnDisk(path);
        EXPECT_EQ(header.respondentCount, 0);
        EXPECT_EQ(header.questionCount, 3);
        EXPECT_EQ(header.title.substr(0, 12), "Renamed Poll");
        EXPECT_EQ(m.labelRespondentCount.caption(), "0 Respondents");
        EXPECT_EQ(m.caption(), "Renamed Poll " + path);
        EXPECT_EQ(session->lastRespondent(), 0);
        EXPECT_EQ(session->answers.respondentModified, 0);
        EXPECT_EQ(session->editArmed, 0);
        EXPECT_TRUE(session->sdbOpen() && session->rdbOpen() && session->tdbOpen());
        EXPECT_TRUE(m.menuCloseFile.enabled());   // the survey stays open
        // The lock on record 1 is free again.
        files::RecordFile other;
        other.open(path, core::SurveyRecordLength);
        EXPECT_NO_THROW(other.lockRecord(1));
        host.verifyExpectations();
    }
}

// Surveys whose names differ only in case are two surveys, also when named with a dot ("Sales.2024"
// makes "Sales.sdb4"): the open and the Reset of one use its own files and never the other's; a
// survey whose files are spelt in mixed case is opened and reset in its own files, whatever their
// case, also beside a copy of its definition kept under another name (a backup is no survey).
TEST_F(TabulonTest, OpenAndResetUseOnlyTheSurveysOwnFilesWhateverTheCase) {
    struct Case {
        std::string opened;
        std::vector<std::string> family, other;   // definition, responses, texts as on disk
        int respondents;
    };
    std::vector<Case> cases = {
        {"fruit.sdb", {"fruit.sdb", "fruit.rdb", "fruit.tdb"}, {"Fruit.sdb", "Fruit.rdb", "Fruit.tdb"}, 1},
        {"Fruit.sdb", {"Fruit.sdb", "Fruit.rdb", "Fruit.tdb"}, {"fruit.sdb", "fruit.rdb", "fruit.tdb"}, 2},
        {"fruit.sdb", {"fruit.sdb", "fruit.rdb", "fruit.tdb"}, {"Fruit.sdb", "FRUIT.rdb", "FRUIT.tdb"}, 1},
        {"Poll.SDB", {"Poll.SDB", "poll.rdb", "poll.tdb"}, {}, 2},
        {"SALES.sdb4", {"SALES.sdb4", "SALES.rdb4", "SALES.tdb4"}, {"Sales.sdb4", "Sales.rdb4", "Sales.tdb4"}, 0},
        {"Sales.sdb4", {"Sales.sdb4", "Sales.rdb4", "Sales.tdb4"}, {"SALES.sdb4", "SALES.rdb4", "SALES.tdb4"}, 2},
        {"Sales.SDB4", {"Sales.SDB4", "sales.rdb4", "sales.tdb4"}, {}, 2},
    };
    for (const std::string& copy : survey_testing::pollDefinitionCopies())
        cases.push_back({"Poll.SDB", {"Poll.SDB", "poll.rdb", "poll.tdb"}, {copy}, 2});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opened + " beside " + (c.other.empty() ? "nothing" : c.other[0]));
        for (const std::string& name : survey_testing::namesIn(folder.path()))
            if (name != "program") std::filesystem::remove(folder.path() + "/" + name);
        survey_testing::writeSpelt(smallSurvey(c.respondents), folder.path(), c.family);
        // A survey without respondents has no response file yet, as New Survey makes it.
        if (c.respondents == 0) std::filesystem::remove(folder.path() + "/" + c.family[1]);
        if (!c.other.empty()) survey_testing::writeSpelt(smallSurvey(5), folder.path(), c.other);
        std::vector<std::string> otherBytes;
        for (const std::string& name : c.other) otherBytes.push_back(readBytes(folder.path() + "/" + name));
        std::vector<std::string> everything = c.family;
        everything.insert(everything.end(), c.other.begin(), c.other.end());
        everything.push_back("program");

        auto& m = startWith(folder.path() + "/" + c.opened);
        ASSERT_TRUE(session->sdbOpen());
        EXPECT_EQ(m.labelRespondentCount.caption(), std::to_string(c.respondents) + " Respondents");
        host.expectMsgBox("Reset Survey", FirstQuestion, MsgResult::OK);
        host.expectMsgBox("Reset Survey", SecondQuestion, MsgResult::OK);
        ASSERT_TRUE(m.menuResetSurvey.choose());
        host.verifyExpectations();
        EXPECT_EQ(headerOnDisk(folder.path() + "/" + c.family[0]).respondentCount, 0);
        EXPECT_EQ(readBytes(folder.path() + "/" + c.family[1]), "");
        EXPECT_EQ(readBytes(folder.path() + "/" + c.family[2]), session->tdbBanner);
        for (std::size_t i = 0; i < c.other.size(); ++i)
            EXPECT_EQ(readBytes(folder.path() + "/" + c.other[i]), otherBytes[i]) << c.other[i];
        session.reset();
        EXPECT_EQ(survey_testing::namesIn(folder.path()), survey_testing::sorted(everything));
    }
}

// "Poll.sdb.sdb" (a name New Survey makes of that typed name) writes its reset's new text store
// as "Poll.tdw.sdb": a survey of that name copied into the folder is never written over. The reset
// is refused with the reason and nothing changes; without that file the reset goes ahead.
TEST_F(TabulonTest, ResetNeverWritesOverASurveyUnderItsWorkName) {
    const std::vector<std::string> family = {"Poll.sdb.sdb", "Poll.rdb.sdb", "Poll.tdb.sdb"};
    survey_testing::writeSpelt(smallSurvey(2), folder.path(), family);
    const std::string other = folder.path() + "/Poll.tdw.sdb";
    std::filesystem::copy_file(folder.path() + "/Poll.sdb.sdb", other);
    std::map<std::string, std::string> before;
    for (const std::string& name : survey_testing::namesIn(folder.path()))
        if (name != "program") before[name] = readBytes(folder.path() + "/" + name);

    auto& m = startWith(folder.path() + "/Poll.sdb.sdb");
    ASSERT_TRUE(session->sdbOpen());
    host.expectMsgBox("Reset Survey", FirstQuestion, MsgResult::OK);
    host.expectMsgBox("Reset Survey", SecondQuestion, MsgResult::OK);
    host.expectMsgBox("Survey Reset Error",
                      "The file " + other +
                          " has the name the reset writes the new text store under, and may be another survey; it "
                          "is left as it is. Nothing was changed. Move or rename it to reset this survey.",
                      MsgResult::OK);
    ASSERT_TRUE(m.menuResetSurvey.choose());
    host.verifyExpectations();
    EXPECT_EQ(m.labelRespondentCount.caption(), "2 Respondents");
    EXPECT_TRUE(session->sdbOpen() && session->rdbOpen() && session->tdbOpen());
    for (const auto& [name, bytes] : before) EXPECT_EQ(readBytes(folder.path() + "/" + name), bytes) << name;

    std::filesystem::remove(other);
    host.expectMsgBox("Reset Survey", FirstQuestion, MsgResult::OK);
    host.expectMsgBox("Reset Survey", SecondQuestion, MsgResult::OK);
    ASSERT_TRUE(m.menuResetSurvey.choose());
    host.verifyExpectations();
    EXPECT_EQ(headerOnDisk(folder.path() + "/Poll.sdb.sdb").respondentCount, 0);
    EXPECT_EQ(readBytes(folder.path() + "/Poll.rdb.sdb"), "");
}

TEST_F(TabulonTest, ResetIsRefusedWhileAnotherProcessHoldsTheSurveyOpenAndNothingIsLost) {
    struct Case {
        const char* name;
        std::string extension;
    };
    for (const Case& c : {Case{"response file held", ".rdb"}, Case{"text store held", ".tdb"}}) {
        SCOPED_TRACE(c.name);
        const std::string path = writeSurvey(smallSurvey(4), std::string("Held") + c.extension.substr(1));
        const std::string rdb = core::siblingPath(path, ".rdb");
        const std::string tdb = core::siblingPath(path, ".tdb");
        const std::string sdbBefore = readBytes(path), rdbBefore = readBytes(rdb), tdbBefore = readBytes(tdb);
        auto& m = startWith(path);
        const std::string held = core::siblingPath(path, c.extension);
        OtherProcess other([&] {
            static files::ByteFile file;
            file.open(held);
        });
        ASSERT_TRUE(other.ready);

        host.expectMsgBox("Reset Survey", FirstQuestion, MsgResult::OK);
        host.expectMsgBox("Reset Survey", SecondQuestion, MsgResult::OK);
        host.expectMsgBox("Survey Reset Error", RefusedMessage, MsgResult::OK);
        ASSERT_TRUE(m.menuResetSurvey.choose());
        EXPECT_EQ(host.msgBoxes().back().icon, forms::MsgIcon::Critical);
        other.release();

        EXPECT_EQ(readBytes(path), sdbBefore);
        EXPECT_EQ(readBytes(rdb), rdbBefore);
        EXPECT_EQ(readBytes(tdb), tdbBefore);
        EXPECT_EQ(m.labelRespondentCount.caption(), "4 Respondents");
        EXPECT_TRUE(session->rdbOpen() && session->tdbOpen());
        // Our files are open again and readable.
        EXPECT_EQ(session->files.rdb.length(), static_cast<long long>(rdbBefore.size()));
        EXPECT_EQ(session->files.tdb.read(1, 11), "Orvaliscope");
        files::RecordFile probe;
        probe.open(path, core::SurveyRecordLength);
        EXPECT_NO_THROW(probe.lockRecord(1));
        host.verifyExpectations();
    }
}

// A give-up before the count is written is a reset refused: nothing changed, and it says so.
TEST_F(TabulonTest, ResetWaitsForTheHeaderLockThenGivesUpWithNothingChanged) {
    const std::string path = writeSurvey(smallSurvey(2));
    const std::string rdb = core::siblingPath(path, ".rdb");
    const std::string rdbBefore = readBytes(rdb);
    auto& m = startWith(path);
    OtherProcess other([&] {
        static files::RecordFile file;
        file.open(path, core::SurveyRecordLength);
        file.lockRecord(1);
    });
    ASSERT_TRUE(other.ready);
    // Opening the Edit menu reads the header again, which the lock holds up as well.
    host.expectMsgBox("Record locked by another user.", "Shall I try to access it again?", MsgResult::No);
    host.expectMsgBox("Reset Survey", FirstQuestion, MsgResult::OK);
    host.expectMsgBox("Reset Survey", SecondQuestion, MsgResult::OK);
    host.expectMsgBox("Error Message", "Access To File Denied!", MsgResult::Cancel);
    host.expectMsgBox("Survey Reset Error", RefusedMessage, MsgResult::OK);
    ASSERT_TRUE(m.menuResetSurvey.choose());
    other.release();
    EXPECT_EQ(readBytes(rdb), rdbBefore);
    EXPECT_EQ(headerOnDisk(path).respondentCount, 2);
    EXPECT_TRUE(session->rdbOpen());
}

TEST_F(TabulonTest, ResetOfASurveyOpenedWithoutItsTextStoreCreatesNone) {
    const std::string path = writeSurvey(smallSurvey(2), "Poll", false);
    const std::string tdb = core::siblingPath(path, ".tdb");
    host.expectMsgBox("Open File Error", tdb + " file not found...\r\nSome answers may not be available!",
                      MsgResult::OK);
    auto& m = startWith(path);
    host.expectMsgBox("Reset Survey", FirstQuestion, MsgResult::OK);
    host.expectMsgBox("Reset Survey", SecondQuestion, MsgResult::OK);
    ASSERT_TRUE(m.menuResetSurvey.choose());
    EXPECT_FALSE(tabulon_testing::fileExists(tdb));
    EXPECT_FALSE(session->tdbOpen());
    EXPECT_EQ(readBytes(core::siblingPath(path, ".rdb")), "");
    EXPECT_EQ(headerOnDisk(path).respondentCount, 0);
}

// The analysis windows count the survey's responses: Close Survey and a confirmed Reset close the
// keyword window and the output it shows (the chart, the preview), and no output chooser comes up
// in their place.
TEST_F(TabulonTest, CloseAndResetCloseTheAnalysisWindows) {
    struct Case {
        const char* name;
        bool reset;
        int output;   // 0 preview, 1 chart
    };
    for (const Case& c : {Case{"close with a chart", false, 1}, Case{"reset with a preview", true, 0},
                          Case{"close with a preview", false, 0}, Case{"reset with a chart", true, 1}}) {
        SCOPED_TRACE(c.name);
        auto& m = startWith(writeSurvey(smallSurvey(3), std::string("Poll") + c.name[0] + std::to_string(c.output)));
        ASSERT_TRUE(m.menuAnalysisComments.choose());
        tabulon::AnalOpen& k = session->keywordChart.AnalOpen.get();
        k.setKeywordList({"Comment", "1"});
        ASSERT_TRUE(k.buttonDoAnalysis(c.output).click());
        ASSERT_TRUE(c.output == 1 ? session->keywordChart.GraphWIN.isLoaded() : session->analysisWindows.DispFreq.isLoaded());
        if (c.reset) {
            host.expectMsgBox("Reset Survey", FirstQuestion, MsgResult::OK);
            host.expectMsgBox("Reset Survey", SecondQuestion, MsgResult::OK);
            ASSERT_TRUE(m.menuResetSurvey.choose());
            EXPECT_EQ(m.labelRespondentCount.caption(), "0 Respondents");
        } else {
            ASSERT_TRUE(m.menuCloseFile.choose());
        }
        EXPECT_FALSE(session->keywordChart.AnalOpen.isLoaded());
        EXPECT_FALSE(session->keywordChart.GraphWIN.isLoaded());
        EXPECT_FALSE(session->analysisWindows.DispFreq.isLoaded());
        EXPECT_FALSE(session->analysisWindows.DispAnal.isLoaded());
        EXPECT_TRUE(m.visible());
        host.verifyExpectations();
    }
}

// An import, a merge and a reset end by opening the survey's files again. When the user gives that
// up in the file-error dialog, the survey is closed as Close Survey closes it and a message says
// so: the window never shows a survey whose files are closed. (A file of the survey is moved away
// while the work runs and a folder takes its name, so it cannot be opened again: the definition,
// or for a reset, which keeps the definition open, the text store.)
TEST_F(TabulonTest, AReopenGivenUpAfterAnImportAMergeOrAResetClosesTheSurvey) {
    // A folder in the file's place: a file that cannot be read, given up with OK.
    const std::string UnreadableError = "File type access error.\r\n";
    struct Case {
        const char* what;
        const char* swapped;   // the file taken away
        // Sets up the command's dialogs (calling `takeAway` from the last of them) and chooses it.
        std::function<void(tabulon::formMain&, const std::function<void()>& takeAway)> run;
        int32_t stored;   // the respondent count the work wrote
        // A reset that was done has its files given up twice (the new text store cannot take
        // its name, nor be opened again), and its closing says that the text store still holds
        // the old answer texts.
        bool resetDone = false;
    };
    const std::string importFile = folder / "answers.exp";
    survey_testing::writeFileBytes(importFile, "Q1\tQ1 Other\tQ2\tQ3\tComments\r\n2\t\tHello\t3\tNice\r\n");
    const std::string other = smallSurvey(2).write(folder.folder("other"), "Poll", true);
    const std::string disk = folder.folder("disk");
    smallSurvey(1).write(disk, "question", true);
    auto chooseIn = [this](const std::string& dir, const std::string& name, std::function<void()> then) {
        session->openFile.chosenFolder = dir + "/";
        host.onModal<core::formOpenfile>([name, then](core::formOpenfile& f) {
            f.TextBox.replaceText(name);
            f.DlgButton(0).click();
            if (then) then();
        });
    };
    auto confirmMerge = [this](std::function<void()> takeAway) {
        host.onModal<tabulon::MergeData>([takeAway](tabulon::MergeData& d) {
            takeAway();
            d.buttonMergeOk.click();
        });
    };
    // Both questions answered OK; the file is taken away while the second one is shown.
    auto reset = [this](tabulon::formMain& m, const std::function<void()>& takeAway) {
        host.expectMsgBox("Reset Survey", FirstQuestion, MsgResult::OK);
        host.expectMsgBox("Reset Survey", SecondQuestion, MsgResult::OK);
        host.setMsgBoxScript([takeAway](const forms::MsgBoxRecord& box) -> std::optional<MsgResult> {
            if (box.text == SecondQuestion) takeAway();
            return std::nullopt;
        });
        EXPECT_TRUE(m.menuResetSurvey.choose());
        host.setMsgBoxScript(nullptr);
    };
    const std::vector<Case> cases = {
        {"text import", ".sdb",
         [&](tabulon::formMain& m, const std::function<void()>& takeAway) {
             chooseIn(folder.path(), "answers.exp", takeAway);
             host.expectMsgBox("Import Survey Data - Status Message",
                               "Import Data Passed Verification !\r\nSelect Yes to Import, No to Abort", MsgResult::Yes);
             ASSERT_TRUE(m.menuImportASCII.choose());
         },
         3},
        {"merge of another survey", ".sdb",
         [&](tabulon::formMain& m, const std::function<void()>& takeAway) {
             chooseIn(folder / "other", "Poll.sdb", nullptr);
             confirmMerge(takeAway);
             ASSERT_TRUE(m.menuImportStudy.choose());
         },
         4},
        {"mail diskette", ".sdb",
         [&](tabulon::formMain& m, const std::function<void()>& takeAway) {
             ::setenv("SURVEY_DRIVE_A", disk.c_str(), 1);
             host.onModal<core::formOpenfile>([](core::formOpenfile& f) { f.DlgButton(0).click(); });
             confirmMerge(takeAway);
             // No next diskette is asked for: there is no survey to merge it into.
             ASSERT_TRUE(m.menuImportMailDisk(0).choose());
             ::unsetenv("SURVEY_DRIVE_A");
         },
         3},
        // The text store is taken away once the count 0 is written (before that, a text store it
        // cannot hold refuses the reset).
        {"reset", ".tdb",
         [&](tabulon::formMain& m, const std::function<void()>& takeAway) {
             const std::string sdb = session->files.surveyPath;
             bool taken = false;
             files::beforeEachOperation([&] {
                 if (taken || headerOnDisk(sdb).respondentCount != 0) return;
                 taken = true;
                 takeAway();
             });
             reset(m, [] {});
             files::beforeEachOperation({});
             EXPECT_TRUE(taken);
         },
         0, true},
        {"reset refused while another process holds the response file", ".tdb",
         [&](tabulon::formMain& m, const std::function<void()>& takeAway) {
             OtherProcess other([rdb = session->rdbPath] {
                 static files::ByteFile file;
                 file.open(rdb);
             });
             ASSERT_TRUE(other.ready);
             host.expectMsgBox("Survey Reset Error", RefusedMessage, MsgResult::OK);
             reset(m, takeAway);
         },
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = writeSurvey(smallSurvey(2), std::string("Target") + std::to_string(&c - cases.data()));
        const std::string swapped = core::siblingPath(path, c.swapped);
        const std::string moved = swapped + ".moved";
        const std::string definition = std::string(c.swapped) == ".sdb" ? moved : path;
        auto& m = startWith(path);
        auto takeAway = [&] {
            auto swap = [&] {
                std::filesystem::rename(swapped, moved);
                std::filesystem::create_directory(swapped);
            };
            // An import or a merge: at the work's first pause, with the survey open.
            if (std::string(c.swapped) == ".sdb")
                host.post(swap);
            else
                swap();
        };
        host.expectMsgBox("Error Message", UnreadableError + swapped, MsgResult::OK);
        if (c.resetDone) {
            host.expectMsgBox("Error Message", UnreadableError + swapped, MsgResult::OK);
            host.expectMsgBox("Survey Closed",
                              path + " could not be opened again, so the survey was closed.\r\n" +
                                  answersLeftMessage("", swapped) +
                                  "\r\nOpen the survey again when its files can be reached.",
                              MsgResult::OK);
        } else {
            host.expectMsgBox("Survey Closed",
                              path + " could not be opened again, so the survey was closed.\r\n"
                                     "Everything stored before is kept: open the survey again when its files can be "
                                     "reached.",
                              MsgResult::OK);
        }
        c.run(m, takeAway);
        host.verifyExpectations();

        auto& s = *session;
        EXPECT_FALSE(s.sdbOpen() || s.rdbOpen() || s.tdbOpen());
        EXPECT_EQ(m.caption(), "Tabulon Enterprise Edition");
        EXPECT_EQ(m.labelRespondentCount.caption(), "");
        EXPECT_TRUE(m.menuFile.enabled());
        EXPECT_TRUE(m.menuHelp.enabled());
        EXPECT_TRUE(m.menuOpenFile.enabled());
        EXPECT_FALSE(m.menuCloseFile.enabled());
        for (forms::Menu* menu : {&m.menuEdit, &m.menuAnalysis, &m.menuPrint, &m.menuExport, &m.menuImport,
                                  &m.menuMailDisk, &m.menuInternet})
            EXPECT_FALSE(menu->visible()) << menu->name();
        EXPECT_FALSE(s.Status.isLoaded());
        EXPECT_FALSE(files::isHeldOpen(moved));
        EXPECT_EQ(headerOnDisk(definition).respondentCount, c.stored) << "what the work stored stays stored";
    }
}


// Reset stopped at each of its file operations in turn: by a kill (the process ends there), or by
// a failure there that the user gives up in the file-error dialog. Either way the survey is wholly
// as it was (3 respondents, every byte kept) or reset (count 0, the text store with its header
// text, the response file gone, empty or as it was), and never a mix: a station storing right
// after gets the number after the count, and a fresh open shows exactly what was stored, with no
// warning.
class ResetInterruptedTest : public TabulonTest {
protected:
    static constexpr int Respondents = 3;

    // A survey of 3 respondents in a folder of its own (without its text store when told so);
    // keeps its bytes.
    void freshSurvey(const std::string& name, bool textStore = true) {
        session.reset();
        path = smallSurvey(Respondents).write(folder.folder(name), "Poll", textStore);
        rdb = core::siblingPath(path, ".rdb");
        tdb = core::siblingPath(path, ".tdb");
        work = core::siblingPath(path, ".tdw");
        sdbBefore = readBytes(path);
        rdbBefore = readBytes(rdb);
        tdbBefore = textStore ? readBytes(tdb) : "";
    }

    // The survey on disk is wholly old or wholly reset; answers the respondent count it holds.
    int32_t expectWhollyOldOrReset() {
        const auto header = headerOnDisk(path);
        EXPECT_TRUE(header.respondentCount == Respondents || header.respondentCount == 0) << header.respondentCount;
        std::string sdb = readBytes(path);
        std::string expected = sdbBefore;
        auto bytesOf = [](const std::string& file) { return fileExists(file) ? readBytes(file) : "(missing)"; };
        if (header.respondentCount == Respondents) {
            EXPECT_EQ(sdb, sdbBefore) << "the survey definition as it was";
            EXPECT_EQ(bytesOf(rdb), rdbBefore) << "nothing deleted";
            EXPECT_EQ(bytesOf(tdb), tdbBefore) << "nothing deleted";
        } else {
            // Only the count has changed in the definition.
            core::bytes::put<int32_t>(expected, core::headerOffset::RespondentCount, 0);
            EXPECT_EQ(sdb, expected);
            const std::string banner = core::tdbHeaderText(core::Program::Tabulon);
            const std::string store = bytesOf(tdb);
            EXPECT_TRUE(store == banner || store == tdbBefore) << "the text store begins with its header text";
            const std::string responses = bytesOf(rdb);
            EXPECT_TRUE(responses == "(missing)" || responses.empty() || responses == rdbBefore);
        }
        return header.respondentCount;
    }

    // A station stores one respondent, with its own handles: answers the number it was stored as.
    int32_t stationStores(const std::string& comment) {
        forms::TestHost stationHost;   // any message box fails the test
        core::SurveySession station(stationHost, core::Program::Vantrel);
        core::openSurveyFiles(station.files, path);
        EXPECT_EQ(core::loadQuestion(station, 0, false), core::ReadStatus::Read);
        station.prepareForQuestions();
        EXPECT_EQ(core::loadQuestionTables(station), core::ReadStatus::Read);
        station.answers.clearAnswers();
        station.answers.chosenAnswers[1] = 2;
        station.answers.verbatimTexts[2] = "Station remark";
        station.answers.respondentComment = comment;
        const core::StoreOutcome out = core::appendRespondent(station);
        station.files.close();
        return out.stored ? out.respondent : 0;
    }

    // After the interrupted reset: a station stores, then a fresh open of the analysis program
    // shows the old respondents and the station's, or the station's alone.
    void expectStationAndFreshOpenAgree(int32_t count) {
        session.reset();
        EXPECT_EQ(stationStores("Station after reset"), count + 1);
        if (count == 0) {
            // The station's open finished the reset: the old records and texts are gone.
            EXPECT_EQ(readBytes(rdb).size(), static_cast<std::size_t>(core::responseRecordLength(3)));
            EXPECT_LT(readBytes(tdb).size(), tdbBefore.size());
        }
        auto& m = startWith(path);   // no message box is expected
        EXPECT_EQ(m.labelRespondentCount.caption(), std::to_string(count + 1) + " Respondents");
        EXPECT_TRUE(session->rdbOpen() && session->tdbOpen());
        session.reset();
        const auto stored = survey_testing::readSurvey(path);
        ASSERT_EQ(stored.header.respondentCount, count + 1);
        for (int r = 1; r <= count; ++r) EXPECT_EQ(stored.respondent(r).comment, "Comment " + std::to_string(r));
        const auto station = stored.respondent(count + 1);
        EXPECT_EQ(station.comment, "Station after reset");
        EXPECT_EQ(station.answers.at(1).choice, 2);
        EXPECT_EQ(station.answers.at(2).text, "Station remark");
    }

    std::string path, rdb, tdb, work, sdbBefore, rdbBefore, tdbBefore;
};

TEST_F(ResetInterruptedTest, AKillAtAnyFileOperationLeavesTheSurveyWhollyAsItWasOrReset) {
    constexpr int StoppedExit = 86, UnexpectedBox = 87;
    // Answers both questions; the child stops before its k-th file operation from the second on.
    auto resetStoppedAt = [&](int k) {
        return survey_testing::exitCodeOfChild([&] {
            auto& m = startWith(path);
            host.setMsgBoxScript([k](const forms::MsgBoxRecord& box) -> std::optional<MsgResult> {
                if (box.title != "Reset Survey") ::_exit(UnexpectedBox);
                if (box.text == SecondQuestion && k > 0) files::stopBeforeOperation(k, StoppedExit);
                return MsgResult::OK;
            });
            if (!m.menuResetSurvey.choose()) return 4;
            return m.labelRespondentCount.caption() == "0 Respondents" ? 0 : 5;
        });
    };
    int kills = 0, keptOld = 0, reset = 0, workFilesLeft = 0;
    for (int k = 1; k < 100; ++k) {
        SCOPED_TRACE("kill before operation " + std::to_string(k));
        freshSurvey("kill" + std::to_string(k));
        const int code = resetStoppedAt(k);
        if (code == 0) break;
        ASSERT_EQ(code, StoppedExit);
        ++kills;
        const int32_t count = expectWhollyOldOrReset();
        ++(count == 0 ? reset : keptOld);
        workFilesLeft += fileExists(work) ? 1 : 0;
        expectStationAndFreshOpenAgree(count);
        EXPECT_FALSE(fileExists(work)) << "the next open finishes or removes the new text store the reset left";
    }
    EXPECT_GE(workFilesLeft, 4) << "kills between writing the new text store and its rename";
    EXPECT_GE(keptOld, 2) << "the lock and the header read come before the count";
    EXPECT_GE(reset, 4) << "the deletes and the new text store come after it";
    EXPECT_EQ(kills, keptOld + reset);

    // Uninterrupted, the reset empties both files.
    freshSurvey("whole");
    ASSERT_EQ(resetStoppedAt(0), 0);
    EXPECT_EQ(expectWhollyOldOrReset(), 0);
    EXPECT_EQ(readBytes(rdb), "");
    EXPECT_EQ(readBytes(tdb), core::tdbHeaderText(core::Program::Tabulon));
    expectStationAndFreshOpenAgree(0);
}

// A failure at one file operation that the user gives up. Before the count is written the reset
// is refused and the survey stays open as it was; after it the reset is done, whatever the files
// still hold, and the message says so (the survey stays open with 0 respondents, or, when its files
// cannot be opened again, it is closed).
TEST_F(ResetInterruptedTest, AFailureGivenUpAtAnyFileOperationLeavesTheSurveyWhollyAsItWasOrReset) {
    // The file operations of a reset that runs through, from the second question on.
    long operations = 0;
    {
        freshSurvey("whole");
        auto& m = startWith(path);
        long start = 0;
        host.setMsgBoxScript([&](const forms::MsgBoxRecord& box) -> std::optional<MsgResult> {
            EXPECT_EQ(box.title, "Reset Survey");
            if (box.text == SecondQuestion) start = files::operationCount();
            return MsgResult::OK;
        });
        ASSERT_TRUE(m.menuResetSurvey.choose());
        operations = files::operationCount() - start;
        host.setMsgBoxScript(nullptr);
        EXPECT_EQ(m.labelRespondentCount.caption(), "0 Respondents");
        EXPECT_EQ(expectWhollyOldOrReset(), 0);
    }
    int keptOld = 0, reset = 0, closed = 0;
    for (int k = 1; k <= operations; ++k) {
        SCOPED_TRACE("failure at operation " + std::to_string(k));
        freshSurvey("fail" + std::to_string(k));
        auto& m = startWith(path);
        std::vector<forms::MsgBoxRecord> boxes;
        host.setMsgBoxScript([&](const forms::MsgBoxRecord& box) -> std::optional<MsgResult> {
            boxes.push_back(box);
            if (box.text == SecondQuestion) files::injectFailure(k, 70, 50);
            if (box.title == "Error Message") return MsgResult::Cancel;
            return MsgResult::OK;
        });
        ASSERT_TRUE(m.menuResetSurvey.choose());
        files::clearInjectedFailures();
        host.setMsgBoxScript(nullptr);
        auto shown = [&](const std::string& title) {
            return std::count_if(boxes.begin(), boxes.end(), [&](const auto& b) { return b.title == title; });
        };
        auto said = [&](const std::string& part) {
            return std::any_of(boxes.begin(), boxes.end(),
                               [&](const auto& b) { return b.text.find(part) != std::string::npos; });
        };
        EXPECT_GE(shown("Error Message"), 1) << "the failure is given up in the file-error dialog";
        const int32_t count = expectWhollyOldOrReset();
        if (count == Respondents) {
            EXPECT_FALSE(fileExists(work)) << "no work file is left";
            ++keptOld;
            EXPECT_TRUE(said(RefusedMessage));
            EXPECT_FALSE(said(ResetDone));
            EXPECT_EQ(m.labelRespondentCount.caption(), "3 Respondents");
            EXPECT_TRUE(session->sdbOpen() && session->rdbOpen() && session->tdbOpen());
            EXPECT_EQ(session->files.rdb.length(), static_cast<long long>(rdbBefore.size()));
        } else {
            EXPECT_FALSE(said("cannot be reset")) << "a reset that was done";
            EXPECT_FALSE(said("Everything stored before is kept"));
            // A survey left open after both files were emptied (a give-up at the unlock) has
            // nothing to tell; a closed one always says why and that its respondents are gone.
            // Files not emptied are named, and the answers they hold are never said to be
            // deleted; the new text store stays under its work name for the next open.
            const bool emptied = fileExists(rdb) && readBytes(rdb).empty() &&
                                 readBytes(tdb) == core::tdbHeaderText(core::Program::Tabulon);
            EXPECT_EQ(said(ResetDone), emptied && !session->sdbOpen());
            EXPECT_EQ(said("but not every answer could be deleted"), !emptied);
            EXPECT_EQ(fileExists(work), readBytes(tdb) != core::tdbHeaderText(core::Program::Tabulon));
            if (session->sdbOpen()) {
                ++reset;
                EXPECT_EQ(shown("Survey Reset"), emptied ? 0 : 1);
                EXPECT_EQ(m.labelRespondentCount.caption(), "0 Respondents");
                EXPECT_EQ(session->lastRespondent(), 0);
                EXPECT_TRUE(session->rdbOpen() && session->tdbOpen());
            } else {
                ++closed;
                EXPECT_EQ(shown("Survey Closed"), 1);
                EXPECT_EQ(m.labelRespondentCount.caption(), "");
                EXPECT_FALSE(session->rdbOpen() || session->tdbOpen());
            }
        }
        EXPECT_FALSE(files::isHeldOpen(path) && !session->sdbOpen()) << "nothing is left open";
        host.verifyExpectations();
        expectStationAndFreshOpenAgree(count);
    }
    EXPECT_GE(keptOld, 4) << "the new text store, the lock, the header read and the header write";
    EXPECT_GE(reset, 3) << "the sync, the delete and the new text store";
    EXPECT_GE(closed, 2) << "the files opened again";
}

// A reset given up ("Internal disk error" answered Cancel) at each step after its count 0 reached
// the header: the message says what was done and names every file that still holds old answers
// (never that those were deleted); the next open, while no other program uses the survey, empties
// them; a respondent a station stores before that (while this program still has the survey open)
// is counted, and nothing it stored is emptied.
TEST_F(ResetInterruptedTest, AResetGivenUpAfterItsCountSaysWhatIsLeftAndTheNextOpenFinishesIt) {
    struct Step {
        const char* name;
        int operation;          // the file operation given up, counted from the first after the count 0
        bool rdbLeft, tdbLeft;  // the files still holding old answers
        bool closed;            // the files could not be opened again: the survey is closed
        bool textStore = true;  // the survey was opened with its text store
    };
    const std::vector<Step> steps = {
        {"syncing the count", 1, true, true, false},
        {"emptying the response file", 2, true, true, false},
        {"the new text store taking the store's name", 3, false, true, false},
        {"unlocking record 1", 4, false, false, false},
        {"opening the response file again", 5, false, false, true},
        {"opening the text store again", 6, false, false, true},
        {"emptying the response file of a survey opened without its text store", 2, true, false, false, false},
    };
    const std::string banner = core::tdbHeaderText(core::Program::Tabulon);
    const std::string missingTextStore = " file not found...\r\nSome answers may not be available!";
    for (const Step& step : steps) {
        for (const bool stationFirst : {false, true}) {
            // Closed, no program holds the survey any more; without a text store nothing is left
            // for the next open to finish.
            if (stationFirst && (step.closed || !step.textStore)) continue;
            SCOPED_TRACE(std::string(step.name) + (stationFirst ? ", a station storing first" : ""));
            freshSurvey(std::string("step") + std::to_string(&step - steps.data()) + (stationFirst ? "s" : ""),
                        step.textStore);
            if (!step.textStore) host.expectMsgBox("Open File Error", tdb + missingTextStore, MsgResult::OK);
            auto& m = startWith(path);
            bool armed = false;
            files::beforeEachOperation([&] {
                if (armed || headerOnDisk(path).respondentCount != 0) return;
                armed = true;
                files::injectFailure(step.operation, basic::err::DeviceIO, 50);
            });
            host.expectMsgBox("Reset Survey", FirstQuestion, MsgResult::OK);
            host.expectMsgBox("Reset Survey", SecondQuestion, MsgResult::OK);
            host.expectMsgBox("Error Message", "Internal disk error.", MsgResult::Cancel);
            const bool left = step.rdbLeft || step.tdbLeft;
            const std::string outcome =
                left ? answersLeftMessage(step.rdbLeft ? rdb : "", step.tdbLeft ? tdb : "") : ResetDone;
            if (step.closed)
                host.expectMsgBox("Survey Closed",
                                  path + " could not be opened again, so the survey was closed.\r\n" + outcome +
                                      "\r\nOpen the survey again when its files can be reached.",
                                  MsgResult::OK);
            else if (left)
                host.expectMsgBox("Survey Reset", outcome, MsgResult::OK);
            ASSERT_TRUE(m.menuResetSurvey.choose());
            files::beforeEachOperation({});
            files::clearInjectedFailures();
            host.verifyExpectations();
            EXPECT_TRUE(armed);

            EXPECT_EQ(headerOnDisk(path).respondentCount, 0);
            EXPECT_EQ(readBytes(rdb), step.rdbLeft ? rdbBefore : "");
            if (step.textStore) {
                EXPECT_EQ(readBytes(tdb), step.tdbLeft ? tdbBefore : banner);
            }
            EXPECT_EQ(fileExists(work), step.tdbLeft) << "the new text store waits under its work name";
            EXPECT_EQ(session->sdbOpen(), !step.closed);
            if (!step.closed) {
                EXPECT_EQ(m.labelRespondentCount.caption(), "0 Respondents");
            }

            int32_t stored = 0;
            if (stationFirst) {
                // While this program has the survey open, the station's open leaves the reset alone.
                stored = stationStores("Station after reset");
                EXPECT_EQ(stored, 1);
                EXPECT_EQ(fileExists(work), step.tdbLeft);
            }
            session.reset();
            auto& next = startWith(path);   // with the count 0 a missing text store is made anew
            host.verifyExpectations();
            EXPECT_EQ(next.labelRespondentCount.caption(), std::to_string(stored) + " Respondents");
            EXPECT_FALSE(fileExists(work)) << "the next open settles the reset";
            if (stationFirst) {
                // The files hold the station's respondent: nothing was emptied.
                session.reset();
                const auto survey = survey_testing::readSurvey(path);
                ASSERT_EQ(survey.header.respondentCount, 1);
                EXPECT_EQ(survey.respondent(1).comment, "Station after reset");
                EXPECT_EQ(survey.respondent(1).answers.at(2).text, "Station remark");
                EXPECT_EQ(readBytes(rdb).size(),
                          step.rdbLeft ? rdbBefore.size() : static_cast<std::size_t>(core::responseRecordLength(3)))
                    << "what lies beyond the count stays where it was";
            } else if (step.textStore) {
                EXPECT_EQ(readBytes(rdb), "");
                EXPECT_EQ(readBytes(tdb), banner);
            } else {
                // Without a text store nothing says that a reset was cut off: the old records stay,
                // beyond the count.
                EXPECT_EQ(readBytes(rdb), rdbBefore);
            }
        }
    }
}


// The new text store takes the store's name by a rename, and a sync of the folder makes that
// rename last. When only the sync fails, the rename is done: a repeat, silent or on the user's
// Retry, syncs the folder again and never renames again (the work file has gone by then). Given
// up, the reset says what the files hold: both emptied, so the survey stays open with 0
// respondents and nothing more to tell. Either way record 1 is unlocked after it: a station stores
// respondent 1 at once.
TEST_F(ResetInterruptedTest, AFailedFolderSyncAfterTheNewTextStoreTookItsNameIsRetriedAlone) {
    struct Case {
        const char* name;
        bool untilAsked;         // the sync fails until the user is asked (else once, repeated silently)
        MsgResult answer;        // the answer to "Internal disk error."
    };
    const std::vector<Case> cases = {
        {"failing once, repeated silently", false, MsgResult::Retry},
        {"failing until asked, answered Retry", true, MsgResult::Retry},
        {"failing until asked, answered Cancel", true, MsgResult::Cancel},
    };
    const std::string banner = core::tdbHeaderText(core::Program::Tabulon);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshSurvey(std::string("sync") + std::to_string(&c - cases.data()));
        auto& m = startWith(path);
        bool armed = false, failing = false;
        int syncs = 0;
        files::beforeEachFolderSync([&] {
            if (!armed) return;
            ++syncs;
            EXPECT_FALSE(fileExists(work)) << "the folder is synced after the rename";
            if (syncs == 1 || failing) throw files::fileError(basic::err::DeviceIO);
        });
        std::vector<forms::MsgBoxRecord> boxes;
        host.setMsgBoxScript([&](const forms::MsgBoxRecord& box) -> std::optional<MsgResult> {
            boxes.push_back(box);
            if (box.text == SecondQuestion) {
                armed = true;
                failing = c.untilAsked;
            }
            if (box.title != "Error Message") return MsgResult::OK;
            failing = false;   // the disk is back
            // Asked more than once: the repeat does not clear (the step that failed is not the
            // one repeated); give up, so that the test ends.
            const auto asked = std::count_if(boxes.begin(), boxes.end(),
                                             [](const auto& b) { return b.title == "Error Message"; });
            return asked == 1 ? c.answer : MsgResult::Cancel;
        });
        ASSERT_TRUE(m.menuResetSurvey.choose());
        files::beforeEachFolderSync({});
        host.setMsgBoxScript(nullptr);

        std::vector<std::string> shown;
        for (const auto& box : boxes) shown.push_back(box.title + ": " + box.text);
        std::vector<std::string> expected = {"Reset Survey: " + std::string(FirstQuestion),
                                             "Reset Survey: " + std::string(SecondQuestion)};
        if (c.untilAsked) expected.push_back("Error Message: Internal disk error.");
        EXPECT_EQ(shown, expected) << "no file name is said to be illegal, and nothing is said to be left";
        EXPECT_GE(syncs, 2);

        EXPECT_EQ(headerOnDisk(path).respondentCount, 0);
        EXPECT_EQ(readBytes(rdb), "");
        EXPECT_EQ(readBytes(tdb), banner);
        EXPECT_FALSE(fileExists(work));
        EXPECT_TRUE(session->sdbOpen() && session->rdbOpen() && session->tdbOpen());
        EXPECT_EQ(m.labelRespondentCount.caption(), "0 Respondents");
        // Record 1 is free again: a station stores while the survey is still open here.
        EXPECT_EQ(stationStores("Station after reset"), 1);
        session.reset();
        const auto stored = survey_testing::readSurvey(path);
        ASSERT_EQ(stored.header.respondentCount, 1);
        EXPECT_EQ(stored.respondent(1).comment, "Station after reset");
        EXPECT_EQ(stored.respondent(1).answers.at(2).text, "Station remark");
    }
}

// A kill right after the new text store took the store's name, before the folder sync: the
// survey is reset (the kill does not undo the rename), and a station and a fresh open agree.
TEST_F(ResetInterruptedTest, AKillAtTheFolderSyncAfterTheNewTextStoreTookItsNameLeavesTheSurveyReset) {
    constexpr int StoppedExit = 86;
    freshSurvey("killsync");
    const int code = survey_testing::exitCodeOfChild([&] {
        auto& m = startWith(path);
        host.setMsgBoxScript([&](const forms::MsgBoxRecord& box) -> std::optional<MsgResult> {
            if (box.text == SecondQuestion) files::beforeEachFolderSync([] { ::_exit(StoppedExit); });
            return MsgResult::OK;
        });
        m.menuResetSurvey.choose();
        return 0;
    });
    ASSERT_EQ(code, StoppedExit);
    EXPECT_EQ(expectWhollyOldOrReset(), 0);
    EXPECT_EQ(readBytes(rdb), "");
    EXPECT_EQ(readBytes(tdb), core::tdbHeaderText(core::Program::Tabulon));
    EXPECT_FALSE(fileExists(work));
    expectStationAndFreshOpenAgree(0);
}

}  // namespace
