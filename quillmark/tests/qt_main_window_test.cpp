// Quillmark in a real window on the demo survey: caption, size, menus in both states, the
// start picture, and screenshots of the window with and without a survey.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "examples/demo_survey.h"
#include "platform/qt/form_window.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/tests/qt_test_support.h"
#include "quillmark/tests/qt_design_program.h"
#include "quillmark/design_program.h"
#include "quillmark/editor/form_question_editor.h"
#include "quillmark/form_main.h"
#include "testing/survey_builder.h"

namespace {

namespace fs = std::filesystem;

using qt_test::freshFolder;
using qt_test::saveScreenshot;
using qt_test::writeBitmap;

// Walks one window through both menu states: first with the demo survey open, then after Close
// Survey, so each check in the second half is the reverse of an earlier one.
TEST(QuillmarkWindowTest, StartsOnTheDemoSurveyWithItsCaptionSizeAndMenus) {
    const std::string folder = freshFolder("qt_quillmark_tests", "demo");
    const std::string sdb = qt_test::demoSurveyIn(folder);
    // The host stands outside the inner block, so the program built on it is destroyed while the
    // host still exists.
    forms::QtHost host;
    {
        quillmark::DesignProgram program(host);
        auto& m = qt_test::startDesigner(program, host, sdb, folder);
        // An ASSERT, because every later check needs an open survey; -1 is the value these tests
        // expect of the flag once one is open.
        ASSERT_EQ(program.sdbOpen, -1);
        qtui::FormWindow* w = host.windowOf(m);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle().toStdString(), "Survey file name> " + sdb);
        EXPECT_EQ(m.width(), 12000);
        EXPECT_EQ(m.height(), 8580);
        // Form sizes are counted in units of which 15 make a pixel, so a width of 12000 is 800
        // pixels. The client area has to match the form's inner size, rounded to the nearest
        // pixel, not its outer width and height.
        EXPECT_EQ(w->client()->size(), QSize(static_cast<int>(std::lround(m.scaleWidth() / 15)),
                                             static_cast<int>(std::lround(m.scaleHeight() / 15))));
        EXPECT_FALSE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
        ASSERT_NE(w->menuBar(), nullptr);
        EXPECT_TRUE(w->menuBar()->isVisible());
        // The ampersand belongs to the expected text: Qt takes the letter after it as the menu's
        // Alt key, so losing it would break Alt+F.
        EXPECT_EQ(w->actionOf(m.menuFile)->text(), QStringLiteral("&File"));
        EXPECT_EQ(w->actionOf(m.menuExitProgram)->text(), QStringLiteral("E&xit Quillmark"));
        EXPECT_EQ(w->actionOf(m.menuHelpHelp)->text(), QStringLiteral("&Help - On Quillmark"));
        for (forms::Menu* menu : {&m.menuEdit, &m.menuReOrder, &m.menuCreateTopBar, &m.menuMerge,
                                  &m.menuDistribute, &m.menuInternet})
            EXPECT_TRUE(w->actionOf(*menu)->isVisible()) << menu->name();
        // Open and Close exclude each other: with a survey open only Close is enabled, and closing
        // it makes Open available again.
        EXPECT_FALSE(w->actionOf(m.menuOpenSurvey)->isEnabled());
        EXPECT_TRUE(w->actionOf(m.menuCloseSurvey)->isEnabled());
        EXPECT_EQ(m.labelQNumberTotal.caption(), "9");
        // The question editor fills the main window's inner area, inside the window itself.
        auto& e = program.editor.formQuestionEditor.get();
        qtui::FormWindow* ew = host.windowOf(e);
        ASSERT_NE(ew, nullptr);
        // The parent is the client widget, not the window, so the editor's geometry is in client
        // coordinates and can be compared directly with the client's rect, which starts at 0,0.
        EXPECT_EQ(ew->parentWidget(), w->client());
        EXPECT_TRUE(ew->isVisibleTo(w));
        EXPECT_EQ(ew->geometry(), w->client()->rect());
        QWidget* add = host.widgetOf(e.buttonAddQuestion);
        ASSERT_NE(add, nullptr);
        EXPECT_TRUE(add->isVisibleTo(w));
        EXPECT_EQ(e.labelQNumberShow.caption(), "1");
        saveScreenshot(w, "quillmark_main_survey");

        // Closed again: the start frame and only the menus of the no-survey state.
        m.menuCloseSurvey.choose();
        // Lets queued events run, so that the checks below see the window as it is after the
        // close.
        QCoreApplication::processEvents();
        EXPECT_EQ(w->windowTitle().toStdString(), "Quillmark Enterprise Edition");
        EXPECT_FALSE(w->actionOf(m.menuEdit)->isVisible());
        EXPECT_TRUE(w->actionOf(m.menuOpenSurvey)->isEnabled());
        // The reference was taken before the survey was closed, so closing may hide the editor
        // form but must leave the object alive.
        EXPECT_FALSE(e.visible());
        saveScreenshot(w, "quillmark_main_closed");
        // The windows are closed while the program and its forms still exist; the block ends right
        // after.
        host.closeWindows();
    }
}

