// The four makers of a survey under a name (New Survey, Clone, the Network copy, the Java data
// conversion) killed before each of their file operations in an empty folder, then the survey
// opened by its name in each of the three programs, listed in each program's survey list, and
// made once more by New Survey: the folder holds no survey or the maker's survey whole, and no
// committed change is left behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <tuple>

#include "core/dialogs/form_openfile.h"
#include "core/dialogs/status.h"
#include "core/formats/java_survey_data.h"
#include "core/formats/survey_definition.h"
#include "interview/interview.h"
#include "interview/survey_opening.h"
#include "platform/files/files.h"
#include "platform/testing/test_host.h"
#include "quillmark/publishing/publishing.h"
#include "quillmark/publishing/survey_distribution.h"
#include "quillmark/store/designer.h"
#include "quillmark/store/form_create_survey.h"
#include "quillmark/store/form_options.h"
#include "quillmark/store/question_selection.h"
#include "quillmark/store/survey_creation.h"
#include "quillmark/store/survey_opening.h"
#include "tabulon/form_main.h"
#include "tabulon/respondent-data/jdb_conversion.h"
#include "tabulon/session.h"
#include "tabulon/survey_opening.h"
#include "testing/child_processes.h"
#include "testing/spelt_family.h"
#include "testing/survey_builder.h"
#include "testing/temp_folder.h"

namespace {

using survey_testing::readFileBytes;
using survey_testing::writeFileBytes;
using Folder = std::map<std::string, std::string>;   // name -> bytes

Folder contentsOf(const std::string& folder) {
    Folder files;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        files[e.path().filename().string()] = readFileBytes(e.path().string());
    return files;
}

void fill(const std::string& folder, const Folder& files) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    for (const auto& [name, bytes] : files) writeFileBytes(folder + "/" + name, bytes);
}

std::string names(const Folder& files) {
    std::string all;
    for (const auto& entry : files) all += entry.first + " ";
    return all;
}

survey_testing::SurveyBuilder sourceSurvey() {
    survey_testing::SurveyBuilder b;
    b.header().title = "Source";
    for (int q = 1; q <= 3; ++q)
        b.addQuestion(survey_testing::FixtureQuestion::singleChoice("Q" + std::to_string(q),
                                                                     "Question " + std::to_string(q),
                                                                     {{"Yes", 0}, {"No", 0}}));
    b.addRespondent(survey_testing::FixtureRespondent{});
    return b;
}

struct CommittedSurveyTest : ::testing::Test {
    forms::TestHost host;
    survey_testing::TempFolder dir;
    std::string source;       // the survey Clone and the Network copy start from
    std::string jdb;          // the Java survey data file the conversion reads
    std::string target;       // the empty folder the makers make "Poll" in

    CommittedSurveyTest() {
        source = sourceSurvey().write(dir.folder("source"), "Src");
        const std::string sdb = readFileBytes(source);
        std::string java = core::javaHeaderRecord(sdb.substr(0, 2048));
        for (std::size_t at = 2048; at + 2048 <= sdb.size(); at += 2048) java += core::javaQuestionRecord(sdb.substr(at, 2048));
        jdb = dir.folder("source") + "/Web.jdb";
        writeFileBytes(jdb, java);
        target = dir.folder("target");
        host.setMsgBoxScript(answers);
    }
    // Never overwrite; Clone starts from an empty list; every other box is confirmed.
    static std::optional<forms::MsgResult> answers(const forms::MsgBoxRecord& box) {
        if (box.title == "File Information" || box.title == "Select all Questions in this file?")
            return forms::MsgResult::No;
        if (box.buttons == forms::MsgButtons::YesNo) return forms::MsgResult::Yes;
        return forms::MsgResult::OK;
    }
    ~CommittedSurveyTest() override { files::clearInjectedFailures(); }

