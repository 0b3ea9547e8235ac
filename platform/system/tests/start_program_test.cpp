/*
 * Runs real processes through sys::startProgram and checks what reached them. A small shell
 * script, written into a temporary folder, records its arguments in a file beside itself; the
 * tests poll for that file because startProgram does not wait for the program. The remaining cases
 * cover refused starts, leftover children and the search along PATH.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/system/system.h"
#include "test_support.h"

namespace {

using systest::ScopedEnv;
using systest::TempDir;

// A program that writes its arguments, one a line, to "<its own path>.out" (complete when seen).
const char* RecorderScript =
    "#!/bin/sh\n"
    "PATH=/usr/bin:/bin\n"
    "out=\"$0.out\"\n"
    ": > \"$out.part\"\n"
    "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$out.part\"; done\n"
    "mv \"$out.part\" \"$out\"\n";

// Sets the mode after writing, since a newly created file has no execute bit. Returns the path so
// that a test can create and name the script in one step.
std::string makeExecutable(const std::string& path, const std::string& content, mode_t mode = 0755) {
    systest::writeFile(path, content);
    ::chmod(path.c_str(), mode);
    return path;
}

// Waits (a real process runs) for the recorder's output and returns its lines.
std::vector<std::string> recordedArguments(const std::string& script) {
    const std::string out = script + ".out";
    // Polls up to 1000 times at 10 ms, about ten seconds. If the file never appears, the open
    // below fails and an empty list comes back, which shows up in the caller's comparison.
    for (int i = 0; i < 1000 && !std::filesystem::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(out);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The folder name contains a blank on purpose, so each test that starts a script from it also
// covers a program path with a blank.
class StartProgram : public testing::Test {
protected:
    TempDir dir;
    std::string folder() const { return dir.path() + "/program folder"; }
    void SetUp() override { std::filesystem::create_directory(folder()); }
};

TEST_F(StartProgram, PathWithBlanksArrivesAsOneArgument) {
    const auto script = makeExecutable(folder() + "/zentconv", RecorderScript);
    // Two blanks in a row: splitting the path and joining it again with single blanks would not
    // restore it.
    const std::string survey = dir.path() + "/my  surveys/Customer Survey.sdb";
    ASSERT_TRUE(sys::startProgram(script, {survey}));
    EXPECT_EQ(recordedArguments(script), std::vector<std::string>{survey});
}

TEST_F(StartProgram, NoShellInterpretsTheArguments) {
    const auto script = makeExecutable(folder() + "/record", RecorderScript);
    const std::string marker = dir.path() + "/pwned";
    // Each argument is something a shell would act on: a command separator, two forms of command
    // substitution and a wildcard. They must arrive letter for letter, and the marker file must
    // not come into being.
    const std::vector<std::string> args = {"x; touch " + marker, "$(touch " + marker + ")", "`id`", "*"};
    ASSERT_TRUE(sys::startProgram(script, args));
    EXPECT_EQ(recordedArguments(script), args);
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST_F(StartProgram, FailuresToStartAreReported) {
    EXPECT_FALSE(sys::startProgram(folder() + "/missing", {"a"}));
    EXPECT_FALSE(sys::startProgram(folder(), {}));   // a folder
    // Mode 0644 leaves out the execute bit, so findOnPath turns the file down before any fork.
    const auto plain = makeExecutable(folder() + "/not-executable", RecorderScript, 0644);
    EXPECT_FALSE(sys::startProgram(plain, {}));
    // executable bit set, but exec refuses the content: only the report pipe can tell
    const auto garbage = makeExecutable(folder() + "/garbage", std::string("\x7f" "ELF\x01\x01\x01garbage", 14));
    EXPECT_FALSE(sys::startProgram(garbage, {}));
    const auto badInterpreter = makeExecutable(folder() + "/bad-interpreter", "#!/no/such/interpreter\n");
    EXPECT_FALSE(sys::startProgram(badInterpreter, {}));
    EXPECT_FALSE(sys::startProgram("", {}));
}

TEST_F(StartProgram, LeavesNoChildBehind) {
    const auto script = makeExecutable(folder() + "/record", RecorderScript);
    ASSERT_TRUE(sys::startProgram(script, {"one"}));
    EXPECT_FALSE(sys::startProgram(folder() + "/missing", {}));
    // Waiting for the output makes sure the program has really run before children are counted.
    recordedArguments(script);
    int status = 0;
    errno = 0;
    // With no child at all, waitpid gives -1 and ECHILD. A running child would give 0 and an
    // unreaped one its process id, so this covers both the successful and the failed start.
    EXPECT_EQ(::waitpid(-1, &status, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST_F(StartProgram, NameWithoutFolderIsLookedUpOnPath) {
    const auto script = makeExecutable(folder() + "/recorder-on-path", RecorderScript);
    // The first PATH entry does not exist, so the search has to go on to the second. The script
    // sets its own PATH and therefore still finds mv.
    ScopedEnv path("PATH", (dir.path() + "/empty:" + folder()).c_str());
    EXPECT_EQ(sys::findOnPath("recorder-on-path"), script);
    EXPECT_EQ(sys::findOnPath("no-such-program"), "");
    ASSERT_TRUE(sys::startProgram("recorder-on-path", {"a b"}));
    EXPECT_EQ(recordedArguments(script), std::vector<std::string>{"a b"});
}

TEST_F(StartProgram, BrowserIsTheDesktopOpenerOnPath) {
    {
        // PATH holds only the test folder, which keeps an xdg-open installed on the machine out of
        // the result.
        ScopedEnv path("PATH", folder().c_str());
        EXPECT_EQ(sys::findBrowser(), "");
    }
    const auto opener = makeExecutable(folder() + "/xdg-open", RecorderScript);
    ScopedEnv path("PATH", folder().c_str());
    EXPECT_EQ(sys::findBrowser(), opener);
    const std::string page = dir.path() + "/web survey/page 1.htm";
    EXPECT_TRUE(sys::startProgram(sys::findBrowser(), {page}));
    EXPECT_EQ(recordedArguments(opener), std::vector<std::string>{page});
}

}  // namespace
