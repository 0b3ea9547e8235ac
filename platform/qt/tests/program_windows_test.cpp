// Vantrel and Tabulon in real windows on the demo survey: the main windows as the programs lay
// them out, screenshots of the interview screens, and a whole interview answered from the keyboard.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "examples/demo_survey.h"
#include "interview/form_confirm.h"
#include "interview/form_main.h"
#include "interview/form_thankyou.h"
#include "interview/interview.h"
#include "platform/qt/form_window.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/tests/await_window.h"
#include "platform/qt/tests/qt_test_support.h"
#include "tabulon/form_main.h"
#include "tabulon/session.h"
#include "platform/system/system.h"
#include "testing/removed_current_folder.h"
#include "testing/survey_builder.h"

namespace {

namespace fs = std::filesystem;

using qt_test::freshFolder;
using qt_test::saveScreenshot;

// Every control of a form has its widget exactly at its place, relative to its container.
void expectWidgetsAtControlPlaces(forms::QtHost& host, const forms::Form& form, int atLeast) {
    const double tpp = host.twipsPerPixel();
    auto px = [&](double t) { return static_cast<int>(std::lround(t / tpp)); };
    int checked = 0;
    for (const forms::Control* c : form.controls()) {
        if (c->kind() == forms::ControlKind::Menu || c->kind() == forms::ControlKind::Timer) continue;
        QWidget* w = host.widgetOf(*c);
        ASSERT_NE(w, nullptr) << c->displayName();
        const QRect want(px(c->left()), px(c->top()), px(c->left() + c->width()) - px(c->left()),
                         px(c->top() + c->height()) - px(c->top()));
        EXPECT_EQ(w->geometry(), want) << c->displayName();
        EXPECT_EQ(w->isVisibleTo(host.windowOf(form)), c->isShowing()) << c->displayName();
        ++checked;
    }
    EXPECT_GE(checked, atLeast);
}

class VantrelWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = freshFolder("qt_program_tests", ::testing::UnitTest::GetInstance()->current_test_info()->name());
        sdb = folder + "/demo.sdb";
        examples::writeDemoSurvey(sdb);
        state = std::make_unique<vantrel::Interview>(host);
        state->commandLine = sdb;
        state->programFolder = folder;   // no "Vantrel.bmp": the interview starts at once
        state->hooks.endProgram = [this] { host.quit(); };
        // An unexpected message box fails the test with its text and is answered, so that a
        // test never hangs on it.
        watchdog = qt_test::failOnUnexpectedBoxes([this] { return expectingBox; });
    }
    void TearDown() override {
        watchdog.reset();
        host.closeWindows();
        state.reset();
        QCoreApplication::processEvents();
    }
    qtui::FormWindow* mainWindow() { return host.windowOf(*state->formMain); }
    // A key as the user presses it: to whatever widget has the focus.
    void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget();
        if (!target) target = mainWindow();
        QTest::keyClick(target, key, mods);
        QCoreApplication::processEvents();
    }
    void type(const char* text) {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClicks(target, QString::fromLatin1(text));
    }

    // Finish: the end-of-survey window, answered with its Save button, then the thank-you.
    void finishWithSave() {
        bool saved = false, thanked = false;
        QTimer poll;   // acts on each window as it shows, without waiting inside the program's loops
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (!saved && state->formConfirm.isLoaded() && state->formConfirm->visible()) {
                saved = true;
                saveScreenshot(host.windowOf(*state->formConfirm), "vantrel_confirm");
                QTest::mouseClick(host.widgetOf(state->formConfirm->buttonSaveAnswers), Qt::LeftButton);
            } else if (!thanked && state->formThankyou.isLoaded() && state->formThankyou->visible()) {
                thanked = true;
                saveScreenshot(host.windowOf(*state->formThankyou), "vantrel_thank_you");
                QTest::mouseClick(host.widgetOf(state->formThankyou->buttonOK), Qt::LeftButton);
            }
        });
        poll.start(10);
        QTest::mouseClick(host.widgetOf(state->formMain->buttonFinishSurvey), Qt::LeftButton);
        EXPECT_TRUE(saved);
        EXPECT_TRUE(thanked);
    }

    forms::QtHost host;
    std::unique_ptr<QTimer> watchdog;
    bool expectingBox = false;
    std::unique_ptr<vantrel::Interview> state;
    std::string folder, sdb;
};

