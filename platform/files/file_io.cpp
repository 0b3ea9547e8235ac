#include "platform/files/file_io.h"

#include "platform/basic/basic.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <mutex>
#include <vector>

namespace files {

namespace {

struct InjectedFailure {
    long firstOperation;   // operation number at which the failures start
    int number;
    int remaining;
};

// The one mutable state of the file layer: the test hook's operation counter and its plan.
struct FailurePlan {
    std::mutex mutex;
    long operations = 0;
    std::vector<InjectedFailure> failures;
    long stopAt = 0;        // operation number before which the process ends (0: none)
    int stopExitCode = 0;
    std::function<void()> beforeEach;   // run before every operation (a test's pause)
    std::function<void()> beforeFolderSync;   // run before every folder sync
    std::function<void(const std::string&)> beforeListing;   // run before every reading of a folder's names
};

FailurePlan& plan() {
    static FailurePlan p;
    return p;
}

}  // namespace

std::string errorDescription(int number) {
    switch (number) {
        case 52: return "Bad file name or number";
        case 53: return "File not found";
        case 54: return "Bad file mode";
        case 55: return "File already open";
        case 57: return "Device I/O error";
        case 58: return "File already exists";
        case 59: return "Bad record length";
        case 61: return "Disk full";
        case 62: return "Input past end of file";
        case 63: return "Bad record number";
        case 64: return "Bad file name";
        case 67: return "Too many files";
        case 68: return "Device unavailable";
        case 70: return "Permission denied";
        case 71: return "Disk not ready";
        case RenameAcrossDevices: return "Can't rename with different drive";
        case 75: return "Path/File access error";
        case 76: return "Path not found";
        default: return "";
    }
}

basic::BasicError fileError(int number, const std::string& fileName) {
    return basic::BasicError(number, errorDescription(number), fileName);
}

int errorNumberForErrno(int e, const std::string& path) {
    switch (e) {
        case ENOENT:
            return detail::folderExists(detail::parentFolder(path)) ? basic::err::FileNotFound
                                                                     : basic::err::PathNotFound;
        case ENOTDIR:
        case ELOOP: return basic::err::PathNotFound;
        case EBADF: return basic::err::BadFileNameOrNumber;
        case EIO: return basic::err::DeviceIO;
        case EEXIST:
        case ENOTEMPTY: return basic::err::FileAlreadyExists;
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return basic::err::DiskFull;
        case ENAMETOOLONG: return basic::err::BadFileName;
        case EMFILE:
        case ENFILE: return basic::err::TooManyFiles;
        case ENXIO:
        case ENODEV:
        case ENOMEDIUM: return basic::err::DeviceUnavailable;
        case EACCES:
        case EPERM:
        case EAGAIN:
        case ENOLCK: return basic::err::PermissionDenied;
        case EROFS:
        case EISDIR:
        case EBUSY:
        case ETXTBSY: return basic::err::PathFileAccess;
        case EXDEV: return RenameAcrossDevices;
        default: return basic::err::DeviceIO;
    }
}

void injectFailure(int k, int errorNumber, int count) {
    auto& p = plan();
    std::lock_guard lock(p.mutex);
    if (k < 1 || count < 1) return;
    p.failures.push_back({p.operations + k, errorNumber, count});
}

void clearInjectedFailures() {
    auto& p = plan();
    std::lock_guard lock(p.mutex);
    p.failures.clear();
}

void stopBeforeOperation(int k, int exitCode) {
    auto& p = plan();
    std::lock_guard lock(p.mutex);
    p.stopAt = k >= 1 ? p.operations + k : 0;
    p.stopExitCode = exitCode;
}

void beforeEachOperation(std::function<void()> action) {
    auto& p = plan();
    std::lock_guard lock(p.mutex);
    p.beforeEach = std::move(action);
}

void beforeEachFolderSync(std::function<void()> action) {
    auto& p = plan();
    std::lock_guard lock(p.mutex);
    p.beforeFolderSync = std::move(action);
}

void beforeEachListing(std::function<void(const std::string& folder)> action) {
    auto& p = plan();
    std::lock_guard lock(p.mutex);
    p.beforeListing = std::move(action);
}

long operationCount() {
    auto& p = plan();
    std::lock_guard lock(p.mutex);
    return p.operations;
}

namespace detail {

void raise(int number) { throw fileError(number); }

void raiseErrno(int e, const std::string& path) { raise(errorNumberForErrno(e, path)); }

void countOperation() {
    auto& p = plan();
    int number = 0;
    std::function<void()> beforeEach;
    {
        std::lock_guard lock(p.mutex);
        beforeEach = p.beforeEach;
    }
    // Outside the lock: the action may use files itself.
    if (beforeEach) beforeEach();
    {
        std::lock_guard lock(p.mutex);
        const long current = ++p.operations;
        // A kill: nothing of this operation happens, nothing is flushed or closed.
        if (p.stopAt != 0 && current >= p.stopAt) ::_exit(p.stopExitCode);
        for (auto it = p.failures.begin(); it != p.failures.end(); ++it) {
            if (current >= it->firstOperation) {
                number = it->number;
                if (--it->remaining == 0) p.failures.erase(it);
                break;
            }
        }
    }
    if (number != 0) raise(number);
}

void runFolderSyncHook() {
    auto& p = plan();
    std::function<void()> action;
    {
        std::lock_guard lock(p.mutex);
        action = p.beforeFolderSync;
    }
    if (action) action();   // outside the lock: it may throw or use files
}

void runListingHook(const std::string& folder) {
    auto& p = plan();
    std::function<void(const std::string&)> action;
    {
        std::lock_guard lock(p.mutex);
        action = p.beforeListing;
    }
    if (action) action(folder);   // outside the lock: it may use files
}

void checkName(const std::string& path) {
    // "*" and "?" are ordinary characters of a Linux file name: a path names exactly one file.
    if (path.empty() || path.find('\0') != std::string::npos) raise(basic::err::BadFileName);
}

std::string parentFolder(const std::string& path) {
    std::string p = path;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    const auto slash = p.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return p.substr(0, slash);
}

std::string sysPath(const std::string& path) { return basic::toUtf8(path); }

std::string fromSystem(const std::string& name) { return basic::fromUtf8(name); }

bool folderExists(const std::string& folder) {
    struct stat st {};
    // A removed folder that is still the current folder is reached as "." but holds no link.
    return ::stat(sysPath(folder).c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_nlink > 0;
}

namespace {
// Windows-1252 case folding to lower case.
unsigned char foldByte(unsigned char b) {
    if (b >= 'A' && b <= 'Z') return static_cast<unsigned char>(b + 32);
    if (b >= 0xC0 && b <= 0xDE && b != 0xD7) return static_cast<unsigned char>(b + 32);
    switch (b) {
        case 0x8A: return 0x9A;
        case 0x8C: return 0x9C;
        case 0x8E: return 0x9E;
        case 0x9F: return 0xFF;
        default: return b;
    }
}
}  // namespace

int compareNoCase(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int x = foldByte(static_cast<unsigned char>(a[i]));
        const int y = foldByte(static_cast<unsigned char>(b[i]));
        if (x != y) return x - y;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

bool equalsNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && compareNoCase(a, b) == 0;
}

namespace {
struct flock rangeOf(short type, off_t start, off_t length) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = start;
    fl.l_len = length;
    fl.l_pid = 0;   // required for OFD locks
    return fl;
}
}  // namespace

bool setLock(int fd, short type, off_t start, off_t length) {
    struct flock fl = rangeOf(type, start, length);
    while (::fcntl(fd, F_OFD_SETLK, &fl) != 0) {
        const int e = errno;
        if (e == EINTR) continue;
        if (e == EAGAIN || e == EACCES) return false;
        if (e == EINVAL || e == ENOLCK) raise(basic::err::PermissionDenied);   // no OFD locks here
        raiseErrno(e, "");
    }
    return true;
}

bool conflicts(int fd, short type, off_t start, off_t length) {
    struct flock fl = rangeOf(type, start, length);
    while (::fcntl(fd, F_OFD_GETLK, &fl) != 0) {
        const int e = errno;
        if (e == EINTR) continue;
        if (e == EINVAL || e == ENOLCK) raise(basic::err::PermissionDenied);
        raiseErrno(e, "");
    }
    return fl.l_type != F_UNLCK;
}

void raiseNotPlainFile(const std::string& path) { throw fileError(NotAPlainFile, path); }

bool holdsOtherKind(const std::string& path) {
    struct stat st {};
    return ::stat(sysPath(path).c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

namespace {

int openRetryingInterrupts(const char* path, int flags, mode_t permissions) {
    int fd;
    do {
        fd = ::open(path, flags, permissions);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// A plain file another process holds a lease on (as a file server sets one) refuses an open
// without waiting: it is opened again, waiting until the holder gives the lease back, as any other
// program's open waits. The waiting open goes through the very file found to be plain (its
// O_PATH handle), so that a named pipe put in its place meanwhile cannot hold the program.
int openLeasedFile(const std::string& path, int flags, mode_t permissions) {
    const int probe = openRetryingInterrupts(sysPath(path).c_str(), O_PATH | O_CLOEXEC, 0);
    if (probe < 0) return -1;
    struct stat st {};
    if (::fstat(probe, &st) != 0 || !S_ISREG(st.st_mode)) {
        closeFd(probe);
        raiseNotPlainFile(path);
    }
    const std::string self = "/proc/self/fd/" + std::to_string(probe);
    int fd = openRetryingInterrupts(self.c_str(), (flags & ~(O_CREAT | O_EXCL)) | O_CLOEXEC, permissions);
    const int e = errno;
    closeFd(probe);
    if (fd < 0 && e == ENOENT) {
        // No /proc: the name itself, checked once it is open.
        fd = openRetryingInterrupts(sysPath(path).c_str(), (flags & ~(O_CREAT | O_EXCL)) | O_CLOEXEC, permissions);
        if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
            closeFd(fd);
            raiseNotPlainFile(path);
        }
        return fd;
    }
    errno = e;
    return fd;
}

}  // namespace

int openPlainFile(const std::string& path, int flags, mode_t permissions) {
    // Without blocking: a named pipe would otherwise hold the program until something writes to it
    // (or reads from it). The flag is taken off again once the file is known to be a plain one.
    const int fd = openRetryingInterrupts(sysPath(path).c_str(), flags | O_CLOEXEC | O_NONBLOCK, permissions);
    if (fd < 0) {
        const int e = errno;
        if (e == EWOULDBLOCK) return openLeasedFile(path, flags, permissions);
        // A folder, a socket (which cannot be opened at all) and a pipe with no reader (which
        // refuses a writer) are files of the wrong kind, not missing devices or locked files.
        if (holdsOtherKind(path)) raiseNotPlainFile(path);
        errno = e;
        return -1;
    }
    struct stat st {};
    const bool plain = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (!plain) {
        closeFd(fd);
        raiseNotPlainFile(path);
    }
    if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        const int e = errno;
        closeFd(fd);
        raiseErrno(e, path);
    }
    return fd;
}

int openShared(const std::string& path, int flags, Share share) {
    const int fd = openPlainFile(path, flags, 0666);
    if (fd < 0) raiseErrno(errno, path);
    try {
        const short type = share == Share::Exclusive ? F_WRLCK : F_RDLCK;
        if (!setLock(fd, type, ShareSentinel, 1)) raise(basic::err::PathFileAccess);
    } catch (...) {
        closeFd(fd);
        throw;
    }
    return fd;
}

std::string readAt(int fd, off_t offset, std::size_t count) {
    std::string out;
    readAt(fd, offset, count, out);
    return out;
}

void readAt(int fd, off_t offset, std::size_t count, std::string& out) {
    readAvailableAt(fd, offset, count, out);
    out.resize(count, '\0');   // end of file: the rest stays zero
}

std::size_t readAvailableAt(int fd, off_t offset, std::size_t count, std::string& out) {
    out.resize(count);
    out.resize(readAvailableAt(fd, offset, count, out.data()));
    return out.size();
}

std::size_t readAvailableAt(int fd, off_t offset, std::size_t count, char* out) {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::pread(fd, out + done, count - done, offset + static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            raiseErrno(errno, "");
        }
        if (n == 0) break;   // end of file
        done += static_cast<std::size_t>(n);
    }
    return done;
}

void writeAt(int fd, off_t offset, const char* data, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::pwrite(fd, data + done, count - done, offset + static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            raiseErrno(errno, "");
        }
        if (n == 0) raise(basic::err::DiskFull);
        done += static_cast<std::size_t>(n);
    }
}

long long lengthOf(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) raiseErrno(errno, "");
    return static_cast<long long>(st.st_size);
}

bool isFileAt(int fd, const std::string& path) {
    struct stat held {};
    struct stat named {};
    if (::fstat(fd, &held) != 0) raiseErrno(errno, path);
    if (::stat(sysPath(path).c_str(), &named) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return false;
        raiseErrno(errno, path);
    }
    return held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

void syncFd(int fd) {
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) raiseErrno(errno, "");
}

void closeFd(int fd) noexcept {
    if (fd >= 0) ::close(fd);   // closing the description drops its OFD locks
}

ShareGuard::ShareGuard(const std::string& path, bool missingIsError) {
    // Only a plain file is deleted, renamed or replaced: anything else at the name is refused
    // before it is touched, and without waiting on it.
    int fd = openPlainFile(path, O_RDWR, 0);
    bool writable = true;
    if (fd < 0 && (errno == EACCES || errno == EPERM)) {
        // No write permission: the check can still be made, though not held.
        fd = openPlainFile(path, O_RDONLY, 0);
        writable = false;
    }
    if (fd < 0) {
        if (errno == ENOENT && !missingIsError) return;
        raiseErrno(errno, path);
    }
    try {
        const bool free = writable ? setLock(fd, F_WRLCK, ShareSentinel, 1)
                                   : !conflicts(fd, F_WRLCK, ShareSentinel, 1);
        if (!free) raise(basic::err::PathFileAccess);
    } catch (...) {
        closeFd(fd);
        throw;
    }
    fd_ = fd;
}

ShareGuard::~ShareGuard() { closeFd(fd_); }

}  // namespace detail
}  // namespace files
