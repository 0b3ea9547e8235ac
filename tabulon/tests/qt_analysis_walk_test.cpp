// The analysis side of the program walked as a user walks it, in real windows on a survey of every
// question type: the Analysis menus, picking questions in the set-up window, the preview and its
// Copy menu, the output chooser with another percent base, a printout from the chooser read back
// from its PDF, the multi-field interval boxes; screenshots of each window on the way.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <map>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/respondent_store.h"
#include "platform/files/files.h"
#include "platform/qt/form_window.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/tests/qt_test_support.h"
#include "platform/testing/test_host.h"
#include "core/dialogs/form_openfile.h"
#include "tabulon/analysis/anal_open.h"
#include "tabulon/analysis/analysis.h"
#include "tabulon/analysis/graph_win.h"
#include "tabulon/analysis/print_graph.h"
#include "tabulon/analysis/disp_anal.h"
#include "tabulon/analysis/disp_freq.h"
#include "tabulon/analysis/print_results.h"
#include "tabulon/analysis/print_tables.h"
#include "tabulon/analysis/print_verbatim.h"
#include "tabulon/form_main.h"
#include "tabulon/respondent-data/questions.h"
#include "tabulon/session.h"
#include "tabulon/tests/qt_window_support.h"
#include "testing/survey_builder.h"

namespace {

namespace fs = std::filesystem;
using survey_testing::FixtureAnswerValue;
using survey_testing::FixtureRespondent;
using survey_testing::SurveyBuilder;

using qt_test::freshFolder;
using qt_test::saveScreenshot;
using tabulon_qt_testing::User;
using tabulon_qt_testing::expectControlsInsideWindow;

// Opens a top-level menu of the menu bar as a click on it does (its items are brought up to
// date as it drops down), then closes it again.
void dropDown(QAction* top) {
    ASSERT_NE(top, nullptr);
    QMenu* menu = top->menu();
    ASSERT_NE(menu, nullptr);
    menu->popup(QPoint(0, 0));
    QCoreApplication::processEvents();
    menu->hide();
    QCoreApplication::processEvents();
}

// Clicks, or double-clicks, the line `text` of the list box `list` with the mouse.
void clickListLine(forms::QtHost& host, const forms::ListBox& list, const char* text, bool doubleClick = false) {
    auto* w = qobject_cast<QListWidget*>(host.widgetOf(list));
    ASSERT_NE(w, nullptr) << list.displayName();
    const QList<QListWidgetItem*> found = w->findItems(QString::fromLatin1(text), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text;
    const QPoint at = w->visualItemRect(found.front()).center();
    if (doubleClick)
        QTest::mouseDClick(w->viewport(), Qt::LeftButton, {}, at);
    else
        QTest::mouseClick(w->viewport(), Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
}

// Text of a PDF, laid out as printed; empty when it cannot be read.
std::string pdfText(const std::string& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QString::fromStdString(pdf), QStringLiteral("-")});
    p.waitForFinished(30000);
    return p.readAllStandardOutput().toStdString();
}

// The rectangle of everything drawn on the first page of a PDF, in points (1/72 inch) from the
// sheet's top left; empty when the page cannot be rendered.
QRect inkOnFirstPage(const std::string& pdf, const std::string& workFolder) {
    const QString prefix = QString::fromStdString(workFolder + "/ink");
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-gray"),
                                         QStringLiteral("-singlefile"), QStringLiteral("-f"), QStringLiteral("1"),
                                         QString::fromStdString(pdf), prefix});
    p.waitForFinished(30000);
    const QImage page(prefix + QStringLiteral(".pgm"));
    QRect ink;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 200) ink |= QRect(x, y, 1, 1);
    return ink;
}

// The survey of every question type with four respondents and a fifth who answered only the
// rating question, so that the two percent bases differ for the others.
std::string writeSurvey(const std::string& folder) {
    SurveyBuilder b = SurveyBuilder::allTypes();
    for (int seed = 1; seed <= 4; ++seed) b.addRespondent(SurveyBuilder::allTypesRespondent(seed));
    FixtureRespondent onlyRating;
    FixtureAnswerValue a;
    a.choice = 2;
    onlyRating.answers[4] = a;
    b.addRespondent(onlyRating);
    return b.write(folder, "Walk");
}

// The same questions with a hundred respondents whose comments hold 999 different words in all:
// 998 numbered ones ("breakfast001" ...), ten to a comment, and "price", first met in the 61st
// comment and repeated in every comment after it.
std::string writeSurveyOfManyCommentWords(const std::string& folder) {
    SurveyBuilder b = SurveyBuilder::allTypes();
    for (int r = 0; r < 100; ++r) {
        FixtureRespondent many;
        FixtureAnswerValue a;
        a.choice = 1;
        many.answers[4] = a;
        for (int i = r * 10 + 1; i <= std::min(r * 10 + 10, 998); ++i) {
            char word[8];
            std::snprintf(word, sizeof word, "%03d", i);
            many.comment += (many.comment.empty() ? "" : " ") + std::string("breakfast") + word;
        }
        if (r >= 60) many.comment += " price";
        b.addRespondent(many);
    }
    return b.write(folder, "Walk");
}

class AnalysisWalkTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = freshFolder("qt_tabulon_tests", std::string("walk_") +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        sdb = test.find("EveryKeyword") != std::string::npos ? writeSurveyOfManyCommentWords(folder) : writeSurvey(folder);
        // Printouts go into PDF files in the Documents folder of this home.
        const char* home = std::getenv("HOME");
        oldHome = home ? home : "";
        setenv("HOME", folder.c_str(), 1);
        host = std::make_unique<forms::QtHost>(forms::QtHost::Options{true});
        session = std::make_unique<tabulon::Session>(*host);
        session->commandLine = sdb;
        session->programFolder = folder;
        tabulon::start(*session);
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        host->closeWindows();
        session.reset();
        QCoreApplication::processEvents();
        host.reset();
        setenv("HOME", oldHome.c_str(), 1);
    }
    qtui::FormWindow* window(const forms::Form& f) { return host->windowOf(f); }
    void click(const forms::Control& c) {
        QWidget* w = host->widgetOf(c);
        ASSERT_NE(w, nullptr) << c.displayName();
        ASSERT_TRUE(w->isVisible() && w->isEnabled()) << c.displayName();
        QTest::mouseClick(w, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    // Chooses a menu command as the user does: the top-level menu opens, then the item is chosen.
    void chooseMenu(const forms::Menu& top, const forms::Menu& item) {
        qtui::FormWindow* mainWindow = window(*session->formMain);
        ASSERT_NE(mainWindow, nullptr);
        QAction* topAction = mainWindow->actionOf(top);
        ASSERT_NE(topAction, nullptr);
        ASSERT_TRUE(topAction->isVisible() && topAction->isEnabled()) << top.displayName();
        dropDown(topAction);
        QAction* action = mainWindow->actionOf(item);
        ASSERT_NE(action, nullptr);
        ASSERT_TRUE(action->isVisible() && action->isEnabled()) << item.displayName();
        action->trigger();
        QCoreApplication::processEvents();
    }
    // Picks the list line `row` of the set-up window with the mouse and presses Select Question.
    void pick(int row) {
        tabulon::Analysis& a = *session->analysisWindows.Analysis;
        auto* list = qobject_cast<QListWidget*>(host->widgetOf(a.listBoxQuestionsSelected));
        ASSERT_NE(list, nullptr);
        QListWidgetItem* item = list->item(row);
        ASSERT_NE(item, nullptr);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
        QCoreApplication::processEvents();
        click(a.buttonSelectQuestion);
    }
    void clickListLine(const forms::ListBox& list, const char* text, bool doubleClick = false) {
        ::clickListLine(*host, list, text, doubleClick);
    }
    std::string previewText() {
        auto& w = session->analysisWindows;
        if (!w.DispFreq.isLoaded()) return {};
        auto* box = qobject_cast<QTextEdit*>(host->widgetOf(w.DispFreq->textBoxReportAnalysis));
        return box ? box->toPlainText().toStdString() : std::string();
    }
    // Runs `inside` once the modal form `form` shows; `show` returns when it closes.
    void whileModal(const std::function<bool()>& shown, const std::function<void()>& show,
                    const std::function<void()>& inside) {
        bool done = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (done || !shown()) return;
            done = true;
            inside();
        });
        poll.start(20);
        show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(done);
    }

    // Starts a printout with `start`, works its print dialog with `inside` once the dialog shows
    // (ending it with OK or Cancel), and answers the note that says where a printout went.
    template <class Dialog>
    void printThrough(forms::FormRef<Dialog>& dialog, const std::function<void()>& start,
                      const std::function<void()>& inside, bool printed = true) {
        if (printed) boxes.answerBox("The printout was written to the file", "OK");
        whileModal([&] { return dialog.isLoaded() && dialog->visible(); }, start, inside);
        EXPECT_TRUE(boxes.allDone());
    }
    // Picks the open-ended question "8 - Remarks" in the verbatim print options with the mouse
    // and presses Select Question.
    void selectRemarks(tabulon::PrintVerbatim& dialog) {
        clickListLine(dialog.listBoxQuestionsAvailable, "8 - Remarks");
        click(dialog.buttonSelectQuestion);
    }
    // Graph of the set-up window: the chart window of the analysis.
    tabulon::GraphWIN& drawChart() {
        click(session->analysisWindows.Analysis->buttonDoAnalysis(1));
        EXPECT_TRUE(session->keywordChart.GraphWIN.isLoaded());
        return *session->keywordChart.GraphWIN;
    }
    // Prints the chart through its print options: `choose` picks there, then OK.
    void printChart(tabulon::GraphWIN& g, const std::function<void()>& choose = {}) {
        auto& options = session->analysisWindows.PrintGraph;
        printThrough(options, [&] { click(g.buttonPrintGraph); },
                     [&] {
                         if (choose) choose();
                         click(options->buttonPrintGraphOk);
                     });
    }
    // The text of every printout made so far, in the order of their files' names.
    // The first line of `text` that holds `part` (empty when none does).
    static std::string lineWith(const std::string& text, const std::string& part) {
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);)
            if (line.find(part) != std::string::npos) return line;
        return {};
    }
    // The names of the printouts' files, sorted.
    std::vector<std::string> printoutNames() {
        const fs::path docs = fs::path(folder) / "Documents";
        std::vector<std::string> names;
        if (fs::exists(docs))
            for (const auto& e : fs::directory_iterator(docs)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::vector<std::string> printouts() {
        const fs::path docs = fs::path(folder) / "Documents";
        std::vector<fs::path> pdfs;
        if (fs::exists(docs))
            for (const auto& e : fs::directory_iterator(docs)) pdfs.push_back(e.path());
        std::sort(pdfs.begin(), pdfs.end());
        std::vector<std::string> texts;
        for (const auto& p : pdfs) texts.push_back(pdfText(p.string()));
        return texts;
    }

    std::unique_ptr<forms::QtHost> host;
    std::unique_ptr<tabulon::Session> session;
    std::string folder, sdb, oldHome;
    User boxes;
};

TEST_F(AnalysisWalkTest, CrossTabOfTwoQuestionsPreviewedCopiedRebasedAndPrinted) {
    auto& m = *session->formMain;
    auto& w = session->analysisWindows;
    EXPECT_EQ(m.labelRespondentCount.caption(), "5 Respondents");
    chooseMenu(m.menuAnalysis, m.menuAnalysisCrossTabs);
    ASSERT_TRUE(w.Analysis.isLoaded());
    tabulon::Analysis& a = *w.Analysis;
    ASSERT_NE(window(a), nullptr);
    EXPECT_TRUE(window(a)->isVisible());
    EXPECT_EQ(window(a)->windowTitle().toStdString(), "Browse Analysis");
    ASSERT_EQ(a.listBoxQuestionsSelected.listCount(), 3);
    EXPECT_EQ(a.listBoxQuestionsSelected.list(0), "2 - Colour");
    pick(0);
    pick(1);
    EXPECT_EQ(a.labelSelected(1).caption(), "2");
    EXPECT_EQ(a.labelSelected(2).caption(), "4");
    expectControlsInsideWindow(*host, a);
    saveScreenshot(window(a), "tabulon_walk_crosstab_picked");

    click(a.buttonDoAnalysis(0));
    ASSERT_TRUE(w.DispFreq.isLoaded());
    EXPECT_EQ(window(*w.DispFreq)->windowTitle().toStdString(), "Banner Analysis Results");
    // A cross table of two questions runs as a banner; the fifth respondent answered only the
    // rating question, so the colour column totals are percents of four on this base.
    const std::string answered = previewText();
    EXPECT_NE(answered.find("4 Matches of Q# 2 crossed by Q# 4"), std::string::npos) << answered;
    EXPECT_NE(lineWith(answered, "Colour->").find("Red"), std::string::npos) << answered;
    EXPECT_NE(lineWith(answered, "    4-2 2 ").find("1  25.00%"), std::string::npos) << answered;
    EXPECT_NE(answered.find("4 100.00%"), std::string::npos) << answered;
    saveScreenshot(window(*w.DispFreq), "tabulon_walk_banner_preview");

    // Select All and Copy puts the whole report on the clipboard.
    QApplication::clipboard()->setText(QStringLiteral("earlier"));
    QAction* copyAll = window(*w.DispFreq)->actionOf(w.DispFreq->menuCopyAll);
    ASSERT_NE(copyAll, nullptr);
    dropDown(window(*w.DispFreq)->actionOf(w.DispFreq->menuEdit));
    copyAll->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), answered);

    click(w.DispFreq->buttonDismiss);
    ASSERT_TRUE(w.DispAnal.isLoaded());
    click(w.DispAnal->radioButtonPercent(0));
    EXPECT_EQ(session->analysis.percentOfEligible, -1);
    click(w.DispAnal->buttonDoAnalysis(0));
    const std::string eligible = previewText();
    EXPECT_NE(eligible.find("4  80.00%"), std::string::npos) << eligible;
    EXPECT_EQ(eligible.find("4 100.00%"), std::string::npos) << eligible;
    click(w.DispFreq->buttonDismiss);

    // Print from the chooser: the table print options, then the printout.
    boxes.answerBox("The printout was written to the file", "OK");
    ASSERT_TRUE(w.DispAnal.isLoaded());
    whileModal([&] { return w.PrintTables.isLoaded() && w.PrintTables->visible(); },
               [&] { click(w.DispAnal->buttonDoAnalysis(2)); },
               [&] {
                   expectControlsInsideWindow(*host, *w.PrintTables);
                   saveScreenshot(window(*w.PrintTables), "tabulon_walk_print_tables");
                   click(w.PrintTables->buttonPrintOk);
               });
    EXPECT_TRUE(boxes.allDone());
    const std::vector<std::string> printed = printouts();
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_NE(printed[0].find("4 Matches of Q# 2 crossed by Q# 4"), std::string::npos) << printed[0];
    EXPECT_NE(lineWith(printed[0], "Colour").find("Other"), std::string::npos) << printed[0];
    EXPECT_NE(printed[0].find("80.00%"), std::string::npos) << printed[0];
    EXPECT_TRUE(window(a)->isVisible());
    click(a.buttonClose);
    EXPECT_TRUE(window(m)->isVisible());
}

TEST_F(AnalysisWalkTest, FrequencyPrintedFromTheSetUpWindow) {
    auto& m = *session->formMain;
    auto& w = session->analysisWindows;
    chooseMenu(m.menuAnalysis, m.menuAnalysisFrequency);
    ASSERT_TRUE(w.Analysis.isLoaded());
    printThrough(w.PrintResults,
               [&] { click(w.Analysis->buttonDoAnalysis(2)); },
               [&] {
                   // The first frequency print of a run has the top-two box off: the panel
                   // below is out of sight, and the keyboard never moves into it.
                   tabulon::PrintResults& dialog = *w.PrintResults;
                   EXPECT_EQ(dialog.checkBoxTopTwo.value(), forms::CheckBox::Unchecked);
                   expectControlsInsideWindow(*host, dialog);
                   qtui::FormWindow* dialogWindow = window(dialog);
                   // Under load the dialog can show before it takes the focus: the keys go to it
                   // only once the focus is inside it.
                   QElapsedTimer waited;
                   waited.start();
                   while (!(QApplication::focusWidget() && dialogWindow->client()->isAncestorOf(QApplication::focusWidget())) &&
                          waited.elapsed() < 5000) {
                       dialogWindow->activateWindow();
                       QTest::qWait(20);
                   }
                   for (int i = 0; i < 40; ++i) {
                       QWidget* from = QApplication::focusWidget();
                       ASSERT_NE(from, nullptr);
                       ASSERT_TRUE(dialogWindow->client()->isAncestorOf(from)) << from->objectName().toStdString();
                       QTest::keyClick(from, Qt::Key_Tab);
                       QWidget* focus = QApplication::focusWidget();
                       ASSERT_NE(focus, nullptr);
                       ASSERT_TRUE(dialogWindow->client()->isAncestorOf(focus)) << focus->objectName().toStdString();
                       const QRect r(focus->mapTo(dialogWindow->client(), QPoint(0, 0)), focus->size());
                       EXPECT_TRUE(dialogWindow->client()->rect().contains(r)) << focus->objectName().toStdString();
                   }
                   saveScreenshot(dialogWindow, "tabulon_walk_print_frequency");
                   click(w.PrintResults->buttonOK);
               });
    const std::vector<std::string> printed = printouts();
    ASSERT_EQ(printed.size(), 1u);
    // The instruction before the colour question leads it in; the rating rows are percents of
    // the five who answered it.
    EXPECT_NE(printed[0].find("Welcome to the survey."), std::string::npos) << printed[0];
    EXPECT_NE(lineWith(printed[0], "Which colour?").find("Red"), std::string::npos) << printed[0];
    EXPECT_NE(lineWith(printed[0], "Rate our service.").find("1 Poor"), std::string::npos) << printed[0];
    EXPECT_NE(printed[0].find("40.00%"), std::string::npos) << printed[0];
    EXPECT_TRUE(window(*w.Analysis)->isVisible());
    EXPECT_TRUE(window(m)->actionOf(m.menuFile)->isEnabled());
}

// The top-two box ticked in the print dialog: the panel shows, the rating question is set to its
// last two answers, and the printout carries the average and top-two line.
TEST_F(AnalysisWalkTest, FrequencyPrintedWithTheAverageAndTopTwoLine) {
    auto& m = *session->formMain;
    auto& w = session->analysisWindows;
    chooseMenu(m.menuAnalysis, m.menuAnalysisFrequency);
    printThrough(w.PrintResults,
               [&] { click(w.Analysis->buttonDoAnalysis(2)); },
               [&] {
                   tabulon::PrintResults& dialog = *w.PrintResults;
                   click(dialog.checkBoxTopTwo);
                   EXPECT_TRUE(host->widgetOf(dialog.frameTopTwoBox)->isVisible());
                   expectControlsInsideWindow(*host, dialog);
                   // The panel's four row labels: each shows its caption on one line inside its
                   // border, a clear gap lies between them, and the last ends well above the
                   // window's bottom edge.
                   const QWidget* client = window(dialog)->client();
                   QRect previous;
                   for (const forms::Label* row : {&dialog.labelTopTwoSingle, &dialog.labelTopTwoRating,
                                                   &dialog.labelTopTwoScroll, &dialog.labelTopTwoDual}) {
                       auto* label = qobject_cast<QLabel*>(host->widgetOf(*row));
                       ASSERT_NE(label, nullptr);
                       const QRect r(label->mapTo(client, QPoint(0, 0)), label->size());
                       EXPECT_LE(label->fontMetrics().height(), label->contentsRect().height()) << row->caption();
                       EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width())
                           << row->caption();
                       if (!previous.isNull()) {
                           EXPECT_GE(r.top() - (previous.bottom() + 1), 4) << row->caption();
                       }
                       previous = r;
                   }
                   EXPECT_GE(client->height() - (previous.bottom() + 1), 8);
                   click(dialog.radioButtonRating(2));
                   saveScreenshot(window(dialog), "tabulon_walk_print_frequency_top_two");
                   click(dialog.buttonOK);
               });
    EXPECT_EQ(session->analysis.includeTopTwo, -1);
    const std::vector<std::string> printed = printouts();
    ASSERT_EQ(printed.size(), 1u);
    // Service: answers 2, 2, 3, 4, 5 of five respondents; the last two answers are 4 and 5.
    EXPECT_NE(printed[0].find("[Ave = 03.20] [Sat. = 40.00%]"), std::string::npos) << printed[0];
}

