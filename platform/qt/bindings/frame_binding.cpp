#include "platform/qt/bindings/frame_binding.h"

#include <QGroupBox>

#include "platform/qt/bindings/control_binding.h"
#include "platform/qt/qt_text.h"

namespace qtui {

namespace {

class FrameBinding : public TypedBinding<forms::Frame, QGroupBox> {
public:
    using TypedBinding::TypedBinding;

    bool mouseEvent(QObject* receiver, QMouseEvent* e) override { return clicksAndDoubleClicks(receiver, e); }

protected:
    QWidget* makeWidget(QWidget* parent) override {
        auto* g = new QGroupBox(parent);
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
