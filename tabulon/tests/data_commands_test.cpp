// Export > Respondent's Answers with its options dialog, Import > A TAB Delimited ASCII File and
// Import > Process Postings, driven through the main window's menus.
#include <algorithm>

#include "core/dialogs/status.h"
#include "core/files_beside_the_survey.h"
#include "core/survey_names.h"
#include "tabulon/export_data.h"
#include "tabulon/form_post.h"
#include "tabulon_test_support.h"
#include "testing/child_processes.h"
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

// The respondents stored in the survey at `sdbPath`, from its definition's header.
int storedRespondents(const std::string& sdbPath) {
    return survey_testing::decodeHeader(readBytes(sdbPath).substr(0, core::SurveyRecordLength)).respondentCount;
}

// The names a list shows as survey definitions in `folder`.
std::vector<std::string> definitionNamesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const std::string& name : survey_testing::namesIn(folder))
        if (files::isDefinitionName(name)) names.push_back(name);
    return names;
}

const char* const PostingsOfOneSender = "QS1=1&QT2=First&IPA=10.0.0.7\r\nQS1=2&QT2=Second&IPA=10.0.0.7\r\n";

// A table of duplicate postings as every build writes it: the entry count, then one entry.
std::string earlierTable() {
    std::string bytes = std::string(15, ' ') + std::string("\x01\0\0\0\0\0\0\0", 8);
    bytes += "10.0.0.7       " + std::string("\x02\0\0\0\x02\0\0\0", 8);
    return bytes;
}

// Process Postings of a survey whose name has three or more characters between its first "." and
// ".sdb" imports as that of "Poll.sdb" does, with and without the duplicate check. Its work file
// and table take the survey's whole name with ".TMP" and ".TPP" ("Sales.2024.TPP", not
// "Sales.TPP4.sdb"), so that nothing it writes or leaves behind is listed as a survey.
TEST_F(FilesBesideTheSurveyTest, PostingImportOfDottedNamesKeepsEveryFunction) {
    struct Case {
        const char* definition;
        const char* table;   // the table of duplicate postings the check leaves
    };
    const std::vector<Case> cases = {
        {"Customer.Satisfaction.sdb", "Customer.Satisfaction.TPP"},
        {"Sales.2024.sdb", "Sales.2024.TPP"},
        {"Poll.old.sdb", "Poll.old.TPP"},
        {"v1.2.final.sdb", "v1.2.final.TPP"},
        {"Poll.TPP.sdb", "Poll.TPP.TPP"},   // the rule's name is the survey itself
        {"Poll.sdb.sdb", "Poll_sdb.TPP"},   // "Poll.sdb.TPP" would be listed too
        {"Poll.sdb", "Poll.TPP"},
    };
    int n = 0;
    for (const Case& c : cases) {
        for (const bool checkDuplicates : {true, false}) {
            SCOPED_TRACE(std::string(c.definition) + (checkDuplicates ? " with" : " without") + " the check");
            const std::string sdb = c.definition;
            const std::string responses = files::namePart(core::siblingPath(sdb, ".rdb"));
            const std::string texts = files::namePart(core::siblingPath(sdb, ".tdb"));
            const std::string where =
                openNamed({sdb.c_str(), responses.c_str(), texts.c_str()}, "post" + std::to_string(++n));
            survey_testing::writeFileBytes(where + "/web.pos", PostingsOfOneSender);
            const auto definitions = definitionNamesIn(where);
            chooseFile(where, "web.pos");
            host.expectMsgBox("Processing the Posting File", "Check for Duplicate Submissions?",
                              checkDuplicates ? MsgResult::Yes : MsgResult::No);
            if (checkDuplicates)
                host.onModal<tabulon::formPost>([](tabulon::formPost& f) {
                    f.optionPostDup(2).click();
                    f.Command1.click();
                });
            host.expectMsgBox(PassedTitle, Passed, MsgResult::Yes);
            ASSERT_TRUE(main().menuImportPost.choose());
            host.verifyExpectations();
            EXPECT_EQ(storedRespondents(path), 3) << "both postings imported";
            EXPECT_EQ(definitionNamesIn(where), definitions) << "nothing listed as a survey was left or taken";
            EXPECT_EQ(fileExists(where + "/" + c.table), checkDuplicates);
            if (checkDuplicates) {
                EXPECT_EQ(readBytes(where + "/" + c.table).size(), 2u * 23u) << "one entry";
            }
            EXPECT_FALSE(fileExists(core::pathBesideTheSurvey(path, ".TMP"))) << "the work file is removed";
            EXPECT_EQ(session->data.sourceOpen, 0);
            EXPECT_FALSE(session->Status.isLoaded());
            EXPECT_TRUE(surveyMenusShown());
        }
    }
}

