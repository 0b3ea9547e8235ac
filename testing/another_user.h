#pragma once
// For tests of two users sharing a survey folder: the tests run as root, and a child process
// becomes another user (nobody). With the usual umask each user's files are then read-only for
// the other, while the folder is writable for both: a common set-up of a group folder.
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "testing/child_processes.h"

namespace survey_testing {

inline constexpr uid_t AnotherUser = 65534;    // nobody
inline constexpr gid_t AnotherGroup = 65534;   // nogroup

// Whether this process can start a program of another user (it runs as root).
inline bool canActAsAnotherUser() { return ::geteuid() == 0; }

// In a child process: becomes the other user, with the umask 022. False when that failed.
inline bool becomeAnotherUser() {
    ::umask(022);
    return ::setgroups(0, nullptr) == 0 && ::setgid(AnotherGroup) == 0 && ::setuid(AnotherUser) == 0 &&
           ::geteuid() == AnotherUser;
}

// Makes `folder` writable for every user, and this process's files read-only for the others
// (umask 022), until the scope ends.
class SharedFolderScope {
public:
    explicit SharedFolderScope(const std::string& folder) : oldMask_(::umask(022)) {
        std::filesystem::permissions(folder, std::filesystem::perms::all);
    }
    ~SharedFolderScope() { ::umask(oldMask_); }
    SharedFolderScope(const SharedFolderScope&) = delete;
    SharedFolderScope& operator=(const SharedFolderScope&) = delete;

private:
    mode_t oldMask_;
};

// Whether the other user can write in `folder` (every folder above it lets that user through).
inline bool anotherUserWritesIn(const std::string& folder) {
    return exitCodeOfChild([&] {
               if (!becomeAnotherUser()) return 1;
               return ::access(folder.c_str(), W_OK | X_OK) == 0 ? 0 : 2;
           }) == 0;
}

}  // namespace survey_testing
