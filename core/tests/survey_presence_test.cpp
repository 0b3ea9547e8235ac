#include "core/survey_presence.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "core/formats/survey_definition.h"
#include "core/survey_change.h"
#include "core/tests/test_support.h"
#include "platform/testing/error_of.h"
#include "testing/child_processes.h"

using namespace core;
using core_test::TempDir;
using survey_testing::readFileBytes;
using survey_testing::writeFileBytes;

namespace {

const std::string Definition = std::string(2048, 'h') + std::string(2048, 'q');
const std::string Texts = "texts";

std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Makes a survey under the name `sdb` in its empty folder as every maker does: hold, work
// definition, text store, commit.
void makeSurvey(const std::string& sdb) {
    files::RecordFile replaced;
    const SurveyHold hold = holdSurveyToReplace(sdb, replaced);
    files::ByteFile work;
    if (!beginNewSurvey(sdb, work).empty()) throw std::runtime_error("not begun");
    work.write(1, Definition);
    writeNewSurveyTextStore(sdb, Texts);
    commitNewSurvey(sdb, work, [&] { replaced.close(); }, hold.survey);
}

// The maker killed before its `k`-th file operation; true when it ran to its end instead.
bool makeSurveyKilledAt(const std::string& sdb, int k) {
    const int code = survey_testing::exitCodeOfChild([&] {
        files::stopBeforeOperation(k, 7);
        makeSurvey(sdb);
        return 0;
    });
    EXPECT_TRUE(code == 0 || code == 7) << code;
    return code == 0;
}

bool committedAndNotInPlace(const std::string& sdb) {
    const SurveyChangeFiles f(sdb);
    return std::filesystem::exists(f.changeList) && !std::filesystem::exists(sdb);
}

// The first kill of the maker that leaves its survey committed and its definition not in place.
void leaveCommittedSurvey(const std::string& sdb) {
    for (int k = 1; k < 100; ++k) {
        makeSurveyKilledAt(sdb, k);
        if (committedAndNotInPlace(sdb)) return;
        for (const std::string& n : namesIn(std::filesystem::path(sdb).parent_path().string()))
            std::filesystem::remove(std::filesystem::path(sdb).parent_path() / n);
    }
    FAIL() << "no kill leaves the survey committed";
}

// A maker of a survey under a new name killed before each of its file operations in an empty
// folder, then the survey looked for by its name as typed, in another case, or through a survey
// list of its folder, and opened when found: no survey and no committed change, or the survey
// whole. Surveys named with and without a further dot in the name.
TEST(SurveyPresenceTest, ASurveyCommittedBeforeItsDefinitionTookItsNameIsFoundWhole) {
    struct Way {
        const char* name;
        std::function<bool(const std::string& folder, const std::string& sdbName)> found;
    };
    const Way ways[] = {
        {"typed name", [](const std::string& folder, const std::string& n) { return surveyExists(folder + "/" + n); }},
        {"typed in another case",
         [](const std::string& folder, const std::string& n) {
             std::string lower = n;
             for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
             return surveyExists(folder + "/" + lower);
         }},
        {"survey list",
         [](const std::string& folder, const std::string& n) {
             finishCommittedSurveysIn(folder, "*.sdb");
             const auto listed = files::listFiles(folder, "*.sdb");
             return std::find(listed.begin(), listed.end(), n) != listed.end();
         }},
    };
    for (const std::string name : {"Poll.sdb", "Sales.sdb4"}) {
        for (const Way& way : ways) {
            int committedLeft = 0, made = 0, none = 0;
            bool finished = false;
            for (int k = 1; !finished && k < 100; ++k) {
                SCOPED_TRACE(name + ", " + way.name + ", killed before operation " + std::to_string(k));
                TempDir dir;
                const std::string sdb = dir.path() + "/" + name;
                finished = makeSurveyKilledAt(sdb, k);
                committedLeft += committedAndNotInPlace(sdb);
                bool found = false;
                ASSERT_EQ(test_support::errorOf([&] { found = way.found(dir.path(), name); }), 0);
                if (found) {   // then opened, as every program opens a survey it found
                    files::RecordFile opened;
                    EXPECT_EQ(test_support::errorOf([&] { openSurveyDefinition(opened, sdb); }), 0);
                }
                EXPECT_FALSE(std::filesystem::exists(SurveyChangeFiles(sdb).changeList)) << "a committed change is left";
                if (found) {
                    ++made;
                    EXPECT_EQ(readFileBytes(sdb), Definition);
                    EXPECT_EQ(readFileBytes(siblingPath(sdb, ".tdb")), Texts);
                    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{name, std::filesystem::path(siblingPath(sdb, ".tdb")).filename().string()}));
                } else {
                    ++none;
                    EXPECT_FALSE(std::filesystem::exists(sdb));
                }
            }
            EXPECT_TRUE(finished);
            EXPECT_GT(committedLeft, 0);
            EXPECT_GT(made, committedLeft);
            EXPECT_GT(none, 0);
        }
    }
}

