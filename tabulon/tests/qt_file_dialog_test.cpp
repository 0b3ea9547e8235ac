// The file-open dialog of File > Open Survey in real windows when the folder it lists is removed
// while it shows it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/dialogs/form_openfile.h"
#include "platform/qt/form_window.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/tests/qt_test_support.h"
#include "tabulon/form_main.h"
#include "tabulon/session.h"
#include "tabulon/tests/qt_window_support.h"

namespace {

namespace fs = std::filesystem;

// The folder the dialog lists is removed; OK on the pattern in the name box says that the path
// does not exist, and the lists go up to the folder above it, where a survey can be chosen.
TEST(FileDialogWindows, OkAfterTheListedFolderWasRemovedSaysSoAndGoesUp) {
    const std::string folder = fs::canonical(qt_test::freshFolder("qt_tabulon_tests", "removed_listed_folder")).string();
    const std::string shown = folder + "/Wave 2";
    fs::create_directories(shown);
    std::ofstream(shown + "/Poll.sdb") << "x";
    std::ofstream(folder + "/Other.sdb") << "x";

    forms::QtHost host;
    {
        tabulon::Session session(host);
        tabulon_qt_testing::startWithDialogsIn(session, folder, shown);

        tabulon_qt_testing::User user;
        user.answerBox("Path does not exist!", "Cancel", "tabulon_open_listed_folder_removed_box");
        bool walked = false;
        user.atDialog("Select a Survey", [&](QWidget*) {
            // From the event loop, so that the user answers the message box OK brings up.
            QTimer::singleShot(0, [&] {
                core::formOpenfile& d = *session.formOpenfile;
                auto* files = qobject_cast<QListWidget*>(host.widgetOf(d.FileListBox));
                auto* path = qobject_cast<QLabel*>(host.widgetOf(d.PathSpec));
                ASSERT_NE(files, nullptr);
                ASSERT_NE(path, nullptr);
                EXPECT_EQ(files->findItems(QStringLiteral("Poll.sdb"), Qt::MatchExactly).size(), 1);
                fs::remove_all(shown);
                tabulon_qt_testing::chooseFile(host, d, "*.sdb", "tabulon_open_before_listed_folder_removed");
                walked = true;
                QCoreApplication::processEvents();   // the widgets show the moved lists
                EXPECT_TRUE(d.visible());
                EXPECT_EQ(d.DirsBox.path(), folder);
                EXPECT_EQ(d.FileListBox.path(), folder);
                EXPECT_EQ(path->text().toStdString(), folder);
                EXPECT_EQ(files->findItems(QStringLiteral("Other.sdb"), Qt::MatchExactly).size(), 1);
                EXPECT_EQ(d.TextBox.text(), "*.sdb");
                tabulon_qt_testing::expectControlsInsideWindow(host, d);
                qt_test::saveScreenshot(host.windowOf(d), "tabulon_open_after_listed_folder_removed");
                QTest::mouseClick(host.widgetOf(d.DlgButton(1)), Qt::LeftButton);
            });
        });
        ASSERT_TRUE(session.formMain->menuOpenFile.choose());
        QCoreApplication::processEvents();
        EXPECT_TRUE(walked);
        EXPECT_TRUE(user.allDone());
        EXPECT_EQ(user.boxTexts.size(), 1u);
        EXPECT_FALSE(session.sdbOpen());
        host.closeWindows();
    }
    QCoreApplication::processEvents();
}

}  // namespace
