// A file whose name is also one of its own files' ("Poll.jnl.sdb" is its own change list) is
// listed by File > Open Survey as any "*.sdb" file; chosen, it is refused with the reason, in real
// windows, and nothing of its folder changes.
#include <gtest/gtest.h>

#include <QApplication>

#include <filesystem>
#include <map>
#include <string>

#include "core/dialogs/form_openfile.h"
#include "platform/qt/form_window.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/tests/qt_test_support.h"
#include "tabulon/form_main.h"
#include "tabulon/session.h"
#include "tabulon/tests/qt_window_support.h"
#include "testing/survey_builder.h"

namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> folderContents(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(folder))
        files[e.path().filename().string()] = survey_testing::readFileBytes(e.path().string());
    return files;
}

// File > Open Survey, the file `name` typed and OK clicked; a box that says `says` (if any) is
// answered OK. Answers the texts of the boxes shown.
std::vector<std::string> openThroughTheMenu(forms::QtHost& host, tabulon::Session& session, const std::string& name,
                                            const std::string& shot, const std::string& says = {}) {
    tabulon_qt_testing::User user;
    user.atDialog("Select a Survey",
                  [&](QWidget*) { tabulon_qt_testing::chooseFile(host, *session.formOpenfile, name, "tabulon_open_" + shot); });
    if (!says.empty()) user.answerBox(says, "OK", "tabulon_" + shot);
    EXPECT_TRUE(session.formMain->menuOpenFile.choose());
    QCoreApplication::processEvents();
    EXPECT_TRUE(user.allDone());
    return user.boxTexts;
}

// Chosen with its respondents in its own response file and text store ("Poll.rdb.sdb",
// "Poll.tdb.sdb"), the box advises renaming it and names each of those files with the name it
// takes; followed as written, the survey opens with its respondents (before, only the definition
// was named, and a survey renamed so opened without its answers).
TEST(SurveyNamesWindows, OpenSurveyRefusesAFileNamedAsItsOwnChangeListAndChangesNothing) {
    const std::string folder = qt_test::freshFolder("qt_tabulon_tests", "survey_names");
    const std::string shared = folder + "/Shared";
    fs::create_directories(shared);
    // Two surveys copied into the folder under names that are each other's work files.
    survey_testing::SurveyBuilder survey = survey_testing::SurveyBuilder::allTypes();
    survey.addRespondent(survey_testing::SurveyBuilder::allTypesRespondent(1));
    survey.addRespondent(survey_testing::SurveyBuilder::allTypesRespondent(2));
    fs::rename(survey.write(shared, "Poll"), shared + "/Poll.jnl.sdb");
    fs::rename(shared + "/Poll.rdb", shared + "/Poll.rdb.sdb");
    fs::rename(shared + "/Poll.tdb", shared + "/Poll.tdb.sdb");
    fs::rename(survey.write(shared, "Other"), shared + "/Poll.tmp.sdb");
    for (const auto& e : fs::directory_iterator(shared))
        if (e.path().filename().string().rfind("Other.", 0) == 0) fs::remove(e.path());
    const auto before = folderContents(shared);

    forms::QtHost host;
    {
        tabulon::Session session(host);
        tabulon_qt_testing::startWithDialogsIn(session, folder, shared);

        const auto boxes = openThroughTheMenu(host, session, "Poll.jnl.sdb", "survey_named_as_its_change_list",
                                              "its own change list");
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find(shared + "/Poll.jnl.sdb"), std::string::npos) << boxes[0];
        for (const char* rename : {"\"Poll.jnl.sdb\" to \"Poll.sdb\"", "\"Poll.rdb.sdb\" to \"Poll.rdb\"",
                                   "\"Poll.tdb.sdb\" to \"Poll.tdb\""})
            EXPECT_NE(boxes[0].find(rename), std::string::npos) << boxes[0];
        EXPECT_FALSE(session.sdbOpen());
        EXPECT_EQ(folderContents(shared), before);

        // Renamed as the box says, the survey opens with both respondents.
        fs::rename(shared + "/Poll.jnl.sdb", shared + "/Poll.sdb");
        fs::rename(shared + "/Poll.rdb.sdb", shared + "/Poll.rdb");
        fs::rename(shared + "/Poll.tdb.sdb", shared + "/Poll.tdb");
        EXPECT_TRUE(openThroughTheMenu(host, session, "Poll.sdb", "survey_once_renamed").empty());
        EXPECT_TRUE(session.sdbOpen());
        EXPECT_EQ(session.surveyHeader.respondentCount, 2);
        host.closeWindows();
    }
    QCoreApplication::processEvents();
}

// Two surveys whose files take the same names ("Poll.v1.sdb" with its two respondents, and a copy
// without respondents beside it as "Poll.v2.sdb": both have the response file "Poll.rdbsdb"):
// choosing the copy says which survey shares its files and which file, whose answers they are and
// to move the copy, opens nothing and stores nothing. Following that advice, each opens with its
// own respondents (before, the box advised moving either, and Poll.v1.sdb moved away lost them).
TEST(SurveyNamesWindows, OpenSurveyRefusesASurveyThatSharesItsFilesWithAnother) {
    const std::string folder = qt_test::freshFolder("qt_tabulon_tests", "survey_sharing_files");
    const std::string shared = folder + "/Shared";
    fs::create_directories(shared);
    survey_testing::SurveyBuilder copy = survey_testing::SurveyBuilder::allTypes();
    survey_testing::SurveyBuilder survey = copy;
    survey.addRespondent(survey_testing::SurveyBuilder::allTypesRespondent(1));
    survey.addRespondent(survey_testing::SurveyBuilder::allTypesRespondent(2));
    const std::string v1 = survey.write(shared, "Poll");
    fs::rename(v1, shared + "/Poll.v1.sdb");
    fs::rename(shared + "/Poll.rdb", shared + "/Poll.rdbsdb");
    fs::rename(shared + "/Poll.tdb", shared + "/Poll.tdbsdb");
    fs::rename(copy.write(shared, "Other"), shared + "/Poll.v2.sdb");
    for (const auto& e : fs::directory_iterator(shared))
        if (e.path().filename().string().rfind("Other.", 0) == 0) fs::remove(e.path());
    const auto before = folderContents(shared);

    forms::QtHost host;
    {
        tabulon::Session session(host);
        tabulon_qt_testing::startWithDialogsIn(session, folder, shared);

        const auto boxes =
            openThroughTheMenu(host, session, "Poll.v2.sdb", "survey_sharing_files", "has files of the very same names");
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find("the survey " + shared + "/Poll.v1.sdb (2 respondents) in the same folder"),
                  std::string::npos) << boxes[0];
        EXPECT_NE(boxes[0].find("(Poll.rdbsdb, "), std::string::npos) << boxes[0];
        EXPECT_NE(boxes[0].find("Move this survey, Poll.v2.sdb, to another folder"), std::string::npos) << boxes[0];
        EXPECT_FALSE(session.sdbOpen());
        EXPECT_EQ(folderContents(shared), before);

        // As advised, the copy moved to a folder of its own: the survey opens with its respondents.
        fs::create_directories(folder + "/Away");
        fs::rename(shared + "/Poll.v2.sdb", folder + "/Away/Poll.v2.sdb");
        EXPECT_TRUE(openThroughTheMenu(host, session, "Poll.v1.sdb", "survey_once_alone").empty());
        EXPECT_TRUE(session.sdbOpen());
        EXPECT_EQ(session.surveyHeader.respondentCount, 2);
        host.closeWindows();
    }
    QCoreApplication::processEvents();
}

}  // namespace
