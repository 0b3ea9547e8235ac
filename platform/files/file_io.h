#pragma once
// Low-level pieces shared by the file classes and the folder operations: error raising, the
// test-hook operation counter, name checks, open-file-description locks and full reads/writes.
// Internal to platform/files.
#include <fcntl.h>
#include <sys/types.h>

#include <cstddef>
#include <string>

#include "platform/files/files.h"

namespace files::detail {

[[noreturn]] void raise(int number);
[[noreturn]] void raiseErrno(int errnoValue, const std::string& path);

// The name a file operation uses: as spelt, or the existing spelling in another case.
std::string spelt(const std::string& path, Spelling spelling);

// Counts one file operation and throws when an injected failure is due.
void countOperation();
// Runs the test hook's action before a folder sync (see beforeEachFolderSync).
void runFolderSyncHook();
// Runs the test hook's action before the names of `folder` are read (see beforeEachListing).
void runListingHook(const std::string& folder);

// Refuses an empty name and a NUL byte (64). Every other character, "*" and "?" included, is
// part of the name as it stands: only the file lists take a name as a pattern.
void checkName(const std::string& path);

// Paths are Windows-1252 inside the programs and UTF-8 on the Linux file system: every system
// call takes sysPath(path), and every name read from the system comes back through fromSystem.
std::string sysPath(const std::string& path);
std::string fromSystem(const std::string& name);

// Folder part of a path ("." when it has none).
std::string parentFolder(const std::string& path);
bool folderExists(const std::string& folder);

// A case-insensitive byte comparison in the Windows-1252 code page.
bool equalsNoCase(const std::string& a, const std::string& b);
int compareNoCase(const std::string& a, const std::string& b);

// Throws the error of a name that is not a plain file (NotAPlainFile), naming it.
[[noreturn]] void raiseNotPlainFile(const std::string& path);
// True when something that is not a plain file (a folder, a named pipe, a socket, a device) takes
// `path` (already resolved).
bool holdsOtherKind(const std::string& path);

// Opens `path` (already resolved) with `flags`, never waiting on something that is not a plain
// file: a folder, a named pipe, a socket or a device is refused at once with NotAPlainFile and
// left as it was. A plain file opens as an ordinary open does (waiting while another process's
// lease on it is given back). Any other failure returns -1 with errno set.
int openPlainFile(const std::string& path, int flags, mode_t permissions);

// Opens `path` (already resolved) as openPlainFile does and takes the share lock: a read lock on the sentinel
// byte for a shared open, a write lock for an exclusive one. Conflict → 75; a file system without
// OFD locks → 70; other failures by errno. Returns the descriptor.
int openShared(const std::string& path, int flags, Share share);

// Non-blocking OFD lock (F_RDLCK, F_WRLCK or F_UNLCK). Returns false on a conflict; throws 70 when
// the file system offers no OFD locks, other failures by errno.
bool setLock(int fd, short type, off_t start, off_t length);
// True when another open file description holds a lock that conflicts with `type` on the range.
bool conflicts(int fd, short type, off_t start, off_t length);

// Reads up to `count` bytes at `offset`; the part beyond the end stays zero.
std::string readAt(int fd, off_t offset, std::size_t count);
void readAt(int fd, off_t offset, std::size_t count, std::string& out);
// The same, without the zeros: `out` ends with the last byte read. Returns its size.
std::size_t readAvailableAt(int fd, off_t offset, std::size_t count, std::string& out);
std::size_t readAvailableAt(int fd, off_t offset, std::size_t count, char* out);
void writeAt(int fd, off_t offset, const char* data, std::size_t count);
long long lengthOf(int fd);
// Whether `fd` is the file that `path` names now (device and inode); false when the name is gone.
bool isFileAt(int fd, const std::string& path);
void syncFd(int fd);
void closeFd(int fd) noexcept;

// Holds the sentinel write lock of a file while it is deleted, renamed or overwritten: the share
// check of Kill, Name, replace and FileCopy. An absent file gives an empty guard.
class ShareGuard {
public:
    // missingIsError: throw 53/76 for a missing file instead of returning an empty guard.
    ShareGuard(const std::string& path, bool missingIsError);
    ~ShareGuard();
    ShareGuard(const ShareGuard&) = delete;
    ShareGuard& operator=(const ShareGuard&) = delete;
    bool present() const { return fd_ >= 0; }
    int fd() const { return fd_; }

private:
    int fd_ = -1;
};

}  // namespace files::detail
