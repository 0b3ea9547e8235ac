#pragma once
// A command button: its click and its default state.
#include <memory>

namespace forms { class Control; }

namespace qtui {

class ControlBinding;
class ControlSite;

std::unique_ptr<ControlBinding> makeCommandButtonBinding(ControlSite& site, forms::Control& control);

}  // namespace qtui
