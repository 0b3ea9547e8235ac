#pragma once
// The table of control kinds and their bindings: the one place that maps a kind to the code that
// shows it in a real window.
#include <memory>

#include "platform/forms/control.h"

namespace qtui {

class ControlBinding;
class ControlSite;

using BindingFactory = std::unique_ptr<ControlBinding> (*)(ControlSite& site, forms::Control& control);

struct BindingEntry {
    forms::ControlKind kind;
    // nullptr for a kind without a widget of its own (a timer runs in the host; a menu is part of
    // the window's menu bar).
    BindingFactory make;
};

// The kind's entry; nullptr for a kind the table lacks.
const BindingEntry* bindingEntry(forms::ControlKind kind);

// The binding of a control, not yet created; nullptr for a kind without a widget.
std::unique_ptr<ControlBinding> makeBinding(ControlSite& site, forms::Control& control);

}  // namespace qtui
