// Names that are not plain files (a named pipe, a socket, a device, a folder): every open, copy,
// delete and rename refuses them at once and leaves them as they were.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/files/files.h"
#include "platform/files/tests/temp_folder.h"
#include "platform/testing/error_of.h"
#include "testing/odd_files.h"

namespace files {
namespace {

using testing::readBytes;
using testing::TempFolder;
using testing::writeBytes;
using test_support::errorOf;
using survey_testing::OddKind;
using survey_testing::oddKinds;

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

// The kind of node at `path` without following a link (0 when there is none).
mode_t kindOf(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

struct Operation {
    const char* name;
    std::function<void(const std::string& odd, const std::string& plain)> run;
};

TEST(NotAPlainFile, EveryOperationRefusesItAtOnceAndChangesNothing) {
    TempFolder tmp;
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
    for (const OddKind& kind : oddKinds()) {
        for (const Operation& op : operations) {
            const std::string odd = tmp / ("data" + std::to_string(++n) + ".exp");
            const std::string plain = tmp / ("plain" + std::to_string(n) + ".sdb");
            ASSERT_TRUE(kind.make(odd)) << kind.name;
            writeBytes(plain, "stored");
            const mode_t before = kindOf(odd);
            EXPECT_EQ(errorInChild([&] { op.run(odd, plain); }), NotAPlainFile) << kind.name << ", " << op.name;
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

// The check before a survey file's existence test: anything but a plain file at the name (or at
// its spelling in another case) is refused; a plain file and a missing name pass.
TEST(NotAPlainFile, TheCheckBeforeAnExistenceTestRefusesEveryOtherKind) {
    TempFolder tmp;
    int n = 0;
    for (const OddKind& kind : oddKinds()) {
        const std::string exact = tmp / ("exact" + std::to_string(++n) + ".rdb");
        const std::string other = tmp / ("OTHER" + std::to_string(n) + ".RDB");
        ASSERT_TRUE(kind.make(exact) && kind.make(other)) << kind.name;
        EXPECT_EQ(errorInChild([&] { checkPlainFile(exact); }), NotAPlainFile) << kind.name;
        EXPECT_EQ(errorInChild([&] { checkPlainFile(tmp / ("other" + std::to_string(n) + ".rdb")); }), NotAPlainFile)
            << kind.name;
    }
    writeBytes(tmp / "Plain.rdb", "x");
    EXPECT_EQ(errorOf([&] { checkPlainFile(tmp / "Plain.rdb"); }), 0);
    EXPECT_EQ(errorOf([&] { checkPlainFile(tmp / "plain.RDB"); }), 0);
    EXPECT_EQ(errorOf([&] { checkPlainFile(tmp / "none.rdb"); }), 0);
}

// The lease of the holder process below, given back when its break is signalled.
int leasedFd = -1;
void giveLeaseBack(int) { ::fcntl(leasedFd, F_SETLEASE, F_UNLCK); }

// Another process holds a read lease on a survey file, as a file server sets one: an open for
// writing is not refused at once but waits until the holder gives the lease back (on the break
// signal), and then opens the file as an ordinary open does.
TEST(NotAPlainFile, AnOpenWaitsForALeaseOnAPlainFileToBeGivenBack) {
    TempFolder tmp;
    const std::string path = tmp / "Poll.rdb";
    writeBytes(path, "stored");
    int ready[2], done[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(done), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        ::close(ready[0]);
        ::close(done[1]);
        struct sigaction action {};
        action.sa_handler = giveLeaseBack;
        ::sigaction(SIGIO, &action, nullptr);
        ::alarm(20);
        leasedFd = ::open(path.c_str(), O_RDONLY);
        const char leased = ::fcntl(leasedFd, F_SETLEASE, F_RDLCK) == 0 ? 1 : 0;
        if (::write(ready[1], &leased, 1) != 1) ::_exit(2);
        char c = 0;
        while (::read(done[0], &c, 1) < 0 && errno == EINTR) {
        }
        ::_exit(::fcntl(leasedFd, F_GETLEASE) == F_UNLCK ? 0 : 1);
    }
    ::close(ready[1]);
    ::close(done[0]);
    char leased = 0;
    ASSERT_EQ(::read(ready[0], &leased, 1), 1);
    if (leased == 0) {
        ::close(done[1]);
        ::waitpid(holder, nullptr, 0);
        GTEST_SKIP() << "this file system takes no leases";
    }
    RecordFile f;
    EXPECT_EQ(errorOf([&] { f.open(path, 6); }), 0);
    EXPECT_EQ(errorOf([&] { EXPECT_EQ(f.get(1), "stored"); }), 0);
    ::close(done[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(holder, &status, 0), holder);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the lease was not given back";
}

}  // namespace
}  // namespace files