    // Each program's open by name of `folder`/`name`: whether it opened, and every box it showed
    // (each answered OK). `count` is the respondent count the program read when it opened.
    static constexpr const char* Programs[] = {"design program", "analysis program", "station"};
    bool openIn(int program, const std::string& folder, const std::string& name, std::vector<std::string>& boxes,
                int32_t* count = nullptr) {
        host.setMsgBoxScript([&](const forms::MsgBoxRecord& box) -> std::optional<forms::MsgResult> {
            boxes.push_back(box.text);
            return forms::MsgResult::OK;
        });
        bool opened = false;
        if (program == 0) {
            quillmark::Designer d{host};
            d.sdbPath = folder + "/" + name;
            quillmark::openSurveyForEditing(d);
            opened = d.sdbOpen == -1;
            if (opened && count) *count = d.surveyHeader.respondentCount;
            if (opened) quillmark::menuCloseSurvey_Click(d);
        } else if (program == 1) {
            tabulon::Session s{host};
            s.programFolder = dir.folder("program");
            s.openFile.fileChosen = -1;
            s.openFile.chosenFolder.clear();
            s.openFile.chosenFileName = folder + "/" + name;
            tabulon::openSurveyForAnalysis(s);
            opened = s.sdbOpen();
            if (opened && count) *count = s.surveyHeader.respondentCount;
        } else {
            vantrel::Interview s{host};
            s.programFolder = dir.folder("program");
            s.fileChosen = true;
            s.chosenFolder = folder + "/";
            s.chosenFileName = name;
            vantrel::openSurveyForInterview(s);
            opened = static_cast<bool>(s.sdbOpen);
            if (opened && count) *count = s.header().respondentCount;
        }
        host.setMsgBoxScript(answers);
        return opened;
    }

    // The design program's New Survey of `folder`/Poll with the options as they come.
    void newSurvey(quillmark::Designer& d, const std::string& folder) {
        host.onModal<quillmark::formCreateSurvey>([this, folder](quillmark::formCreateSurvey& f) {
            f.textBoxFilename.setText(folder + "/Poll");
            f.buttonOK.click();
            // No to replacing a survey there keeps the name dialog, which is then cancelled.
            if (f.visible())
                f.buttonCancel.click();
            else
                host.onModal<quillmark::formOptions>([](quillmark::formOptions& o) { o.buttonOK.click(); });
        });
        quillmark::menuCreateSurvey_Click(d);
    }

    struct Maker {
        const char* name;
        std::function<void(CommittedSurveyTest&)> make;   // makes target/Poll
    };
    static std::vector<Maker> makers() {
        return {
            {"New Survey",
             [](CommittedSurveyTest& t) {
                 quillmark::Designer d{t.host};
                 t.newSurvey(d, t.target);
             }},
            {"Clone",
             [](CommittedSurveyTest& t) {
                 quillmark::Designer d{t.host};
                 d.sdbPath = t.source;
                 quillmark::openSurveyForEditing(d);
                 quillmark::menuCloneToSurvey_Click(d);
                 d.keywordSelections = {"3 - Q3", "1 - Q1"};
                 t.host.onModal<quillmark::formCreateSurvey>([&t](quillmark::formCreateSurvey& f) {
                     f.textBoxFilename.setText(t.target + "/Poll");
                     f.buttonOK.click();
                 });
                 t.host.onModal<quillmark::formOptions>([](quillmark::formOptions& f) { f.buttonOK.click(); });
                 quillmark::buttonDoListboxYes_Click(d);
             }},
            {"Network copy",
             [](CommittedSurveyTest& t) {
                 quillmark::Designer d{t.host};
                 quillmark::Publishing p{d};
                 d.sdbPath = t.source;
                 quillmark::openSurveyForEditing(d);
                 t.host.expectSaveDialog(t.target + "/Poll.sdb");
                 quillmark::menuNetwork_Click(p);
             }},
            {"Java data conversion",
             [](CommittedSurveyTest& t) {
                 core::SurveySession survey{t.host, core::Program::Tabulon};
                 core::ProgressLink progress;
                 core::DialogOwner owner;
                 forms::FormRef<core::Status> status{t.host, progress, owner};
                 tabulon::JavaConversionState state{survey, progress, status};
                 state.jdbPath = t.jdb;
                 state.targetPath = t.target + "/Poll.sdb";
                 tabulon::prepareConversionTarget(state);
                 if (state.convertAccepted == -1) tabulon::convertJDBToSDB(state);
                 status.unload();
             }},
        };
    }

