#include "platform/qt/bindings/scroll_bar_binding.h"

#include <QCoreApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleOptionSlider>

#include <algorithm>

#include "platform/qt/bindings/control_binding.h"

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

class ScrollBarBinding : public TypedBinding<forms::ScrollBar, QScrollBar> {
public:
    ScrollBarBinding(ControlSite& site, forms::Control& control, Qt::Orientation orientation)
        : TypedBinding(site, control), orientation_(orientation) {}

protected:
    QWidget* makeWidget(QWidget* parent) override {
        auto* bar = new QScrollBar(orientation_, parent);
        drawThumbDarkerThanTrack(bar);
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
    void step(int action) {
        if (!attached() || action == QAbstractSlider::SliderMove || action == QAbstractSlider::SliderNoAction) return;
        forms::ScrollBar& s = model();
        bool still = true;
        switch (action) {
        case QAbstractSlider::SliderSingleStepAdd: still = userAction([&] { s.arrow(1); }); break;
        case QAbstractSlider::SliderSingleStepSub: still = userAction([&] { s.arrow(-1); }); break;
        case QAbstractSlider::SliderPageStepAdd: still = userAction([&] { s.page(1); }); break;
        case QAbstractSlider::SliderPageStepSub: still = userAction([&] { s.page(-1); }); break;
        default: break;
        }
        if (still) view()->setSliderPosition(s.value());   // the model's step wins
    }

    Qt::Orientation orientation_;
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
