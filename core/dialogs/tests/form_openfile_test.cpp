// The file-open dialog on a real folder tree: what OK does with a typed name, pattern, folder or
// drive; the lists following each other; accept, Cancel and the close box; placement and help.
#include "core/dialogs/form_openfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/file_error.h"
#include "core/formats/survey_definition.h"
#include "dialog_test_support.h"
#include "testing/removed_current_folder.h"

namespace {

using dialogs_testing::ProgramState;
using dialogs_testing::ScopedEnv;
using dialogs_testing::TempTree;
using forms::MsgResult;

std::string backslashed(std::string s) {
    std::replace(s.begin(), s.end(), '/', '\\');
    return s;
}

std::vector<std::string> listed(const forms::FileListBox& list) {
    std::vector<std::string> v;
    for (int i = 0; i < list.listCount(); ++i) v.push_back(list.list(i));
    return v;
}

class FormOpenfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        tree.file("Poll.sdb");
        tree.file("Other.sdb");
        tree.file("notes.txt");
        tree.file("sub/Deep.sdb");
        tree.file("sub/Deep.rdb");
        root = tree.path();
        sub = root + "/sub";
        state.openFile.chosenFolder = root + "/";
    }

    // The caller's presets of the survey open, then the dialog shown (modeless, so that the test
    // can act on it step by step).
    core::formOpenfile& openDialog(const std::string& pattern = "*.sdb") {
        auto& d = state.formOpenfile.get();
        d.setCaption("Select a Survey");
        d.FileListBox.setPattern(pattern);
        d.TextBox.setText(pattern);
        d.TextBox.selectAll();
        d.show();
        return d;
    }

    void typeAndOk(core::formOpenfile& d, const std::string& text) {
        if (text.empty()) {
            // Deleting the whole text.
            d.TextBox.selectAll();
            ASSERT_TRUE(d.TextBox.setFocus());
            ASSERT_TRUE(d.TextBox.pressKey(forms::key::Delete));
            ASSERT_EQ(d.TextBox.text(), "");
        } else {
            ASSERT_TRUE(d.TextBox.replaceText(text));
        }
        ASSERT_TRUE(d.DlgButton(0).click());
    }

    forms::TestHost host;
    TempTree tree;
    ProgramState state{host};
    std::string root, sub;
};

// ---- OK with a typed text ------------------------------------------------------------------

struct TypedCase {
    const char* name;
    std::string typed;
    bool accepted;
    std::string folder;     // the folder list's path afterwards
    std::string pattern;    // the file list's pattern afterwards
    std::string text;       // the text box afterwards
};

