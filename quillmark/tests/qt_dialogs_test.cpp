// The design program's Edit dialogs in real windows on the demo survey: each laid out as a tidy
// dialog (a designed size, every control placed inside it), driven once with mouse and keys, and
// photographed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QListWidget>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "examples/demo_survey.h"
#include "platform/qt/form_window.h"
#include "platform/qt/qt_host.h"
#include "quillmark/design_program.h"
#include "quillmark/editor/form_matrix.h"
#include "quillmark/editor/form_question_editor.h"
#include "quillmark/editor/form_search.h"
#include "quillmark/editor/form_skip_patterns.h"
#include "quillmark/form_main.h"
#include "quillmark/qt_editor_embedding.h"
#include "quillmark/store/record_layer.h"

namespace {

namespace fs = std::filesystem;

std::string freshFolder(const std::string& name) {
    const fs::path p = fs::path(SURVEY_BUILD_DIR) / "qt_quillmark_tests" / name;
    fs::remove_all(p);
    fs::create_directories(p);
    return p.string();
}

void saveScreenshot(QWidget* w, const std::string& name) {
    QCoreApplication::processEvents();
    const fs::path dir = fs::path(SURVEY_BUILD_DIR) / "screenshots";
    fs::create_directories(dir);
    ASSERT_TRUE(w->grab().save(QString::fromStdString((dir / (name + ".png")).string())));
}

// Runs `act` once `ready` holds, from inside whatever modal loop is running then.
void when(std::function<bool()> ready, std::function<void()> act) {
    auto* t = new QTimer(qApp);
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    QObject::connect(t, &QTimer::timeout, [t, ready, act, started] {
        if (ready()) {
            t->stop();
            t->deleteLater();
            act();
        } else if (started->elapsed() > 5000) {
            t->stop();
            t->deleteLater();
            ADD_FAILURE() << "the awaited window never showed";
        }
    });
    t->start(10);
}

// The form has a size of its own, and every control a size and a place inside its container.
void expectLaidOut(const forms::Form& form) {
    EXPECT_GT(form.scaleWidth(), 1500) << form.caption();
    EXPECT_GT(form.scaleHeight(), 900) << form.caption();
    for (const forms::Control* c : form.controls()) {
        if (c->kind() == forms::ControlKind::Menu || c->kind() == forms::ControlKind::Timer) continue;
        EXPECT_GT(c->width(), 0) << c->displayName();
        EXPECT_GT(c->height(), 0) << c->displayName();
        const double right = c->container() ? c->container()->width() : form.scaleWidth();
        const double bottom = c->container() ? c->container()->height() : form.scaleHeight();
        EXPECT_GE(c->left(), 0) << c->displayName();
        EXPECT_GE(c->top(), 0) << c->displayName();
        EXPECT_LE(c->left() + c->width(), right) << c->displayName();
        EXPECT_LE(c->top() + c->height(), bottom) << c->displayName();
    }
}

void clickRow(QWidget* list, int row) {
    QCoreApplication::processEvents();   // lists follow the model after the events of the last click
    auto* l = qobject_cast<QListWidget*>(list);
    ASSERT_NE(l, nullptr);
    ASSERT_LT(row, l->count());
    l->scrollToItem(l->item(row));
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(row)).center());
}

class DesignDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = freshFolder("dialogs");
        sdb = folder + "/demo.sdb";
        examples::writeDemoSurvey(sdb);
        program = std::make_unique<quillmark::DesignProgram>(host);
        program->commandLine = sdb;
        program->programFolder = folder;
        program->commands.endProgram = [this] { host.quit(); };
        program->commands.editorShown = [this] { quillmark::embedEditorWindow(host, *program); };
        main = &program->formMain.get();
        main->show();
        program->placeEditor();
        QCoreApplication::processEvents();
        ASSERT_EQ(program->sdbOpen, -1);
    }
    void TearDown() override {
        host.closeWindows();
        program.reset();
    }

    template <typename F>
    bool shown(forms::FormRef<F>& ref) {
        return ref.isLoaded() && ref->visible() && host.windowOf(*ref) &&
               QApplication::activeModalWidget() == host.windowOf(*ref);
    }

    forms::QtHost host;
    std::string folder, sdb;
    std::unique_ptr<quillmark::DesignProgram> program;
    quillmark::formMain* main = nullptr;
};