    // The maker in a child process of its own, killed before its `k`-th file operation (0: never).
    // Answers whether it ran to its end.
    bool runMaker(const Maker& m, int k) {
        const int code = survey_testing::exitCodeOfChild([&] {
            files::stopBeforeOperation(k, 7);
            m.make(*this);
            return 0;
        });
        EXPECT_TRUE(code == 0 || code == 7) << code;
        return code == 0;
    }

    // How the survey is looked for after the maker.
    struct Look {
        const char* name;
        bool strict;   // opens every survey that is there
        // Answers whether the program opened (or listed) the survey.
        std::function<bool(CommittedSurveyTest&, const std::string& folder)> look;
    };
    static std::vector<Look> looks() {
        return {
            {"design program, typed name", true,
             [](CommittedSurveyTest& t, const std::string& folder) {
                 quillmark::Designer d{t.host};
                 d.sdbPath = folder + "/poll.sdb";
                 quillmark::openSurveyForEditing(d);
                 const bool opened = d.sdbOpen == -1;
                 if (opened) quillmark::menuCloseSurvey_Click(d);
                 return opened;
             }},
            {"analysis program, command line", true,
             [](CommittedSurveyTest& t, const std::string& folder) {
                 tabulon::Session s{t.host};
                 s.programFolder = t.dir.folder("program");
                 s.openFile.fileChosen = -1;
                 s.openFile.chosenFolder.clear();
                 s.openFile.chosenFileName = folder + "/Poll.sdb";
                 tabulon::openSurveyForAnalysis(s);
                 return s.sdbOpen();
             }},
            {"station, typed name", false,
             [](CommittedSurveyTest& t, const std::string& folder) {
                 vantrel::Interview s{t.host};
                 s.programFolder = t.dir.folder("program");
                 s.fileChosen = true;
                 s.chosenFolder = folder + "/";
                 s.chosenFileName = "POLL.SDB";
                 vantrel::openSurveyForInterview(s);
                 return static_cast<bool>(s.sdbOpen);
             }},
            {"the analysis program's survey list", true,
             [](CommittedSurveyTest& t, const std::string& folder) {
                 tabulon::Session s{t.host};
                 s.programFolder = t.dir.folder("program");
                 survey_testing::SurveyListPick pick;
                 t.host.onModal<core::formOpenfile>(
                     [&](core::formOpenfile& f) { pick = survey_testing::listAndPick(f, folder + "/*.sdb", "Poll.sdb"); });
                 s.formMain->menuOpenFile_Click();
                 const bool opened = s.sdbOpen();
                 EXPECT_EQ(opened, !pick.nameBox.empty());
                 return opened;
             }},
            {"the design program's survey list", true,
             [](CommittedSurveyTest& t, const std::string& folder) {
                 quillmark::Designer d{t.host};
                 survey_testing::SurveyListPick pick;
                 t.host.onModal<core::formOpenfile>(
                     [&](core::formOpenfile& f) { pick = survey_testing::listAndPick(f, folder + "/*.sdb", "Poll.sdb"); });
                 quillmark::menuOpenSurvey_Click(d);
                 const bool opened = d.sdbOpen == -1;
                 EXPECT_EQ(opened, !pick.nameBox.empty());
                 if (opened) quillmark::menuCloseSurvey_Click(d);
                 return opened;
             }},
            {"the station's survey list", true,
             [](CommittedSurveyTest& t, const std::string& folder) {
                 vantrel::Interview s{t.host};
                 s.programFolder = t.dir.folder("program");
                 // The pick is cancelled and the name picked opened as the list's OK opens it: a
                 // survey without questions would take the station on to the end of the survey.
                 survey_testing::SurveyListPick pick;
                 t.host.onModal<core::formOpenfile>([&](core::formOpenfile& f) {
                     pick = survey_testing::listAndPick(f, folder + "/*.sdb", "Poll.sdb", 1);
                 });
                 vantrel::selectSurvey(s);
                 EXPECT_FALSE(s.sdbOpen);
                 if (pick.nameBox.empty()) return false;
                 s.fileChosen = true;
                 s.chosenFolder = folder + "/";
                 s.chosenFileName = pick.nameBox;
                 vantrel::openSurveyForInterview(s);
                 return true;
             }},
            {"New Survey again", true,
             [](CommittedSurveyTest& t, const std::string& folder) {
                 quillmark::Designer d{t.host};
                 bool asked = false;
                 t.host.setMsgBoxScript([&](const forms::MsgBoxRecord& box) -> std::optional<forms::MsgResult> {
                     if (box.title == "File Information") {
                         asked = true;
                         return forms::MsgResult::No;
                     }
                     return forms::MsgResult::OK;
                 });
                 t.newSurvey(d, folder);
                 if (d.sdbOpen == -1) quillmark::menuCloseSurvey_Click(d);
                 return asked;   // the maker's survey was there, and is kept
             }},
        };
    }
};

