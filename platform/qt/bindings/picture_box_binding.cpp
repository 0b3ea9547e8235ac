#include "platform/qt/bindings/picture_box_binding.h"

#include "platform/qt/bindings/control_binding.h"
#include "platform/qt/control_widgets.h"

namespace qtui {

namespace {

class PictureBoxBinding : public TypedBinding<forms::PictureBox, PictureBoxWidget> {
public:
    using TypedBinding::TypedBinding;
    void detach() override {
        if (widget()) view()->detach();
    }

    bool mouseEvent(QObject* receiver, QMouseEvent* e) override { return clicksAndDoubleClicks(receiver, e); }

protected:
    QWidget* makeWidget(QWidget* parent) override { return new PictureBoxWidget(host(), model(), parent); }

    // The widget paints the model's drawing list, which has no change of its own to follow.
    void showAppearance() override { view()->update(); }
};

}  // namespace

std::unique_ptr<ControlBinding> makePictureBoxBinding(ControlSite& site, forms::Control& control) {
    return std::make_unique<PictureBoxBinding>(site, control);
}

}  // namespace qtui
