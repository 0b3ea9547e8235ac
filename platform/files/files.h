#pragma once
// Shared survey files: random-access record files, byte files and text files, opened shared or
// exclusive, with record locks that belong to the handle (open-file-description locks), the share
// emulation, and folder operations. Every failure throws basic::BasicError with the classic number.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/basic/basic_error.h"

namespace files {

enum class Share { Shared, Exclusive };

// How a name finds its file. A survey's own files are found in any case when the exact name is
// missing (survey folders made on another system spell them differently); a name the user typed
// or picked is taken exactly as spelt for what it creates, replaces, deletes or sends, so that it
// never lands on a neighbour whose name differs only in case.
enum class Spelling { AnyCase, Exact };

// Byte far past the end of every file on which the share emulation takes its lock.
inline constexpr long long ShareSentinel = 1LL << 62;

// Random access, fixed record length; records are 1-based. Opening creates a missing file.
class RecordFile {
public:
    RecordFile() = default;
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;
    RecordFile(RecordFile&&) noexcept;
    RecordFile& operator=(RecordFile&&) noexcept;

    void open(const std::string& path, int recordLength, Share share = Share::Shared,
              Spelling spelling = Spelling::AnyCase);
    // The same open of a file that must be there: a missing file → 53, and none is made.
    void openExisting(const std::string& path, int recordLength, Share share = Share::Shared,
                      Spelling spelling = Spelling::AnyCase);
    void close();                                  // releases the handle's locks
    bool isOpen() const;
    const std::string& path() const;
    int recordLength() const;

    // Whole-record transfer. A shorter buffer writes/reads only its bytes at the record start;
    // a longer one → 59; record ≤ 0 → 63; range locked by another handle → 70. Reading beyond the
    // end yields zero bytes for what is missing.
    std::string get(long record, int bytes = -1);
    void put(long record, std::string_view data);
    void lockRecord(long record);                  // non-blocking; conflict → 70
    void unlockRecord(long record);
    long long length() const;                      // LOF
    void sync();                                   // fsync

private:
    void openWith(const std::string& path, int recordLength, Share share, Spelling spelling, int flags);

    int fd_ = -1;
    int recordLength_ = 0;
    std::string path_;
};

// A buffer that a pass over a file reads block after block into, its storage kept from one block
// to the next. Each read places its bytes at the same offset within 4 KiB of memory as they have
// within 4 KiB of the file: the kernel's copy from the page cache runs several times slower on
// some processors when its destination lies a few bytes past its source within 4 KiB, as a fresh
// large allocation's start does (16 bytes past a page), and at full speed when the two agree.
class BlockBuffer {
public:
    const char* data() const { return storage_.data() + start_; }
    std::size_t size() const { return size_; }
    std::string_view view() const { return {data(), size_}; }

private:
    friend class ByteFile;
    // Room for `count` bytes read from the 1-based file `position`, placed as the class says.
    char* place(long long position, std::size_t count);

    std::string storage_;
    std::size_t start_ = 0;   // of the bytes held in storage_
    std::size_t size_ = 0;
};

// Binary access at 1-based byte positions. Opening read-write creates a missing file and never
// truncates; ReadOnly opens a missing file → 53.
class ByteFile {
public:
    enum class Mode { ReadWrite, ReadOnly };
    ByteFile() = default;
    ~ByteFile();
    ByteFile(const ByteFile&) = delete;
    ByteFile& operator=(const ByteFile&) = delete;
    ByteFile(ByteFile&&) noexcept;
    ByteFile& operator=(ByteFile&&) noexcept;

    void open(const std::string& path, Share share = Share::Shared, Mode mode = Mode::ReadWrite,
              Spelling spelling = Spelling::AnyCase);
    void close();
    bool isOpen() const;
    const std::string& path() const;