TEST_F(AnalysisWalkTest, RankingAndMultiFieldPreviews) {
    auto& m = *session->formMain;
    auto& w = session->analysisWindows;
    chooseMenu(m.menuAnalysis, m.menuAnalysisRanking);
    ASSERT_TRUE(w.Analysis.isLoaded());
    pick(0);
    click(w.Analysis->buttonDoAnalysis(0));
    const std::string ranking = previewText();
    EXPECT_NE(ranking.find("    6-1 Tea        0   0.00%     4 100.00%     0   0.00%"), std::string::npos) << ranking;
    EXPECT_NE(ranking.find("    6-3 Juice      4 100.00%     0   0.00%     0   0.00%"), std::string::npos) << ranking;
    saveScreenshot(window(*w.DispFreq), "tabulon_walk_ranking_preview");
    click(w.DispFreq->buttonDismiss);
    click(w.DispAnal->buttonCancel);

    click(w.Analysis->radioButtonAnalysis(6));
    tabulon::Analysis& a = *w.Analysis;
    ASSERT_EQ(a.listBoxQuestionsSelected.listCount(), 1);
    EXPECT_EQ(a.listBoxQuestionsSelected.list(0), "7 - Split (Min = 0 to Max = 100)");
    pick(0);
    EXPECT_EQ(a.textBoxQQInterval(1).text(), "101");
    boxes.answerBox("Maximum groups must be 101 or less.", "OK");
    auto* interval = qobject_cast<QLineEdit*>(host->widgetOf(a.textBoxQQInterval(1)));
    ASSERT_NE(interval, nullptr);
    interval->selectAll();
    QTest::keyClicks(interval, "150");
    QCoreApplication::processEvents();
    EXPECT_TRUE(boxes.allDone());
    EXPECT_EQ(interval->text().toStdString(), "101");
    interval->selectAll();
    QTest::keyClicks(interval, "4");
    click(a.buttonDoAnalysis(0));
    const std::string groups = previewText();
    EXPECT_NE(groups.find(" 0 to 25                        4 100.00%        4 100.00%"), std::string::npos) << groups;
    EXPECT_NE(groups.find(" 26 to 50 "), std::string::npos) << groups;
    saveScreenshot(window(*w.DispFreq), "tabulon_walk_multifield_preview");
    click(w.DispFreq->buttonDismiss);
    click(w.DispAnal->buttonCancel);
    click(a.buttonClose);
}

// A frequency drawn as a chart from the set-up window, stepped through its questions, printed
// through the chart's print options, then copied to the clipboard; closing it leads to the chooser.
TEST_F(AnalysisWalkTest, FrequencyChartSteppedPrintedAndCopied) {
    auto& m = *session->formMain;
    auto& w = session->analysisWindows;
    chooseMenu(m.menuAnalysis, m.menuAnalysisFrequency);
    tabulon::GraphWIN& g = drawChart();
    EXPECT_FALSE(window(*w.Analysis)->isVisible());
    EXPECT_EQ(window(g)->windowTitle().toStdString(), "Frequency Analysis Graph");
    const std::string first = g.labelCurrentQuestionNumber.caption();
    click(g.buttonGraphNext);
    EXPECT_NE(g.labelCurrentQuestionNumber.caption(), first);
    click(g.buttonGraphPrevious);
    EXPECT_EQ(g.labelCurrentQuestionNumber.caption(), first);
    saveScreenshot(window(g), "tabulon_walk_frequency_chart");

    printChart(g, [&] {
        EXPECT_EQ(window(*w.PrintGraph)->windowTitle().toStdString(), "Graph Print Options");
        click(w.PrintGraph->radioButtonDestination(5));
    });
    EXPECT_EQ(printouts().size(), 1u);

    QApplication::clipboard()->clear();
    whileModal([&] { return w.PrintGraph.isLoaded() && w.PrintGraph->visible(); },
               [&] { click(g.buttonPrintGraph); },
               [&] {
                   click(w.PrintGraph->radioButtonDestination(4));
                   click(w.PrintGraph->buttonPrintGraphOk);
               });
    EXPECT_FALSE(QApplication::clipboard()->image().isNull());
    EXPECT_EQ(printouts().size(), 1u);

    click(g.buttonClose);
    ASSERT_TRUE(w.DispAnal.isLoaded());
    click(w.DispAnal->buttonCancel);
    EXPECT_TRUE(window(*w.Analysis)->isVisible());
}

// Without a printer each printout is a PDF file of its own, named after the survey and what it
// holds, whatever was printed before it: the tables, the frequency report, the chart and both
// verbatim reports.
TEST_F(AnalysisWalkTest, EachPrintoutIsNamedAfterTheSurveyAndWhatItHolds) {
    auto& m = *session->formMain;
    auto& w = session->analysisWindows;
    std::vector<std::string> expected;
    const auto newFile = [&](const std::string& name) {
        expected.push_back(name);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(printoutNames(), expected) << "after " << name;
    };

    chooseMenu(m.menuAnalysis, m.menuAnalysisBanner);
    pick(0);
    pick(1);
    printThrough(w.PrintTables, [&] { click(w.Analysis->buttonDoAnalysis(2)); },
                 [&] { click(w.PrintTables->buttonPrintOk); });
    newFile("Walk report.pdf");
    click(w.Analysis->buttonClose);

    chooseMenu(m.menuAnalysis, m.menuAnalysisFrequency);
    printThrough(w.PrintResults, [&] { click(w.Analysis->buttonDoAnalysis(2)); },
                 [&] { click(w.PrintResults->buttonOK); });
    newFile("Walk frequency report.pdf");

    tabulon::GraphWIN& g = drawChart();
    printChart(g);
    newFile("Walk chart.pdf");
    click(g.buttonClose);
    click(w.DispAnal->buttonCancel);
    click(w.Analysis->buttonClose);

    printThrough(w.PrintVerbatim, [&] { chooseMenu(m.menuPrint, m.menuPrintComments); },
                 [&] { click(w.PrintVerbatim->buttonOK); });
    newFile("Walk comments.pdf");

    printThrough(w.PrintVerbatim, [&] { chooseMenu(m.menuPrint, m.menuPrintOpenEnd); },
                 [&] {
                     selectRemarks(*w.PrintVerbatim);
                     click(w.PrintVerbatim->buttonOK);
                 });
    newFile("Walk open-ended answers.pdf");
    EXPECT_TRUE(window(m)->isVisible());
}

// Print > Respondents without a printer writes a file per respondent and says once, at the end,
// in which folder and how many.
TEST_F(AnalysisWalkTest, PrintRespondentsSaysOnceWhereItsFilesWent) {
    auto& m = *session->formMain;
    boxes.answerBox("The printouts were written to 5 files in the folder", "OK", "tabulon_walk_respondents_printed");
    whileModal([&] { return session->PrintSurvey.isLoaded() && session->PrintSurvey->visible(); },
               [&] { chooseMenu(m.menuPrint, m.menuPrintRespondents); },
               [&] {
                   EXPECT_EQ(window(*session->PrintSurvey)->windowTitle().toStdString(), "Print Respondents");
                   click(session->PrintSurvey->buttonOK);
               });
    EXPECT_TRUE(boxes.allDone());
    ASSERT_EQ(boxes.boxTexts.size(), 1u);
    const std::string documents = (fs::path(folder) / "Documents").string();
    EXPECT_NE(boxes.boxTexts[0].find(documents), std::string::npos) << boxes.boxTexts[0];
    EXPECT_EQ(printoutNames(), (std::vector<std::string>{"Walk respondent 1.pdf", "Walk respondent 2.pdf",
                                                         "Walk respondent 3.pdf", "Walk respondent 4.pdf",
                                                         "Walk respondent 5.pdf"}));
    EXPECT_FALSE(session->Status.isLoaded());
    EXPECT_TRUE(window(m)->actionOf(m.menuPrint)->isEnabled());
}

// A printed chart keeps the page margins every report keeps: with no print dialog shown yet in
// the run, 1 inch at the top, 3/4 inch at the sides and 1/2 inch at the bottom. Its border and
// axis texts no longer sit at the paper's edges.
TEST_F(AnalysisWalkTest, APrintedChartStaysInsideThePageMargins) {
    auto& m = *session->formMain;
    auto& w = session->analysisWindows;
    chooseMenu(m.menuAnalysis, m.menuAnalysisFrequency);
    tabulon::GraphWIN& g = drawChart();
    printChart(g, [&] { click(w.PrintGraph->radioButtonGraphOption(3)); });   // colour with border
    const std::string pdf = (fs::path(folder) / "Documents" / "Walk chart.pdf").string();
    ASSERT_TRUE(fs::exists(pdf));
    const QRect ink = inkOnFirstPage(pdf, folder);
    ASSERT_FALSE(ink.isEmpty());
    // Letter paper, 612 x 792 points; one point of rounding either way.
    EXPECT_GE(ink.left(), 54 - 2);
    EXPECT_LE(ink.right(), 612 - 54 + 1);
    EXPECT_GE(ink.top(), 72 - 2);
    EXPECT_LE(ink.bottom(), 792 - 36 + 1);
    // The chart still spans the width between the margins.
    EXPECT_GE(ink.width(), 504 - 6);
    QImage page(QString::fromStdString(folder + "/ink.pgm"));
    page.save(QString::fromStdString(qt_test::screenshotFile("tabulon_walk_printed_chart")));
    click(g.buttonClose);
    click(w.DispAnal->buttonCancel);
}

