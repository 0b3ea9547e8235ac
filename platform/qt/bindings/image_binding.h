#pragma once
// An image: a BMP picture, at its own size or stretched to the control.
#include <memory>

namespace forms { class Control; }

namespace qtui {

class ControlBinding;
class ControlSite;

std::unique_ptr<ControlBinding> makeImageBinding(ControlSite& site, forms::Control& control);

}  // namespace qtui
