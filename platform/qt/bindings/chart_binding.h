#pragma once
// The chart control: the chart drawn at the control's size; clicks on its toolbar and points.
#include <memory>

namespace forms { class Control; }

namespace qtui {

class ControlBinding;
class ControlSite;

std::unique_ptr<ControlBinding> makeChartBinding(ControlSite& site, forms::Control& control);

}  // namespace qtui