TEST_F(CommittedSurveyTest, AMakerKilledAnywhereLeavesNoSurveyOrItsSurveyWholeForEveryProgram) {
    for (const Maker& maker : makers()) {
        SCOPED_TRACE(maker.name);
        fill(target, {});
        ASSERT_TRUE(runMaker(maker, 0));
        const Folder made = contentsOf(target);
        ASSERT_TRUE(made.count("Poll.sdb")) << names(made);
        int committed = 0;
        bool finished = false;
        for (int k = 1; !finished && k < 300; ++k) {
            SCOPED_TRACE("killed before operation " + std::to_string(k));
            fill(target, {});
            finished = runMaker(maker, k);
            const Folder left = contentsOf(target);
            // The state the looks must finish: committed, and no definition under the name.
            committed += left.count("Poll.jnl") && !left.count("Poll.sdb");
            for (const Look& look : looks()) {
                SCOPED_TRACE(look.name);
                const std::string folder = dir.path() + "/look";
                fill(folder, left);
                const bool found = look.look(*this, folder);
                const Folder now = contentsOf(folder);
                EXPECT_FALSE(now.count("Poll.jnl")) << "a committed change is left: " << names(now);
                if (std::string(look.name) == "New Survey again") {
                    // Asked about the maker's survey, which stays; else the folder holds its own.
                    if (found) {
                        EXPECT_EQ(now, made) << names(now);
                    }
                    EXPECT_TRUE(now.count("Poll.sdb")) << names(now);
                    continue;
                }
                // The survey is there whole or not at all; the programs open what is there (a
                // station opens no survey without questions).
                const bool present = now.count("Poll.sdb") > 0;
                if (present) {
                    EXPECT_EQ(now.at("Poll.sdb"), made.at("Poll.sdb"));
                    EXPECT_EQ(now.count("Poll.tdb") ? now.at("Poll.tdb") : "-", made.at("Poll.tdb"));
                    EXPECT_FALSE(now.count("Poll.tmp") || now.count("Poll.tnw")) << names(now);
                }
                if (look.strict || found) {
                    EXPECT_EQ(found, present) << names(now);
                }
            }
            host.setMsgBoxScript(answers);
        }
        EXPECT_TRUE(finished);
        EXPECT_GT(committed, 0);
    }
}

}  // namespace

