// The drive, folder and file lists over a temporary folder tree.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/forms/tests/event_log_form.h"
#include "platform/testing/error_of.h"
#include "platform/testing/test_host.h"

namespace forms::testing {
namespace {

using test_support::errorOf;

namespace fs = std::filesystem;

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
    forms::FileListBox FileListBox{*this, "FileListBox"};
    DirListBox DirsBox{*this, "DirsBox"};
    DriveListBox DriveDropDown{*this, "DriveDropDown"};
};

class FileControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("forms_files_" + std::to_string(::getpid()));
        fs::create_directories(root / "surveys" / "old");
        fs::create_directories(root / "diskA");
        for (const char* n : {"a.sdb", "B.SDB", "notes.txt"}) std::ofstream(root / "surveys" / n) << "x";
        saved = std::getenv("SURVEY_DRIVE_A") ? std::getenv("SURVEY_DRIVE_A") : "";
        ::unsetenv("SURVEY_DRIVE_A");
        ::unsetenv("SURVEY_DRIVE_B");
        f.load();
        f.show();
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
    formOpenfile f{host, log};
};

TEST_F(FileControlsTest, FileListFollowsPathAndPattern) {
    f.FileListBox.setPattern("*.sdb");
    f.FileListBox.setPath((root / "surveys").string());
    EXPECT_EQ(f.FileListBox.listCount(), 2);
    EXPECT_EQ(f.FileListBox.list(0), "a.sdb");
    EXPECT_EQ(f.FileListBox.list(1), "B.SDB");
    EXPECT_EQ(f.FileListBox.list(2), "");
    f.FileListBox.setPattern("*.txt;*.sdb");
    EXPECT_EQ(f.FileListBox.listCount(), 3);
    f.FileListBox.setPath((root / "surveys").string());   // unchanged: no event
    f.FileListBox.doubleClickItem(0);
    EXPECT_EQ(f.FileListBox.fileName(), "a.sdb");
    EXPECT_EQ(log.events, (std::vector<std::string>{"Files.PatternChange", "Files.PathChange",
                                                     "Files.PatternChange", "Files.Click", "Files.DblClick"}));
    EXPECT_EQ(errorOf([&] { f.FileListBox.setPath((root / "nowhere").string()); }), 76);
}

TEST_F(FileControlsTest, FolderListOpensAFolderOnDoubleClick) {
    f.DirsBox.setPath((root / "surveys").string());
    EXPECT_EQ(f.DirsBox.path(), (root / "surveys").string());
    EXPECT_EQ(f.DirsBox.listCount(), 1);
    EXPECT_EQ(f.DirsBox.list(0), (root / "surveys" / "old").string());
    EXPECT_EQ(f.DirsBox.list(-1), (root / "surveys").string());
    EXPECT_EQ(f.DirsBox.list(-2), root.string());
    f.DirsBox.chooseItem(0);
    EXPECT_EQ(f.DirsBox.path(), (root / "surveys").string());   // a click only selects
    f.DirsBox.doubleClickItem(0);
    EXPECT_EQ(f.DirsBox.path(), (root / "surveys" / "old").string());
    f.DirsBox.setPath((root / "surveys" / "old" / "..").string());
    EXPECT_EQ(f.DirsBox.path(), (root / "surveys").string());
    EXPECT_EQ(log.events, (std::vector<std::string>{"Dirs.Change", "Dirs.Click", "Dirs.Change", "Dirs.Change"}));
    EXPECT_EQ(errorOf([&] { f.DirsBox.setPath((root / "nowhere").string()); }), 76);
}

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
    f.DriveDropDown.setDrive("A:");
    EXPECT_EQ(f.DriveDropDown.drive(), "a:");
    f.DirsBox.setPath("a:");
    EXPECT_EQ(f.DirsBox.path(), (root / "diskA").string());
    EXPECT_EQ(driveOfPath(f.DirsBox.path()), "a:");
    f.DirsBox.setPath("c:");
    EXPECT_EQ(f.DirsBox.path(), "/");
    EXPECT_EQ(resolveDrivePath("a:\\sub\\x.sdb"), (root / "diskA").string() + "/sub/x.sdb");
    ::setenv("SURVEY_DRIVE_A", (root / "gone").c_str(), 1);
    EXPECT_EQ(errorOf([&] { f.DriveDropDown.setDrive("a:"); }), 71);
}

}  // namespace
}  // namespace forms::testing
