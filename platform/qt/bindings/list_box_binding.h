#pragma once
// The controls shown as a list of lines: the list box, the file list and the folder list (the
// folders from the root down to the current one, then its subfolders).
#include <memory>

namespace forms { class Control; }

namespace qtui {

class ControlBinding;
class ControlSite;

std::unique_ptr<ControlBinding> makeListBoxBinding(ControlSite& site, forms::Control& control);
std::unique_ptr<ControlBinding> makeFileListBinding(ControlSite& site, forms::Control& control);
std::unique_ptr<ControlBinding> makeDirListBinding(ControlSite& site, forms::Control& control);

}  // namespace qtui
