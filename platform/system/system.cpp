// Program folder, command line, clock, help target, disks and folders.
#include "platform/system/system.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/basic/basic.h"
#include "platform/basic/basic_error.h"

namespace sys {

namespace {

// Paths are Windows-1252 here and UTF-8 on the file system; names from the system are converted.
bool isFolder(const std::string& path) {
    // stat follows symbolic links, so a link to a folder counts as a folder; a path that cannot be
    // examined counts as none.
    struct stat st {};
    return ::stat(basic::toUtf8(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isFile(const std::string& path) {
    struct stat st {};
    return ::stat(basic::toUtf8(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Adds the separator only when it is missing: "/a" and "/a/" both give "/a/", and an empty folder
// gives "/".
std::string withSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

// A variable that is set but empty counts as unset. The pointer refers to the environment itself,
// so copy the text before changing the environment.
const char* envValue(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}

}  // namespace

std::string appTitle(Program program) {
    switch (program) {
        case Program::Tabulon: return "Tabulon";
        case Program::Quillmark: return "Quillmark";
        case Program::Vantrel: return "Vantrel";
    }
    return "";
}

std::string programFolder() {
    std::string exe(4096, '\0');
    // readlink writes no terminating NUL; its return value is the only length there is. A result
    // that fills the whole buffer may be cut short, so it is treated like a failure.
    const ssize_t n = ::readlink("/proc/self/exe", exe.data(), exe.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= exe.size()) {
        // No /proc: the current folder is the best remaining guess.
        char* cwd = ::getcwd(nullptr, 0);
        std::string folder = cwd ? cwd : ".";
        std::free(cwd);
        return basic::fromUtf8(folder);
    }
    exe.resize(static_cast<std::size_t>(n));
    exe = basic::fromUtf8(exe);
    // "/opt/x/prog" gives "/opt/x". For "/prog" the slash is at 0 and is itself the folder, hence
    // the separate case.
    const auto slash = exe.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return exe.substr(0, slash);
}

std::string commandLine(int argc, const char* const* argv) {
    std::string line;
    // Starts at 1 to leave out the program name. The blank goes in by position, not by content, so
    // an empty argument still leaves its two neighbouring blanks.
    for (int i = 1; i < argc; ++i) {
        if (i > 1) line += ' ';
        if (argv[i]) line += basic::fromUtf8(argv[i]);
    }
    return line;
}

LocalTime localTimeAt(std::time_t t) {
    std::tm tm {};
    LocalTime lt;
    // A moment that cannot be converted yields the defaults of LocalTime, 2000-01-01 00:00:00.
    if (::localtime_r(&t, &tm) == nullptr) return lt;
    lt.year = tm.tm_year + 1900;
    lt.month = tm.tm_mon + 1;
    lt.day = tm.tm_mday;
    lt.hour = tm.tm_hour;
    lt.minute = tm.tm_min;
    lt.second = tm.tm_sec;
    return lt;
}

LocalTime localNow() { return localTimeAt(std::time(nullptr)); }

std::string stampDate(const LocalTime& t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", t.month, t.day, t.year);
    return buf;
}

std::string stampTime(const LocalTime& t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour, t.minute, t.second);
    return buf;
}

HelpRequest helpTarget(const std::string& programFolder, const std::string& key) {
    HelpRequest request;
    std::string folder = programFolder;
    // Dropping the final "/" avoids a doubled one; for the root folder it leaves "", so the path
    // starts at "/help/".
    if (!folder.empty() && folder.back() == '/') folder.pop_back();
    request.file = folder + "/help/" + key + ".html";
    // A key is a plain name; one that reaches outside the help folder is never shown.
    const bool plainKey = !key.empty() && key.find('/') == std::string::npos && key != "." && key != "..";
    request.exists = plainKey && isFile(request.file);
    return request;
}

unsigned long long diskFreeBytes(const std::string& folder) {
    struct statvfs fs {};
    if (::statvfs(basic::toUtf8(folder).c_str(), &fs) != 0) return 0;
    // f_bavail counts the blocks open to ordinary users, in units of f_frsize. Both are widened
    // before multiplying so that large disks do not overflow a narrower type.
    return static_cast<unsigned long long>(fs.f_bavail) * static_cast<unsigned long long>(fs.f_frsize);
}

std::string driveRoot(char letter) {
    const char* variable = nullptr;
    switch (letter) {
        case 'a': case 'A': variable = "SURVEY_DRIVE_A"; break;
        case 'b': case 'B': variable = "SURVEY_DRIVE_B"; break;
        case 'c': case 'C': return "/";
        default:
            throw basic::BasicError(basic::err::DeviceUnavailable,
                                    std::string("Device unavailable (drive ") + letter + ":)");
    }
    const char* folder = envValue(variable);
    // Unset variable, missing folder and plain file all end in the same error, before any path is
    // returned.
    if (!folder || !isFolder(basic::fromUtf8(folder))) throw basic::BasicError(basic::err::DiskNotReady, "Disk not ready");
    return withSlash(basic::fromUtf8(folder));
}

std::string tempFolder() {
    if (const char* t = envValue("TEMP")) return withSlash(t);
    if (const char* t = envValue("TMPDIR")) return withSlash(t);
    return "/tmp/";
}

}  // namespace sys
