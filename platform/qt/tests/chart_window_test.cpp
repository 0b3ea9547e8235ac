// The analysis program's keyword and chart windows in real windows on the demo survey: a
// Frequency analysis shown as a bar chart, its picture written, the chart copied to the clipboard
// as an image, a bubble chart clicked on, and the keyword window with a list built from the
// comments.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "examples/demo_survey.h"
#include "platform/qt/chart_painter.h"
#include "platform/qt/form_window.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/tests/chart_run_support.h"
#include "platform/qt/tests/noting_canvas.h"
#include "platform/qt/tests/qt_test_support.h"
#include "tabulon/analysis/anal_open.h"
#include "tabulon/analysis/analysis.h"
#include "tabulon/analysis/keyword_file.h"
#include "tabulon/analysis/graph_win.h"
#include "tabulon/form_main.h"
#include "tabulon/session.h"

namespace {

namespace fs = std::filesystem;

using qt_test::saveScreenshot;
using qt_test::screenshotFile;

// Every control of a shown form lies inside its window.
void expectControlsInside(const forms::Form& form) {
    for (const forms::Control* c : form.controls()) {
        if (c->kind() == forms::ControlKind::Menu || c->kind() == forms::ControlKind::Timer || c->container()) continue;
        EXPECT_GT(c->width(), 0) << c->displayName();
        EXPECT_GT(c->height(), 0) << c->displayName();
        EXPECT_LE(c->left() + c->width(), form.scaleWidth() + 1) << c->displayName();
        EXPECT_LE(c->top() + c->height(), form.scaleHeight() + 1) << c->displayName();
    }
}

// A disabled control draws its caption dimmed: none of its letters in (or near) the fore colour
// it has when enabled (checked by enabling it for a moment).
void expectLooksDisabled(forms::QtHost& host, forms::Control& c) {
    QWidget* w = host.widgetOf(c);
    ASSERT_NE(w, nullptr) << c.displayName();
    ASSERT_FALSE(w->isEnabled()) << c.displayName();
    const QColor ink = host.qcolor(c.foreColor());
    EXPECT_EQ(qt_test::pixelsNearColour(w, ink), 0) << c.displayName() << " looks enabled while disabled";
    c.setEnabled(true);
    EXPECT_GT(qt_test::pixelsNearColour(w, ink), 0) << c.displayName() << " enabled: its caption in its fore colour";
    c.setEnabled(false);
    EXPECT_FALSE(w->isEnabled());
}

class ChartWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = qt_test::freshFolder("qt_program_tests", std::string("chart_window_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        sdb = folder + "/demo.sdb";
        examples::writeDemoSurvey(sdb);
        session = std::make_unique<tabulon::Session>(host);
        session->commandLine = sdb;
        session->programFolder = folder;
        tabulon::start(*session);
        qt_test::addChartRespondents(*session);
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        host.closeWindows();
        session.reset();
        QCoreApplication::processEvents();
    }
    void runChart(int16_t kind, std::vector<int16_t> questions) {
        ASSERT_EQ(qt_test::runChartAnalysis(*session, kind, questions), tabulon::RunResult::Completed);
        QCoreApplication::processEvents();
    }
    void clickButton(forms::CommandButton& b) {
        auto* w = qobject_cast<QPushButton*>(host.widgetOf(b));
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    forms::QtHost host;
    std::unique_ptr<tabulon::Session> session;
    std::string folder, sdb;
};

TEST_F(ChartWindowTest, FrequencyBarChartPictureAndClipboardImage) {
    runChart(tabulon::KindFrequency, {2, 4});
    ASSERT_TRUE(session->keywordChart.GraphWIN.isLoaded());
    tabulon::GraphWIN& g = *session->keywordChart.GraphWIN;
    qtui::FormWindow* window = host.windowOf(g);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Frequency Analysis Graph"));
    // The user picks "2D" in the "Bar" row.
    auto* bar = host.widgetOf(g.radioButtonGraphType(3));
    ASSERT_NE(bar, nullptr);
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(8, bar->height() / 2));
    QCoreApplication::processEvents();
    const chart::ChartModel& m = g.Graph.chart().model();
    EXPECT_EQ(m.type, chart::type::Bar2D);
    EXPECT_EQ(m.pointCount, 5);
    EXPECT_EQ(m.label(2), "An advertisement");
    double total = 0;
    for (int p = 1; p <= 5; ++p) total += m.value(1, p);
    EXPECT_EQ(total, 12);
    expectControlsInside(g);
    // The chart widget draws at the control's size.
    QWidget* chartWidget = host.widgetOf(g.Graph);
    ASSERT_NE(chartWidget, nullptr);
    EXPECT_EQ(chartWidget->size(), QSize(g.Graph.chart().width() / 15, g.Graph.chart().height() / 15));
    saveScreenshot(window, "tabulon_chart_frequency_bar");
    // The chart's picture, written and read back.
    const std::string png = g.Graph.chart().pngImage();
    {
        std::ofstream out(screenshotFile("tabulon_chart_frequency_bar_picture"), std::ios::binary);
        out << png;
    }
    QImage picture;
    ASSERT_TRUE(picture.loadFromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()), "PNG"));
    EXPECT_EQ(picture.size(), QSize(g.Graph.chart().width() / 15, g.Graph.chart().height() / 15));

    // Print with the clipboard as destination: the chart goes there as an image.
    QGuiApplication::clipboard()->clear();
    session->keywordChart.hooks.printGraphDialog = [this] {
        session->graphDestination = 4;
        return true;
    };
    clickButton(g.buttonPrintGraph);
    const QImage copied = QGuiApplication::clipboard()->image();
    ASSERT_FALSE(copied.isNull());
    EXPECT_EQ(copied.size(), picture.size());
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    EXPECT_TRUE(mime->hasFormat(QStringLiteral("image/svg+xml")));

    // Next goes to the second question; Close hands over to the output chooser.
    clickButton(g.buttonGraphNext);
    EXPECT_EQ(m.title, "Coffee Shop Visit - Service");
    int chooser = 0;
    session->keywordChart.hooks.showOutputChooser = [&] { ++chooser; };
    clickButton(session->keywordChart.GraphWIN->buttonClose);
    EXPECT_EQ(chooser, 1);
    EXPECT_FALSE(session->keywordChart.GraphWIN.isLoaded());
}

