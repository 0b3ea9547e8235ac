#include <dirent.h>
#include <linux/fs.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <limits>
#include <memory>

#include "platform/files/file_io.h"
#include "platform/files/files.h"

namespace files {

using namespace detail;

namespace {

std::string lastComponent(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

enum class Kind { Any, File, Folder };

bool isKind(const std::string& path, Kind kind) {
    struct stat st {};
    if (::stat(sysPath(path).c_str(), &st) != 0) return false;
    if (kind == Kind::File) return !S_ISDIR(st.st_mode);
    if (kind == Kind::Folder) return S_ISDIR(st.st_mode);
    return true;
}

// Names in `folder` (without "." and ".."), each as the programs see it (Windows-1252) and as
// the file system holds it (UTF-8); a missing folder → 76.
struct Entry {
    std::string name;
    std::string systemName;
};

std::vector<Entry> systemEntriesOf(const std::string& folder, bool missingIsError) {
    runListingHook(folder);
    std::vector<Entry> names;
    std::unique_ptr<DIR, int (*)(DIR*)> d(::opendir(folder.empty() ? "." : sysPath(folder).c_str()), ::closedir);
    if (!d) {
        if (!missingIsError) return names;
        const int e = errno;
        raise(e == ENOENT || e == ENOTDIR ? basic::err::PathNotFound : errorNumberForErrno(e, folder));
    }
    while (const dirent* entry = ::readdir(d.get())) {
        const std::string raw = entry->d_name;
        if (raw != "." && raw != "..") names.push_back({fromSystem(raw), raw});
    }
    return names;
}

std::vector<std::string> entriesOf(const std::string& folder, bool missingIsError) {
    std::vector<std::string> names;
    for (auto& e : systemEntriesOf(folder, missingIsError)) names.push_back(std::move(e.name));
    return names;
}

// The kind of an entry, asked by its name on disk (a name the code page cannot hold is listed
// with "?" and cannot be found by that spelling).
bool entryIsKind(const std::string& folder, const Entry& e, Kind kind) {
    struct stat st {};
    const std::string sys = (folder.empty() || folder == ".") ? e.systemName : joinPath(sysPath(folder), e.systemName);
    if (::stat(sys.c_str(), &st) != 0) return false;
    if (kind == Kind::File) return !S_ISDIR(st.st_mode);
    if (kind == Kind::Folder) return S_ISDIR(st.st_mode);
    return true;
}

// The survey a name belongs to: the part before its first "." (a survey's files are its name
// with their own extensions).
std::string surveyStem(const std::string& name) { return name.substr(0, name.find('.')); }

// What follows the extension: a survey's files are its definition's name with the four characters
// from the first "." replaced, so "poll.old.sdb" owns "poll.rdb.sdb" and never "poll.rdb", and
// "Sales.sdb4" owns "Sales.rdb4".
std::string afterExtension(const std::string& name) {
    const auto dot = name.find('.');
    return dot == std::string::npos || dot + 4 >= name.size() ? std::string() : name.substr(dot + 4);
}

// Existing spelling of the last component, matched exactly first, then without regard to case.
// The fallback never crosses from one survey to another: where the folder holds survey
// definitions whose names differ only in case, each of those surveys owns exactly the files
// spelt with its own name (only the extension may differ in case). Only definitions that could
// own the name asked for count.
std::string findName(const std::string& path, Kind kind) {
    if (isKind(path, kind)) return lastComponent(path);
    const std::string folder = parentFolder(path);
    const std::string wanted = lastComponent(path);
    const std::string stem = surveyStem(wanted);
    const std::string tail = afterExtension(wanted);
    const std::vector<std::string> names = entriesOf(folder, false);
    std::vector<std::string> definitionStems;
    for (const auto& name : names)
        if (isDefinitionName(name) && equalsNoCase(surveyStem(name), stem) &&
            equalsNoCase(afterExtension(name), tail) &&
            std::find(definitionStems.begin(), definitionStems.end(), surveyStem(name)) == definitionStems.end())
            definitionStems.push_back(surveyStem(name));
    const bool stemMustMatch = definitionStems.size() > 1;
    std::vector<std::string> matches;
    for (const auto& name : names)
        if (equalsNoCase(name, wanted) && (!stemMustMatch || surveyStem(name) == stem) &&
            isKind(joinPath(folder, name), kind))
            matches.push_back(name);
    if (matches.empty()) return "";
    std::sort(matches.begin(), matches.end());   // several spellings: a stable choice
    return matches.front();
}

bool matchOne(std::string_view name, std::string_view pattern) {
    // Iterative wildcard match with one back-tracking point for the last "*".
    std::size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
    auto same = [](char a, char b) { return equalsNoCase(std::string(1, a), std::string(1, b)); };
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || (pattern[p] != '*' && same(pattern[p], name[n])))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    if (p == pattern.size()) return true;
    // "*.*" also takes names without an extension.
    return pattern.substr(p) == ".*" && name.find('.') == std::string_view::npos;
}

// A pattern "*.ext" of a three-character extension also lists a name whose last extension begins
// with it, in any case, as the Windows platform lists such a name by its short name (whose
// extension is the first three characters of the last one): "*.sdb" lists "Sales.sdb4" and
// "poll.sdb~", never "poll.sdb.bak" nor a hidden work file such as ".key-0123" under "*.Key".
bool matchesShortExtension(std::string_view name, std::string_view pattern) {
    constexpr std::size_t Short = 3;
    if (pattern.size() != 2 + Short || pattern.substr(0, 2) != "*.") return false;
    const std::string_view extension = pattern.substr(2);
    if (extension.find_first_of("*.") != std::string_view::npos) return false;
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || name.size() - dot - 1 <= Short) return false;
    return matchOne(name.substr(dot + 1, Short), extension);
}

void syncFolder(const std::string& folder) {
    runFolderSyncHook();
    const int fd = ::open(sysPath(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) raiseErrno(errno, folder);
    const int rc = ::fsync(fd);
    const int e = errno;
    ::close(fd);
    if (rc != 0 && e != EINVAL) raiseErrno(e, folder);
}

}  // namespace

// A survey definition is any name the survey paths give a definition, in any case: one that ends
// in ".sdb", or whose four characters from the first "." are ".sdb" ("Sales.sdb4", made from the
// typed name "Sales.2024"). A copy kept beside a survey under another name ("poll.sdb.bak",
// "poll.sdb~") is such a name too, but it owns only the files named from it ("poll.rdb.bak"),
// never the survey's own (see afterExtension).
bool isDefinitionName(std::string_view name) {
    constexpr std::size_t Length = 4;   // ".sdb"
    const auto dot = name.find('.');
    if (dot == std::string::npos) return false;
    return equalsNoCase(std::string(name.substr(dot, Length)), ".sdb") ||
           (name.size() >= Length && equalsNoCase(std::string(name.substr(name.size() - Length)), ".sdb"));
}

std::string folderPart(const std::string& path) { return parentFolder(path); }

std::string namePart(const std::string& path) { return lastComponent(path); }

std::string joinPath(const std::string& folder, const std::string& name) {
    if (folder == ".") return name;
    if (!folder.empty() && folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

std::string dir(const std::string& path) {
    checkName(path);
    return findName(path, Kind::File);
}

bool exists(const std::string& path, Spelling spelling) {
    if (spelling == Spelling::AnyCase) return !dir(path).empty();
    checkName(path);
    return isKind(path, Kind::File);
}

std::string resolveCase(const std::string& path) {
    if (path.empty() || isKind(path, Kind::Any)) return path;
    const std::string name = findName(path, Kind::Any);
    if (name.empty()) return path;
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? name : path.substr(0, slash + 1) + name;
}

void checkPlainFile(const std::string& path) {
    checkName(path);
    const std::string actual = resolveCase(path);
    if (holdsOtherKind(actual)) raiseNotPlainFile(actual);
}

namespace detail {
std::string spelt(const std::string& path, Spelling spelling) {
    return spelling == Spelling::Exact ? path : resolveCase(path);
}
}  // namespace detail

void kill(const std::string& path, Spelling spelling) {
    countOperation();
    checkName(path);
    const std::string actual = spelt(path, spelling);
    ShareGuard guard(actual, true);
    if (::unlink(sysPath(actual).c_str()) != 0) raiseErrno(errno, actual);
}

void renameFile(const std::string& from, const std::string& to) {
    countOperation();
    checkName(from);
    checkName(to);
    const std::string source = resolveCase(from);
    if (!findName(to, Kind::Any).empty()) raise(basic::err::FileAlreadyExists);
    ShareGuard guard(source, true);
    if (::renameat2(AT_FDCWD, sysPath(source).c_str(), AT_FDCWD, sysPath(to).c_str(), RENAME_NOREPLACE) != 0) {
        int e = errno;
        if (e == EINVAL) {   // a file system without RENAME_NOREPLACE: checked above
            if (::rename(sysPath(source).c_str(), sysPath(to).c_str()) == 0) return;
            e = errno;
        }
        raiseErrno(e, e == ENOENT && !folderExists(parentFolder(to)) ? to : source);
    }
}

void replaceFile(const std::string& from, const std::string& to, Spelling targetSpelling) {
    countOperation();
    checkName(from);
    checkName(to);
    const std::string source = resolveCase(from);
    const std::string target = spelt(to, targetSpelling);
    ShareGuard sourceHold(source, true);
    syncFd(sourceHold.fd());   // the new content is on disk before it takes the name
    ShareGuard targetHold(target, false);
    if (::rename(sysPath(source).c_str(), sysPath(target).c_str()) != 0) {
        const int e = errno;
        raiseErrno(e, e == ENOENT && !folderExists(parentFolder(target)) ? target : source);
    }
    syncFolder(parentFolder(target));
    if (parentFolder(source) != parentFolder(target)) syncFolder(parentFolder(source));
}

void syncFolderOf(const std::string& path) {
    countOperation();
    checkName(path);
    syncFolder(parentFolder(path));
}

// Here, beside replaceFile, for the folder sync.
void ByteFile::replaceBy(const std::string& from) {
    countOperation();
    checkName(from);
    if (fd_ < 0) raise(basic::err::BadFileNameOrNumber);
    if (share_ != Share::Exclusive || mode_ == Mode::ReadOnly) raise(basic::err::BadFileMode);
    // The name may have been given to another file by a program that does not share the files'
    // rules: that file is not this handle's to replace.
    if (!isFileAt(fd_, path_)) {
        checkPlainFile(path_);   // a folder or the like there is a file that cannot be read
        raise(basic::err::PathFileAccess);
    }
    const std::string source = resolveCase(from);
    ShareGuard sourceHold(source, true);
    syncFd(sourceHold.fd());   // the new content is on disk before it takes the name
    if (::rename(sysPath(source).c_str(), sysPath(path_).c_str()) != 0) raiseErrno(errno, source);
    close();
    syncFolder(parentFolder(path_));
    if (parentFolder(source) != parentFolder(path_)) syncFolder(parentFolder(source));
}

void copyFile(const std::string& from, const std::string& to, Spelling targetSpelling) {
    countOperation();
    checkName(from);
    checkName(to);
    const std::string source = resolveCase(from);
    const std::string target = spelt(to, targetSpelling);
    const int in = openShared(source, O_RDONLY, Share::Shared);
    struct Closer {
        int fd;
        ~Closer() { closeFd(fd); }
    } inCloser{in};
    // The destination gets the Kill check: it is replaced only while no one holds it open.
    const int out = openShared(target, O_RDWR | O_CREAT, Share::Exclusive);
    Closer outCloser{out};
    if (::ftruncate(out, 0) != 0) raiseErrno(errno, target);
    const long long size = lengthOf(in);
    constexpr std::size_t Chunk = 1 << 16;
    for (long long offset = 0; offset < size; offset += Chunk) {
        const std::size_t count = static_cast<std::size_t>(std::min<long long>(Chunk, size - offset));
        const std::string bytes = readAt(in, static_cast<off_t>(offset), count);
        writeAt(out, static_cast<off_t>(offset), bytes.data(), bytes.size());
    }
}

std::string readWholeFile(const std::string& path) {
    long long length = 0;
    return readFileStart(path, std::numeric_limits<std::size_t>::max(), length);
}

std::string readFileStart(const std::string& path, std::size_t count, long long& length) {
    checkName(path);
    const int fd = openPlainFile(resolveCase(path), O_RDONLY, 0);
    if (fd < 0) raiseErrno(errno, path);
    struct Closer {
        int fd;
        ~Closer() { closeFd(fd); }
    } closer{fd};
    length = lengthOf(fd);
    const auto whole = static_cast<std::size_t>(length);
    return readAt(fd, 0, count < whole ? count : whole);
}

bool isHeldOpen(const std::string& path) {
    const std::string actual = resolveCase(path);
    int fd = -1;
    try {
        fd = openPlainFile(actual, O_RDONLY, 0);
    } catch (const basic::BasicError&) {
        return false;   // not a plain file: no program of the suite holds it
    }
    if (fd < 0) return false;
    bool held = false;
    try {
        held = conflicts(fd, F_WRLCK, ShareSentinel, 1);
    } catch (...) {
        closeFd(fd);
        throw;
    }
    closeFd(fd);
    return held;
}

bool sameFile(const std::string& a, const std::string& b) {
    struct stat sa {};
    struct stat sb {};
    if (::stat(sysPath(resolveCase(a)).c_str(), &sa) != 0 || ::stat(sysPath(resolveCase(b)).c_str(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

namespace {

// The files of `folder` that `pattern` lists, sorted; every name of that reading into `everyName`
// when given.
std::vector<std::string> filesOf(const std::string& folder, const std::string& pattern,
                                 std::vector<std::string>* everyName) {
    std::vector<std::string> out;
    std::vector<Entry> entries = systemEntriesOf(folder, true);
    for (const auto& e : entries)
        if (matchesPattern(e.name, pattern) && entryIsKind(folder, e, Kind::File)) out.push_back(e.name);
    if (everyName) {
        everyName->clear();
        everyName->reserve(entries.size());
        for (auto& e : entries) everyName->push_back(std::move(e.name));
    }
    std::sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
        const int c = compareNoCase(a, b);
        return c != 0 ? c < 0 : a < b;
    });
    return out;
}

}  // namespace

std::vector<std::string> listFiles(const std::string& folder, const std::string& pattern) {
    return filesOf(folder, pattern, nullptr);
}

std::vector<std::string> listFiles(const std::string& folder, const std::string& pattern,
                                   std::vector<std::string>& everyName) {
    return filesOf(folder, pattern, &everyName);
}

std::vector<std::string> listFolders(const std::string& folder) {
    std::vector<std::string> out;
    for (const auto& e : systemEntriesOf(folder, true))
        if (entryIsKind(folder, e, Kind::Folder)) out.push_back(e.name);
    std::sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
        const int c = compareNoCase(a, b);
        return c != 0 ? c < 0 : a < b;
    });
    return out;
}

bool matchesPattern(std::string_view name, std::string_view patternList) {
    bool any = false;
    std::size_t start = 0;
    while (start <= patternList.size()) {
        std::size_t end = patternList.find(';', start);
        if (end == std::string_view::npos) end = patternList.size();
        std::string_view one = patternList.substr(start, end - start);
        while (!one.empty() && one.front() == ' ') one.remove_prefix(1);
        while (!one.empty() && one.back() == ' ') one.remove_suffix(1);
        if (!one.empty()) {
            any = true;
            if (matchOne(name, one) || matchesShortExtension(name, one)) return true;
        }
        start = end + 1;
    }
    return !any;   // no pattern at all: every name
}

std::string temporaryPathBeside(const std::string& target, std::string_view tag, TemporaryName kind) {
    const std::size_t slash = target.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string_view own = std::string_view(target).substr(folder.size());
    std::uint64_t key = 0;
    if (kind == TemporaryName::Findable) {
        key = 14695981039346656037ULL;   // 64-bit FNV-1a of the target's own name
        for (unsigned char c : own) {
            key ^= c;
            key *= 1099511628211ULL;
        }
    } else {
        static std::atomic<std::uint32_t> counter{0};
        key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(::getpid())) << 32) | ++counter;
    }
    static constexpr char Hex[] = "0123456789abcdef";
    std::string letters(16, '0');
    for (int i = 15; i >= 0; --i, key >>= 4) letters[static_cast<std::size_t>(i)] = Hex[key & 0xF];
    return folder + "." + std::string(tag) + "-" + letters;
}

}  // namespace files