TEST_F(VantrelWindowTest, StartsOnTheDemoSurveyWithItsMainWindow) {
    state->formMain->show();
    QCoreApplication::processEvents();
    qtui::FormWindow* w = mainWindow();
    ASSERT_NE(w, nullptr);
    auto& m = *state->formMain;
    EXPECT_EQ(w->windowTitle(), QString::fromLatin1(m.caption().c_str()));
    EXPECT_EQ(m.scaleWidth(), 11910);    // the designed client area
    EXPECT_EQ(m.scaleHeight(), 8100);
    EXPECT_EQ(m.width(), 11910 + 120);   // with the frame
    EXPECT_EQ(w->client()->size(), QSize(static_cast<int>(std::lround(m.scaleWidth() / 15)),
                                         static_cast<int>(std::lround(m.scaleHeight() / 15))));
    // The interview began at once: the first question with the control bar.
    EXPECT_TRUE(m.buttonFinishSurvey.visible());
    EXPECT_TRUE(host.widgetOf(m.buttonNextQuestion)->isVisible());
    EXPECT_EQ(host.widgetOf(m.buttonNextQuestion)->geometry().topLeft(), QPoint(4380 / 15, 135 / 15));
    EXPECT_EQ(host.widgetOf(m.buttonNextQuestion)->parentWidget(), host.widgetOf(m.frameControl));
    expectWidgetsAtControlPlaces(host, m, 100);
    saveScreenshot(w, "vantrel_question_1");
}

TEST(TabulonWindowTest, StartsOnTheDemoSurveyWithItsMainWindowAndMenus) {
    const std::string folder = freshFolder("qt_program_tests", "tabulon");
    const std::string sdb = folder + "/demo.sdb";
    examples::writeDemoSurvey(sdb);
    forms::QtHost host;
    {
        tabulon::Session session(host);
        session.commandLine = sdb;
        session.programFolder = folder;
        tabulon::start(session);
        QCoreApplication::processEvents();
        auto& m = *session.formMain;
        qtui::FormWindow* w = host.windowOf(m);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle().toStdString(), "Coffee Shop Visit " + sdb);
        EXPECT_EQ(m.width(), 12000);
        EXPECT_EQ(m.height(), 8580);
        EXPECT_EQ(w->client()->size(), QSize(static_cast<int>(std::lround(m.scaleWidth() / 15)),
                                             static_cast<int>(std::lround(m.scaleHeight() / 15))));
        EXPECT_EQ(m.labelQuestionCount.caption(), "9 Questions");
        EXPECT_EQ(m.labelRespondentCount.caption(), "0 Respondents");
        ASSERT_NE(w->menuBar(), nullptr);
        EXPECT_TRUE(w->menuBar()->isVisible());
        EXPECT_EQ(w->actionOf(m.menuFile)->text(), QStringLiteral("&File"));
        EXPECT_EQ(w->actionOf(m.menuExitStudy)->text(), QStringLiteral("E&xit Tabulon"));
        EXPECT_TRUE(w->actionOf(m.menuAnalysis)->isVisible());   // a survey is open
        expectWidgetsAtControlPlaces(host, m, 5);
        saveScreenshot(w, "tabulon_main");
        host.closeWindows();
    }
}