TEST_F(ChartWindowTest, BubbleChartClickFillsTheHotBubbleData) {
    runChart(tabulon::KindCrossTable, {2, 4, 5});
    tabulon::GraphWIN& g = *session->keywordChart.GraphWIN;
    ASSERT_TRUE(g.radioButtonGraphType(12).enabled());
    g.radioButtonGraphType(12).click();
    QCoreApplication::processEvents();
    auto* chartWidget = dynamic_cast<qtui::ChartWidget*>(host.widgetOf(g.Graph));
    ASSERT_NE(chartWidget, nullptr);
    chartWidget->repaint();
    const auto& bubbles = chartWidget->lastLayout().bubbles;
    ASSERT_FALSE(bubbles.empty());
    const chart::BubbleSpot spot = bubbles.front();
    QTest::mouseClick(chartWidget, Qt::LeftButton, {}, QPoint(int(spot.cx), int(spot.cy)));
    QCoreApplication::processEvents();
    const tabulon::HotBubbleData want = tabulon::hotBubbleData(session->analysis, spot.point);
    EXPECT_EQ(g.labelBubbleX.caption(), want.xLabel);
    EXPECT_EQ(g.labelCountForAnswer.caption(), want.countForAnswer);
    EXPECT_FALSE(g.labelCountForAnswer.caption().empty());
    saveScreenshot(host.windowOf(g), "tabulon_chart_bubble");
}

TEST_F(ChartWindowTest, KeywordWindowBuildsFromTheComments) {
    session->formMain->menuAnalysisComments_Click();
    QCoreApplication::processEvents();
    ASSERT_TRUE(session->keywordChart.AnalOpen.isLoaded());
    tabulon::AnalOpen& k = *session->keywordChart.AnalOpen;
    qtui::FormWindow* window = host.windowOf(k);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Analysis of Comment Responses"));
    clickButton(k.buttonBuildKeywords);
    EXPECT_EQ(k.keywordList().front(), "Great");
    EXPECT_EQ(k.listBoxKeywords(1).listCount(), static_cast<int>(k.keywordList().size()));
    expectControlsInside(k);
    saveScreenshot(window, "tabulon_keyword_window");
    // A chart of the first two keywords.
    std::vector<std::string> two(k.keywordList().begin(), k.keywordList().begin() + 4);
    k.setKeywordList(two);
    clickButton(k.buttonDoAnalysis(1));
    ASSERT_TRUE(session->keywordChart.GraphWIN.isLoaded());
    EXPECT_FALSE(k.visible()) << "the keyword window is hidden while the chart is shown";
    EXPECT_EQ(session->keywordChart.GraphWIN->caption(), "Comment Frequency Analysis Graph");
    saveScreenshot(host.windowOf(*session->keywordChart.GraphWIN), "tabulon_chart_keywords");
}

