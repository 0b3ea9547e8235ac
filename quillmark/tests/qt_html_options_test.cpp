// The HTML options dialog in a real window: reached from the Internet menu on the demo survey,
// filled in through its widgets, every control inside the window, and the page written on OK.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "examples/demo_survey.h"
#include "platform/qt/form_window.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/tests/qt_test_support.h"
#include "quillmark/tests/qt_design_program.h"
#include "quillmark/design_program.h"
#include "quillmark/form_main.h"
#include "quillmark/publishing/form_export_html.h"
#include "quillmark/publishing/form_status.h"

namespace {

namespace fs = std::filesystem;

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void saveScreenshot(QWidget* w, const std::string& name) { EXPECT_TRUE(qt_test::grabScreenshot(w, name)); }

// Clicks the button of the open message box whose text is `button`.
bool answerMessageBox(const QString& title, const QString& button) {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || box->windowTitle() != title) return false;
    for (QAbstractButton* b : box->buttons())
        if (b->text().remove('&') == button) {
            QTest::mouseClick(b, Qt::LeftButton);
            return true;
        }
    return false;
}

TEST(QuillmarkHtmlOptionsWindow, FromTheInternetMenuThroughTheDialogToThePage) {
    const fs::path folder = fs::path(SURVEY_BUILD_DIR) / "qt_quillmark_tests" / "html";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string sdb = (folder / "demo.sdb").string();
    examples::writeDemoSurvey(sdb);
    forms::QtHost host;
    quillmark::DesignProgram program(host);
    auto& m = qt_test::startDesigner(program, host, sdb, folder.string());
    ASSERT_EQ(program.sdbOpen, -1);

    bool dialogSeen = false, progressSeen = false, browserAsked = false;
    QTimer poll;   // acts on each window as it shows, from inside the program's loops
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto& pub = program.publishing;
        if (!dialogSeen && pub.formExportHTML.isLoaded() && pub.formExportHTML->visible()) {
            dialogSeen = true;
            auto& f = pub.formExportHTML.get();
            qtui::FormWindow* w = host.windowOf(f);
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->windowTitle().toStdString(), "Generate Single Screen HTML Survey");
            EXPECT_FALSE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
            // Every control lies inside the window's client area.
            const QRect client = w->client()->rect();
            for (forms::Control* c : f.controls()) {
                QWidget* widget = host.widgetOf(*c);
                if (!widget || !c->visible()) continue;
                const QRect r(widget->mapTo(w->client(), QPoint(0, 0)), widget->size());
                EXPECT_TRUE(client.contains(r)) << c->name();
                EXPECT_GT(r.width(), 0) << c->name();
            }
            saveScreenshot(w, "quillmark_html_options");
            // Through the widgets: the action, a colour scheme, the address box, then OK.
            auto* action = qobject_cast<QLineEdit*>(host.widgetOf(f.textBoxFormAction));
            ASSERT_NE(action, nullptr);
            action->selectAll();
            QTest::keyClicks(action, "http://survey.example/cgi-bin/post.pl?demo.pos&x=1");
            auto* schemes = qobject_cast<QComboBox*>(host.widgetOf(f.comboBoxHTMLcolors));
            ASSERT_NE(schemes, nullptr);
            EXPECT_EQ(schemes->count(), 25);
            schemes->activated(10);
            QTest::mouseClick(host.widgetOf(f.checkBoxPrintAddress), Qt::LeftButton);
            saveScreenshot(w, "quillmark_html_options_filled");
            QTest::mouseClick(host.widgetOf(f.buttonExportOk), Qt::LeftButton);
        } else if (!progressSeen && pub.formStatus.isLoaded() && pub.formStatus->visible()) {
            progressSeen = true;
            if (auto* w = host.windowOf(pub.formStatus.get())) saveScreenshot(w, "quillmark_html_progress");
        } else if (!browserAsked && answerMessageBox("Launch Internet Browser", "No")) {
            browserAsked = true;
        }
    });
    poll.start(10);
    m.menuGenerateHTML.choose();
    poll.stop();
    EXPECT_TRUE(dialogSeen);
    EXPECT_TRUE(browserAsked);

    const std::string html = readAll((folder / "demo.htm").string());
    EXPECT_NE(html.find("action=\"http://survey.example/cgi-bin/post.pl?demo.pos&amp;x=1\""), std::string::npos);
    EXPECT_NE(html.find("<body bgcolor=\"#FFFFFF\" text=\"#006633\""), std::string::npos) << "Forest Green (Dark)";
    EXPECT_NE(html.find("<center><b><font size=\"4\">Bellwether Coffee Company</font></b></center>"), std::string::npos);
    EXPECT_NE(html.find("name=\"QD9-2\" value=\"3\""), std::string::npos);
    EXPECT_TRUE(fs::exists(folder / "demo.idf"));
    // The next printed questionnaire follows the numbering and address choices of this OK.
    EXPECT_EQ(program.questionnairePrint.settings.suppressQuestionNumbers, 1);
    EXPECT_EQ(program.questionnairePrint.settings.paper.includeReturnAddress, 1);
    EXPECT_EQ(program.includeReturnAddress, 1);
    host.closeWindows();
}