// Builds the interrupted state by hand, with the old ten-record survey, the shorter one as
// demo.tmp and the change list as demo.jnl, then expects a plain start to put the new definition
// in place and clear both work files.
TEST(QuillmarkWindowTest, AChangeCutOffBeforeTheDefinitionWasReplacedIsFinishedAtStart) {
    const std::string folder = freshFolder("qt_quillmark_tests", "cut_off_change");
    const std::string sdb = qt_test::demoSurveyIn(folder);
    // A deletion of the last question, committed (its change list in place) and cut off before
    // the survey definition was replaced: the new definition waits under its work name.
    std::string bytes;
    {
        std::ifstream in(sdb, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // One header record and nine questions of 2048 bytes each; the cut below is only right if the
    // file has this layout.
    ASSERT_EQ(bytes.size(), 10u * 2048);
    std::string shorter = bytes.substr(0, 9 * 2048);
    // Bytes 6 and 7 hold the question count, low byte first: 8 + 0 * 256 = 8, which matches the
    // eight question records left after the cut.
    shorter[6] = 8;
    shorter[7] = 0;
    // Both streams are temporaries, closed at the end of their statements, so the files are
    // complete on disk before the program starts.
    std::ofstream(folder + "/demo.tmp", std::ios::binary) << shorter;
    std::ofstream(folder + "/demo.jnl", std::ios::binary) << "SURVEY CHANGE\nEND\n";
    forms::QtHost host;
    {
        quillmark::DesignProgram program(host);
        auto& m = qt_test::startDesigner(program, host, sdb, folder);
        ASSERT_EQ(program.sdbOpen, -1);
        EXPECT_EQ(m.labelQNumberTotal.caption(), "8");
        EXPECT_FALSE(fs::exists(folder + "/demo.jnl"));
        EXPECT_FALSE(fs::exists(folder + "/demo.tmp"));
        // The survey has gone from 20480 to 18432 bytes, so the file itself was replaced and not
        // just the count on screen.
        EXPECT_EQ(fs::file_size(sdb), 9u * 2048);
        saveScreenshot(host.windowOf(m), "quillmark_change_finished_at_start");
        host.closeWindows();
    }
}

TEST(QuillmarkWindowTest, StartFrameShowsTheProgramPicture) {
    const std::string folder = freshFolder("qt_quillmark_tests", "picture");
    writeBitmap(folder + "/Quillmark.bmp", 240, 160);
    forms::QtHost host;
    {
        quillmark::DesignProgram program(host);
        // Set before the main form is first used and shown; afterwards the form would already have
        // come up without this folder.
        program.programFolder = folder;
        auto& m = program.formMain.get();
        m.show();
        QCoreApplication::processEvents();
        qtui::FormWindow* w = host.windowOf(m);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle().toStdString(), "Quillmark Enterprise Edition");
        EXPECT_TRUE(m.pictureGlobal.visible());
        QWidget* picture = host.widgetOf(m.pictureGlobal);
        ASSERT_NE(picture, nullptr);
        EXPECT_TRUE(picture->isVisibleTo(w));
        saveScreenshot(w, "quillmark_start");
        host.closeWindows();
    }
}

// The question editor is a child form inside the main window: keys typed into its boxes reach
// them (with the platform's selection keys), its buttons take clicks, and a question typed and
// added through the real widgets is stored.
TEST(QuillmarkWindowTest, AQuestionTypedIntoTheEmbeddedEditorIsStored) {
    const std::string folder = freshFolder("qt_quillmark_tests", "typed");
    const std::string sdb = qt_test::demoSurveyIn(folder);
    forms::QtHost host;
    {
        quillmark::DesignProgram program(host);
        auto& m = qt_test::startDesigner(program, host, sdb, folder);
        qtui::FormWindow* w = host.windowOf(m);
        ASSERT_NE(w, nullptr);
        // QApplication::focusWidget() gives a widget of the active window only, and the typing
        // below depends on it.
        w->activateWindow();
        auto& e = program.editor.formQuestionEditor.get();
        ASSERT_TRUE(e.visible());
        EXPECT_EQ(e.parentForm(), &m);
        auto widget = [&](const forms::Control& c) {
            QWidget* x = host.widgetOf(c);
            // EXPECT rather than ASSERT, since ASSERT returns without a value and cannot be used
            // in a lambda that returns one. A missing widget is reported by name and null is still
            // returned.
            EXPECT_NE(x, nullptr) << c.displayName();
            return x;
        };
        QTest::mouseClick(widget(e.buttonAddQuestion), Qt::LeftButton);
        QCoreApplication::processEvents();
        ASSERT_TRUE(e.buttonActionOK.visible());

        QTest::mouseClick(widget(e.textBoxKeyword), Qt::LeftButton);
        // Keys go to whichever widget has the focus, not to the box by name, so this also proves
        // that the click moved the focus there.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("COLOR"));
        EXPECT_EQ(e.textBoxKeyword.text(), "COLOR");
        // Shift+Home selects back to the start; what is typed next replaces the selection.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home, Qt::ShiftModifier);
        // The caret stood at 5, after COLOR, and moved back to 0; the selection is reported from
        // its left end, as start 0 and length 5.
        EXPECT_EQ(e.textBoxKeyword.selStart(), 0);
        EXPECT_EQ(e.textBoxKeyword.selLength(), 5);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("COLOUR"));
        EXPECT_EQ(e.textBoxKeyword.text(), "COLOUR");

        QTest::mouseClick(widget(e.textBoxQuestion(0)), Qt::LeftButton);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Favourite colour?"));
        EXPECT_EQ(e.textBoxQuestion(0).text(), "Favourite colour?");
        QTest::mouseClick(widget(e.textBoxAnswers), Qt::LeftButton);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Red"));
        EXPECT_EQ(e.textBoxAnswers.text(), "Red");
        saveScreenshot(w, "quillmark_editor_typed");
        QTest::mouseClick(widget(e.buttonActionOK), Qt::LeftButton);
        QCoreApplication::processEvents();

        // Reads the survey back from disk, so the checks do not rely on what the editor shows.
        const auto stored = survey_testing::readSurvey(sdb);
        ASSERT_EQ(stored.header.questionCount, 10);
        const auto& q = stored.questions.back();
        // Compares just the six letters typed; whatever the stored keyword holds after them is
        // left open.
        EXPECT_EQ(q.keyword.substr(0, 6), "COLOUR");
        ASSERT_GE(q.segments.size(), 2u);
        // A stored segment carries a three-character prefix, a zero and two spaces, before the
        // typed text. The question comes first and its answer next.
        EXPECT_EQ(q.segments[0], "0  Favourite colour?");
        EXPECT_EQ(q.segments[1], "0  Red");
        host.closeWindows();
    }
}

