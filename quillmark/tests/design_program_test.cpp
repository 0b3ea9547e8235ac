// The design program put together: a survey opened through the File menu shows the question
// editor over the main window, and the menus reach the editor, the survey options, the text
// export and the reorder list, each leaving its result in the survey's files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "core/dialogs/form_openfile.h"
#include "platform/testing/test_host.h"
#include "quillmark/design_program.h"
#include "quillmark/editor/form_print_survey.h"
#include "quillmark/editor/form_question_editor.h"
#include "quillmark/form_main.h"
#include "quillmark/publishing/form_export_ques.h"
#include "quillmark/store/form_options.h"
#include "testing/survey_builder.h"
#include "testing/temp_folder.h"

namespace {

using quillmark::formMain;
using quillmark::formQuestionEditor;
using survey_testing::FixtureQuestion;
using survey_testing::readSurvey;
using survey_testing::SurveyBuilder;

using TempDir = survey_testing::TempFolder;

std::string trimmed(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
    return s;
}

// Host first, program after it, so that the program goes first.
class DesignProgramTest : public ::testing::Test {
protected:
    forms::TestHost host;
    quillmark::DesignProgram program{host};
    TempDir dir;
    std::string sdb;

    DesignProgramTest() {
        host.setScreenSize(15360, 11520);
        program.programFolder = dir.path();
        SurveyBuilder b;
        b.addQuestion(FixtureQuestion::singleChoice("AGE", "How old are you?", {{"Young", 0}, {"Old", 0}}));
        b.addQuestion(FixtureQuestion::openEnded("WHY", "Why?", 100));
        sdb = b.write(dir.path(), "Poll", true);
    }

    formMain& main() { return program.formMain.get(); }
    formQuestionEditor& editor() { return program.editor.formQuestionEditor.get(); }

