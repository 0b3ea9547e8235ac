#pragma once
// An option button, clicked anywhere on its area; the model clears its siblings.
#include <memory>

namespace forms { class Control; }

namespace qtui {

class ControlBinding;
class ControlSite;

std::unique_ptr<ControlBinding> makeOptionButtonBinding(ControlSite& site, forms::Control& control);

}  // namespace qtui
