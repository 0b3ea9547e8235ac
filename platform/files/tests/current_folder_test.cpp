// The current folder after it has been removed: CurDir and relative names fail as a missing path,
// and a list of it starts in the nearest folder above it that is there, else in the home folder.
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/files/files.h"
#include "platform/files/tests/temp_folder.h"
#include "platform/testing/error_of.h"
#include "testing/removed_current_folder.h"
#include "testing/scoped_env.h"

namespace files {
namespace {

using survey_testing::InRemovedFolder;
using test_support::errorOf;
using testing::TempFolder;

namespace fs = std::filesystem;

using survey_testing::ScopedEnv;

// The program went into a folder that was removed afterwards, alone or with the folders above it:
// a list of the current folder, or of a folder named relative to it, starts in the nearest folder
// above that is there; the current folder itself is a missing path (76), and so is a relative name
// opened there, rather than a file somewhere else.
TEST(ListingFolder, ARemovedCurrentFolderListsFromTheNearestFolderAbove) {
    struct Case {
        const char* name;
        const char* removed;   // the folder removed, the current one "a/b/c" or one above it
        const char* nearest;   // where a list starts
    };
    const Case cases[] = {
        {"folder removed", "a/b/c", "a/b"},
        {"parent removed too", "a/b", "a"},
        {"every folder of the test removed", "a", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder tmp;
        const std::string top = fs::canonical(tmp.path()).string();
        const std::string nearest = *c.nearest ? top + "/" + c.nearest : top;
        {
            InRemovedFolder gone(top + "/a/b/c", top + "/" + c.removed);
            EXPECT_EQ(listingFolder(), nearest);
            EXPECT_EQ(listingFolder("sub/deeper"), nearest);
            EXPECT_EQ(listingFolder(top + "/a/b/c/sub"), nearest);   // a folder inside it, named in full
            EXPECT_EQ(errorOf([] { currentFolder(); }), 76);
            RecordFile f;
            EXPECT_EQ(errorOf([&] { f.open("Poll.sdb", 16); }), 76);
            EXPECT_FALSE(fs::exists(nearest + "/Poll.sdb"));
            EXPECT_EQ(errorOf([] { kill("Poll.sdb"); }), 76);
        }
        // In place, a folder is listed from itself, a missing one from the nearest above it.
        EXPECT_EQ(listingFolder(top), top);
        EXPECT_EQ(listingFolder(top + "/x/y/"), top);
        EXPECT_EQ(listingFolder(top + "/./x/../"), top);
    }
}

// What the system tells of a current folder that getcwd cannot give: the kernel marks a removed
// folder, and names one whose file system was taken away by its path inside that file system,
// where $PWD, ending with that path, tells where it was.
TEST(ListingFolder, PathOfARemovedCurrentFolder) {
    struct Case {
        const char* link;
        const char* pwd;
        const char* path;
    };
    const Case cases[] = {
        {"/home/ann/surveys (deleted)", "/home/ann/surveys", "/home/ann/surveys"},
        {"/home/ann/renamed/surveys (deleted)", "/home/ann/surveys", "/home/ann/renamed/surveys"},
        {"/home/ann/surveys (deleted)", "", "/home/ann/surveys"},
        {"/ (deleted)", "", "/"},
        {"/data", "/media/ann/STICK/data", "/media/ann/STICK/data"},
        {"/data", "/media/ann/STICK/data/", "/media/ann/STICK/data"},
        {"/", "/media/ann/STICK", "/media/ann/STICK"},
        {"/data", "/media/ann/STICKdata", ""},   // not the same folder
        {"/data", "/home/ann", ""},              // $PWD left behind by a change of folder
        {"/data", "", ""},
        {"/data", "relative/data", ""},
        {"", "/home/ann", ""},
        {"(unreachable)/data", "/media/data", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.link) + " | " + c.pwd);
        EXPECT_EQ(removedFolderPath(c.link, c.pwd), c.path);
    }
}

// A current folder whose drive was taken away (its file system detached, the folder it was
// mounted on removed) lists from the nearest folder above where $PWD says it was; where nothing
// tells where it was, from the home folder. Mounting needs a mount namespace of its own: the
// test runs in a child process and is skipped where the system refuses one.
TEST(ListingFolder, ADriveTakenAwayListsAboveWhereItWasElseFromHome) {
    TempFolder tmp;
    const std::string top = fs::canonical(tmp.path()).string();
    const std::string home = top + "/home";
    const std::string drive = top + "/media/stick";
    fs::create_directories(home);
    struct Case {
        const char* name;
        std::optional<std::string> pwd;
        std::string listed;
    };
    const Case cases[] = {
        {"$PWD where it was", drive + "/surveys", top + "/media"},
        {"nothing tells where it was", std::nullopt, home},
        {"$PWD left behind elsewhere", top, home},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::create_directories(drive);
        int pipe[2];
        ASSERT_EQ(::pipe(pipe), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipe[0]);
            auto answer = [&](const std::string& text) {
                (void)!::write(pipe[1], text.data(), text.size());
                ::_exit(0);
            };
            if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::mount("stick", drive.c_str(), "tmpfs", 0, nullptr) != 0)
                answer("skip");
            ::mkdir((drive + "/surveys").c_str(), 0755);
            if (::chdir((drive + "/surveys").c_str()) != 0 || ::umount2(drive.c_str(), MNT_DETACH) != 0 ||
                ::rmdir(drive.c_str()) != 0)
                answer("set-up failed");
            ScopedEnv pwd("PWD", c.pwd);
            ScopedEnv homeVariable("HOME", home);
            answer(listingFolder());
        }
        ::close(pipe[1]);
        std::string got;
        char buffer[512];
        for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;) got.append(buffer, static_cast<std::size_t>(n));
        ::close(pipe[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (got == "skip") GTEST_SKIP() << "no mount namespace of its own here";
        EXPECT_EQ(got, c.listed);
    }
}

// The home folder is $HOME while it can be listed, else the account's.
TEST(ListingFolder, HomeFolderIsHomeWhileItIsThere) {
    TempFolder tmp;
    {
        ScopedEnv home("HOME", tmp.path());
        EXPECT_EQ(homeFolder(), tmp.path());
    }
    ScopedEnv home("HOME", tmp / "gone");
    const std::string account = homeFolder();
    EXPECT_NE(account, tmp / "gone");
    EXPECT_TRUE(folderListable(account));
}

}  // namespace
}  // namespace files
