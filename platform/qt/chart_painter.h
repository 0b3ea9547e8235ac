#pragma once
// The chart control on Qt: a canvas over QPainter, pictures of a chart as QImage and PNG files
// (the control's picture writer for bitmaps), and the screen widget that shows the chart and
// passes clicks on bubbles and toolbar buttons back to the control.
#include <functional>
#include <string>
#include <string_view>

#include <QImage>
#include <QPainter>
#include <QWidget>

#include "platform/chart/canvas.h"
#include "platform/chart/chart.h"
#include "platform/chart/renderer.h"

namespace qtui {

class ChartPainterCanvas : public chart::Canvas {
public:
    explicit ChartPainterCanvas(QPainter& painter) : painter_(painter) {}
    void line(chart::Point a, chart::Point b, const chart::Pen& pen) override;
    void rectangle(const chart::Rect& r, const chart::Pen& pen, const chart::Brush& brush) override;
    void polygon(const std::vector<chart::Point>& corners, const chart::Pen& pen, const chart::Brush& brush) override;
    void ellipse(const chart::Rect& bounds, const chart::Pen& pen, const chart::Brush& brush) override;
    void pie(const chart::Rect& bounds, double startDeg, double spanDeg, const chart::Pen& pen,
             const chart::Brush& brush) override;
    void text(chart::Point topLeft, std::string_view text, const chart::Font& font, chart::Color color) override;
    double textWidth(std::string_view text, const chart::Font& font) override;

private:
    void use(const chart::Pen& pen, const chart::Brush& brush);
    QFont qfont(const chart::Font& font) const;
    QPainter& painter_;
};

// The chart drawn as on the screen, width x height pixels.
QImage renderChartImage(const chart::Chart& chart, int width, int height);
// Writes the chart as a PNG file; basic::BasicError 75 when the file cannot be written.
void writeChartPng(const chart::Chart& chart, const std::string& path, int width, int height);
// The chart as PNG bytes (the chart's raster image for the clipboard).
std::string chartPngBytes(const chart::Chart& chart, int width, int height);
// Makes writeChartPng the chart's picture writer for bitmaps (action 6 while 21 did not read 2)
// and chartPngBytes its image renderer.
void installPictureWriter(chart::Chart& chart);

// Shows a chart at the control's Width and Height (what pictures and clicks use as well);
// redraws on action 2 and reports clicks on bubbles and toolbar buttons, through `route` when
// set (the form window runs them as user input of the chart's control), else to the control.
class ChartWidget : public QWidget {
public:
    explicit ChartWidget(chart::Chart& chart, QWidget* parent = nullptr);
    ~ChartWidget() override;
    // The chart is going (its form unloaded): the widget lets go of it and shows nothing more.
    void detach();
    const chart::RenderResult& lastLayout() const { return layout_; }
    // (type, point): a toolbar type button (point 0) or a clicked data point (type 0).
    void setClickRoute(std::function<void(int type, int point)> route) { route_ = std::move(route); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    chart::Chart* chart_;
    chart::RenderResult layout_;
    std::function<void(int, int)> route_;
};

}  // namespace qtui
