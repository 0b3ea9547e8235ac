#pragma once
// Real-window tests of the designer: the program started on a survey as its command line names it,
// and the windows a command shows answered as a user would.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "examples/demo_survey.h"
#include "platform/qt/qt_host.h"
#include "quillmark/design_program.h"
#include "quillmark/editor/form_question_editor.h"
#include "quillmark/form_main.h"
#include "platform/qt/tests/qt_test_support.h"

namespace qt_test {

// The demo survey written into `folder` as "demo.sdb"; its path.
inline std::string demoSurveyIn(const std::string& folder) {
    const std::string sdb = folder + "/demo.sdb";
    examples::writeDemoSurvey(sdb);
    return sdb;
}

// Shows the main window on `sdb` with the editor in its place; ending the program ends the
// host's loop. Returns the main window.
inline quillmark::formMain& startDesigner(quillmark::DesignProgram& program, forms::QtHost& host,
                                          const std::string& sdb, const std::string& folder) {
    program.commandLine = sdb;
    program.programFolder = folder;
    program.endProgram = [&host] { host.quit(); };
    auto& m = program.formMain.get();
    m.show();
    program.placeEditor();
    QCoreApplication::processEvents();
    return m;
}

// What showed while one command ran: the titles of its windows in order.
struct Walked {
    std::vector<std::string> titles;
};

// Answers every modal window that shows while `run` runs, each after a screenshot named after
// `name` and its place in the order. Without `accept` a window is closed with its close box and a
// message box answered No or Cancel where offered; with it its OK button is clicked (the close
// box where it has none) and a message box is answered Yes or OK, except the offers to start the
// browser and to try an unreadable record again. Each answer is given from a fresh turn of the
// event loop, as a user's would be; `before` is given each window's title first, to type into it.
inline Walked walk(const std::string& name, const std::function<void()>& run, bool accept = false,
            const std::function<void(const std::string& title)>& before = {}) {
    Walked seen;
    QTimer t;
    // Windows answered and still showing: a dialog that becomes the active window again once the
    // message box it asked closes is not answered twice (a new window may later take the address
    // of a closed one, which then no longer counts).
    std::vector<QPointer<QWidget>> answered;
    QObject::connect(&t, &QTimer::timeout, [&] {
        std::erase_if(answered, [](const QPointer<QWidget>& p) { return !p || !p->isVisible(); });
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) return;
        if (std::any_of(answered.begin(), answered.end(), [&](const QPointer<QWidget>& p) { return p == modal; }))
            return;
        answered.emplace_back(modal);
        const std::string title = modal->windowTitle().toStdString();
        seen.titles.push_back(title);
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (box) seen.titles.back() += " | " + box->text().toStdString();
        const QRect screen = QApplication::primaryScreen()->availableGeometry();
        EXPECT_TRUE(screen.contains(modal->frameGeometry())) << name << ": " << title;
        grabScreenshot(modal, "quillmark_walk_" + name + "_" + std::to_string(seen.titles.size()));
        QPointer<QWidget> target = modal;
        QTimer::singleShot(0, [target, box, accept, title, &before] {
            if (!target) return;
            if (before) before(title);
            if (box) {
                // The browser is not started, and a record that stays unreadable is given up.
                const bool decline = title == "Launch Internet Browser" || title == "Record locked by another user.";
                const auto answers = accept && !decline ? std::vector<QString>{"&Yes", "OK"}
                                                        : std::vector<QString>{"&No", "Cancel", "OK"};
                for (const QString& answer : answers)
                    for (QAbstractButton* button : box->buttons())
                        if (button->text() == answer) {
                            button->click();
                            return;
                        }
                box->reject();
            } else if (accept) {
                for (QAbstractButton* b : target->findChildren<QAbstractButton*>())
                    if (b->isVisible() && (b->text() == "&OK" || b->text() == "OK")) {
                        QTest::mouseClick(b, Qt::LeftButton);
                        return;
                    }
                target->close();
            } else {
                target->close();
            }
        });
    });
    t.start(20);
    run();
    QCoreApplication::processEvents();
    t.stop();
    return seen;
}

// The designer started on the survey at `sdb`, with the editor in the main window and the main
// window active; its windows close when it goes.
struct DesignerWindows {
    forms::QtHost host;
    quillmark::DesignProgram program{host};
    quillmark::formMain* main = nullptr;
    DesignerWindows(const std::string& sdb, const std::string& folder) {
        main = &startDesigner(program, host, sdb, folder);
        host.windowOf(*main)->activateWindow();
        QCoreApplication::processEvents();
    }
    ~DesignerWindows() { host.closeWindows(); }
    DesignerWindows(const DesignerWindows&) = delete;
    DesignerWindows& operator=(const DesignerWindows&) = delete;
    quillmark::formQuestionEditor& editor() { return program.editor.formQuestionEditor.get(); }
    QWidget* widget(const forms::Control& c) { return host.widgetOf(c); }
    QWidget* window() { return host.windowOf(*main); }
};

}  // namespace qt_test