// The analysis program started in a folder that is removed while it runs: File > Open Survey shows
// "Select a Survey" in the nearest folder above it, and a survey double-clicked there opens.
TEST(TabulonWindowTest, OpenSurveyAfterTheStartingFolderWasRemoved) {
    const std::string folder = fs::canonical(freshFolder("qt_program_tests", "removed_start")).string();
    examples::writeDemoSurvey(folder + "/demo.sdb");
    forms::QtHost host;
    const auto watchdog = qt_test::failOnUnexpectedBoxes();
    survey_testing::InCurrentFolder started(folder + "/start");
    {
        tabulon::Session session(host);
        session.programFolder = folder;
        tabulon::start(session);
        QCoreApplication::processEvents();
        fs::remove_all(folder + "/start");
        auto& m = *session.formMain;
        qtui::FormWindow* w = host.windowOf(m);
        ASSERT_NE(w, nullptr);
        bool shown = false;
        qt_test::when(
            [&] { return session.formOpenfile.isLoaded() && session.formOpenfile->visible(); },
            [&] {
                shown = true;
                core::formOpenfile& d = *session.formOpenfile;
                QWidget* dialog = host.windowOf(d);
                EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Select a Survey"));
                EXPECT_EQ(d.DirsBox.path(), folder);
                auto* path = qobject_cast<QLabel*>(host.widgetOf(d.PathSpec));
                ASSERT_NE(path, nullptr);
                EXPECT_EQ(path->text().toStdString(), folder);
                auto* files = qobject_cast<QListWidget*>(host.widgetOf(d.FileListBox));
                ASSERT_NE(files, nullptr);
                const QList<QListWidgetItem*> found = files->findItems(QStringLiteral("demo.sdb"), Qt::MatchExactly);
                saveScreenshot(dialog, "tabulon_open_after_start_folder_removed");
                if (found.size() != 1) {
                    ADD_FAILURE() << "demo.sdb is not listed in " << d.PathSpec.caption();
                    QTest::mouseClick(host.widgetOf(d.DlgButton(1)), Qt::LeftButton);
                    return;
                }
                QTest::mouseDClick(files->viewport(), Qt::LeftButton, {}, files->visualItemRect(found.front()).center());
            },
            10000);
        w->actionOf(m.menuOpenFile)->trigger();
        QCoreApplication::processEvents();
        EXPECT_TRUE(shown);
        EXPECT_EQ(session.sdbPath, folder + "/demo.sdb");
        EXPECT_EQ(m.labelQuestionCount.caption(), "9 Questions");
        host.closeWindows();
    }
}

// The whole demo interview from the keyboard: letters and digits answer, F8 moves on, the
// numeric fields and the open answer are typed, Enter on the last screen's Finish saves.
TEST_F(VantrelWindowTest, AWholeInterviewFromTheKeyboardIsStored) {
    state->formMain->show();
    QCoreApplication::processEvents();
    auto& m = *state->formMain;
    ASSERT_TRUE(m.buttonFinishSurvey.visible());
    auto shot = [&](int q) { saveScreenshot(mainWindow(), "vantrel_question_" + std::to_string(q)); };
    auto at = [&] { return state->currentQuestion; };

    press(Qt::Key_F8);                      // 1 instruction text
    ASSERT_EQ(at(), 2);
    press(Qt::Key_C);                       // 2 single choice: "Walking past"
    shot(2);
    press(Qt::Key_F8);
    ASSERT_EQ(at(), 3);
    press(Qt::Key_A);                       // 3 check all that apply: Coffee and Pastry
    press(Qt::Key_C);
    shot(3);
    press(Qt::Key_F8);
    ASSERT_EQ(at(), 4);
    press(Qt::Key_4);                       // 4 rating scale: point 4
    shot(4);
    press(Qt::Key_F8);
    ASSERT_EQ(at(), 5);
    press(Qt::Key_2, Qt::KeypadModifier);   // a keypad digit is no answer key
    press(Qt::Key_3);                       // 5 slider: step 3
    shot(5);
    press(Qt::Key_F8);
    ASSERT_EQ(at(), 6);
    // 6 ranking: the answers are ranked by clicking them in order (no keys for this type).
    for (int k : {2, 1, 4, 3}) QTest::mouseClick(host.widgetOf(m.button(k)), Qt::LeftButton);
    shot(6);
    press(Qt::Key_F8);
    ASSERT_EQ(at(), 7);
    // 7 numeric fields, typed into the boxes; Tab moves between them.
    QTest::mouseClick(host.widgetOf(m.textBoxFieldQTY(1)), Qt::LeftButton);
    type("50");
    press(Qt::Key_Tab);
    type("30");
    press(Qt::Key_Tab);
    type("20");
    shot(7);
    press(Qt::Key_F8);
    ASSERT_EQ(at(), 8);
    type("More seats by the window");       // 8 open-ended: the focus is in the box
    shot(8);
    press(Qt::Key_PageDown);
    ASSERT_EQ(at(), 9);
    press(Qt::Key_C);                       // 9 dual scale: High, then Delighted
    press(Qt::Key_F);
    shot(9);

    finishWithSave();

    const survey_testing::StoredSurvey stored = survey_testing::readSurvey(sdb);
    ASSERT_EQ(stored.header.respondentCount, 1);
    const survey_testing::FixtureRespondent r = stored.respondent(1);
    EXPECT_EQ(r.answers.at(2).choice, 3);
    EXPECT_EQ(r.answers.at(3).chosen, (std::vector<int>{1, 3}));
    EXPECT_EQ(r.answers.at(4).choice, 4);
    EXPECT_EQ(r.answers.at(5).choice, 3);
    EXPECT_EQ(r.answers.at(6).ranks, (std::vector<int>{2, 1, 4, 3}));
    EXPECT_EQ(r.answers.at(7).fields, (std::vector<std::string>{"50", "30", "20"}));
    EXPECT_EQ(r.answers.at(8).text, "More seats by the window");
    EXPECT_EQ(r.answers.at(9).column1, 3);
    EXPECT_EQ(r.answers.at(9).column2, 6);   // numbered across both columns
}

}  // namespace