// Print options cancelled before counting: nothing is printed, the user stays in the set-up
// window, which can start again at once.
TEST_F(AnalysisWalkTest, CancelledPrintOptionsPrintNothingAndLeaveTheSetUpWindowUsable) {
    auto& m = *session->formMain;
    auto& w = session->analysisWindows;
    chooseMenu(m.menuAnalysis, m.menuAnalysisBanner);
    pick(0);
    pick(1);
    whileModal([&] { return w.PrintTables.isLoaded() && w.PrintTables->visible(); },
               [&] { click(w.Analysis->buttonDoAnalysis(2)); },
               [&] { click(w.PrintTables->buttonPrintCancel); });
    EXPECT_TRUE(printouts().empty());
    EXPECT_FALSE(session->Status.isLoaded());
    ASSERT_TRUE(window(*w.Analysis)->isVisible());
    EXPECT_TRUE(host->widgetOf(w.Analysis->buttonDoAnalysis(0))->isEnabled());
    click(w.Analysis->buttonDoAnalysis(0));
    ASSERT_TRUE(w.DispFreq.isLoaded());
    EXPECT_NE(previewText().find("Matches of Q# 2 crossed by Q# 3"), std::string::npos) << previewText();
}

// The other printed tables from the set-up window: a cross table of three questions, a ranking
// and a multi-field table, each after the table print options.
TEST_F(AnalysisWalkTest, CrossTableRankingAndMultiFieldTablesPrinted) {
    auto& m = *session->formMain;
    auto& w = session->analysisWindows;
    chooseMenu(m.menuAnalysis, m.menuAnalysisCrossTabs);
    const auto printTables = [&] {
        printThrough(w.PrintTables,
                   [&] { click(w.Analysis->buttonDoAnalysis(2)); },
                   [&] { click(w.PrintTables->buttonPrintOk); });
        EXPECT_TRUE(boxes.allDone());
    };
    pick(0);
    pick(1);
    pick(2);
    printTables();
    click(w.Analysis->radioButtonAnalysis(5));
    pick(0);
    printTables();
    click(w.Analysis->radioButtonAnalysis(6));
    pick(0);
    auto* interval = qobject_cast<QLineEdit*>(host->widgetOf(w.Analysis->textBoxQQInterval(1)));
    interval->selectAll();
    QTest::keyClicks(interval, "4");
    printTables();
    const std::vector<std::string> printed = printouts();
    ASSERT_EQ(printed.size(), 3u);
    std::string all;
    for (const std::string& p : printed) all += p;
    EXPECT_NE(all.find("Respondents Answered Question # 2 and 4 and 5"), std::string::npos) << all;
    EXPECT_NE(all.find("Ranked"), std::string::npos) << all;
    EXPECT_NE(all.find("0 to 25"), std::string::npos) << all;
}

// Comments: keywords typed, saved to a keyword file, cleared and got back through the file-open
// dialog; the preview of their counts, then a chart and back to the keyword window.
TEST_F(AnalysisWalkTest, CommentKeywordsTypedSavedGotBackPreviewedAndCharted) {
    auto& m = *session->formMain;
    auto& w = session->analysisWindows;
    chooseMenu(m.menuAnalysis, m.menuAnalysisComments);
    ASSERT_TRUE(session->keywordChart.AnalOpen.isLoaded());
    tabulon::AnalOpen& k = *session->keywordChart.AnalOpen;
    ASSERT_NE(window(k), nullptr);
    EXPECT_TRUE(window(k)->isVisible());
    EXPECT_EQ(window(k)->windowTitle().toStdString(), "Analysis of Comment Responses");
    auto* newKeyword = qobject_cast<QLineEdit*>(host->widgetOf(k.textBoxAddKeyword));
    ASSERT_NE(newKeyword, nullptr);
    for (const char* word : {"respondent 3", "Comment"}) {
        newKeyword->setFocus();
        QTest::keyClicks(newKeyword, word);
        click(k.buttonAddKeyword);
        EXPECT_EQ(k.textBoxAddKeyword.text(), "");
    }
    ASSERT_EQ(k.keywordList(), (std::vector<std::string>{"respondent 3", "Comment"}));

    // Save Keywords proposes the survey's keyword file; OK writes it.
    click(k.buttonSaveKeywords);
    const std::string keyFile = sdb.substr(0, sdb.size() - 4) + ".Key";
    EXPECT_EQ(k.textBoxFileName.text(), keyFile);
    saveScreenshot(window(k), "tabulon_walk_keyword_save");
    click(k.buttonOkSaveFile);
    ASSERT_TRUE(fs::exists(keyFile));
    EXPECT_FALSE(host->widgetOf(k.buttonOkSaveFile)->isVisible());

    click(k.buttonClearKeywords);
    EXPECT_TRUE(k.keywordList().empty());
    whileModal([&] { return session->formOpenfile.isLoaded() && session->formOpenfile->visible(); },
               [&] { click(k.buttonGetKeywords); },
               [&] {
                   core::formOpenfile& d = *session->formOpenfile;
                   EXPECT_EQ(window(d)->windowTitle().toStdString(), "Select a Keyword File");
                   expectControlsInsideWindow(*host, d);
                   saveScreenshot(window(d), "tabulon_walk_keyword_get");
                   // The survey's folder and the pattern typed, OK; then the file clicked, OK.
                   auto* name = qobject_cast<QLineEdit*>(host->widgetOf(d.TextBox));
                   ASSERT_NE(name, nullptr);
                   name->selectAll();
                   QTest::keyClicks(name, QString::fromStdString(folder + "/*.Key"));
                   click(d.DlgButton(0));
                   auto* files = qobject_cast<QListWidget*>(host->widgetOf(d.FileListBox));
                   ASSERT_NE(files, nullptr);
                   const QList<QListWidgetItem*> found = files->findItems(QStringLiteral("Walk.Key"), Qt::MatchExactly);
                   ASSERT_EQ(found.size(), 1) << d.PathSpec.caption();
                   QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualItemRect(found.front()).center());
                   QCoreApplication::processEvents();
                   EXPECT_EQ(d.TextBox.text(), "Walk.Key");
                   click(d.DlgButton(0));
                   if (session->formOpenfile.isLoaded() && session->formOpenfile->visible()) {
                       ADD_FAILURE() << "the file-open dialog stays open: " << d.PathSpec.caption() << " | " << d.TextBox.text();
                       click(d.DlgButton(1));
                   }
               });
    ASSERT_EQ(k.keywordList().size(), 2u);
    EXPECT_EQ(k.listBoxKeywords(1).listCount(), 2);

    // A keyword clicked in the sorted list is the one changed and deleted.
    ASSERT_TRUE(host->widgetOf(k.listBoxKeywords(1))->isVisible());
    const auto clickKeyword = [&](const char* text) { clickListLine(k.listBoxKeywords(1), text); };
    clickKeyword("respondent 3");
    EXPECT_EQ(k.textBoxAddKeyword.text(), "respondent 3");
    newKeyword->selectAll();
    QTest::keyClicks(newKeyword, "Zebra");
    click(k.buttonModifyKeyword);
    EXPECT_EQ(k.keywordList(), (std::vector<std::string>{"Comment", "Zebra"}));
    clickKeyword("Comment");
    click(k.buttonDeleteKeyword);
    EXPECT_EQ(k.keywordList(), (std::vector<std::string>{"Zebra"}));
    newKeyword->selectAll();
    QTest::keyClicks(newKeyword, "respondent 3");
    click(k.buttonAddKeyword);
    newKeyword->setFocus();
    QTest::keyClicks(newKeyword, "Comment");
    click(k.buttonAddKeyword);
    clickKeyword("Zebra");
    click(k.buttonDeleteKeyword);
    ASSERT_EQ(k.keywordList().size(), 2u);

    click(k.buttonDoAnalysis(0));
    ASSERT_TRUE(w.DispFreq.isLoaded());
    EXPECT_FALSE(window(k)->isVisible());
    const std::string counts = previewText();
    EXPECT_NE(counts.find("    1-1     4  80.00% Comment"), std::string::npos) << counts;
    EXPECT_NE(counts.find("    1-2     1  20.00% respondent 3"), std::string::npos) << counts;
    saveScreenshot(window(*w.DispFreq), "tabulon_walk_keyword_preview");
    click(w.DispFreq->buttonDismiss);
    ASSERT_TRUE(w.DispAnal.isLoaded());

    click(w.DispAnal->buttonDoAnalysis(1));
    ASSERT_TRUE(session->keywordChart.GraphWIN.isLoaded());
    tabulon::GraphWIN& g = *session->keywordChart.GraphWIN;
    EXPECT_TRUE(window(g)->isVisible());
    EXPECT_EQ(window(g)->windowTitle().toStdString(), "Comment Frequency Analysis Graph");
    saveScreenshot(window(g), "tabulon_walk_keyword_chart");
    click(g.buttonClose);
    ASSERT_TRUE(w.DispAnal.isLoaded());
    click(w.DispAnal->buttonCancel);
    EXPECT_TRUE(window(k)->isVisible());
    click(k.buttonClose);
    EXPECT_FALSE(session->keywordChart.AnalOpen.isLoaded());
    EXPECT_TRUE(window(m)->isVisible());
}

