#pragma once
// Tests of real windows: runs an action as soon as an awaited window shows, from inside whatever
// loop is running then (a modal form's or a message box's).
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

namespace qt_test {

// Runs `act` once `ready` holds. After `giveUpMs` without it the test fails, and the modal window
// that waits is closed, so that the test ends instead of hanging in its loop.
inline void when(std::function<bool()> ready, std::function<void()> act, int giveUpMs = 30000) {
    auto* t = new QTimer(qApp);
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    QObject::connect(t, &QTimer::timeout, [t, ready, act, started, giveUpMs] {
        if (ready()) {
            t->stop();
            t->deleteLater();
            act();
        } else if (started->elapsed() > giveUpMs) {
            t->stop();
            t->deleteLater();
            QWidget* modal = QApplication::activeModalWidget();
            ADD_FAILURE() << "the awaited window never showed; the modal window is "
                          << (modal ? modal->windowTitle().toStdString() : std::string("none"));
            if (modal) modal->close();
        }
    });
    t->start(10);
}

}  // namespace qt_test
