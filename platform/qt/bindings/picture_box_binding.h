#pragma once
// A picture box: shows what the model draws on it.
#include <memory>

namespace forms { class Control; }

namespace qtui {

class ControlBinding;
class ControlSite;

std::unique_ptr<ControlBinding> makePictureBoxBinding(ControlSite& site, forms::Control& control);

}  // namespace qtui
