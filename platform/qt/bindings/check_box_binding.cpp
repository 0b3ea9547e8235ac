/*
 * Shows a check box control as a three-state QCheckBox, copying caption and value from the model
 * to the widget and handing mouse events to the shared whole-area click handling.
 */
#include "platform/qt/bindings/check_box_binding.h"

#include <QCheckBox>

#include "platform/qt/bindings/control_binding.h"

namespace qtui {

namespace {

class CheckBoxBinding : public TypedBinding<forms::CheckBox, QCheckBox> {
public:
    using TypedBinding::TypedBinding;

    bool mouseEvent(QObject*, QMouseEvent* e) override { return clickOnWholeArea(e); }

protected:
    QWidget* makeWidget(QWidget* parent) override {
        auto* b = new QCheckBox(parent);
        b->setTristate(true);
        return b;
    }

    void showText() override { view()->setText(shown(model().caption())); }

    void showValue() override {
        const int v = model().value();
        // 1 shows checked, 2 partly checked, and any other value unchecked.
        view()->setCheckState(v == 1 ? Qt::Checked : v == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
    }
};

}  // namespace

std::unique_ptr<ControlBinding> makeCheckBoxBinding(ControlSite& site, forms::Control& control) {
    return std::make_unique<CheckBoxBinding>(site, control);
}

}  // namespace qtui