// Open-ended answers: a question chosen, its keywords built from the answers and printed as a
// keyword report; then the answers themselves printed by Print > Verbatim > Open Ended.
TEST_F(AnalysisWalkTest, OpenEndedKeywordsBuiltAndPrintedThenTheAnswersPrinted) {
    auto& m = *session->formMain;
    auto& w = session->analysisWindows;
    chooseMenu(m.menuAnalysis, m.menuAnalysisOpenEnd);
    ASSERT_TRUE(session->keywordChart.AnalOpen.isLoaded());
    tabulon::AnalOpen& k = *session->keywordChart.AnalOpen;
    EXPECT_EQ(window(k)->windowTitle().toStdString(), "Analysis of Open Ended Responses");
    clickListLine(k.listBoxQuestionsAvailable, "8 - Remarks", true);
    ASSERT_EQ(k.listBoxQuestionsSelected.listCount(), 1);
    click(k.buttonBuildKeywords);
    const std::vector<std::string> built = k.keywordList();
    EXPECT_NE(std::find(built.begin(), built.end(), "Remark"), built.end());
    saveScreenshot(window(k), "tabulon_walk_open_ended_built");

    printThrough(w.PrintResults,
               [&] { click(k.buttonDoAnalysis(2)); },
               [&] {
                   tabulon::PrintResults& dialog = *w.PrintResults;
                   // A keyword report keeps the range it was given.
                   EXPECT_FALSE(host->widgetOf(dialog.textBoxPrntstart)->isEnabled());
                   EXPECT_FALSE(host->widgetOf(dialog.textBoxPrntstop)->isEnabled());
                   saveScreenshot(window(dialog), "tabulon_walk_print_keywords");
                   click(dialog.buttonOK);
               });
    std::vector<std::string> printed = printouts();
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_NE(printed[0].find("Any remarks?"), std::string::npos) << printed[0];
    EXPECT_NE(lineWith(printed[0], "% Remark").find("14.29%"), std::string::npos) << printed[0];
    EXPECT_TRUE(window(k)->isVisible());
    EXPECT_TRUE(window(m)->actionOf(m.menuAnalysis)->isVisible());   // the menus are back after printing
    EXPECT_FALSE(session->Status.isLoaded());
    click(k.buttonClose);
    EXPECT_TRUE(window(m)->isVisible());

    printThrough(w.PrintVerbatim,
               [&] { chooseMenu(m.menuPrint, m.menuPrintOpenEnd); },
               [&] {
                   tabulon::PrintVerbatim& dialog = *w.PrintVerbatim;
                   EXPECT_EQ(window(dialog)->windowTitle().toStdString(), "Print Open Ended Responses");
                   selectRemarks(dialog);
                   EXPECT_EQ(dialog.listBoxQuestionsSelected.listCount(), 1);
                   expectControlsInsideWindow(*host, dialog);
                   saveScreenshot(window(dialog), "tabulon_walk_print_open_ended");
                   click(dialog.buttonOK);
               });
    printed = printouts();
    ASSERT_EQ(printed.size(), 2u);
    const std::string& answers = printed[0].find("Remark number 1") != std::string::npos ? printed[0] : printed[1];
    for (const char* text : {"Remark number 1 with a few words", "Remark number 4 with a few words"})
        EXPECT_NE(answers.find(text), std::string::npos) << answers;
    EXPECT_TRUE(window(m)->actionOf(m.menuAnalysis)->isVisible());
}

// Another copy of the program stores a respondent: opening the Analysis menu shows the new count.
TEST_F(AnalysisWalkTest, TheAnalysisMenuShowsRespondentsStoredByAnotherCopy) {
    auto& m = *session->formMain;
    EXPECT_EQ(m.labelRespondentCount.caption(), "5 Respondents");
    {
        forms::TestHost otherHost;
        tabulon::Session other(otherHost);
        other.commandLine = sdb;
        other.programFolder = folder;
        tabulon::start(other);
        ASSERT_EQ(other.surveyHeader.respondentCount, 5);
        other.answers.clearAnswers();
        other.answers.chosenAnswers[2] = 1;
        ASSERT_TRUE(core::appendRespondent(other).stored);
    }
    EXPECT_EQ(m.labelRespondentCount.caption(), "5 Respondents");
    dropDown(window(m)->actionOf(m.menuAnalysis));
    EXPECT_EQ(m.labelRespondentCount.caption(), "6 Respondents");
}

// Show Question of both set-up windows shows the highlighted question in the review window,
// which the user closes again.
TEST_F(AnalysisWalkTest, ShowQuestionFromBothSetUpWindows) {
    auto& m = *session->formMain;
    const auto showAndClose = [&](const forms::Control& button, const std::string& expectedQuestion) {
        bool shown = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (shown || !session->review.Questions.isLoaded() || !session->review.Questions->visible()) return;
            shown = true;
            tabulon::Questions& q = *session->review.Questions;
            EXPECT_EQ(q.comboBoxQuestion.text().rfind(expectedQuestion, 0), 0u) << q.comboBoxQuestion.text();
            expectControlsInsideWindow(*host, q);
            click(q.buttonClose);
        });
        poll.start(20);
        click(button);
        EXPECT_TRUE(shown);
        EXPECT_FALSE(session->review.Questions.isLoaded());
    };
    chooseMenu(m.menuAnalysis, m.menuAnalysisCrossTabs);
    pick(1);
    showAndClose(session->analysisWindows.Analysis->buttonShowQuestion, "4");
    click(session->analysisWindows.Analysis->buttonClose);
    chooseMenu(m.menuAnalysis, m.menuAnalysisOpenEnd);
    showAndClose(session->keywordChart.AnalOpen->buttonShowQuestion, "2");
}

// Open Ended after Comments: the keyword window still open from the comments is set up for the
// open texts, so a question is chosen with Select, shown, reset, and the keywords built from it.
TEST_F(AnalysisWalkTest, OpenEndedAfterCommentsChoosesQuestionsWithTheButtons) {
    auto& m = *session->formMain;
    chooseMenu(m.menuAnalysis, m.menuAnalysisComments);
    ASSERT_TRUE(session->keywordChart.AnalOpen.isLoaded());
    EXPECT_FALSE(host->widgetOf(session->keywordChart.AnalOpen->buttonSelectQuestion)->isEnabled());
    chooseMenu(m.menuAnalysis, m.menuAnalysisOpenEnd);
    ASSERT_TRUE(session->keywordChart.AnalOpen.isLoaded());
    tabulon::AnalOpen& k = *session->keywordChart.AnalOpen;
    EXPECT_EQ(window(k)->windowTitle().toStdString(), "Analysis of Open Ended Responses");
    for (const forms::CommandButton* b : {&k.buttonSelectQuestion, &k.buttonShowQuestion, &k.buttonClearQSelected})
        EXPECT_TRUE(host->widgetOf(*b)->isEnabled()) << b->displayName();
    clickListLine(k.listBoxQuestionsAvailable, "8 - Remarks");
    click(k.buttonSelectQuestion);
    click(k.buttonSelectQuestion);
    ASSERT_EQ(k.listBoxQuestionsSelected.listCount(), 2);
    click(k.buttonClearQSelected);
    EXPECT_EQ(k.listBoxQuestionsSelected.listCount(), 0);
    click(k.buttonSelectQuestion);
    ASSERT_EQ(k.listBoxQuestionsSelected.listCount(), 1);
    EXPECT_EQ(k.listBoxQuestionsSelected.list(0), "8 - Remarks");
    click(k.buttonBuildKeywords);
    const std::vector<std::string> built = k.keywordList();
    EXPECT_NE(std::find(built.begin(), built.end(), "Remark"), built.end());
    EXPECT_TRUE(boxes.boxTexts.empty()) << boxes.boxTexts.front();
    expectControlsInsideWindow(*host, k);
    saveScreenshot(window(k), "tabulon_walk_open_ended_after_comments");
}

// The keyword window stays open beside the main window, and so does a chart started from it:
// Close Survey closes both (and leaves no output chooser behind), and the main window shows no
// survey.
TEST_F(AnalysisWalkTest, CloseSurveyClosesTheKeywordAndChartWindows) {
    auto& m = *session->formMain;
    chooseMenu(m.menuAnalysis, m.menuAnalysisOpenEnd);
    ASSERT_TRUE(session->keywordChart.AnalOpen.isLoaded());
    tabulon::AnalOpen& k = *session->keywordChart.AnalOpen;
    clickListLine(k.listBoxQuestionsAvailable, "8 - Remarks", true);
    click(k.buttonBuildKeywords);
    ASSERT_GE(k.keywordList().size(), 2u);
    click(k.buttonDoAnalysis(1));
    ASSERT_TRUE(session->keywordChart.GraphWIN.isLoaded());
    qtui::FormWindow* chart = window(*session->keywordChart.GraphWIN);
    ASSERT_TRUE(chart != nullptr && chart->isVisible());
    ASSERT_TRUE(window(m)->isVisible());

    chooseMenu(m.menuFile, m.menuCloseFile);
    EXPECT_EQ(m.labelRespondentCount.caption(), "");
    EXPECT_FALSE(session->keywordChart.GraphWIN.isLoaded());
    EXPECT_FALSE(session->keywordChart.AnalOpen.isLoaded());
    EXPECT_FALSE(session->analysisWindows.DispAnal.isLoaded()) << "no output chooser for a closed survey";
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible()) {
            EXPECT_EQ(top, window(m)) << top->windowTitle().toStdString();
        }
    }
    EXPECT_TRUE(boxes.boxTexts.empty());
    saveScreenshot(window(m), "tabulon_walk_closed_under_the_chart");
}

// Reset Survey with the keyword analysis previewed: the preview and the keyword window close with
// the responses they counted.
TEST_F(AnalysisWalkTest, ResetSurveyClosesThePreviewAndTheKeywordWindow) {
    auto& m = *session->formMain;
    auto& w = session->analysisWindows;
    chooseMenu(m.menuAnalysis, m.menuAnalysisComments);
    ASSERT_TRUE(session->keywordChart.AnalOpen.isLoaded());
    session->keywordChart.AnalOpen->setKeywordList({"Comment", "respondent"});
    click(session->keywordChart.AnalOpen->buttonDoAnalysis(0));
    ASSERT_TRUE(w.DispFreq.isLoaded());
    ASSERT_TRUE(window(*w.DispFreq)->isVisible());

    boxes.answerBox("Click on OK to delete all", "OK");
    boxes.answerBox("Confirm deleting all respondents", "OK");
    chooseMenu(m.menuEdit, m.menuResetSurvey);
    EXPECT_TRUE(boxes.allDone());
    EXPECT_EQ(m.labelRespondentCount.caption(), "0 Respondents");
    EXPECT_FALSE(w.DispFreq.isLoaded());
    EXPECT_FALSE(w.DispAnal.isLoaded());
    EXPECT_FALSE(session->keywordChart.AnalOpen.isLoaded());
    EXPECT_TRUE(window(m)->isVisible());
}