// Another program's maker that still holds the work definition is at its work: nothing is touched,
// the open is told to wait (75) and the list leaves the survey out until it is in place.
TEST(SurveyPresenceTest, AWorkDefinitionHeldByItsMakerIsNeverTouched) {
    TempDir dir;
    const std::string sdb = dir.path() + "/Poll.sdb";
    leaveCommittedSurvey(sdb);
    std::vector<std::string> before;
    for (const std::string& n : namesIn(dir.path())) before.push_back(n + ":" + readFileBytes(dir.path() + "/" + n));
    files::ByteFile maker;
    maker.open(SurveyChangeFiles(sdb).surveyWork, files::Share::Exclusive);
    EXPECT_EQ(test_support::errorOf([&] { surveyExists(sdb); }), basic::err::PathFileAccess);
    EXPECT_EQ(finishCommittedSurveysIn(dir.path(), "*.sdb"), 0);
    std::vector<std::string> after;
    for (const std::string& n : namesIn(dir.path())) after.push_back(n + ":" + readFileBytes(dir.path() + "/" + n));
    EXPECT_EQ(after, before);
    maker.close();
    EXPECT_TRUE(surveyExists(sdb));
}

// A survey list finishes only the surveys it shows: a list of other files leaves the change to the
// survey's open.
TEST(SurveyPresenceTest, AListFinishesOnlyTheSurveysItShows) {
    const struct {
        const char* pattern;
        bool finished;
    } cases[] = {{"*.sdb", true}, {"*.sdb;*.pos", true}, {"*.*", true}, {"*.txt", false}, {"Other.sdb", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        TempDir dir;
        const std::string sdb = dir.path() + "/Poll.sdb";
        leaveCommittedSurvey(sdb);
        EXPECT_EQ(finishCommittedSurveysIn(dir.path(), c.pattern), c.finished ? 1 : 0);
        EXPECT_EQ(std::filesystem::exists(sdb), c.finished);
        EXPECT_EQ(committedAndNotInPlace(sdb), !c.finished);
    }
}

// The survey's name stands after the list's end mark: a program that reads a change list only to
// that mark (as every earlier one does) reads the very list it always did, so a survey made over
// another one still has the old responses removed by whichever program finishes it. A list
// without the name finishes a change of a survey that is there; with no survey there, it makes
// none, whatever opens or lists the folder: only a list that names the survey it makes does.
TEST(SurveyPresenceTest, AChangeListReadsAsBeforeUpToItsEndMark) {
    TempDir dir;
    const std::string sdb = dir.path() + "/Poll.sdb";
    leaveCommittedSurvey(sdb);
    const std::string list = readFileBytes(SurveyChangeFiles(sdb).changeList);
    EXPECT_EQ(list, "SURVEY CHANGE\nresponses removed\nEND\nsurvey Poll.sdb\n");
    EXPECT_EQ(surveyMadeByChangeList(SurveyChangeFiles(sdb).changeList), "Poll.sdb");

    // A list without the name, no survey there: neither a list nor an open makes one of it.
    writeFileBytes(SurveyChangeFiles(sdb).changeList, "SURVEY CHANGE\nresponses removed\nEND\n");
    EXPECT_EQ(surveyMadeByChangeList(SurveyChangeFiles(sdb).changeList), "");
    EXPECT_EQ(finishCommittedSurveysIn(dir.path(), "*.sdb"), 0);
    EXPECT_FALSE(surveyExists(sdb));
    EXPECT_FALSE(std::filesystem::exists(sdb));
    EXPECT_TRUE(std::filesystem::exists(SurveyChangeFiles(sdb).changeList));

    // The same list with a survey there is a change of that survey, as lists were before they
    // named one: an open finishes it.
    writeFileBytes(sdb, std::string(SurveyRecordLength, 'o'));
    EXPECT_TRUE(surveyExists(sdb));
    EXPECT_EQ(readFileBytes(sdb), Definition);
    EXPECT_FALSE(std::filesystem::exists(SurveyChangeFiles(sdb).changeList));
}

// Every file of the folder with its bytes.
std::vector<std::string> contentsOf(const std::string& folder) {
    std::vector<std::string> all;
    for (const std::string& n : namesIn(folder)) all.push_back(n + ":" + readFileBytes(folder + "/" + n));
    return all;
}

// A change list that is no committed survey's to finish is left alone by every list of its folder,
// whatever its pattern: the files a survey there owns are that survey's, and a name that the
// programs never give a survey definition is never made.
TEST(SurveyPresenceTest, AListLeavesAloneAChangeListThatIsNoCommittedSurveys) {
    const std::vector<std::pair<std::string, std::string>> family = {
        {"Poll.sdb", "definition"}, {"Poll.rdb", "responses"}, {"Poll.tdb", "texts"},
        {"Poll.tmp", "new definition"}, {"Poll.tnw", "new texts"}};
    auto listMaking = [](const std::string& survey) {
        return "SURVEY CHANGE\nresponses removed\nEND\nsurvey " + survey + "\n";
    };
    const struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;
    } cases[] = {
        {"a list naming a name that is no survey definition", {{"Poll.jnl", listMaking("Poll.abc")}}},
        {"a list naming a name without extension", {{"Poll.jnl", listMaking("Poll")}}},
        {"the list of the survey there", {{"Poll.jnl", listMaking("Poll.sdb")}}},
        {"a survey definition named like a change list, beside one named like its work definition",
         {{"Poll.jnl.sdb", listMaking("Poll.sdb.sdb")}, {"Poll.tmp.sdb", "another survey"},
          {"Poll.rdb.sdb", "a third survey"}}},
        {"the same in capitals", {{"Poll.JNL.sdb", listMaking("Poll.SDB.sdb")}, {"Poll.TMP.sdb", "another survey"}}},
    };
    for (const Case& c : cases) {
        for (const char* pattern : {"*.sdb", "*.*"}) {
            SCOPED_TRACE(std::string(c.name) + ", " + pattern);
            TempDir dir;
            for (const auto& [name, bytes] : family) writeFileBytes(dir.path() + "/" + name, bytes);
            for (const auto& [name, bytes] : c.files) writeFileBytes(dir.path() + "/" + name, bytes);
            const auto before = contentsOf(dir.path());
            EXPECT_EQ(finishCommittedSurveysIn(dir.path(), pattern), 0);
            EXPECT_EQ(contentsOf(dir.path()), before);
        }
    }
}