// Alt with a letter that no control of the editor has goes on to the main window's menus: Alt+F
// in the editor's keyword box opens the File menu.
TEST(QuillmarkWindowTest, AltKeysInTheEditorReachTheMainWindowMenus) {
    const std::string folder = freshFolder("qt_quillmark_tests", "alt");
    const std::string sdb = qt_test::demoSurveyIn(folder);
    forms::QtHost host;
    {
        quillmark::DesignProgram program(host);
        auto& m = qt_test::startDesigner(program, host, sdb, folder);
        host.windowOf(m)->activateWindow();
        auto& e = program.editor.formQuestionEditor.get();
        QTest::mouseClick(host.widgetOf(e.buttonAddQuestion), Qt::LeftButton);
        QTest::mouseClick(host.widgetOf(e.textBoxKeyword), Qt::LeftButton);
        // Makes sure the Alt key is sent from inside the editor's box; sent from the main window
        // it would prove nothing about passing keys on.
        ASSERT_EQ(QApplication::focusWidget(), host.widgetOf(e.textBoxKeyword));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
        QCoreApplication::processEvents();
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(popup, nullptr);
        // A menu's menuAction is the entry that opens it, so this tells the File menu from any
        // other popup.
        EXPECT_EQ(popup->menuAction(), host.windowOf(m)->actionOf(m.menuFile));
        // An open popup takes the keyboard and mouse input, so it is closed before the windows
        // are.
        popup->close();
        EXPECT_EQ(e.textBoxKeyword.text().find('f'), std::string::npos);   // no letter typed
        host.closeWindows();
    }
}

}  // namespace
