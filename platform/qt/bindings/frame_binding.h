#pragma once
// A frame: an opaque group box with its caption, or a plain area without a border.
#include <memory>

namespace forms { class Control; }

namespace qtui {

class ControlBinding;
class ControlSite;

std::unique_ptr<ControlBinding> makeFrameBinding(ControlSite& site, forms::Control& control);

}  // namespace qtui
