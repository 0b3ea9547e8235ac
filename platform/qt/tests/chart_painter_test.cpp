// The chart on Qt: PNG pictures through the control's picture writer, and the screen widget's
// clicks on bubbles.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QPainter>
#include <QTest>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/chart/chart.h"
#include "platform/chart/renderer.h"
#include "platform/qt/chart_painter.h"
#include "platform/qt/tests/noting_canvas.h"
#include "platform/qt/tests/qt_test_support.h"

namespace {

using namespace chart;

// Gives the chart one set of three points with the values 10, 20 and 30, enough for three bars of
// clearly different height.
void barChart(Chart& c) {
    c.setInteger(prop::Type, type::Bar2D);
    c.setInteger(prop::DataReset, ResetData);
    c.setText(prop::Title, "Survey");
    c.setInteger(prop::SetCount, 1);
    c.setInteger(prop::PointCount, 3);
    for (int p = 1; p <= 3; ++p) {
        // The value goes to the point that CurrentSet and CurrentPoint name, both counted from 1,
        // so they are set ahead of it.
        c.setInteger(prop::CurrentSet, 1);
        c.setInteger(prop::CurrentPoint, static_cast<std::int16_t>(p));
        c.setValue(prop::Value, p * 10);
    }
}

TEST(ChartPainter, BarChartWritesAPngOfTheControlsSize) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Chart c;
    qtui::installPictureWriter(c);
    // Sizes are set in twips, so the wanted pixels are multiplied by PixelTwips; the picture read
    // back must measure 400 x 250 again.
    c.setWidth(400 * PixelTwips);
    c.setHeight(250 * PixelTwips);
    barChart(c);
    c.setInteger(prop::Action, 0);   // 21 does not read 2: the picture is a bitmap
    const std::string path = QDir(dir.path()).filePath("TempGraf.bmp").toStdString();
    c.setText(prop::PictureFile, path);
    c.setInteger(prop::Action, action::WritePicture);
    // The format is named because the file's ending says bmp: loading succeeds only if the content
    // really is PNG, and a missing file also gives a null image.
    QImage image(QString::fromStdString(path), "PNG");
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(400, 250));
    // Only exact matches count, so blended edge pixels are left out. The picture has 100,000
    // pixels; the bars must fill more than one percent of them.
    int coloured = 0;
    const QRgb bar = qRgb(31, 119, 180);   // first series colour
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == bar) ++coloured;
    EXPECT_GT(coloured, 1000) << "three filled bars";
}

