#include "platform/qt/bindings/scroll_bar_binding.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTimer>

#include <algorithm>

#include "platform/qt/bindings/control_binding.h"
#include "platform/qt/control_widgets.h"

namespace qtui {

namespace {

// The application's style, with the thumb of a scroll bar filled in the palette's mid tone and
// outlined in its dark tone over what the style drew.
class DarkThumbStyle : public QProxyStyle {
public:
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (control != CC_ScrollBar || !bar || bar->minimum == bar->maximum) return;
        const QRect thumb = subControlRect(control, bar, SC_ScrollBarSlider, widget);
        if (!thumb.isValid()) return;
        painter->save();
        painter->setPen(bar->palette.color(QPalette::Dark));
        painter->setBrush(bar->palette.color(QPalette::Mid));
        painter->drawRect(thumb.adjusted(0, 0, -1, -1));
        painter->restore();
    }
};

// Notes whether a window was blocked by a modal window (a question asked) while it watches.
class BlockWatch : public QObject {
public:
    explicit BlockWatch(QWidget* window) : window_(window) {
        if (window_) window_->installEventFilter(this);
    }
    ~BlockWatch() override {
        if (window_) window_->removeEventFilter(this);
    }
    bool blocked = false;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::WindowBlocked) blocked = true;
        return false;
    }

private:
    QPointer<QWidget> window_;
};

class ScrollBarBinding : public TypedBinding<forms::ScrollBar, QScrollBar> {
public:
    ScrollBarBinding(ControlSite& site, forms::Control& control, Qt::Orientation orientation)
        : TypedBinding(site, control), orientation_(orientation) {}

protected:
    QWidget* makeWidget(QWidget* parent) override {
        auto* bar = new QScrollBar(orientation_, parent);
        drawThumbDarkerThanTrack(bar);
        FocusFrame::attach(bar);   // the style draws no mark on a scroll bar that has the focus
        return bar;
    }

    void connectWidget() override {
        QScrollBar* bar = view();
        connect(bar, &QAbstractSlider::actionTriggered, this, [this](int action) { step(action); });
        connect(bar, &QAbstractSlider::sliderMoved, this, [this](int value) {
            if (attached() && !site().syncing) userAction([&] { model().dragThumb(value); });
        });
        connect(bar, &QAbstractSlider::sliderReleased, this, [this] {
            if (attached()) userAction([this] { model().releaseThumb(); });
        });
    }

    void showValue() override {
        const forms::ScrollBar& sb = model();
        QScrollBar* bar = view();
        bar->setRange(std::min(sb.min(), sb.max()), std::max(sb.min(), sb.max()));
        bar->setInvertedAppearance(sb.min() > sb.max());
        bar->setInvertedControls(false);
        bar->setSingleStep(sb.smallChange());
        bar->setPageStep(sb.largeChange());
        bar->setValue(sb.value());
    }

    // A scroll bar keeps the style's colours.
    bool setColors(QPalette&, const QColor&, const QColor&) const override { return false; }

private:
    // An arrow or the page area was clicked. The add arrow and page area lie at the bottom or
    // right end, which is the Max end in the model also when Min > Max (the bar then shows its
    // values inverted), so "add" is always a step toward Max.
    //
    // Held down, an arrow or the page area repeats its step. When a step asks a question (the
    // program's Change handler shows a message box), the mouse goes to the question: the click on
    // the bar ends there, so the repeat neither runs while the question waits nor after it.
    void step(int action) {
        if (!attached() || action == QAbstractSlider::SliderMove || action == QAbstractSlider::SliderNoAction) return;
        QScrollBar* bar = view();
        forms::ScrollBar& s = model();
        if (stepping_) {
            // The repeat fired while the step before still runs: undone, and the repeat ends.
            stopRepeat(bar);
            bar->setSliderPosition(s.value());
            return;
        }
        QPointer<ScrollBarBinding> self(this);
        BlockWatch watch(bar->window());
        stepping_ = true;
        bool still = true;
        switch (action) {
        case QAbstractSlider::SliderSingleStepAdd: still = userAction([&] { s.arrow(1); }); break;
        case QAbstractSlider::SliderSingleStepSub: still = userAction([&] { s.arrow(-1); }); break;
        case QAbstractSlider::SliderPageStepAdd: still = userAction([&] { s.page(1); }); break;
        case QAbstractSlider::SliderPageStepSub: still = userAction([&] { s.page(-1); }); break;
        default: break;
        }
        if (!self) return;
        stepping_ = false;
        if (!still) return;
        bar->setSliderPosition(s.value());   // the model's step wins
        if (watch.blocked) stopRepeat(bar);
    }

    // Ends the press of the arrow or page area as its release would have (the release went to
    // the question): the repeat stops and the part no longer shows pressed. Now, and again once
    // the press has been handled.
    static void stopRepeat(QScrollBar* bar) {
        auto release = [bar] {
            QMouseEvent e(QEvent::MouseButtonRelease, QPointF(-1, -1), bar->mapToGlobal(QPointF(-1, -1)),
                          Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(bar, &e);
        };
        release();
        QTimer::singleShot(0, bar, release);
    }

    Qt::Orientation orientation_;
    bool stepping_ = false;   // a step runs (and may wait for a question)
};

}  // namespace

void drawThumbDarkerThanTrack(QScrollBar* bar) {
    // One style for every such bar; the application owns it.
    static DarkThumbStyle* style = [] {
        auto* s = new DarkThumbStyle;
        s->setParent(QCoreApplication::instance());
        return s;
    }();
    bar->setStyle(style);
}

std::unique_ptr<ControlBinding> makeHScrollBarBinding(ControlSite& site, forms::Control& control) {
    return std::make_unique<ScrollBarBinding>(site, control, Qt::Horizontal);
}

std::unique_ptr<ControlBinding> makeVScrollBarBinding(ControlSite& site, forms::Control& control) {
    return std::make_unique<ScrollBarBinding>(site, control, Qt::Vertical);
}

}  // namespace qtui
