// The question editor in the running program, as a user meets it: new questions and their matrix
// grouping, the drop-down of a long single-choice question, the fixed lists of the type and count
// boxes and how they show their entries, and the keyboard in a new, empty survey.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <string>
#include <vector>

#include "platform/qt/form_window.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/tests/qt_test_support.h"
#include "quillmark/design_program.h"
#include "quillmark/editor/form_question_editor.h"
#include "quillmark/form_main.h"
#include "quillmark/store/survey_opening.h"
#include "quillmark/tests/qt_design_program.h"
#include "testing/survey_builder.h"

namespace {

using qt_test::freshFolder;
using qt_test::walk;
using survey_testing::FixtureAnswer;
using survey_testing::FixtureQuestion;
using survey_testing::SurveyBuilder;
using Editor = quillmark::formQuestionEditor;

// The designer started on the survey at `sdb`, with the editor in the main window.
struct Designer {
    forms::QtHost host;
    quillmark::DesignProgram program{host};
    quillmark::formMain* main = nullptr;
    Designer(const std::string& sdb, const std::string& folder) {
        main = &qt_test::startDesigner(program, host, sdb, folder);
        host.windowOf(*main)->activateWindow();
        QCoreApplication::processEvents();
    }
    ~Designer() { host.closeWindows(); }
    Editor& editor() { return program.editor.formQuestionEditor.get(); }
    QWidget* widget(const forms::Control& c) { return host.widgetOf(c); }
    QWidget* window() { return host.windowOf(*main); }
    void show(int question) {
        editor().scrollBarQuestion.setValue(question);
        QCoreApplication::processEvents();
        ASSERT_EQ(editor().labelQNumberShow.caption(), std::to_string(question));
    }
    // Starts the action with its button, types a keyword where the action needs one and confirms
    // with Yes; the report of a rebuilt survey is answered.
    void act(forms::CommandButton Editor::*button, const std::string& keyword) {
        walk("editor_matrix", [&] {
            QTest::mouseClick(widget(editor().*button), Qt::LeftButton);
            QCoreApplication::processEvents();
            ASSERT_TRUE(widget(editor().buttonActionOK)->isVisible());
            if (!keyword.empty()) {
                QTest::mouseClick(widget(editor().textBoxKeyword), Qt::LeftButton);
                QTest::keyClick(widget(editor().textBoxKeyword), Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(widget(editor().textBoxKeyword), QString::fromStdString(keyword));
            }
            QTest::mouseClick(widget(editor().buttonActionOK), Qt::LeftButton);
        }, true);
    }
};

// A question added or inserted starts outside every matrix, whatever the question viewed before it
// (a grouped one, also of a survey open before); only Define Matrix groups questions. A duplicate
// keeps the grouping of the question it copies.
TEST(QuillmarkEditorMatrix, NewQuestionsStartUngroupedADuplicateKeepsItsSourcesGrouping) {
    const std::string folder = freshFolder("qt_quillmark_tests", "editor_matrix");
    SurveyBuilder grid;
    auto heading = FixtureQuestion::info("Grid", "Rate each of these.");
    heading.matrixFlag = -1;
    auto row = FixtureQuestion::singleChoice("Taste", "Taste", {{"Good", 0}, {"Bad", 0}});
    row.matrixFlag = -1;
    grid.addQuestion(heading);
    grid.addQuestion(row);
    grid.addQuestion(FixtureQuestion::singleChoice("Alone", "Alone", {{"Yes", 0}, {"No", 0}}));
    const std::string gridSdb = grid.write(folder, "Grid");
    const std::string freshSdb = SurveyBuilder().write(folder, "Fresh");
    auto flags = [](const std::string& sdb) {
        std::vector<int> f;
        const auto s = survey_testing::readSurvey(sdb);
        for (std::size_t q = 1; q < s.questions.size(); ++q) f.push_back(s.questions[q].matrixFlag);
        return f;
    };

    Designer d(gridSdb, folder);
    // The grouped question viewed last, then another survey opened: its first question is added.
    d.show(2);
    d.main->menuCloseSurvey.choose();
    d.program.sdbPath = freshSdb;
    quillmark::openSurveyForEditing(d.program);
    d.program.placeEditor();
    QCoreApplication::processEvents();
    d.act(&Editor::buttonAddQuestion, "FIRST");
    EXPECT_EQ(flags(freshSdb), (std::vector<int>{0}));
    qt_test::saveScreenshot(d.window(), "quillmark_editor_matrix_added");

    d.main->menuCloseSurvey.choose();
    d.program.sdbPath = gridSdb;
    quillmark::openSurveyForEditing(d.program);
    d.program.placeEditor();
    QCoreApplication::processEvents();
    const struct {
        const char* name;
        int shown;
        forms::CommandButton Editor::*button;
        std::vector<int> flags;   // every question's matrix flag afterwards
    } steps[] = {
        {"add", 2, &Editor::buttonAddQuestion, {-1, -1, 0, 0}},
        {"insert", 2, &Editor::buttonInsertQuestion, {-1, 0, -1, 0, 0}},
        {"duplicate", 3, &Editor::buttonDuplicateQuestion, {-1, 0, -1, 0, 0, -1}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        d.show(s.shown);
        d.act(s.button, s.name);
        EXPECT_EQ(flags(gridSdb), s.flags);
    }
}

}  // namespace
