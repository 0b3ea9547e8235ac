#pragma once
// A check box of three states, clicked anywhere on its area.
#include <memory>

namespace forms { class Control; }

namespace qtui {

class ControlBinding;
class ControlSite;

std::unique_ptr<ControlBinding> makeCheckBoxBinding(ControlSite& site, forms::Control& control);

}  // namespace qtui
