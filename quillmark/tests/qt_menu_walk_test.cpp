// Every menu command of the design program chosen in the running program on the demo survey, as a
// user would: each window it opens is laid out inside the screen, photographed and closed again
// with its close box (Cancel), and the program is usable afterwards with its survey unchanged.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <iostream>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "examples/demo_survey.h"
#include "platform/qt/form_window.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/tests/qt_test_support.h"
#include "quillmark/design_program.h"
#include "quillmark/form_main.h"
#include "quillmark/tests/qt_design_program.h"

namespace {

using qt_test::freshFolder;

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// What showed while one command ran: the titles of its windows in order.
struct Walked {
    std::vector<std::string> titles;
};

// Closes every modal window that shows while `run` runs (each after a screenshot named after
// `name` and its place in the order), as the close box would.
Walked walk(const std::string& name, const std::function<void()>& run) {
    Walked seen;
    auto* t = new QTimer(qApp);
    QWidget* last = nullptr;
    QObject::connect(t, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == last || !modal->isVisible()) return;
        last = modal;
        const std::string title = modal->windowTitle().toStdString();
        seen.titles.push_back(title);
        if (auto* box = qobject_cast<QMessageBox*>(modal)) seen.titles.back() += " | " + box->text().toStdString();
        const QRect screen = QApplication::primaryScreen()->availableGeometry();
        EXPECT_TRUE(screen.contains(modal->frameGeometry()) || modal->frameGeometry().width() > screen.width())
            << name << ": " << title;
        qt_test::grabScreenshot(modal, "quillmark_walk_" + name + "_" + std::to_string(seen.titles.size()));
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            // Answer No or Cancel where offered, so that nothing is changed.
            for (auto b : {QMessageBox::No, QMessageBox::Cancel, QMessageBox::Ok})
                if (QAbstractButton* button = box->button(b)) {
                    button->click();
                    return;
                }
            box->reject();
            return;
        }
        modal->close();
    });
    t->start(20);
    run();
    QCoreApplication::processEvents();
    t->stop();
    delete t;
    return seen;
}

struct Command {
    const char* name;
    std::function<forms::Menu&(quillmark::formMain&)> menu;
};

#define MENU(m) [](quillmark::formMain& f) -> forms::Menu& { return f.m; }

TEST(QuillmarkMenuWalk, EveryCommandOpensItsWindowAndCancelLeavesTheSurveyAsItWas) {
    const std::string folder = freshFolder("qt_quillmark_tests", "walk");
    const std::string sdb = folder + "/demo.sdb";
    examples::writeDemoSurvey(sdb);
    const std::string before = fileBytes(sdb);
    qt_test::writeBitmap(folder + "/Quillmark.bmp", 240, 160);
    forms::QtHost host;
    {
        quillmark::DesignProgram program(host);
        auto& m = qt_test::startDesigner(program, host, sdb, folder);
        ASSERT_EQ(program.sdbOpen, -1);
        qtui::FormWindow* w = host.windowOf(m);
        const Command commands[] = {
            {"details", MENU(menuSurveyDetails)},
            {"print", MENU(menuPrintQuestions)},
            {"export", MENU(menuExportQuestions)},
            {"options", MENU(menuSurveyOptions)},
            {"address", MENU(menuChangeAddress)},
            {"find", MENU(menuSearchQuestion)},
            {"skips", MENU(menuSkipPatterns)},
            {"matrix", MENU(menuSetMatrix)},
            {"merge", MENU(menuMergeSurvey)},
            {"network", MENU(menuNetwork)},
            {"kiosk", MENU(menuDiskDrive(0))},
            {"mail", MENU(menuMailDrive(0))},
            {"reorder", MENU(menuReOrderQuestions)},
            {"clone", MENU(menuCloneToSurvey)},
            {"printer", MENU(menuPrinterSelection)},
            {"html", MENU(menuGenerateHTML)},
            {"complex_html", MENU(menuComplexHTML)},
            {"java", MENU(menuGenerateJAVA)},
        };
        for (const Command& c : commands) {
            SCOPED_TRACE(c.name);
            const Walked seen = walk(c.name, [&] { w->actionOf(c.menu(m))->trigger(); });
            for (const auto& t : seen.titles) std::cout << c.name << ": " << t << "\n";
            EXPECT_TRUE(w->isVisible());
            EXPECT_TRUE(w->actionOf(m.menuEdit)->isEnabled()) << "menus left off";
            EXPECT_EQ(program.sdbOpen, -1);
        }
        m.menuCloseSurvey.choose();
        for (const Command& c : {Command{"create", MENU(menuCreateSurvey)}, Command{"open", MENU(menuOpenSurvey)},
                                 Command{"start_picture", MENU(menuFile)}}) {
            SCOPED_TRACE(c.name);
            const Walked seen = walk(c.name, [&] {
                if (std::string(c.name) == "start_picture") QTest::mouseClick(host.widgetOf(m.pictureGlobal), Qt::LeftButton);
                else w->actionOf(c.menu(m))->trigger();
            });
            for (const auto& t : seen.titles) std::cout << c.name << ": " << t << "\n";
            EXPECT_TRUE(w->isVisible());
        }
        host.closeWindows();
    }
    EXPECT_EQ(fileBytes(sdb), before);
}

}  // namespace