// Reset Survey whose reopen of the emptied files the user gives up (once the count 0 is written a
// folder takes the text store's name, so the new text store can neither take it nor be opened):
// the survey is closed as Close Survey closes it and a message says so, naming the text store that
// still holds the old answer texts.
TEST_F(AnalysisWalkTest, AResetWhoseReopenIsGivenUpClosesTheSurvey) {
    auto& m = *session->formMain;
    qtui::FormWindow* mainWindow = window(m);
    ASSERT_NE(mainWindow, nullptr);
    const std::string tdb = sdb.substr(0, sdb.size() - 4) + ".tdb";
    bool taken = false;
    files::beforeEachOperation([&] {
        if (taken || survey_testing::readSurvey(sdb).header.respondentCount != 0) return;
        taken = true;
        fs::rename(tdb, tdb + ".moved");
        fs::create_directory(tdb);
    });

    boxes.answerBox("Click on OK to delete all", "OK");
    boxes.answerBox("Confirm deleting all respondents", "OK");
    boxes.answerBox("File type access error.", "OK", "tabulon_walk_not_a_plain_file_box");
    boxes.answerBox("File type access error.", "OK");
    boxes.answerBox("could not be opened again, so the survey was closed.", "OK", "tabulon_walk_reset_given_up_box");
    chooseMenu(m.menuEdit, m.menuResetSurvey);
    files::beforeEachOperation({});
    EXPECT_TRUE(taken);
    EXPECT_TRUE(boxes.allDone());
    EXPECT_FALSE(session->sdbOpen() || session->rdbOpen() || session->tdbOpen());
    EXPECT_EQ(mainWindow->windowTitle().toStdString(), "Tabulon Enterprise Edition");
    EXPECT_EQ(m.labelRespondentCount.caption(), "");
    EXPECT_EQ(m.labelQuestionCount.caption(), "");
    EXPECT_FALSE(mainWindow->actionOf(m.menuEdit)->isVisible());
    EXPECT_FALSE(mainWindow->actionOf(m.menuAnalysis)->isVisible());
    EXPECT_TRUE(mainWindow->actionOf(m.menuOpenFile)->isEnabled());
    EXPECT_FALSE(mainWindow->actionOf(m.menuCloseFile)->isEnabled());
    EXPECT_EQ(survey_testing::readSurvey(sdb).header.respondentCount, 0) << "the reset's count stays stored";
    ASSERT_FALSE(boxes.boxTexts.empty());
    EXPECT_EQ(boxes.boxTexts.back().find("were deleted"), std::string::npos);
    EXPECT_NE(boxes.boxTexts.back().find(tdb + " still holds the old answer texts."), std::string::npos);
    saveScreenshot(mainWindow, "tabulon_walk_reset_given_up");
}

// Reset Survey given up once its count 0 is written (the response file cannot be emptied: the
// user answers Cancel to "Internal disk error."): the survey stays open with 0 respondents, and the
// message names both files that still hold old answers, and says that the next open empties them.
TEST_F(AnalysisWalkTest, AResetGivenUpAfterItsCountNamesTheFilesStillHoldingAnswers) {
    auto& m = *session->formMain;
    const std::string rdb = sdb.substr(0, sdb.size() - 4) + ".rdb";
    const std::string tdb = sdb.substr(0, sdb.size() - 4) + ".tdb";
    const std::string rdbBefore = survey_testing::readFileBytes(rdb);
    const std::string tdbBefore = survey_testing::readFileBytes(tdb);
    bool armed = false;
    files::beforeEachOperation([&] {
        if (armed || survey_testing::readSurvey(sdb).header.respondentCount != 0) return;
        armed = true;
        files::injectFailure(2, basic::err::DeviceIO, 50);   // the sync of the count, then the emptying
    });

    boxes.answerBox("Click on OK to delete all", "OK");
    boxes.answerBox("Confirm deleting all respondents", "OK");
    boxes.answerBox("Internal disk error.", "Cancel");
    boxes.answerBox(rdb + " still holds the old answers.", "OK", "tabulon_walk_reset_answers_left_box");
    chooseMenu(m.menuEdit, m.menuResetSurvey);
    files::beforeEachOperation({});
    files::clearInjectedFailures();
    EXPECT_TRUE(armed);
    EXPECT_TRUE(boxes.allDone());
    EXPECT_TRUE(session->sdbOpen() && session->rdbOpen() && session->tdbOpen());
    EXPECT_EQ(m.labelRespondentCount.caption(), "0 Respondents");
    EXPECT_EQ(survey_testing::readSurvey(sdb).header.respondentCount, 0);
    EXPECT_EQ(survey_testing::readFileBytes(rdb), rdbBefore);
    EXPECT_EQ(survey_testing::readFileBytes(tdb), tdbBefore);
    EXPECT_TRUE(window(m)->actionOf(m.menuEdit)->isVisible());
    ASSERT_FALSE(boxes.boxTexts.empty());
    EXPECT_EQ(boxes.boxTexts.back().find("were deleted"), std::string::npos);
    EXPECT_NE(boxes.boxTexts.back().find(tdb + " still holds the old answer texts."), std::string::npos);
}

// Reset Survey whose folder sync after the new text store took the store's name fails until the
// user is asked: "Internal disk error." answered Retry syncs the folder again, and the reset ends
// as a whole one does (no further message, both files emptied, the survey open with 0 respondents).
TEST_F(AnalysisWalkTest, AResetRetriesOnlyTheFailedFolderSyncAndEnds) {
    auto& m = *session->formMain;
    const std::string rdb = sdb.substr(0, sdb.size() - 4) + ".rdb";
    const std::string tdb = sdb.substr(0, sdb.size() - 4) + ".tdb";
    int failures = 0;
    files::beforeEachFolderSync([&] {
        if (failures < 50 && survey_testing::readSurvey(sdb).header.respondentCount == 0) {
            ++failures;
            throw files::fileError(basic::err::DeviceIO);
        }
    });

    boxes.answerBox("Click on OK to delete all", "OK");
    boxes.answerBox("Confirm deleting all respondents", "OK");
    boxes.answerBox("Internal disk error.", "Retry", "tabulon_walk_reset_folder_sync_retry_box");
    chooseMenu(m.menuEdit, m.menuResetSurvey);
    files::beforeEachFolderSync({});
    EXPECT_EQ(failures, 50);
    EXPECT_TRUE(boxes.allDone());
    EXPECT_EQ(boxes.boxTexts.size(), 3u) << "nothing more is said";
    EXPECT_TRUE(session->sdbOpen() && session->rdbOpen() && session->tdbOpen());
    EXPECT_EQ(m.labelRespondentCount.caption(), "0 Respondents");
    EXPECT_EQ(survey_testing::readFileBytes(rdb), "");
    EXPECT_EQ(survey_testing::readFileBytes(tdb), core::tdbHeaderText(core::Program::Tabulon));
    EXPECT_FALSE(fs::exists(sdb.substr(0, sdb.size() - 4) + ".tdw"));
    saveScreenshot(window(m), "tabulon_walk_reset_after_folder_sync_retry");
}

// Keys, double clicks and close boxes as a user uses them: a question picked by a double click,
// the preview started with its access key, the preview and the chooser closed by their close
// boxes, the preview made too small and set back to its least size.
TEST_F(AnalysisWalkTest, KeysDoubleClicksAndCloseBoxes) {
    auto& m = *session->formMain;
    auto& w = session->analysisWindows;
    chooseMenu(m.menuAnalysis, m.menuAnalysisBanner);
    ASSERT_TRUE(w.Analysis.isLoaded());
    tabulon::Analysis& a = *w.Analysis;
    auto* list = qobject_cast<QListWidget*>(host->widgetOf(a.listBoxQuestionsSelected));
    ASSERT_NE(list, nullptr);
    for (int row : {1, 0}) {
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(a.labelSelected(1).caption(), "3");
    EXPECT_EQ(a.labelSelected(2).caption(), "2");
    QTest::keyClick(window(a), Qt::Key_V, Qt::AltModifier);
    QCoreApplication::processEvents();
    ASSERT_TRUE(w.DispFreq.isLoaded());
    qtui::FormWindow* preview = window(*w.DispFreq);
    EXPECT_EQ(preview->windowTitle().toStdString(), "Banner Analysis Results");
    EXPECT_NE(previewText().find("Matches of Q# 3 crossed by Q# 2"), std::string::npos) << previewText();

    // Copy Selected Text is offered once text is selected with the keyboard, and copies just that.
    auto* report = qobject_cast<QTextEdit*>(host->widgetOf(w.DispFreq->textBoxReportAnalysis));
    ASSERT_NE(report, nullptr);
    QAction* edit = preview->actionOf(w.DispFreq->menuEdit);
    QAction* copySelected = preview->actionOf(w.DispFreq->menuCopyText);
    ASSERT_TRUE(edit && copySelected);
    report->setFocus();
    QTest::keyClick(report, Qt::Key_Home, Qt::ControlModifier);
    dropDown(edit);
    EXPECT_FALSE(copySelected->isEnabled());
    QTest::keyClick(report, Qt::Key_End, Qt::ShiftModifier);
    QCoreApplication::processEvents();
    dropDown(edit);
    ASSERT_TRUE(copySelected->isEnabled());
    copySelected->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "5 Eligible Respondents");

    preview->windowHandle()->resize(100, 80);   // as the window system resizes it
    QCoreApplication::processEvents();
    const double twip = 1.0 / host->pixelsPerTwip();
    EXPECT_GE(w.DispFreq->width(), 4500);
    EXPECT_GE(w.DispFreq->height(), 3675);
    QWidget* box = host->widgetOf(w.DispFreq->textBoxReportAnalysis);
    EXPECT_NEAR(box->width() * twip, w.DispFreq->scaleWidth(), 2 * twip);
    expectControlsInsideWindow(*host, *w.DispFreq);
    saveScreenshot(preview, "tabulon_walk_preview_smallest");

    preview->close();
    QCoreApplication::processEvents();
    ASSERT_TRUE(w.DispAnal.isLoaded());
    EXPECT_FALSE(w.DispFreq.isLoaded());
    window(*w.DispAnal)->close();
    QCoreApplication::processEvents();
    EXPECT_FALSE(w.DispAnal.isLoaded());
    EXPECT_TRUE(window(a)->isVisible());
    EXPECT_EQ(session->analysis.analysisActive, 1);
    window(a)->close();
    QCoreApplication::processEvents();
    EXPECT_FALSE(w.Analysis.isLoaded());
    EXPECT_TRUE(window(m)->isVisible());
}

