// The files publishing names from the survey's name (".txt", ".jdb", ".htm" proposed for an
// export, the HTML settings ".idf", the start picture ".BMP" and the question pictures a copy
// takes along) are never a survey definition: the names proposed and the settings take a name no
// list shows as a survey, and what the program would read, write or copy where a survey lies is
// refused.
#include <filesystem>

#include "core/formats/survey_definition.h"
#include "core/files_beside_the_survey.h"
#include "core/survey_names.h"
#include "quillmark/publishing/form_export_html.h"
#include "quillmark/publishing/form_export_java.h"
#include "quillmark/publishing/form_export_ques.h"
#include "quillmark/publishing/html_survey_writer.h"
#include "quillmark/publishing/java_survey_writer.h"
#include "quillmark/publishing/questionnaire_export.h"
#include "quillmark/publishing/survey_distribution.h"
#include "publishing_test_support.h"
#include "testing/odd_files.h"
#include "testing/spelt_family.h"

namespace {

using namespace quillmark;
using publishing_test::fileExists;
using publishing_test::PublishingFixture;
using survey_testing::FixtureQuestion;
using survey_testing::folderSnapshot;
using survey_testing::readFileBytes;
using survey_testing::SurveyBuilder;
using survey_testing::writeFileBytes;

SurveyBuilder questions(int count) {
    SurveyBuilder b;
    b.header().title = "Names";
    for (int q = 1; q <= count; ++q)
        b.addQuestion(FixtureQuestion::singleChoice("Q" + std::to_string(q), "Question " + std::to_string(q),
                                                    {{"Yes", 0}, {"No", 0}}));
    return b;
}

struct FilesBesideTheSurveyTest : PublishingFixture {
    // The survey written under `names` (definition, response file, text store) in a folder of its
    // own below the test's, and opened for editing.
    std::string openNamed(const std::vector<std::string>& names, const std::string& sub, int count = 2) {
        if (designer.sdbOpen == -1) menuCloseSurvey_Click(designer);
        const std::string where = dir.folder(sub);
        designer.sdbPath = survey_testing::writeSpelt(questions(count), where, names);
        openSurveyForEditing(designer);
        EXPECT_EQ(designer.sdbOpen, -1) << names[0];
        return where;
    }
    // The survey's definition with its response file and text store under the names the
    // survey-path rule makes from it.
    static std::vector<std::string> ownNames(const std::string& definition) {
        return {definition, files::namePart(core::siblingPath(definition, ".rdb")),
                files::namePart(core::siblingPath(definition, ".tdb"))};
    }
};

// Each export's dialog proposes the survey's name with the export's extension under a name no list
// shows as a survey: for a survey with three or more characters between its first "." and ".sdb"
// its whole name with the extension changed ("Sales.2024.txt", not "Sales.txt4.sdb"). Where even
// that is the survey itself (a survey named without ".sdb"), it proposes only the folder.
TEST_F(FilesBesideTheSurveyTest, ExportDialogsProposeANameNoListShowsAsASurvey) {
    struct Command {
        const char* extension;
        std::function<void()> run;   // the menu command, its dialog cancelled once the name is seen
    };
    std::string shown;
    const std::vector<Command> commands = {
        {".txt",
         [&] {
             host.onModal<formExportQues>([&](formExportQues& f) {
                 shown = f.textboxFilename.text();
                 f.buttonExportCancel.click();
             });
             menuExportQuestions_Click(publishing);
         }},
        {".jdb",
         [&] {
             host.onModal<formExportJAVA>([&](formExportJAVA& f) {
                 shown = f.textboxFilename.text();
                 f.buttonCancel.click();
             });
             menuGenerateJAVA_Click(publishing);
         }},
        {".htm",
         [&] {
             host.onModal<formExportHTML>([&](formExportHTML& f) {
                 shown = f.textboxFilename.text();
                 f.buttonExportCancel.click();
             });
             menuGenerateHTML_Click(publishing);
         }},
    };
    struct Case {
        std::string definition;
        std::string proposed;   // before the extension ("" : the folder alone)
    };
    const std::vector<Case> cases = {
        {"Customer.Satisfaction.sdb", "Customer.Satisfaction"},
        {"Sales.2024.sdb", "Sales.2024"},
        {"Poll.old.sdb", "Poll.old"},
        {"v1.2.final.sdb", "v1.2.final"},
        {"Poll.txt.sdb", "Poll.txt"},
        {"Poll.sdb.sdb", "Poll_sdb"},
        {"Poll.sdb", "Poll"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string where = openNamed(ownNames(c.definition), "case" + std::to_string(++n));
        const auto before = folderSnapshot(where);
        for (const Command& command : commands) {
            SCOPED_TRACE(c.definition + " " + command.extension);
            shown.clear();
            command.run();
            EXPECT_EQ(shown, where + "/" + c.proposed + command.extension);
            EXPECT_FALSE(files::isDefinitionName(files::namePart(shown)));
        }
        EXPECT_EQ(folderSnapshot(where), before);
    }
}

// The Java survey data written under the name its dialog proposes for a survey with a dotted name
// is that name ("Sales.2024.jdb"; before, the name typed went through the survey-path rule again and
// became "Sales.jdb4.jdb"), and a survey's name typed in the box ("Sales.2024.sdb") gives no file
// that a list shows as a survey (before, "Sales.jdb4.sdb", which then locked the survey out).
TEST_F(FilesBesideTheSurveyTest, JavaSurveyDataTakesTheNameShownAndNeverASurveysName) {
    const std::string where = openNamed(ownNames("Sales.2024.sdb"), "java");
    const auto listed = [&] {
        std::vector<std::string> names;
        for (const std::string& name : survey_testing::namesIn(where))
            if (files::isDefinitionName(name)) names.push_back(name);
        return names;
    };
    const std::vector<std::string> surveys = listed();
    for (const std::string& typed : {std::string(), where + "/Sales.2024.sdb"}) {
        SCOPED_TRACE(typed.empty() ? "as proposed" : typed);
        host.onModal<formExportJAVA>([&](formExportJAVA& f) {
            if (!typed.empty()) f.textboxFilename.setText(typed);
            f.buttonOK.click();
        });
        host.setMsgBoxScript([](const forms::MsgBoxRecord& box) -> std::optional<forms::MsgResult> {
            return box.buttons == forms::MsgButtons::YesNo ? forms::MsgResult::Yes : forms::MsgResult::OK;
        });
        menuGenerateJAVA_Click(publishing);
        EXPECT_TRUE(std::filesystem::exists(where + "/Sales.2024.jdb"));
        EXPECT_EQ(listed(), surveys) << "nothing written that a list shows as a survey";
    }
}

// OK (Enter where OK is the default button) on a name box that holds no file name (the folder
// alone, nothing, or a folder that is there) writes nothing, says to type a name, and the dialog
// stays for it. The Java box no longer makes the hidden file "<folder>/.jdb".
TEST_F(FilesBesideTheSurveyTest, NoFileNameInTheBoxWritesNothingAndAsksForOne) {
    const std::string where = openNamed(ownNames("Sales.2024.sdb"), "noname");
    const std::string sub = dir.folder("noname/pages");
    struct Typed {
        std::string text;
        std::string said;
    };
    const std::string please = "Please type a name for the file. Nothing was written.";
    const std::vector<Typed> typed = {
        {where + "/", where + "/ is a folder, not a file. " + please},
        {"", "The file name box is empty. " + please},
        {"   ", "The file name box is empty. " + please},
        {sub, sub + " is a folder, not a file. " + please},
    };
    struct Dialog {
        const char* title;
        std::function<void()> run;   // the menu command; `type` is done in its dialog, then Cancel
    };
    // In each dialog: each text typed and confirmed, recording whether the dialog is still there.
    std::vector<bool> stayed;
    auto typeEach = [&](forms::Form& f, forms::TextBox& box, forms::CommandButton& ok, forms::CommandButton& cancel,
                        bool enter) {
        for (const Typed& t : typed) {
            box.setText(t.text);
            if (enter)
                box.pressKey(forms::key::Enter);
            else
                ok.click();
            stayed.push_back(f.isLoaded() && f.visible());
            if (!stayed.back()) return;
        }
        cancel.click();
    };
    const std::vector<Dialog> dialogs = {
        {"Export Survey Questions",
         [&] {
             host.onModal<formExportQues>([&](formExportQues& f) {
                 typeEach(f, f.textboxFilename, f.buttonExportOk, f.buttonExportCancel, true);
             });
             menuExportQuestions_Click(publishing);
         }},
        {"Orvaliscope Java Survey File Creation",
         [&] {
             host.onModal<formExportJAVA>([&](formExportJAVA& f) {
                 typeEach(f, f.textboxFilename, f.buttonOK, f.buttonCancel, true);
             });
             menuGenerateJAVA_Click(publishing);
         }},
        {"Generate Single Screen HTML Survey",
         [&] {
             host.onModal<formExportHTML>([&](formExportHTML& f) {
                 typeEach(f, f.textboxFilename, f.buttonExportOk, f.buttonExportCancel, false);
             });
             menuGenerateHTML_Click(publishing);
         }},
    };
    const auto before = folderSnapshot(where);
    for (const Dialog& d : dialogs) {
        SCOPED_TRACE(d.title);
        stayed.clear();
        for (const Typed& t : typed) host.expectMsgBox(d.title, t.said, forms::MsgResult::OK);
        d.run();
        host.verifyExpectations();
        EXPECT_EQ(stayed, std::vector<bool>(typed.size(), true));
        EXPECT_EQ(folderSnapshot(where), before) << "nothing written";
        EXPECT_TRUE(std::filesystem::is_empty(sub));
    }
}

// The HTML settings of a survey with three or more characters between its first "." and ".sdb" are
// saved and read back under its whole name with ".idf" ("Sales.2024.idf"); settings an earlier
// build saved under the survey-path rule's name ("Sales.idf4.sdb", listed as a survey) are read
// and taken over under the new name. A file under the rule's name that reads as a survey
// definition is never read, written or removed.
TEST_F(FilesBesideTheSurveyTest, HtmlSettingsRoundTripUnderANameNoListShowsAsASurvey) {
    struct Case {
        std::string definition;
        std::string settings;   // the new name
        enum { Nothing, EarlierSettings, Survey } earlier;   // what lies under the rule's name
    };
    const std::vector<Case> cases = {
        {"Customer.Satisfaction.sdb", "Customer.Satisfaction.idf", Case::Nothing},
        {"Sales.2024.sdb", "Sales.2024.idf", Case::EarlierSettings},
        {"Poll.old.sdb", "Poll.old.idf", Case::EarlierSettings},
        {"v1.2.final.sdb", "v1.2.final.idf", Case::Nothing},
        {"Poll.sdb.sdb", "Poll_sdb.idf", Case::Survey},
        {"Poll.idf.sdb", "Poll.idf.idf", Case::Nothing},
        {"Poll.sdb", "Poll.idf", Case::Nothing},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.definition);
        const std::string where = openNamed(ownNames(c.definition), "settings" + std::to_string(++n));
        const std::string settings = where + "/" + c.settings;
        const std::string earlier = core::siblingPath(designer.sdbPath, ".idf");
        std::string earlierBytes;
        if (c.earlier == Case::EarlierSettings) {
            HtmlDefinitions stored;
            stored.formAction = "http://earlier.example/post";
            stored.fileName = where + "/earlier.htm";
            earlierBytes = definitionsText(stored);
        } else if (c.earlier == Case::Survey) {
            earlierBytes = readFileBytes(designer.sdbPath);
        }
        if (!earlierBytes.empty()) writeFileBytes(earlier, earlierBytes);

        // The dialog opens with what was saved before, and OK saves what it shows.
        std::string action;
        host.onModal<formExportHTML>([&](formExportHTML& f) {
            action = f.textBoxFormAction.text();
            f.textBoxFormAction.setText("http://mine.example/post?" + c.settings);
            f.textboxFilename.setText(where + "/page.htm");
            f.buttonExportOk.click();
        });
        if (c.earlier == Case::EarlierSettings)
            host.expectMsgBox("Save HTML Definition Parameters", "Save the current HTML Form Settings?",
                              forms::MsgResult::Yes);
        host.expectMsgBox("Launch Internet Browser", "Would like to view the\r\nHTML survey file now?",
                          forms::MsgResult::No);
        menuGenerateHTML_Click(publishing);
        host.verifyExpectations();
        EXPECT_EQ(action == "http://earlier.example/post", c.earlier == Case::EarlierSettings) << action;
        EXPECT_TRUE(fileExists(settings));
        if (c.earlier == Case::Survey) {
            EXPECT_EQ(readFileBytes(earlier), earlierBytes) << "a survey under the rule's name is untouched";
        } else if (c.earlier == Case::EarlierSettings) {
            EXPECT_FALSE(fileExists(earlier)) << "taken over under the new name";
        }

        // The next open reads them back from the new name.
        std::string shownAgain;
        host.onModal<formExportHTML>([&](formExportHTML& f) {
            shownAgain = f.textBoxFormAction.text();
            f.buttonExportCancel.click();
        });
        menuGenerateHTML_Click(publishing);
        EXPECT_EQ(shownAgain, "http://mine.example/post?" + c.settings);
        for (const std::string& name : survey_testing::namesIn(where)) {
            if (!files::isDefinitionName(name)) continue;
            EXPECT_TRUE(name == c.definition || (c.earlier == Case::Survey && where + "/" + name == earlier) ||
                        name == files::namePart(core::siblingPath(designer.sdbPath, ".rdb")) ||
                        name == files::namePart(core::siblingPath(designer.sdbPath, ".tdb")))
                << name << " is listed as a survey";
        }
    }
}

// The HTML settings file whose name is the survey's own (a survey named without ".sdb") or where a
// survey definition lies (copied in while the survey is open) is neither read into the dialog nor
// written on OK: saving the settings is refused naming it, the page is still made, and the survey
// under that name stays as it was.
TEST_F(FilesBesideTheSurveyTest, HtmlSettingsAreNeverReadOrWrittenWhereASurveyDefinitionLies) {
    struct Case {
        std::vector<std::string> names;
        const char* settings;   // the settings file's name
        bool copiedIn;          // another survey copied in under it while the survey is open
    };
    const std::vector<Case> cases = {
        {{"Poll.idf", "Poll.rdb", "Poll.tdb"}, "Poll.idf", false},
        {{"Poll.sdb.sdb", "Poll.rdb.sdb", "Poll.tdb.sdb"}, "Poll_sdb.idf", true},
        {{"Sales.2024.sdb", "Sales.rdb4.sdb", "Sales.tdb4.sdb"}, "Sales.2024.idf", true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names[0]);
        const std::string where = openNamed(c.names, "html" + std::to_string(++n));
        const std::string settings = where + "/" + c.settings;
        if (c.copiedIn) writeFileBytes(settings, readFileBytes(designer.sdbPath));
        const std::string before = readFileBytes(settings);
        std::string title;
        host.onModal<formExportHTML>([&](formExportHTML& f) {
            title = f.textBoxSurveyTitle.text();
            f.textboxFilename.setText(where + "/page.htm");
            f.buttonExportOk.click();
        });
        host.expectMsgBox("Save HTML Definition Parameters",
                          core::fileBesideTheSurveyProblem(designer.sdbPath, settings, "HTML settings file") +
                              "\r\nThe HTML settings were not saved.",
                          forms::MsgResult::OK);
        host.expectMsgBox("Launch Internet Browser", "Would like to view the\r\nHTML survey file now?",
                          forms::MsgResult::No);
        menuGenerateHTML_Click(publishing);
        host.verifyExpectations();
        EXPECT_NE(host.msgBoxes().at(host.msgBoxes().size() - 2).text.find(settings), std::string::npos);
        EXPECT_EQ(title, "Names") << "the dialog keeps what it shows without settings";
        EXPECT_EQ(readFileBytes(settings), before);
        EXPECT_TRUE(std::filesystem::exists(where + "/page.htm"));
    }
}

// A copy for distribution takes the start picture and the question pictures along from their
// names beside the survey. Where such a name is the survey's own (question 202 of "Sales.2024.sdb",
// the start picture of "Poll.BMP.sdb") or the file there holds a survey definition (a survey copied
// in as "Poll.003.sdb" or "Poll.BMP.sdb" beside "Poll.sdb.sdb", or as "Poll.003" beside "Poll.sdb"),
// the copy is refused naming it before anything is written, to the network as to a diskette.
// Where no file is there, or a picture is there under any other name (also "Poll.003.sdb" of
// "Poll.sdb.sdb": before, that copy was refused), the copy is made with it.
TEST_F(FilesBesideTheSurveyTest, CopiesForDistributionNeverTakeASurveyAsAPicture) {
    const std::string driveA = dir.folder("driveA");
    setenv("SURVEY_DRIVE_A", driveA.c_str(), 1);
    struct Case {
        std::vector<std::string> names;
        int questions;
        const char* copiedIn;   // a file under this name, copied in while the survey is open
        const char* refused;    // the file the refusal names ("" when the copy is made)
        std::string what;
    };
    const std::vector<Case> cases = {
        {{"Sales.2024.sdb", "Sales.rdb4.sdb", "Sales.tdb4.sdb"}, 202, "", "Sales.2024.sdb", "picture of question 202"},
        {{"Poll.BMP.sdb", "Poll.rdb.sdb", "Poll.tdb.sdb"}, 2, "", "Poll.BMP.sdb", "start picture"},
        {{"Poll.sdb.sdb", "Poll.rdb.sdb", "Poll.tdb.sdb"}, 3, "Poll.003.sdb", "Poll.003.sdb", "picture of question 3"},
        {{"Poll.sdb.sdb", "Poll.rdb.sdb", "Poll.tdb.sdb"}, 2, "Poll.BMP.sdb", "Poll.BMP.sdb", "start picture"},
        {{"Poll.sdb.sdb", "Poll.rdb.sdb", "Poll.tdb.sdb"}, 2, "", "", ""},
        {{"Sales.2024.sdb", "Sales.rdb4.sdb", "Sales.tdb4.sdb"}, 2, "", "", ""},
        {{"Poll.sdb", "Poll.rdb", "Poll.tdb"}, 3, "Poll.003", "", ""},
        {{"Poll.sdb", "Poll.rdb", "Poll.tdb"}, 3, "Poll.003", "Poll.003", "picture of question 3"},
        {{"Poll.sdb.sdb", "Poll.rdb.sdb", "Poll.tdb.sdb"}, 3, "Poll.003.sdb", "", ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        for (const bool network : {true, false}) {
            SCOPED_TRACE(c.names[0] + (*c.copiedIn ? std::string(" with ") + c.copiedIn : "") +
                         (network ? " to the network" : " to a diskette"));
            const std::string where = openNamed(c.names, "copy" + std::to_string(++n), c.questions);
            // What is copied in is a survey definition where the copy is refused for it, else a picture.
            if (*c.copiedIn)
                writeFileBytes(where + "/" + c.copiedIn,
                               *c.refused ? readFileBytes(designer.sdbPath) : std::string("BM a picture"));
            const std::string net = dir.folder("net" + std::to_string(n));
            std::filesystem::remove_all(driveA);
            std::filesystem::create_directories(driveA);
            const auto before = folderSnapshot(where);
            if (network) {
                host.expectSaveDialog(net + "/Copy.sdb");
            } else {
                host.expectMsgBox("Distribute Survey", "Insert Blank Formatted\r\nDiskette into Drive  " + driveA + "/",
                                  forms::MsgResult::OK);
            }
            if (*c.refused) {
                host.expectMsgBox("Distribute Survey Error",
                                  core::fileBesideTheSurveyProblem(designer.sdbPath, where + "/" + c.refused, c.what),
                                  forms::MsgResult::OK);
            } else {
                host.expectMsgBox("Distribute Survey",
                                  network ? "Survey successfully transferred to\r\n" + net + "/Copy.sdb"
                                          : "Survey successfully transferred\r\n to the new diskette in Drive " +
                                                driveA + "/",
                                  forms::MsgResult::OK);
            }
            if (network)
                menuNetwork_Click(publishing);
            else
                menuDiskDrive_Click(publishing, 0);
            host.verifyExpectations();
            EXPECT_EQ(folderSnapshot(where), before);
            const std::string target = network ? net : driveA;
            if (*c.refused) {
                EXPECT_TRUE(std::filesystem::is_empty(target)) << "nothing written";
            } else {
                const std::string base = network ? "Copy" : c.names[0].substr(0, c.names[0].find('.'));
                EXPECT_TRUE(std::filesystem::exists(target + "/" + base + ".sdb"));
                EXPECT_EQ(std::filesystem::exists(target + "/" + base + ".003"), *c.copiedIn != '\0');
            }
        }
    }
}

}  // namespace