// A folder and a survey named with Windows-1252 letters: the survey opens from the command line
// (given in the system's UTF-8) and its path shows in the caption; the file-open dialog lists
// the folder and the survey by their names, and a name typed with those letters reaches the model
// in the program's code page.
TEST(TabulonWindowTest, FolderAndSurveyNamedWithAccentedLetters) {
    const std::string base = freshFolder("qt_program_tests", "accents");
    const std::string folderUtf8 = base + "/Mes donn\xC3\xA9" "es";
    fs::create_directories(folderUtf8);
    const std::string folder = base + "/Mes donn\xE9" "es";   // the program's spelling
    examples::writeDemoSurvey(folder + "/Caf\xE9.sdb");       // through the file layer
    ASSERT_TRUE(fs::exists(folderUtf8 + "/Caf\xC3\xA9.sdb"));
    const std::string argument = folderUtf8 + "/Caf\xC3\xA9.sdb";
    const char* argv[] = {"tabulon", argument.c_str()};
    const std::string commandLine = sys::commandLine(2, argv);
    EXPECT_EQ(commandLine, folder + "/Caf\xE9.sdb");
    forms::QtHost host;
    {
        tabulon::Session session(host);
        session.commandLine = commandLine;
        session.programFolder = base;
        tabulon::start(session);
        QCoreApplication::processEvents();
        auto& m = *session.formMain;
        qtui::FormWindow* w = host.windowOf(m);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(m.labelQuestionCount.caption(), "9 Questions");   // opened
        EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral("/Mes donn\u00E9es/Caf\u00E9.sdb"))) << w->windowTitle().toStdString();

        session.openFile.chosenFolder = folder + "/";
        auto& d = session.formOpenfile.get();
        d.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(d.DirsBox.path(), folder);
        bool listed = false;
        for (int i = 0; i < d.FileListBox.listCount(); ++i) listed = listed || d.FileListBox.list(i) == "Caf\xE9.sdb";
        EXPECT_TRUE(listed);
        auto* files = dynamic_cast<QListWidget*>(host.widgetOf(d.FileListBox));
        ASSERT_NE(files, nullptr);
        EXPECT_EQ(files->findItems(QStringLiteral("Caf\u00E9.sdb"), Qt::MatchExactly).size(), 1);
        auto* dirs = dynamic_cast<QListWidget*>(host.widgetOf(d.DirsBox));
        ASSERT_NE(dirs, nullptr);
        EXPECT_FALSE(dirs->findItems(QStringLiteral("Mes donn\u00E9es"), Qt::MatchContains).isEmpty());
        QWidget* box = host.widgetOf(d.TextBox);
        d.TextBox.setText("");
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("Caf"));
        QKeyEvent eacute(QEvent::KeyPress, Qt::Key_Eacute, Qt::NoModifier, QStringLiteral("\u00E9"));
        QApplication::sendEvent(box, &eacute);   // a key the test library cannot type by name
        QTest::keyClicks(box, QStringLiteral(".sdb"));
        EXPECT_EQ(d.TextBox.text(), "Caf\xE9.sdb");
        saveScreenshot(host.windowOf(d), "tabulon_open_accented");
        host.closeWindows();
    }
}