// Each chart type of a two-question cross table, drawn in the window at its size: the figures lie
// inside the chart control, and a picture of each is kept to look at.
TEST_F(ChartWindowTest, EveryChartTypeOfACrossTable) {
    runChart(tabulon::KindCrossTable, {2, 4});
    tabulon::GraphWIN& g = *session->keywordChart.GraphWIN;
    auto* chartWidget = dynamic_cast<qtui::ChartWidget*>(host.widgetOf(g.Graph));
    ASSERT_NE(chartWidget, nullptr);
    struct Case { int type; const char* name; std::function<void()> style; };
    const std::vector<Case> cases{
        {2, "pie3d_percent", [&] { g.checkBoxAsPercent.click(); }},
        {3, "bar2d_vstacked", [&] { g.radioButtonBar2DStyle(2).click(); }},
        {4, "bar3d_zclustered", [&] { g.radioButtonBar3DStyle(6).click(); }},
        {6, "line2d_mean_fit", [&] { g.checkBoxLineMean.click(); g.checkBoxLineBFit.click(); g.checkBoxAsColor.click(); }},
        {13, "line3d", [] {}},
        {14, "area3d", [] {}},
    };
    for (const Case& k : cases) {
        g.radioButtonGraphType(k.type).click();
        k.style();
        QCoreApplication::processEvents();
        chartWidget->repaint();
        const chart::Rect plot = chartWidget->lastLayout().plot;
        EXPECT_GT(plot.w, 100) << k.name;
        EXPECT_LE(plot.x + plot.w, chartWidget->width()) << k.name;
        EXPECT_LE(plot.y + plot.h, chartWidget->height()) << k.name;
        saveScreenshot(host.windowOf(g), std::string("tabulon_chart_") + k.name);
    }
}

// The chart ends at the window's inner bottom edge at every size the user gives the window, so the
// labels at its foot (a pie's lowest legend entry) stay in sight.
TEST_F(ChartWindowTest, ChartEndsAtTheInnerBottomEdgeAtEverySize) {
    runChart(tabulon::KindFrequency, {2});
    tabulon::GraphWIN& g = *session->keywordChart.GraphWIN;
    qtui::FormWindow* window = host.windowOf(g);
    ASSERT_NE(window, nullptr);
    auto* pie = host.widgetOf(g.radioButtonGraphType(1));
    ASSERT_NE(pie, nullptr);
    QTest::mouseClick(pie, Qt::LeftButton, {}, QPoint(8, pie->height() / 2));
    QCoreApplication::processEvents();
    ASSERT_EQ(g.Graph.chart().model().type, chart::type::Pie2D);
    QWidget* chartWidget = host.widgetOf(g.Graph);
    ASSERT_NE(chartWidget, nullptr);
    const QSize shown = window->size();
    for (const QSize size : {shown, QSize(900, 420), QSize(1000, 700), QSize(820, 300), shown}) {
        window->windowHandle()->resize(size);
        QCoreApplication::processEvents();
        const QRect client(QPoint(0, 0), window->client()->size());
        const QRect inClient(chartWidget->mapTo(window->client(), QPoint(0, 0)), chartWidget->size());
        EXPECT_TRUE(client.contains(inClient)) << size.width() << " x " << size.height();
        EXPECT_NEAR(inClient.bottom(), client.bottom(), 1) << size.width() << " x " << size.height();
        EXPECT_NEAR(inClient.right(), client.right(), 1) << size.width() << " x " << size.height();
    }
    expectControlsInside(g);
    saveScreenshot(window, "tabulon_chart_pie_bottom_edge");
}

