/*
 * Checks the system helpers against the real machine: its environment, clock, file system and the
 * running test executable. Cases that depend on files build them in a temporary folder, and cases
 * that depend on variables set them through ScopedEnv objects limited to a block or loop pass.
 * Drive errors are compared by their number, through one shared helper.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <time.h>
#include <unistd.h>

#include "platform/basic/basic_error.h"
#include "platform/system/system.h"
#include "test_support.h"

namespace {

using systest::ScopedEnv;
using systest::TempDir;

TEST(CommandLine, ArgumentsJoinedWithSingleBlanks) {
    // argv[0] is part of each case because commandLine skips it. The last case shows that an empty
    // argument is kept as a second blank in the joined line.
    struct Case { std::vector<const char*> argv; std::string line; };
    const Case cases[] = {
        {{"prog"}, ""},
        {{"prog", "/data/survey.sdb"}, "/data/survey.sdb"},
        {{"prog", "/data/my", "survey.sdb"}, "/data/my survey.sdb"},   // a path split by the shell
        {{"prog", "\"quoted\"", "x"}, "\"quoted\" x"},                  // quotes stay
        {{"prog", "a b", "", "c"}, "a b  c"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sys::commandLine(static_cast<int>(c.argv.size()), c.argv.data()), c.line);
}

TEST(ProgramFolder, IsTheFolderOfTheRunningExecutable) {
    const std::string folder = sys::programFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder[0], '/');
    EXPECT_NE(folder.back(), '/');
    // Ties the test to the name of its own executable: renaming the test program breaks this line,
    // not programFolder.
    EXPECT_TRUE(std::filesystem::exists(folder + "/platform_system_tests"));
}

TEST(AppTitle, NamesOfThePrograms) {
    EXPECT_EQ(sys::appTitle(sys::Program::Tabulon), "Tabulon");
    EXPECT_EQ(sys::appTitle(sys::Program::Quillmark), "Quillmark");
    EXPECT_EQ(sys::appTitle(sys::Program::Vantrel), "Vantrel");
}

TEST(Clock, StampFormats) {
    // One-digit month, day, hour, minute and second show the zero padding, and 3 and 7 reveal a
    // swapped month and day.
    const sys::LocalTime t{2024, 3, 7, 9, 5, 4};
    EXPECT_EQ(sys::stampDate(t), "03-07-2024");
    EXPECT_EQ(sys::stampTime(t), "09:05:04");
    EXPECT_EQ(sys::stampTime(sys::LocalTime{1999, 12, 31, 23, 59, 59}), "23:59:59");
}

TEST(Clock, LocalTimeOfAMoment) {
    sys::LocalTime t;
    {
        ScopedEnv tz("TZ", "UTC0");
        ::tzset();
        // 951782400 is 11016 × 86400, midnight UTC on 2000-02-29. The leap day of a century year
        // also tests the calendar.
        t = sys::localTimeAt(951782400 + 13 * 3600 + 14 * 60 + 15);   // 2000-02-29 13:14:15 UTC
    }
    ::tzset();
    EXPECT_EQ(sys::stampDate(t), "02-29-2000");
    EXPECT_EQ(sys::stampTime(t), "13:14:15");
}

TEST(Clock, NowIsPlausible) {
    const auto t = sys::localNow();
    // Only loose bounds are possible, as the real clock is read; a failed conversion would leave
    // the year at 2000 and be caught here.
    EXPECT_GE(t.year, 2020);
    EXPECT_GE(t.month, 1);
    EXPECT_LE(t.month, 12);
}

TEST(Help, TargetInTheHelpFolder) {
    TempDir dir;
    std::filesystem::create_directory(dir.path() + "/help");
    systest::writeFile(dir.path() + "/help/Vantrel.html", "<html></html>");

    const auto present = sys::helpTarget(dir.path(), "Vantrel");
    EXPECT_EQ(present.file, dir.path() + "/help/Vantrel.html");
    EXPECT_TRUE(present.exists);

    const auto missing = sys::helpTarget(dir.path(), "Tabulon");
    EXPECT_EQ(missing.file, dir.path() + "/help/Tabulon.html");
    EXPECT_FALSE(missing.exists);

    // The root folder must not give a path starting with "//".
    EXPECT_EQ(sys::helpTarget("/", "Quillmark").file, "/help/Quillmark.html");
    // This key leads back to the page created above, so the file does exist; exists is false
    // purely because the key contains a "/".
    EXPECT_FALSE(sys::helpTarget(dir.path(), "../help/Vantrel").exists);
}

TEST(Help, AFolderNamedLikeTheTopicIsNotAHelpFile) {
    TempDir dir;
    // create_directories makes a folder with exactly the name of the page, so a mere test for
    // existence would wrongly succeed.
    std::filesystem::create_directories(dir.path() + "/help/Tabulon.html");
    EXPECT_FALSE(sys::helpTarget(dir.path(), "Tabulon").exists);
}

TEST(DiskFree, ExistingAndMissingFolder) {
    TempDir dir;
    EXPECT_GT(sys::diskFreeBytes(dir.path()), 0ull);
    // 0 stands for a folder that cannot be asked, so a caller cannot tell it from a full disk.
    EXPECT_EQ(sys::diskFreeBytes(dir.path() + "/no such folder"), 0ull);
}

// Passes only when driveRoot throws a BasicError with the given number. A normal return is
// reported as a failure, and an exception of another type is left to the test framework.
void expectDriveError(char letter, int number) {
    try {
        sys::driveRoot(letter);
        ADD_FAILURE() << letter << ": no error";
    } catch (const basic::BasicError& e) {
        EXPECT_EQ(e.number(), number) << letter;
    }
}

TEST(DriveRoot, MappedFolders) {
    TempDir a, b;
    ScopedEnv envA("SURVEY_DRIVE_A", a.path().c_str());
    // A is given without a final "/" and B with one, so both branches of the slash handling are
    // used.
    ScopedEnv envB("SURVEY_DRIVE_B", (b.path() + "/").c_str());
    EXPECT_EQ(sys::driveRoot('a'), a.path() + "/");
    EXPECT_EQ(sys::driveRoot('A'), a.path() + "/");
    EXPECT_EQ(sys::driveRoot('b'), b.path() + "/");   // no doubled "/"
    EXPECT_EQ(sys::driveRoot('c'), "/");
    EXPECT_EQ(sys::driveRoot('C'), "/");
}

// Four ways for a mapped drive to be not ready: no variable, an empty one, a missing folder and a
// plain file. A letter outside a to c gives the other error, whatever the environment holds.
TEST(DriveRoot, NotReady) {
    TempDir dir;
    {
        ScopedEnv unset("SURVEY_DRIVE_A", nullptr);
        expectDriveError('a', basic::err::DiskNotReady);
    }
    {
        ScopedEnv empty("SURVEY_DRIVE_A", "");
        expectDriveError('a', basic::err::DiskNotReady);
    }
    {
        ScopedEnv missing("SURVEY_DRIVE_B", (dir.path() + "/gone").c_str());
        expectDriveError('B', basic::err::DiskNotReady);
    }
    {
        systest::writeFile(dir.path() + "/plain", "x");
        ScopedEnv file("SURVEY_DRIVE_B", (dir.path() + "/plain").c_str());
        expectDriveError('b', basic::err::DiskNotReady);
    }
    expectDriveError('x', basic::err::DeviceUnavailable);
}

TEST(TempFolder, EnvironmentPrecedence) {
    struct Case { const char* temp; const char* tmpdir; std::string folder; };
    const Case cases[] = {
        {"/var/t1", "/var/t2", "/var/t1/"},
        {"/var/t1/", nullptr, "/var/t1/"},
        {nullptr, "/var/t2", "/var/t2/"},
        {"", "/var/t2", "/var/t2/"},          // an empty TEMP counts as unset
        {nullptr, nullptr, "/tmp/"},
    };
    for (const auto& c : cases) {
        // Both variables are set in each pass, so values from the surrounding environment cannot
        // decide a case.
        ScopedEnv temp("TEMP", c.temp);
        ScopedEnv tmpdir("TMPDIR", c.tmpdir);
        EXPECT_EQ(sys::tempFolder(), c.folder);
    }
}

}  // namespace
