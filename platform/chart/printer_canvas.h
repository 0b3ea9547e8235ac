#pragma once
// A canvas on the printer object: units are twips from `origin` inside the printable area;
// texts go through CurrentX/CurrentY and print, shapes through drawShape.
#include "platform/chart/canvas.h"
#include "platform/print/printer.h"

namespace chart {

class PrinterCanvas : public Canvas {
public:
    PrinterCanvas(print::Printer& printer, Point origin) : printer_(printer), origin_(origin) {}
    void line(Point a, Point b, const Pen& pen) override;
    void rectangle(const Rect& r, const Pen& pen, const Brush& brush) override;
    void polygon(const std::vector<Point>& corners, const Pen& pen, const Brush& brush) override;
    void ellipse(const Rect& bounds, const Pen& pen, const Brush& brush) override;
    void pie(const Rect& bounds, double startDeg, double spanDeg, const Pen& pen, const Brush& brush) override;
    void text(Point topLeft, std::string_view text, const Font& font, Color color) override;
    double textWidth(std::string_view text, const Font& font) override;

private:
    void useFont(const Font& font);
    void shape(print::ShapeItem::Kind kind, std::vector<Point> points, const Pen& pen, const Brush& brush,
               double start = 0, double span = 0);
    print::Printer& printer_;
    Point origin_;
};

}  // namespace chart