TEST_F(FormOpenfileTest, OkWithTypedTextFollowsTheNameAndPathRules) {
    const std::vector<TypedCase> cases = {
        {"exact name", "Poll.sdb", true, root, "*.sdb", "Poll.sdb"},
        {"name in other letter case", "poll.sdb", false, root, "*.sdb", "*.sdb"},
        {"empty text", "", false, root, "*.sdb", "*.sdb"},
        {"name not listed", "Missing.sdb", false, root, "*.sdb", "*.sdb"},
        {"pattern", "*.txt", false, root, "*.txt", "*.txt"},
        {"question-mark pattern", "P?ll.*", false, root, "P?ll.*", "P?ll.*"},
        {"folder and pattern", sub + "/*.rdb", false, sub, "*.rdb", sub + "/*.rdb"},
        {"drive, folder and pattern in backslashes", "C:" + backslashed(sub) + "\\*.RDB", false, sub, "*.RDB",
         "C:" + backslashed(sub) + "\\*.RDB"},
        {"full path of a file", sub + "/Deep.sdb", false, sub, "*.sdb", "*.sdb"},
        {"relative folder and pattern", "sub/*.rdb", false, sub, "*.rdb", "sub/*.rdb"},
        {"bare drive root", "c:\\", false, "/", "*.sdb", "*.sdb"},
        {"root and pattern", "/*.sdb", false, "/", "*.sdb", "/*.sdb"},
        {"drive root and pattern", "C:\\*.sdb", false, "/", "*.sdb", "C:\\*.sdb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramState fresh{host};
        fresh.openFile.chosenFolder = root + "/";
        auto& d = fresh.formOpenfile.get();
        d.FileListBox.setPattern("*.sdb");
        d.TextBox.setText("*.sdb");
        d.show();
        typeAndOk(d, c.typed);

        if (c.accepted) {
            EXPECT_FALSE(d.visible());
            EXPECT_EQ(fresh.openFile.fileChosen, -1);
            EXPECT_EQ(fresh.openFile.chosenFolder, root + "/");
            EXPECT_EQ(fresh.openFile.chosenFileName, c.typed);
            continue;
        }
        EXPECT_TRUE(d.visible());
        EXPECT_EQ(fresh.openFile.fileChosen, 0);
        EXPECT_EQ(d.DirsBox.path(), c.folder);
        EXPECT_EQ(d.FileListBox.path(), c.folder);
        EXPECT_EQ(d.PathSpec.caption(), c.folder);
        EXPECT_EQ(d.FileListBox.pattern(), c.pattern);
        EXPECT_EQ(d.TextBox.text(), c.text);
        // The text is selected and has the focus, ready to be typed over.
        EXPECT_EQ(d.TextBox.selStart(), 0);
        EXPECT_EQ(d.TextBox.selLength(), static_cast<int>(c.text.size()));
        EXPECT_TRUE(d.TextBox.hasFocus());
    }
    EXPECT_TRUE(host.msgBoxes().empty());
}

TEST_F(FormOpenfileTest, PatternCaseDoesNotMatterForTheListButTheNameMustMatchExactly) {
    auto& d = openDialog();
    typeAndOk(d, sub + "/*.RDB");
    EXPECT_EQ(listed(d.FileListBox), std::vector<std::string>{"Deep.rdb"});
    typeAndOk(d, "Deep.rdb");
    EXPECT_EQ(state.openFile.fileChosen, -1);
    EXPECT_EQ(state.openFile.chosenFolder, sub + "/");
    EXPECT_EQ(state.openFile.chosenPath(), sub + "/Deep.rdb");
}

TEST_F(FormOpenfileTest, TextBeginningWithAColonIsRefusedWithABeep) {
    auto& d = openDialog();
    typeAndOk(d, ":Poll.sdb");
    EXPECT_EQ(host.beeps(), 1);
    EXPECT_TRUE(d.visible());
    EXPECT_EQ(d.DirsBox.path(), root);
    EXPECT_EQ(d.FileListBox.pattern(), "*.sdb");
    EXPECT_EQ(d.TextBox.selLength(), static_cast<int>(d.TextBox.text().size()));
    EXPECT_TRUE(host.msgBoxes().empty());
    // Still usable.
    typeAndOk(d, "Poll.sdb");
    EXPECT_EQ(state.openFile.fileChosen, -1);
}

TEST_F(FormOpenfileTest, MissingFolderIsRetriedSilentlyThenReportedAndCancelKeepsTheDialog) {
    auto& d = openDialog();
    host.expectMsgBox("Error Message", "Path does not exist!", MsgResult::Retry);
    host.expectMsgBox("Error Message", "Path does not exist!", MsgResult::Cancel);
    typeAndOk(d, root + "/nosuch/*.txt");
    EXPECT_EQ(host.msgBoxes().size(), 2u);
    EXPECT_GT(host.sleptMs(), 0);   // the silent tries waited between them
    EXPECT_TRUE(d.visible());
    EXPECT_EQ(d.DirsBox.path(), root);
    EXPECT_EQ(d.FileListBox.pattern(), "*.sdb");   // the pattern step did not run
    EXPECT_EQ(state.openFile.fileChosen, 0);
    typeAndOk(d, "Other.sdb");
    EXPECT_EQ(state.openFile.chosenFileName, "Other.sdb");
}

TEST_F(FormOpenfileTest, UnknownDriveLetterIsReportedAsDeviceUnavailable) {
    auto& d = openDialog();
    host.expectMsgBox("Error Message", "Device unavailable!", MsgResult::Cancel);
    typeAndOk(d, "q:\\data\\*.sdb");
    EXPECT_TRUE(d.visible());
    EXPECT_EQ(d.DriveDropDown.drive(), "c:");
    EXPECT_EQ(d.DirsBox.path(), root);
    EXPECT_EQ(d.FileListBox.pattern(), "*.sdb");
}

TEST_F(FormOpenfileTest, TypedDisketteDriveOpensItsFolder) {
    const std::string diskA = tree.folder("diskA");
    tree.file("diskA/question.sdb");
    ScopedEnv drive("SURVEY_DRIVE_A", diskA);
    auto& d = openDialog();
    typeAndOk(d, "a:*.sdb");
    EXPECT_EQ(d.DriveDropDown.drive(), "a:");
    EXPECT_EQ(d.DirsBox.path(), diskA);
    EXPECT_EQ(d.FileListBox.pattern(), "*.sdb");
    EXPECT_EQ(listed(d.FileListBox), std::vector<std::string>{"question.sdb"});
    typeAndOk(d, "question.sdb");
    EXPECT_EQ(state.openFile.chosenPath(), diskA + "/question.sdb");
}

// A folder typed right under a root opens that folder; the root itself opens for a bare root, a
// root with a pattern and a file in the root.
TEST_F(FormOpenfileTest, TypedFolderUnderARootOpensThatFolder) {
    const std::string diskA = tree.folder("diskA");
    tree.file("diskA/question.sdb");
    tree.file("diskA/data/Field.sdb");
    ScopedEnv drive("SURVEY_DRIVE_A", diskA);
    const std::vector<TypedCase> cases = {
        {"folder under the drive root", "a:\\data", false, diskA + "/data", "*.sdb", "*.sdb"},
        {"folder under the drive root, slash", "A:/data", false, diskA + "/data", "*.sdb", "*.sdb"},
        {"drive root", "a:\\", false, diskA, "*.sdb", "*.sdb"},
        {"drive root and pattern", "a:\\*.rdb", false, diskA, "*.rdb", "a:\\*.rdb"},
        {"file in the drive root", "a:\\question.sdb", false, diskA, "*.sdb", "*.sdb"},
        {"folder under the system root", "/tmp", false, "/tmp", "*.sdb", "*.sdb"},
        {"folder under drive c", "c:\\tmp", false, "/tmp", "*.sdb", "*.sdb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramState fresh{host};
        fresh.openFile.chosenFolder = root + "/";
        auto& d = fresh.formOpenfile.get();
        d.FileListBox.setPattern("*.sdb");
        d.TextBox.setText("*.sdb");
        d.show();
        typeAndOk(d, c.typed);
        EXPECT_TRUE(d.visible());
        EXPECT_EQ(d.DirsBox.path(), c.folder);
        EXPECT_EQ(d.FileListBox.path(), c.folder);
        EXPECT_EQ(d.FileListBox.pattern(), c.pattern);
        EXPECT_EQ(d.TextBox.text(), c.text);
    }
    EXPECT_TRUE(host.msgBoxes().empty());
}

TEST_F(FormOpenfileTest, DisketteDriveThatIsNotReadyIsReportedWhenTyped) {
    ScopedEnv drive("SURVEY_DRIVE_A", std::nullopt);
    auto& d = openDialog();
    host.expectMsgBox("Error Message", "Insert Disk & Close Door!", MsgResult::Cancel);
    typeAndOk(d, "A:\\question.sdb");
    EXPECT_TRUE(d.visible());
    EXPECT_EQ(d.DriveDropDown.drive(), "c:");
    EXPECT_EQ(d.DirsBox.path(), root);
}

// ---- the lists ---------------------------------------------------------------------------

TEST_F(FormOpenfileTest, ChoosingADriveMovesTheListsAndAFailedChoiceGoesBack) {
    const std::string diskB = tree.folder("diskB");
    ScopedEnv driveA("SURVEY_DRIVE_A", std::nullopt);
    ScopedEnv driveB("SURVEY_DRIVE_B", diskB);
    auto& d = openDialog();

    host.expectMsgBox("Tabulon", "Disk not ready", MsgResult::OK);
    ASSERT_TRUE(d.DriveDropDown.chooseItem(0));   // a:
    EXPECT_EQ(d.DriveDropDown.drive(), "c:");
    EXPECT_EQ(d.DirsBox.path(), root);

    ASSERT_TRUE(d.DriveDropDown.chooseItem(1));   // b:
    EXPECT_EQ(d.DirsBox.path(), diskB);
    EXPECT_EQ(d.FileListBox.path(), diskB);
    EXPECT_EQ(d.PathSpec.caption(), diskB);

    ASSERT_TRUE(d.DriveDropDown.chooseItem(2));   // c: is the root folder
    EXPECT_EQ(d.DirsBox.path(), "/");
}

TEST_F(FormOpenfileTest, DriveMessageCarriesTheProgramsTitle) {
    ScopedEnv driveA("SURVEY_DRIVE_A", std::nullopt);
    ProgramState vantrel{host, core::Program::Vantrel};
    vantrel.openFile.chosenFolder = root + "/";
    auto& d = vantrel.formOpenfile.get();
    d.show();
    host.expectMsgBox("Vantrel", "Disk not ready", MsgResult::OK);
    ASSERT_TRUE(d.DriveDropDown.chooseItem(0));
}

TEST_F(FormOpenfileTest, ClickedFolderOpensOnOkAndASecondOkKeepsIt) {
    auto& d = openDialog();
    int subIndex = -1;
    for (int i = 0; i < d.DirsBox.listCount(); ++i)
        if (d.DirsBox.list(i) == sub) subIndex = i;
    ASSERT_GE(subIndex, 0);
    ASSERT_TRUE(d.DirsBox.chooseItem(subIndex));
    EXPECT_EQ(d.DirsBox.path(), root);   // a click only highlights
    ASSERT_TRUE(d.DlgButton(0).click());
    EXPECT_EQ(d.DirsBox.path(), sub);
    EXPECT_EQ(d.FileListBox.path(), sub);
    EXPECT_EQ(d.PathSpec.caption(), sub);
    EXPECT_EQ(listed(d.FileListBox), std::vector<std::string>{"Deep.sdb"});
    ASSERT_TRUE(d.DlgButton(0).click());
    EXPECT_EQ(d.DirsBox.path(), sub);
    EXPECT_TRUE(d.visible());
    EXPECT_EQ(state.openFile.fileChosen, 0);
}

TEST_F(FormOpenfileTest, DoubleClickedFolderOpensAtOnce) {
    auto& d = openDialog();
    int subIndex = -1;
    for (int i = 0; i < d.DirsBox.listCount(); ++i)
        if (d.DirsBox.list(i) == sub) subIndex = i;
    ASSERT_TRUE(d.DirsBox.doubleClickItem(subIndex));
    EXPECT_EQ(d.FileListBox.path(), sub);
    EXPECT_EQ(d.PathSpec.caption(), sub);
}

// A folder double-clicked after it has gone is reported as OK reports a missing folder: silent
// tries, then the file error; the dialog stays where it was and goes on.
TEST_F(FormOpenfileTest, DoubleClickedFolderThatHasGoneIsAFileError) {
    auto& d = openDialog();
    int subIndex = -1;
    for (int i = 0; i < d.DirsBox.listCount(); ++i)
        if (d.DirsBox.list(i) == sub) subIndex = i;
    ASSERT_GE(subIndex, 0);
    std::filesystem::remove_all(sub);
    host.expectMsgBox("Error Message", "Path does not exist!", MsgResult::Retry);
    host.expectMsgBox("Error Message", "Path does not exist!", MsgResult::Cancel);
    ASSERT_TRUE(d.DirsBox.doubleClickItem(subIndex));
    EXPECT_EQ(host.msgBoxes().size(), 2u);
    EXPECT_TRUE(d.visible());
    EXPECT_EQ(d.DirsBox.path(), root);
    EXPECT_EQ(d.FileListBox.path(), root);
    typeAndOk(d, "Poll.sdb");
    EXPECT_EQ(state.openFile.chosenPath(), root + "/Poll.sdb");
}

// The diskette folder the lists show is taken away: choosing drive c: moves them to its root, and
// choosing the diskette again tells that it is not ready, as the drive list tells it.
TEST_F(FormOpenfileTest, DriveChosenAfterTheDisketteFolderWasTakenAway) {
    const std::string diskA = tree.folder("diskA");
    ScopedEnv driveA("SURVEY_DRIVE_A", diskA);
    state.openFile.chosenFolder = diskA + "/";
    auto& d = openDialog();
    ASSERT_EQ(d.DriveDropDown.drive(), "a:");
    std::filesystem::remove_all(diskA);
    ASSERT_TRUE(d.DriveDropDown.chooseItem(2));   // c:
    EXPECT_EQ(d.DirsBox.path(), "/");
    EXPECT_EQ(d.FileListBox.path(), "/");
    EXPECT_TRUE(host.msgBoxes().empty());
    host.expectMsgBox("Tabulon", "Disk not ready", MsgResult::OK);
    ASSERT_TRUE(d.DriveDropDown.chooseItem(0));   // a: again
    EXPECT_EQ(host.msgBoxes().size(), 1u);
    EXPECT_EQ(d.DriveDropDown.drive(), "c:");
    EXPECT_EQ(d.DirsBox.path(), "/");
}

// OK in a folder removed while the dialog shows it: a pattern or a name of that folder, or a
// folder chosen in its list, is told as the missing path it is (silent tries, then the file
// error), and the lists go up to the nearest folder above it that is there, where the dialog goes
// on.
TEST_F(FormOpenfileTest, OkInAFolderRemovedMeanwhileSaysSoAndGoesUp) {
    enum class Way { Typed, FolderClicked, FolderDoubleClicked };
    const struct Case {
        const char* name;
        Way way;
        std::string typed;
    } cases[] = {
        {"the pattern", Way::Typed, "*.sdb"},
        {"a name the list still shows", Way::Typed, "Shown.sdb"},
        {"a name the list does not show", Way::Typed, "Missing.sdb"},
        {"another pattern", Way::Typed, "*.txt"},
        {"a folder clicked in the list", Way::FolderClicked, ""},
        {"a folder double-clicked in the list", Way::FolderDoubleClicked, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string shown = root + "/shown";
        tree.file("shown/Shown.sdb");
        tree.folder("shown/inner");
        ProgramState fresh{host};
        fresh.openFile.chosenFolder = shown + "/";
        auto& d = fresh.formOpenfile.get();
        d.FileListBox.setPattern("*.sdb");
        d.TextBox.setText("*.sdb");
        d.show();
        ASSERT_EQ(listed(d.FileListBox), std::vector<std::string>{"Shown.sdb"});
        std::filesystem::remove_all(shown);
        host.expectMsgBox("Error Message", "Path does not exist!", MsgResult::Retry);
        host.expectMsgBox("Error Message", "Path does not exist!", MsgResult::Cancel);
        const std::size_t boxes = host.msgBoxes().size();
        ASSERT_EQ(d.DirsBox.list(0), shown + "/inner");
        if (c.way == Way::Typed) {
            typeAndOk(d, c.typed);
        } else if (c.way == Way::FolderClicked) {
            ASSERT_TRUE(d.DirsBox.chooseItem(0));
            ASSERT_TRUE(d.DlgButton(0).click());
        } else {
            ASSERT_TRUE(d.DirsBox.doubleClickItem(0));
        }
        EXPECT_EQ(host.msgBoxes().size(), boxes + 2);
        EXPECT_TRUE(d.visible());
        EXPECT_EQ(fresh.openFile.fileChosen, 0);
        EXPECT_EQ(d.DirsBox.path(), root);
        EXPECT_EQ(d.FileListBox.path(), root);
        EXPECT_EQ(d.PathSpec.caption(), root);
        EXPECT_EQ(d.FileListBox.pattern(), "*.sdb");
        EXPECT_EQ(listed(d.FileListBox), (std::vector<std::string>{"Other.sdb", "Poll.sdb"}));
        typeAndOk(d, "Poll.sdb");
        EXPECT_EQ(fresh.openFile.chosenPath(), root + "/Poll.sdb");
    }
}

// ---- surveys committed before their definition took its name --------------------------------

// What a maker cut off after its commit point leaves of the survey `survey` in `folder`: the change
// list naming it, its work definition and text store, and no definition under its name.
void leaveCommittedSurvey(const TempTree& tree, const std::string& folder, const std::string& survey) {
    const std::string sdb = folder + "/" + survey;
    auto inTree = [&](const std::string& path) { return path.substr(tree.path().size() + 1); };
    tree.file(inTree(core::siblingPath(sdb, ".jnl")), "SURVEY CHANGE\nEND\nsurvey " + survey + "\n");
    tree.file(inTree(core::siblingPath(sdb, ".tmp")), "the new definition");
    tree.file(inTree(core::siblingPath(sdb, ".tnw")), "the new texts");
}

// The dialog finishes such a survey only while its list shows it under the pattern its program
// set: not under the dialog's own default pattern, which the list shows first, nor under a
// pattern the user typed; there the survey is left to its own open.
TEST_F(FormOpenfileTest, ACommittedSurveyIsFinishedOnlyUnderThePatternItsProgramSet) {
    const struct Case {
        const char* name;
        const char* programPattern;
        const char* survey;
        const char* typed;   // "": nothing typed
        bool finished;
    } cases[] = {
        {"the survey list", "*.sdb", "Poll.sdb", "", true},
        {"a list of other files", "*.txt", "Poll.sdb", "", false},
        {"a survey the program's pattern does not show", "*.sdb", "Poll.sdb.txt", "", false},
        {"the same after every name was typed", "*.sdb", "Poll.sdb.txt", "*.*", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempTree made;
        leaveCommittedSurvey(made, made.path(), c.survey);
        const std::string sdb = made / c.survey;
        ProgramState fresh{host};
        fresh.openFile.chosenFolder = made.path() + "/";
        auto& d = fresh.formOpenfile.get();
        d.FileListBox.setPattern(c.programPattern);
        d.TextBox.setText(c.programPattern);
        d.show();
        ASSERT_EQ(d.FileListBox.path(), made.path());
        if (*c.typed) typeAndOk(d, c.typed);
        EXPECT_EQ(std::filesystem::exists(sdb), c.finished);
        EXPECT_EQ(std::filesystem::exists(core::siblingPath(sdb, ".jnl")), !c.finished);
        const auto files = listed(d.FileListBox);
        EXPECT_EQ(std::find(files.begin(), files.end(), c.survey) != files.end(), c.finished);
    }
    EXPECT_TRUE(host.msgBoxes().empty());
}

TEST_F(FormOpenfileTest, ClickedFileIsAcceptedByOkAndDoubleClickAcceptsAtOnce) {
    {
        auto& d = openDialog();
        const auto files = listed(d.FileListBox);
        ASSERT_EQ(files, (std::vector<std::string>{"Other.sdb", "Poll.sdb"}));
        ASSERT_TRUE(d.FileListBox.chooseItem(1));
        EXPECT_EQ(d.TextBox.text(), "Poll.sdb");
        ASSERT_TRUE(d.DlgButton(0).click());
        EXPECT_EQ(state.openFile.chosenPath(), root + "/Poll.sdb");
        state.formOpenfile.unload();
    }
    state.openFile = {};
    state.openFile.chosenFolder = root + "/";
    auto& d = openDialog();
    ASSERT_TRUE(d.FileListBox.doubleClickItem(0));
    EXPECT_FALSE(d.visible());
    EXPECT_EQ(state.openFile.fileChosen, -1);
    EXPECT_EQ(state.openFile.chosenPath(), root + "/Other.sdb");
}

TEST_F(FormOpenfileTest, FileListTracksTheFolderListAndTheFolderListTracksTheFileList) {
    auto& d = openDialog();
    d.FileListBox.setPath(sub);
    EXPECT_EQ(d.DirsBox.path(), sub);
    EXPECT_EQ(d.PathSpec.caption(), sub);
    d.DirsBox.setPath(root);
    EXPECT_EQ(d.FileListBox.path(), root);
}

// ---- creation, the caller's protocol, Cancel and the close box -----------------------------------

TEST_F(FormOpenfileTest, CreationOpensInTheLastFolderWithThePatternSelected) {
    auto& d = state.formOpenfile.get();
    EXPECT_EQ(state.openFile.chosenFolder, root);   // its final "/" is gone until the next accept
    EXPECT_EQ(d.DirsBox.path(), root);
    EXPECT_EQ(d.FileListBox.path(), root);
    EXPECT_EQ(d.PathSpec.caption(), root);
    EXPECT_EQ(d.DriveDropDown.drive(), "c:");
    EXPECT_EQ(d.TextBox.text(), d.FileListBox.pattern());
    EXPECT_EQ(d.TextBox.selLength(), static_cast<int>(d.TextBox.text().size()));
    EXPECT_EQ(d.lastInputSource, 1);
    EXPECT_EQ(d.width(), 7380 + 120);    // the designed client area and the frame
    EXPECT_EQ(d.height(), 4035 + 405);
}

// The folder of the last accepted file has gone since (removed, or its diskette folder taken
// away): the lists open in the nearest folder above it that is there, without a message.
TEST_F(FormOpenfileTest, RemovedLastFolderOpensTheNearestFolderAboveIt) {
    struct Case {
        const char* name;
        std::string chosen;   // made, then `removed` is removed
        std::string removed;
        std::string opened;
    };
    const std::vector<Case> cases = {
        {"folder removed", sub + "/gone/", sub + "/gone", sub},
        {"folders above removed too", root + "/a/b/c/", root + "/a", root},
        {"diskette folder taken away", root + "/diskA/", root + "/diskA", root},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnv drive("SURVEY_DRIVE_A", root + "/diskA");
        std::filesystem::create_directories(c.chosen);
        std::filesystem::remove_all(c.removed);
        state.openFile.chosenFolder = c.chosen;
        auto& d = openDialog();
        EXPECT_EQ(d.DirsBox.path(), c.opened);
        EXPECT_EQ(d.FileListBox.path(), c.opened);
        EXPECT_EQ(d.PathSpec.caption(), c.opened);
        EXPECT_EQ(d.DriveDropDown.drive(), "c:");
        EXPECT_TRUE(host.msgBoxes().empty());
        state.formOpenfile.unload();
    }
}

// The program was started in a folder that has been removed since, and no file was chosen yet:
// the dialog opens in the nearest folder above it, where a survey can be chosen.
TEST_F(FormOpenfileTest, RemovedStartingFolderOpensTheNearestFolderAboveIt) {
    state.openFile.chosenFolder.clear();
    survey_testing::InRemovedFolder gone(root + "/start/here", root + "/start");
    for (const core::Program program : {core::Program::Tabulon, core::Program::Quillmark, core::Program::Vantrel}) {
        ProgramState program_state{host, program};
        auto& d = program_state.formOpenfile.get();
        d.setCaption("Select a Survey");
        d.FileListBox.setPattern("*.sdb");
        d.show();
        EXPECT_EQ(d.DirsBox.path(), root);
        EXPECT_EQ(d.FileListBox.path(), root);
        EXPECT_EQ(d.PathSpec.caption(), root);
        EXPECT_EQ(listed(d.FileListBox), (std::vector<std::string>{"Other.sdb", "Poll.sdb"}));
        ASSERT_TRUE(d.FileListBox.doubleClickItem(1));
        EXPECT_EQ(program_state.openFile.fileChosen, -1);
        EXPECT_EQ(program_state.openFile.chosenPath(), root + "/Poll.sdb");
    }
}

TEST_F(FormOpenfileTest, DialogIsCentredOnTheMainWindowAndKeptOnTheScreen) {
    host.setScreenSize(15360, 11520);
    state.mainWindow->move(1000, 500, 12000, 8580);
    {
        auto& d = state.formOpenfile.get();
        EXPECT_DOUBLE_EQ(d.left(), 1000 + 6000 - 7500 / 2.0);
        EXPECT_DOUBLE_EQ(d.top(), 500 + 4290 - 4440 / 2.0);
        state.formOpenfile.unload();
    }
    state.mainWindow->move(12000, -6000, 12000, 8580);
    auto& d = state.formOpenfile.get();
    EXPECT_DOUBLE_EQ(d.top(), 0);
    EXPECT_DOUBLE_EQ(d.left(), 15360 - 7500);
}

TEST_F(FormOpenfileTest, CancelAndCloseBoxAfterAnAccept) {
    auto showWith = [&](std::function<void(core::formOpenfile&)> user) {
        host.onModal<core::formOpenfile>(std::move(user));
        auto& d = state.formOpenfile.get();
        d.setCaption("Select a Survey");
        d.FileListBox.setPattern("*.sdb");
        d.TextBox.setText("*.sdb");
        d.TextBox.selectAll();
        host.setPointer(forms::Pointer::Hourglass);
        state.formOpenfile->showModal();
        state.formOpenfile.unload();
    };

    showWith([&](core::formOpenfile& f) {
        EXPECT_EQ(host.pointer(), forms::Pointer::Default);   // painting gave the arrow back
        f.TextBox.replaceText("Poll.sdb");
        f.DlgButton(0).click();
    });
    EXPECT_EQ(state.openFile.fileChosen, -1);
    EXPECT_EQ(state.openFile.chosenFolder, root + "/");
    EXPECT_EQ(state.openFile.chosenFileName, "Poll.sdb");

    showWith([](core::formOpenfile& f) { f.DlgButton(1).click(); });
    EXPECT_EQ(state.openFile.fileChosen, 0);
    EXPECT_EQ(state.openFile.chosenFileName, "");
    EXPECT_EQ(state.openFile.chosenFolder, root);

    showWith([](core::formOpenfile& f) { f.FileListBox.doubleClickItem(0); });
    EXPECT_EQ(state.openFile.chosenFolder, root + "/");
    EXPECT_EQ(state.openFile.chosenFileName, "Other.sdb");

    showWith([](core::formOpenfile& f) { EXPECT_TRUE(f.closeBox()); });
    EXPECT_EQ(state.openFile.fileChosen, -1);
    EXPECT_EQ(state.openFile.chosenFileName, "Other.sdb");
    EXPECT_EQ(state.openFile.chosenFolder, root);
    EXPECT_FALSE(state.formOpenfile.isLoaded());
    EXPECT_EQ(host.modalShows().size(), 4u);
}

TEST_F(FormOpenfileTest, FolderOfTheDialogCanBeReadWithoutShowingIt) {
    state.openFile.chosenFolder = sub + "/";
    EXPECT_EQ(state.formOpenfile->DirsBox.path(), sub);
    EXPECT_FALSE(state.formOpenfile->visible());
}

// F1 opens help at the key of the program the dialog runs in, from every control.
TEST_F(FormOpenfileTest, F1OpensHelpAtTheKeyOfItsProgramFromEveryControl) {
    for (const core::Program program : {core::Program::Tabulon, core::Program::Vantrel, core::Program::Quillmark}) {
        ProgramState running{host, program};
        running.openFile.chosenFolder = root + "/";
        auto& d = running.formOpenfile.get();
        d.show();
        for (forms::Control* control : std::initializer_list<forms::Control*>{
                 &d.DirsBox, &d.TextBox, &d.DlgButton(0), &d.DlgButton(1), &d.FileListBox, &d.DriveDropDown}) {
            SCOPED_TRACE(core::helpKey(program) + " " + control->displayName());
            const std::size_t before = host.helpCalls().size();
            ASSERT_TRUE(control->setFocus());
            control->pressKey(forms::key::F1);
            ASSERT_EQ(host.helpCalls().size(), before + 1);
            EXPECT_EQ(host.helpCalls().back().key, core::helpKey(program));
            EXPECT_EQ(host.helpCalls().back().file, "SURVEY.HLP");
        }
        EXPECT_TRUE(d.visible());
        running.formOpenfile.unload();
    }
}

}  // namespace