    std::string read(long long position, std::size_t count);     // beyond the end → zero bytes
    // The same read into `out`, whose storage is reused: a pass over a whole file reads it in
    // large blocks without a new buffer for each.
    void read(long long position, std::size_t count, std::string& out);
    // The bytes there are from `position`, at most `count`, into `out` (nothing is added for what
    // lies beyond the end); returns how many were read.
    std::size_t readAvailable(long long position, std::size_t count, std::string& out);
    // The same two reads into a block buffer (see BlockBuffer).
    void read(long long position, std::size_t count, BlockBuffer& out);
    std::size_t readAvailable(long long position, std::size_t count, BlockBuffer& out);
    void write(long long position, std::string_view data);
    int16_t readInt16(long long position);
    int32_t readInt32(long long position);
    float readSingle(long long position);
    double readDouble(long long position);
    void writeInt16(long long position, int16_t v);
    void writeInt32(long long position, int32_t v);
    void writeSingle(long long position, float v);
    void writeDouble(long long position, double v);
    long long length() const;                      // LOF
    void lockRange(long long position, long long count);    // used by tests and fixtures
    void unlockRange(long long position, long long count);
    void sync();
    // Cuts the file to `length` bytes; a read-only handle → 54.
    void truncate(long long length);
    // Whether this handle is still the file at its name (the device and inode of the handle against
    // the name's): false once the name was deleted or another file took it. Not an operation of
    // the test hook.
    bool isFileAtItsName() const;
    // Replaces the file this handle holds exclusively by the file `from` (synced, renamed over it,
    // the folder synced) and closes the handle. The exclusive hold keeps every other handle off
    // the old file until the new one has the name, so none goes on using the old one. A handle
    // that is not exclusive → 54; one whose name meanwhile names another file → 75. The handle
    // closes with the rename: a failure that leaves it open changed nothing, and one that leaves
    // it closed was the folder sync, which syncFolderOf(path()) repeats alone (`from` is gone).
    void replaceBy(const std::string& from);

private:
    // Where a read of `count` bytes at `position` starts in the file, once the handle, the
    // position and the others' locks on the range allow it.
    long long readStart(long long position, std::size_t count);

