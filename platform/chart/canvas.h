#pragma once
// The drawing surface of the chart renderer: lines, rectangles, polygons, ellipses, pie slices and
// texts in the canvas's own units (pixels on screen and in pictures, twips on the printer), with a
// text measure so the layout fits the backend's fonts. Groups name what a run of primitives draws
// ("slice", "bar", "point", ...); backends may ignore them.
#include <cstdint>
#include <string_view>
#include <vector>

namespace chart {

struct Point {
    double x = 0;
    double y = 0;
};

struct Rect {
    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0;
};

struct Color {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    bool operator==(const Color&) const = default;
    // The printer object's colour number: red + 256 green + 65536 blue.
    long number() const { return r + 256L * g + 65536L * b; }
};

// Line patterns: 0 solid, 1 dashes, 2 dots, 3 dash-dot, 4 dash-dot-dot, 5 long dashes.
inline constexpr int LinePatterns = 6;

struct Pen {
    Color color;
    double width = 1;
    int dash = 0;   // one of the line patterns
};

struct Brush {
    Color color;
    bool filled = true;
};

struct Font {
    double height = 12;    // line height in canvas units
    bool bold = false;
};

class Canvas {
public:
    virtual ~Canvas() = default;
    virtual void beginGroup(std::string_view /*role*/) {}
    virtual void endGroup() {}
    virtual void line(Point a, Point b, const Pen& pen) = 0;
    virtual void rectangle(const Rect& r, const Pen& pen, const Brush& brush) = 0;
    virtual void polygon(const std::vector<Point>& corners, const Pen& pen, const Brush& brush) = 0;
    virtual void ellipse(const Rect& bounds, const Pen& pen, const Brush& brush) = 0;
    // A slice of the ellipse in `bounds`; degrees counter-clockwise from three o'clock.
    virtual void pie(const Rect& bounds, double startDeg, double spanDeg, const Pen& pen, const Brush& brush) = 0;
    // Text (Windows-1252) with its top left at `topLeft`.
    virtual void text(Point topLeft, std::string_view text, const Font& font, Color color) = 0;
    virtual double textWidth(std::string_view text, const Font& font) = 0;
};

}  // namespace chart
