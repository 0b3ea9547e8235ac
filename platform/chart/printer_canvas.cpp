/*
 * Draws chart figures and texts on the printer object. The shape methods reduce their geometry to
 * points and pass through one helper, which shifts them by the origin and hands them to the
 * printer. Texts and width measurements first set the printer's own font, so both change its
 * state.
 */
#include "platform/chart/printer_canvas.h"

#include <algorithm>
#include <cmath>

namespace chart {

void PrinterCanvas::shape(print::ShapeItem::Kind kind, std::vector<Point> points, const Pen& pen, const Brush& brush,
                          double start, double span) {
    print::ShapeItem item;
    item.kind = kind;
    for (const Point& p : points) item.points.emplace_back(origin_.x + p.x, origin_.y + p.y);
    item.startAngle = start;
    item.spanAngle = span;
    item.lineColor = pen.color.number();
    // An unfilled brush is passed as -1 in place of a colour number.
    item.fillColor = brush.filled ? brush.color.number() : -1;
    printer_.drawShape(item);
}

void PrinterCanvas::line(Point a, Point b, const Pen& pen) { shape(print::ShapeItem::Kind::Line, {a, b}, pen, Brush{{}, false}); }

void PrinterCanvas::rectangle(const Rect& r, const Pen& pen, const Brush& brush) {
    // Boxes travel as two opposite corners, not as a size: x 100, y 50, w 200, h 80 gives (100,
    // 50) and (300, 130).
    shape(print::ShapeItem::Kind::Rectangle, {{r.x, r.y}, {r.x + r.w, r.y + r.h}}, pen, brush);
}

void PrinterCanvas::polygon(const std::vector<Point>& corners, const Pen& pen, const Brush& brush) {
    shape(print::ShapeItem::Kind::Polygon, corners, pen, brush);
}

void PrinterCanvas::ellipse(const Rect& b, const Pen& pen, const Brush& brush) {
    shape(print::ShapeItem::Kind::Ellipse, {{b.x, b.y}, {b.x + b.w, b.y + b.h}}, pen, brush);
}

void PrinterCanvas::pie(const Rect& b, double startDeg, double spanDeg, const Pen& pen, const Brush& brush) {
    shape(print::ShapeItem::Kind::Pie, {{b.x, b.y}, {b.x + b.w, b.y + b.h}}, pen, brush, startDeg, spanDeg);
}

// The font height is the printer's line height; printers keep about 24 twips of line per point.
void PrinterCanvas::useFont(const Font& font) {
    // A height of 250 gives 10.4, rounded to 10 points; 60 gives 3 after rounding, raised to 4.
    float points = static_cast<float>(std::clamp(std::round(font.height / 24.0), 4.0, 72.0));
    if (printer_.fontSize() != points) {
        try {
            printer_.setFontSize(points);
        } catch (const basic::BasicError& e) {
            if (e.number() != basic::err::InvalidPropertyValue) throw;   // a refused size keeps the old one
        }
    }
    // Set outside the size check, since two fonts of equal size can differ in weight.
    printer_.setFontBold(font.bold);
}

void PrinterCanvas::text(Point topLeft, std::string_view text, const Font& font, Color color) {
    useFont(font);
    printer_.setForeColor(color.number());
    printer_.setCurrentX(origin_.x + topLeft.x);
    printer_.setCurrentY(origin_.y + topLeft.y);
    printer_.print(text);
}

double PrinterCanvas::textWidth(std::string_view text, const Font& font) {
    useFont(font);
    return printer_.textWidth(text);
}

}  // namespace chart