// The main window without a survey: File > Open Survey through the file-open dialog, the
// survey's caption and counts, Edit > Reset with both confirmations (the files emptied), the
// analysis commands then refused, File > Close Survey back to the start.
TEST(AnalysisWalkMainWindow, OpenResetRefuseAndCloseThroughTheMenus) {
    const std::string folder = freshFolder("qt_tabulon_tests", "walk_main_window");
    const std::string sdb = writeSurvey(folder);
    forms::QtHost host;
    User boxes;
    {
        tabulon::Session session(host);
        session.programFolder = folder;
        tabulon::start(session);
        QCoreApplication::processEvents();
        auto& m = *session.formMain;
        qtui::FormWindow* mainWindow = host.windowOf(m);
        ASSERT_NE(mainWindow, nullptr);
        EXPECT_EQ(mainWindow->windowTitle().toStdString(), "Tabulon Enterprise Edition");
        EXPECT_FALSE(mainWindow->actionOf(m.menuAnalysis)->isVisible());
        EXPECT_FALSE(mainWindow->actionOf(m.menuCloseFile)->isEnabled());

        bool chosen = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (chosen || !session.formOpenfile.isLoaded() || !session.formOpenfile->visible()) return;
            chosen = true;
            core::formOpenfile& d = *session.formOpenfile;
            auto* name = qobject_cast<QLineEdit*>(host.widgetOf(d.TextBox));
            name->selectAll();
            QTest::keyClicks(name, QString::fromStdString(folder + "/*.sdb"));
            QTest::mouseClick(host.widgetOf(d.DlgButton(0)), Qt::LeftButton);
            QCoreApplication::processEvents();
            auto* files = qobject_cast<QListWidget*>(host.widgetOf(d.FileListBox));
            const QList<QListWidgetItem*> found = files->findItems(QStringLiteral("Walk.sdb"), Qt::MatchExactly);
            if (found.size() != 1) {
                ADD_FAILURE() << "Walk.sdb is not listed in " << d.PathSpec.caption();
                QTest::mouseClick(host.widgetOf(d.DlgButton(1)), Qt::LeftButton);
                return;
            }
            QTest::mouseDClick(files->viewport(), Qt::LeftButton, {}, files->visualItemRect(found.front()).center());
        });
        poll.start(20);
        dropDown(mainWindow->actionOf(m.menuFile));
        mainWindow->actionOf(m.menuOpenFile)->trigger();
        QCoreApplication::processEvents();
        ASSERT_TRUE(chosen);
        EXPECT_EQ(mainWindow->windowTitle().toStdString(), "All question types " + sdb);
        EXPECT_EQ(m.labelRespondentCount.caption(), "5 Respondents");
        EXPECT_EQ(m.labelQuestionCount.caption(), "9 Questions");
        EXPECT_TRUE(mainWindow->actionOf(m.menuAnalysis)->isVisible());
        saveScreenshot(mainWindow, "tabulon_walk_main_open");

        // Dragging the border leaves the window at its one size.
        const QSize before = mainWindow->size();
        mainWindow->windowHandle()->resize(before.width() / 2, before.height() / 2);
        QCoreApplication::processEvents();
        EXPECT_EQ(mainWindow->size(), before);
        EXPECT_EQ(m.width(), 12000);
        EXPECT_EQ(m.height(), 8580);

        boxes.answerBox("Click on OK to delete all", "OK");
        boxes.answerBox("Confirm deleting all respondents", "OK");
        dropDown(mainWindow->actionOf(m.menuEdit));
        mainWindow->actionOf(m.menuResetSurvey)->trigger();
        QCoreApplication::processEvents();
        EXPECT_TRUE(boxes.allDone());
        EXPECT_EQ(m.labelRespondentCount.caption(), "0 Respondents");
        const std::string stem = sdb.substr(0, sdb.size() - 4);
        EXPECT_EQ(fs::file_size(stem + ".rdb"), 0u);
        EXPECT_EQ(fs::file_size(stem + ".tdb"), 160u);
        EXPECT_EQ(survey_testing::readSurvey(sdb).header.respondentCount, 0);

        // Every analysis command now says there is nothing to count and opens nothing.
        for (forms::Menu* item : {&m.menuAnalysisFrequency, &m.menuAnalysisBanner, &m.menuAnalysisCrossTabs,
                                  &m.menuAnalysisRanking, &m.menuAnalysisQuantity, &m.menuAnalysisComments,
                                  &m.menuAnalysisOpenEnd}) {
            boxes.answerBox("There are no Responses to display. ", "OK");
            dropDown(mainWindow->actionOf(m.menuAnalysis));
            mainWindow->actionOf(*item)->trigger();
            QCoreApplication::processEvents();
            EXPECT_TRUE(boxes.allDone()) << item->caption();
            EXPECT_FALSE(session.analysisWindows.Analysis.isLoaded()) << item->caption();
            EXPECT_FALSE(session.keywordChart.AnalOpen.isLoaded()) << item->caption();
            EXPECT_TRUE(mainWindow->isVisible());
        }

        dropDown(mainWindow->actionOf(m.menuFile));
        mainWindow->actionOf(m.menuCloseFile)->trigger();
        QCoreApplication::processEvents();
        EXPECT_EQ(mainWindow->windowTitle().toStdString(), "Tabulon Enterprise Edition");
        EXPECT_EQ(m.labelRespondentCount.caption(), "");
        EXPECT_FALSE(mainWindow->actionOf(m.menuAnalysis)->isVisible());
        EXPECT_TRUE(mainWindow->actionOf(m.menuOpenFile)->isEnabled());
        host.closeWindows();
    }
    QCoreApplication::processEvents();
}