// A keyword chart of 48 keywords in Bar 3D, H-Stacked (one bar per keyword, lying down): every
// bar's front stays in sight, none covered by the depth of the bar under it.
TEST_F(ChartWindowTest, Bar3DOf48KeywordsShowsEveryBar) {
    session->formMain->menuAnalysisComments_Click();
    QCoreApplication::processEvents();
    ASSERT_TRUE(session->keywordChart.AnalOpen.isLoaded());
    tabulon::AnalOpen& k = *session->keywordChart.AnalOpen;
    const char* words[] = {"great", "coffee", "friendly", "busy", "lunch", "pastries", "cold", "people"};
    std::vector<std::string> keywords;
    for (int i = 0; i < 48; ++i) keywords.push_back(words[i % 8]);
    k.setKeywordList(keywords);
    clickButton(k.buttonDoAnalysis(1));
    ASSERT_TRUE(session->keywordChart.GraphWIN.isLoaded());
    tabulon::GraphWIN& g = *session->keywordChart.GraphWIN;
    const chart::ChartModel& m = g.Graph.chart().model();
    ASSERT_EQ(m.type, chart::type::Bar3D);
    ASSERT_EQ(m.style, 1) << "H-Stacked without a second question lies the bars down";
    ASSERT_EQ(m.pointCount, 48);
    for (int p = 1; p <= 48; ++p) ASSERT_GT(m.value(1, p), 0) << p;
    auto* chartWidget = dynamic_cast<qtui::ChartWidget*>(host.widgetOf(g.Graph));
    ASSERT_NE(chartWidget, nullptr);
    chartWidget->repaint();
    const QImage image = chartWidget->grab().toImage();
    const chart::Rect plot = chartWidget->lastLayout().plot;
    // Down a line a little right of the value axis, every bar's front shows in its own colour.
    const QRgb front = qRgb(31, 119, 180);
    const int x = static_cast<int>(plot.x + std::min(plot.w / 4, 60.0));
    int fronts = 0;
    bool inFront = false;
    for (int y = static_cast<int>(plot.y); y < static_cast<int>(plot.y + plot.h); ++y) {
        const bool here = (image.pixel(x, y) & 0xFFFFFF) == (front & 0xFFFFFF);
        if (here && !inFront) ++fronts;
        inFront = here;
    }
    EXPECT_EQ(fronts, 48);
    saveScreenshot(host.windowOf(g), "tabulon_chart_bar3d_48_keywords");
}

