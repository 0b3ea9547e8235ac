// Tabulon's analysis windows in real windows on the demo survey with three stored respondents:
// Analysis > Frequency, Preview, the counts read from the preview window's widget, the output
// chooser; screenshots of every analysis window and print dialog.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/respondent_store.h"
#include "examples/demo_survey.h"
#include "platform/qt/form_window.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/tests/qt_test_support.h"
#include "tabulon/analysis/analysis.h"
#include "tabulon/analysis/frequency_blocks.h"
#include "tabulon/analysis/disp_anal.h"
#include "tabulon/analysis/disp_freq.h"
#include "tabulon/analysis/print_graph.h"
#include "tabulon/analysis/print_results.h"
#include "tabulon/analysis/print_tables.h"
#include "tabulon/analysis/print_verbatim.h"
#include "tabulon/form_main.h"
#include "tabulon/session.h"

namespace {

namespace fs = std::filesystem;

using qt_test::freshFolder;
using qt_test::saveScreenshot;

// Every control that shows lies inside its window's client area.
void expectControlsInside(forms::QtHost& host, const forms::Form& form) {
    // A failed ASSERT leaves only this helper; the test that called it goes on.
    qtui::FormWindow* window = host.windowOf(form);
    ASSERT_NE(window, nullptr);
    const QRect client = window->client()->rect();
    for (const forms::Control* c : form.controls()) {
        // Menus are reached as actions and timers run on the host's own QTimer, so neither is
        // looked up as a widget here. A control that does not show may lie anywhere.
        if (c->kind() == forms::ControlKind::Menu || c->kind() == forms::ControlKind::Timer || !c->isShowing()) continue;
        QWidget* w = host.widgetOf(*c);
        ASSERT_NE(w, nullptr) << c->displayName();
        // A widget's own position is relative to its parent, so it is mapped to the client area;
        // otherwise a control nested in a container would be compared in the wrong coordinates.
        const QRect r(w->mapTo(window->client(), QPoint(0, 0)), w->size());
        EXPECT_TRUE(client.contains(r)) << form.name() << ": " << c->displayName();
        // QRect can count a rectangle of zero width as contained, so a collapsed control needs
        // this check of its own.
        EXPECT_GT(r.width(), 0) << c->displayName();
    }
}

// GoogleTest builds a new fixture for each test, so each starts with its own host, session and
// survey folder. SetUp brings the program up on a stored survey, and the tests then drive it
// through its menus, buttons and timers.
class AnalysisWindowsQtTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the folder name, which keeps the files of one test apart from
        // those of another.
        folder = freshFolder("qt_program_tests", std::string("tabulon_analysis_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        sdb = folder + "/demo.sdb";
        examples::writeDemoSurvey(sdb);
        session = std::make_unique<tabulon::Session>(host);
        // The survey is written and the session's paths are set before start(), which is handed
        // nothing but the session.
        session->commandLine = sdb;
        session->programFolder = folder;
        tabulon::start(*session);
        // Three respondents heard of the shop from a friend, a friend and walking past.
        for (int heard : {1, 1, 3}) {
            session->answers.clearAnswers();
            session->answers.chosenAnswers[2] = heard;
            // A fatal failure in SetUp makes GoogleTest skip the test body, so no test counts an
            // incomplete survey.
            ASSERT_TRUE(core::appendRespondent(*session).stored);
        }
        session->lastRespondent() = session->surveyHeader.respondentCount;
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        // The windows go first, while the forms they mirror still exist; resetting the session
        // ends the program's state, and the last call handles events still waiting.
        host.closeWindows();
        session.reset();
        QCoreApplication::processEvents();
    }
    // Sends a real mouse press and release to the widget, so the click passes through Qt's input
    // handling, unlike click() on the model's control. The events it posted are handled before
    // returning, so callers can check the new windows at once.
    void clickWidget(const forms::Control& c) {
        QWidget* w = host.widgetOf(c);
        ASSERT_NE(w, nullptr) << c.displayName();
        QTest::mouseClick(w, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    // Runs `inside` once the modal dialog `form` shows, then `show` returns.
    void whileModal(const std::function<void()>& show, const std::function<void()>& inside) {
        // The timer must be started before show(), which blocks in the dialog's nested event loop;
        // that loop fires it. The callback has to close the dialog, or show() does not return.
        QTimer::singleShot(300, inside);
        show();
        QCoreApplication::processEvents();
    }

    // Declared before the session, which is built on it: members are destroyed in reverse order,
    // so the host outlives the session even when TearDown does not reset it.
    forms::QtHost host;
    std::unique_ptr<tabulon::Session> session;
    std::string folder, sdb;
};

TEST_F(AnalysisWindowsQtTest, FrequencyPreviewReadFromTheRealWindow) {
    auto& m = *session->formMain;
    qtui::FormWindow* mainWindow = host.windowOf(m);
    ASSERT_NE(mainWindow, nullptr);
    EXPECT_EQ(m.labelRespondentCount.caption(), "3 Respondents");
    QAction* analysisMenu = mainWindow->actionOf(m.menuAnalysis);
    ASSERT_NE(analysisMenu, nullptr);
    analysisMenu->trigger();   // the menu opens: the counts are read again
    mainWindow->actionOf(m.menuAnalysisFrequency)->trigger();
    QCoreApplication::processEvents();

    auto& w = session->analysisWindows;
    ASSERT_TRUE(w.Analysis.isLoaded());
    tabulon::Analysis& a = *w.Analysis;
    qtui::FormWindow* setup = host.windowOf(a);
    ASSERT_NE(setup, nullptr);
    EXPECT_TRUE(setup->isVisible());
    // Only one of the two windows shows at a time: opening the set-up hides the main window, and
    // closing it at the end brings the main window back.
    EXPECT_FALSE(mainWindow->isVisible());
    EXPECT_EQ(a.listBoxQuestionsSelected.listCount(), 5);   // every eligible question, all picked
    EXPECT_FALSE(host.widgetOf(a.buttonSelectQuestion)->isEnabled());   // nothing to pick by hand
    expectControlsInside(host, a);
    saveScreenshot(setup, "tabulon_analysis_frequency");
    ASSERT_TRUE(a.radioButtonAnalysis(2).click());   // the picking layout of a cross table
    saveScreenshot(setup, "tabulon_analysis_crosstab");
    ASSERT_TRUE(a.radioButtonAnalysis(6).click());
    saveScreenshot(setup, "tabulon_analysis_multifield");
    // Back to the choice that leads to the frequency preview; the two choices before it were made
    // for their screenshots only.
    ASSERT_TRUE(a.radioButtonAnalysis(3).click());

    clickWidget(a.buttonDoAnalysis(0));
    ASSERT_TRUE(w.DispFreq.isLoaded());
    tabulon::DispFreq& preview = *w.DispFreq;
    qtui::FormWindow* previewWindow = host.windowOf(preview);
    ASSERT_NE(previewWindow, nullptr);
    EXPECT_TRUE(previewWindow->isVisible());
    EXPECT_FALSE(setup->isVisible());
    EXPECT_EQ(previewWindow->windowTitle().toStdString(), "Frequency Analysis Results");
    auto* box = qobject_cast<QTextEdit*>(host.widgetOf(preview.textBoxReportAnalysis));
    ASSERT_NE(box, nullptr);
    // Read from the widget and not from the model's text box, so the check also covers how the
    // text reached the screen.
    const std::string shown = box->toPlainText().toStdString();
    EXPECT_NE(shown.find("3 Eligible Respondents"), std::string::npos) << shown;
    // Two of the three respondents gave code 1, so 2 / 3 shows as 66.67%, and the one with code 3
    // gives 1 / 3, or 33.33%. The spaces are part of the match, so the column layout is checked
    // too.
    EXPECT_NE(shown.find("    2-1     2  66.67% From a friend"), std::string::npos) << shown;
    EXPECT_NE(shown.find("    2-3     1  33.33% Walking past"), std::string::npos) << shown;
    expectControlsInside(host, preview);
    saveScreenshot(previewWindow, "tabulon_preview");

    // Dismissing the preview leads on to the output chooser, not straight back to the set-up
    // window.
    clickWidget(preview.buttonDismiss);
    ASSERT_TRUE(w.DispAnal.isLoaded());
    qtui::FormWindow* chooser = host.windowOf(*w.DispAnal);
    ASSERT_NE(chooser, nullptr);
    EXPECT_TRUE(chooser->isVisible());
    expectControlsInside(host, *w.DispAnal);
    saveScreenshot(chooser, "tabulon_output_chooser");
    clickWidget(w.DispAnal->buttonCancel);
    // Cancel unloads the chooser rather than just hiding it, and the set-up window, hidden since
    // the preview opened, shows again.
    EXPECT_FALSE(w.DispAnal.isLoaded());
    EXPECT_TRUE(setup->isVisible());
    clickWidget(a.buttonClose);
    EXPECT_TRUE(mainWindow->isVisible());
}

// The program runs while any of its windows shows: going from the main window to the set-up
// window, the preview, the output chooser and back never leaves it without one.
TEST_F(AnalysisWindowsQtTest, TheProgramKeepsRunningThroughTheAnalysisWindows) {
    auto& m = *session->formMain;
    auto& w = session->analysisWindows;
    std::vector<std::string> reached;
    // Nothing runs yet: the zero timer waits for the event loop that run() starts below.
    QTimer::singleShot(0, [&] {
        host.windowOf(m)->actionOf(m.menuAnalysisFrequency)->trigger();
        reached.push_back("set-up");
        // Each step is scheduled by the one before and leaves the loop 100 ms in between. If a
        // change of windows ended run(), the later steps would be missing from the list.
        QTimer::singleShot(100, [&] {
            clickWidget(w.Analysis->buttonDoAnalysis(0));
            reached.push_back("preview");
            QTimer::singleShot(100, [&] {
                clickWidget(w.DispFreq->buttonDismiss);
                reached.push_back("chooser");
                QTimer::singleShot(100, [&] {
                    clickWidget(w.DispAnal->buttonCancel);
                    clickWidget(w.Analysis->buttonClose);
                    reached.push_back("main");
                    QTimer::singleShot(100, [&] {
                        // Reached only by a loop still alive after the way back to the main
                        // window; quit() then ends run(), which would otherwise go on while that
                        // window shows.
                        reached.push_back("still running");
                        host.quit();
                    });
                });
            });
        });
    });
    host.run();
    EXPECT_EQ(reached, (std::vector<std::string>{"set-up", "preview", "chooser", "main", "still running"}));
    EXPECT_TRUE(host.windowOf(m)->isVisible());
}

TEST_F(AnalysisWindowsQtTest, PrintDialogsInRealWindows) {
    auto& w = session->analysisWindows;
    // The dialogs are opened directly here, without the set-up window, so the test sets the kind
    // and source of the analysis itself.
    session->analysis.analysisKind = tabulon::KindFrequency;
    session->analysisSource = 1;
    // Runs inside a dialog's modal loop; the click on its cancel button at the end is what lets
    // the blocked show call return.
    const auto shoot = [&](forms::Form& f, const std::string& name, const forms::Control& cancel) {
        qtui::FormWindow* window = host.windowOf(f);
        ASSERT_NE(window, nullptr);
        expectControlsInside(host, f);
        saveScreenshot(window, name);
        clickWidget(cancel);
    };
    tabulon::FrequencyPrintSetup setup;
    setup.caption = "Print Frequency";
    setup.topTwoChecked = true;
    // The form is dereferenced only when the second lambda runs, by which time the first has
    // loaded the dialog.
    whileModal([&] { w.showFrequencyPrintDialog(setup); },
               [&] { shoot(*w.PrintResults, "tabulon_print_results", w.PrintResults->buttonCancel); });
    whileModal([&] { w.showTablePrintDialog(); },
               [&] { shoot(*w.PrintTables, "tabulon_print_tables", w.PrintTables->buttonPrintCancel); });
    whileModal([&] { w.showPrintGraph(nullptr); },
               [&] { shoot(*w.PrintGraph, "tabulon_print_graph", w.PrintGraph->buttonPrintGraphCancel); });
    // printVerbatim() takes no arguments, so these session fields are set before the call.
    session->verbatimOpenEnded = -1;
    session->verbatimComments = 0;
    whileModal([&] { w.printVerbatim(); },
               [&] { shoot(*w.PrintVerbatim, "tabulon_print_verbatim", w.PrintVerbatim->buttonCancel); });
    EXPECT_FALSE(w.PrintVerbatim.isLoaded());
}

// The same frequency counted in blocks of one respondent on two threads (as a survey of many
// respondents is counted) shows the same preview in the real window.
TEST_F(AnalysisWindowsQtTest, FrequencyCountedInBlocksShowsTheSamePreview) {
    auto& m = *session->formMain;
    auto& w = session->analysisWindows;
    // Goes from the main window to the preview and back again, closing each window on the way, so
    // that it can be called twice in one test.
    const auto previewText = [&] {
        host.windowOf(m)->actionOf(m.menuAnalysisFrequency)->trigger();
        QCoreApplication::processEvents();
        EXPECT_TRUE(w.Analysis.isLoaded());
        EXPECT_TRUE(w.Analysis->radioButtonAnalysis(3).click());
        clickWidget(w.Analysis->buttonDoAnalysis(0));
        EXPECT_TRUE(w.DispFreq.isLoaded());
        auto* box = qobject_cast<QTextEdit*>(host.widgetOf(w.DispFreq->textBoxReportAnalysis));
        // A missing text box gives an empty string, which the search for the 2-1 line then reports
        // as a failure instead of a crash.
        const std::string shown = box ? box->toPlainText().toStdString() : std::string();
        clickWidget(w.DispFreq->buttonDismiss);
        clickWidget(w.DispAnal->buttonCancel);
        clickWidget(w.Analysis->buttonClose);
        return shown;
    };
    const std::string oneByOne = previewText();
    // Without this check two previews that were equally empty or wrong would pass the comparison
    // below.
    EXPECT_NE(oneByOne.find("    2-1     2  66.67% From a friend"), std::string::npos) << oneByOne;
    // Set between the two runs, so the first counts with the session's initial setting and only
    // the second with this one.
    session->analysis.pass = {2, 1, 1};
    ASSERT_TRUE(host.windowOf(m)->isVisible());
    EXPECT_EQ(previewText(), oneByOne);
    // Equal texts alone would not show that the second run took the other way of counting.
    EXPECT_TRUE(tabulon::countsInBlocks(session->analysis));   // the run just made was one in blocks
    EXPECT_TRUE(host.windowOf(m)->isVisible());
}

}  // namespace
