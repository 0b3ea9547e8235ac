// Starting outside programs: an argument vector, never a shell; the caller does not wait.
//
// A double fork keeps the started program from ever becoming our zombie: the middle process exits
// at once and is reaped here, the program itself is adopted by init. A close-on-exec pipe tells
// whether exec succeeded: it closes without data on success and carries errno on failure.
#include "platform/system/system.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/basic/basic.h"

namespace sys {

namespace {

// `path` is a file-system (UTF-8) path.
bool isExecutableFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// Only async-signal-safe calls after fork: the programs have threads (Qt), so the child must not
// allocate or take locks before exec.
[[noreturn]] void reportAndExit(int fd, int error) {
    ssize_t ignored = ::write(fd, &error, sizeof error);
    (void)ignored;
    ::_exit(127);
}

}  // namespace

// Windows-1252 in and out, as every path of the programs.
std::string findOnPath(const std::string& cp1252Name) {
    const std::string name = basic::toUtf8(cp1252Name);
    if (name.empty()) return "";
    if (name.find('/') != std::string::npos) return isExecutableFile(name) ? cp1252Name : "";
    const char* env = std::getenv("PATH");
    const std::string path = env ? env : "/usr/local/bin:/usr/bin:/bin";
    std::size_t from = 0;
    for (;;) {
        const std::size_t colon = path.find(':', from);
        const std::string folder = path.substr(from, colon == std::string::npos ? std::string::npos : colon - from);
        const std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + name;   // "" is the current folder
        if (isExecutableFile(candidate)) return basic::fromUtf8(candidate);
        if (colon == std::string::npos) return "";
        from = colon + 1;
    }
}

bool startProgram(const std::string& path, const std::vector<std::string>& args) {
    const std::string found = findOnPath(path);
    if (found.empty()) return false;
    // The program and its arguments reach the system in UTF-8 (a survey path with "é" included).
    const std::string program = basic::toUtf8(found);
    std::vector<std::string> systemArgs;
    systemArgs.reserve(args.size());
    for (const auto& a : args) systemArgs.push_back(basic::toUtf8(a));

    // Everything the child needs is built before fork.
    std::vector<char*> argv;
    argv.reserve(args.size() + 2);
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : systemArgs) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) return false;

    const pid_t middle = ::fork();
    if (middle < 0) {
        ::close(report[0]);
        ::close(report[1]);
        return false;
    }
    if (middle == 0) {
        ::close(report[0]);
        const pid_t child = ::fork();
        if (child < 0) reportAndExit(report[1], errno);
        if (child > 0) ::_exit(0);
        // The started program begins with a clean signal state and its own session, so that
        // closing the survey program does not take it down.
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::signal(SIGPIPE, SIG_DFL);
        ::signal(SIGCHLD, SIG_DFL);
        ::setsid();
        ::execv(argv[0], argv.data());
        reportAndExit(report[1], errno);
    }

    ::close(report[1]);
    int status = 0;
    while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    int childError = 0;
    ssize_t got;
    do {
        got = ::read(report[0], &childError, sizeof childError);
    } while (got < 0 && errno == EINTR);
    ::close(report[0]);
    return got == 0;   // end of file without a report: exec replaced the child
}

std::string findBrowser() { return findOnPath("xdg-open"); }

}  // namespace sys
