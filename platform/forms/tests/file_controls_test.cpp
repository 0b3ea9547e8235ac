// The drive, folder and file lists over a temporary folder tree.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/files/files.h"
#include "platform/forms/tests/event_log_form.h"
#include "platform/testing/error_of.h"
#include "platform/testing/test_host.h"
#include "testing/removed_current_folder.h"
#include "testing/temp_folder.h"

namespace forms::testing {
namespace {

using test_support::errorOf;

namespace fs = std::filesystem;

// Logs the events of the three lists under short names. The handlers do not pass a drive or folder
// from one list to the next, so each test moves each list itself. They capture the log by
// reference, and it must outlive the form.
class formOpenfile : public Form {
public:
    formOpenfile(Host& h, EventLog& log) : Form(h, "formOpenfile") {
        DriveDropDown.onChange = [&log] { log.add("Drive.Change"); };
        DirsBox.onChange = [&log] { log.add("Dirs.Change"); };
        DirsBox.onClick = [&log] { log.add("Dirs.Click"); };
        FileListBox.onPathChange = [&log] { log.add("Files.PathChange"); };
        FileListBox.onPatternChange = [&log] { log.add("Files.PatternChange"); };
        FileListBox.onClick = [&log] { log.add("Files.Click"); };
        FileListBox.onDblClick = [&log] { log.add("Files.DblClick"); };
    }
    // The member has the same name as its type, so the type must be written with its namespace.
    forms::FileListBox FileListBox{*this, "FileListBox"};
    DirListBox DirsBox{*this, "DirsBox"};
    DriveListBox DriveDropDown{*this, "DriveDropDown"};
};

// Builds a small folder tree and a shown form for each test. The form is a member, so its lists
// exist before SetUp creates the tree; tests point them at it with setPath.
class FileControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        root = fs::temp_directory_path() / ("forms_files_" + std::to_string(::getpid()));
        fs::create_directories(root / "surveys" / "old");
        fs::create_directories(root / "diskA");
        // The mixed case and the odd extension exercise both the pattern match and the sort order.
        for (const char* n : {"a.sdb", "B.SDB", "notes.txt"}) std::ofstream(root / "surveys" / n) << "x";
        // getenv returns null for an unset variable, and a std::string must not be built from
        // null.
        saved = std::getenv("SURVEY_DRIVE_A") ? std::getenv("SURVEY_DRIVE_A") : "";
        ::unsetenv("SURVEY_DRIVE_A");
        ::unsetenv("SURVEY_DRIVE_B");
        f.load();
        f.show();
        // Drops whatever loading and showing recorded, so tests start from an empty log.
        log.events.clear();
    }
    void TearDown() override {
        if (!saved.empty()) ::setenv("SURVEY_DRIVE_A", saved.c_str(), 1);
        fs::remove_all(root);
    }
    fs::path root;
    std::string saved;
    TestHost host;
    EventLog log;
    // Declared after the host and log it refers to, so it is destroyed before them.
    formOpenfile f{host, log};
};

TEST_F(FileControlsTest, FileListFollowsPathAndPattern) {
    f.FileListBox.setPattern("*.sdb");
    f.FileListBox.setPath((root / "surveys").string());
    // "*.sdb" also matches "B.SDB", and "a.sdb" comes before it: both matching and sorting ignore
    // case, since plain byte order would put "B" first.
    EXPECT_EQ(f.FileListBox.listCount(), 2);
    EXPECT_EQ(f.FileListBox.list(0), "a.sdb");
    EXPECT_EQ(f.FileListBox.list(1), "B.SDB");
    EXPECT_EQ(f.FileListBox.list(2), "");
    // A semicolon separates alternative patterns, so notes.txt joins the other two.
    f.FileListBox.setPattern("*.txt;*.sdb");
    EXPECT_EQ(f.FileListBox.listCount(), 3);
    f.FileListBox.setPath((root / "surveys").string());   // unchanged: no event
    f.FileListBox.doubleClickItem(0);
    EXPECT_EQ(f.FileListBox.fileName(), "a.sdb");
    // A double click reports Click before DblClick, and each real change of pattern or path gives
    // one event of its own.
    EXPECT_EQ(log.events, (std::vector<std::string>{"Files.PatternChange", "Files.PathChange",
                                                     "Files.PatternChange", "Files.Click", "Files.DblClick"}));
    EXPECT_EQ(errorOf([&] { f.FileListBox.setPath((root / "nowhere").string()); }), 76);
}

