#include "platform/qt/help_key.h"

#include <QApplication>
#include <QKeyEvent>

#include <utility>

namespace qtui {

HelpKey::HelpKey(QWidget* window, std::function<void()> help) : window_(window), help_(std::move(help)) {
    // On the application: the key goes to whatever widget of the window holds the focus (the
    // file name box, a list, a button), and none of those passes F1 on reliably.
    if (help_) qApp->installEventFilter(this);
}

HelpKey::~HelpKey() {
    if (help_) qApp->removeEventFilter(this);
}

bool HelpKey::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !window_) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != window_) return false;
    help_();
    return true;
}

}  // namespace qtui