    // Starts the program and opens the survey as a user does: File, Open Survey, the file chosen.
    formMain& startAndOpen() {
        formMain& m = main();
        m.show();
        host.onModal<core::formOpenfile>([this](core::formOpenfile& f) {
            f.TextBox.setText(dir.path() + "/*.sdb");
            f.DlgButton.at(0).click();
            f.TextBox.setText("Poll.sdb");
            f.DlgButton.at(0).click();
        });
        EXPECT_TRUE(m.menuOpenSurvey.choose());
        EXPECT_EQ(program.sdbOpen, -1);
        return m;
    }
};

TEST_F(DesignProgramTest, OpeningShowsTheEditorOverTheMainWindowAndClosingHidesIt) {
    formMain& m = main();
    m.show();
    EXPECT_FALSE(program.editor.formQuestionEditor.isLoaded() && editor().visible());
    startAndOpen();
    formQuestionEditor& e = editor();
    ASSERT_TRUE(e.visible());
    EXPECT_EQ(e.borderStyle(), forms::BorderStyle::None);
    EXPECT_EQ(e.left(), 0);
    EXPECT_EQ(e.top(), 0);
    EXPECT_EQ(e.width(), m.scaleWidth());
    EXPECT_EQ(e.height(), m.scaleHeight());
    // The editor shows question 1 and offers every action.
    EXPECT_EQ(e.labelQNumberShow.caption(), "1");
    EXPECT_EQ(e.comboBoxKeyword.listCount(), 2);
    for (forms::CommandButton* b : {&e.buttonAddQuestion, &e.buttonInsertQuestion, &e.buttonDuplicateQuestion,
                                    &e.buttonModifyQuestion, &e.buttonClearQuestion, &e.buttonDeleteQuestion})
        EXPECT_TRUE(b->enabled()) << b->name();
    // Dialogs centre over the main window.
    EXPECT_EQ(program.owner.mainWindow(), &m);

    ASSERT_TRUE(m.menuCloseSurvey.choose());
    EXPECT_FALSE(e.visible());
    EXPECT_TRUE(m.frameStart.visible());
}

TEST_F(DesignProgramTest, AddQuestionWithTheEditorIsStoredAsTheLastQuestion) {
    startAndOpen();
    formQuestionEditor& e = editor();
    ASSERT_TRUE(e.buttonAddQuestion.click());
    e.textBoxKeyword.setText("COLOUR");
    e.textBoxQuestion(0).setText("Favourite colour?");
    e.textBoxAnswers.setText("Red\r\n\r\nBlue");
    ASSERT_TRUE(e.buttonActionOK.click());

    const auto stored = readSurvey(sdb);
    ASSERT_EQ(stored.header.questionCount, 3);
    ASSERT_EQ(stored.questions.size(), 4u);
    const auto& q = stored.questions[3];
    EXPECT_EQ(trimmed(q.keyword), "COLOUR");
    EXPECT_EQ(q.type, 1);
    EXPECT_EQ(q.answerCount, 2);
    // Each segment: the three-character skip target, then the text.
    ASSERT_GE(q.segments.size(), 3u);
    EXPECT_EQ(q.segments[0], "0  Favourite colour?");
    EXPECT_EQ(q.segments[1], "0  Red");
    EXPECT_EQ(q.segments[2], "0  Blue");
    // The survey is open again and the editor shows the new question; the main window counts it.
    EXPECT_EQ(program.sdbOpen, -1);
    EXPECT_EQ(e.labelQNumberShow.caption(), "3");
    EXPECT_EQ(main().labelQNumberTotal.caption(), "3");
    EXPECT_TRUE(e.visible());
}

TEST_F(DesignProgramTest, SurveyOptionsMenuChangesTheTitle) {
    formMain& m = startAndOpen();
    host.onModal<quillmark::formOptions>([](quillmark::formOptions& f) {
        f.textBoxSurveyTitle.setText("Staff survey 2026");
        f.buttonOK.click();
    });
    ASSERT_TRUE(m.menuSurveyOptions.choose());
    EXPECT_EQ(trimmed(readSurvey(sdb).header.title), "Staff survey 2026");
    // The editor still shows a question afterwards.
    EXPECT_TRUE(editor().visible());
    EXPECT_EQ(program.sdbOpen, -1);
}

TEST_F(DesignProgramTest, ExportQuestionsWritesTheTextFileAndGivesTheMenusBack) {
    formMain& m = startAndOpen();
    // The program's delimiter settings reach the export: a delimiter inside a text is replaced.
    program.fieldDelimiter = "?";
    program.delimiterReplacement = "!";
    bool menusOffDuringExport = false;
    host.onModal<quillmark::formExportQues>([&](quillmark::formExportQues& f) {
        menusOffDuringExport = !m.menuFile.enabled() && !m.menuHelp.enabled();
        f.buttonExportOk.click();
    });
    ASSERT_TRUE(m.menuExportQuestions.choose());
    EXPECT_TRUE(menusOffDuringExport);
    for (forms::Menu* menu : m.menuBar()) EXPECT_TRUE(menu->enabled()) << menu->name();
    const std::string txt = survey_testing::readFileBytes(dir.file("Poll.txt"));
    EXPECT_EQ(txt.rfind("1. How old are you!\tYoung\tOld", 0), 0u) << txt;
    EXPECT_NE(txt.find("2. Why!"), std::string::npos) << txt;
}

TEST_F(DesignProgramTest, PrintSurveyFormPrintsTheBlankQuestionnaireAndGivesTheMenusBack) {
    formMain& m = startAndOpen();
    bool menusOffDuringPrint = false;
    host.onModal<quillmark::formPrintSurvey>([&](quillmark::formPrintSurvey& f) {
        menusOffDuringPrint = !m.menuFile.enabled();
        f.buttonOK.click();
    });
    ASSERT_TRUE(m.menuPrintQuestions.choose());
    EXPECT_TRUE(menusOffDuringPrint);
    for (forms::Menu* menu : m.menuBar()) EXPECT_TRUE(menu->enabled()) << menu->name();
    EXPECT_FALSE(program.publishing.formStatus.isLoaded());
    ASSERT_EQ(host.recordingPrinter().endedDocuments(), 1);
    const auto& docs = host.recordingPrinter().documents();
    ASSERT_EQ(docs.size(), 1u);
    std::string printed;
    for (const auto& item : docs.front().items) printed += item.text + "\n";
    EXPECT_NE(printed.find("How old are you?"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Young"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Why?"), std::string::npos) << printed;
}

TEST_F(DesignProgramTest, ReorderThroughTheSelectionListSwapsTwoQuestions) {
    formMain& m = startAndOpen();
    formQuestionEditor& e = editor();
    const double fullWidth = e.width();
    host.expectMsgBox("Select all Questions in this file?",
                      "Would you like all questions\r\nselected as a starting point?\r\n\r\n", forms::MsgResult::No);
    ASSERT_TRUE(m.menuReOrderQuestions.choose());
    // The list stands beside the editor, which keeps its whole width: the window grows by the
    // list's frame. The list is drawn in inverted colours; the action buttons are off.
    ASSERT_TRUE(m.frameKeywordSelections.visible());
    EXPECT_LE(e.left() + e.width(), m.frameKeywordSelections.left());
    EXPECT_EQ(e.width(), fullWidth);
    EXPECT_LE(m.frameKeywordSelections.left() + m.frameKeywordSelections.width(), m.scaleWidth());
    EXPECT_GT(m.width(), formMain::MainWidth);
    EXPECT_EQ(m.listBoxKeywordSelections.backColor(), forms::systemColor(forms::SystemColor::WindowText));
    EXPECT_EQ(m.listBoxKeywordSelections.foreColor(), forms::systemColor(forms::SystemColor::WindowBackground));
    EXPECT_FALSE(e.buttonAddQuestion.enabled());
    EXPECT_EQ(m.buttonDoListboxYes.caption(), "ReOrder");

    // Question 2 first, then question 1.
    e.scrollBarQuestion.setValue(2);
    ASSERT_TRUE(m.buttonAddToList.click());
    e.scrollBarQuestion.setValue(1);
    ASSERT_TRUE(m.buttonAddToList.click());
    ASSERT_EQ(m.listBoxKeywordSelections.listCount(), 2);
    EXPECT_EQ(m.listBoxKeywordSelections.list(0), "2 - WHY");
    EXPECT_EQ(m.listBoxKeywordSelections.list(1), "1 - AGE");

    host.expectMsgBox("Quillmark", sdb + " Successfully ReOrdered!", forms::MsgResult::OK);
    ASSERT_TRUE(m.buttonDoListboxYes.click());
    const auto stored = readSurvey(sdb);
    ASSERT_EQ(stored.header.questionCount, 2);
    EXPECT_EQ(trimmed(stored.questions[1].keyword), "WHY");
    EXPECT_EQ(trimmed(stored.questions[2].keyword), "AGE");
    // The list is gone and the window has its own width again, filled by the editor.
    EXPECT_FALSE(m.frameKeywordSelections.visible());
    EXPECT_EQ(m.width(), formMain::MainWidth);
    EXPECT_EQ(e.width(), fullWidth);
    EXPECT_TRUE(e.buttonAddQuestion.enabled());
}

}  // namespace