TEST_F(FileControlsTest, FolderListOpensAFolderOnDoubleClick) {
    f.DirsBox.setPath((root / "surveys").string());
    EXPECT_EQ(f.DirsBox.path(), (root / "surveys").string());
    EXPECT_EQ(f.DirsBox.listCount(), 1);
    // Indices from 0 are the subfolders, as full paths; -1 is the current folder and -2 its
    // parent. listCount counts just the subfolders, here 1.
    EXPECT_EQ(f.DirsBox.list(0), (root / "surveys" / "old").string());
    EXPECT_EQ(f.DirsBox.list(-1), (root / "surveys").string());
    EXPECT_EQ(f.DirsBox.list(-2), root.string());
    f.DirsBox.chooseItem(0);
    EXPECT_EQ(f.DirsBox.path(), (root / "surveys").string());   // a click only selects
    f.DirsBox.doubleClickItem(0);
    EXPECT_EQ(f.DirsBox.path(), (root / "surveys" / "old").string());
    // The ".." is resolved before the path is stored, so path() reads back as the plain surveys
    // folder.
    f.DirsBox.setPath((root / "surveys" / "old" / "..").string());
    EXPECT_EQ(f.DirsBox.path(), (root / "surveys").string());
    EXPECT_EQ(log.events, (std::vector<std::string>{"Dirs.Change", "Dirs.Click", "Dirs.Change", "Dirs.Change"}));
    EXPECT_EQ(errorOf([&] { f.DirsBox.setPath((root / "nowhere").string()); }), 76);
}

// A folder double-clicked after it has gone is not opened: the form's PathError handler hears
// of it, and without one the error is raised as for any missing folder.
TEST_F(FileControlsTest, DoubleClickedFolderThatHasGoneIsAPathError) {
    f.DirsBox.setPath((root / "surveys").string());
    ASSERT_EQ(f.DirsBox.list(0), (root / "surveys" / "old").string());
    // Removed behind the list's back: the list still shows the line when it is double-clicked.
    fs::remove(root / "surveys" / "old");
    log.events.clear();
    EXPECT_EQ(errorOf([&] { f.DirsBox.doubleClickItem(0); }), 76);
    f.DirsBox.onPathError = [this] { log.add("Dirs.PathError"); };
    f.DirsBox.setListIndex(-1);
    log.events.clear();
    // With a handler attached nothing is thrown (0), and the double click still counts as handled.
    EXPECT_EQ(errorOf([&] { EXPECT_TRUE(f.DirsBox.doubleClickItem(0)); }), 0);
    EXPECT_EQ(f.DirsBox.path(), (root / "surveys").string());
    EXPECT_EQ(f.DirsBox.listIndex(), 0);   // the selection stays on the folder that has gone
    EXPECT_EQ(log.events, (std::vector<std::string>{"Dirs.Click", "Dirs.PathError"}));
}

// New folder and file lists made after the current folder was removed show the nearest folder
// above it that is there.
TEST(FileLists, NewListsStartAboveARemovedCurrentFolder) {
    survey_testing::TempFolder tmp;
    // The lists' paths are compared as strings, so symbolic links in the temporary folder's path
    // are resolved first.
    const std::string top = fs::canonical(tmp.path()).string();
    tmp.folder("kept");
    std::ofstream(tmp / "Poll.sdb") << "x";
    TestHost host;
    EventLog log;
    // Must come before the form, whose lists pick their starting folder when they are constructed.
    // Both start/here and start are gone, so the nearest folder left is top.
    survey_testing::InRemovedFolder gone(top + "/start/here", top + "/start");
    formOpenfile lists(host, log);
    EXPECT_EQ(lists.DirsBox.path(), top);
    EXPECT_EQ(lists.FileListBox.path(), top);
    ASSERT_EQ(lists.DirsBox.listCount(), 1);
    EXPECT_EQ(lists.DirsBox.list(0), top + "/kept");
    EXPECT_EQ(lists.FileListBox.list(0), "Poll.sdb");
    // A relative folder has no place while the current folder is gone: a missing path.
    EXPECT_EQ(errorOf([&] { lists.DirsBox.setPath("sub"); }), 76);
    // Even "." fails, and the failed calls leave the path at top.
    EXPECT_EQ(errorOf([&] { lists.FileListBox.setPath("."); }), 76);
    EXPECT_EQ(lists.DirsBox.path(), top);
}

