#pragma once
// A chart canvas for tests: draws with Qt's own fonts as the chart widget does and notes what it
// drew.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/qt/chart_painter.h"

namespace qt_test {

// Draws with Qt's own fonts and notes each text's box and each line, as the screen shows them.
class NotingCanvas : public qtui::ChartPainterCanvas {
public:
    using ChartPainterCanvas::ChartPainterCanvas;
    struct Text {
        std::string text;
        chart::Rect box;
    };
    std::vector<Text> texts;
    std::vector<std::pair<chart::Point, chart::Point>> lines;
    std::vector<chart::Rect> bars;
    void beginGroup(std::string_view role) override { group_ = std::string(role); }
    void endGroup() override { group_.clear(); }
    void text(chart::Point at, std::string_view t, const chart::Font& font, chart::Color c) override {
        texts.push_back({std::string(t), {at.x, at.y, textWidth(t, font), font.height}});
        ChartPainterCanvas::text(at, t, font, c);
    }
    void line(chart::Point a, chart::Point b, const chart::Pen& pen) override {
        if (group_ == "axes") lines.emplace_back(a, b);
        ChartPainterCanvas::line(a, b, pen);
    }
    void rectangle(const chart::Rect& r, const chart::Pen& pen, const chart::Brush& brush) override {
        if (group_ == "bar") bars.push_back(r);
        ChartPainterCanvas::rectangle(r, pen, brush);
    }

private:
    std::string group_;
};

}  // namespace qt_test
