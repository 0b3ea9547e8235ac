#pragma once
// The horizontal and vertical scroll bars: arrows, pages and the thumb go through the model.
#include <memory>

namespace forms { class Control; }

namespace qtui {

class ControlBinding;
class ControlSite;

std::unique_ptr<ControlBinding> makeHScrollBarBinding(ControlSite& site, forms::Control& control);
std::unique_ptr<ControlBinding> makeVScrollBarBinding(ControlSite& site, forms::Control& control);

}  // namespace qtui