// Where the save and open dialogs of the host open: the folder asked for, or the folder of a
// preset save name given in full, moved up to the nearest folder that is there when it has gone;
// with no folder, the current folder, or above it when it has been removed.
TEST(FileDialogStart, OpensInTheNearestFolderThatIsThere) {
    survey_testing::TempFolder tmp;
    const std::string top = fs::canonical(tmp.path()).string();
    const std::string surveys = tmp.folder("surveys");
    // initialFolder and fileName go into the options; folder and offered are the results expected
    // from them.
    struct Case {
        const char* name;
        bool save;
        std::string initialFolder, fileName;
        std::string folder, offered;
    };
    // For "/gone/deeper" both levels are missing, so the start moves up twice, to top. A name with
    // a folder part is split: "surveys/Poll.sdb" under top opens top/surveys and offers
    // "Poll.sdb". The open dialog offers no name, so a pattern such as "*.pos" becomes empty.
    const std::vector<Case> cases = {
        {"save in a folder", true, surveys, "poll.jdb", top + "/surveys", "poll.jdb"},
        {"save, folder gone", true, top + "/gone/deeper", "poll.jdb", top, "poll.jdb"},
        {"save a survey named in full", true, "", surveys + "/Poll.sdb", top + "/surveys", "Poll.sdb"},
        {"save a survey whose folder has gone", true, "", top + "/gone/Poll.sdb", top, "Poll.sdb"},
        {"save below the folder", true, top, "surveys/Poll.sdb", top + "/surveys", "Poll.sdb"},
        {"open in a folder", false, surveys, "*.pos", top + "/surveys", ""},
        {"open, folder gone", false, top + "/surveys/gone", "*.pos", top + "/surveys", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileDialogOptions options;
        options.fileName = c.fileName;
        options.filter = "*.sdb";
        options.initialFolder = c.initialFolder;
        const FileDialogStart start = c.save ? saveDialogStart(options) : openDialogStart(options);
        EXPECT_EQ(start.folder, c.folder);
        EXPECT_EQ(start.fileName, c.offered);
    }
    FileDialogOptions plain;
    plain.fileName = "Poll.sdb";
    // Placed after the table because it changes the current folder of the whole process. With no
    // folder asked for, the start is the nearest one above the removed folder, surveys.
    survey_testing::InRemovedFolder gone(surveys + "/started", surveys + "/started");
    EXPECT_EQ(saveDialogStart(plain).folder, top + "/surveys");
    EXPECT_EQ(saveDialogStart(plain).fileName, "Poll.sdb");
    EXPECT_EQ(openDialogStart({}).folder, top + "/surveys");
}

// A drive letter stands for a folder named by an environment variable. A known drive without one
// gives error 71, an unknown letter 68, and a refused drive leaves both the selection and the log
// as they were.
TEST_F(FileControlsTest, DrivesMapToFoldersAndMissingOnesAreNotReady) {
    EXPECT_EQ(f.DriveDropDown.drive(), "c:");
    EXPECT_EQ(f.DriveDropDown.list(0), "a:");
    EXPECT_EQ(errorOf([&] { f.DriveDropDown.setDrive("a:"); }), 71);
    EXPECT_EQ(errorOf([&] { f.DriveDropDown.setDrive("x:"); }), 68);
    EXPECT_EQ(errorOf([&] { f.DirsBox.setPath("b:"); }), 71);
    EXPECT_EQ(f.DriveDropDown.drive(), "c:");
    EXPECT_TRUE(log.events.empty());

    // The user may pick a drive that is not ready: the Change handler finds out.
    EXPECT_TRUE(f.DriveDropDown.chooseItem(1));
    EXPECT_EQ(f.DriveDropDown.drive(), "b:");

    ::setenv("SURVEY_DRIVE_A", (root / "diskA").c_str(), 1);
    // The variable is looked up at the time of the call, so a drive set after the form was built
    // works at once. The letter may be given in either case and reads back in lower case.
    f.DriveDropDown.setDrive("A:");
    EXPECT_EQ(f.DriveDropDown.drive(), "a:");
    f.DirsBox.setPath("a:");
    EXPECT_EQ(f.DirsBox.path(), (root / "diskA").string());
    // The mapping also runs backwards: a folder under a drive's root reports that drive's letter.
    EXPECT_EQ(driveOfPath(f.DirsBox.path()), "a:");
    f.DirsBox.setPath("c:");
    EXPECT_EQ(f.DirsBox.path(), "/");
    // Backslashes become slashes and the drive becomes its folder. The sub folder does not exist,
    // so the result is not checked against the disk.
    EXPECT_EQ(resolveDrivePath("a:\\sub\\x.sdb"), (root / "diskA").string() + "/sub/x.sdb");
    ::setenv("SURVEY_DRIVE_A", (root / "gone").c_str(), 1);
    // A variable that names a missing folder counts as not ready, just like an unset one.
    EXPECT_EQ(errorOf([&] { f.DriveDropDown.setDrive("a:"); }), 71);
}

}  // namespace
}  // namespace forms::testing
