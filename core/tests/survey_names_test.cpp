// Names a survey's files take beside its definition: a definition is never taken for one of them.
// A survey's change list, work definition, response file and the like are named from the
// survey's name by writing over the four characters from its first "."; a file copied or renamed
// into the folder can have such a name ("Poll.jnl.sdb" is its own change list, "Poll.tmp.sdb" the
// work definition of "Poll.sdb.sdb"), and so can a change list that another survey's maker wrote.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "core/formats/survey_definition.h"
#include "core/survey_change.h"
#include "core/survey_presence.h"
#include "core/tests/test_support.h"
#include "testing/another_user.h"

using namespace core;
using core_test::TempDir;
using survey_testing::readFileBytes;
using survey_testing::writeFileBytes;

namespace {

// A survey definition of two records: what a survey in the folder holds.
std::string definitionBytes(char mark) { return std::string(2 * SurveyRecordLength, mark); }

// Every file of the folder with its bytes.
std::map<std::string, std::string> folderContents(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        files[e.path().filename().string()] = readFileBytes(e.path().string());
    return files;
}

// Every way a program comes to a survey of that name: its open (by name, and the settle and open
// of its definition), a survey list of the folder under every pattern, a change of it, and a survey
// made under its name. None may change the folder; a change and a making are refused with a
// message that names `named` (the file in the way).
void expectNothingTouched(const std::string& folder, const std::string& sdb, const std::string& named) {
    const auto before = folderContents(folder);
    EXPECT_NO_THROW(settleInterruptedChange(sdb));
    EXPECT_NO_THROW(surveyExists(sdb));
    EXPECT_FALSE(surveyChangePending(sdb));
    for (const char* pattern : {"*.*", "*.sdb", "*"}) finishCommittedSurveysIn(folder, pattern);
    const std::string change = beginSurveyChange(sdb);
    EXPECT_NE(change.find(named), std::string::npos) << change;
    EXPECT_NE(change.find("Nothing was changed"), std::string::npos) << change;
    files::RecordFile replaced;
    EXPECT_NO_THROW(holdSurveyToReplace(sdb, replaced));
    replaced.close();
    files::ByteFile work;
    const std::string made = beginNewSurvey(sdb, work);
    EXPECT_FALSE(work.isOpen());
    EXPECT_NE(made.find(named), std::string::npos) << made;
    EXPECT_EQ(folderContents(folder), before);
}

// A file whose name is also one of its own files' is no survey: every open refuses it with the
// reason, and nothing of the folder is changed (before, a settle took "Poll.jnl.sdb" for its own
// committed change list and "Poll.tmp.sdb" for its work definition: the survey was replaced by
// the other one, or emptied).
TEST(SurveyNamesTest, AFileNamedAsOneOfItsOwnFilesIsRefusedAndNothingIsChanged) {
    const struct {
        const char* name;
        const char* what;
    } cases[] = {
        {"Poll.jnl.sdb", "change list"},   {"Poll.JNL.sdb", "change list"},  {"Poll.tmp.sdb", "new definition"},
        {"Poll.rdb.sdb", "response file"}, {"Poll.tdb.sdb", "text store"},   {"Poll.rmp.sdb", "new responses"},
        {"Poll.tnw.sdb", "new text store"}, {"Poll.jnw.sdb", "change list being written"},
        {"Poll.tdw.sdb", "text store being reset"}, {"Poll.001.sdb", "picture of question 1"}, {"Poll.jnl", "change list"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string sdb = dir.path() + "/" + c.name;
        writeFileBytes(sdb, definitionBytes('a'));
        // Other surveys whose names are this one's work files.
        for (const char* other : {"Poll.tmp.sdb", "Poll.rmp.sdb", "Poll.sdb.sdb"})
            if (other != std::string(c.name)) writeFileBytes(dir.path() + "/" + other, definitionBytes('b'));
        const std::string problem = surveyNameProblem(sdb);
        EXPECT_NE(problem.find(std::string("its own ") + c.what + ","), std::string::npos) << problem;
        EXPECT_NE(problem.find("\r\n" + sdb), std::string::npos) << problem;
        expectNothingTouched(dir.path(), sdb, sdb);
    }
    for (const char* name : {"Poll.sdb", "Poll.sdb.sdb", "Poll.old.sdb", "Sales.sdb4", "Poll", "Poll.1.sdb"})
        EXPECT_EQ(surveyNameProblem(std::string("/f/") + name), "") << name;
}

// The same for another user, who may only read the file and its neighbours (mode 644 in a folder
// every user may write): that user's settle holds what it may not write shared, and took the file
// for a change past its commit point.
TEST(SurveyNamesTest, AnotherUsersOpenOfAFileNamedAsItsOwnChangeListChangesNothing) {
    if (!survey_testing::canActAsAnotherUser()) GTEST_SKIP() << "needs root to act as another user";
    for (const char* name : {"Poll.jnl.sdb", "Poll.JNL.sdb"}) {
        SCOPED_TRACE(name);
        TempDir dir;
        survey_testing::SharedFolderScope shared(dir.path());
        const std::string sdb = dir.path() + "/" + name;
        writeFileBytes(sdb, definitionBytes('a'));
        writeFileBytes(dir.path() + "/Poll.tmp.sdb", definitionBytes('b'));
        const auto before = folderContents(dir.path());
        const int code = survey_testing::exitCodeOfChild([&] {
            if (!survey_testing::becomeAnotherUser()) return 9;
            if (surveyNameProblem(sdb).empty()) return 1;
            try {
                settleInterruptedChange(sdb);
                if (!surveyExists(sdb)) return 2;
                finishCommittedSurveysIn(dir.path(), "*.*");
            } catch (const basic::BasicError& e) {
                return 100 + e.number() % 100;
            }
            return 0;
        });
        EXPECT_EQ(code, 0);
        EXPECT_EQ(folderContents(dir.path()), before);
    }
}

// "Poll.sdb.sdb" is a survey the programs make from that typed name; its work definition is
// "Poll.tmp.sdb". A survey of that name copied into the folder is never taken for a leftover of a
// change that ended: the settle leaves it, and a change or a making of "Poll.sdb.sdb" is refused
// while it is there, naming it. Once it is gone, the survey is changed as any other.
TEST(SurveyNamesTest, AWorkNameTakenByASurveyIsNeverRemovedAsALeftover) {
    for (const char* work : {"Poll.tmp.sdb", "Poll.rmp.sdb", "Poll.tnw.sdb", "Poll.jnw.sdb", "Poll.tdw.sdb"}) {
        SCOPED_TRACE(work);
        TempDir dir;
        const std::string sdb = dir.path() + "/Poll.sdb.sdb";
        writeFileBytes(sdb, definitionBytes('a'));
        writeFileBytes(dir.path() + "/" + work, definitionBytes('b'));
        expectNothingTouched(dir.path(), sdb, dir.path() + "/" + work);
        std::filesystem::remove(dir.path() + "/" + work);
        EXPECT_EQ(beginSurveyChange(sdb), "");
    }
    // A work name that is not a survey definition's is a leftover as before.
    TempDir dir;
    const std::string sdb = dir.path() + "/Poll.sdb";
    writeFileBytes(sdb, definitionBytes('a'));
    writeFileBytes(dir.path() + "/Poll.tmp", definitionBytes('b'));
    EXPECT_EQ(settleInterruptedChange(sdb).outcome, SettleOutcome::RolledBack);
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/Poll.tmp"));
}

// Two surveys whose files take the very same names ("Poll.old.sdb" and "Poll.new.sdb" both have
// the change list "Poll.jnl.sdb"): a change list there may be either one's, so neither applies it,
// and neither can be changed here; each opens as it is.
TEST(SurveyNamesTest, SurveysSharingTheirFilesNamesNeverApplyEachOthersChange) {
    TempDir dir;
    const std::string old = dir.path() + "/Poll.old.sdb";
    const std::string neu = dir.path() + "/Poll.new.sdb";
    writeFileBytes(old, definitionBytes('a'));
    writeFileBytes(neu, definitionBytes('b'));
    writeFileBytes(dir.path() + "/Poll.jnl.sdb", "SURVEY CHANGE\nEND\n");
    writeFileBytes(dir.path() + "/Poll.tmp.sdb", definitionBytes('c'));
    expectNothingTouched(dir.path(), old, neu);
    expectNothingTouched(dir.path(), neu, old);
    files::RecordFile opened;
    EXPECT_NO_THROW(openSurveyDefinition(opened, old));
    opened.close();

    // A copy kept under such a name with no other survey of its files' names beside it (the
    // survey it was copied from has other ones) is changed as any survey.
    TempDir alone;
    const std::string copy = alone.path() + "/poll.bak.sdb";
    writeFileBytes(copy, definitionBytes('a'));
    writeFileBytes(alone.path() + "/Poll.SDB", definitionBytes('b'));
    EXPECT_EQ(beginSurveyChange(copy), "");
    EXPECT_EQ(beginSurveyChange(alone.path() + "/Poll.SDB"), "");
}

// A file under a survey's change list name that is not a list of its change: a list that another
// survey's maker wrote (it names that survey), or no change list at all (damaged, foreign, or too
// large to be one). The survey opens as it is and its responses stay; nothing beside it is taken
// for its work (before, its open removed the response file and put the other survey's text store
// and definition in its place). A list that names the survey itself, in any case, is its change.
TEST(SurveyNamesTest, AChangeListThatIsNotTheSurveysOwnIsNeverApplied) {
    const std::string Big = "SURVEY CHANGE\nresponses removed\n" + std::string(2 << 20, '\n') + "END\n";
    const struct {
        const char* label;
        std::string list;
        const char* refusal;   // empty: the survey's own change, applied
    } cases[] = {
        {"names Poll.abc", "SURVEY CHANGE\nresponses removed\nEND\nsurvey Poll.abc\n", "survey Poll.abc"},
        {"names Poll", "SURVEY CHANGE\nresponses removed\nEND\nsurvey Poll\n", "survey Poll,"},
        {"not whole", "SURVEY CHANGE\nresponses removed\n", "no change list"},
        {"no list", std::string(2 * SurveyRecordLength, 'x'), "no change list"},
        {"too large", Big, "no change list"},
        {"names Poll.SDB", "SURVEY CHANGE\nresponses removed\nEND\nsurvey Poll.SDB\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TempDir dir;
        const std::string sdb = dir.path() + "/Poll.sdb";
        const SurveyChangeFiles f(sdb);
        writeFileBytes(sdb, definitionBytes('a'));
        writeFileBytes(f.responses, std::string(2 * responseRecordLength(0), 'r'));
        writeFileBytes(f.texts, "old texts");
        writeFileBytes(f.changeList, c.list);
        writeFileBytes(f.surveyWork, definitionBytes('b'));
        writeFileBytes(f.textsWork, "new texts");
        if (std::string(c.refusal).empty()) {
            EXPECT_TRUE(surveyChangePending(sdb));
            EXPECT_TRUE(surveyExists(sdb));
            EXPECT_EQ(readFileBytes(sdb), definitionBytes('b'));
            EXPECT_FALSE(std::filesystem::exists(f.responses));
            EXPECT_FALSE(std::filesystem::exists(f.changeList));
            continue;
        }
        expectNothingTouched(dir.path(), sdb, f.changeList);
        EXPECT_NE(beginSurveyChange(sdb).find(c.refusal), std::string::npos) << beginSurveyChange(sdb);
        files::RecordFile opened;
        EXPECT_NO_THROW(openSurveyDefinition(opened, sdb));
    }
}

}  // namespace
