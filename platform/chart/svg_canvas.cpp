/*
 * Turns drawing calls into SVG elements appended to one text stream in call order, so later
 * figures cover earlier ones. Shape methods send their coordinates through num and their pen and
 * brush through paint, while group names and texts go through escape. The caller must pair
 * beginGroup with endGroup, because document() only wraps what has accumulated and closes no open
 * group.
 */
#include "platform/chart/svg_canvas.h"

#include <cmath>
#include <cstdio>

#include "platform/basic/basic.h"

namespace chart {
namespace {

// NaN and infinity are written as 0.00, since SVG has no such numbers and one would spoil its
// whole element.
std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", std::isfinite(v) ? v : 0.0);
    return buf;
}

std::string colour(Color c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r, c.g, c.b);
    return buf;
}

std::string paint(const Pen& pen, const Brush& brush) {
    std::string s = " fill=\"" + (brush.filled ? colour(brush.color) : std::string("none")) + "\" stroke=\"" +
                    colour(pen.color) + "\" stroke-width=\"" + num(pen.width) + "\"";
    // Indexed by pen.dash; 0 and values out of range draw a solid line. Raising LinePatterns needs
    // a new entry here, as a missing one would be a null pointer.
    static const char* const patterns[LinePatterns] = {"", "6 3", "1.5 3", "6 3 1.5 3", "6 3 1.5 3 1.5 3", "12 4"};
    if (pen.dash > 0 && pen.dash < LinePatterns) s += std::string(" stroke-dasharray=\"") + patterns[pen.dash] + "\"";
    return s;
}

std::string escape(std::string_view utf8) {
    std::string out;
    for (char ch : utf8) {
        switch (ch) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default:
            // The cast keeps the bytes of multi-byte UTF-8 characters, which a signed char would
            // hold as negative values and drop. Line breaks vanish without a space.
            if (static_cast<unsigned char>(ch) >= 0x20 || ch == '\t') out += ch;   // no control bytes in XML
        }
    }
    return out;
}

}  // namespace

SvgCanvas::SvgCanvas(double width, double height) : width_(width), height_(height) {}

void SvgCanvas::beginGroup(std::string_view role) { body_ << "<g class=\"" << escape(role) << "\">\n"; }
void SvgCanvas::endGroup() { body_ << "</g>\n"; }

void SvgCanvas::line(Point a, Point b, const Pen& pen) {
    body_ << "<line x1=\"" << num(a.x) << "\" y1=\"" << num(a.y) << "\" x2=\"" << num(b.x) << "\" y2=\"" << num(b.y)
          << "\"" << paint(pen, Brush{{}, false}) << "/>\n";
}

void SvgCanvas::rectangle(const Rect& r, const Pen& pen, const Brush& brush) {
    body_ << "<rect x=\"" << num(r.x) << "\" y=\"" << num(r.y) << "\" width=\"" << num(std::max(0.0, r.w))
          << "\" height=\"" << num(std::max(0.0, r.h)) << "\"" << paint(pen, brush) << "/>\n";
}

void SvgCanvas::polygon(const std::vector<Point>& corners, const Pen& pen, const Brush& brush) {
    body_ << "<polygon points=\"";
    for (size_t i = 0; i < corners.size(); ++i) body_ << (i ? " " : "") << num(corners[i].x) << "," << num(corners[i].y);
    body_ << "\"" << paint(pen, brush) << "/>\n";
}

void SvgCanvas::ellipse(const Rect& b, const Pen& pen, const Brush& brush) {
    body_ << "<ellipse cx=\"" << num(b.x + b.w / 2) << "\" cy=\"" << num(b.y + b.h / 2) << "\" rx=\"" << num(b.w / 2)
          << "\" ry=\"" << num(b.h / 2) << "\"" << paint(pen, brush) << "/>\n";
}

void SvgCanvas::pie(const Rect& b, double startDeg, double spanDeg, const Pen& pen, const Brush& brush) {
    // A full turn would start and end its arc at the same point, and SVG then draws no arc at all.
    if (std::fabs(spanDeg) >= 359.999) return ellipse(b, pen, brush);
    const double rad = 3.14159265358979323846 / 180;
    double cx = b.x + b.w / 2, cy = b.y + b.h / 2, rx = b.w / 2, ry = b.h / 2;
    // Sine is subtracted because y grows downwards: 0 degrees is at the right, 90 at the top.
    auto at = [&](double deg) { return Point{cx + rx * std::cos(deg * rad), cy - ry * std::sin(deg * rad)}; };
    // In a 100 by 100 box at the origin, start 90 and span 270 run from (50,0) to (100,50) with
    // the large-arc flag 1, as the span exceeds 180.
    Point p0 = at(startDeg), p1 = at(startDeg + spanDeg);
    // Counter-clockwise on the screen is the negative sweep direction of SVG.
    body_ << "<path d=\"M" << num(cx) << "," << num(cy) << " L" << num(p0.x) << "," << num(p0.y) << " A" << num(rx)
          << "," << num(ry) << " 0 " << (std::fabs(spanDeg) > 180 ? 1 : 0) << " " << (spanDeg > 0 ? 0 : 1) << " "
          << num(p1.x) << "," << num(p1.y) << " Z\"" << paint(pen, brush) << "/>\n";
}

void SvgCanvas::text(Point topLeft, std::string_view text, const Font& font, Color color) {
    // SVG places text by its baseline, so the top moves down by 0.8 of the height: top 10 and
    // height 20 give baseline 26 and font size 16.
    body_ << "<text x=\"" << num(topLeft.x) << "\" y=\"" << num(topLeft.y + font.height * 0.8) << "\" font-size=\""
          << num(font.height * 0.8) << "\"" << (font.bold ? " font-weight=\"bold\"" : "") << " fill=\"" << colour(color)
          << "\">" << escape(basic::toUtf8(text)) << "</text>\n";
}

// Counts bytes as passed in, before text() converts them to UTF-8: 10 bytes at height 12 measure
// 60.
double SvgCanvas::textWidth(std::string_view text, const Font& font) { return static_cast<double>(text.size()) * font.height * 0.5; }

std::string SvgCanvas::document() const {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + num(width_) +
           "\" height=\"" + num(height_) + "\" viewBox=\"0 0 " + num(width_) + " " + num(height_) + "\" font-family=\"sans-serif\">\n" +
           body_.str() + "</svg>\n";
}

}  // namespace chart
