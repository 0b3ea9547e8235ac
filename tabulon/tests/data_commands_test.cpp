// Export > Respondent's Answers with its options dialog, Import > A TAB Delimited ASCII File and
// Import > Process Postings, driven through the main window's menus.
#include <algorithm>

#include "core/dialogs/status.h"
#include "core/survey_names.h"
#include "tabulon/export_data.h"
#include "tabulon/form_post.h"
#include "tabulon_test_support.h"
#include "testing/odd_files.h"
#include "testing/spelt_family.h"

namespace tabulon_testing {
namespace {

using forms::MsgResult;

const std::string PassedTitle = "Import Survey Data - Status Message";
const std::string Passed = "Import Data Passed Verification !\r\nSelect Yes to Import, No to Abort";

int lineCount(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

class DataCommandsTest : public TabulonTest {
protected:
    // Opens a copy of the small survey with `respondents` stored ones, in its own folder.
    tabulon::formMain& openSurvey(int respondents, const std::string& base) {
        path = writeSurvey(smallSurvey(respondents), base);
        return startWith(path);
    }
    // Export with the dialog filled by `fill` and then confirmed with OK.
    void exportWith(const std::function<void(tabulon::ExportData&)>& fill) {
        host.onModal<tabulon::ExportData>([fill](tabulon::ExportData& d) {
            fill(d);
            d.buttonExportOk.click();
        });
        ASSERT_TRUE(main().menuExportStudyData.choose());
    }
    // The file-open dialog of an import, the user typing `name` in `dialogFolder`.
    void chooseFile(const std::string& dialogFolder, const std::string& name, std::string* caption = nullptr) {
        session->openFile.chosenFolder = dialogFolder + "/";
        host.onModal<core::formOpenfile>([name, caption](core::formOpenfile& f) {
            if (caption) *caption = f.caption();
            f.TextBox.replaceText(name);
            f.DlgButton(0).click();
        });
    }
    bool surveyMenusShown() { return main().menuImport.visible() && main().menuExport.visible(); }
    std::string path;
};

TEST_F(DataCommandsTest, ExportedRespondentsImportIntoAnEmptyCopy) {
    openSurvey(3, "Poll");
    std::string shownName, shownStop, shownQuestionStop;
    exportWith([&](tabulon::ExportData& d) {
        shownName = d.textboxFilename.text();
        shownStop = d.textBoxPrntstop.text();
        shownQuestionStop = d.textBoxQuestionStop.text();
    });
    const std::string exported = folder / "Poll.exp";
    EXPECT_EQ(shownName, exported);
    EXPECT_EQ(shownStop, "3");
    EXPECT_EQ(shownQuestionStop, "3");
    ASSERT_TRUE(fileExists(exported));
    const std::string text = readBytes(exported);
    EXPECT_EQ(lineCount(text), 4) << "a title row and one row per respondent";
    EXPECT_NE(text.find("Remark 3"), std::string::npos);
    EXPECT_FALSE(session->Status.isLoaded());
    EXPECT_TRUE(surveyMenusShown());

    std::filesystem::create_directories(folder / "empty");
    const std::string emptyPath = smallSurvey(0).write(folder / "empty", "Copy", true);
    startWith(emptyPath);
    EXPECT_EQ(main().labelRespondentCount.caption(), "0 Respondents");
    std::string caption;
    chooseFile(folder.path(), "Poll.exp", &caption);
    host.expectMsgBox(PassedTitle, Passed, MsgResult::Yes);
    ASSERT_TRUE(main().menuImportASCII.choose());

    EXPECT_EQ(caption, "Import ASCII Response Data");
    EXPECT_EQ(session->surveyHeader.respondentCount, 3);
    EXPECT_EQ(session->lastRespondent(), 3);
    EXPECT_EQ(main().labelRespondentCount.caption(), "3 Respondents");
    const auto stored = survey_testing::readSurvey(emptyPath);
    ASSERT_EQ(stored.header.respondentCount, 3);
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(stored.respondent(r).answers.at(2).text, "Remark " + std::to_string(r));
        EXPECT_EQ(stored.respondent(r).comment, "Comment " + std::to_string(r));
    }
    EXPECT_EQ(session->data.sourceOpen, 0);
    EXPECT_FALSE(session->Status.isLoaded());
    EXPECT_TRUE(surveyMenusShown());
    EXPECT_EQ(host.pointer(), forms::Pointer::Arrow);
}

TEST_F(DataCommandsTest, ExportRangeBoxesOutsideTheirRangeFallBackToTheDefaults) {
    struct Case {
        std::string text;
        int32_t value;
        std::string textAfter;
    };
    // A box of the respondent range of a survey with 5 respondents; the reset text is "1".
    const std::vector<Case> cases = {
        {"1", 1, "1"},          {"5", 5, "5"},       {"0", 1, "1"},          {"-2", 1, "1"},
        {"abc", 1, "1"},        {"", 1, "1"},        {"6", 1, "1"},          {"2.5", 2, "2.5"},
        {"3.5", 4, "3.5"},      {" 4 x", 4, " 4 x"}, {"1e99", 1, "1"},       {"5.4", 1, "1"},
    };
    openSurvey(5, "Poll");
    auto& d = session->ExportData.get();
    for (const Case& c : cases) {
        d.textBoxPrntstart.setText(c.text);
        EXPECT_EQ(tabulon::rangeBoxValue(d.textBoxPrntstart, 5, "1"), c.value) << c.text;
        EXPECT_EQ(d.textBoxPrntstart.text(), c.textAfter) << c.text;
    }
    session->ExportData.unload();
}

TEST_F(DataCommandsTest, ExportDialogOptionsAndRangesReachTheExport) {
    struct Case {
        const char* name;
        std::function<void(tabulon::ExportData&)> fill;
        bool exported;
        int16_t content, singleLine, asText, titleStyle;
        int32_t from, to, fromQ, toQ;
    };
    const std::vector<Case> cases = {
        {"defaults", [](tabulon::ExportData&) {}, true, 2, -1, 0, 1, 1, 4, 1, 3},
        {"reversed ranges pass unchanged",
         [](tabulon::ExportData& d) {
             d.textBoxPrntstart.replaceText("3");
             d.textBoxPrntstop.replaceText("2");
             d.textBoxQuestionStart.replaceText("3");
             d.textBoxQuestionStop.replaceText("9");
         },
         true, 2, -1, 0, 1, 3, 2, 3, 3},
        {"fixed choice only, as text, full titles",
         [](tabulon::ExportData& d) {
             d.checkBoxOpenEnded.click();
             d.checkBoxAsText.click();
             d.radioButtonColumns(0).click();
         },
         true, 0, -1, -1, 0, 1, 4, 1, 3},
        {"multiple lines keeps the greyed ticks",
         [](tabulon::ExportData& d) {
             d.checkBoxMultipleLines.click();
             EXPECT_FALSE(d.checkBoxFixedChoice.enabled());
             EXPECT_FALSE(d.checkBoxAsText.enabled());
         },
         true, 2, 0, 0, 1, 1, 4, 1, 3},
        {"open-ended only",
         [](tabulon::ExportData& d) {
             d.checkBoxFixedChoice.click();
             EXPECT_FALSE(d.checkBoxAsText.enabled());
             d.radioButtonColumns(2).click();
         },
         true, 1, -1, 0, 2, 1, 4, 1, 3},
        {"nothing ticked exports nothing",
         [](tabulon::ExportData& d) {
             d.checkBoxFixedChoice.click();
             d.checkBoxOpenEnded.click();
         },
         false, 2, -1, 0, 1, 1, 4, 1, 3},
    };
    openSurvey(4, "Poll");
    int n = 0;
    for (const Case& c : cases) {
        const std::string file = folder / ("options" + std::to_string(++n) + ".exp");
        exportWith([&](tabulon::ExportData& d) {
            d.textboxFilename.replaceText(file);
            c.fill(d);
        });
        const auto& d = session->data;
        EXPECT_EQ(fileExists(file), c.exported) << c.name;
        EXPECT_EQ(d.exportContentMode, c.content) << c.name;
        EXPECT_EQ(d.exportSingleLine, c.singleLine) << c.name;
        EXPECT_EQ(d.exportAsText, c.asText) << c.name;
        EXPECT_EQ(d.exportTitleStyle, c.titleStyle) << c.name;
        if (c.exported) {
            EXPECT_EQ(d.exportFromRespondent, c.from) << c.name;
            EXPECT_EQ(d.exportToRespondent, c.to) << c.name;
            EXPECT_EQ(d.fromQuestion, c.fromQ) << c.name;
            EXPECT_EQ(d.toQuestion, c.toQ) << c.name;
            EXPECT_EQ(session->analysis.toQuestion, c.toQ) << "the program's one question range";
        }
    }
    EXPECT_TRUE(host.msgBoxes().empty());
}

TEST_F(DataCommandsTest, CancelledDialogsImportAndExportNothing) {
    openSurvey(2, "Poll");
    host.onModal<tabulon::ExportData>([](tabulon::ExportData& d) { d.buttonExportCancel.click(); });
    ASSERT_TRUE(main().menuExportStudyData.choose());
    EXPECT_FALSE(fileExists(folder / "Poll.exp"));

    for (auto* menu : {&main().menuImportASCII, &main().menuImportPost}) {
        host.onModal<core::formOpenfile>([](core::formOpenfile& f) { f.DlgButton(1).click(); });
        ASSERT_TRUE(menu->choose());
        EXPECT_EQ(session->surveyHeader.respondentCount, 2);
        EXPECT_TRUE(surveyMenusShown());
        EXPECT_EQ(host.pointer(), forms::Pointer::Arrow);
    }
    EXPECT_TRUE(host.msgBoxes().empty());
}

TEST_F(DataCommandsTest, PostingFileImportsWithTheRepeatedSenderChoice) {
    const std::string posting =
        "QS1=1&QT2=First&QS3=1&IPA=10.0.0.7\r\n"
        "QS1=2&QT2=Second&QS3=2&IPA=10.0.0.1\r\n"
        "QS1=2&QT2=Third&QS3=3&IPA=10.0.0.7\r\n";
    struct Case {
        int option;             // clicked in formPost, -1 Cancel
        std::vector<std::string> stored;
    };
    const std::vector<Case> cases = {
        {1, {"Second", "Third"}},
        {2, {"First", "Second", "Third"}},
        {0, {"Second"}},
        {-1, {}},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string sub = folder / ("post" + std::to_string(++n));
        std::filesystem::create_directories(sub);
        const std::string surveyPath = smallSurvey(0).write(sub, "Web", true);
        survey_testing::writeFileBytes(sub + "/web.pos", posting);
        startWith(surveyPath);
        std::string caption;
        chooseFile(sub, "web.pos", &caption);
        host.expectMsgBox("Processing the Posting File", "Check for Duplicate Submissions?", MsgResult::Yes);
        std::vector<std::string> listed;
        bool lastChosenAtOpen = false;
        host.onModal<tabulon::formPost>([&](tabulon::formPost& f) {
            lastChosenAtOpen = f.optionPostDup(1).value();
            for (int i = 0; i < f.listDuplicates.listCount(); ++i) listed.push_back(f.listDuplicates.list(i));
            if (c.option < 0) {
                f.optionPostDup(2).click();
                f.Command2.click();
            } else {
                f.optionPostDup(c.option).click();
                f.Command1.click();
            }
        });
        if (c.option >= 0) host.expectMsgBox(PassedTitle, Passed, MsgResult::Yes);
        ASSERT_TRUE(main().menuImportPost.choose());

        EXPECT_EQ(caption, "Import POST Response Data");
        EXPECT_TRUE(lastChosenAtOpen) << "the start-up choice: only the last posting";
        ASSERT_EQ(listed.size(), 1u);
        EXPECT_EQ(listed[0].rfind("10.0.0.7", 0), 0u) << listed[0];
        const auto stored = survey_testing::readSurvey(surveyPath);
        std::vector<std::string> texts;
        for (int r = 1; r <= stored.header.respondentCount; ++r) texts.push_back(stored.respondent(r).answers.at(2).text);
        EXPECT_EQ(texts, c.stored) << c.option;
        EXPECT_EQ(session->surveyHeader.respondentCount, static_cast<int32_t>(c.stored.size()));
        EXPECT_EQ(session->data.duplicateAction, c.option < 0 ? 2 : c.option) << "the choice stays, also after Cancel";
        EXPECT_EQ(session->data.sourceOpen, 0);
        EXPECT_FALSE(session->Status.isLoaded());
        EXPECT_TRUE(surveyMenusShown());
        EXPECT_FALSE(fileExists(sub + "/Web.TMP"));
    }
}

}  // namespace
}  // namespace tabulon_testing

