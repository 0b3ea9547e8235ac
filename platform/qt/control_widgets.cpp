/*
 * Paints a picture box from its model, paints a decoded picture, and draws a focus mark over
 * another widget. The picture box keeps only a pointer to its model and reads scale, border and
 * drawing list afresh at each paint, so detach() must come before the model goes. The image widget
 * instead keeps its own decoded picture, and its setters ask for a repaint. The focus frame is a
 * child of the widget it marks and watches that widget's events to decide when to show and how
 * large to be.
 */
#include "platform/qt/control_widgets.h"

#include <QLineEdit>
#include <QPainter>
#include <QPaintEvent>

#include "platform/forms/picture_controls.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/qt_text.h"

namespace qtui {

PictureBoxWidget::PictureBoxWidget(forms::QtHost& host, forms::PictureBox& box, QWidget* parent)
    : QWidget(parent), host_(host), box_(&box) {
    // Qt then does not clear the widget before a paint, so the fillRect in paintEvent supplies the
    // background.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBoxWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!box_) return;
    const forms::PictureBox& box = *box_;
    p.fillRect(rect(), host_.qcolor(box.backColor()));
    QRectF inner = QRectF(rect());
    if (box.borderStyle() == forms::ControlBorder::FixedSingle) {
        p.setPen(QPen(palette().color(QPalette::Mid), 1));
        // A pen 1 wide is centred on its path; the half-pixel inset keeps the whole line inside
        // the widget.
        p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        inner.adjust(2, 2, -2, -2);
    }
    const double sw = box.scaleWidth(), sh = box.scaleHeight();
    // The mappings below divide by both values.
    if (sw == 0 || sh == 0) return;
    // With scaleLeft -50, scaleWidth 100 and an inner width of 200, x = 0 lands 100 pixels from
    // the inner left edge. A negative scale simply reverses the axis.
    auto mapX = [&](double x) { return inner.left() + (x - box.scaleLeft()) / sw * inner.width(); };
    auto mapY = [&](double y) { return inner.top() + (y - box.scaleTop()) / sh * inner.height(); };
    p.setClipRect(inner);
    for (const forms::DrawItem& item : box.visibleDrawing()) {
        if (item.kind == forms::DrawItem::Kind::Line) {
            // XOR with white inverts what lies beneath and ignores the item's colour, so the same
            // line drawn twice vanishes again.
            const bool invert = item.mode != forms::DrawMode::CopyPen;
            p.setCompositionMode(invert ? QPainter::RasterOp_SourceXorDestination
                                        : QPainter::CompositionMode_SourceOver);
            QPen pen(invert ? QColor(Qt::white) : host_.qcolor(item.color));
            pen.setWidth(item.width);
            p.setPen(pen);
            p.drawLine(QPointF(mapX(item.x1), mapY(item.y1)), QPointF(mapX(item.x2), mapY(item.y2)));
        } else {
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
            const QFont f = host_.qfont(item.font);
            p.setFont(f);
            p.setPen(host_.qcolor(item.color));
            const QFontMetricsF fm(f);
            // drawText takes the baseline, while the item's y1 is the top of the text, hence the
            // added ascent.
            p.drawText(QPointF(mapX(item.x1), mapY(item.y1) + fm.ascent()), toQt(item.text));
        }
    }
}

ImageWidget::ImageWidget(QWidget* parent) : QWidget(parent) {}

void ImageWidget::setPictureBytes(const std::string* bytes) {
    // Cleared first, so null, empty or unreadable bytes leave no earlier picture behind.
    image_ = QImage();
    if (bytes && !bytes->empty())
        image_.loadFromData(reinterpret_cast<const uchar*>(bytes->data()), static_cast<int>(bytes->size()));
    update();
}

void ImageWidget::setStretch(bool on) {
    stretch_ = on;
    update();
}

void ImageWidget::paintEvent(QPaintEvent*) {
    if (image_.isNull()) return;
    QPainter p(this);
    if (stretch_)
        p.drawImage(rect(), image_);
    else
        p.drawImage(QRect(QPoint(0, 0), size()), image_, QRect(QPoint(0, 0), size()));
}

FocusFrame::FocusFrame(QWidget* target) : QWidget(target) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    target->installEventFilter(this);
    follow();
}

void FocusFrame::attach(QWidget* target) { new FocusFrame(target); }

// Shown while the target has the focus, over its whole area and above its other children (a
// scroll bar shown later included).
void FocusFrame::follow() {
    QWidget* target = parentWidget();
    // A one-line box with its frame marks the focus itself.
    auto* line = qobject_cast<QLineEdit*>(target);
    const bool on = target->hasFocus() && !(line && line->hasFrame());
    if (on) {
        setGeometry(target->rect());
        raise();
    }
    setVisible(on);
}

bool FocusFrame::eventFilter(QObject* watched, QEvent* e) {
    if (watched == parentWidget()) {
        switch (e->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::ChildAdded:
            follow();
            break;
        default:
            break;
        }
    }
    // The frame only observes; the target still handles each event itself.
    return false;
}

// Lines in the highlight colour along the widget's edge: two (where its own frame lies, and
// inside it), or one around a borderless box, whose text reaches close to its edge.
void FocusFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int width = qobject_cast<QLineEdit*>(parentWidget()) ? 1 : 2;
    p.setPen(QPen(palette().color(QPalette::Highlight), width));
    p.setBrush(Qt::NoBrush);
    // Inset by half the pen: a width of 2 moves the path in by 1 and covers the two outermost
    // pixels.
    p.drawRect(QRectF(rect()).adjusted(width / 2.0, width / 2.0, -width / 2.0, -width / 2.0));
}

}  // namespace qtui