// Where the work file's or the table's name is the survey's own (a survey named without ".sdb") or
// a survey definition lies there (copied in while the survey is open), the import is refused
// before anything is written, naming the file, and the menus come back.
TEST_F(FilesBesideTheSurveyTest, PostingImportNeverWritesItsFilesOverASurvey) {
    struct Case {
        SurveyNames names;
        bool checkDuplicates;
        const char* refused;    // the file named in the refusal
        const char* what;
        bool copiedIn;          // another survey copied in under that name while the survey is open
    };
    const char* const Table = "table of duplicate postings";
    const char* const Work = "posting work file";
    const std::vector<Case> cases = {
        {{"Poll.TPP.sdb", "Poll.rdb.sdb", "Poll.tdb.sdb"}, true, "Poll.TPP.TPP", Table, true},
        {{"Sales.2024.sdb", "Sales.rdb4.sdb", "Sales.tdb4.sdb"}, false, "Sales.2024.TMP", Work, true},
        {{"Poll.sdb.sdb", "Poll.rdb.sdb", "Poll.tdb.sdb"}, true, "Poll_sdb.TPP", Table, true},
        {{"Poll.sdb", "Poll.rdb", "Poll.tdb"}, false, "Poll.TMP", Work, true},
        {{"Poll.TPP", "Poll.rdb", "Poll.tdb"}, true, "Poll.TPP", Table, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.names.definition) + (c.checkDuplicates ? " with" : " without") + " the check");
        const std::string where = openNamed(c.names, "refused" + std::to_string(++n));
        survey_testing::writeFileBytes(where + "/web.pos", PostingsOfOneSender);
        const std::string refused = where + "/" + c.refused;
        if (c.copiedIn) survey_testing::writeFileBytes(refused, readBytes(path));
        const auto before = survey_testing::folderSnapshot(where);
        chooseFile(where, "web.pos");
        host.expectMsgBox("Processing the Posting File", "Check for Duplicate Submissions?",
                          c.checkDuplicates ? MsgResult::Yes : MsgResult::No);
        host.expectMsgBox("Processing the Posting File",
                          c.what == Table ? core::fileBesideTheSurveyProblem(path, refused, c.what)
                                          : core::definitionNameProblem(path, refused, c.what),
                          MsgResult::OK);
        ASSERT_TRUE(main().menuImportPost.choose());
        host.verifyExpectations();
        EXPECT_NE(host.msgBoxes().back().text.find(refused), std::string::npos) << "the box names the file";
        EXPECT_EQ(survey_testing::folderSnapshot(where), before) << "nothing in the folder changed";
        EXPECT_EQ(session->surveyHeader.respondentCount, 1);
        EXPECT_EQ(session->data.sourceOpen, 0);
        EXPECT_FALSE(session->Status.isLoaded());
        EXPECT_TRUE(surveyMenusShown());
    }
}

