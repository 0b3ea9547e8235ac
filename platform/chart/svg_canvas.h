#pragma once
// A canvas that writes SVG (pixels). Text is measured deterministically: every byte is half the
// line height wide. Groups become <g class="role">, so tests and tools can count slices and bars.
#include <sstream>
#include <string>

#include "platform/chart/canvas.h"

namespace chart {

class SvgCanvas : public Canvas {
public:
    SvgCanvas(double width, double height);
    void beginGroup(std::string_view role) override;
    void endGroup() override;
    void line(Point a, Point b, const Pen& pen) override;
    void rectangle(const Rect& r, const Pen& pen, const Brush& brush) override;
    void polygon(const std::vector<Point>& corners, const Pen& pen, const Brush& brush) override;
    void ellipse(const Rect& bounds, const Pen& pen, const Brush& brush) override;
    void pie(const Rect& bounds, double startDeg, double spanDeg, const Pen& pen, const Brush& brush) override;
    void text(Point topLeft, std::string_view text, const Font& font, Color color) override;
    double textWidth(std::string_view text, const Font& font) override;
    std::string document() const;   // the complete SVG file (UTF-8)

private:
    std::ostringstream body_;
    double width_, height_;
};

}  // namespace chart
