#pragma once
// A text box: a line edit, or a text edit when it is multi-line. The platform's editing keys and
// the context menu stay usable; the model learns the caret and selection from the widget.
#include <memory>

namespace forms { class Control; }

namespace qtui {

class ControlBinding;
class ControlSite;

std::unique_ptr<ControlBinding> makeTextBoxBinding(ControlSite& site, forms::Control& control);

}  // namespace qtui
