// Existence tests with the case fallback, Kill, Name, replace, FileCopy, listings, current folder.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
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

TEST(Dir, ExactNameThenCaseInsensitiveFallback) {
    TempFolder tmp;
    writeBytes(tmp / "Survey.SDB", "x");
    ::mkdir((tmp / "folder.sdb").c_str(), 0755);
    EXPECT_EQ(dir(tmp / "Survey.SDB"), "Survey.SDB");
    EXPECT_EQ(dir(tmp / "survey.sdb"), "Survey.SDB");   // the name as stored
    EXPECT_EQ(dir(tmp / "other.sdb"), "");
    EXPECT_EQ(dir(tmp / "folder.sdb"), "");             // folders are not files
    EXPECT_EQ(dir(tmp / "missing/survey.sdb"), "");     // a missing folder answers ""
    EXPECT_TRUE(exists(tmp / "SURVEY.sdb"));
    EXPECT_EQ(resolveCase(tmp / "survey.sdb"), tmp / "Survey.SDB");
    EXPECT_EQ(resolveCase(tmp / "new.sdb"), tmp / "new.sdb");
}

// Two surveys whose names differ only in case never find each other's files; a survey alone with
// its name keeps the fallback for a family spelt in mixed case. A survey's definition is a name that
// ends in ".sdb" or whose four characters from the first "." are ".sdb" ("Sales.sdb4", made from
// "Sales.2024"); it stands only against the names its own files have, so a copy kept beside a
// survey under another name makes no second survey of it.
TEST(Dir, CaseFallbackNeverCrossesToAnotherSurvey) {
    struct Case {
        std::vector<std::string> onDisk;
        std::string asked, found;   // found: "" when nothing may be taken
    };
    std::vector<Case> cases = {
        // a family made on the Windows platform, one definition
        {{"Poll.SDB", "poll.rdb", "poll.tdb"}, "Poll.rdb", "poll.rdb"},
        {{"Poll.SDB", "poll.rdb", "poll.tdb"}, "Poll.tdb", "poll.tdb"},
        {{"Poll.SDB", "poll.rdb"}, "poll.sdb", "Poll.SDB"},
        {{"Poll.SDB", "Poll.sdb", "poll.rdb"}, "Poll.rdb", "poll.rdb"},   // one name, two spellings of ".sdb"
        // two definitions that differ only in case: each has exactly its own files
        {{"fruit.sdb", "Fruit.sdb", "Fruit.rdb"}, "fruit.rdb", ""},
        {{"fruit.sdb", "Fruit.sdb", "Fruit.rdb"}, "Fruit.rdb", "Fruit.rdb"},
        {{"fruit.sdb", "Fruit.sdb", "Fruit.RDB"}, "Fruit.rdb", "Fruit.RDB"},   // only the extension differs
        {{"fruit.sdb", "Fruit.sdb", "FRUIT.tdb"}, "Fruit.tdb", ""},
        {{"fruit.sdb", "Fruit.sdb"}, "FRUIT.sdb", ""},
        {{"fruit.sdb", "FRUIT.SDB", "Fruit.001"}, "fruit.001", ""},
        // other names are not touched by the rule
        {{"fruit.sdb", "Fruit.sdb", "Notes.TXT"}, "notes.txt", "Notes.TXT"},
        // a definition with more than one "." owns its own files only ("poll.old.sdb": "poll.rdb.sdb")
        {{"poll.old.sdb", "POLL.OLD.SDB", "POLL.rdb.sdb"}, "poll.rdb.sdb", ""},
        {{"poll.old.sdb", "POLL.OLD.SDB", "POLL.rdb.sdb"}, "POLL.RDB.SDB", "POLL.rdb.sdb"},
        // surveys named with a dot ("Sales.2024" makes "Sales.sdb4", "Sales.rdb4", "Sales.tdb4")
        {{"Sales.sdb4", "SALES.sdb4", "Sales.rdb4"}, "SALES.rdb4", ""},
        {{"Sales.sdb4", "SALES.sdb4", "Sales.tdb4"}, "SALES.tdb4", ""},
        {{"Sales.sdb4", "SALES.sdb4", "Sales.rdb4"}, "Sales.rdb4", "Sales.rdb4"},
        {{"Sales.sdb4", "SALES.sdb4", "Sales.RDB4"}, "Sales.rdb4", "Sales.RDB4"},
        {{"Sales.sdb4", "SALES.SDB4"}, "sales.sdb4", ""},
        {{"Sales.sdb4", "SALES.sdb4", "Sales.BMP4"}, "SALES.BMP4", ""},   // its picture
        {{"Sales.sdb4", "SALES.sdb4", "Sales.0014"}, "SALES.0014", ""},   // question 1's picture
        {{"Sales.SDB4", "sales.rdb4"}, "Sales.rdb4", "sales.rdb4"},   // one survey spelt in mixed case
        {{"Sales.sdb4", "sales.rdb4"}, "Sales.RDB4", "sales.rdb4"},
        // the twins of one name with and without a dot are other surveys, not twins
        {{"Sales.sdb", "SALES.sdb4", "sales.rdb"}, "Sales.rdb", "sales.rdb"},
        {{"Sales.sdb4", "SALES.sdb", "sales.rdb4"}, "Sales.rdb4", "sales.rdb4"},
        // a definition named with the ".sdb" in its middle owns the names derived from it
        {{"poll.sdb.bak", "POLL.SDB.BAK", "poll.rdb.bak"}, "POLL.RDB.BAK", ""},
        {{"poll.sdb.bak", "POLL.SDB.BAK", "poll.rdb.bak"}, "poll.RDB.bak", "poll.rdb.bak"},
    };
    // backups and editors' copies of a definition beside a family made on the Windows platform
    for (const std::string copy :
         {"poll.sdb.bak", "poll.sdb~", "POLL.SDB.old", "poll.sdbx", "poll.sdb.orig", "poll.bak.sdb"})
        for (const auto& [asked, found] : {std::pair<std::string, std::string>{"Poll.rdb", "poll.rdb"},
                                           {"Poll.tdb", "poll.tdb"}, {"poll.sdb", "Poll.SDB"}})
            cases.push_back({{"Poll.SDB", "poll.rdb", "poll.tdb", copy}, asked, found});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked + " beside " + c.onDisk.back());
        TempFolder tmp;
        for (const std::string& name : c.onDisk) writeBytes(tmp / name, name);
        EXPECT_EQ(dir(tmp / c.asked), c.found);
        EXPECT_EQ(exists(tmp / c.asked), !c.found.empty());
        EXPECT_EQ(resolveCase(tmp / c.asked), tmp / (c.found.empty() ? c.asked : c.found));
        if (c.found.empty()) {
            // Opens, kills and copies that find a file in any case take none of another survey's.
            EXPECT_EQ(errorOf([&] { kill(tmp / c.asked); }), 53);
            ByteFile b;
            ASSERT_EQ(errorOf([&] { b.open(tmp / c.asked, Share::Shared); }), 0);
            b.close();
            EXPECT_EQ(readBytes(tmp / c.asked), "");
        }
        for (const std::string& name : c.onDisk) EXPECT_EQ(readBytes(tmp / name), name);
    }
}

