// Record locks and share modes between handles: two handles in this process, and a forked child
// holding the lock as another program would.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "platform/files/files.h"
#include "platform/files/tests/temp_folder.h"

namespace files {
namespace {

using testing::TempFolder;
// The handles of a case open the file with this one record length, so they agree on where record 1
// ends and record 2 begins.
constexpr int Len = 16;

// What the first handle holds while the second one acts.
enum class Hold { Lock1, Shared, Exclusive, Closed, LockBytes1to4 };

// The handles are members, not locals of take(), so the hold lasts until the Holder is destroyed.
// In the tables it outlives the second handle's action.
struct Holder {
    RecordFile record;
    ByteFile bytes;
    // The path names no file yet in the tables' fresh folders, so the open here also creates it.
    // Errors are not caught: in the parent they fail the test, in the forked child they become an
    // 'e' on the pipe.
    void take(Hold hold, const std::string& path) {
        switch (hold) {
            case Hold::Lock1:
                record.open(path, Len);
                record.lockRecord(1);
                break;
            case Hold::Shared: record.open(path, Len, Share::Shared); break;
            case Hold::Exclusive: record.open(path, Len, Share::Exclusive); break;
            case Hold::Closed:
                // Opening and closing leaves a file on disk with no handle on it. The Closed rows
                // then expect success, which shows that the open handle, not the file's existence,
                // causes the 75 in the Shared rows.
                record.open(path, Len);
                record.close();
                break;
            case Hold::LockBytes1to4:
                bytes.open(path);
                bytes.lockRange(1, 4);
                break;
        }
    }
};

using Action = std::function<void(const std::string& path)>;

// Each action uses a handle of its own, which its destructor closes even when a call throws, so
// nothing from the second side stays held after outcome() returns.
const Action lock1 = [](const std::string& p) { RecordFile f; f.open(p, Len); f.lockRecord(1); };
const Action get1 = [](const std::string& p) { RecordFile f; f.open(p, Len); f.get(1); };
const Action put1 = [](const std::string& p) { RecordFile f; f.open(p, Len); f.put(1, "x"); };
const Action get2 = [](const std::string& p) { RecordFile f; f.open(p, Len); f.get(2); };
const Action put2 = [](const std::string& p) { RecordFile f; f.open(p, Len); f.put(2, std::string(Len, 'y')); };
const Action lock2 = [](const std::string& p) { RecordFile f; f.open(p, Len); f.lockRecord(2); };
const Action openShared = [](const std::string& p) { RecordFile f; f.open(p, Len, Share::Shared); };
const Action openExclusive = [](const std::string& p) { RecordFile f; f.open(p, Len, Share::Exclusive); };
const Action killIt = [](const std::string& p) { kill(p); };
const Action renameIt = [](const std::string& p) { renameFile(p, p + ".new"); };
// The source is created and closed first, so w cannot be the reason for a refusal: a 75 comes from
// the handle on p.
const Action replaceIt = [](const std::string& p) {
    RecordFile w;
    w.open(p + ".tmp", Len);
    w.close();
    replaceFile(p + ".tmp", p);
};
const Action copyOnto = [](const std::string& p) {
    RecordFile w;
    w.open(p + ".src", Len);
    w.close();
    copyFile(p + ".src", p);
};
// Two bytes from position 2 are bytes 2 and 3, inside the locked 1 to 4. The write below at 5
// touches the first byte past the lock.
const Action readBytes2to3 = [](const std::string& p) { ByteFile f; f.open(p); f.read(2, 2); };
const Action writeByte5 = [](const std::string& p) { ByteFile f; f.open(p); f.write(5, "z"); };
const Action readOnlyOpen = [](const std::string& p) { ByteFile f; f.open(p, Share::Shared, ByteFile::Mode::ReadOnly); };

// Turns an action into a number a table can compare. Exceptions of other types are not caught here
// and fail the test instead of passing for an expected refusal.
int outcome(const Action& action, const std::string& path) {
    try {
        action(path);
        return 0;
    } catch (const basic::BasicError& e) {
        return e.number();
    }
}

struct Row {
    const char* name;
    Hold hold;
    Action second;
    int expected;   // 0 = succeeds
};

// Two kinds of clash are kept apart: 70 for touching a locked record or byte range, 75 for an
// open, delete, rename or replacement that the other handle's share mode or mere presence forbids.
// The neighbouring record or byte stays usable, hence the 0 rows.
const Row rows[] = {
    {"Lock1/Lock1", Hold::Lock1, lock1, 70},
    {"Lock1/Get1", Hold::Lock1, get1, 70},
    {"Lock1/Put1", Hold::Lock1, put1, 70},
    {"Lock1/Get2", Hold::Lock1, get2, 0},
    {"Lock1/Put2", Hold::Lock1, put2, 0},
    {"Lock1/Lock2", Hold::Lock1, lock2, 0},
    {"Lock1/Kill", Hold::Lock1, killIt, 75},
    {"Shared/Shared", Hold::Shared, openShared, 0},
    {"Shared/Exclusive", Hold::Shared, openExclusive, 75},
    {"Exclusive/Shared", Hold::Exclusive, openShared, 75},
    {"Exclusive/Exclusive", Hold::Exclusive, openExclusive, 75},
    {"Exclusive/ReadOnlyOpen", Hold::Exclusive, readOnlyOpen, 75},
    {"Shared/Kill", Hold::Shared, killIt, 75},
    {"Closed/Kill", Hold::Closed, killIt, 0},
    {"Shared/Rename", Hold::Shared, renameIt, 75},
    {"Closed/Rename", Hold::Closed, renameIt, 0},
    {"Shared/ReplaceOver", Hold::Shared, replaceIt, 75},
    {"Closed/ReplaceOver", Hold::Closed, replaceIt, 0},
    {"Shared/CopyOnto", Hold::Shared, copyOnto, 75},
    {"LockBytes/ReadInside", Hold::LockBytes1to4, readBytes2to3, 70},
    {"LockBytes/WriteOutside", Hold::LockBytes1to4, writeByte5, 0},
};

TEST(TwoHandles, Table) {
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new folder for each row, because kill, rename and replace change the files. It is
        // declared before the Holder, so the handles are closed before the folder goes.
        TempFolder dir;
        const std::string path = dir / "survey.sdb";
        Holder first;
        first.take(row.hold, path);
        EXPECT_EQ(outcome(row.second, path), row.expected);
    }
}

TEST(TwoHandles, OwnLocksNeverConflict) {
    TempFolder dir;
    RecordFile f;
    f.open(dir / "s.sdb", Len);
    f.lockRecord(1);
    f.put(1, "mine");
    // Reads back just the 4 characters written; the rest of the 16-byte record is not checked.
    EXPECT_EQ(f.get(1, 4), "mine");
    f.lockRecord(1);   // taking it again is no conflict
    f.unlockRecord(1);
}

TEST(TwoHandles, UnlockAndCloseReleaseTheLock) {
    TempFolder dir;
    const std::string path = dir / "s.sdb";
    RecordFile first;
    first.open(path, Len);
    first.lockRecord(1);
    // The refusal is checked first, so that the 0 after unlocking proves a release and not a lock
    // that never worked.
    EXPECT_EQ(outcome(get1, path), 70);
    first.unlockRecord(1);
    EXPECT_EQ(outcome(get1, path), 0);
    first.lockRecord(1);
    // Closed without unlocking: the close alone has to give the lock up.
    first.close();
    EXPECT_EQ(outcome(lock1, path), 0);
}

// Classic POSIX record locks belong to the process, and closing any descriptor of the file drops
// them. The lock must therefore belong to the open handle.
TEST(TwoHandles, LockSurvivesClosingAThirdHandle) {
    TempFolder dir;
    const std::string path = dir / "s.sdb";
    RecordFile first;
    first.open(path, Len);
    first.lockRecord(1);
    {
        RecordFile third;
        third.open(path, Len);
        third.close();   // a classic per-process lock would be gone now
    }
    EXPECT_EQ(outcome(lock1, path), 70);
    // The probe before this one also opened and closed a handle on the file, so this repeats the
    // check after one more close.
    EXPECT_EQ(outcome(put1, path), 70);
}

TEST(TwoHandles, MovedHandleKeepsItsLocks) {
    TempFolder dir;
    const std::string path = dir / "s.sdb";
    RecordFile first;
    first.open(path, Len);
    first.lockRecord(1);
    RecordFile moved(std::move(first));
    // The moved-from handle must report itself closed. If it still owned the file, its own close
    // could take away the lock that moved now holds.
    EXPECT_FALSE(first.isOpen());
    EXPECT_EQ(outcome(lock1, path), 70);
    moved.close();
    EXPECT_EQ(outcome(lock1, path), 0);
}

TEST(TwoHandles, HeldOpenCheck) {
    TempFolder dir;
    const std::string path = dir / "s.sdb";
    // Nothing has created the file yet: a missing file counts as not held, and is no error.
    EXPECT_FALSE(isHeldOpen(path));
    RecordFile f;
    f.open(path, Len);
    EXPECT_TRUE(isHeldOpen(path));
    f.close();
    EXPECT_FALSE(isHeldOpen(path));
}

// A program that holds a file exclusively keeps every other handle off it, its own later share
// checks included: it empties the file in place, or replaces it through the handle that holds it.
// A handle knows whether its name still names its file.
TEST(TwoHandles, AnExclusiveHolderEmptiesOrReplacesItsOwnFile) {
    TempFolder dir;
    const std::string path = dir / "s.tdb";
    const std::string work = dir / "s.tdw";
    // The local handle closes on return, so a file written this way is not held when the next step
    // replaces or opens it.
    auto write = [](const std::string& p, const std::string& text, Share share = Share::Shared) {
        ByteFile f;
        f.open(p, share);
        f.write(1, text);
    };
    write(path, "old texts");
    write(work, "banner");
    ByteFile holder;
    holder.open(path, Share::Exclusive);
    EXPECT_EQ(outcome(openShared, path), 75);
    // Replacing by name is refused even within the holder's own process, since the check counts
    // the holder's handle like any other.
    EXPECT_EQ(outcome([&](const std::string& p) { replaceFile(work, p); }, path), 75);
    holder.replaceBy(work);
    EXPECT_FALSE(holder.isOpen());
    EXPECT_FALSE(exists(work));
    ByteFile reader;
    reader.open(path, Share::Shared, ByteFile::Mode::ReadOnly);
    EXPECT_EQ(reader.read(1, 6), "banner");
    // "old texts" has 9 characters and "banner" 6. A length of 6 shows that the file was replaced,
    // not overwritten at the front.
    EXPECT_EQ(reader.length(), 6);
    reader.close();

    // replaceBy closed the holder, so it must be opened again. The reader had to be closed first,
    // or this exclusive open would get 75.
    holder.open(path, Share::Exclusive);
    holder.truncate(0);
    EXPECT_EQ(holder.length(), 0);
    EXPECT_TRUE(holder.isFileAtItsName());
    holder.close();

    // Only an exclusive holder replaces; a name given to another file is not its to replace.
    write(work, "again");
    ByteFile shared;
    shared.open(path);
    // The refused call must leave both files alone: the handle still matches its name below, and
    // the later rename still finds the work file.
    EXPECT_EQ(outcome([&](const std::string&) { shared.replaceBy(work); }, path), 54);
    EXPECT_TRUE(shared.isFileAtItsName());
    shared.close();
    holder.open(path, Share::Exclusive);
    // The holder now has the old file open, while the path names the former work file.
    ASSERT_EQ(std::rename(work.c_str(), path.c_str()), 0);   // by a program outside the share rules
    EXPECT_FALSE(holder.isFileAtItsName());
    write(work, "third");
    EXPECT_EQ(outcome([&](const std::string&) { holder.replaceBy(work); }, path), 75);
    kill(work);
    // This succeeds although the holder is open, because the path no longer names the holder's
    // file. Afterwards the name is missing altogether, which also counts as not its own.
    kill(path);
    EXPECT_FALSE(holder.isFileAtItsName());
}

// The child takes the hold, signals through one pipe, waits on the other until the parent has
// acted, then ends (its locks go with it).
int outcomeAgainstChild(Hold hold, const Action& second, const std::string& path) {
    // Both pipes must exist before the fork so that the two processes share them: ready runs from
    // child to parent, done from parent to child. Negative results mean the set-up failed and
    // match no expected value in the table.
    int ready[2], done[2];
    if (::pipe(ready) != 0 || ::pipe(done) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(ready[0]);
        ::close(done[1]);
        char c = 'x';
        Holder h;
        // No exception may leave the child's branch, or it would unwind into a second copy of the
        // test run.
        try {
            h.take(hold, path);
        } catch (...) {
            c = 'e';
        }
        // _exit skips destructors, so the child does not clean up its copies of the parent's
        // objects, such as the temporary folder.
        if (::write(ready[1], &c, 1) != 1) ::_exit(2);
        const bool released = ::read(done[0], &c, 1) == 1;
        ::_exit(released ? 0 : 3);
    }
    ::close(ready[1]);
    ::close(done[0]);
    char c = 0;
    int result = -1;
    // Waiting for the 'x' keeps the action from running before the hold is in place. If the hold
    // failed, the result stays -1 and cannot pass for success.
    if (::read(ready[0], &c, 1) == 1 && c == 'x') result = outcome(second, path);
    if (::write(done[1], "x", 1) != 1) result = -2;
    // Waiting for the child to end guarantees that its locks are gone before this returns; the
    // caller's second attempt relies on that.
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(ready[0]);
    ::close(done[1]);
    return result;
}

TEST(OtherProcess, Table) {
    const Row childRows[] = {
        {"Lock1/Lock1", Hold::Lock1, lock1, 70},
        {"Lock1/Get1", Hold::Lock1, get1, 70},
        {"Lock1/Get2", Hold::Lock1, get2, 0},
        {"Shared/Exclusive", Hold::Shared, openExclusive, 75},
        {"Shared/Kill", Hold::Shared, killIt, 75},
    };
    for (const Row& row : childRows) {
        SCOPED_TRACE(row.name);
        TempFolder dir;
        const std::string path = dir / "survey.sdb";
        EXPECT_EQ(outcomeAgainstChild(row.hold, row.second, path), row.expected);
        // Once the child has ended its locks are gone.
        if (row.expected != 0) {
            // The same action must now succeed, which also shows that the refusal changed nothing:
            // after Shared/Kill, for instance, the file is still there to delete.
            EXPECT_EQ(outcome(row.second, path), 0);
        }
    }
}

}  // namespace
}  // namespace files
