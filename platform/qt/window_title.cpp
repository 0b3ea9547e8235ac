/*
 * Gives a top-level widget's native window a single blank as its title while the widget's own
 * title is empty, renewed by an event filter whenever the window shows, gets a new native handle
 * or changes its title.
 */
#include "platform/qt/window_title.h"

#include <QEvent>
#include <QObject>
#include <QWidget>
#include <QWindow>

namespace qtui {

namespace {

// A blank is a title the window system keeps, and it draws nothing.
const QString BlankTitle = QStringLiteral(" ");

class EmptyTitleKeeper : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        switch (e->type()) {
        case QEvent::Show:
        case QEvent::WinIdChange:
        case QEvent::WindowTitleChange:
            if (auto* w = qobject_cast<QWidget*>(watched)) apply(w);
            break;
        default: break;
        }
        return false;
    }

private:
    static void apply(QWidget* w) {
        QWindow* handle = w->windowHandle();
        // Without a native window there is nothing to set yet; a later Show or WinIdChange event
        // tries again.
        if (!handle || !w->windowTitle().isEmpty()) return;
        if (handle->title().isEmpty()) handle->setTitle(BlankTitle);
    }
};

}  // namespace

void keepEmptyTitleEmpty(QWidget* window) { window->installEventFilter(new EmptyTitleKeeper(window)); }

}  // namespace qtui
