/*
 * Shows a forms option button as a QRadioButton: caption and value go from the model to the
 * widget, and mouse events go to the base class's click handling.
 */
#include "platform/qt/bindings/option_button_binding.h"

#include <QRadioButton>

#include "platform/qt/bindings/control_binding.h"

namespace qtui {

namespace {

class OptionButtonBinding : public TypedBinding<forms::OptionButton, QRadioButton> {
public:
    using TypedBinding::TypedBinding;

    bool mouseEvent(QObject*, QMouseEvent* e) override { return clickOnWholeArea(e); }

protected:
    QWidget* makeWidget(QWidget* parent) override {
        auto* b = new QRadioButton(parent);
        b->setAutoExclusive(false);   // the model clears the siblings
        return b;
    }

    void showText() override { view()->setText(shown(model().caption())); }

    // Clearing works because auto-exclusion is off: Qt keeps the checked button of an exclusive
    // group checked.
    void showValue() override { view()->setChecked(model().value()); }
};

}  // namespace

std::unique_ptr<ControlBinding> makeOptionButtonBinding(ControlSite& site, forms::Control& control) {
    return std::make_unique<OptionButtonBinding>(site, control);
}

}  // namespace qtui
