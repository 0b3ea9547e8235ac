// The question editor in the running program, as a user meets it: new questions and their matrix
// grouping, the drop-down of a long single-choice question, the fixed lists of the type and count
// boxes and how they show their entries, and the keyboard in a new, empty survey.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTest>

#include <set>
#include <string>
#include <vector>

#include "platform/qt/form_window.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/tests/qt_test_support.h"
#include "quillmark/design_program.h"
#include "quillmark/editor/form_question_editor.h"
#include "quillmark/form_main.h"
#include "quillmark/store/form_create_survey.h"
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
struct Designer : qt_test::DesignerWindows {
    using DesignerWindows::DesignerWindows;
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

// A single-choice question of more than 24 answers shows them in the drop-down, inside the answer
// area; its first line asks for a choice.
TEST(QuillmarkEditorAnswers, ManyAnswersShowInTheDropDown) {
    const std::string folder = freshFolder("qt_quillmark_tests", "editor_drop_down");
    SurveyBuilder b;
    for (int n : {25, 115}) {
        std::vector<FixtureAnswer> answers;
        for (int i = 1; i <= n; ++i) answers.push_back({"Answer " + std::to_string(i), 0});
        b.addQuestion(FixtureQuestion::singleChoice("Many" + std::to_string(n), "Pick one", answers));
    }
    Designer d(b.write(folder), folder);
    for (int q : {1, 2}) {
        SCOPED_TRACE(q);
        d.show(q);
        const int n = q == 1 ? 25 : 115;
        EXPECT_EQ(d.editor().comboBoxPossibleAnswers.text(), "Choose from " + std::to_string(n) + " possible answers");
        auto* box = qobject_cast<QComboBox*>(d.widget(d.editor().comboBoxAnswers));
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(box->isVisible());
        QWidget* area = d.widget(d.editor().frameAnswers);
        const QRect place(box->mapTo(area, QPoint(0, 0)), box->size());
        EXPECT_TRUE(area->rect().contains(place)) << "the drop-down lies inside the answer area " << place.x() << "," << place.y() << " " << place.width() << "x" << place.height() << " in " << area->width() << "x" << area->height();
        EXPECT_EQ(box->height(), d.widget(d.editor().comboBoxPossibleAnswers)->height())
            << "one line high, like the editor's other lists";
        ASSERT_EQ(box->count(), n + 1);
        EXPECT_EQ(box->currentText(), QStringLiteral("Select an item from this list"));
        EXPECT_EQ(box->itemText(n), QString::fromStdString("Answer " + std::to_string(n)));
        qt_test::saveScreenshot(d.window(), "quillmark_editor_drop_down_" + std::to_string(n));
    }
}

// The question-type box is a fixed list: Tab lands on it from the question text, and what is typed
// there chooses an entry by its first letter; no typed text ever stands in the box.
TEST(QuillmarkEditorLists, TypingIntoTheTypeBoxChoosesAnEntry) {
    const std::string folder = freshFolder("qt_quillmark_tests", "editor_type_box");
    Designer d(qt_test::demoSurveyIn(folder), folder);
    Editor& e = d.editor();
    QTest::mouseClick(d.widget(e.buttonAddQuestion), Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), d.widget(e.textBoxQuestion(0)));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    auto* box = qobject_cast<QComboBox*>(d.widget(e.comboBoxRatingType));
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(QApplication::focusWidget(), box);
    EXPECT_EQ(box->lineEdit(), nullptr);
    EXPECT_EQ(box->currentText(), QStringLiteral("Select One of Multiple Answers"));
    const struct {
        const char* typed;
        const char* shown;   // the entry chosen
        int type;
    } cases[] = {
        {"Red", "Dual Scale - Comparative Input", 8},   // R, then no entry with E, then D
        {"s", "Select One of Multiple Answers", 1},     // the next entry with S, from Dual Scale
        {"s", "Select Any of Multiple Answers", 2},
        {"o", "Open Ended - Verbatim Answer", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        QTest::keyClicks(box, QString::fromLatin1(c.typed));
        QCoreApplication::processEvents();
        EXPECT_EQ(box->currentText(), QString::fromLatin1(c.shown));
        EXPECT_EQ(e.comboBoxRatingType.text(), c.shown);
        EXPECT_EQ(d.program.questionRecord().questionType, c.type);
        EXPECT_EQ(box->count(), 9);
    }
    qt_test::saveScreenshot(d.window(), "quillmark_editor_type_box");
    QTest::mouseClick(d.widget(e.buttonActionCancel), Qt::LeftButton);
}

// Every list of the editor shows its entries from their start and is as wide as its longest entry
// needs: the type and count lists, the display lists of a choice question and the numbering of a
// rating scale. The keyword list shows a long keyword from its start too.
TEST(QuillmarkEditorLists, EveryListShowsItsLongestEntryFromTheStart) {
    const std::string folder = freshFolder("qt_quillmark_tests", "editor_list_widths");
    SurveyBuilder b;
    b.addQuestion(FixtureQuestion::singleChoice("Favourite colours of the family", "Colour?", {{"Red", 0}}));
    b.addQuestion(FixtureQuestion::rating("Rate", "Rate it", {{"1", 0}, {"2", 0}, {"3", 0}}, "lo", "hi", "mid"));
    Designer d(b.write(folder), folder);
    Editor& e = d.editor();
    QWidget* window = d.window();
    auto check = [&](forms::ComboBox& list) {
        SCOPED_TRACE(list.name());
        auto* box = qobject_cast<QComboBox*>(d.widget(list));
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(box->isVisible());
        EXPECT_EQ(box->lineEdit(), nullptr) << "a fixed list";
        EXPECT_GE(box->width(), box->sizeHint().width()) << "the longest entry fits";
        const QRect place(box->mapTo(window, QPoint(0, 0)), box->size());
        EXPECT_TRUE(window->rect().contains(place));
    };
    // Modify shows the display list of a choice question, and the numbering of a rating scale.
    for (int q : {1, 2}) {
        d.show(q);
        QTest::mouseClick(d.widget(e.buttonModifyQuestion), Qt::LeftButton);
        QCoreApplication::processEvents();
        check(e.comboBoxRatingType);
        check(q == 1 ? e.comboBoxDisplayAnswers : e.comboBoxNumeric);
        if (q == 2) check(e.comboBoxPossibleAnswers);
        qt_test::saveScreenshot(window, "quillmark_editor_lists_" + std::to_string(q));
        QTest::mouseClick(d.widget(e.buttonActionCancel), Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    // The count lists of the other types, chosen in a new question.
    QTest::mouseClick(d.widget(e.buttonAddQuestion), Qt::LeftButton);
    for (const auto& [type, count] : std::vector<std::pair<int, forms::ComboBox*>>{
             {0, &e.comboBoxPossibleIsNone}, {5, &e.comboBoxPossibleAnswers}, {7, &e.comboBoxPossibleLength},
             {8, &e.comboBoxPossible2Scales}}) {
        e.comboBoxRatingType.chooseItem(type);
        QCoreApplication::processEvents();
        check(*count);
    }
    QTest::mouseClick(d.widget(e.buttonActionCancel), Qt::LeftButton);
    QCoreApplication::processEvents();

    d.show(1);
    auto* keyword = qobject_cast<QComboBox*>(d.widget(e.comboBoxKeyword));
    ASSERT_NE(keyword, nullptr);
    ASSERT_NE(keyword->lineEdit(), nullptr);
    EXPECT_EQ(keyword->lineEdit()->text(), QStringLiteral("Favourite colours of the family"));
    EXPECT_EQ(keyword->lineEdit()->cursorPosition(), 0) << "the keyword shows from its start";
    // What the user types into the box keeps the caret at its end.
    keyword->lineEdit()->setFocus();
    QTest::keyClicks(keyword->lineEdit(), QStringLiteral(" too"));
    EXPECT_TRUE(keyword->lineEdit()->text().endsWith(QStringLiteral(" too")));
    EXPECT_EQ(keyword->lineEdit()->cursorPosition(), keyword->lineEdit()->text().size());
    qt_test::saveScreenshot(window, "quillmark_editor_lists_keyword");
}

// Where Tab takes the keyboard in the window now: every control reached in one round from the
// focused one, which each must be in sight and usable.
std::vector<QWidget*> tabRound(QWidget* window) {
    std::vector<QWidget*> reached;
    for (int i = 0; i < 40; ++i) {
        QWidget* from = QApplication::focusWidget();
        QTest::keyClick(from ? from : window, Qt::Key_Tab);
        QCoreApplication::processEvents();
        QWidget* now = QApplication::focusWidget();
        if (!now) break;
        EXPECT_TRUE(now->isVisible() && now->isEnabled()) << now->objectName().toStdString();
        if (!reached.empty() && now == reached.front()) break;
        reached.push_back(now);
    }
    return reached;
}

// Whether the control shows that it has the keyboard focus (the mark the style draws on it).
bool showsFocus(QWidget* w) {
    QStyleOptionButton option;
    option.initFrom(w);
    return w->hasFocus() && (option.state & QStyle::State_HasFocus) && (option.state & QStyle::State_KeyboardFocusChange);
}

// In a new, empty survey the keyboard starts on Add Question and Tab keeps to what can be used,
// with the focus marked; Space starts the question. With questions Tab reaches every button of the
// editor, and Yes and No of a pending action.
TEST(QuillmarkEditorKeyboard, TabReachesEveryButtonOfTheEditorAlsoInANewSurvey) {
    const std::string folder = freshFolder("qt_quillmark_tests", "editor_keyboard");
    forms::QtHost host;
    {
        quillmark::DesignProgram program(host);
        auto& m = qt_test::startDesigner(program, host, "", folder);   // no survey named
        QWidget* w = host.windowOf(m);
        walk("editor_keyboard_new", [&] { host.windowOf(m)->actionOf(m.menuCreateSurvey)->trigger(); }, true,
             [&](const std::string& title) {
                 if (title == "Survey Creation")
                     QTest::keyClicks(host.widgetOf(program.formCreateSurvey->textBoxFilename),
                                      QString::fromStdString(folder + "/Fresh"));
             });
        ASSERT_EQ(program.sdbOpen, -1);
        w->activateWindow();   // as the window manager gives the window back after the dialogs
        QCoreApplication::processEvents();
        Editor& e = program.editor.formQuestionEditor.get();
        QWidget* add = host.widgetOf(e.buttonAddQuestion);
        EXPECT_EQ(QApplication::focusWidget(), add);
        EXPECT_EQ(tabRound(w), std::vector<QWidget*>{add});
        EXPECT_TRUE(showsFocus(add));
        qt_test::saveScreenshot(w, "quillmark_editor_keyboard_new");
        QTest::keyClick(add, Qt::Key_Space);
        QCoreApplication::processEvents();
        EXPECT_TRUE(host.widgetOf(e.buttonActionOK)->isVisible()) << "Space on Add Question starts a question";
        QTest::mouseClick(host.widgetOf(e.buttonActionCancel), Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), add);
        // From the window itself Tab never takes the keyboard under the editor, out of sight.
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Tab);
        QCoreApplication::processEvents();
        QWidget* now = QApplication::focusWidget();
        EXPECT_TRUE(now == w || host.windowOf(e)->isAncestorOf(now)) << now->objectName().toStdString();
        host.closeWindows();
    }

    Designer d(qt_test::demoSurveyIn(folder), folder);
    Editor& e = d.editor();
    auto reachedAll = [&](std::initializer_list<forms::CommandButton*> buttons) {
        const std::vector<QWidget*> round = tabRound(d.window());
        const std::set<QWidget*> reached(round.begin(), round.end());
        for (forms::CommandButton* b : buttons) {
            EXPECT_TRUE(reached.count(d.widget(*b))) << b->caption();
            b->setFocus();
            QCoreApplication::processEvents();
            EXPECT_TRUE(showsFocus(d.widget(*b))) << b->caption();
        }
    };
    reachedAll({&e.buttonAddQuestion, &e.buttonInsertQuestion, &e.buttonDuplicateQuestion, &e.buttonModifyQuestion,
                &e.buttonClearQuestion, &e.buttonDeleteQuestion});
    QTest::mouseClick(d.widget(e.buttonModifyQuestion), Qt::LeftButton);
    QCoreApplication::processEvents();
    reachedAll({&e.buttonActionOK, &e.buttonActionCancel});
    qt_test::saveScreenshot(d.window(), "quillmark_editor_keyboard_modify");
    QTest::keyClick(d.widget(e.buttonActionCancel), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_FALSE(d.widget(e.buttonActionOK)->isVisible()) << "Enter on No ends the action";
}

}  // namespace