    int fd_ = -1;
    Mode mode_ = Mode::ReadWrite;
    Share share_ = Share::Shared;
    std::string path_;
};

// Sequential text: Line Input / Input # / Print #. Lines end in CR LF.
class TextFile {
public:
    enum class Mode { Input, Output, Append };
    TextFile() = default;
    ~TextFile();
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    // Input: missing → 53; Output truncates.
    void open(const std::string& path, Mode mode, Spelling spelling = Spelling::AnyCase);
    void close();
    bool isOpen() const;
    bool eof() const;
    std::string lineInput();                        // up to CR or CR LF; at end → 62
    std::string inputField();                       // Input # of one field
    void printLine(std::string_view text);          // text + CR LF
    void print(std::string_view text);              // no line end
    void rewind();                                  // Seek 1

private:
    int fd_ = -1;
    Mode mode_ = Mode::Input;
    std::string buffer_;
    std::size_t pos_ = 0;
    bool atEnd_ = false;
    std::string path_;
};

// The whole of a small file that is read at once (a picture): opened read-only without waiting on
// it, a name that is not a plain file → NotAPlainFile. Not counted among the operations of the test hook.
std::string readWholeFile(const std::string& path);
// The first `count` bytes of a file (fewer when it is shorter) and its whole length, by the rules of
// readWholeFile: a file that may be large or of any kind is looked at without reading all of it.
std::string readFileStart(const std::string& path, std::size_t count, long long& length);

// ---- folder and name operations ---------------------------------------------------------
// Existence test (Dir): the name as stored, "" when missing; "*" and "?" are its own characters. Falls back to a
// case-insensitive match when the exact name is missing, never to another survey's file: where the folder holds
// definitions (names ending in ".sdb", any case; "a.sdb.bak" is none) that differ only in case, only a name spelt
// as asked before its first "." is taken (so does every lookup in any case). Spelling::Exact: that spelling only.
std::string dir(const std::string& path);
bool exists(const std::string& path, Spelling spelling = Spelling::AnyCase);
std::string resolveCase(const std::string& path);        // the existing spelling, or path itself
// The folder part of a path ("." when it has none, "/" for a name in the root) and its last
// component (the whole path when it has no "/").
std::string folderPart(const std::string& path);
std::string namePart(const std::string& path);
// `name` in `folder` ("." is the current folder: the name alone).
std::string joinPath(const std::string& folder, const std::string& name);
// A survey definition's name (the file name, no folder) as the survey paths give one, in any case:
// it ends in ".sdb" or its four characters from the first "." are ".sdb" ("Sales.sdb4"). A copy
// kept under another name ("poll.sdb.bak") is one too; it owns only the files named from it.
bool isDefinitionName(std::string_view name);
// Refuses (NotAPlainFile) a name, found as resolveCase finds it, that something other than a plain
// file takes (a folder, a named pipe, a socket, a device); a plain file or nothing passes. A
// survey's own file is checked so before its existence test, which would take a folder for a
// missing file and lead to creating or resetting it.
void checkPlainFile(const std::string& path);
// Refused (75) while another handle holds it open.
void kill(const std::string& path, Spelling spelling = Spelling::AnyCase);
void renameFile(const std::string& from, const std::string& to);   // never replaces: to exists → 58
// Share check, rename over, fsync folder; `targetSpelling` says how `to` finds a file to replace.
void replaceFile(const std::string& from, const std::string& to, Spelling targetSpelling = Spelling::AnyCase);
// The folder sync that makes a rename in the folder holding `path` last: what replaceFile and
// replaceBy do after their rename, for a caller that repeats only that step once the rename is done.
void syncFolderOf(const std::string& path);
// Replaces `to` (found as `targetSpelling` says).
void copyFile(const std::string& from, const std::string& to, Spelling targetSpelling = Spelling::AnyCase);
bool isHeldOpen(const std::string& path);                 // another handle has it open (share check)
bool sameFile(const std::string& a, const std::string& b); // one file under two names (device and inode)
// What a name stands for at one moment: the plain file's device, inode and size, or nothing.
// Two moments compare equal only when the very same file of the same size is there (a file
// renamed over the name, or one that grew or shrank, differs).
struct FileIdentity {
    bool present = false;
    unsigned long long device = 0, inode = 0;
    long long size = 0;
    bool operator==(const FileIdentity&) const = default;
};
FileIdentity identityOf(const std::string& path);          // found as resolveCase finds it
std::vector<std::string> listFiles(const std::string& folder, const std::string& pattern); // sorted
// The same list, and every name the folder holds (files, folders and the rest, in no order) from
// that one reading of the folder, for a caller that looks at the other names too without reading
// a large folder twice.
std::vector<std::string> listFiles(const std::string& folder, const std::string& pattern,
                                   std::vector<std::string>& everyName);
std::vector<std::string> listFolders(const std::string& folder);                            // sorted
void changeFolder(const std::string& folder);             // ChDir; missing → 76
// CurDir; a current folder removed since the program went into it → 76.
std::string currentFolder();
// Where a dialog that lists `folder` opens: the folder itself when it can be listed, else the
// nearest folder above it that can, else the home folder. A relative `folder` lies in the current
// folder, and "" is the current folder itself; when that has been removed (a folder deleted, a
// drive taken away), the path it had counts, so the dialog opens above where it was. Never
// raises. Only where a list starts: a name the user gives is resolved by the file operations,
// which refuse a relative name while the current folder is gone (76) rather than take it
// somewhere else.
std::string listingFolder(const std::string& folder = {});
// The path with its folder, for a message: a relative path lies in the current folder, and in
// the path the current folder had when that has been removed. Only for what a message shows;
// the path itself as given when neither can be told. Never raises.
std::string wholePath(const std::string& path);
// A folder that is there and may be read and entered.
bool folderListable(const std::string& folder);
// The user's home folder: $HOME, else the account's, when it can be listed; else "/".
std::string homeFolder();
// The path a current folder that getcwd can no longer give had, from what the system tells of
// it: `link`, the text of /proc/self/cwd, which the kernel ends with " (deleted)" for a removed
// folder and gives as the path inside its own file system for one whose file system was taken
// away; and `pwd`, $PWD, which counts only where it ends with that path. "" when neither tells.
std::string removedFolderPath(std::string_view link, std::string_view pwd);
// "*.sdb;*.pos", no case; "*.sdb" also lists a name whose last extension begins with "sdb" ("Sales.sdb4").
bool matchesPattern(std::string_view name, std::string_view patternList);

// ---- temporary names -------------------------------------------------------------------
// How a temporary name beside a file is chosen.
//   Findable: the same target always gets the same name, so that what a killed run left behind
//             is found and removed by the next run for that target.
//   Unique:   no other call in this or another running program gets the name.
enum class TemporaryName { Findable, Unique };
// A short hidden name in the folder of `target` for a file that is written completely before it
// takes the target's name (in the same folder, so that the rename stays on one file system):
// "." + tag + "-" and a fixed number of letters (Findable: a hash of the target's own name;
// Unique: the process and a count). Its length does not depend on the target's name, so a target
// of the longest name a folder takes still gets one. `tag` is a few plain letters.
std::string temporaryPathBeside(const std::string& target, std::string_view tag, TemporaryName kind);

// ---- errors -----------------------------------------------------------------------------
// Short description of the condition behind an error number ("File not found", "Path not found",
// "Permission denied", "Disk full", ...); "" for numbers this layer does not know.
std::string errorDescription(int number);
// The error this layer throws for `number`, with its description (and the file it names, if any).
basic::BasicError fileError(int number, const std::string& fileName = {});
// Error number for an errno value of a call on `path` (ENOENT: 53 when the parent folder exists,
// else 76; ENOSPC 61; EACCES 70; EROFS 75; ...).
int errorNumberForErrno(int errnoValue, const std::string& path);
inline constexpr int RenameAcrossDevices = 74;   // Name onto another device
// A name taken by something that is not a plain file (a folder, a named pipe, a socket, a
// device): the bad-file-mode error, which no retry can clear. It names the file.
inline constexpr int NotAPlainFile = basic::err::BadFileMode;

// ---- test hook -------------------------------------------------------------------------------
// Makes file operations fail: the k-th operation from now (1 = the next) throws errorNumber,
// `count` times in a row (that operation and the ones after it, as a retried statement meets it).
// Operations are open, get/put/read/write (typed ones included), lock, unlock, sync, Line Input,
// Input #, Print #, kill, rename, replace and copy; a failing operation counts as one.
void injectFailure(int k, int errorNumber, int count = 1);
void clearInjectedFailures();
// Ends the process at once (`_exit(exitCode)`) when the k-th operation from now is about to run,
// as a kill there would: for crash tests in a forked child. k < 1 switches it off.
void stopBeforeOperation(int k, int exitCode);
// Runs `action` before every file operation from now on (an empty one switches it off): a test
// holds a program at a chosen point while another program works. The action runs outside the
// layer's own bookkeeping and may itself use files.
void beforeEachOperation(std::function<void()> action);
// Runs `action` before every sync of a folder from now on (an empty one switches it off). The
// folder sync after the rename of replaceFile and replaceBy is part of that operation and not
// counted by itself: the action reaches it after the rename is done. It may throw a file error,
// as a failing sync would, or end the process, as a kill there would.
void beforeEachFolderSync(std::function<void()> action);
// Runs `action` with the folder (as the caller named it; "" is the current folder) each time the
// names a folder holds are read: a file or folder list, or the lookup of a name in another case.
// An empty action switches it off. A test counts how often a folder is read; not an operation.
void beforeEachListing(std::function<void(const std::string& folder)> action);
long operationCount();

}  // namespace files
