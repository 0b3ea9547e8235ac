#pragma once
// The controls shown as a drop-down list: the combo box (editable or not) and the drive list.
#include <memory>

namespace forms { class Control; }

namespace qtui {

class ControlBinding;
class ControlSite;

std::unique_ptr<ControlBinding> makeComboBoxBinding(ControlSite& site, forms::Control& control);
std::unique_ptr<ControlBinding> makeDriveListBinding(ControlSite& site, forms::Control& control);

}  // namespace qtui
