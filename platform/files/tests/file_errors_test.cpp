// Error numbers: the errno table, real conditions (missing folder and file, a full disk, a read-only
// mount) and injected failures for what root cannot provoke.
#include <sys/mount.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

#include "platform/files/files.h"
#include "platform/files/retry_scope.h"
#include "platform/files/tests/temp_folder.h"
#include "platform/testing/error_of.h"

namespace files {
namespace {

using testing::TempFolder;
using testing::writeBytes;

// The number raised, with the description that belongs to it.
int errorOf(const std::function<void()>& f) {
    // Returns 0 when f raises nothing, which the tests below use to expect success. The callback
    // checks the description of whatever error is caught, so each use of this helper tests the
    // text as well as the number.
    return test_support::errorOf(f, [](const basic::BasicError& e) { EXPECT_EQ(e.description(), errorDescription(e.number())); });
}

TEST(ErrnoMapping, Table) {
    TempFolder tmp;
    const std::string inExistingFolder = tmp / "file";
    const std::string inMissingFolder = tmp / "missing/file";
    struct Case {
        int errnoValue;
        int number;
    };
    // Several errno values share one number, such as ENOSPC, EDQUOT and EFBIG on 61, so the number
    // alone cannot tell them apart. ENOENT is left out because its number also depends on the
    // path.
    const Case cases[] = {
        {EBADF, 52},  {EIO, 57},         {EEXIST, 58},  {ENOSPC, 61},  {EDQUOT, 61},    {EFBIG, 61},
        {ENAMETOOLONG, 64}, {EMFILE, 67}, {ENFILE, 67}, {ENXIO, 68},   {ENODEV, 68},    {ENOMEDIUM, 68},
        {EACCES, 70}, {EPERM, 70},       {EROFS, 75},   {EISDIR, 75},  {EBUSY, 75},     {ETXTBSY, 75},
        {ENOTDIR, 76}, {EXDEV, 74},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.errnoValue);
        EXPECT_EQ(errorNumberForErrno(c.errnoValue, inExistingFolder), c.number);
    }
    // ENOENT does not say which part of the path is missing. With the folder there it is the file
    // (53); with the folder gone it is the path (76).
    EXPECT_EQ(errorNumberForErrno(ENOENT, inExistingFolder), 53);
    EXPECT_EQ(errorNumberForErrno(ENOENT, inMissingFolder), 76);
}

TEST(ErrnoMapping, EveryNumberHasADescription) {
    EXPECT_EQ(errorDescription(53), "File not found");
    EXPECT_EQ(errorDescription(76), "Path not found");
    EXPECT_EQ(errorDescription(70), "Permission denied");
    EXPECT_EQ(errorDescription(61), "Disk full");
    EXPECT_EQ(errorDescription(71), "Disk not ready");
    // For these numbers only the presence of a text is checked, not its wording.
    for (int n : {52, 54, 55, 57, 58, 59, 62, 63, 64, 67, 68, 74, 75}) EXPECT_FALSE(errorDescription(n).empty()) << n;
    // A number without a text gives an empty string, not an error.
    EXPECT_EQ(errorDescription(482), "");
    EXPECT_EQ(fileError(61).number(), 61);
    EXPECT_EQ(fileError(61).description(), "Disk full");
}

TEST(ErrnoMapping, MissingFolderAndMissingFile) {
    TempFolder tmp;
    RecordFile r;
    ByteFile b;
    EXPECT_EQ(errorOf([&] { r.open(tmp / "missing/s.sdb", 10); }), 76);
    EXPECT_EQ(errorOf([&] { b.open(tmp / "missing/s.rdb"); }), 76);
    // ReadOnly does not create the file, so a missing one in an existing folder is reported as 53.
    // The opens above get 76 for the folder.
    EXPECT_EQ(errorOf([&] { b.open(tmp / "s.pos", Share::Shared, ByteFile::Mode::ReadOnly); }), 53);
    EXPECT_EQ(errorOf([&] { b.open(tmp / "missing/s.pos", Share::Shared, ByteFile::Mode::ReadOnly); }), 76);
    writeBytes(tmp / "plain", "x");
    EXPECT_EQ(errorOf([&] { r.open(tmp / "plain/s.sdb", 10); }), 76);   // a file where a folder should be
    // 300 characters are more than the 255 bytes Linux allows in one file name.
    EXPECT_EQ(errorOf([&] { r.open(tmp / std::string(300, 'n'), 10); }), 64);
    ::mkdir((tmp / "folder").c_str(), 0755);
    // RetryScope takes this number straight to the question without silent repeats, so both file
    // classes have to raise it for a folder.
    EXPECT_EQ(errorOf([&] { r.open(tmp / "folder", 10); }), NotAPlainFile);
    EXPECT_EQ(errorOf([&] { b.open(tmp / "folder", Share::Shared, ByteFile::Mode::ReadOnly); }), NotAPlainFile);
}

// A small mount for conditions root cannot otherwise meet; skipped where mounting is not allowed.
class Mount {
public:
    // A refused mount is not an error here: ok() turns false and the test decides to skip. target_
    // is filled only on success.
    Mount(const std::string& target, const char* source, const char* type, unsigned long flags, const char* data) {
        ok_ = ::mount(source, target.c_str(), type, flags, data) == 0;
        if (ok_) target_ = target;
    }
    ~Mount() {
        // MNT_DETACH takes the mount out of the tree even if something still has a file open on
        // it. Declare a Mount after its TempFolder, so that it is unmounted before the folder is
        // cleaned up.
        if (ok_) ::umount2(target_.c_str(), MNT_DETACH);
    }
    bool ok() const { return ok_; }

private:
    bool ok_ = false;
    std::string target_;
};

TEST(ErrnoMapping, FullDiskGives61) {
    TempFolder tmp;
    const std::string mnt = tmp / "small";
    ::mkdir(mnt.c_str(), 0755);
    Mount m(mnt, "tmpfs", "tmpfs", 0, "size=16k");
    if (!m.ok()) GTEST_SKIP() << "cannot mount a tmpfs here";
    ByteFile f;
    f.open(mnt + "/r.rdb");
    // 64 KiB cannot fit on a mount limited to 16 KiB, so the write runs out of space whatever the
    // real disk has free.
    EXPECT_EQ(errorOf([&] { f.write(1, std::string(64 * 1024, 'x')); }), 61);
    f.close();
    // The copy needs room for the same bytes a second time on the same small mount.
    EXPECT_EQ(errorOf([&] { copyFile(mnt + "/r.rdb", mnt + "/copy.rdb"); }), 61);
}

TEST(ErrnoMapping, ReadOnlyMountGives75) {
    TempFolder tmp;
    const std::string src = tmp / "src";
    const std::string ro = tmp / "ro";
    ::mkdir(src.c_str(), 0755);
    ::mkdir(ro.c_str(), 0755);
    writeBytes(src + "/s.sdb", "data");
    Mount bind(ro, src.c_str(), nullptr, MS_BIND, nullptr);
    if (!bind.ok()) GTEST_SKIP() << "cannot bind-mount here";
    // Linux ignores the read-only flag when a bind mount is first made, so a second call has to
    // remount it read-only.
    if (::mount(nullptr, ro.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
        GTEST_SKIP() << "cannot remount read-only";
    RecordFile r;
    EXPECT_EQ(errorOf([&] { r.open(ro + "/s.sdb", 4); }), 75);
    // Creating a file is refused with the same number as opening an existing one for writing.
    EXPECT_EQ(errorOf([&] { r.open(ro + "/new.sdb", 4); }), 75);
    EXPECT_EQ(errorOf([&] { kill(ro + "/s.sdb"); }), 75);
    ByteFile b;   // reading stays possible
    b.open(ro + "/s.sdb", Share::Shared, ByteFile::Mode::ReadOnly);
    EXPECT_EQ(b.read(1, 4), "data");
}

class Injection : public ::testing::Test {
protected:
    // Injected failures are kept outside the fixture, so one left over from a failed test would
    // otherwise strike the next.
    void TearDown() override { clearInjectedFailures(); }
    TempFolder tmp;
};

TEST_F(Injection, TheKthOperationFailsCountTimes) {
    RecordFile f;
    f.open(tmp / "s.sdb", 4);
    // The counter is not reset by a test and already includes the open above, so only the
    // difference counts.
    const long before = operationCount();
    // Lets one operation pass, then fails the next three with 70: of the five calls below, the
    // first and the fifth succeed.
    injectFailure(2, 70, 3);
    EXPECT_EQ(errorOf([&] { f.put(1, "a"); }), 0);    // 1st
    EXPECT_EQ(errorOf([&] { f.put(1, "a"); }), 70);   // 2nd, 3rd, 4th fail
    EXPECT_EQ(errorOf([&] { f.get(1); }), 70);
    EXPECT_EQ(errorOf([&] { f.lockRecord(1); }), 70);
    EXPECT_EQ(errorOf([&] { f.get(1); }), 0);
    // Operations that were made to fail are counted too, so all five calls appear here.
    EXPECT_EQ(operationCount() - before, 5);
}

TEST_F(Injection, CountsEveryKindOfOperation) {
    struct Case {
        const char* name;
        std::function<void()> op;
    };
    // One file each is enough for kill and rename, although both run twice: the injected failure
    // has to come before the file is touched, or the second run would not find it.
    writeBytes(tmp / "k.tmp", "x");
    writeBytes(tmp / "n.tmp", "x");
    RecordFile r;
    r.open(tmp / "s.sdb", 4);
    ByteFile b;
    b.open(tmp / "b.rdb");
    const Case cases[] = {
        {"open", [&] { RecordFile o; o.open(tmp / "o.sdb", 4); }},
        {"get", [&] { r.get(1); }},
        {"put", [&] { r.put(1, "x"); }},
        {"lock", [&] { r.lockRecord(2); }},
        {"unlock", [&] { r.unlockRecord(2); }},
        {"read", [&] { b.read(1, 1); }},
        {"write", [&] { b.write(1, "x"); }},
        {"kill", [&] { kill(tmp / "k.tmp"); }},
        {"rename", [&] { renameFile(tmp / "n.tmp", tmp / "n2.tmp"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A kind of operation that did not count itself would let the failure pass by, and the
        // first expectation would see 0 instead of 70.
        injectFailure(1, 70);
        EXPECT_EQ(errorOf(c.op), 70);
        EXPECT_EQ(errorOf(c.op), 0);   // once only
    }
}

// Permission failures cannot be provoked as root: the retry scope meets injected ones instead.
class SilentEnvironment : public RetryEnvironment {
public:
    // Counts the pauses instead of waiting, so the test runs without delay and can tell how many
    // silent repeats took place.
    void sleepMs(int) override { ++sleeps; }
    void pointerDefault() override {}
    void pointerHourglass() override {}
    void doEvents() override {}
    int sleeps = 0;
};

TEST_F(Injection, RetryScopeBridgesAPermissionFailureOfARealStatement) {
    SilentEnvironment env;
    int asked = 0;
    RetryScope scope(env, 20, [&](const basic::BasicError&) {
        ++asked;
        return RetryAnswer::Cancel;
    });
    RecordFile f;
    // With a limit of 20, nineteen failures are all repeated silently and the twentieth attempt
    // opens the file, so ask is not called.
    injectFailure(1, 70, 19);
    EXPECT_TRUE(scope.run([&] { f.open(tmp / "s.sdb", 4); }));
    EXPECT_TRUE(f.isOpen());
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(env.sleeps, 19);
    injectFailure(1, 70, 1);
    // The success above did not reset the count, since setResetOnSuccess is off by default. It
    // still stands at 19, so a single failure reaches the limit, ask answers Cancel and run
    // returns false.
    EXPECT_FALSE(scope.run([&] { f.put(1, "x"); }));   // the 20th error of the scope
    EXPECT_EQ(asked, 1);
}

}  // namespace
}  // namespace files
