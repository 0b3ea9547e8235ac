#pragma once
// What the real-window tests of the analysis program share: answering the message boxes a walk
// expects, and checking that every control of a window lies inside it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <string>
#include <utility>
#include <vector>

#include "platform/qt/form_window.h"
#include "platform/qt/qt_host.h"

namespace tabulon_qt_test {

// Answers the message boxes the test expects (a part of the text and the button to press); any
// other box fails the test and is closed with its first button.
class BoxAnswerer {
public:
    BoxAnswerer() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            const std::string text = box->text().toStdString();
            seen_.push_back(box->windowTitle().toStdString() + ": " + text);
            for (auto it = expected_.begin(); it != expected_.end(); ++it) {
                if (text.find(it->first) == std::string::npos) continue;
                for (QAbstractButton* b : box->buttons())
                    if (b->text().remove(QLatin1Char('&')).toStdString() == it->second) {
                        expected_.erase(it);
                        b->click();
                        return;
                    }
            }
            ADD_FAILURE() << "message box \"" << box->windowTitle().toStdString() << "\": " << text;
            box->buttons().front()->click();
        });
        timer_.start(20);
    }
    void expect(const std::string& textPart, const std::string& button) { expected_.emplace_back(textPart, button); }
    bool allAnswered() const { return expected_.empty(); }
    const std::vector<std::string>& seen() const { return seen_; }

private:
    QTimer timer_;
    std::vector<std::pair<std::string, std::string>> expected_;
    std::vector<std::string> seen_;
};

// Every control that shows lies inside its window's client area and has a size.
inline void expectControlsInside(forms::QtHost& host, const forms::Form& form) {
    qtui::FormWindow* window = host.windowOf(form);
    ASSERT_NE(window, nullptr);
    const QRect client = window->client()->rect();
    for (const forms::Control* c : form.controls()) {
        if (c->kind() == forms::ControlKind::Menu || c->kind() == forms::ControlKind::Timer || !c->isShowing()) continue;
        QWidget* w = host.widgetOf(*c);
        ASSERT_NE(w, nullptr) << c->displayName();
        const QRect r(w->mapTo(window->client(), QPoint(0, 0)), w->size());
        EXPECT_TRUE(client.contains(r)) << form.name() << ": " << c->displayName() << " at " << r.x() << "," << r.y()
                                        << " " << r.width() << "x" << r.height() << " in " << client.width() << "x"
                                        << client.height();
        EXPECT_GT(c->width(), 0) << c->displayName();
        EXPECT_GT(c->height(), 0) << c->displayName();
    }
}

}  // namespace tabulon_qt_test
