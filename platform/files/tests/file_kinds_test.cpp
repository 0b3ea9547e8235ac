// Names that are not plain files (a named pipe, a socket, a device, a folder): every open, copy,
// delete and rename refuses them at once and leaves them as they were.
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/files/files.h"
#include "platform/files/tests/temp_folder.h"
#include "platform/testing/error_of.h"

namespace files {
namespace {

using testing::readBytes;
using testing::TempFolder;
using testing::writeBytes;
using test_support::errorOf;

// Runs `step` in a child process that may take at most two seconds; the child's exit code is the
// error number the step raised (0: none), -1 when it hung or ended otherwise.
int errorInChild(const std::function<void()>& step) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::alarm(2);   // a step that waits on the name ends here, killed by the signal
        ::_exit(errorOf(step) & 0xFF);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool makeSocket(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (fd < 0 || path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);   // the name stays on the disk
    return bound;
}

// The kind of node at `path` without following a link (0 when there is none).
mode_t kindOf(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

struct Kind {
    const char* name;
    std::function<bool(const std::string&)> make;
};

struct Operation {
    const char* name;
    std::function<void(const std::string& odd, const std::string& plain)> run;
};

TEST(NotAPlainFile, EveryOperationRefusesItAtOnceWith75AndChangesNothing) {
    TempFolder tmp;
    const std::vector<Kind> kinds = {
        {"named pipe", [](const std::string& p) { return ::mkfifo(p.c_str(), 0644) == 0; }},
        {"socket", makeSocket},
        {"device", [](const std::string& p) { return ::symlink("/dev/null", p.c_str()) == 0; }},
        {"folder", [](const std::string& p) { return ::mkdir(p.c_str(), 0755) == 0; }},
    };
    const std::vector<Operation> operations = {
        {"record file", [](auto& odd, auto&) { RecordFile f; f.open(odd, 16); }},
        {"record file exclusive", [](auto& odd, auto&) { RecordFile f; f.open(odd, 16, Share::Exclusive); }},
        {"byte file", [](auto& odd, auto&) { ByteFile f; f.open(odd); }},
        {"byte file read-only", [](auto& odd, auto&) { ByteFile f; f.open(odd, Share::Shared, ByteFile::Mode::ReadOnly); }},
        {"byte file read-only exclusive",
         [](auto& odd, auto&) { ByteFile f; f.open(odd, Share::Exclusive, ByteFile::Mode::ReadOnly); }},
        {"text input", [](auto& odd, auto&) { TextFile f; f.open(odd, TextFile::Mode::Input); }},
        {"text output", [](auto& odd, auto&) { TextFile f; f.open(odd, TextFile::Mode::Output); }},
        {"text append", [](auto& odd, auto&) { TextFile f; f.open(odd, TextFile::Mode::Append); }},
        {"whole file", [](auto& odd, auto&) { readWholeFile(odd); }},
        {"copy from", [](auto& odd, auto& plain) { copyFile(odd, plain); }},
        {"copy onto", [](auto& odd, auto& plain) { copyFile(plain, odd); }},
        {"replace", [](auto& odd, auto& plain) { replaceFile(plain, odd); }},
        {"rename", [](auto& odd, auto& plain) { renameFile(odd, plain + ".new"); }},
        {"kill", [](auto& odd, auto&) { kill(odd); }},
    };
    int n = 0;
    for (const Kind& kind : kinds) {
        for (const Operation& op : operations) {
            const std::string odd = tmp / ("data" + std::to_string(++n) + ".exp");
            const std::string plain = tmp / ("plain" + std::to_string(n) + ".sdb");
            ASSERT_TRUE(kind.make(odd)) << kind.name;
            writeBytes(plain, "stored");
            const mode_t before = kindOf(odd);
            EXPECT_EQ(errorInChild([&] { op.run(odd, plain); }), 75) << kind.name << ", " << op.name;
            EXPECT_EQ(kindOf(odd), before) << kind.name << ", " << op.name;
            EXPECT_EQ(readBytes(plain), "stored") << kind.name << ", " << op.name;
            EXPECT_EQ(kindOf(plain + ".new"), 0u) << kind.name << ", " << op.name;
        }
    }
}

TEST(NotAPlainFile, IsNeverHeldOpenAndAPlainFileStillIs) {
    TempFolder tmp;
    const std::string pipe = tmp / "data.exp";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    EXPECT_EQ(errorInChild([&] { if (isHeldOpen(pipe)) throw fileError(70); }), 0);
    writeBytes(tmp / "s.sdb", "x");
    RecordFile holder;
    holder.open(tmp / "s.sdb", 1);
    EXPECT_TRUE(isHeldOpen(tmp / "s.sdb"));
    EXPECT_EQ(readWholeFile(tmp / "s.sdb"), "x");
}

TEST(NotAPlainFile, APlainFileOpensAsBefore) {
    // The file is opened without waiting and then read in the ordinary way.
    TempFolder tmp;
    writeBytes(tmp / "a.txt", "one\r\ntwo\r\n");
    TextFile in;
    in.open(tmp / "a.txt", TextFile::Mode::Input);
    EXPECT_EQ(in.lineInput(), "one");
    ByteFile b;
    b.open(tmp / "new.bin");
    b.write(1, "abc");
    EXPECT_EQ(b.read(1, 3), "abc");
    EXPECT_EQ(errorOf([&] { readWholeFile(tmp / "none"); }), 53);
}

}  // namespace
}  // namespace files
