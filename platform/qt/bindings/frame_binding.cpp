#include "platform/qt/bindings/frame_binding.h"

#include <QGroupBox>
#include <QPainter>
#include <QRegularExpression>
#include <QStyle>

#include <algorithm>

#include "platform/qt/bindings/control_binding.h"
#include "platform/qt/qt_text.h"

namespace qtui {

namespace {

// A frame with a border draws it as the classic frame does: an etched line whose top runs
// through the middle of the caption, the caption on it. The controls the form places inside
// start below the caption, clear of the line (a group box of the style puts its line under the
// caption, where those controls would cover it).
class ClassicFrame : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent* e) override {
        if (isFlat()) {
            QGroupBox::paintEvent(e);
            return;
        }
        QPainter p(this);
        const QFontMetrics fm(font());
        const QString shown = QString(title()).remove(QRegularExpression(QStringLiteral("&(?!&)")));
        const int top = title().isEmpty() ? 0 : fm.height() / 2;
        const QRect box = rect().adjusted(0, top, -1, -1);
        p.setPen(palette().color(QPalette::Dark));
        p.drawRect(box.adjusted(0, 0, -1, -1));
        p.setPen(palette().color(QPalette::Light));
        p.drawRect(box.adjusted(1, 1, 0, 0));
        if (title().isEmpty()) return;
        const QRect caption(7, 0, std::min(fm.horizontalAdvance(shown) + 4, std::max(0, width() - 14)), fm.height());
        p.fillRect(caption, palette().color(backgroundRole()));
        style()->drawItemText(&p, caption, Qt::AlignCenter | Qt::TextShowMnemonic, palette(), isEnabled(), title(),
                              QPalette::WindowText);
    }
};

class FrameBinding : public TypedBinding<forms::Frame, QGroupBox> {
public:
    using TypedBinding::TypedBinding;

    bool mouseEvent(QObject* receiver, QMouseEvent* e) override { return clicksAndDoubleClicks(receiver, e); }

protected:
    QWidget* makeWidget(QWidget* parent) override {
        auto* g = new ClassicFrame(parent);
        // A frame is opaque: what lies under it (the question screen under the start frame)
        // does not show through.
        g->setAutoFillBackground(true);
        return g;
    }

    void showAppearance() override {
        const bool plain = model().borderStyle() == forms::ControlBorder::None;
        view()->setFlat(plain);
        if (plain)
            view()->setStyleSheet(QStringLiteral(
                "QGroupBox { border: 0px; margin: 0px; padding: 0px; background-color: palette(window); }"));
        else
            view()->setStyleSheet(QString());
    }

    void showText() override { view()->setTitle(toQt(model().caption())); }
};

}  // namespace

std::unique_ptr<ControlBinding> makeFrameBinding(ControlSite& site, forms::Control& control) {
    return std::make_unique<FrameBinding>(site, control);
}

}  // namespace qtui