TEST(ChartPainter, WidgetReportsClickedBubbles) {
    Chart c;
    c.setInteger(prop::Type, type::Bubble);
    c.setInteger(prop::PointCount, 4);
    c.setInteger(prop::SetCount, 2);
    // Set 1 gets positions 0.5 and 1.5 with values 2 and 4, set 2 gets positions 1.0 and 1.5
    // without values. Four points in two sets thus make two bubbles, at points 2 and 4.
    for (int set = 1; set <= 2; ++set)
        for (int p = 2; p <= 4; p += 2) {   // points 1 and 3 are lead points without positions
            c.setInteger(prop::CurrentSet, static_cast<std::int16_t>(set));
            c.setInteger(prop::CurrentPoint, static_cast<std::int16_t>(p));
            c.setReal(prop::Position, set == 1 ? p / 2.0 - 0.5 : 0.5 + p / 4.0);
            if (set == 1) c.setValue(prop::Value, p);
        }
    c.setInteger(prop::ClickReporting, 1);
    std::vector<int> clicked;
    c.setEventHandler([&](int event, int point) { if (event == EventPointClicked) clicked.push_back(point); });
    qtui::ChartWidget widget(c);
    widget.resize(500, 300);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    // repaint() paints before it returns, so the layout read next belongs to a finished drawing.
    widget.repaint();
    ASSERT_EQ(widget.lastLayout().bubbles.size(), 2u);
    for (const BubbleSpot& b : widget.lastLayout().bubbles)
        QTest::mouseClick(&widget, Qt::LeftButton, {}, QPoint(int(b.cx), int(b.cy)));
    // A click in the corner, away from both bubbles, must add nothing to the list.
    QTest::mouseClick(&widget, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(clicked, (std::vector<int>{2, 4}));
}

using qt_test::NotingCanvas;

// A chart of the 30 answers of a breakfast question at the size of the chart window, with the
// screen's fonts: each category label stands at the centre of its own bar, within its own slot,
// and every bar keeps its label (in a smaller type). Bar, 3D bar and across; a picture of each.
TEST(ChartPainter, ThirtyCategoryLabelsEachStandUnderTheirOwnBar) {
    const std::vector<std::string> names{
        "Green tea", "Croissant", "Orange juice", "Black coffee", "Porridge", "Boiled egg", "Toast and jam",
        "Pancakes", "Yoghurt", "Muesli", "Bacon", "Sausages", "Baked beans", "Hash browns", "Waffles", "Bagel",
        "Fruit salad", "Smoothie", "Cornflakes", "Granola", "Scrambled eggs", "Kippers", "Muffin", "Crumpets",
        "Hot chocolate", "Espresso", "Cappuccino", "Herbal tea", "Apple juice", "Milk"};
    const int n = static_cast<int>(names.size());
    struct Case {
        int chartType, style;
        const char* shot;
    };
    // Style 1 lays the bars across; the checks below then measure along y instead of x.
    for (const Case& k : {Case{type::Bar2D, 0, "chart_thirty_labels_bar"}, Case{type::Bar3D, 0, "chart_thirty_labels_3d"},
                          Case{type::Bar2D, 1, "chart_thirty_labels_across"}}) {
        SCOPED_TRACE(k.shot);
        Chart c;
        c.setInteger(prop::Type, static_cast<std::int16_t>(k.chartType));
        c.setInteger(prop::DataReset, ResetData);
        c.setInteger(prop::Style, static_cast<std::int16_t>(k.style));
        c.setText(prop::Title, "Breakfast");
        c.setInteger(prop::SetCount, 1);
        c.setInteger(prop::PointCount, static_cast<std::int16_t>(n));
        for (int p = 1; p <= n; ++p) {
            c.setInteger(prop::CurrentSet, 1);
            c.setInteger(prop::CurrentPoint, static_cast<std::int16_t>(p));
            // Values run from 2 to 12, so no bar is empty: point 1 gets 2 + 7 = 9, point 11 gets 2
            // + 0 = 2.
            c.setValue(prop::Value, 2 + (p * 7) % 11);
            c.setText(prop::PointLabel, names[static_cast<size_t>(p - 1)]);
        }
        QImage image(789, 425, QImage::Format_RGB32);
        // A new QImage holds uninitialised pixels, so the background is filled before drawing.
        image.fill(Qt::white);
        QPainter painter(&image);
        NotingCanvas canvas(painter);
        const RenderResult result = render(c.model(), canvas, Rect{0, 0, 789, 425}, screenOptions(c.model()));
        painter.end();
        // Saved ahead of the checks, so that a failing case still leaves its picture to look at.
        image.save(QString::fromStdString(qt_test::screenshotFile(k.shot)));
        const bool across = k.style == 1;
        const Rect& a = result.plot;
        // The plot is split along the category axis into n equal slots, one for each bar.
        const double start = across ? a.y : a.x, slot = (across ? a.h : a.w) / n;
        // The label checks index the bars by point number, so a wrong count must end the test
        // here.
        ASSERT_EQ(canvas.bars.size(), static_cast<size_t>(n));
        // Sets, because a label broken into lines is noted several times for one bar; their
        // ascending order also serves the step check at the end.
        std::set<int> labelled, overSlot;
        std::map<int, std::string> drawn;   // what each label shows, its lines run together
        for (const auto& t : canvas.texts) {
            // A category label lies wholly outside the plot: left of it when across, below it when
            // upright. The tiny margin absorbs rounding.
            const bool categoryLabel = across ? t.box.x + t.box.w <= a.x + 1e-6 : t.box.y >= a.y + a.h - 1e-6;
            if (!categoryLabel || t.text.empty()) continue;
            const double centre = across ? t.box.y + t.box.h / 2 : t.box.x + t.box.w / 2;
            // The slot that holds the text's centre gives the bar. With start 50 and slot 20, a
            // centre at 75 gives floor(1.25) + 1 = 2.
            const int p = static_cast<int>(std::floor((centre - start) / slot)) + 1;
            ASSERT_TRUE(p >= 1 && p <= n) << t.text;
            labelled.insert(p);
            const std::string& name = names[static_cast<size_t>(p - 1)];
            std::string piece = t.text;
            // A shortened label loses its dots, so that what remains can be looked up in the full
            // name.
            if (piece.size() > 3 && piece.compare(piece.size() - 3, 3, "...") == 0) piece.resize(piece.size() - 3);
            EXPECT_NE(name.find(piece), std::string::npos) << "\"" << t.text << "\" stands at " << name;
            // Spaces are dropped because a line break replaces one: "Toast and jam" counts as
            // "Toastandjam" however it is broken.
            for (char ch : piece)
                if (ch != ' ') drawn[p] += ch;
            const Rect& bar = canvas.bars[static_cast<size_t>(p - 1)];
            EXPECT_NEAR(centre, across ? bar.y + bar.h / 2 : bar.x + bar.w / 2, slot * 0.05) << t.text;
            const double lo = across ? t.box.y : t.box.x, hi = lo + (across ? t.box.h : t.box.w);
            // Half a pixel of overhang is allowed. Wider ones are only noted here, since they
            // matter only if the neighbouring bars have labels too.
            if (lo < start + (p - 1) * slot - 0.5 || hi > start + p * slot + 0.5) overSlot.insert(p);
        }
        // Each label shows at least its first five letters (or all of a shorter one): cut to a
        // letter or two, labels would name several bars alike.
        for (const auto& [p, letters] : drawn) {
            std::string whole;
            for (char ch : names[static_cast<size_t>(p - 1)])
                if (ch != ' ') whole += ch;
            // "Green tea" must show five letters, "Milk" all four.
            EXPECT_GE(letters.size(), std::min<size_t>(5, whole.size())) << names[static_cast<size_t>(p - 1)];
        }
        if (static_cast<int>(labelled.size()) == n) {
            EXPECT_TRUE(overSlot.empty()) << "a label reaches over its neighbours' bars";
        } else {
            // Every n-th bar keeps its label, at a regular step from the first.
            ASSERT_GE(labelled.size(), 2u);
            // The first two labels set the step and the rest must follow it, starting at bar 1.
            const int step = *std::next(labelled.begin()) - *labelled.begin();
            int expected = 1;
            for (int p : labelled) {
                EXPECT_EQ(p, expected) << "labels stand at a regular step";
                expected += step;
            }
            // Here expected is one step past the last label. With step 4 and 30 bars, ending at 25
            // passes (29 + 3 > 30), but ending at 21 fails (25 + 3 < 30).
            EXPECT_GT(expected + step - 1, n) << "the last labels are left out";
            EXPECT_FALSE(across) << "across, every bar has room for its label";
        }
    }
}

}  // namespace
