/*
 * Draws charts with QPainter, both on screen and into PNG pictures. The canvas turns the chart
 * renderer's shapes and text measurements into Qt calls, so both targets share one rendering path.
 * The widget repaints when the chart asks for it, keeps the layout that rendering returned and
 * tests mouse presses against it. The widget holds the chart by plain pointer, so the chart must
 * stay alive until detach.
 */
#include "platform/qt/chart_painter.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainterPath>
#include <QPolygonF>

#include "platform/basic/basic_error.h"
#include "platform/qt/qt_text.h"

namespace qtui {
namespace {

QColor qcolor(chart::Color c) { return QColor(c.r, c.g, c.b); }
QRectF qrect(const chart::Rect& r) { return QRectF(r.x, r.y, r.w, r.h); }

}  // namespace

void ChartPainterCanvas::use(const chart::Pen& pen, const chart::Brush& brush) {
    QPen p(qcolor(pen.color));
    // A width of 0 does not hide the line: Qt then draws it one pixel wide.
    p.setWidthF(pen.width);
    static const Qt::PenStyle styles[chart::LinePatterns] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine,
                                                             Qt::DashDotLine, Qt::DashDotDotLine, Qt::DashLine};
    // Pattern 0 and values outside the table keep QPen's default solid line; the check also guards
    // the array index.
    if (pen.dash > 0 && pen.dash < chart::LinePatterns) p.setStyle(styles[pen.dash]);
    painter_.setPen(p);
    painter_.setBrush(brush.filled ? QBrush(qcolor(brush.color)) : QBrush(Qt::NoBrush));
}

QFont ChartPainterCanvas::qfont(const chart::Font& font) const {
    QFont f(QStringLiteral("Sans Serif"));
    // The cast rounds down: height 14 gives 11.2, so 11 pixels. Heights below 1.25 would give 0,
    // which Qt rejects, hence the minimum of 1.
    f.setPixelSize(std::max(1, static_cast<int>(font.height * 0.8)));
    f.setBold(font.bold);
    return f;
}

void ChartPainterCanvas::line(chart::Point a, chart::Point b, const chart::Pen& pen) {
    use(pen, chart::Brush{{}, false});
    painter_.drawLine(QPointF(a.x, a.y), QPointF(b.x, b.y));
}

void ChartPainterCanvas::rectangle(const chart::Rect& r, const chart::Pen& pen, const chart::Brush& brush) {
    use(pen, brush);
    painter_.drawRect(qrect(r));
}

void ChartPainterCanvas::polygon(const std::vector<chart::Point>& corners, const chart::Pen& pen, const chart::Brush& brush) {
    use(pen, brush);
    QPolygonF poly;
    for (const chart::Point& p : corners) poly << QPointF(p.x, p.y);
    painter_.drawPolygon(poly);
}

void ChartPainterCanvas::ellipse(const chart::Rect& bounds, const chart::Pen& pen, const chart::Brush& brush) {
    use(pen, brush);
    painter_.drawEllipse(qrect(bounds));
}

void ChartPainterCanvas::pie(const chart::Rect& bounds, double startDeg, double spanDeg, const chart::Pen& pen,
                             const chart::Brush& brush) {
    use(pen, brush);
    // Qt's angles are sixteenths of a degree, counter-clockwise from three o'clock, as the canvas's.
    painter_.drawPie(qrect(bounds), static_cast<int>(std::lround(startDeg * 16)), static_cast<int>(std::lround(spanDeg * 16)));
}

void ChartPainterCanvas::text(chart::Point topLeft, std::string_view text, const chart::Font& font, chart::Color color) {
    QFont f = qfont(font);
    painter_.setFont(f);
    painter_.setPen(qcolor(color));
    QFontMetricsF m(f, painter_.device());
    // drawText wants the baseline, not the top. The font's real height is centred in the nominal
    // one: with nominal 20, real 18 and ascent 14, the baseline lies 1 + 14 = 15 below the top.
    painter_.drawText(QPointF(topLeft.x, topLeft.y + (font.height - m.height()) / 2 + m.ascent()), toQt(text));
}

double ChartPainterCanvas::textWidth(std::string_view text, const chart::Font& font) {
    // Measures with the same font and device as text(), so that widths used for layout match what
    // is drawn.
    return QFontMetricsF(qfont(font), painter_.device()).horizontalAdvance(toQt(text));
}

QImage renderChartImage(const chart::Chart& c, int width, int height) {
    // A size of 0 or less becomes one pixel, as an empty QImage cannot be painted on. The chart is
    // then laid out to the image's size, not the requested one.
    QImage image(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    ChartPainterCanvas canvas(painter);
    chart::render(c.model(), canvas, chart::Rect{0, 0, double(image.width()), double(image.height())},
                  chart::screenOptions(c.model()));
    return image;
}

void writeChartPng(const chart::Chart& c, const std::string& path, int width, int height) {
    if (!renderChartImage(c, width, height).save(QString::fromStdString(path), "PNG"))
        throw basic::BasicError(basic::err::PathFileAccess, "cannot write " + path);
}

std::string chartPngBytes(const chart::Chart& c, int width, int height) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // An empty string reports failure here, whereas writeChartPng throws.
    if (!renderChartImage(c, width, height).save(&buffer, "PNG")) return {};
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

void installPictureWriter(chart::Chart& c) {
    c.setPictureWriter(&writeChartPng);
    c.setImageRenderer(&chartPngBytes);
}

ChartWidget::ChartWidget(chart::Chart& c, QWidget* parent) : QWidget(parent), chart_(&c) {
    // The handler captures this widget, so it must be cleared before the widget dies. update()
    // only schedules a paint, so several changes in a row can share one.
    chart_->setRedrawHandler([this] { update(); });
}

ChartWidget::~ChartWidget() { detach(); }

void ChartWidget::detach() {
    // Skipped on a second call, such as the destructor's after an explicit detach. Afterwards the
    // widget paints plain white and ignores presses.
    if (chart_) chart_->setRedrawHandler({});
    chart_ = nullptr;
    route_ = nullptr;
}

void ChartWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!chart_) return;
    const chart::Chart& chart = *chart_;
    painter.setRenderHint(QPainter::Antialiasing);
    ChartPainterCanvas canvas(painter);
    // The control's size, in pixels of the picture the chart writes; the widget's own size only
    // while the control has none.
    const double w = chart.width() > 0 ? chart.width() / double(chart::PixelTwips) : double(width());
    const double h = chart.height() > 0 ? chart.height() / double(chart::PixelTwips) : double(height());
    painter.setClipRect(QRectF(0, 0, w, h));
    layout_ = chart::render(chart.model(), canvas, chart::Rect{0, 0, w, h}, chart::screenOptions(chart.model()));
}

// The hit test uses what was drawn last, measured with the screen's fonts.
void ChartWidget::mousePressEvent(QMouseEvent* event) {
    if (!chart_) return;
    const QPointF at = event->position();
    // The toolbar is tested first, so a press on it never reaches a bubble beneath. Zero means no
    // hit; the route therefore gets (type, 0) for a button and (0, point) for a bubble.
    if (int type = chart::hitToolbar(layout_, at.x(), at.y())) {
        if (route_)
            route_(type, 0);
        else
            chart_->requestType(type);
        return;
    }
    if (int point = chart::hitBubble(layout_, at.x(), at.y())) {
        if (route_)
            route_(0, point);
        else
            chart_->clickPoint(point);
    }
}

}  // namespace qtui
