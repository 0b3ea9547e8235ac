/*
 * Ties a push button to a command button model in both directions. A click on the widget runs the
 * model's click through userAction, and the base class calls the show methods to write the
 * caption, the colours and the default state back.
 */
#include "platform/qt/bindings/command_button_binding.h"

#include <QPalette>
#include <QPushButton>

#include "platform/qt/bindings/control_binding.h"

namespace qtui {

namespace {

class CommandButtonBinding : public TypedBinding<forms::CommandButton, QPushButton> {
public:
    using TypedBinding::TypedBinding;

protected:
    QWidget* makeWidget(QWidget* parent) override {
        auto* b = new QPushButton(parent);
        // In a dialog Qt would otherwise let a focused button become the default by itself;
        // switched off, the default state comes from showAppearance alone.
        b->setAutoDefault(false);
        return b;
    }

    void connectWidget() override {
        connect(view(), &QAbstractButton::clicked, this, [this] {
            if (!attached()) return;
            if (userAction([this] { model().click(); })) syncAll();   // a refused click leaves the model as it was
        });
    }

    void showAppearance() override { view()->setDefault(model().isDefault()); }

    void showText() override { view()->setText(shown(model().caption())); }

    void syncOther(forms::What what) override {
        if (what != forms::What::Default) return;
        // The base class calls syncOther without a scope, so this path opens its own before it
        // touches the widget.
        SyncScope s(site(), view());
        showAppearance();
    }

    bool setColors(QPalette& pal, const QColor& fore, const QColor& back) const override {
        pal.setColor(QPalette::Button, back);
        setTextColor(pal, QPalette::ButtonText, fore, back);
        return true;
    }
    bool fillsBackground() const override { return false; }
};

}  // namespace

std::unique_ptr<ControlBinding> makeCommandButtonBinding(ControlSite& site, forms::Control& control) {
    return std::make_unique<CommandButtonBinding>(site, control);
}

}  // namespace qtui