// A list over a folder with many change lists reads the folder once and reads no change list
// that cannot be a committed survey's: one beside its survey (a change still to be applied by the
// survey's open), one without a work definition, one whose survey the pattern does not show.
TEST(SurveyPresenceTest, AListReadsOnlyTheChangeListsThatCouldBeACommittedSurveys) {
    TempDir dir;
    for (int i = 0; i < 1000; ++i) {
        const std::string stem = dir.path() + "/Wave" + std::to_string(i);
        writeFileBytes(stem + ".sdb", "definition");
        writeFileBytes(stem + ".jnl", "SURVEY CHANGE\nresponses removed\nEND\nsurvey Wave" + std::to_string(i) + ".sdb\n");
        if (i % 2 == 0) writeFileBytes(stem + ".tmp", "new definition");
    }
    for (int i = 0; i < 100; ++i) {
        const std::string stem = dir.path() + "/Lone" + std::to_string(i);
        writeFileBytes(stem + ".jnl", "SURVEY CHANGE\nEND\nsurvey Lone" + std::to_string(i) + ".sdb\n");
        writeFileBytes(dir.path() + "/Text" + std::to_string(i) + ".jnl.txt",
                       "SURVEY CHANGE\nEND\nsurvey Text" + std::to_string(i) + ".sdb.txt\n");
        writeFileBytes(dir.path() + "/Text" + std::to_string(i) + ".tmp.txt", "new definition");
    }
    const auto before = contentsOf(dir.path());
    int readings = 0;
    files::beforeEachListing([&](const std::string&) { ++readings; });
    const long operations = files::operationCount();
    EXPECT_EQ(finishCommittedSurveysIn(dir.path(), "*.sdb"), 0);
    EXPECT_EQ(files::operationCount() - operations, 0) << "change lists were read";
    files::beforeEachListing({});
    EXPECT_EQ(readings, 1);
    EXPECT_EQ(contentsOf(dir.path()), before);
}

}  // namespace
