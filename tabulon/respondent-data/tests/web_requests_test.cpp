// The pieces of the web exchange's requests: the request target and its encoding, names from the
// server, the account record, the file list, the upload kind and the profile file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tabulon/respondent-data/web_exchange.h"

namespace tabulon {
namespace {

TEST(WebRequests, TheRequestStartNamesTheServerOverHttpsUnlessToldOtherwise) {
    struct Case {
        std::string server, folder, script;
        bool ok;
        std::string base;
        bool plain;
    };
    const Case cases[] = {
        {"www.example.com", "cgi-bin", "qxrelay", true, "https://www.example.com/cgi-bin/qxrelay?orvaliscope/", false},
        {"HTTPS://h:8443", "cgi-bin", "qxrelay.pl", true, "https://h:8443/cgi-bin/qxrelay.pl?orvaliscope/", false},
        {"http://127.0.0.1:80", "a b/c", "q?x", true, "http://127.0.0.1:80/a%20b/c/q%3Fx?orvaliscope/", true},
        {"[::1]:8080", "cgi-bin", "qxrelay", true, "https://[::1]:8080/cgi-bin/qxrelay?orvaliscope/", false},
        {"", "cgi-bin", "qxrelay", false, "", false},
        {"https://", "cgi-bin", "qxrelay", false, "", false},
        {"evil.example/x?y", "cgi-bin", "qxrelay", false, "", false},
        {"user@host", "cgi-bin", "qxrelay", false, "", false},
        {"my host", "cgi-bin", "qxrelay", false, "", false},
        {"ftp://host", "cgi-bin", "qxrelay", false, "", false},
        {"host", "cgi\r\nbin", "qxrelay", false, "", false},
        {"host", "cgi-bin", "qx\x7F", false, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server);
        std::string base = "unchanged", why;
        bool plain = false;
        EXPECT_EQ(relayBase(c.server, c.folder, c.script, base, plain, why), c.ok);
        if (c.ok) {
            EXPECT_EQ(base, c.base);
            EXPECT_EQ(plain, c.plain);
        } else {
            EXPECT_FALSE(why.empty());
        }
    }
}

// Encoding works byte by byte: the single byte E9 becomes %E9, with no conversion to UTF-8 first.
// A slash in the user's directory stays a separator, and blanks around a user name are kept as
// %20.
TEST(WebRequests, EveryPieceOfATailIsEncoded) {
    EXPECT_EQ(logOnTail(" bob smith "), "%20bob%20smith%20.uaf");
    EXPECT_EQ(logOnTail("a&b#c?d%"), "a%26b%23c%3Fd%25.uaf");
    EXPECT_EQ(fileListTail("users/alice", 1), "users/alice/dir.jdb");
    EXPECT_EQ(fileListTail("my dir", 2), "my%20dir/dir.pos");
    EXPECT_EQ(downloadTail("alicedir", "wave 1&2", 2), "alicedir/wave%201%262.pos");
    EXPECT_EQ(downloadTail("alicedir", "poll", 1), "alicedir/poll.jdb");
    EXPECT_EQ(uploadTail("alicedir", "r\xE9sum\xE9 #1.htm"), "alicedir/r%E9sum%E9%20%231.htm");
}

// The two checks differ on "users/alice" alone: an entry is one name, a directory may be several
// joined by slashes. The NUL case needs its length, since a string built from the bare literal
// would end at "nul" and pass.
TEST(WebRequests, NamesFromTheServerStayInTheirPlace) {
    struct Case {
        std::string name;
        bool entry, directory;
    };
    const Case cases[] = {
        {"alpha", true, true},
        {"beta gamma", true, true},
        {"users/alice", false, true},
        {"..", false, false},
        {"../etc", false, false},
        {"a/../b", false, false},
        {"a\\b", false, false},
        {".", false, false},
        {"", false, false},
        {"/abs", false, false},
        {"tab\there", false, false},
        {std::string("nul\0x", 5), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(safeServerName(c.name), c.entry);
        EXPECT_EQ(safeUserDirectory(c.name), c.directory);
    }
}

// Builds a reply in the layout readAccountRecord expects: 16-bit values from byte 73, low byte
// first, and the directory in the last 40 of 188 bytes. A smaller length cuts the end off.
std::string record(int16_t upload, int16_t download, const std::string& directory, std::size_t length = 188) {
    std::string r(188, '\0');
    r[73] = static_cast<char>(upload & 0xFF);
    r[74] = static_cast<char>((upload >> 8) & 0xFF);
    r[75] = static_cast<char>(download & 0xFF);
    r[76] = static_cast<char>((download >> 8) & 0xFF);
    r[77] = 7;
    r.replace(98, 10, "password10");
    // Cut or padded to exactly 40 bytes, so that the replace below leaves the record at 188.
    std::string d = directory.substr(0, 40);
    d.resize(40, ' ');
    r.replace(148, 40, d);
    r.resize(length, '\0');
    return r;
}

// 258 is 0x0102, sent as the bytes 2 and 1; a reader that swapped them would get 513. The 187-byte
// reply is one byte under the minimum.
TEST(WebRequests, TheAccountRecord) {
    struct Case {
        const char* what;
        std::string reply;
        bool ok;
        int16_t upload, download;
        std::string directory;
    };
    const Case cases[] = {
        {"plain", record(1, 1, "alicedir"), true, 1, 1, "alicedir"},
        {"NUL inside the folder", record(2, 1, std::string("ab\0cd", 5)), true, 2, 1, "abcd"},
        {"blanks around", record(0, 258, "  dir  "), true, 0, 258, "dir"},
        {"longer record", record(1, 0, "x") + "trailing", true, 1, 0, "x"},
        {"short record", record(1, 1, "alicedir", 187), false, 0, 0, ""},
        {"empty", "", false, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AccountRecord r;
        EXPECT_EQ(readAccountRecord(c.reply, r), c.ok);
        // A refused reply writes nothing into the record, so there are no fields to compare.
        if (!c.ok) continue;
        EXPECT_EQ(r.uploadPrivilege, c.upload);
        EXPECT_EQ(r.downloadPrivilege, c.download);
        EXPECT_EQ(r.spareFlag, 7);
        EXPECT_EQ(r.userDirectory, c.directory);
    }
}

// CR, LF and CRLF each end a name. "delta" is missing from the result because no line end follows
// it. In the second case the unfit names drop out while their neighbours stay.
TEST(WebRequests, TheFileList) {
    struct Case {
        std::string reply;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"alpha\r\nbeta\n\n  gamma  \rdelta", {"alpha", "beta", "gamma"}},
        {"one\r\n../two\r\nsub/three\r\nfour\\x\r\nfive\r\n", {"one", "five"}},
        {"", {}},
        {"no line end", {}},
        {"\r\n\r\n   \r\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        EXPECT_EQ(readDirectoryList(c.reply), c.names);
    }
}

// The list shows the names in the order of a sorted list box (case folded, byte order: "10"
// before "9", accented letters after "z"), each name once: of names equal but for case, the
// first the server sent.
TEST(WebRequests, TheFileListIsShownSortedWithEachNameOnce) {
    struct Case {
        const char* what;
        std::vector<std::string> names, listed;
    };
    // "Poll", "POLL" and "poll" sort into one run, and "Poll" stays because it was sent first.
    // "Alpha" precedes "ALPHA2" as the shorter of two names that start alike.
    const Case cases[] = {
        {"folded order", {"beta", "Alpha", "gamma", "ALPHA2"}, {"Alpha", "ALPHA2", "beta", "gamma"}},
        {"digits as text", {"9", "10", "1"}, {"1", "10", "9"}},
        {"equal but for case", {"Poll", "wave", "POLL", "poll", "Wave"}, {"Poll", "wave"}},
        {"accented letters fold too", {"\xE9t\xE9", "\xC9T\xC9", "zeta", "ete"}, {"ete", "zeta", "\xE9t\xE9"}},
        {"nothing", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(listedNames(c.names), c.listed);
    }
}

// "a.b.pos" is BINARY because the text after its first dot is "b.pos", which is no listed
// extension. ".msg" is ASCII, as a name may begin with the dot. In "/da.ta/name" the dot belongs
// to a folder and does not count.
TEST(WebRequests, TheUploadKindComesFromTheFirstDot) {
    struct Case {
        std::string path, kind;
    };
    const Case cases[] = {
        {"/data/wave.POS", "ASCII"},   {"/data/page.htm", "ASCII"},  {"/data/x.Dfj", "ASCII"},
        {"/data/survey.jdb", "BINARY"}, {"/data/README", "BINARY"},   {"/data/a.b.pos", "BINARY"},
        {"/da.ta/name", "BINARY"},      {"/data/.msg", "ASCII"},      {"", "BINARY"},
    };
    for (const Case& c : cases) EXPECT_EQ(uploadKindOf(c.path), c.kind) << c.path;
    EXPECT_EQ(uploadContentType("ASCII"), "orvaliscope/write-text");
    EXPECT_EQ(uploadContentType("BINARY"), "orvaliscope/write-binary");
    EXPECT_EQ(uploadContentType(""), "orvaliscope/write-binary");
}

// Gives each test an empty folder, named by process id so that test programs running at the same
// time stay apart.
class ProfileFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("web_profile_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        // A test may have taken the write permission away, and without it files inside could not
        // be removed.
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
        std::filesystem::remove_all(dir);
    }
    // Binary mode keeps the line ends as given. The stream is a temporary, closed at the end of
    // the statement, so the bytes are in the file before a reader opens it.
    void write(const std::string& bytes) { std::ofstream(dir / "p.cfg", std::ios::binary) << bytes; }
    std::filesystem::path dir;
};

// Three fields are read in file order, wherever the lines fall: "a,b" fills the first two, so
// "cgi-bin" becomes the third and "qxrelay" is not read. With two fields only, the read fails and
// all three strings must still be "old".
TEST_F(ProfileFile, FieldsEndAtACommaOrALineEnd) {
    struct Case {
        std::string file;
        bool ok;
        std::vector<std::string> values;
    };
    const Case cases[] = {
        {"host.example\r\ncgi-bin\r\nqxrelay\r\n", true, {"host.example", "cgi-bin", "qxrelay"}},
        {"a,b\r\ncgi-bin\r\nqxrelay\r\n", true, {"a", "b", "cgi-bin"}},
        {"\"quoted, with comma\"\r\nx\r\ny\r\n", true, {"quoted, with comma", "x", "y"}},
        {"only\r\ntwo\r\n", false, {"old", "old", "old"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        write(c.file);
        std::vector<std::string> v(3, "old");
        EXPECT_EQ(readProfile((dir / "p.cfg").string(), v[0], v[1], v[2]), c.ok);
        EXPECT_EQ(v, c.values);
    }
    std::vector<std::string> v(3, "old");
    EXPECT_FALSE(readProfile((dir / "missing.cfg").string(), v[0], v[1], v[2]));
    EXPECT_EQ(v, std::vector<std::string>(3, "old"));
}

TEST_F(ProfileFile, LivesInTheProgramFolderWhenItCanBeWritten) {
    EXPECT_EQ(profilePath(dir.string()), (dir / "Webloom_Profile.cfg").string());
    EXPECT_EQ(profilePath(dir.string() + "/"), (dir / "Webloom_Profile.cfg").string());
    // A folder that cannot take the file: the user's configuration folder instead.
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // Copied now because setenv may invalidate the text getenv pointed to; afterwards old only
    // tells whether the variable was set.
    const std::string saved = old ? old : "";
    setenv("XDG_CONFIG_HOME", "/config/home", 1);
    EXPECT_EQ(profilePath((dir / "missing").string()), "/config/home/tabulon/Webloom_Profile.cfg");
    EXPECT_EQ(profilePath(""), "/config/home/tabulon/Webloom_Profile.cfg");
    if (::geteuid() != 0) {   // every folder is writable for root
        std::filesystem::permissions(dir, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        EXPECT_EQ(profilePath(dir.string()), "/config/home/tabulon/Webloom_Profile.cfg");
    }
    // A failed EXPECT does not leave the test, so the variable is put back even then. One that was
    // unset is removed again, which is not the same as setting it to an empty text.
    if (old)
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace tabulon