TEST(Dir, EmptyAndTooLongNamesAreIllegal) {
    TempFolder tmp;
    for (const std::string& name : {std::string(), std::string("a\0b", 3)}) {
        EXPECT_EQ(errorOf([&] { dir(name); }), 64);
        EXPECT_EQ(errorOf([&] { kill(name); }), 64);
    }
    EXPECT_EQ(dir(tmp / std::string(300, 'n')), "");   // no such file can exist
    EXPECT_EQ(errorOf([&] { kill(tmp / std::string(300, 'n')); }), 64);
}

// "*" and "?" are ordinary characters of a Linux file name: every operation on a path takes the
// name as it stands, never as a pattern. Beside each name lies a file the pattern would match, which
// no operation may touch.
TEST(Names, WildcardCharactersAreTakenLiterally) {
    struct Case {
        std::string name, lookalike;
    };
    const std::vector<Case> cases = {
        {"q?m.pos", "qam.pos"},  {"what?.jdb", "whatX.jdb"}, {"a*b.sdb", "axxb.sdb"},
        {"*.sdb", "any.sdb"},    {"?", "x"},                 {"*", "star"},
        {"[ab]?*.txt", "a1.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder tmp;
        const std::string path = tmp / c.name;
        writeBytes(tmp / c.lookalike, "other");
        const auto lookalikeUntouched = [&] { EXPECT_EQ(readBytes(tmp / c.lookalike), "other"); };

        EXPECT_EQ(dir(path), "");   // the look-alike is not the file
        EXPECT_FALSE(exists(path));
        RecordFile r;
        ASSERT_EQ(errorOf([&] { r.open(path, 4); }), 0);   // opening creates it
        r.put(1, "abcd");
        r.close();
        EXPECT_EQ(dir(path), c.name);
        EXPECT_EQ(resolveCase(path), path);
        EXPECT_EQ(readBytes(path), "abcd");
        EXPECT_TRUE(sameFile(path, path));
        EXPECT_FALSE(sameFile(path, tmp / c.lookalike));

        ByteFile b;
        ASSERT_EQ(errorOf([&] { b.open(path, Share::Shared, ByteFile::Mode::ReadOnly); }), 0);
        EXPECT_EQ(b.read(1, 4), "abcd");
        EXPECT_TRUE(isHeldOpen(path));
        EXPECT_EQ(errorOf([&] { kill(path); }), 75);   // held open: refused, as any name
        b.close();

        TextFile t;
        ASSERT_EQ(errorOf([&] { t.open(path, TextFile::Mode::Output); }), 0);
        t.printLine("line");
        t.close();
        ASSERT_EQ(errorOf([&] { t.open(path, TextFile::Mode::Input); }), 0);
        EXPECT_EQ(t.lineInput(), "line");
        t.close();

        const std::string copy = tmp / ("copy " + c.name);
        ASSERT_EQ(errorOf([&] { copyFile(path, copy); }), 0);
        EXPECT_EQ(readBytes(copy), "line\r\n");
        const std::string renamed = tmp / ("renamed " + c.name);
        ASSERT_EQ(errorOf([&] { renameFile(copy, renamed); }), 0);
        EXPECT_EQ(dir(copy), "");
        EXPECT_EQ(errorOf([&] { renameFile(renamed, path); }), 58);   // never replaces
        ASSERT_EQ(errorOf([&] { replaceFile(renamed, path); }), 0);
        EXPECT_EQ(readBytes(path), "line\r\n");
        EXPECT_EQ(dir(renamed), "");

        // The file lists take their pattern as a pattern, and list the name as it stands.
        const std::vector<std::string> listed = listFiles(tmp.path(), "*");
        EXPECT_NE(std::find(listed.begin(), listed.end(), c.name), listed.end());

        ASSERT_EQ(errorOf([&] { kill(path); }), 0);
        EXPECT_EQ(dir(path), "");
        EXPECT_EQ(errorOf([&] { kill(path); }), 53);
        lookalikeUntouched();
    }
}

TEST(Open, DerivedFilesFindAnotherCaseAndNewFilesKeepTheirSpelling) {
    TempFolder tmp;
    writeBytes(tmp / "SURVEY.RDB", "abc");
    ByteFile f;
    f.open(tmp / "survey.rdb");
    EXPECT_EQ(f.path(), tmp / "SURVEY.RDB");
    EXPECT_EQ(f.read(1, 3), "abc");
    RecordFile n;
    n.open(tmp / "QUESTION.SDB", 8);
    EXPECT_EQ(listFiles(tmp.path(), "*"), (std::vector<std::string>{"QUESTION.SDB", "SURVEY.RDB"}));
}

// A name taken exactly as spelt: each operation that creates, replaces or deletes works on that
// very name and leaves the neighbours that differ from it only in case alone, while the same
// operation under the default finds one of those neighbours.
TEST(Spelling, ExactNamesLeaveNeighboursInAnotherCaseAlone) {
    struct Case {
        const char* what;
        std::function<void(const std::string& target, Spelling spelling)> operation;
        std::string exactResult;   // the bytes of the target after the exact operation; "" = gone
    };
    const std::vector<Case> cases = {
        {"kill", [](const std::string& t, Spelling s) { kill(t, s); }, ""},
        {"replace", [](const std::string& t, Spelling s) { replaceFile(t + ".new", t, s); }, "new"},
        {"copy", [](const std::string& t, Spelling s) { copyFile(t + ".new", t, s); }, "new"},
        {"text output", [](const std::string& t, Spelling s) {
             TextFile f;
             f.open(t, TextFile::Mode::Output, s);
             f.print("new");
         }, "new"},
        {"record file", [](const std::string& t, Spelling s) {
             RecordFile f;
             f.open(t, 3, Share::Shared, s);
             f.put(1, "new");
         }, "new"},
        {"byte file", [](const std::string& t, Spelling s) {
             ByteFile f;
             f.open(t, Share::Shared, ByteFile::Mode::ReadWrite, s);
             f.write(1, "new");
         }, "new"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const Spelling spelling : {Spelling::Exact, Spelling::AnyCase}) {
            TempFolder tmp;
            writeBytes(tmp / "Fruit.jdb", "Fruit");
            writeBytes(tmp / "FRUIT.jdb", "FRUIT");
            const bool present = c.exactResult.empty();   // the delete needs its file
            if (present) writeBytes(tmp / "fruit.jdb", "fruit");
            writeBytes(tmp / "fruit.jdb.new", "new");
            EXPECT_EQ(exists(tmp / "fruit.jdb", Spelling::Exact), present);
            c.operation(tmp / "fruit.jdb", spelling);
            if (spelling == Spelling::Exact) {
                EXPECT_EQ(readBytes(tmp / "Fruit.jdb"), "Fruit");
                EXPECT_EQ(readBytes(tmp / "FRUIT.jdb"), "FRUIT");
                EXPECT_EQ(exists(tmp / "fruit.jdb", Spelling::Exact), !c.exactResult.empty());
                if (!c.exactResult.empty()) {
                    EXPECT_EQ(readBytes(tmp / "fruit.jdb"), c.exactResult);
                }
            } else if (!present) {
                // The default finds a neighbour (the first in name order) and works on it.
                EXPECT_FALSE(exists(tmp / "fruit.jdb", Spelling::Exact));
                EXPECT_NE(readBytes(tmp / "FRUIT.jdb"), "FRUIT");
            }
        }
    }
    TempFolder tmp;
    writeBytes(tmp / "Case.pos", "x");
    EXPECT_TRUE(exists(tmp / "case.pos"));
    EXPECT_FALSE(exists(tmp / "case.pos", Spelling::Exact));
    EXPECT_TRUE(exists(tmp / "Case.pos", Spelling::Exact));
    EXPECT_EQ(errorOf([&] { kill(tmp / "case.pos", Spelling::Exact); }), 53);
    EXPECT_TRUE(exists(tmp / "Case.pos", Spelling::Exact));
}

TEST(Kill, DeletesOrSaysWhy) {
    TempFolder tmp;
    writeBytes(tmp / "a.tmp", "x");
    kill(tmp / "A.TMP");   // found by the case fallback
    EXPECT_FALSE(exists(tmp / "a.tmp"));
    EXPECT_EQ(errorOf([&] { kill(tmp / "a.tmp"); }), 53);
    EXPECT_EQ(errorOf([&] { kill(tmp / "nofolder/a.tmp"); }), 76);
    ::mkdir((tmp / "sub").c_str(), 0755);
    EXPECT_EQ(errorOf([&] { kill(tmp / "sub"); }), NotAPlainFile);
}

TEST(Kill, OwnOpenHandleIsRefusedToo) {
    TempFolder tmp;
    RecordFile f;
    f.open(tmp / "s.sdb", 8);
    EXPECT_EQ(errorOf([&] { kill(tmp / "s.sdb"); }), 75);
    EXPECT_TRUE(exists(tmp / "s.sdb"));
    f.close();
    kill(tmp / "s.sdb");
    EXPECT_FALSE(exists(tmp / "s.sdb"));
}

TEST(RenameFile, NeverReplaces) {
    TempFolder tmp;
    writeBytes(tmp / "a.tmp", "new");
    writeBytes(tmp / "b.sdb", "old");
    EXPECT_EQ(errorOf([&] { renameFile(tmp / "a.tmp", tmp / "b.sdb"); }), 58);
    EXPECT_EQ(errorOf([&] { renameFile(tmp / "a.tmp", tmp / "B.SDB"); }), 58);
    EXPECT_EQ(readBytes(tmp / "b.sdb"), "old");
    EXPECT_EQ(errorOf([&] { renameFile(tmp / "missing", tmp / "c.sdb"); }), 53);
    EXPECT_EQ(errorOf([&] { renameFile(tmp / "a.tmp", tmp / "nofolder/c.sdb"); }), 76);
    renameFile(tmp / "a.tmp", tmp / "c.sdb");
    EXPECT_EQ(readBytes(tmp / "c.sdb"), "new");
    EXPECT_FALSE(exists(tmp / "a.tmp"));
}

TEST(ReplaceFile, RenamesOverTheTarget) {
    TempFolder tmp;
    writeBytes(tmp / "s.tmp", "new");
    writeBytes(tmp / "S.SDB", "old");
    replaceFile(tmp / "s.tmp", tmp / "s.sdb");   // replaces the stored spelling, makes no twin
    EXPECT_EQ(listFiles(tmp.path(), "*"), std::vector<std::string>{"S.SDB"});
    EXPECT_EQ(readBytes(tmp / "S.SDB"), "new");
    writeBytes(tmp / "t.tmp", "first");
    replaceFile(tmp / "t.tmp", tmp / "t.sdb");   // no target yet
    EXPECT_EQ(readBytes(tmp / "t.sdb"), "first");
    EXPECT_EQ(errorOf([&] { replaceFile(tmp / "none.tmp", tmp / "t.sdb"); }), 53);
    EXPECT_EQ(readBytes(tmp / "t.sdb"), "first");
}

// The folder sync after the rename can fail on its own: the rename is done by then (the source
// has gone), and syncFolderOf repeats only the sync. replaceBy's handle closes with the rename.
TEST(ReplaceFile, AFailedFolderSyncLeavesTheRenameDoneAndIsRepeatedAlone) {
    TempFolder tmp;
    int syncs = 0;
    bool failing = true;
    beforeEachFolderSync([&] {
        ++syncs;
        if (failing) throw fileError(basic::err::DeviceIO);
    });
    writeBytes(tmp / "s.tmp", "new");
    writeBytes(tmp / "s.sdb", "old");
    EXPECT_EQ(errorOf([&] { replaceFile(tmp / "s.tmp", tmp / "s.sdb"); }), basic::err::DeviceIO);
    EXPECT_EQ(readBytes(tmp / "s.sdb"), "new");
    EXPECT_FALSE(exists(tmp / "s.tmp"));

    writeBytes(tmp / "t.tdw", "banner");
    ByteFile holder;
    holder.open(tmp / "t.tdb", Share::Exclusive);
    holder.write(1, "old texts");
    EXPECT_EQ(errorOf([&] { holder.replaceBy(tmp / "t.tdw"); }), basic::err::DeviceIO);
    EXPECT_FALSE(holder.isOpen()) << "closed with the rename";
    EXPECT_EQ(readBytes(tmp / "t.tdb"), "banner");
    EXPECT_FALSE(exists(tmp / "t.tdw"));

    const long before = operationCount();
    EXPECT_EQ(errorOf([&] { syncFolderOf(tmp / "t.tdb"); }), basic::err::DeviceIO);
    failing = false;
    EXPECT_EQ(errorOf([&] { syncFolderOf(tmp / "t.tdb"); }), 0);
    EXPECT_EQ(operationCount() - before, 2) << "each folder sync on its own is one operation";
    EXPECT_EQ(syncs, 4);
    beforeEachFolderSync({});
}

TEST(ReplaceFile, HeldTargetStaysUntouched) {
    TempFolder tmp;
    writeBytes(tmp / "s.tmp", "new");
    writeBytes(tmp / "s.sdb", "old");
    RecordFile holder;
    holder.open(tmp / "s.sdb", 4);
    EXPECT_EQ(errorOf([&] { replaceFile(tmp / "s.tmp", tmp / "s.sdb"); }), 75);
    EXPECT_EQ(readBytes(tmp / "s.sdb"), "old");
    EXPECT_EQ(readBytes(tmp / "s.tmp"), "new");
}

TEST(CopyFile, ReplacesTheDestination) {
    TempFolder tmp;
    const std::string big(200000, 'q');
    writeBytes(tmp / "a.sdb", big);
    writeBytes(tmp / "b.sdb", std::string(300000, 'z'));
    copyFile(tmp / "a.sdb", tmp / "b.sdb");
    EXPECT_EQ(readBytes(tmp / "b.sdb"), big);
    copyFile(tmp / "a.sdb", tmp / "c.sdb");
    EXPECT_EQ(readBytes(tmp / "c.sdb"), big);
    EXPECT_EQ(errorOf([&] { copyFile(tmp / "none", tmp / "d"); }), 53);
    EXPECT_EQ(errorOf([&] { copyFile(tmp / "a.sdb", tmp / "nofolder/d"); }), 76);
    RecordFile source;   // a source open shared elsewhere can still be copied
    source.open(tmp / "a.sdb", 10);
    EXPECT_EQ(errorOf([&] { copyFile(tmp / "a.sdb", tmp / "e.sdb"); }), 0);
}

TEST(Listing, PatternsFoldersAndOrder) {
    TempFolder tmp;
    for (const char* name : {"b.sdb", "A.SDB", "c.pos", "d.txt", "noext"}) writeBytes(tmp / name, "");
    ::mkdir((tmp / "Zeta").c_str(), 0755);
    ::mkdir((tmp / "alpha").c_str(), 0755);
    ::mkdir((tmp / "x.sdb").c_str(), 0755);
    EXPECT_EQ(listFiles(tmp.path(), "*.sdb"), (std::vector<std::string>{"A.SDB", "b.sdb"}));
    EXPECT_EQ(listFiles(tmp.path(), "*.sdb;*.pos"), (std::vector<std::string>{"A.SDB", "b.sdb", "c.pos"}));
    EXPECT_EQ(listFiles(tmp.path(), "?.*").size(), 4u);
    EXPECT_EQ(listFiles(tmp.path(), "*").size(), 5u);
    EXPECT_EQ(listFolders(tmp.path()), (std::vector<std::string>{"alpha", "x.sdb", "Zeta"}));
    EXPECT_EQ(errorOf([&] { listFiles(tmp / "none", "*"); }), 76);
}

// A list can hand back every name it read, so that a caller looking at the other names too reads
// a large folder once; the test hook sees each reading of a folder, the case fallback's included.
TEST(Listing, EveryNameOfOneReadingAndEachReadingSeen) {
    TempFolder tmp;
    for (const char* name : {"b.sdb", "c.jnl", "d.txt"}) writeBytes(tmp / name, "");
    ::mkdir((tmp / "Zeta").c_str(), 0755);
    std::vector<std::string> readings;
    beforeEachListing([&](const std::string& folder) { readings.push_back(folder); });
    std::vector<std::string> names{"left over"};
    EXPECT_EQ(listFiles(tmp.path(), "*.sdb", names), std::vector<std::string>{"b.sdb"});
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Zeta", "b.sdb", "c.jnl", "d.txt"}));
    EXPECT_EQ(readings, std::vector<std::string>{tmp.path()});
    EXPECT_TRUE(exists(tmp / "B.SDB"));   // missing in this case: the folder is read
    listFolders(tmp.path());
    beforeEachListing({});
    listFiles(tmp.path(), "*");
    EXPECT_EQ(readings, (std::vector<std::string>{tmp.path(), tmp.path(), tmp.path()}));
}

// Names are Windows-1252 in the programs and UTF-8 on disk: "é" (0xE9) and "€" (0x80) reach the
// file system as UTF-8 and come back as single bytes; a name the code page cannot hold is listed
// with "?" and cannot be opened by that name.
TEST(Listing, NamesAreConvertedBetweenTheCodePageAndTheFileSystem) {
    TempFolder tmp;
    const std::string folder = tmp / "Mes donn\xE9" "es";
    ::mkdir((tmp / "Mes donn\xC3\xA9" "es").c_str(), 0755);   // made outside the layer: UTF-8 on disk
    EXPECT_EQ(listFolders(tmp.path()), (std::vector<std::string>{"Mes donn\xE9" "es"}));

    const std::string survey = folder + "/Caf\xE9 \x80.sdb";
    RecordFile f;
    f.open(survey, 16, Share::Shared);
    f.put(1, std::string(16, 'x'));
    f.close();
    EXPECT_EQ(readBytes(tmp / "Mes donn\xC3\xA9" "es/Caf\xC3\xA9 \xE2\x82\xAC.sdb"), std::string(16, 'x'));
    EXPECT_EQ(listFiles(folder, "*.sdb"), (std::vector<std::string>{"Caf\xE9 \x80.sdb"}));
    EXPECT_EQ(dir(survey), "Caf\xE9 \x80.sdb");
    EXPECT_EQ(dir(folder + "/CAF\xC9 \x80.SDB"), "Caf\xE9 \x80.sdb");   // the case fallback folds é/É
    EXPECT_TRUE(sameFile(survey, folder + "/CAF\xC9 \x80.SDB"));

    writeBytes(tmp / "Mes donn\xC3\xA9" "es/\xCE\xA9.sdb", "");   // Greek Omega: not in the code page
    EXPECT_EQ(listFiles(folder, "*.sdb"), (std::vector<std::string>{"?.sdb", "Caf\xE9 \x80.sdb"}));
    EXPECT_EQ(dir(folder + "/?.sdb"), "");   // listed with "?", but no file has that name

    const std::string before = currentFolder();
    changeFolder(folder);
    EXPECT_EQ(currentFolder(), folder);
    changeFolder(before);
    renameFile(survey, folder + "/\xDC" "bersicht.sdb");
    EXPECT_TRUE(exists(folder + "/\xDC" "bersicht.sdb"));
    kill(folder + "/\xDC" "bersicht.sdb");
    EXPECT_FALSE(exists(folder + "/\xDC" "bersicht.sdb"));
}

TEST(Listing, MatchesPattern) {
    struct Case {
        const char* name;
        const char* patterns;
        bool match;
    };
    const Case cases[] = {
        {"survey.sdb", "*.sdb", true},    {"SURVEY.SDB", "*.sdb", true},  {"survey.sdbx", "*.sdb", true},
        {"a.pos", "*.sdb; *.pos", true},  {"a.rdb", "*.sdb;*.pos", false}, {"ab.sdb", "?.sdb", false},
        {"a.sdb", "?.sdb", true},         {"noext", "*.*", true},          {"a.b.c", "*.c", true},
        {"abc", "a*c", true},             {"abd", "a*c", false},           {"anything", "", true},
        {"r\xE9sum\xE9.txt", "R\xC9SUM\xC9.*", true},  // Windows-1252 letters fold too
        // "*.ext" also lists a name whose last extension begins with "ext", in any case, as the
        // Windows platform lists it by its short name: a survey named with a dot is on the survey
        // list, and so is a copy whose last extension begins with "sdb"; a copy with an extension
        // of its own after the ".sdb" is not
        {"Sales.sdb4", "*.sdb", true},    {"SALES.SDB4", "*.sdb", true},  {"Sales.2024.sdb4", "*.sdb", true},
        {"poll.sdb~", "*.sdb", true},     {"x.sdb4", "*.pos;*.sdb", true}, {"x.sdb4", "*.SDB", true},
        {"x.sdb4", "*.sd?", true},        {"x.rdb4", "*.sdb", false},     {"Sales.2024", "*.sdb", false},
        {"poll.sdb.bak", "*.sdb", false}, {"POLL.SDB.old", "*.sdb", false}, {"x.sd", "*.sdb", false},
        {"x.sdb4", "*.sdb4x", false},     {"x.sdb4", "?.sdb", false},     {"x.sdb4", "x.sdb", false},
        {"x.ab12", "*.ab", false},        {"x.abcd", "*.?bc", true},
        {".key-0123456789abcdef", "*.Key", false},   // a hidden work file has no extension
        {"Poll.key-draft", "*.Key", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.patterns);
        EXPECT_EQ(matchesPattern(c.name, c.patterns), c.match);
    }
}

TEST(CurrentFolder, ChangeFolderAndRelativeNames) {
    TempFolder tmp;
    const std::string before = currentFolder();
    ::mkdir((tmp / "work").c_str(), 0755);
    changeFolder(tmp / "work");
    EXPECT_EQ(currentFolder(), tmp / "work");
    RecordFile f;
    f.open("rel.sdb", 4);   // relative names resolve against the current folder
    EXPECT_TRUE(exists(tmp / "work/rel.sdb"));
    EXPECT_EQ(dir("rel.sdb"), "rel.sdb");
    f.close();
    EXPECT_EQ(errorOf([&] { changeFolder(tmp / "missing"); }), 76);
    EXPECT_EQ(currentFolder(), tmp / "work");
    changeFolder(before);
}

// A temporary name beside a target lies in the target's folder, is hidden and keeps one length
// whatever the target's name, so that a file can be made under it beside a target of the longest
// name a folder takes. Findable names follow the target's name; unique ones are never repeated.
TEST(TemporaryNames, ShortHiddenAndInTheTargetsFolder) {
    TempFolder tmp;
    const std::vector<std::string> targets = {
        tmp / "a.sdb", tmp / (std::string(251, 'b') + ".sdb"), tmp / (std::string(251, '\xE9') + ".sdb"),
        "relative.sdb", "/top.sdb"};
    for (TemporaryName kind : {TemporaryName::Findable, TemporaryName::Unique}) {
        std::vector<std::string> made;
        for (const std::string& target : targets) {
            SCOPED_TRACE(target.substr(0, 40));
            const std::string name = temporaryPathBeside(target, "part", kind);
            const std::size_t slash = target.find_last_of('/');
            const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
            ASSERT_EQ(name.substr(0, folder.size()), folder);
            const std::string own = name.substr(folder.size());
            EXPECT_EQ(own.substr(0, 6), ".part-");
            EXPECT_EQ(own.size(), 22u);
            if (kind == TemporaryName::Findable) {
                EXPECT_EQ(temporaryPathBeside(target, "part", kind), name) << "the same at every call";
            }
            made.push_back(own);
            if (folder == tmp.path() + "/") {
                writeBytes(name, "x");   // the system takes the name
                EXPECT_EQ(readBytes(name), "x");
            }
        }
        std::sort(made.begin(), made.end());
        EXPECT_EQ(std::unique(made.begin(), made.end()), made.end()) << "each target has its own name";
    }
    EXPECT_NE(temporaryPathBeside("x.sdb", "part", TemporaryName::Unique),
              temporaryPathBeside("x.sdb", "part", TemporaryName::Unique));
}

}  // namespace
}  // namespace files