namespace tabulon_testing {
namespace {

// A survey written under its definition name with its response file and text store under the
// names the programs make from it (".rdb" and ".tdb" over the four characters from the first ".").
struct SurveyNames {
    const char* definition;
    const char* responses;
    const char* texts;
};

class FilesBesideTheSurveyTest : public DataCommandsTest {
protected:
    // The small survey with one respondent under `names` in a folder of its own, opened from the
    // command line.
    std::string openNamed(const SurveyNames& names, const std::string& sub) {
        const std::string where = folder / sub;
        std::filesystem::create_directories(where);
        path = survey_testing::writeSpelt(smallSurvey(1), where, {names.definition, names.responses, names.texts});
        startWith(path);
        EXPECT_TRUE(session->sdbOpen()) << names.definition;
        return where;
    }
};

// The posting import writes the table of duplicate postings (".TPP", removed and written anew
// by each check) and its work file (".TMP") beside the survey. Where either would be a survey
// definition (the survey itself, or a name every program lists as a survey, where another
// survey may have been copied in), the import is refused before anything is written, naming the
// file, and the menus come back; a survey whose files fall on no survey imports as before.
TEST_F(FilesBesideTheSurveyTest, PostingImportNeverWritesItsFilesOverASurvey) {
    const std::string posting = "QS1=1&QT2=First&IPA=10.0.0.7\r\nQS1=2&QT2=Second&IPA=10.0.0.7\r\n";
    struct Case {
        SurveyNames names;
        bool checkDuplicates;
        const char* refused;        // the file named in the refusal ("" when the import goes ahead)
        const char* what;
        const char* copiedIn;       // another survey copied in under this name while the survey is open
    };
    const char* const Table = "table of duplicate postings";
    const char* const Work = "posting work file";
    const std::vector<Case> cases = {
        {{"Poll.TPP.sdb", "Poll.rdb.sdb", "Poll.tdb.sdb"}, true, "Poll.TPP.sdb", Table, ""},
        {{"Poll.tpp.sdb", "Poll.rdb.sdb", "Poll.tdb.sdb"}, true, "Poll.TPP.sdb", Table, ""},
        {{"Poll.TPP.sdb", "Poll.rdb.sdb", "Poll.tdb.sdb"}, false, "Poll.TMP.sdb", Work, ""},
        {{"Poll.sdb.sdb", "Poll.rdb.sdb", "Poll.tdb.sdb"}, true, "Poll.TPP.sdb", Table, "Poll.TPP.sdb"},
        {{"Poll.sdb.sdb", "Poll.rdb.sdb", "Poll.tdb.sdb"}, false, "Poll.TMP.sdb", Work, "Poll.TMP.sdb"},
        {{"Sales.2024.sdb", "Sales.rdb4.sdb", "Sales.tdb4.sdb"}, true, "Sales.TPP4.sdb", Table, ""},
        {{"Sales.2024.sdb", "Sales.rdb4.sdb", "Sales.tdb4.sdb"}, false, "Sales.TMP4.sdb", Work, ""},
        {{"Poll.sdb", "Poll.rdb", "Poll.tdb"}, true, "", "", ""},
        {{"Poll.sdb", "Poll.rdb", "Poll.tdb"}, false, "", "", ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.names.definition) + (c.checkDuplicates ? " with" : " without") + " the check");
        const std::string where = openNamed(c.names, "post" + std::to_string(++n));
        survey_testing::writeFileBytes(where + "/web.pos", posting);
        if (*c.copiedIn) survey_testing::writeFileBytes(where + "/" + c.copiedIn, readBytes(path));
        const auto before = survey_testing::folderSnapshot(where);
        chooseFile(where, "web.pos");
        host.expectMsgBox("Processing the Posting File", "Check for Duplicate Submissions?",
                          c.checkDuplicates ? MsgResult::Yes : MsgResult::No);
        if (*c.refused) {
            host.expectMsgBox("Processing the Posting File",
                              core::fileBesideTheSurveyProblem(path, where + "/" + c.refused, c.what), MsgResult::OK);
        } else {
            if (c.checkDuplicates)
                host.onModal<tabulon::formPost>([](tabulon::formPost& f) {
                    f.optionPostDup(2).click();
                    f.Command1.click();
                });
            host.expectMsgBox(PassedTitle, Passed, MsgResult::Yes);
        }
        ASSERT_TRUE(main().menuImportPost.choose());
        host.verifyExpectations();
        if (*c.refused) {
            EXPECT_EQ(survey_testing::folderSnapshot(where), before) << "nothing in the folder changed";
            EXPECT_EQ(session->surveyHeader.respondentCount, 1);
        } else {
            EXPECT_EQ(survey_testing::readSurvey(path).header.respondentCount, 3) << "both postings imported";
            EXPECT_FALSE(fileExists(where + "/Poll.TMP"));
        }
        EXPECT_EQ(session->data.sourceOpen, 0);
        EXPECT_FALSE(session->Status.isLoaded());
        EXPECT_TRUE(surveyMenusShown());
    }
}

// The export's dialog proposes the survey's name with ".exp"; where that name would be a survey
// definition it proposes none, only the survey's folder, so that OK never writes over a survey.
TEST_F(FilesBesideTheSurveyTest, ExportProposesNoNameThatWouldBeASurvey) {
    struct Case {
        SurveyNames names;
        const char* proposed;   // after the folder and its "/"
    };
    const std::vector<Case> cases = {
        {{"Poll.sdb.sdb", "Poll.rdb.sdb", "Poll.tdb.sdb"}, ""},
        {{"Poll.exp.sdb", "Poll.rdb.sdb", "Poll.tdb.sdb"}, ""},
        {{"Sales.2024.sdb", "Sales.rdb4.sdb", "Sales.tdb4.sdb"}, ""},
        {{"Poll.sdb", "Poll.rdb", "Poll.tdb"}, "Poll.exp"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names.definition);
        const std::string where = openNamed(c.names, "export" + std::to_string(++n));
        const auto before = survey_testing::folderSnapshot(where);
        std::string shown;
        host.onModal<tabulon::ExportData>([&](tabulon::ExportData& d) {
            shown = d.textboxFilename.text();
            d.buttonExportCancel.click();
        });
        ASSERT_TRUE(main().menuExportStudyData.choose());
        EXPECT_EQ(shown, where + "/" + c.proposed);
        EXPECT_EQ(survey_testing::folderSnapshot(where), before);
    }
}

}  // namespace
}  // namespace tabulon_testing
