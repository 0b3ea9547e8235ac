#pragma once
// A label: its caption as plain text, wrapped, without the access-key marks; it takes clicks.
#include <memory>

namespace forms { class Control; }

namespace qtui {

class ControlBinding;
class ControlSite;

std::unique_ptr<ControlBinding> makeLabelBinding(ControlSite& site, forms::Control& control);

}  // namespace qtui
