// The process's current folder: ChDir, CurDir, and where a list of it starts when it has been
// removed since the program went into it.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "platform/files/file_io.h"
#include "platform/files/files.h"

namespace files {

using namespace detail;

namespace {

// The current folder in the system's spelling; "" with `error` set when getcwd cannot give it.
std::string systemCurrentFolder(int& error) {
    std::string buffer(4096, '\0');
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE) {
            error = errno;
            return {};
        }
        buffer.resize(buffer.size() * 2);
    }
    buffer.resize(std::char_traits<char>::length(buffer.c_str()));
    error = 0;
    return buffer;
}

// The text of the link /proc/self/cwd ("" when it cannot be read).
std::string currentFolderLink() {
    std::string buffer(4096, '\0');
    while (true) {
        const ssize_t n = ::readlink("/proc/self/cwd", buffer.data(), buffer.size());
        if (n < 0) return {};
        if (static_cast<std::size_t>(n) < buffer.size()) {
            buffer.resize(static_cast<std::size_t>(n));
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
}

// Where the current folder is or was, in the system's spelling; "" when that cannot be told.
std::string knownCurrentFolder() {
    int error = 0;
    std::string folder = systemCurrentFolder(error);
    if (error == 0) return folder;
    if (error != ENOENT) return {};
    const char* pwd = std::getenv("PWD");
    return removedFolderPath(currentFolderLink(), pwd ? pwd : "");
}

// Absolute, "." and ".." resolved, no trailing "/" but on the root.
std::string normalAbsolute(const std::string& path) {
    std::string s = std::filesystem::path(path).lexically_normal().string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

// A folder a dialog can list: it is there and may be read and entered (system spelling).
bool listable(const std::string& systemPath) {
    struct stat st {};
    return ::stat(systemPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
           ::access(systemPath.c_str(), R_OK | X_OK) == 0;
}

// `path` (absolute, system spelling) or the nearest folder above it that can be listed; "" when
// none can.
std::string nearestListable(std::string path) {
    while (true) {
        if (listable(path)) return path;
        if (path == "/") return {};
        const auto slash = path.rfind('/');
        path = slash == 0 ? "/" : path.substr(0, slash);
    }
}

}  // namespace

std::string wholePath(const std::string& path) {
    if (path.empty() || path.front() == '/') return path;
    const std::string here = knownCurrentFolder();
    if (here.empty()) return path;
    return fromSystem(normalAbsolute(here + "/" + sysPath(path)));
}

void changeFolder(const std::string& folder) {
    if (folder.empty() || folder.find('\0') != std::string::npos) raise(basic::err::BadFileName);
    if (::chdir(sysPath(folder).c_str()) != 0) {
        const int e = errno;
        raise(e == ENOENT || e == ENOTDIR ? basic::err::PathNotFound : errorNumberForErrno(e, folder));
    }
}

std::string currentFolder() {
    int error = 0;
    const std::string folder = systemCurrentFolder(error);
    // Removed since the program went into it: a folder of the path that is not there.
    if (error == ENOENT) raise(basic::err::PathNotFound);
    if (error != 0) raiseErrno(error, ".");
    return fromSystem(folder);
}

std::string removedFolderPath(std::string_view link, std::string_view pwd) {
    constexpr std::string_view removed = " (deleted)";
    if (link.empty() || link.front() != '/') return {};
    // A removed folder: the kernel names it by the path it had, after any rename of the folders
    // above it, and marks it.
    if (link.size() > removed.size() && link.ends_with(removed))
        return std::string(link.substr(0, link.size() - removed.size()));
    // Not removed, yet out of reach: its file system was taken away, and the link names the folder
    // inside that file system only. $PWD names where it was when its end is that very path; a
    // $PWD that does not (unset, or left behind by a change of folder) tells nothing.
    if (pwd.empty() || pwd.front() != '/') return {};
    std::string where = normalAbsolute(std::string(pwd));
    if (link == "/" || where.ends_with(link)) return where;
    return {};
}

bool folderListable(const std::string& folder) { return !folder.empty() && listable(sysPath(folder)); }

std::string homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home == '/' && listable(home))
        return fromSystem(normalAbsolute(home));
    std::string buffer(16384, '\0');
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/' && listable(found->pw_dir))
        return fromSystem(normalAbsolute(found->pw_dir));
    return "/";
}

std::string listingFolder(const std::string& folder) {
    std::string wanted = sysPath(folder);
    if (wanted.empty() || wanted.front() != '/') {
        const std::string base = knownCurrentFolder();
        if (base.empty()) return homeFolder();
        wanted = wanted.empty() ? base : base + "/" + wanted;
    }
    const std::string found = nearestListable(normalAbsolute(wanted));
    return found.empty() ? homeFolder() : fromSystem(found);
}

}  // namespace files