namespace {

// Each program's open by name of a survey whose name the naming rule of its files makes doubtful.
// Refused, it says why and whose the file is, opens nothing and changes nothing: a file named as its
// own change list beside a survey under its work definition's name (before, an open took that survey
// for a committed new definition of it), a response file of the survey beside it, two surveys whose
// files take the same names (before, each stored its respondents over the other's) and a name whose
// own files fall on each other (before, its text store was removed as a reset's leftover). Names
// with digits after the first "." open as any other (before, they were refused as question pictures).
TEST_F(CommittedSurveyTest, EveryProgramsOpenRefusesOnlyTheNamesTheRuleOfItsFilesCannotTellApart) {
    const std::string survey = readFileBytes(source);
    const std::string responses = readFileBytes(core::siblingPath(source, ".rdb"));
    const std::string texts = readFileBytes(core::siblingPath(source, ".tdb"));
    // A survey with its response file and text store under the names made from `name`.
    const auto surveyNamed = [&](const std::string& name) {
        return Folder{{name, survey}, {core::siblingPath(name, ".rdb"), responses}, {core::siblingPath(name, ".tdb"), texts}};
    };
    const auto with = [](Folder a, const Folder& b) {
        a.insert(b.begin(), b.end());
        return a;
    };
    const std::string longName = std::string(231, 'L') + ".2024.sdb";
    const struct {
        std::string name;
        Folder folder;
        const char* says;   // empty: the survey opens
    } cases[] = {
        {"Poll.jnl.sdb", {{"Poll.jnl.sdb", survey}, {"Poll.tmp.sdb", survey + std::string(2048, ' ')}}, "its own change list"},
        {"Poll.JNL.sdb", {{"Poll.JNL.sdb", survey}, {"Poll.tmp.sdb", survey + std::string(2048, ' ')}}, "its own change list"},
        {"Poll.rdb.sdb", surveyNamed("Poll.sdb.sdb"), "is the response file of the survey"},
        {"Poll.v2.sdb", with(surveyNamed("Poll.v1.sdb"), {{"Poll.v2.sdb", survey}}), "has files of the very same names"},
        {"POLL.V2.SDB", with(surveyNamed("Poll.v1.sdb"), {{"POLL.V2.SDB", survey}}), "has files of the very same names"},
        {"Poll.v1.sdb", with(surveyNamed("Poll.v1.sdb"), {{"Poll.v2.sdb", survey}}), "has files of the very same names"},
        {"Poll.sd", surveyNamed("Poll.sd"), "would both be Poll.td"},
        {"Sales.2024.sdb", surveyNamed("Sales.2024.sdb"), ""},
        {"Poll.000.sdb", surveyNamed("Poll.000.sdb"), ""},
        {"Poll.999.sdb", surveyNamed("Poll.999.sdb"), ""},
        {longName, surveyNamed(longName), ""},
        {"Sales.2024", surveyNamed("Sales.2024"), ""},
        {"Poll.sdb.sdb", surveyNamed("Poll.sdb.sdb"), ""},
        // Surveys named without ".sdb" share their files as any other (before, such a neighbour
        // was not looked at, and a station storing into one wrote over the other's respondents).
        {"Sales.2024", with(surveyNamed("Sales.2014"), {{"Sales.2024", survey}}), "has files of the very same names"},
        {"Sales.2014", with(surveyNamed("Sales.2014"), {{"Sales.2024", survey}}), "has files of the very same names"},
        {"Poll.002", with(surveyNamed("Poll.001"), {{"Poll.002", survey}}), "has files of the very same names"},
        {"Poll.new", with(surveyNamed("Poll.old"), {{"Poll.new", survey}}), "has files of the very same names"},
        // A copy kept under a name no list shows ("Poll.bak") is refused itself, and takes nothing
        // from the survey the lists show.
        {"Poll.bak", with(surveyNamed("Poll.sdb"), {{"Poll.bak", survey}}), "has files of the very same names"},
        {"Poll.sdb", with(surveyNamed("Poll.sdb"), {{"Poll.bak", survey}}), ""},
        // A neighbour that holds no survey definition is no survey (before, each of these refused
        // the survey beside it).
        {"Poll.v1.sdb", with(surveyNamed("Poll.v1.sdb"), {{"Poll.v2.sdb", ""}}), ""},
        {"Poll.v1.sdb", with(surveyNamed("Poll.v1.sdb"), {{"Poll.v2.sdb", "notes\r\n"}}), ""},
        {"Poll.v1.sdb", with(surveyNamed("Poll.v1.sdb"), {{"Poll.v2.sdb", survey.substr(0, 2048)}}), ""},
        {"Sales.2024.sdb", with(surveyNamed("Sales.2024.sdb"), {{"Sales.jdb4.sdb", readFileBytes(jdb)}}), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.substr(0, 40));
        fill(target, c.folder);
        const Folder before = contentsOf(target);
        for (int program = 0; program < 3; ++program) {
            SCOPED_TRACE(Programs[program]);
            std::vector<std::string> boxes;
            const bool refused = *c.says != '\0';
            EXPECT_EQ(openIn(program, target, c.name, boxes), !refused);
            if (refused) {
                ASSERT_EQ(boxes.size(), 1u);
                EXPECT_NE(boxes[0].find(c.says), std::string::npos) << boxes[0];
                EXPECT_NE(boxes[0].find(target + "/" + c.name), std::string::npos) << boxes[0];
                EXPECT_EQ(contentsOf(target), before);
            } else {
                for (const std::string& box : boxes) ADD_FAILURE() << box;
            }
        }
    }
}

// What a refused open advises, followed as written, keeps every respondent with its survey: of two
// surveys sharing their files, the one that counts no respondents is moved to another folder (before,
// each was told to move the other, and the survey with the answers moved away opened there without
// them); a name that is one of its own files is renamed with its response file, text store and
// pictures (before, only the definition was named, and its respondents stayed behind). Afterwards
// each survey opens in every program with its own respondents and no box.
TEST_F(CommittedSurveyTest, EveryAdviceFollowedAsWrittenKeepsEachRespondentWithItsSurvey) {
    const std::string survey = readFileBytes(source);
    const std::string responses = readFileBytes(core::siblingPath(source, ".rdb"));
    const std::string texts = readFileBytes(core::siblingPath(source, ".tdb"));
    std::string none = survey;   // the same survey counting no respondents
    none.replace(core::headerOffset::RespondentCount, 4, std::string(4, '\0'));
    const std::string picture = "BM picture of question 1";
    const struct {
        const char* opened;   // the name whose open gives the advice
        Folder folder;
        // Where each survey is found afterwards ("moved/" for the folder a survey was moved to),
        // with its respondent count and response file.
        std::vector<std::tuple<std::string, int32_t, std::string>> after;
    } cases[] = {
        {"Poll.v2.sdb",
         {{"Poll.v1.sdb", survey}, {"Poll.rdbsdb", responses}, {"Poll.tdbsdb", texts}, {"Poll.v2.sdb", none}},
         {{"Poll.v1.sdb", 1, "Poll.rdbsdb"}, {"moved/Poll.v2.sdb", 0, ""}}},
        {"Poll.v1.sdb",
         {{"Poll.v1.sdb", survey}, {"Poll.rdbsdb", responses}, {"Poll.tdbsdb", texts}, {"Poll.v2.sdb", none}},
         {{"Poll.v1.sdb", 1, "Poll.rdbsdb"}, {"moved/Poll.v2.sdb", 0, ""}}},
        {"Sales.2024",
         {{"Sales.2014", survey}, {"Sales.rdb4", responses}, {"Sales.tdb4", texts}, {"Sales.2024", none}},
         {{"Sales.2014", 1, "Sales.rdb4"}, {"moved/Sales.2024", 0, ""}}},
        {"Poll.tmp.sdb",
         {{"Poll.tmp.sdb", survey}, {"Poll.rdb.sdb", responses}, {"Poll.tdb.sdb", texts}, {"Poll.001.sdb", picture},
          {"Poll.sdb", survey}, {"Poll.rdb", responses}, {"Poll.tdb", texts}},
         {{"Poll2.sdb", 1, "Poll2.rdb"}, {"Poll.sdb", 1, "Poll.rdb"}}},
        {"Poll.sd", {{"Poll.sd", survey}, {"Poll.rd", responses}, {"Poll.td", texts}}, {{"Poll.sdb", 1, "Poll.rdb"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opened);
        fill(target, c.folder);
        const std::string moved = dir.folder("moved");
        std::filesystem::remove_all(moved);
        std::filesystem::create_directories(moved);
        std::vector<std::string> boxes;
        ASSERT_FALSE(openIn(1, target, c.opened, boxes));
        ASSERT_EQ(boxes.size(), 1u);
        const std::string& advice = boxes[0];
        // Follow it: a move names the survey to move; a rename lists each file with its new name.
        if (const auto move = advice.find("Move "); move != std::string::npos && advice.find(" to another folder", move) != std::string::npos) {
            std::string which = advice.substr(move + 5, advice.find(" to another folder", move) - move - 5);
            if (which.rfind("this survey, ", 0) == 0) which = which.substr(13, which.size() - 14);
            std::filesystem::rename(target + "/" + which, moved + "/" + which);
        } else {
            int renamed = 0;
            for (std::size_t at = advice.find("\r\n\""); at != std::string::npos; at = advice.find("\r\n\"", at + 1)) {
                const std::size_t fromEnd = advice.find("\" to \"", at + 3);
                const std::size_t toEnd = advice.find('"', fromEnd + 6);
                ASSERT_NE(toEnd, std::string::npos) << advice;
                std::filesystem::rename(target + "/" + advice.substr(at + 3, fromEnd - at - 3),
                                        target + "/" + advice.substr(fromEnd + 6, toEnd - fromEnd - 6));
                ++renamed;
            }
            EXPECT_GT(renamed, 2) << advice;
        }
        for (const auto& [where, count, rdb] : c.after) {
            SCOPED_TRACE(where);
            const bool wasMoved = where.rfind("moved/", 0) == 0;
            const std::string folder = wasMoved ? moved : target;
            const std::string name = wasMoved ? where.substr(6) : where;
            if (!rdb.empty()) {
                EXPECT_EQ(readFileBytes(folder + "/" + rdb), responses);
            }
            for (int program = 0; program < 3; ++program) {
                SCOPED_TRACE(Programs[program]);
                std::vector<std::string> told;
                int32_t found = -1;
                EXPECT_TRUE(openIn(program, folder, name, told, &found));
                EXPECT_EQ(found, count);
                for (const std::string& box : told) ADD_FAILURE() << box;
            }
        }
        if (std::string(c.opened) == "Poll.tmp.sdb") {
            EXPECT_EQ(readFileBytes(target + "/Poll2.001"), picture);
        }
    }
}

// New Survey typed "Poll.sdb.sdb" (the name it makes of that text) while a survey named as its
// work definition ("Poll.tmp.sdb") lies beside it: the making is refused with a box that names that
// file, and nothing in the folder changes; once the file is gone, the survey is made.
TEST_F(CommittedSurveyTest, NewSurveyNeverTakesASurveyThereForItsWorkDefinition) {
    const std::string survey = readFileBytes(source);
    fill(target, {{"Poll.tmp.sdb", survey}});
    const Folder before = contentsOf(target);
    const auto makeIt = [&] {
        quillmark::Designer d{host};
        host.onModal<quillmark::formCreateSurvey>([&](quillmark::formCreateSurvey& f) {
            f.textBoxFilename.setText(target + "/Poll.sdb.sdb");
            f.buttonOK.click();
            host.onModal<quillmark::formOptions>([](quillmark::formOptions& o) { o.buttonOK.click(); });
        });
        quillmark::menuCreateSurvey_Click(d);
        const bool made = d.sdbOpen == -1;
        if (made) quillmark::menuCloseSurvey_Click(d);
        return made;
    };
    std::vector<forms::MsgBoxRecord> boxes;
    host.setMsgBoxScript([&](const forms::MsgBoxRecord& box) -> std::optional<forms::MsgResult> {
        boxes.push_back(box);
        return forms::MsgResult::OK;
    });
    EXPECT_FALSE(makeIt());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Survey Creation");
    EXPECT_EQ(boxes[0].text, "The file " + target +
                                 "/Poll.tmp.sdb has a name this survey's change writes under, and may be another "
                                 "survey; it is left as it is. Nothing was changed. Move or rename it, then try again."
                                 "\r\nThe survey " + target + "/Poll.sdb.sdb was not created.");
    EXPECT_EQ(contentsOf(target), before);

    std::filesystem::remove(target + "/Poll.tmp.sdb");
    boxes.clear();
    EXPECT_TRUE(makeIt());
    EXPECT_TRUE(contentsOf(target).count("Poll.sdb.sdb"));
    EXPECT_FALSE(contentsOf(target).count("Poll.tmp.sdb"));
}

}  // namespace
