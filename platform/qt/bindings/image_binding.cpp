/*
 * Shows an image model's picture on an ImageWidget and passes clicks and double clicks to the
 * model. A full sync sets the stretch mode and the picture together, while a later change of the
 * picture alone arrives through syncOther.
 */
#include "platform/qt/bindings/image_binding.h"

#include "platform/qt/bindings/control_binding.h"
#include "platform/qt/control_widgets.h"

namespace qtui {

namespace {

class ImageBinding : public TypedBinding<forms::Image, ImageWidget> {
public:
    using TypedBinding::TypedBinding;

    bool mouseEvent(QObject* receiver, QMouseEvent* e) override { return clicksAndDoubleClicks(receiver, e); }

protected:
    QWidget* makeWidget(QWidget* parent) override { return new ImageWidget(parent); }

    void showAppearance() override {
        view()->setStretch(model().stretch());
        view()->setPictureBytes(model().picture().bytes.get());
    }

    void syncOther(forms::What what) override {
        // Other notifications are ignored here. get() passes a plain pointer, so ownership of the
        // bytes stays with the model's picture.
        if (what == forms::What::Picture) view()->setPictureBytes(model().picture().bytes.get());
    }

    // An image shows its picture only: its colours change nothing.
    bool setColors(QPalette&, const QColor&, const QColor&) const override { return false; }
};

}  // namespace

std::unique_ptr<ControlBinding> makeImageBinding(ControlSite& site, forms::Control& control) {
    return std::make_unique<ImageBinding>(site, control);
}

}  // namespace qtui