// Sixteen answers that begin alike ("Very satisfied with the ...") as a keyword chart in the chart
// window, at its size and with the screen's fonts: in the window's own style for them (3D bars
// across) and as 2D bars, every bar keeps a label that shows the part in which its answer differs,
// so that no two labels read alike.
TEST_F(ChartWindowTest, LabelsThatBeginAlikeTellTheirBarsApart) {
    session->formMain->menuAnalysisComments_Click();
    QCoreApplication::processEvents();
    ASSERT_TRUE(session->keywordChart.AnalOpen.isLoaded());
    tabulon::AnalOpen& k = *session->keywordChart.AnalOpen;
    const std::string alike = "Very satisfied with the ";
    std::vector<std::string> keywords;
    for (const char* end : {"price", "service", "staff", "coffee", "cakes", "music", "seating", "cleanliness", "opening hours",
                            "location", "parking", "menu", "portions", "wifi", "temperature", "queue"})
        keywords.push_back(alike + end);
    k.setKeywordList(keywords);
    clickButton(k.buttonDoAnalysis(1));
    ASSERT_TRUE(session->keywordChart.GraphWIN.isLoaded());
    tabulon::GraphWIN& g = *session->keywordChart.GraphWIN;
    const chart::Chart& c = g.Graph.chart();
    const chart::ChartModel& m = c.model();
    ASSERT_EQ(m.pointCount, 16);
    auto* chartWidget = dynamic_cast<qtui::ChartWidget*>(host.widgetOf(g.Graph));
    ASSERT_NE(chartWidget, nullptr);
    const auto check = [&](const std::string& shot, bool across) {
        SCOPED_TRACE(shot);
        QCoreApplication::processEvents();
        chartWidget->repaint();
        saveScreenshot(host.windowOf(g), shot);
        // The chart drawn as the widget draws it, its texts noted.
        const double w = c.width() / double(chart::PixelTwips), h = c.height() / double(chart::PixelTwips);
        QImage image(static_cast<int>(w), static_cast<int>(h), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        qt_test::NotingCanvas canvas(painter);
        const chart::RenderResult result = chart::render(m, canvas, chart::Rect{0, 0, w, h}, chart::screenOptions(m));
        painter.end();
        const chart::Rect& a = result.plot;
        const double start = across ? a.y : a.x, slot = (across ? a.h : a.w) / 16;
        std::map<int, std::string> shown;
        for (const auto& t : canvas.texts) {
            const bool categoryLabel = across ? t.box.x + t.box.w <= a.x + 1e-6 : t.box.y >= a.y + a.h - 1e-6;
            if (!categoryLabel || t.text.empty()) continue;
            const int p = static_cast<int>(std::floor(((across ? t.box.y + t.box.h / 2 : t.box.x + t.box.w / 2) - start) / slot)) + 1;
            shown[p] += (shown[p].empty() ? "" : " ") + t.text;
        }
        EXPECT_EQ(shown.size(), 16u) << "a bar lost its label";
        std::set<std::string> distinct;
        for (const auto& [p, text] : shown) {
            distinct.insert(text);
            const std::string end = m.label(p).substr(alike.size());
            EXPECT_NE(text.find(end.substr(0, 4)), std::string::npos) << m.label(p) << " shows as \"" << text << "\"";
        }
        EXPECT_EQ(distinct.size(), shown.size()) << "two bars show the same label";
    };
    ASSERT_EQ(m.type, chart::type::Bar3D);
    ASSERT_EQ(m.style, 1);
    check("tabulon_chart_alike_labels_across", true);
    // The user picks "2D" in the "Bar" row: the bars stand up.
    auto* bar = host.widgetOf(g.radioButtonGraphType(3));
    ASSERT_NE(bar, nullptr);
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(8, bar->height() / 2));
    ASSERT_EQ(m.type, chart::type::Bar2D);
    check("tabulon_chart_alike_labels_bar", m.style == 1);
}

}  // namespace

// The controls a user finds disabled look disabled: the analysis set-up's question picking under
// Frequency, the chart window's Bubble choice for a frequency chart, and Add Keyword once the
// keyword list is full.
TEST_F(ChartWindowTest, DisabledControlsLookDisabled) {
    session->formMain->menuAnalysisFrequency_Click();
    QCoreApplication::processEvents();
    ASSERT_TRUE(session->analysisWindows.Analysis.isLoaded());
    tabulon::Analysis& a = *session->analysisWindows.Analysis;
    expectLooksDisabled(host, a.buttonSelectQuestion);
    expectLooksDisabled(host, a.buttonClearQSelected);
    saveScreenshot(host.windowOf(a), "tabulon_analysis_frequency_disabled_picking");
    session->analysisWindows.Analysis.unload();
    QCoreApplication::processEvents();

    runChart(tabulon::KindFrequency, {2, 4});
    ASSERT_TRUE(session->keywordChart.GraphWIN.isLoaded());
    tabulon::GraphWIN& g = *session->keywordChart.GraphWIN;
    expectLooksDisabled(host, g.radioButtonGraphType(chart::type::Bubble));
    saveScreenshot(host.windowOf(g), "tabulon_chart_bubble_disabled");
    session->keywordChart.GraphWIN.unload();
    QCoreApplication::processEvents();

    session->formMain->menuAnalysisComments_Click();
    QCoreApplication::processEvents();
    ASSERT_TRUE(session->keywordChart.AnalOpen.isLoaded());
    tabulon::AnalOpen& k = *session->keywordChart.AnalOpen;
    std::vector<std::string> words;
    for (int i = 1; i < tabulon::MaxListedKeywords; ++i) words.push_back("word" + std::to_string(i));
    k.setKeywordList(words);
    k.textBoxAddKeyword.setText("last");
    clickButton(k.buttonAddKeyword);
    ASSERT_EQ(k.keywordList().size(), static_cast<std::size_t>(tabulon::MaxListedKeywords));
    expectLooksDisabled(host, k.buttonAddKeyword);
    saveScreenshot(host.windowOf(k), "tabulon_keyword_window_full");
}