// Respondents whose stored references are damaged (a comment or open text past the end of the
// text store or of negative length, answers beyond their question) are walked through every
// keyword and verbatim path; the program keeps running and the sound respondents are counted.
TEST(AnalysisWalkDamaged, DamagedReferencesThroughTheKeywordAndVerbatimPaths) {
    const std::string folder = freshFolder("qt_tabulon_tests", "walk_damaged");
    SurveyBuilder b = SurveyBuilder::allTypes();
    b.addRespondent(SurveyBuilder::allTypesRespondent(1));
    struct Damage { int32_t commentPosition; int16_t commentLength; int32_t textRef; int32_t value; };
    for (const Damage& d : {Damage{1 << 30, 200, 1 << 30, 99}, Damage{170, -5, -7, -3}, Damage{-40, 32767, 0x7FFFFFFF, 1 << 20}}) {
        FixtureRespondent r = SurveyBuilder::allTypesRespondent(2);
        r.rawCommentPosition = d.commentPosition;
        r.rawCommentLength = d.commentLength;
        r.rawTextRefs[8] = d.textRef;
        r.rawValues[2] = d.value;
        r.rawValues[6] = d.value;
        b.addRespondent(r);
    }
    const std::string sdb = b.write(folder, "Damaged");
    const char* home = std::getenv("HOME");
    const std::string oldHome = home ? home : "";
    setenv("HOME", folder.c_str(), 1);
    {
        forms::QtHost host(forms::QtHost::Options{true});
        User boxes;
        {
            tabulon::Session session(host);
            session.commandLine = sdb;
            session.programFolder = folder;
            tabulon::start(session);
            QCoreApplication::processEvents();
            auto& m = *session.formMain;
            EXPECT_EQ(m.labelRespondentCount.caption(), "4 Respondents");
            qtui::FormWindow* mainWindow = host.windowOf(m);
            const auto clickIt = [&](const forms::Control& c) {
                QTest::mouseClick(host.widgetOf(c), Qt::LeftButton);
                QCoreApplication::processEvents();
            };
            for (forms::Menu* item : {&m.menuAnalysisComments, &m.menuAnalysisOpenEnd}) {
                dropDown(mainWindow->actionOf(m.menuAnalysis));
                mainWindow->actionOf(*item)->trigger();
                QCoreApplication::processEvents();
                ASSERT_TRUE(session.keywordChart.AnalOpen.isLoaded());
                tabulon::AnalOpen& k = *session.keywordChart.AnalOpen;
                if (item == &m.menuAnalysisOpenEnd) {
                    clickListLine(host, k.listBoxQuestionsAvailable, "8 - Remarks");
                    clickIt(k.buttonSelectQuestion);
                }
                // Only the sound respondent's words are built and counted.
                clickIt(k.buttonBuildKeywords);
                const std::vector<std::string> built = k.keywordList();
                EXPECT_NE(std::find(built.begin(), built.end(), item == &m.menuAnalysisComments ? "Comment" : "Remark"),
                          built.end());
                clickIt(k.buttonDoAnalysis(0));
                auto& w = session.analysisWindows;
                ASSERT_TRUE(w.DispFreq.isLoaded());
                auto* box = qobject_cast<QTextEdit*>(host.widgetOf(w.DispFreq->textBoxReportAnalysis));
                EXPECT_NE(box->toPlainText().toStdString().find("4 Eligible Respondents"), std::string::npos);
                EXPECT_NE(box->toPlainText().toStdString().find(item == &m.menuAnalysisComments ? "1  25.00% Comment" : "1  14.29% Remark"),
                          std::string::npos) << box->toPlainText().toStdString();
                clickIt(w.DispFreq->buttonDismiss);
                clickIt(w.DispAnal->buttonCancel);
                clickIt(k.buttonClose);
            }
            auto& w = session.analysisWindows;
            for (forms::Menu* item : {&m.menuPrintComments, &m.menuPrintOpenEnd}) {
                bool shown = false;
                QTimer poll;
                QObject::connect(&poll, &QTimer::timeout, [&] {
                    if (shown || !w.PrintVerbatim.isLoaded() || !w.PrintVerbatim->visible()) return;
                    shown = true;
                    tabulon::PrintVerbatim& d = *w.PrintVerbatim;
                    if (item == &m.menuPrintOpenEnd) {
                        clickListLine(host, d.listBoxQuestionsAvailable, "8 - Remarks");
                        clickIt(d.buttonSelectQuestion);
                    }
                    clickIt(d.buttonOK);
                });
                poll.start(20);
                boxes.answerBox("The printout was written to the file", "OK");
                dropDown(mainWindow->actionOf(m.menuPrint));
                mainWindow->actionOf(*item)->trigger();
                QCoreApplication::processEvents();
                EXPECT_TRUE(shown);
            }
            boxes.answerBox("were counted as unanswered: 3", "OK");
            for (forms::Menu* item : {&m.menuAnalysisFrequency, &m.menuAnalysisRanking}) {
                dropDown(mainWindow->actionOf(m.menuAnalysis));
                mainWindow->actionOf(*item)->trigger();
                QCoreApplication::processEvents();
                if (item == &m.menuAnalysisRanking) {
                    auto* list = qobject_cast<QListWidget*>(host.widgetOf(w.Analysis->listBoxQuestionsSelected));
                    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
                    QCoreApplication::processEvents();
                }
                clickIt(w.Analysis->buttonDoAnalysis(0));
                ASSERT_TRUE(w.DispFreq.isLoaded());
                auto* box = qobject_cast<QTextEdit*>(host.widgetOf(w.DispFreq->textBoxReportAnalysis));
                EXPECT_NE(box->toPlainText().toStdString().find(item == &m.menuAnalysisFrequency
                                                                    ? "1 Respondents Answered Question # 2"
                                                                    : "1 Respondents Answered Question # 6"),
                          std::string::npos) << box->toPlainText().toStdString();
                clickIt(w.DispFreq->buttonDismiss);
                clickIt(w.DispAnal->buttonCancel);
                clickIt(w.Analysis->buttonClose);
            }
            EXPECT_TRUE(boxes.allDone());
            std::string printed;
            for (const auto& e : fs::directory_iterator(fs::path(folder) / "Documents")) printed += pdfText(e.path().string());
            EXPECT_NE(printed.find("Comment of respondent 1"), std::string::npos) << printed;
            EXPECT_NE(printed.find("Remark number 1 with a few words"), std::string::npos) << printed;
            EXPECT_EQ(printed.find("respondent 2"), std::string::npos) << printed;
            EXPECT_TRUE(mainWindow->isVisible());
            host.closeWindows();
        }
        QCoreApplication::processEvents();
    }
    setenv("HOME", oldHome.c_str(), 1);
}

}  // namespace

// The set-up window shows the percent base in force whenever it comes back: a base chosen in the
// output chooser ("For This Analysis") is the one the window then shows, and the one its next
// preview uses; both ways round, for a frequency and for a banner.
TEST_F(AnalysisWalkTest, TheSetUpWindowShowsThePercentBaseChosenInTheOutputChooser) {
    struct Case {
        const char* name;
        forms::Menu tabulon::formMain::*menu;
        std::vector<int> rows;   // list lines picked (a frequency takes every question itself)
        int chosen;              // radio clicked in the chooser: 0 eligible, 1 answered
    };
    const std::vector<Case> cases = {
        {"frequency, eligible", &tabulon::formMain::menuAnalysisFrequency, {}, 0},
        {"banner, eligible", &tabulon::formMain::menuAnalysisBanner, {0, 1}, 0},
        {"frequency, answered", &tabulon::formMain::menuAnalysisFrequency, {}, 1},
        {"banner, answered", &tabulon::formMain::menuAnalysisBanner, {0, 1}, 1},
    };
    auto& m = *session->formMain;
    auto& w = session->analysisWindows;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The window opens on the other base.
        session->analysis.percentOfEligible = c.chosen == 0 ? 0 : -1;
        chooseMenu(m.menuAnalysis, m.*(c.menu));
        ASSERT_TRUE(w.Analysis.isLoaded());
        tabulon::Analysis& a = *w.Analysis;
        auto* eligibleRadio = qobject_cast<QAbstractButton*>(host->widgetOf(a.radioButtonPercent(0)));
        auto* answeredRadio = qobject_cast<QAbstractButton*>(host->widgetOf(a.radioButtonPercent(1)));
        ASSERT_TRUE(eligibleRadio && answeredRadio);
        EXPECT_EQ(eligibleRadio->isChecked(), c.chosen != 0);
        for (int row : c.rows) pick(row);
        click(a.buttonDoAnalysis(0));
        ASSERT_TRUE(w.DispFreq.isLoaded());
        const std::string before = previewText();
        click(w.DispFreq->buttonDismiss);
        ASSERT_TRUE(w.DispAnal.isLoaded());
        click(w.DispAnal->radioButtonPercent(c.chosen));
        click(w.DispAnal->buttonCancel);
        ASSERT_TRUE(window(a)->isVisible());
        EXPECT_EQ(eligibleRadio->isChecked(), c.chosen == 0);
        EXPECT_EQ(answeredRadio->isChecked(), c.chosen == 1);
        saveScreenshot(window(a), std::string("tabulon_walk_base_in_force_") + std::to_string(&c - cases.data()));
        // The next preview from the window uses the base it shows.
        click(a.buttonDoAnalysis(0));
        ASSERT_TRUE(w.DispFreq.isLoaded());
        const std::string after = previewText();
        EXPECT_NE(after, before);
        EXPECT_EQ(session->analysis.percentOfEligible, c.chosen == 0 ? -1 : 0);
        if (!c.rows.empty()) {   // a banner column of 4 respondents: 4 of 5 eligible
            EXPECT_EQ(after.find("4  80.00%") != std::string::npos, c.chosen == 0) << after;
        }
        click(w.DispFreq->buttonDismiss);
        ASSERT_TRUE(w.DispAnal.isLoaded());
        click(w.DispAnal->buttonCancel);
        click(a.buttonClose);
        ASSERT_TRUE(window(m)->isVisible());
    }
}

// Keywords built from the comments: all 999 are previewed, chunk after chunk with More..., and
// the rows add up to the heading's total of matches.
TEST_F(AnalysisWalkTest, TheKeywordPreviewShowsEveryKeywordBuiltFromTheComments) {
    auto& m = *session->formMain;
    auto& w = session->analysisWindows;
    chooseMenu(m.menuAnalysis, m.menuAnalysisComments);
    ASSERT_TRUE(session->keywordChart.AnalOpen.isLoaded());
    tabulon::AnalOpen& k = *session->keywordChart.AnalOpen;
    click(k.buttonBuildKeywords);
    const std::vector<std::string> built = k.keywordList();
    ASSERT_EQ(built.size(), 999u);
    ASSERT_NE(std::find(built.begin(), built.end(), "price"), built.end());

    boxes.answerBox("Analysis report too large for preview screen.", "OK");
    click(k.buttonDoAnalysis(0));
    ASSERT_TRUE(w.DispFreq.isLoaded());
    std::map<int, std::string> rows;   // the row that ends a chunk opens the next one again
    long long heading = -1;
    int chunks = 0;
    for (bool more = true; more && chunks < 10; ++chunks) {
        std::istringstream lines(previewText());
        for (std::string line; std::getline(lines, line);) {
            if (line.find(" Keyword Matches for Question # 1") != std::string::npos) heading = std::stoll(line);
            if (line.rfind("    1-", 0) == 0 || line.rfind("   1-", 0) == 0 || line.rfind("  1-", 0) == 0)
                rows[std::stoi(line.substr(line.find('-') + 1))] = line;
        }
        more = host->widgetOf(w.DispFreq->buttonMoreData)->isVisible();
        saveScreenshot(window(*w.DispFreq), "tabulon_walk_keyword_preview_long_" + std::to_string(chunks + 1));
        if (more) {
            if (chunks > 0) boxes.answerBox("Analysis report too large for preview screen.", "OK");
            click(w.DispFreq->buttonMoreData);
        }
    }
    EXPECT_TRUE(boxes.allDone());
    EXPECT_GT(chunks, 1) << "More... shows the rest";
    ASSERT_EQ(rows.size(), 999u);
    EXPECT_EQ(rows.rbegin()->first, 999);
    long long sum = 0;
    for (const auto& [row, line] : rows) sum += std::stoll(line.substr(7, 6));
    EXPECT_EQ(sum, heading);
    // "price", met late, stands far down the list with all its matches.
    int priceRow = 0;
    for (const auto& [row, line] : rows)
        if (line.size() > 6 && line.compare(line.size() - 6, 6, " price") == 0) priceRow = row;
    EXPECT_GT(priceRow, 115);
    EXPECT_EQ(rows[priceRow].substr(7, 6), "    40") << rows[priceRow];
    click(w.DispFreq->buttonDismiss);
    ASSERT_TRUE(w.DispAnal.isLoaded());
    click(w.DispAnal->buttonCancel);
    click(k.buttonClose);
}
