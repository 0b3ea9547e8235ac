#pragma once
// The message box in a real window: the program's exact button set, icon and title. A Yes/No
// box has no close button and ignores Escape: the user must answer it. The default button takes
// Enter and holds the focus when the box opens; F1 runs `help` (the page of the window the box
// was opened from), when there is one.
#include <functional>
#include <string>

#include "platform/forms/host.h"

class QWidget;
class QString;

namespace qtui {

forms::MsgResult showMessageBox(QWidget* parent, const std::string& text, forms::MsgButtons buttons,
                                forms::MsgIcon icon, const std::string& title,
                                forms::MsgDefault defaultButton = forms::MsgDefault::First,
                                std::function<void()> help = {});

// The answer a box gives when it is closed without a button (close box or Escape); nothing for a
// Yes/No box, which cannot be closed that way.
bool closeAnswer(forms::MsgButtons buttons, forms::MsgResult& answer);

// The width (pixels) a box keeps at least, so that a desktop's title bar shows its whole title.
int messageBoxTitleRoom(const QString& title);

}  // namespace qtui