// Yes to "Launch Internet Browser" opens the written page with the desktop's opener (a stand-in
// that notes its argument), by its full path also when the survey was named relative to the
// current folder (a browser already running resolves a bare name against its own folder); without
// an opener on the path the program says it found no browser.
TEST(QuillmarkHtmlOptionsWindow, YesToTheBrowserOfferOpensThePageOrSaysNoneWasFound) {
    struct Case {
        const char* name;
        bool opener, relative;
    };
    for (const Case& c : {Case{"with an opener", true, false}, Case{"the survey named relative to the current folder", true, true},
                          Case{"without an opener", false, false}}) {
        const bool opener = c.opener;
        SCOPED_TRACE(c.name);
        const fs::path folder = fs::path(SURVEY_BUILD_DIR) / "qt_quillmark_tests" / "html_browser";
        fs::remove_all(folder);
        fs::create_directories(folder / "bin");
        const fs::path noted = folder / "opened.txt";
        if (opener) {
            std::ofstream script(folder / "bin" / "xdg-open");
            script << "#!/bin/sh\nprintf '%s' \"$1\" > '" << noted.string() << "'\n";
            script.close();
            fs::permissions(folder / "bin" / "xdg-open", fs::perms::owner_all);
        }
        qt_test::ScopedEnvironment path("PATH", (folder / "bin").string());
        const std::string sdb = (folder / "demo.sdb").string();
        examples::writeDemoSurvey(sdb);
        const fs::path before = fs::current_path();
        if (c.relative) fs::current_path(folder);
        forms::QtHost host;
        quillmark::DesignProgram program(host);
        auto& m = qt_test::startDesigner(program, host, c.relative ? std::string("demo.sdb") : sdb, folder.string());
        bool offered = false, notFound = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto& pub = program.publishing;
            if (pub.formExportHTML.isLoaded() && pub.formExportHTML->visible()) {
                QTest::mouseClick(host.widgetOf(pub.formExportHTML->buttonExportOk), Qt::LeftButton);
            } else if (!offered && answerMessageBox("Launch Internet Browser", "Yes")) {
                offered = true;
            } else if (answerMessageBox("Browser Not Found", "OK")) {
                notFound = true;
            }
        });
        poll.start(10);
        m.menuGenerateHTML.choose();
        for (int i = 0; i < 200 && opener && !fs::exists(noted); ++i) QTest::qWait(10);
        poll.stop();
        EXPECT_TRUE(offered);
        EXPECT_EQ(notFound, !opener);
        if (opener) {
            EXPECT_EQ(readAll(noted.string()), (folder / "demo.htm").string());
        }
        host.closeWindows();
        fs::current_path(before);
    }
}

}  // namespace
