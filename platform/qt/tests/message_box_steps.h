#pragma once
// Tests of real windows: the message box that shows now, and a click on one of its buttons.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QString>

namespace qt_test {

// The message box titled `title` that shows now, if any.
inline QMessageBox* boxTitled(const char* title) {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    return box && box->windowTitle() == QString::fromLatin1(title) ? box : nullptr;
}

// Clicks the button of `box` whose caption, without its access-key mark, is `caption`.
inline void clickBoxButton(QMessageBox* box, const char* caption) {
    for (QAbstractButton* b : box->buttons())
        if (b->text().remove(QLatin1Char('&')) == QString::fromLatin1(caption)) {
            b->click();
            return;
        }
    ADD_FAILURE() << "no button " << caption << " in the box " << box->windowTitle().toStdString();
    box->buttons().front()->click();
}

}  // namespace qt_test