// A table of duplicate postings an earlier build wrote under the survey-path rule's name
// ("Customer.TPPisfaction.sdb", listed as a survey) is taken over by the next check under the new
// name and replaced there; a file under that name that is no such table (a survey definition, a
// text) is not the check's and stays byte for byte, and the table goes under the new name.
TEST_F(FilesBesideTheSurveyTest, AnEarlierBuildsTableIsTakenOverAndASurveyUnderItsNameIsUntouched) {
    struct Case {
        SurveyNames names;
        const char* earlier;    // the rule's name of the table
        const char* table;      // the new name
        enum { Table, Survey, Text } there;
    };
    const std::vector<Case> cases = {
        {{"Customer.Satisfaction.sdb", "Customer.rdbisfaction.sdb", "Customer.tdbisfaction.sdb"},
         "Customer.TPPisfaction.sdb", "Customer.Satisfaction.TPP", Case::Table},
        {{"Sales.2024.sdb", "Sales.rdb4.sdb", "Sales.tdb4.sdb"}, "Sales.TPP4.sdb", "Sales.2024.TPP", Case::Table},
        {{"Poll.sdb.sdb", "Poll.rdb.sdb", "Poll.tdb.sdb"}, "Poll.TPP.sdb", "Poll_sdb.TPP", Case::Survey},
        {{"Sales.2024.sdb", "Sales.rdb4.sdb", "Sales.tdb4.sdb"}, "Sales.TPP4.sdb", "Sales.2024.TPP", Case::Text},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.names.definition) + " beside " + c.earlier);
        const std::string where = openNamed(c.names, "earlier" + std::to_string(++n));
        survey_testing::writeFileBytes(where + "/web.pos", "QS1=1&QT2=Only&IPA=10.0.0.9\r\n");
        const auto definitions = definitionNamesIn(where);
        const std::string earlier = where + "/" + c.earlier;
        const std::string bytes = c.there == Case::Table    ? earlierTable()
                                  : c.there == Case::Survey ? readBytes(path)
                                                            : std::string("notes of the sales team\r\n");
        survey_testing::writeFileBytes(earlier, bytes);
        chooseFile(where, "web.pos");
        host.expectMsgBox("Processing the Posting File", "Check for Duplicate Submissions?", MsgResult::Yes);
        host.onModal<tabulon::formPost>([](tabulon::formPost& f) { f.Command1.click(); });
        host.expectMsgBox(PassedTitle, Passed, MsgResult::Yes);
        ASSERT_TRUE(main().menuImportPost.choose());
        host.verifyExpectations();
        EXPECT_EQ(storedRespondents(path), 2);
        EXPECT_EQ(readBytes(where + "/" + c.table), std::string(15, ' ') + std::string(8, '\0'))
            << "replaced by this check's table: no sender repeated";
        if (c.there == Case::Table) {
            EXPECT_FALSE(fileExists(earlier)) << "taken over under the new name";
            EXPECT_EQ(definitionNamesIn(where), definitions) << "nothing left that is listed as a survey";
        } else {
            EXPECT_EQ(readBytes(earlier), bytes) << "not the check's: untouched";
        }
    }
}

// A kill at any file operation of Process Postings with the duplicate check, where an earlier
// build's table lies under the rule's name, leaves that table under one name only: under the old
// one as it was (killed before the take-over), or under the new one, as it was or replaced by the
// check (a kill between removing it and writing the new one leaves neither). Nothing else beside
// the survey is listed as a survey.
TEST_F(FilesBesideTheSurveyTest, AKillDuringTheTakeOverLeavesTheEarlierTableUnderOneName) {
    constexpr int StoppedExit = 86, UnexpectedBox = 87;
    const SurveyNames names{"Sales.2024.sdb", "Sales.rdb4.sdb", "Sales.tdb4.sdb"};
    int underOld = 0, underNew = 0, neither = 0;
    for (int k = 1; k < 60; ++k) {
        SCOPED_TRACE("kill before operation " + std::to_string(k));
        const std::string where = openNamed(names, "kill" + std::to_string(k));
        session.reset();
        survey_testing::writeFileBytes(where + "/web.pos", "QS1=1&QT2=Only&IPA=10.0.0.9\r\n");
        const std::string earlier = where + "/Sales.TPP4.sdb", table = where + "/Sales.2024.TPP";
        const auto definitions = definitionNamesIn(where);
        const int code = survey_testing::exitCodeOfChild([&] {
            startWith(path);
            // Left by an earlier build; written once the survey is open, so that only the
            // import meets it.
            survey_testing::writeFileBytes(earlier, earlierTable());
            host.setMsgBoxScript([k](const forms::MsgBoxRecord& box) -> std::optional<MsgResult> {
                if (box.text == "Check for Duplicate Submissions?") {
                    files::stopBeforeOperation(k, StoppedExit);
                    return MsgResult::Yes;
                }
                if (box.title == PassedTitle) return MsgResult::Yes;
                ::_exit(UnexpectedBox);
            });
            host.onModal<tabulon::formPost>([](tabulon::formPost& f) { f.Command1.click(); });
            chooseFile(where, "web.pos");
            if (!main().menuImportPost.choose()) return 4;
            return session->surveyHeader.respondentCount == 2 ? 0 : 5;
        });
        if (code == 0) break;
        ASSERT_EQ(code, StoppedExit);
        const bool oldThere = fileExists(earlier), newThere = fileExists(table);
        EXPECT_FALSE(oldThere && newThere) << "one table under two names";
        if (oldThere) {
            EXPECT_EQ(readBytes(earlier), earlierTable());
            ++underOld;
        }
        if (newThere) ++underNew;
        if (!oldThere && !newThere) ++neither;
        std::vector<std::string> listed = definitionNamesIn(where);
        if (oldThere) listed.erase(std::find(listed.begin(), listed.end(), "Sales.TPP4.sdb"));
        EXPECT_EQ(listed, definitions) << "nothing else listed as a survey";
    }
    EXPECT_GE(underOld, 1) << "kills before the take-over";
    EXPECT_GE(underNew, 2) << "kills after it, as taken over and as written anew";
    EXPECT_GE(neither, 1) << "the kill between its removal and the new table";
}

