// Opening a survey for analysis: a good survey through the menu, the format check and the
// converter offer, missing response file and text store, a survey locked by another process.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <vector>

#include "core/formats/survey_definition.h"
#include "core/survey_change.h"
#include "platform/files/files.h"
#include "tabulon/form_main.h"
#include "tabulon_test_support.h"
#include "testing/start_picture_cases.h"
#include "testing/odd_files.h"
#include "testing/removed_current_folder.h"
#include "testing/spelt_family.h"

namespace {

using forms::MsgResult;
using tabulon_testing::fileExists;
using tabulon_testing::OtherProcess;
using tabulon_testing::readBytes;
using survey_testing::writeFileBytes;
using tabulon_testing::smallSurvey;
using tabulon_testing::SurveyBuilder;
using tabulon_testing::TabulonTest;

// The two questions are expected word for word, line breaks included, so a change of wording in
// the program has to be made here as well.
const char* const ConvertQuestion =
    "This Orvaliscope file needs to be\r\nconverted to the new 99 format!\r\n\r\nWould you like to convert it now?";
const char* const OpenNowQuestion =
    "If file conversion process completed\r\nsuccessfully, you can open the file.\r\n\r\nWould you like to open it now?";

// The full path opens the message, so callers pass the same sibling path that the program derives
// from the survey's path. The Yes, No and Enter tests share this one text.
std::string missingResponsesWarning(const std::string& rdbPath) {
    return rdbPath +
           " file not found.\r\nOpening survey without any answers.\r\nIf you continue, any previous answers\r\n"
           "will be lost --------> Shall I Continue?\r\n";
}

// Only the two comment items depend on commentsEnabled. It is false when the survey has no
// comments and also when its text store is missing, while the open-end items stay enabled in both
// cases.
void expectSurveyOpenMenus(tabulon::formMain& m, bool commentsEnabled) {
    EXPECT_FALSE(m.menuOpenFile.enabled());
    EXPECT_TRUE(m.menuCloseFile.enabled());
    EXPECT_TRUE(m.menuDownloadJDB.visible());
    EXPECT_FALSE(m.menuDownloadJDB.enabled());
    EXPECT_TRUE(m.menuConvertJDB.visible());
    EXPECT_FALSE(m.menuConvertJDB.enabled());
    EXPECT_TRUE(m.menuUploadToWeb.enabled());
    for (forms::Menu* menu : {&m.menuEdit, &m.menuAnalysis, &m.menuPrint, &m.menuExport, &m.menuImport,
                              &m.menuMailDisk, &m.menuInternet, &m.menuDownloadPOS})
        EXPECT_TRUE(menu->visible()) << menu->name();
    EXPECT_EQ(m.menuPrintComments.enabled(), commentsEnabled);
    EXPECT_EQ(m.menuAnalysisComments.enabled(), commentsEnabled);
    EXPECT_TRUE(m.menuPrintOpenEnd.enabled());
    EXPECT_TRUE(m.menuAnalysisOpenEnd.enabled());
}

// Checks the session's files and the main window separately, because a failed open could close the
// files and still leave the caption or the menus of an open survey behind.
void expectNoSurvey(tabulon::Session& s) {
    EXPECT_FALSE(s.sdbOpen());
    EXPECT_FALSE(s.rdbOpen());
    EXPECT_FALSE(s.tdbOpen());
    auto& m = s.formMain.get();
    EXPECT_EQ(m.caption(), "Tabulon Enterprise Edition");
    EXPECT_TRUE(m.menuOpenFile.enabled());
    EXPECT_FALSE(m.menuCloseFile.enabled());
    EXPECT_FALSE(m.menuAnalysis.visible());
}

TEST_F(TabulonTest, GoodSurveyOpensThroughTheMenuWithItsCountsTablesAndMenus) {
    const std::string path = writeSurvey(smallSurvey(2));
    auto& m = startWith();
    // The expectations inside the handler count only if the dialog really appears, so this flag is
    // checked after the menu returns.
    bool dialogChecked = false;
    session->openFile.chosenFolder = folder.path() + "/";
    // Registered before the menu is chosen, since the dialog runs and ends within choose().
    host.onModal<core::formOpenfile>([&](core::formOpenfile& f) {
        EXPECT_EQ(f.caption(), "Select a Survey");
        EXPECT_EQ(f.FileListBox.pattern(), "*.sdb");
        EXPECT_EQ(f.TextBox.text(), "*.sdb");
        // Five is the length of "*.sdb": the whole pattern is selected, so typing a name replaces
        // it.
        EXPECT_EQ(f.TextBox.selLength(), 5);
        dialogChecked = true;
        f.TextBox.replaceText("Poll.sdb");
        f.DlgButton(0).click();
    });
    ASSERT_TRUE(m.menuOpenFile.choose());
    EXPECT_TRUE(dialogChecked);
    // The dialog must be unloaded, not just hidden, once the choice is made.
    EXPECT_FALSE(session->formOpenfile.isLoaded());

    auto& s = *session;
    EXPECT_TRUE(s.sdbOpen() && s.rdbOpen() && s.tdbOpen());
    EXPECT_EQ(s.sdbPath, path);
    EXPECT_EQ(s.rdbPath, core::siblingPath(path, ".rdb"));
    EXPECT_EQ(s.tdbPath, core::siblingPath(path, ".tdb"));
    // The title is stored with two leading spaces, as the header check of the zeroed count test
    // shows, so this also proves that the caption leaves them out.
    EXPECT_EQ(m.caption(), "Customer Poll " + path);
    EXPECT_EQ(m.labelQuestionCount.caption(), "3 Questions");
    EXPECT_EQ(m.labelRespondentCount.caption(), "2 Respondents");
    // Questions count from 1 and element 0 is a filler, so three questions give four entries in
    // each of these tables. For example, the second question has type 7 and 100 answers at index
    // 2.
    EXPECT_EQ(s.tables.questionTypes, (std::vector<int16_t>{0, 1, 7, 3}));
    EXPECT_EQ(s.tables.answerCounts, (std::vector<int16_t>{0, 3, 100, 3}));
    EXPECT_EQ(s.tables.fieldLengths, (std::vector<int16_t>{0, 20, 0, 0}));
    EXPECT_EQ(s.tables.fieldTypes.size(), 4u);
    EXPECT_EQ(s.tables.questionLabels, (std::vector<std::string>{"", "1 - COLOUR", "2 - REMARKS", "3 - SERVICE"}));
    EXPECT_EQ(s.answers.verbatimTexts, std::vector<std::string>(4));
    EXPECT_EQ(s.answers.chosenAnswers.size(), 4u);
    // Seven is also the size expected for a survey without questions, so unlike the tables above
    // this list does not simply follow the question count.
    EXPECT_EQ(s.analysis.selectedQuestions.size(), 7u);
    EXPECT_EQ(s.analysis.categoryCounts.size(), 4u);
    // A response record has 26 fixed bytes and 8 for each question, here 26 + 24 = 50. The survey
    // without questions expects the bare 26.
    EXPECT_EQ(s.responseRecordLength(), 26 + 8 * 3);
    EXPECT_EQ(s.lastRespondent(), 2);
    EXPECT_EQ(s.openFile.fileChosen, 0);
    expectSurveyOpenMenus(m, true);
    // A good survey opens without a single message, so any box here means that a check misfired.
    EXPECT_TRUE(host.msgBoxes().empty());
}

// Every dialog that lists surveys shows every survey of the folder, also one named with a dot
// ("Sales.2024" makes "Sales.sdb4"); the survey opened from there is the one picked, never its twin
// in another case. The merges list from beside the survey that is open.
TEST_F(TabulonTest, EverySurveyListShowsSurveysNamedWithADot) {
    struct Case {
        const char* caption;
        // A function and not a stored reference, because the menu belongs to the main form that
        // startWith returns in each round, and that form does not exist yet when the table is
        // built.
        std::function<forms::Menu&(tabulon::formMain&)> menu;
        bool opens;   // OK opens the survey picked (else the test cancels the dialog)
    };
    const std::vector<Case> cases = {
        {"Select a Survey", [](tabulon::formMain& m) -> forms::Menu& { return m.menuOpenFile; }, true},
        {"Import a Survey Database", [](tabulon::formMain& m) -> forms::Menu& { return m.menuImportStudy; }, false},
        {"Import Mail Disk on A:>", [](tabulon::formMain& m) -> forms::Menu& { return m.menuImportMailDisk(0); },
         false},
        {"Import Mail Disk on B:>", [](tabulon::formMain& m) -> forms::Menu& { return m.menuImportMailDisk(1); },
         false},
    };
    const std::string list = folder.path() + "/list";
    std::filesystem::create_directories(list);
    // The helper returns the names that a complete list shows, and each dialog's list is compared
    // with them in full, so a missing, extra or misplaced name fails.
    const std::vector<std::string> shown = survey_testing::writeSurveyListFolder(smallSurvey(0), list);
    // Written into the folder above the list folder, so the survey that is open for the merges
    // does not appear among the names they list.
    const std::string target = writeSurvey(smallSurvey(1), "Target");
    // Both diskette drives hold the list folder while the test runs.
    struct Drives {
        explicit Drives(const std::string& folder) {
            ::setenv("SURVEY_DRIVE_A", folder.c_str(), 1);
            ::setenv("SURVEY_DRIVE_B", folder.c_str(), 1);
        }
        // Done in a destructor so that the variables are removed even when a failed ASSERT leaves
        // the test early. Otherwise later tests in the same process would see these drives.
        ~Drives() {
            ::unsetenv("SURVEY_DRIVE_A");
            ::unsetenv("SURVEY_DRIVE_B");
        }
    } drives(list);
    for (const Case& c : cases) {
        // The two names differ only in case. Each is picked in turn, so code that compares names
        // without regard to case would open the wrong twin in one of the two rounds.
        for (const std::string picked : {"Sales.sdb4", "SALES.sdb4"}) {
            SCOPED_TRACE(std::string(c.caption) + ", " + picked);
            // File > Open Survey is enabled only while no survey is open, so its rounds start
            // empty. The merges need an open survey and start with the target.
            auto& m = startWith(c.opens ? "" : target);
            std::string caption;
            survey_testing::SurveyListPick pick;
            // The handler only records what it saw. The comparisons come after the menu returns,
            // where a dialog that never appeared leaves the caption empty and fails.
            host.onModal<core::formOpenfile>([&](core::formOpenfile& f) {
                caption = f.caption();
                // Button 0 accepts the pick and button 1 cancels, so the merge rounds check the
                // list and the name box without importing anything.
                pick = survey_testing::listAndPick(f, list + "/*.sdb", picked, c.opens ? 0 : 1);
            });
            ASSERT_TRUE(c.menu(m).choose());
            EXPECT_EQ(caption, c.caption);
            EXPECT_EQ(pick.listed, shown);
            EXPECT_EQ(pick.nameBox, picked);
            // Only the opening rounds can check the final path; a cancelled merge leaves nothing
            // to compare.
            if (c.opens) {
                ASSERT_TRUE(session->sdbOpen());
                EXPECT_EQ(session->sdbPath, list + "/" + picked);
            }
            // Checked inside the loop so that an unmet expectation is reported under the trace of
            // its own round.
            host.verifyExpectations();
        }
    }
}

TEST_F(TabulonTest, StartPictureClickOpensOnlyWhileNoSurveyIsOpen) {
    const std::string path = writeSurvey(smallSurvey(1));
    auto& m = startWith();
    session->openFile.chosenFolder = folder.path() + "/";
    host.onModal<core::formOpenfile>([](core::formOpenfile& f) {
        f.TextBox.replaceText("Poll.sdb");
        f.DlgButton(0).click();
    });
    // The first click opens the dialog and a survey. The second one comes while that survey is
    // open and must do nothing.
    m.imageGlobal_Click();
    EXPECT_TRUE(session->sdbOpen());
    m.imageGlobal_Click();
    // Counts the dialogs of both clicks together: a second dialog would make it 2.
    EXPECT_EQ(host.modalShows().size(), 1u);
}

// The program was started in a folder that has been removed since: File > Open Survey shows
// "Select a Survey" in the nearest folder above it, and a survey chosen there opens.
TEST_F(TabulonTest, OpenSurveyAfterTheStartingFolderWasRemoved) {
    const std::string path = writeSurvey(smallSurvey(1));
    // The dialog is expected to show the path with links resolved, while the test folder's own
    // path may contain a link. Comparing with the canonical form keeps the test independent of
    // where the temporary folder lies.
    const std::string here = std::filesystem::canonical(folder.path()).string();
    auto& m = startWith();
    // Started two levels below the test folder, with both levels gone, so the nearest folder left
    // is the test folder itself. The object has to live until the dialog and the checks are done.
    survey_testing::InRemovedFolder gone(here + "/start/here", here + "/start");
    bool shown = false;
    host.onModal<core::formOpenfile>([&](core::formOpenfile& f) {
        shown = true;
        EXPECT_EQ(f.caption(), "Select a Survey");
        EXPECT_EQ(f.DirsBox.path(), here);
        EXPECT_EQ(f.FileListBox.path(), here);
        f.TextBox.replaceText("Poll.sdb");
        f.DlgButton(0).click();
    });
    ASSERT_TRUE(m.menuOpenFile.choose());
    EXPECT_TRUE(shown);
    EXPECT_TRUE(session->sdbOpen());
    EXPECT_EQ(session->sdbPath, here + "/Poll.sdb");
    // Ties the canonical path back to the file written at the start, which may be spelt
    // differently.
    EXPECT_TRUE(std::filesystem::equivalent(session->sdbPath, path));
    EXPECT_TRUE(host.msgBoxes().empty());
}

// Every file of `folder` with its bytes.
std::vector<std::string> contentsOf(const std::string& folder) {
    std::vector<std::string> all;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        all.push_back(e.path().filename().string() + ":" + readBytes(e.path().string()));
    // A directory is listed in no particular order, so two snapshots of an unchanged folder could
    // differ without the sort.
    std::sort(all.begin(), all.end());
    return all;
}

// A change list beside a survey with responses names a survey that is no survey definition (or
// that survey itself), beside its work definition and text store: browsing the folder (File >
// Open Survey, another survey chosen there, Close Survey, File > Open Survey again) changes
// nothing in it, and the survey keeps its responses.
TEST_F(TabulonTest, BrowsingAFolderLeavesAChangeListThatIsNoCommittedSurveyAlone) {
    // The three names stand for an unknown extension, no extension at all, and the survey that the
    // list lies beside.
    for (const std::string named : {"Poll.abc", "Poll", "Poll.sdb"}) {
        SCOPED_TRACE(named);
        // Each round gets its own folder, so what one list leaves behind cannot affect the next.
        const std::string shared = folder.folder("shared " + named);
        smallSurvey(2).write(shared, "Poll");
        smallSurvey(1).write(shared, "Other");
        writeFileBytes(shared + "/Poll.jnl", "SURVEY CHANGE\nresponses removed\nEND\nsurvey " + named + "\n");
        // The work definition is the other survey's, with one respondent instead of two. If
        // browsing carried out the change list, Poll.sdb would get these bytes and the snapshots
        // would differ.
        writeFileBytes(shared + "/Poll.tmp", readBytes(shared + "/Other.sdb"));
        writeFileBytes(shared + "/Poll.tnw", "new texts");
        // Taken before the program starts, so the comparison at the end covers the first dialog,
        // opening and closing the other survey, and the second dialog.
        const auto before = contentsOf(shared);
        auto& m = startWith();
        openThroughMenu(shared, "Other.sdb");
        ASSERT_TRUE(session->sdbOpen());
        // Closing first is needed because the open item is disabled while a survey is open.
        ASSERT_TRUE(m.menuCloseFile.choose());
        ASSERT_FALSE(session->sdbOpen());
        bool shown = false;
        host.onModal<core::formOpenfile>([&](core::formOpenfile& f) {
            shown = true;
            EXPECT_EQ(f.FileListBox.path(), shared);
            // Cancels, so the second visit is browsing and nothing else.
            f.DlgButton(1).click();
        });
        ASSERT_TRUE(m.menuOpenFile.choose());
        EXPECT_TRUE(shown);
        EXPECT_EQ(contentsOf(shared), before);
        host.verifyExpectations();
    }
}

// File > Open Survey over a folder with many change lists beside their surveys reads the folder
// no more often than the dialog always did: its files under the dialog's first pattern, its
// folders, its surveys.
TEST_F(TabulonTest, OpenSurveyReadsAFolderOfManyChangeListsThreeTimes) {
    // A thousand surveys, each with a change list, make any reading per list obvious: it would
    // push the count far above three.
    for (int i = 0; i < 1000; ++i) {
        const std::string stem = folder.path() + "/Wave" + std::to_string(i);
        // These bytes are no real definition. That does not matter, as the dialog is cancelled and
        // none of the surveys is ever opened.
        writeFileBytes(stem + ".sdb", "definition");
        writeFileBytes(stem + ".jnl", "SURVEY CHANGE\nresponses removed\nEND\nsurvey Wave" + std::to_string(i) + ".sdb\n");
        // Every second survey also has a work file, so both kinds of change list, with and without
        // one, are met in the same folder.
        if (i % 2 == 0) writeFileBytes(stem + ".tmp", "new definition");
    }
    auto& m = startWith();
    session->openFile.chosenFolder = folder.path() + "/";
    int readings = 0;
    // Adds 1 when the folder listed is exactly this one and 0 otherwise, so listings of other
    // folders do not count.
    files::beforeEachListing([&](const std::string& listed) { readings += listed == folder.path(); });
    // Starts at -1 so that the check for more than zero fails if the dialog never appears.
    int readingsShown = -1;
    host.onModal<core::formOpenfile>([&](core::formOpenfile& f) {
        // Keeps the count at the moment the dialog is shown. The total is checked separately, so
        // readings after Cancel are limited too.
        readingsShown = readings;
        // Just the 1000 definitions are listed; the change lists and work files beside them are
        // not.
        EXPECT_EQ(f.FileListBox.listCount(), 1000);
        f.DlgButton(1).click();
    });
    ASSERT_TRUE(m.menuOpenFile.choose());
    // The hook outlives this test and holds a reference to a local counter, so it has to be
    // removed before the function returns.
    files::beforeEachListing({});
    EXPECT_GT(readingsShown, 0);
    EXPECT_LE(readingsShown, 3);
    EXPECT_LE(readings, 3);
}

TEST_F(TabulonTest, CancelledDialogOpensNothing) {
    writeSurvey(smallSurvey(1));
    auto& m = startWith();
    session->openFile.chosenFolder = folder.path() + "/";
    host.onModal<core::formOpenfile>([](core::formOpenfile& f) { f.DlgButton(1).click(); });
    // The menu reports true even though the user cancels: it says that the item ran, not that a
    // survey was opened.
    ASSERT_TRUE(m.menuOpenFile.choose());
    expectNoSurvey(*session);
}

TEST_F(TabulonTest, SurveyPictureReplacesTheStartPicture) {
    const std::string path = writeSurvey(smallSurvey(1));
    // The stream is a temporary that closes at the end of this statement, so the picture is
    // complete on disk before the program starts and looks for it.
    std::ofstream(folder / "Poll.BMP", std::ios::binary) << tabulon_testing::bmpBytes(20, 10);
    auto& m = startWith(path);
    // The flag is -1 when the survey's picture is shown and 0 when it is not.
    EXPECT_EQ(session->surveyPictureShown, -1);
    EXPECT_TRUE(m.imageGlobal.visible());
    // The width is that of the bitmap written above, which tells it from the start picture.
    EXPECT_EQ(m.imageGlobal.picture().widthPx, 20);
}

// The survey's start picture is named from its name (".BMP"). Where that name is the survey's own
// ("Poll.BMP.sdb") or the file there holds a survey definition (one copied in as "Poll.BMP.sdb"
// beside "Poll.sdb.sdb"), it is no picture: it is not read, none is shown, and nothing in the folder
// changes. A picture under any other name shows, also one whose name only looks like a survey's
// ("Sales.BMP4.sdb"; before, it was never shown).
TEST_F(TabulonTest, NoStartPictureUnderTheNameOfASurvey) {
    int n = 0;
    for (const auto& c : survey_testing::startPictureCases()) {
        SCOPED_TRACE(c.names[0]);
        const std::string where = folder / ("case" + std::to_string(++n));
        std::filesystem::create_directories(where);
        // The survey opens before the picture file exists, which is why the display has to be
        // asked for again below, once the file is in place.
        auto& m = startWith(survey_testing::writeSpelt(smallSurvey(1), where, c.names));
        ASSERT_TRUE(session->sdbOpen());
        // An empty picture name means that the case puts no file there. Otherwise the file is
        // either a copy of the survey's definition or a real bitmap.
        if (*c.picture && c.pictureIsSurvey)
            std::filesystem::copy_file(where + "/" + c.names[0], where + "/" + c.picture);
        else if (*c.picture)
            writeFileBytes(where + "/" + c.picture, tabulon_testing::bmpBytes(20, 10));
        // Taken after the picture is in place, so any difference comes from displaying it.
        const auto before = survey_testing::folderSnapshot(where);
        m.displaySurveyPicture();
        EXPECT_EQ(session->surveyPictureShown, c.shown ? -1 : 0);
        EXPECT_EQ(m.imageGlobal.visible(), c.shown);
        EXPECT_EQ(survey_testing::folderSnapshot(where), before);
    }
}

// The file mark and the version are set independently, so a case can fail on either one alone or
// on both.
struct FormatCase {
    const char* name;
    int16_t fileMark;
    float version;
    bool opens;
};

TEST_F(TabulonTest, FormatCheckAcceptsVersions9And10AndOffersConversionForAnythingElse) {
    // Only the exact versions 9 and 10 open. 9.5 lies between them and is refused, so the check
    // cannot be replaced by a range. The old mark with version 9 shows that the version alone is
    // not enough.
    const std::vector<FormatCase> cases = {
        {"version 9", 5354, 9.0f, true},         {"version 10", 5354, 10.0f, true},
        {"version 9.5", 5354, 9.5f, false},      {"version 11", 5354, 11.0f, false},
        {"old file mark", 1029, 9.0f, false},    {"foreign file", 0, 0.0f, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SurveyBuilder b = smallSurvey(1);
        // Everything else in the survey is valid, so a refusal can come only from the two fields
        // changed here.
        b.header().fileMark = c.fileMark;
        b.header().formatVersion = c.version;
        const std::string path = writeSurvey(b, "Survey" + std::to_string(++n));
        // Answering No ends the open, which is why no program may have been started by the end of
        // the test.
        if (!c.opens) host.expectMsgBox("Convert to new file format?", ConvertQuestion, MsgResult::No);
        startWith(path);
        EXPECT_EQ(session->sdbOpen(), c.opens);
        if (!c.opens) {
            expectNoSurvey(*session);
            // A refused file must be let go again, not kept open behind an empty main window.
            EXPECT_FALSE(files::isHeldOpen(path));
        }
        host.verifyExpectations();
    }
    // Covers all six cases at once, the four declined offers included.
    EXPECT_TRUE(host.startedPrograms().empty());
}

TEST_F(TabulonTest, ConversionStartsTheConverterWithThePathAsOneArgumentAndOpensAgainOnRequest) {
    SurveyBuilder b = smallSurvey(1);
    b.header().formatVersion = 9.5f;
    // The name has spaces and a semicolon. Passed through a shell it would be split into several
    // words or commands, so it must reach the converter as one unbroken argument.
    const std::string path = writeSurvey(b, "Old Survey; rm -rf x");
    // Converted and opened again: the converter has not finished, the file is still old, so the
    // offer comes once more; this time the user does not want it opened.
    host.expectMsgBox("Convert to new file format?", ConvertQuestion, MsgResult::Yes);
    host.expectMsgBox("Convert to new file format!", OpenNowQuestion, MsgResult::Yes);
    host.expectMsgBox("Convert to new file format?", ConvertQuestion, MsgResult::Yes);
    host.expectMsgBox("Convert to new file format!", OpenNowQuestion, MsgResult::No);
    startWith(path);
    // Each Yes to the conversion question starts the converter once, and the file is offered
    // twice, so there are two starts.
    ASSERT_EQ(host.startedPrograms().size(), 2u);
    for (const auto& started : host.startedPrograms()) {
        EXPECT_EQ(started.path, session->programFolder + "/zentconv");
        EXPECT_EQ(started.args, std::vector<std::string>{path});
    }
    EXPECT_EQ(host.msgBoxes()[0].icon, forms::MsgIcon::Critical);
    EXPECT_EQ(host.msgBoxes()[1].icon, forms::MsgIcon::Question);
    // The last answer was No, so no request to open the file again may be left over.
    EXPECT_EQ(session->reopenRequested, 0);
    expectNoSurvey(*session);
}

TEST_F(TabulonTest, ConvertedFileOpensWhenTheUserSaysItHasFinished) {
    SurveyBuilder b = smallSurvey(1);
    b.header().formatVersion = 9.5f;
    const std::string path = writeSurvey(b);
    // Captured by reference in the handler below, so it has to live until the program has started.
    SurveyBuilder converted = smallSurvey(1);
    host.expectMsgBox("Convert to new file format?", ConvertQuestion, MsgResult::Yes);
    host.setWhileMsgBoxOpen([&](const forms::MsgBoxRecord& box) {
        // The two titles differ only in their last character, "?" or "!". The good survey replaces
        // the old one while the second box is up, so the open that follows Yes reads version 9 or
        // 10 and makes no further offer.
        if (box.title == "Convert to new file format!") writeSurvey(converted);   // the converter's work
    });
    host.expectMsgBox("Convert to new file format!", OpenNowQuestion, MsgResult::Yes);
    auto& m = startWith(path);
    EXPECT_TRUE(session->sdbOpen());
    EXPECT_EQ(m.labelQuestionCount.caption(), "3 Questions");
}

TEST_F(TabulonTest, ConverterThatCannotBeStartedIsReportedAndNoOpenIsOffered) {
    SurveyBuilder b = smallSurvey(1);
    b.header().formatVersion = 9.5f;
    const std::string path = writeSurvey(b);
    host.setStartProgramResult(false);
    // The session is created first and started further down, instead of both through startWith,
    // because the expected message needs the program folder, which is known only once the session
    // exists.
    newSession(path);
    const std::string converter = session->programFolder + "/zentconv";
    host.expectMsgBox("Convert to new file format?", ConvertQuestion, MsgResult::Yes);
    host.expectMsgBox("File Conversion Error",
                      "The converter " + converter + " could not be started.\r\nThe file " + path +
                          " was not converted.",
                      MsgResult::OK);
    tabulon::start(*session);
    // The offer and the error are the only boxes: after a failed start the user is not asked
    // whether to open the file.
    EXPECT_EQ(host.msgBoxes().size(), 2u);
    expectNoSurvey(*session);
}

TEST_F(TabulonTest, MissingResponseFileWithoutRespondentsIsCreatedEmpty) {
    const std::string path = writeSurvey(smallSurvey(0));
    const std::string rdb = core::siblingPath(path, ".rdb");
    // With no respondents in the header there are no answers to lose, so the missing file is made
    // again without asking.
    std::filesystem::remove(rdb);
    auto& m = startWith(path);
    EXPECT_TRUE(session->rdbOpen());
    EXPECT_TRUE(fileExists(rdb));
    // The new file holds no header of its own; with no respondents its length is zero.
    EXPECT_EQ(readBytes(rdb), "");
    EXPECT_EQ(m.labelRespondentCount.caption(), "0 Respondents");
    EXPECT_TRUE(host.msgBoxes().empty());
}

// No, and Enter, which answers No, keep the respondent count.
TEST_F(TabulonTest, MissingResponseFileWithRespondentsDeclinedLeavesNoSurveyAndTheHeaderAlone) {
    for (const bool enter : {false, true}) {
        SCOPED_TRACE(enter ? "Enter" : "No");
        // A separate survey for each round, so the second does not start from files that the first
        // has touched.
        const std::string path = writeSurvey(smallSurvey(5), enter ? "Entered" : "Declined");
        const std::string rdb = core::siblingPath(path, ".rdb");
        std::filesystem::remove(rdb);
        // The whole definition is compared afterwards, so the count of 5 and everything else in
        // the file must survive the refusal.
        const std::string before = readBytes(path);
        if (enter)
            host.expectMsgBoxEnter("Open File Warning", missingResponsesWarning(rdb));
        else
            host.expectMsgBox("Open File Warning", missingResponsesWarning(rdb), MsgResult::No);
        startWith(path);
        expectNoSurvey(*session);
        EXPECT_EQ(main().labelRespondentCount.caption(), "");
        // Declining must not leave an empty response file either, or the next open would find a
        // file without the five respondents' answers and give no such warning.
        EXPECT_FALSE(fileExists(rdb));
        EXPECT_EQ(readBytes(path), before);
        EXPECT_FALSE(files::isHeldOpen(path));
    }
}

TEST_F(TabulonTest, ResponseFileWithoutWholeRecordsIsRefusedAndLeftAsItIs) {
    const std::string path = writeSurvey(smallSurvey(2));
    const std::string rdb = core::siblingPath(path, ".rdb");
    // With three questions a record takes 26 + 8 * 3 = 50 bytes, so three extra bytes leave a
    // remainder and the file is no longer made of whole records.
    const std::string bytes = readBytes(rdb) + "cut";
    survey_testing::writeFileBytes(rdb, bytes);
    // The message is built from the file size and the question count, so the test reads the count
    // from the survey itself.
    const int questions = survey_testing::readSurvey(path).header.questionCount;
    host.expectMsgBox("Open File Error",
                      core::responseFileMismatch(rdb, static_cast<long long>(bytes.size()), questions),
                      MsgResult::OK);
    startWith(path);
    expectNoSurvey(*session);
    // The odd bytes must still be there: the file is refused, not cut back to its last whole
    // record.
    EXPECT_EQ(readBytes(rdb), bytes);
    EXPECT_FALSE(files::isHeldOpen(path));
}

TEST_F(TabulonTest, AnInterruptedRestructureIsFinishedBeforeTheSurveyIsRead) {
    const std::string path = writeSurvey(smallSurvey(2));
    // Gives the paths of the survey's work files and change list, so the test uses the same names
    // as the program.
    const core::SurveyChangeFiles change(path);
    // A reorder committed (its change list in place) and cut off before either file was replaced.
    const std::string newDefinition = readBytes(path), newResponses = readBytes(change.responses);
    survey_testing::writeFileBytes(change.surveyWork, newDefinition);
    survey_testing::writeFileBytes(change.responsesWork, newResponses);
    // Filler in place of the definition. If the survey were read before the change was finished,
    // the header would come from these bytes and the open would fail.
    survey_testing::writeFileBytes(path, std::string(2048 * 2, 'x'));
    survey_testing::writeFileBytes(change.responses, "old");
    survey_testing::writeFileBytes(change.changeList, "SURVEY CHANGE\nEND\n");
    startWith(path);
    EXPECT_TRUE(session->rdbOpen());
    EXPECT_EQ(readBytes(path), newDefinition);
    EXPECT_EQ(readBytes(change.responses), newResponses);
    // The change list goes once both files are in place; if it stayed, the next open would find a
    // change still to finish.
    EXPECT_FALSE(fileExists(change.changeList));
    EXPECT_TRUE(host.msgBoxes().empty());
}

TEST_F(TabulonTest, MissingResponseFileWithRespondentsAcceptedZeroesTheCountOnDisk) {
    SurveyBuilder b = smallSurvey(5);
    const std::string path = writeSurvey(b);
    const std::string rdb = core::siblingPath(path, ".rdb");
    std::filesystem::remove(rdb);
    // Yes gives up the old answers, so the count in the header has to go to 0 to match the empty
    // response file.
    host.expectMsgBox("Open File Warning", missingResponsesWarning(rdb), MsgResult::Yes);
    auto& m = startWith(path);
    EXPECT_TRUE(session->sdbOpen());
    EXPECT_EQ(survey_testing::decodeHeader(readBytes(path).substr(0, 2048)).respondentCount, 0);
    // The 15 characters are two spaces and "Customer Poll". They show that the header was written
    // back with its other contents intact and only the count changed.
    EXPECT_EQ(survey_testing::decodeHeader(readBytes(path).substr(0, 2048)).title.substr(0, 15), "  Customer Poll");
    EXPECT_EQ(m.labelRespondentCount.caption(), "0 Respondents");
    EXPECT_EQ(readBytes(rdb), "");
    EXPECT_EQ(session->lastRespondent(), 0);
    // The header write took the lock on record 1 and gave it back.
    files::RecordFile other;
    other.open(path, core::SurveyRecordLength);
    EXPECT_NO_THROW(other.lockRecord(1));
}

TEST_F(TabulonTest, MissingTextStoreWithRespondentsOpensWithoutTextsAndWithoutComments) {
    // The last argument leaves out the text store.
    const std::string path = writeSurvey(smallSurvey(3), "Poll", false);
    const std::string tdb = core::siblingPath(path, ".tdb");
    host.expectMsgBox("Open File Error", tdb + " file not found...\r\nSome answers may not be available!",
                      MsgResult::OK);
    auto& m = startWith(path);
    EXPECT_TRUE(session->sdbOpen());
    EXPECT_FALSE(session->tdbOpen());
    // The store is not made again here, unlike for a survey without respondents: three people have
    // answered and their texts are missing.
    EXPECT_FALSE(fileExists(tdb));
    EXPECT_EQ(host.msgBoxes()[0].icon, forms::MsgIcon::Information);
    // The open-end items stay enabled without the store; only the two comment items are turned
    // off.
    expectSurveyOpenMenus(m, false);
}

TEST_F(TabulonTest, MissingTextStoreWithoutRespondentsIsCreatedWithItsHeaderText) {
    const std::string path = writeSurvey(smallSurvey(0), "Poll", false);
    const std::string tdb = core::siblingPath(path, ".tdb");
    auto& m = startWith(path);
    EXPECT_TRUE(session->tdbOpen());
    // The banner is the whole content of a new store. Comments are enabled from the start, since
    // the store is open.
    EXPECT_EQ(readBytes(tdb), session->tdbBanner);
    expectSurveyOpenMenus(m, true);
}

TEST_F(TabulonTest, SurveyWithoutCommentsHasBothCommentItemsDisabled) {
    // The second argument asks for a survey without comments. Its text store is there, so this is
    // the other way to get the two items disabled.
    const std::string path = writeSurvey(smallSurvey(2, 0));
    auto& m = startWith(path);
    expectSurveyOpenMenus(m, false);
}

TEST_F(TabulonTest, SurveyWithoutQuestionsOpens) {
    // A builder without any questions, for the smallest survey that still opens.
    SurveyBuilder b;
    b.header().title = "Nothing yet";
    const std::string path = writeSurvey(b);
    auto& m = startWith(path);
    EXPECT_TRUE(session->sdbOpen());
    EXPECT_EQ(m.labelQuestionCount.caption(), "0 Questions");
    // Only the filler at index 0 is left, so code that runs from question 1 upwards finds nothing
    // to do.
    EXPECT_EQ(session->tables.questionTypes.size(), 1u);
    EXPECT_EQ(session->tables.questionLabels.size(), 1u);
    EXPECT_EQ(session->analysis.selectedQuestions.size(), 7u);
    EXPECT_EQ(session->responseRecordLength(), 26);
}

TEST_F(TabulonTest, DamagedHeaderIsReportedAndNothingStaysOpen) {
    SurveyBuilder b = smallSurvey(1);
    // Only the count is damaged, so the format check passes and the refusal comes from reading the
    // header.
    b.header().respondentCount = -4;
    const std::string path = writeSurvey(b);
    host.expectMsgBox("Open File Error",
                      "The survey file " + path + " cannot be opened:\r\nThe survey file names a negative respondent count.",
                      MsgResult::OK);
    startWith(path);
    expectNoSurvey(*session);
    EXPECT_FALSE(files::isHeldOpen(path));
}

TEST_F(TabulonTest, SurveyLockedByAnotherProcessIsRetriedSilentlyThenReported) {
    const std::string path = writeSurvey(smallSurvey(2));
    OtherProcess other([&] {
        // Static, so that the file and its lock outlive this function and stay held in the other
        // process while the test goes on.
        static files::RecordFile held;
        held.open(path, core::SurveyRecordLength);
        held.lockRecord(1);
    });
    // The lock must be in place before the program starts, or the survey could open before the
    // other process gets to it.
    ASSERT_TRUE(other.ready);
    host.expectMsgBox("Error Message", "Access To File Denied!", MsgResult::Cancel);
    startWith(path);
    // The tries before the box are silent, so only the final refusal is shown.
    EXPECT_EQ(host.msgBoxes().size(), 1u);
    // At least 49 pauses of 10 ms, 490 ms together. A lower figure means that the program gave up
    // too soon or did not wait between tries.
    EXPECT_GE(host.sleptMs(), 49 * 10);   // the silent tries paused between them
    expectNoSurvey(*session);
    EXPECT_FALSE(fileExists(core::siblingPath(path, ".rdb")) && session->rdbOpen());
}

TEST_F(TabulonTest, RetryAfterTheOtherProcessLetGoOpensTheSurvey) {
    const std::string path = writeSurvey(smallSurvey(2));
    OtherProcess other([&] {
        static files::RecordFile held;
        held.open(path, core::SurveyRecordLength);
        held.lockRecord(1);
    });
    ASSERT_TRUE(other.ready);
    // The lock is released while the box is on screen, so it is still held for the silent tries
    // and gone when Retry is answered.
    host.setWhileMsgBoxOpen([&](const forms::MsgBoxRecord&) { other.release(); });
    host.expectMsgBox("Error Message", "Access To File Denied!", MsgResult::Retry);
    auto& m = startWith(path);
    EXPECT_TRUE(session->sdbOpen());
    EXPECT_EQ(m.labelRespondentCount.caption(), "2 Respondents");
}

// A folder, a named pipe, a socket or a device in the place of one of the survey's files is
// refused as a file that cannot be read (OK only, no Retry), and nothing on disk changes: a
// response file taken for missing would set the survey's count to 0.
TEST_F(TabulonTest, ANameThatIsNotAPlainFileInASurveyFilesPlaceIsRefusedWithNothingChanged) {
    // The helper puts each kind of node in place, calls the function below to open the survey, and
    // returns what changed on disk. An empty list is the only good result.
    const auto changed = survey_testing::changedByOpeningWithOddFiles(
        folder.path(), [](const std::string& place) { return smallSurvey(2).write(place, "Poll"); },
        [&](const std::string& path, const std::string& odd, const std::string& label) {
            SCOPED_TRACE(label);
            // The message names the odd node itself, which may be a file beside the survey and not
            // the survey that was opened.
            host.expectMsgBox("Error Message", "File type access error.\r\n" + odd, MsgResult::OK);
            auto& m = startWith(path);
            host.verifyExpectations();
            expectNoSurvey(*session);
            EXPECT_EQ(m.labelRespondentCount.caption(), "");
            // Ends the session within the case, so no file it opened is still held when the next
            // one is set up.
            session.reset();
        });
    EXPECT_EQ(changed, std::vector<std::string>{});
}

// The same nodes under the name of a work file that the open settles (what a cut-off change, new
// survey or reset left): the survey cannot be opened until it is gone, so the message names it.
// A folder is never taken for such a file, and the survey opens.
TEST_F(TabulonTest, ANameThatIsNotAPlainFileInAWorkFilesPlaceIsNamedWithNothingChanged) {
    const auto changed = survey_testing::changedByOpeningWithOddFiles(
        folder.path(), [](const std::string& place) { return smallSurvey(2).write(place, "Poll"); },
        [&](const std::string& path, const std::string& odd, const std::string& label) {
            SCOPED_TRACE(label);
            // Looked up before the program starts, because it decides whether a message is to be
            // expected at all.
            const bool folderThere = std::filesystem::is_directory(odd);
            if (!folderThere) host.expectMsgBox("Error Message", "File type access error.\r\n" + odd, MsgResult::OK);
            auto& m = startWith(path);
            host.verifyExpectations();
            if (folderThere) {
                EXPECT_TRUE(session->sdbOpen());
                // Both respondents are still counted, so the folder in the work file's place did
                // not affect the survey's own files.
                EXPECT_EQ(m.labelRespondentCount.caption(), "2 Respondents");
            } else {
                expectNoSurvey(*session);
                EXPECT_EQ(m.labelRespondentCount.caption(), "");
            }
            session.reset();
        },
        survey_testing::surveyWorkFileExtensions());
    EXPECT_EQ(changed, std::vector<std::string>{});
}

}  // namespace
