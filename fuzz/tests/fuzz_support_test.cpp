#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz/fuzz_support.h"

namespace {

enum class Ending { Exit, Crash };

// Runs a process that makes its scratch folder, puts a file in it and ends as `ending` says;
// returns the folder's path.
std::string folderOfChild(Ending ending) {
    int channel[2];
    if (::pipe(channel) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(channel[0]);
        const std::string folder = fuzzing::scratchFolder();
        fuzzing::writeBytes(folder + "/Input.pos", reinterpret_cast<const uint8_t*>("abc"), 3);
        const ssize_t written = ::write(channel[1], folder.data(), folder.size());
        ::close(channel[1]);
        if (written != static_cast<ssize_t>(folder.size())) ::_exit(3);
        switch (ending) {
            case Ending::Exit: std::exit(0);
            case Ending::Crash: ::_exit(77);                  // no exit handler runs
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string folder;
    char buffer[512];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;) folder.append(buffer, static_cast<std::size_t>(n));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return folder;
}

}  // namespace

TEST(FuzzScratchFolder, EachProcessRemovesItsFolderWhenItEnds) {
    const std::string folder = folderOfChild(Ending::Exit);
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.rfind(fuzzing::scratchBase() + "/", 0), 0u) << folder;
    EXPECT_FALSE(std::filesystem::exists(folder)) << folder;
}

TEST(FuzzScratchFolder, AFolderLeftByACrashIsRemovedByTheNextProcess) {
    const std::string crashed = folderOfChild(Ending::Crash);
    ASSERT_FALSE(crashed.empty());
    ASSERT_TRUE(std::filesystem::exists(crashed + "/Input.pos"));   // nothing ran at the crash
    const std::string next = folderOfChild(Ending::Exit);
    EXPECT_NE(next, crashed);
    EXPECT_FALSE(std::filesystem::exists(crashed)) << crashed;
    EXPECT_FALSE(std::filesystem::exists(next)) << next;
}

TEST(FuzzScratchFolder, TheFolderOfARunningProcessIsKept) {
    // This process's own folder stays while it runs, whatever another process cleans up.
    const std::string own = fuzzing::scratchFolder();
    ASSERT_TRUE(std::filesystem::is_directory(own));
    const std::string other = folderOfChild(Ending::Exit);
    EXPECT_TRUE(std::filesystem::is_directory(own));
    EXPECT_FALSE(std::filesystem::exists(other));
}