TEST_F(DesignDialogsTest, SkipPatternsSetsATargetWithTheMouse) {
    auto& ref = program->editor.formSkipPatterns;
    bool driven = false;
    when([&] { return shown(ref); },
         [&] {
             auto& f = *ref;
             expectLaidOut(f);
             clickRow(host.widgetOf(f.listBoxFromQuestion), 1);   // question 2, single choice
             clickRow(host.widgetOf(f.listBoxFromAnswer), 2);     // its answer 2
             clickRow(host.widgetOf(f.listBoxToQuestion), 6);     // skips to question 7
             QCoreApplication::processEvents();
             EXPECT_EQ(f.skipArray(2).caption(), "7");
             EXPECT_TRUE(host.widgetOf(f.skipArray(2))->isVisible());
             saveScreenshot(host.windowOf(f), "quillmark_skip_patterns");
             QTest::mouseClick(host.widgetOf(f.buttonExitSkipPatterns), Qt::LeftButton);
             driven = true;
         });
    main->menuSkipPatterns.choose();
    ASSERT_TRUE(driven);
    EXPECT_FALSE(ref.isLoaded());
    ASSERT_EQ(quillmark::getSurveyRecord(*program, 2), core::ReadStatus::Read);
    EXPECT_EQ(program->skipTargets()[2], 7);
}

TEST_F(DesignDialogsTest, DefineMatrixGroupsTheClickedQuestions) {
    auto& ref = program->editor.formMatrix;
    bool driven = false;
    when([&] { return shown(ref); },
         [&] {
             auto& f = *ref;
             expectLaidOut(f);
             clickRow(host.widgetOf(f.listBoxGridQuestions), 1);
             clickRow(host.widgetOf(f.listBoxGridQuestions), 2);
             QCoreApplication::processEvents();
             saveScreenshot(host.windowOf(f), "quillmark_define_matrix");
             QTest::mouseClick(host.widgetOf(f.buttonOK), Qt::LeftButton);
             driven = true;
         });
    main->menuSetMatrix.choose();
    ASSERT_TRUE(driven);
    EXPECT_FALSE(ref.isLoaded());
    for (int q = 1; q <= 4; ++q) {
        ASSERT_EQ(quillmark::getSurveyRecord(*program, q), core::ReadStatus::Read);
        EXPECT_EQ(program->questionRecord().matrixFlag, q == 2 || q == 3 ? -1 : 0) << q;
    }
}

TEST_F(DesignDialogsTest, FindShowsTheQuestionHoldingTheTypedWord) {
    auto& ref = program->editor.formSearch;
    const std::string keyword = program->keywordList.at(4);   // question 5's keyword
    bool driven = false;
    when([&] { return shown(ref); },
         [&] {
             auto& f = *ref;
             expectLaidOut(f);
             QWidget* box = host.widgetOf(f.textBoxSearchWord);
             QTest::keyClicks(box, QString::fromStdString(keyword));
             QTest::mouseClick(host.widgetOf(f.checkBoxQuestion), Qt::LeftButton);   // keywords and answers only
             QCoreApplication::processEvents();
             EXPECT_EQ(f.checkBoxQuestion.value(), forms::CheckBox::Unchecked);
             saveScreenshot(host.windowOf(f), "quillmark_find");
             QTest::keyClick(box, Qt::Key_Return);   // Find is the default button
             QCoreApplication::processEvents();
             EXPECT_EQ(f.buttonFind.caption(), "&Find Next");
             QTest::mouseClick(host.widgetOf(f.buttonCancel), Qt::LeftButton);
             driven = true;
         });
    main->menuSearchQuestion.choose();
    ASSERT_TRUE(driven);
    EXPECT_EQ(program->currentQuestion, 5);
    EXPECT_EQ(program->editor.formQuestionEditor->labelQNumberShow.caption(), "5");
}

}  // namespace
