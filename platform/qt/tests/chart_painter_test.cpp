// The chart on Qt: PNG pictures through the control's picture writer, and the screen widget's
// clicks on bubbles.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include "platform/chart/chart.h"
#include "platform/qt/chart_painter.h"

namespace {

using namespace chart;

void barChart(Chart& c) {
    c.setInteger(prop::Type, type::Bar2D);
    c.setInteger(prop::DataReset, ResetData);
    c.setText(prop::Title, "Survey");
    c.setInteger(prop::SetCount, 1);
    c.setInteger(prop::PointCount, 3);
    for (int p = 1; p <= 3; ++p) {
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
    c.setWidth(400 * PixelTwips);
    c.setHeight(250 * PixelTwips);
    barChart(c);
    c.setInteger(prop::Action, 0);   // 21 does not read 2: the picture is a bitmap
    const std::string path = QDir(dir.path()).filePath("TempGraf.bmp").toStdString();
    c.setText(prop::PictureFile, path);
    c.setInteger(prop::Action, action::WritePicture);
    QImage image(QString::fromStdString(path), "PNG");
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(400, 250));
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
    widget.repaint();
    ASSERT_EQ(widget.lastLayout().bubbles.size(), 2u);
    for (const BubbleSpot& b : widget.lastLayout().bubbles)
        QTest::mouseClick(&widget, Qt::LeftButton, {}, QPoint(int(b.cx), int(b.cy)));
    QTest::mouseClick(&widget, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(clicked, (std::vector<int>{2, 4}));
}

}  // namespace
