#pragma once
// The title a window shows in the desktop's title bar is exactly the program's, also when that is
// empty: window systems put the application's name into an empty title bar, and the programs give
// some windows and message boxes no title on purpose.
class QWidget;

namespace qtui {

// From now on an empty title of the top-level `window` shows as an empty title bar. The widget's
// own title (windowTitle()) stays what the program set.
void keepEmptyTitleEmpty(QWidget* window);

}  // namespace qtui