// The export's dialog proposes the survey's name with ".exp" under a name no list shows as a survey;
// where even that is the survey's own (a survey named without ".sdb") it proposes only the folder.
// Enter on a name box that holds no file name (the folder alone, nothing) writes nothing, says to
// type a name, and the dialog stays for it.
TEST_F(FilesBesideTheSurveyTest, ExportProposesANameNoListShowsAsASurvey) {
    struct Case {
        SurveyNames names;
        const char* proposed;   // after the folder and its "/"
    };
    const std::vector<Case> cases = {
        {{"Poll.sdb.sdb", "Poll.rdb.sdb", "Poll.tdb.sdb"}, "Poll_sdb.exp"},
        {{"Poll.exp.sdb", "Poll.rdb.sdb", "Poll.tdb.sdb"}, "Poll.exp.exp"},
        {{"Sales.2024.sdb", "Sales.rdb4.sdb", "Sales.tdb4.sdb"}, "Sales.2024.exp"},
        {{"Customer.Satisfaction.sdb", "Customer.rdbisfaction.sdb", "Customer.tdbisfaction.sdb"},
         "Customer.Satisfaction.exp"},
        {{"Poll.sdb", "Poll.rdb", "Poll.tdb"}, "Poll.exp"},
        {{"Poll.exp", "Poll.rdb", "Poll.tdb"}, ""},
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
    // Enter on the folder alone, then on an empty box: each time the box, and the dialog stays.
    const std::string where = folder / "export6";
    const auto before = survey_testing::folderSnapshot(where);
    std::vector<std::string> asked;
    host.onModal<tabulon::ExportData>([&](tabulon::ExportData& d) {
        for (const std::string& typed : {where + "/", std::string()}) {
            d.textboxFilename.setText(typed);
            d.textboxFilename.pressKey(forms::key::Enter);
            asked.push_back(host.msgBoxes().empty() ? "" : host.msgBoxes().back().text);
            if (!d.isLoaded() || !d.visible()) return;
        }
        d.buttonExportCancel.click();
    });
    host.expectMsgBox("Export Survey Data", where + "/ is a folder, not a file. Please type a name for the file. Nothing was written.",
                      MsgResult::OK);
    host.expectMsgBox("Export Survey Data", "The file name box is empty. Please type a name for the file. Nothing was written.",
                      MsgResult::OK);
    ASSERT_TRUE(main().menuExportStudyData.choose());
    host.verifyExpectations();
    EXPECT_EQ(asked.size(), 2u) << "the dialog stayed after each";
    EXPECT_EQ(survey_testing::folderSnapshot(where), before) << "nothing written";
    EXPECT_TRUE(surveyMenusShown());
}

}  // namespace
}  // namespace tabulon_testing
