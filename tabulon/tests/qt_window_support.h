#pragma once
// Helpers of the analysis program's real-window tests: controls inside their window, labels that
// show their whole caption, a user who answers the modal windows that come up, and the file-open
// dialog driven from the keyboard.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/dialogs/form_openfile.h"
#include "platform/qt/form_window.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/tests/qt_test_support.h"
#include "tabulon/form_main.h"
#include "tabulon/respondent-data/answers.h"
#include "tabulon/session.h"

namespace tabulon_qt_testing {

// Every control that shows lies inside its window's client area and has a size.
inline void expectControlsInsideWindow(forms::QtHost& host, const forms::Form& form) {
    qtui::FormWindow* window = host.windowOf(form);
    ASSERT_NE(window, nullptr);
    const QRect client(QPoint(0, 0), window->client()->size());
    for (const forms::Control* c : form.controls()) {
        if (!c->isShowing() || c->kind() == forms::ControlKind::Menu || c->kind() == forms::ControlKind::Timer)
            continue;
        QWidget* w = host.widgetOf(*c);
        ASSERT_NE(w, nullptr) << c->displayName();
        const QRect inClient(w->mapTo(window->client(), QPoint(0, 0)), w->size());
        EXPECT_TRUE(client.contains(inClient)) << c->displayName() << " lies outside " << form.name();
        EXPECT_GT(c->width(), 0) << c->displayName();
        EXPECT_GT(c->height(), 0) << c->displayName();
    }
}

// The analysis program started on `sdb` with Edit > Respondent's Answers chosen: the window of
// the Answers form, or nullptr when it did not open.
inline qtui::FormWindow* openAnswersWindow(forms::QtHost& host, tabulon::Session& session, const std::string& sdb,
                                           const std::string& folder) {
    session.commandLine = sdb;
    session.programFolder = folder;
    tabulon::start(session);
    QCoreApplication::processEvents();
    if (!session.formMain->menuEditResponses.choose()) return nullptr;
    QCoreApplication::processEvents();
    return host.windowOf(session.review.Answers.get());
}

// The label shows its whole caption: every line it wraps into lies inside it.
inline void expectWholeCaption(forms::QtHost& host, const forms::Label& label) {
    auto* shown = qobject_cast<QLabel*>(host.widgetOf(label));
    ASSERT_NE(shown, nullptr) << label.displayName();
    EXPECT_LE(shown->heightForWidth(shown->width()), shown->height())
        << label.displayName() << " cuts \"" << label.caption() << "\"";
}

// Plays the user at whatever modal window comes up: message boxes are answered by a part of their
// text, program dialogs by their window title. Each expected window is handled once, in any
// order; an unexpected one fails the test and is closed with its first button.
class User {
public:
    User() {
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
        timer_.start(15);
    }
    // `shot`, when given, names the screenshot taken of the box before it is answered.
    void answerBox(const std::string& textPart, const std::string& button, const std::string& shot = {}) {
        boxes_.push_back({textPart, button, shot});
    }
    // `act` runs once the form's window titled `title` is the active modal window.
    void atDialog(const std::string& title, std::function<void(QWidget*)> act) {
        dialogs_.push_back({title, std::move(act)});
    }
    bool allDone() const { return boxes_.empty() && dialogs_.empty(); }
    std::vector<std::string> boxTexts;   // the text of every message box met

private:
    struct Box {
        std::string textPart, button, shot;
    };
    struct Dialog {
        std::string title;
        std::function<void(QWidget*)> act;
    };
    void tick() {
        if (busy_) return;
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        busy_ = true;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            answer(box);
        } else {
            const std::string title = modal->windowTitle().toStdString();
            auto it = std::find_if(dialogs_.begin(), dialogs_.end(), [&](const Dialog& d) { return d.title == title; });
            if (it != dialogs_.end()) {
                auto act = std::move(it->act);
                dialogs_.erase(it);
                act(modal);
            }
        }
        busy_ = false;
    }
    void answer(QMessageBox* box) {
        const std::string text = box->text().toStdString();
        boxTexts.push_back(text);
        for (auto it = boxes_.begin(); it != boxes_.end(); ++it) {
            if (text.find(it->textPart) == std::string::npos) continue;
            for (QAbstractButton* b : box->buttons())
                if (b->text().remove(QLatin1Char('&')).toStdString() == it->button) {
                    if (!it->shot.empty()) qt_test::saveScreenshot(box, it->shot);
                    boxes_.erase(it);
                    b->click();
                    return;
                }
        }
        ADD_FAILURE() << "message box \"" << box->windowTitle().toStdString() << "\": " << text;
        box->buttons().front()->click();
    }

    QTimer timer_;
    bool busy_ = false;
    std::vector<Box> boxes_;
    std::vector<Dialog> dialogs_;
};

// The program started in real windows with its program folder `programFolder`, and its file
// dialogs set to open in `dialogFolder`.
inline void startWithDialogsIn(tabulon::Session& session, const std::string& programFolder,
                               const std::string& dialogFolder) {
    session.programFolder = programFolder;
    tabulon::start(session);
    QCoreApplication::processEvents();
    session.openFile.chosenFolder = dialogFolder + "/";
}

// In the file-open dialog: the name typed into its name box, then OK clicked.
inline void chooseFile(forms::QtHost& host, core::formOpenfile& dialog, const std::string& name, const std::string& shot) {
    expectControlsInsideWindow(host, dialog);
    qt_test::saveScreenshot(host.windowOf(dialog), shot);
    QWidget* box = host.widgetOf(dialog.TextBox);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, QString::fromStdString(name));
    QTest::mouseClick(host.widgetOf(dialog.DlgButton(0)), Qt::LeftButton);
}

}  // namespace tabulon_qt_testing
