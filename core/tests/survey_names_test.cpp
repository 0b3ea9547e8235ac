// Names a survey's files take beside its definition: a definition is never taken for one of them.
// A survey's change list, work definition, response file and the like are named from the
// survey's name by writing over the four characters from its first "."; a file copied or renamed
// into the folder can have such a name ("Poll.jnl.sdb" is its own change list, "Poll.tmp.sdb" the
// work definition of "Poll.sdb.sdb"), and so can a change list that another survey's maker wrote.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "core/formats/survey_definition.h"
#include "core/survey_change.h"
#include "core/survey_presence.h"
#include "core/tests/test_support.h"
#include "testing/another_user.h"
#include "testing/odd_files.h"

using namespace core;
using core_test::TempDir;
using survey_testing::readFileBytes;
using survey_testing::writeFileBytes;

namespace {

// A survey definition of one question: what a survey in the folder holds (`mark` fills its title
// and question, so that two surveys differ byte for byte).
std::string definitionBytes(char mark, int32_t respondents = 0) {
    survey_testing::SurveyBuilder b;
    b.header().title = std::string(8, mark);
    b.header().respondentCount = respondents;
    b.addQuestion(survey_testing::FixtureQuestion::info(std::string(1, mark), std::string(20, mark)));
    return b.headerBytes() + b.questionBytes(1);
}

// A survey definition written as `name` in `dir`: its path.
std::string surveyIn(const TempDir& dir, const std::string& name) {
    const std::string sdb = dir.path() + "/" + name;
    writeFileBytes(sdb, definitionBytes('a'));
    return sdb;
}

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
// the other one, or emptied). With no survey beside it whose file it is, the message advises a
// rename, to a name nothing in the folder takes.
TEST(SurveyNamesTest, AFileNamedAsOneOfItsOwnFilesIsRefusedAndNothingIsChanged) {
    const struct {
        const char* name;
        const char* what;
    } cases[] = {
        {"Poll.jnl.sdb", "change list"},   {"Poll.JNL.sdb", "change list"},  {"Poll.tmp.sdb", "new definition"},
        {"Poll.rdb.sdb", "response file"}, {"Poll.tdb.sdb", "text store"},   {"Poll.rmp.sdb", "new responses"},
        {"Poll.tnw.sdb", "new text store"}, {"Poll.jnw.sdb", "change list being written"},
        {"Poll.tdw.sdb", "text store being reset"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string sdb = surveyIn(dir, c.name);
        // Other surveys whose names are this one's work files, and a survey "Poll.sdb" that takes
        // the first name a rename could have.
        for (const char* other : {"Poll.tmp.sdb", "Poll.rmp.sdb", "Poll.sdb"})
            if (other != std::string(c.name)) writeFileBytes(dir.path() + "/" + other, definitionBytes('b'));
        const std::string problem = surveyNameProblem(sdb);
        EXPECT_NE(problem.find(std::string("its own ") + c.what + ","), std::string::npos) << problem;
        EXPECT_NE(problem.find("(as \"Poll2.sdb\")"), std::string::npos) << problem;
        EXPECT_NE(problem.find("\r\n" + sdb), std::string::npos) << problem;
        expectNothingTouched(dir.path(), sdb, sdb);
    }
    for (const char* name : {"Poll.sdb", "Poll.sdb.sdb", "Poll.old.sdb", "Sales.sdb4", "Poll", "Poll.1.sdb"})
        EXPECT_EQ(surveyNameProblem(std::string("/f/") + name), "") << name;
}

// What a refusal advises: a file of another survey beside it is said to be that survey's and is
// left where it is (a rename would take the responses away from it); a rename is advised only to
// a name that neither a file there nor any of its own files' names take (before, "Poll.tmp.sdb"
// beside "Poll.sdb" was told to become "Poll.sdb", which would have replaced that survey).
TEST(SurveyNamesTest, ARefusalSaysWhoseFileItIsAndAdvisesOnlyAFreeName) {
    const struct {
        const char* name;
        std::vector<const char*> beside;
        std::vector<const char*> says;
        const char* advised;   // the name a rename is advised to, or nothing
    } cases[] = {
        {"Poll.tmp.sdb", {"Poll.sdb"}, {"its own new definition,"}, "Poll2.sdb"},
        {"Poll.tmp.sdb", {"Poll.rdb"}, {"its own new definition,"}, "Poll2.sdb"},
        {"Poll.tmp.sdb", {"POLL2.SDB", "Poll.sdb", "poll3.jnl"}, {"its own new definition,"}, "Poll4.sdb"},
        {"Poll.tmp.sdb", {}, {"its own new definition,"}, "Poll.sdb"},
        {"Poll.rdb.sdb", {"Poll.sdb.sdb"}, {"is the response file of the survey ", "/Poll.sdb.sdb beside it", "Leave it where it is"}, nullptr},
        {"Poll.tdb4.sdb", {"Poll.sdb4.sdb"}, {"is the text store of the survey ", "/Poll.sdb4.sdb beside it"}, nullptr},
        {"Poll.rdb4.sdb", {"Poll.sdb4.sdb", "Poll.tdb4.sdb"}, {"is the response file of the survey ", "/Poll.sdb4.sdb"}, nullptr},
        {"Poll.jnl.sdb", {"Poll.sdb.sdb"}, {"is the change list of the survey ", "next open finishes its change"}, nullptr},
        {"Poll.tmp.sdb", {"Poll.sdb.sdb"}, {"name of the new definition of the survey ", "move it to another folder"}, nullptr},
        {"Poll.001.sdb", {"Poll.sdb.sdb"}, {"name of the picture of question 1 of the survey ", "/Poll.sdb.sdb"}, nullptr},
        {"Poll.jnl", {"Poll.sdb"}, {"is the change list of the survey ", "/Poll.sdb beside it"}, nullptr},
        {"Poll.jnl", {}, {"its own change list,"}, "Poll.sdb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " beside " + (c.beside.empty() ? "nothing" : c.beside[0]));
        TempDir dir;
        const std::string sdb = surveyIn(dir, c.name);
        for (const char* other : c.beside) writeFileBytes(dir.path() + "/" + other, definitionBytes('b'));
        const std::string problem = surveyNameProblem(sdb);
        for (const char* phrase : c.says) EXPECT_NE(problem.find(phrase), std::string::npos) << problem;
        EXPECT_NE(problem.find("Nothing was changed."), std::string::npos) << problem;
        EXPECT_EQ(problem.substr(problem.rfind("\r\n") + 2), sdb);
        const auto as = problem.find("(as \"");
        if (!c.advised) {
            EXPECT_EQ(problem.find("rename"), std::string::npos) << problem;
            continue;
        }
        ASSERT_NE(as, std::string::npos) << problem;
        EXPECT_EQ(problem.substr(as + 5, problem.find('"', as + 5) - as - 5), c.advised);
    }
}

// Names that only look like a survey's files: three digits after the first "." are the picture
// of a question only beside a survey whose picture it is, and a survey of such a name opens (before,
// "Sales.2024.sdb" was refused as the picture of question 202 of itself, whatever it held).
TEST(SurveyNamesTest, NamesWithDigitsAfterTheFirstDotAreSurveys) {
    const std::string longName = std::string(231, 'L') + ".2024.sdb";
    for (const std::string name : {"Sales.2024.sdb", "Survey.2025.sdb", "Q3.2023.sdb", "Poll.123.sdb", "Poll.000.sdb",
                                   "Poll.003.sdb", "Poll.999.sdb", "Poll.001.sdb", "Sales.2024", longName.c_str()}) {
        SCOPED_TRACE(name);
        TempDir dir;
        const std::string sdb = surveyIn(dir, name);
        EXPECT_EQ(surveyNameProblem(sdb), "");
        EXPECT_EQ(beginSurveyChange(sdb), "");
    }
}

// Two survey definitions whose files take the very same names, in any case ("Poll.v1.sdb" and
// "Poll.v2.sdb" both have the response file "Poll.rdbsdb"): every open refuses each, naming the
// other and a shared file (before, an interview stored into one wrote over the other's
// respondents). A neighbour that is one of a survey's own files is no such survey.
TEST(SurveyNamesTest, SurveysThatShareTheirFilesAreEachRefused) {
    const struct {
        const char* name;
        const char* other;
        const char* shared;   // empty: the other is no survey, and the name opens
    } cases[] = {
        {"Poll.v1.sdb", "Poll.v2.sdb", "Poll.rdbsdb"},
        {"Poll.v2.sdb", "Poll.v1.sdb", "Poll.rdbsdb"},
        {"Poll.v1.sdb", "POLL.V2.SDB", "Poll.rdbsdb"},
        {"Poll.123.sdb", "Poll.456.sdb", "Poll.rdb.sdb"},
        {"Poll.sdb.sdb", "Poll.xyz.sdb", "Poll.rdb.sdb"},
        {"Poll.sd", "Poll.ab", ""},            // each falls on itself (below), not on the other
        {"Poll.sdb.sdb", "Poll.rdb.sdb", ""},  // its own response file
        {"Poll.sdb.sdb", "Poll.001.sdb", ""},  // its own picture's name
        {"Poll.sdb.sdb", "Poll.tmp.sdb", ""},  // its work definition's name (its changes say so)
        {"Poll.sdb", "Poll.SDB", ""},          // one name in two cases: each has its own files
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " beside " + c.other);
        TempDir dir;
        const std::string sdb = surveyIn(dir, c.name);
        writeFileBytes(dir.path() + "/" + c.other, definitionBytes('b'));
        const std::string problem = surveyNameProblem(sdb);
        if (std::string(c.name) == "Poll.sd") {
            EXPECT_NE(problem.find("Poll.td"), std::string::npos) << problem;
            continue;
        }
        if (std::string(c.shared).empty()) {
            EXPECT_EQ(problem, "");
            continue;
        }
        EXPECT_NE(problem.find("the survey " + dir.path() + "/" + c.other + " (0 respondents) in the same folder"), std::string::npos)
            << problem;
        EXPECT_NE(problem.find(std::string("(") + c.shared + ", "), std::string::npos) << problem;
        EXPECT_NE(problem.find("Nothing was changed."), std::string::npos) << problem;
        expectNothingTouched(dir.path(), sdb, dir.path() + "/" + c.other);
    }
}

// Which neighbour is a survey is told by what it holds, not by its name: a definition under any
// name shares the files of a survey whose files' names are its own ("Sales.2014" and "Sales.2024"
// both store into "Sales.rdb4"; before, a neighbour without ".sdb" was not looked at), and anything
// else under such a name is no survey, refuses nothing and is never touched (before, an empty file,
// a folder, a pipe, a link to nothing or the Java data "Sales.jdb4.sdb" locked the survey out).
TEST(SurveyNamesTest, ANeighbourIsASurveyByWhatItHolds) {
    const auto plain = [](std::string bytes) {
        return [bytes](const std::string& p) {
            writeFileBytes(p, bytes);
            return true;
        };
    };
    const std::function<bool(const std::string&)> survey = plain(definitionBytes('b', 2));
    std::vector<std::pair<std::string, std::function<bool(const std::string&)>>> notSurveys = {
        {"empty file", plain("")},
        {"text file", plain("notes about the survey\r\n")},
        {"header alone", plain(definitionBytes('b').substr(0, SurveyRecordLength))},
        {"older format", plain(std::string("\x05\x04", 2) + definitionBytes('b').substr(2))},
        {"link to nothing", [](const std::string& p) { return ::symlink("gone.sdb", p.c_str()) == 0; }},
    };
    for (const auto& odd : survey_testing::oddKinds()) notSurveys.emplace_back(odd.name, odd.make);
    const struct {
        const char* name;
        const char* other;
        bool otherIsSurvey;
    } cases[] = {
        {"Sales.2024", "Sales.2014", true}, {"Sales.2014", "Sales.2024", true}, {"Poll.002", "Poll.001", true},
        {"Poll.new", "Poll.old", true},     {"Poll.v1.sdb", "Poll.v2.sdb", true}, {"Poll.bak", "Poll.sdb", true},
        {"Poll.v1.sdb", "Poll.v2.sdb", false}, {"Sales.2024.sdb", "Sales.jdb4.sdb", false},
        {"Sales.2024", "Sales.2014", false},
    };
    for (const auto& c : cases) {
        const auto kinds = c.otherIsSurvey ? decltype(notSurveys){{"survey", survey}} : notSurveys;
        for (const auto& [kind, make] : kinds) {
            SCOPED_TRACE(std::string(c.name) + " beside " + c.other + " (" + kind + ")");
            TempDir dir;
            const std::string sdb = surveyIn(dir, c.name);
            if (!make(dir.path() + "/" + c.other)) continue;   // a kind this machine cannot make
            const std::string problem = surveyNameProblem(sdb);
            if (!c.otherIsSurvey) {
                EXPECT_EQ(problem, "");
                EXPECT_EQ(surveySharingTheFiles(sdb), "");
                // Opened itself, the name that holds no survey is refused: a survey made there would
                // store into the survey's files. The box says what lies there.
                const std::string itself = surveyNameProblem(dir.path() + "/" + c.other);
                EXPECT_NE(itself.find("This name cannot be used here: the survey " + sdb + " (0 respondents)"),
                          std::string::npos) << itself;
                EXPECT_NE(itself.find("This name holds no survey definition ("), std::string::npos) << itself;
                continue;
            }
            EXPECT_NE(problem.find("the survey " + dir.path() + "/" + c.other + " (2 respondents) in the same folder"),
                      std::string::npos) << problem;
            EXPECT_EQ(surveySharingTheFiles(sdb), dir.path() + "/" + c.other);
            expectNothingTouched(dir.path(), sdb, dir.path() + "/" + c.other);
        }
    }
    // The survey the lists show keeps working beside a copy kept under another name.
    TempDir dir;
    writeFileBytes(dir.path() + "/Poll.sdb", definitionBytes('a'));
    writeFileBytes(dir.path() + "/Poll.bak", definitionBytes('a'));
    EXPECT_EQ(surveyNameProblem(dir.path() + "/Poll.sdb"), "");
    EXPECT_EQ(beginSurveyChange(dir.path() + "/Poll.sdb"), "");
}

// Of two surveys sharing their files, the box says whose answers those files are by what each
// definition counts, and advises moving only the one that has none there; where both count
// respondents it cannot be told, and it advises moving neither.
TEST(SurveyNamesTest, TheBoxOfTwoSurveysSharingTheirFilesSaysWhoseTheAnswersAre) {
    const struct {
        int32_t own, theirs;
        const char* says;
        bool movesOne;
    } cases[] = {
        {0, 2, "Move this survey, Poll.v2.sdb, to another folder", true},
        {2, 0, "Move Poll.v1.sdb to another folder", true},
        {0, 0, "Neither survey counts a respondent: move either of them", true},
        {3, 2, "Whose answers Poll.rdbsdb and Poll.tdbsdb hold cannot be told: this survey counts 3 respondents and "
               "Poll.v1.sdb counts 2 respondents. Move neither", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.own) + " and " + std::to_string(c.theirs));
        TempDir dir;
        writeFileBytes(dir.path() + "/Poll.v2.sdb", definitionBytes('a', c.own));
        writeFileBytes(dir.path() + "/Poll.v1.sdb", definitionBytes('b', c.theirs));
        const std::string problem = surveyNameProblem(dir.path() + "/Poll.v2.sdb");
        EXPECT_NE(problem.find(c.says), std::string::npos) << problem;
        if (!c.movesOne) {
            EXPECT_EQ(problem.find("Move Poll"), std::string::npos) << problem;
            EXPECT_EQ(problem.find("Move this"), std::string::npos) << problem;
        }
    }
}

// A name whose own files fall on each other ("Poll.sd": its text store and the text store a
// reset writes are both "Poll.td") is refused, naming why, and nothing is removed (before, every
// open removed its text store as a reset's leftover).
TEST(SurveyNamesTest, ANameWhoseOwnFilesFallOnEachOtherIsRefusedAndKeepsThem) {
    const struct {
        const char* name;
        const char* file;   // the name two of its files take
        const char* kept;   // a file of the survey's that an open took for a leftover
    } cases[] = {{"Poll.sd", "Poll.td", "Poll.td"}, {"Poll.s", "Poll.r", "Poll.t"}, {"Poll.ab", "Poll.td", "Poll.td"},
                 {"x.Q", "x.r", "x.t"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string sdb = surveyIn(dir, c.name);
        writeFileBytes(dir.path() + "/" + c.kept, "the survey's texts");
        const std::string problem = surveyNameProblem(sdb);
        EXPECT_NE(problem.find(std::string(" would both be ") + c.file), std::string::npos) << problem;
        EXPECT_NE(problem.find("\r\n" + sdb), std::string::npos) << problem;
        const auto before = folderContents(dir.path());
        EXPECT_EQ(settleInterruptedChange(sdb).outcome, SettleOutcome::Nothing);
        files::RecordFile opened;
        EXPECT_NO_THROW(openSurveyDefinition(opened, sdb));
        opened.close();
        EXPECT_NE(beginSurveyChange(sdb).find(" would both be "), std::string::npos);
        EXPECT_EQ(folderContents(dir.path()), before);
    }
}

// A change list under a survey's list name when no survey of that name is there is finished only
// when it makes that very survey under a name the programs make ("x.sdb.sdb"), as the file
// dialog's finishing does. Before, an open of the typed name "x.abc.sdb" renamed the survey
// "x.tmp.sdb" there to "x.abc.sdb" and removed the list.
TEST(SurveyNamesTest, AnOpenFinishesABrandNewSurveyOnlyWhenTheListMakesIt) {
    const struct {
        const char* opened;
        const char* list;
        bool finished;
    } cases[] = {
        {"x.abc.sdb", "SURVEY CHANGE\nresponses removed\nEND\n", false},
        {"x.abc.sdb", "SURVEY CHANGE\nresponses removed\nEND\nsurvey x.abc.sdb\n", false},
        {"x.sdb.sdb", "SURVEY CHANGE\nresponses removed\nEND\n", false},
        {"x.sdb.sdb", "SURVEY CHANGE\nresponses removed\nEND\nsurvey x.abc.sdb\n", false},
        {"x.sdb.sdb", "SURVEY CHANGE\nresponses removed\nEND\nsurvey X.SDB.sdb\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.opened) + " with " + c.list);
        TempDir dir;
        writeFileBytes(dir.path() + "/x.tmp.sdb", definitionBytes('a'));
        writeFileBytes(dir.path() + "/x.jnl.sdb", c.list);
        const auto before = folderContents(dir.path());
        const std::string sdb = dir.path() + "/" + c.opened;
        EXPECT_EQ(surveyExists(sdb), c.finished);
        if (!c.finished) {
            EXPECT_EQ(folderContents(dir.path()), before);
            EXPECT_FALSE(surveyChangePending(sdb));
            continue;
        }
        EXPECT_EQ(folderContents(dir.path()), (std::map<std::string, std::string>{{c.opened, definitionBytes('a')}}));
    }
}

// The names that came into `folder` at any moment while `run` ran, seen before each file
// operation and at its end: a file created and removed again is caught too.
std::set<std::string> namesCreatedDuring(const std::string& folder, const std::function<void()>& run) {
    const auto before = folderContents(folder);
    std::set<std::string> created;
    const auto look = [&] {
        for (const auto& e : std::filesystem::directory_iterator(folder))
            if (!before.contains(e.path().filename().string())) created.insert(e.path().filename().string());
    };
    files::beforeEachOperation(look);
    run();
    files::beforeEachOperation({});
    look();
    return created;
}

// A picture under a survey definition's name is never moved or removed: a change whose pictures
// would read, write or remove one is refused naming it, and nothing changes ("Sales.2024.sdb" is
// the picture of its own question 202; every picture of "Poll.sdb.sdb" has a definition's name).
// The refusal comes before the change is prepared: no work file is written for a change that
// could never be made (a kill before its removal left it, and every later change was refused
// until the user moved it). The commit asks again, for a file that came meanwhile. Once the file
// is gone the same change goes through.
TEST(SurveyNamesTest, APictureUnderASurveysNameIsNeverMoved) {
    EXPECT_NE(pictureProblem("/f/Sales.2024.sdb", 202).find("the name of the survey definition itself"), std::string::npos);
    EXPECT_NE(pictureProblem("/f/Sales.2024", 202).find("the name of the survey definition itself"), std::string::npos);
    EXPECT_EQ(pictureProblem("/f/Poll.sdb.sdb", 5), "");   // nothing there is a survey
    EXPECT_EQ(pictureProblem("/f/Poll.sdb", 5), "");
    EXPECT_EQ(pictureProblem("/f/Sales.sdb4", 5), "");
    const struct {
        const char* survey;
        const char* picture;             // a survey definition there under a picture's name
        std::vector<int16_t> order;      // the new order (entry 0 unused)
    } cases[] = {
        {"Poll.sdb.sdb", "Poll.002.sdb", {0, 2, 1}},   // read and moved to question 1
        {"Poll.sdb.sdb", "Poll.002.sdb", {0, 1}},      // question 2 deleted: removed
        {"Poll.sdb.sdb", "Poll.001.sdb", {0, 2, 1}},
        {"Poll.sdb.sdb", "Poll.002.sdb", {0, 1, 0, 2}},   // a question inserted before it: moved to question 3
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.survey) + " " + c.picture);
        TempDir dir;
        const std::string sdb = dir.path() + "/" + c.survey;
        const std::string picture = dir.path() + "/" + c.picture;
        const std::string aside = dir.path() + "/aside";
        writeFileBytes(sdb, definitionBytes('a'));
        writeFileBytes(picture, definitionBytes('p'));
        ASSERT_TRUE(readsAsSurveyDefinition(picture));
        const auto before = folderContents(dir.path());
        const auto expectRefusal = [&](const std::string& problem) {
            EXPECT_NE(problem.find(std::string(c.picture) + ", a file that holds a survey definition"), std::string::npos)
                << problem;
            EXPECT_NE(problem.find("Nothing was changed."), std::string::npos) << problem;
        };
        // Refused before anything is written or removed.
        std::string begun;
        EXPECT_EQ(namesCreatedDuring(dir.path(), [&] { begun = beginSurveyChange(sdb, c.order, 2); }),
                  std::set<std::string>{});
        expectRefusal(begun);
        EXPECT_EQ(folderContents(dir.path()), before);

        // The file came under the picture's name after the change was prepared: the commit refuses it.
        std::filesystem::create_directory(aside);
        std::filesystem::rename(picture, aside + "/" + c.picture);
        ASSERT_EQ(beginSurveyChange(sdb, c.order, 2), "");
        writeFileBytes(SurveyChangeFiles(sdb).surveyWork, definitionBytes('n'));
        std::filesystem::rename(aside + "/" + c.picture, picture);
        const ChangeResult r = commitSurveyChange(sdb, c.order, 2, {});
        EXPECT_EQ(r.outcome, ChangeOutcome::NotCommitted);
        expectRefusal(r.problem);
        std::filesystem::remove(aside);
        EXPECT_EQ(folderContents(dir.path()), before);

        // Without it the change goes through.
        std::filesystem::remove(picture);
        ASSERT_EQ(beginSurveyChange(sdb, c.order, 2), "");
        writeFileBytes(SurveyChangeFiles(sdb).surveyWork, definitionBytes('n'));
        EXPECT_EQ(commitSurveyChange(sdb, c.order, 2, {}).outcome, ChangeOutcome::Committed);
        EXPECT_EQ(readFileBytes(sdb), definitionBytes('n'));
    }
    // Pictures under other names move as before, also under a name that only looks like a survey's
    // (before, no change of "Poll.sdb.sdb" with pictures could be made).
    const struct {
        const char* survey;
        const char* from;
        const char* to;
    } moves[] = {{"Poll.sdb", "Poll.002", "Poll.001"}, {"Poll.sdb.sdb", "Poll.002.sdb", "Poll.001.sdb"}};
    for (const auto& m : moves) {
        SCOPED_TRACE(m.survey);
        TempDir dir;
        const std::string sdb = surveyIn(dir, m.survey);
        writeFileBytes(dir.path() + "/" + m.from, "picture 2");
        ASSERT_EQ(beginSurveyChange(sdb, {0, 2, 1}, 2), "");
        writeFileBytes(SurveyChangeFiles(sdb).surveyWork, definitionBytes('n'));
        EXPECT_EQ(commitSurveyChange(sdb, {0, 2, 1}, 2, {}).outcome, ChangeOutcome::Committed);
        EXPECT_EQ(readFileBytes(dir.path() + "/" + m.to), "picture 2");
        EXPECT_FALSE(std::filesystem::exists(dir.path() + "/" + m.from));
    }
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
        const std::string sdb = surveyIn(dir, name);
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
        const std::string sdb = surveyIn(dir, "Poll.sdb.sdb");
        writeFileBytes(dir.path() + "/" + work, definitionBytes('b'));
        expectNothingTouched(dir.path(), sdb, dir.path() + "/" + work);
        std::filesystem::remove(dir.path() + "/" + work);
        EXPECT_EQ(beginSurveyChange(sdb), "");
    }
    // A work name that is not a survey definition's is a leftover as before.
    TempDir dir;
    const std::string sdb = surveyIn(dir, "Poll.sdb");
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
        {"names Poll.abc", "SURVEY CHANGE\nresponses removed\nEND\nsurvey Poll.abc\n", "another survey, Poll.abc:"},
        {"names Other.sdb", "SURVEY CHANGE\nresponses removed\nEND\nsurvey Other.sdb\n",
         "another survey, Other.sdb, whose own change list is Other.jnl:"},
        {"names Poll", "SURVEY CHANGE\nresponses removed\nEND\nsurvey Poll\n", "another survey, Poll:"},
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
