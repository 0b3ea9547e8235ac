// A survey whose maker was cut off after its commit point, before its definition took the survey's
// name, is listed by File > Open Survey and opens, in real windows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QTest>

#include <filesystem>
#include <string>

#include "core/dialogs/form_openfile.h"
#include "core/formats/survey_definition.h"
#include "core/survey_change.h"
#include "platform/qt/form_window.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/tests/qt_test_support.h"
#include "tabulon/form_main.h"
#include "tabulon/session.h"
#include "tabulon/tests/qt_window_support.h"
#include "testing/survey_builder.h"

namespace {

namespace fs = std::filesystem;
using survey_testing::SurveyBuilder;

// Makes `folder`/Poll.sdb from `survey` as a maker does, with every step after the commit point
// failing: the change list and the work definition stay, and no definition takes the name.
void leaveCommittedSurvey(const SurveyBuilder& survey, const std::string& folder) {
    fs::create_directories(folder + "/built");
    const std::string built = survey.write(folder + "/built", "Poll");
    // The bytes are kept in memory so that "built" can go again: the folder then holds only what
    // an attempt leaves, and the cleanup below, which removes entry by entry, meets no filled
    // subfolder.
    const std::string definition = survey_testing::readFileBytes(built);
    fs::remove_all(folder + "/built");
    const std::string sdb = folder + "/Poll.sdb";
    // Where the commit point lies among the file operations is not fixed here but searched for:
    // each round makes the survey anew and moves the start of the failures with k, from 1 to 29 at
    // most.
    for (int k = 1; k < 30; ++k) {
        files::RecordFile replaced;
        const core::SurveyHold hold = core::holdSurveyToReplace(sdb, replaced);
        files::ByteFile work;
        ASSERT_EQ(core::beginNewSurvey(sdb, work), "");
        work.write(1, definition);
        core::writeNewSurveyTextStore(sdb, core::tdbHeaderText(core::Program::Tabulon));
        // Set only now, so that the work definition and the text store are written whole and the
        // failures fall within the commit.
        files::injectFailure(k, basic::err::DeviceIO, 1000);
        core::commitNewSurvey(sdb, work, [&] { replaced.close(); }, hold.survey);
        // Cleared before the folder is looked at, so that neither the checks, the cleanup nor the
        // next round meets an injected failure.
        files::clearInjectedFailures();
        // Both halves are needed: without a pending change the commit point was not reached, and
        // with Poll.sdb present the definition already took its name. Any other outcome is wiped
        // and tried with the next k.
        if (core::surveyChangePending(sdb) && !fs::exists(sdb)) return;
        for (const auto& e : fs::directory_iterator(folder)) fs::remove(e.path());
    }
    FAIL() << "no failure leaves the survey committed";
}

TEST(CommittedSurveyWindows, OpenSurveyListsAndOpensASurveyCommittedBeforeItsDefinitionTookItsName) {
    const std::string folder = qt_test::freshFolder("qt_tabulon_tests", "committed_survey");
    const std::string made = folder + "/Made";
    fs::create_directories(made);
    SurveyBuilder survey = SurveyBuilder::allTypes();
    leaveCommittedSurvey(survey, made);
    ASSERT_FALSE(fs::exists(made + "/Poll.sdb"));

    // Declared outside the block so that the host outlives the session that uses it.
    forms::QtHost host;
    {
        tabulon::Session session(host);
        tabulon_qt_testing::startWithDialogsIn(session, folder, made);

        tabulon_qt_testing::User user;
        bool listed = false;
        // Registered before the menu command is chosen, because the dialog is worked while
        // choose() is still running.
        user.atDialog("Select a Survey", [&](QWidget* w) {
            core::formOpenfile& d = *session.formOpenfile;
            tabulon_qt_testing::expectControlsInsideWindow(host, d);
            auto* files = dynamic_cast<QListWidget*>(host.widgetOf(d.FileListBox));
            ASSERT_NE(files, nullptr);
            const auto items = files->findItems(QStringLiteral("Poll.sdb"), Qt::MatchExactly);
            listed = items.size() == 1;
            qt_test::saveScreenshot(w, "tabulon_open_committed_survey");
            // Leaving through the second button lets choose() return, so a missing entry shows as
            // a failed check on `listed` further down.
            if (!listed) {
                QTest::mouseClick(host.widgetOf(d.DlgButton(1)), Qt::LeftButton);
                return;
            }
            // The item's rectangle is in viewport coordinates, so it is scrolled into view before
            // its centre is taken, and the click goes to the viewport, not the list widget.
            files->scrollToItem(items.front());
            const QPoint at = files->visualItemRect(items.front()).center();
            QTest::mouseClick(files->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            EXPECT_EQ(d.TextBox.text(), "Poll.sdb");
            QTest::mouseClick(host.widgetOf(d.DlgButton(0)), Qt::LeftButton);
        });
        ASSERT_TRUE(session.formMain->menuOpenFile.choose());
        QCoreApplication::processEvents();
        EXPECT_TRUE(user.allDone());
        EXPECT_TRUE(listed);
        EXPECT_TRUE(session.sdbOpen());
        EXPECT_EQ(session.sdbPath, made + "/Poll.sdb");
        // Keeps the comparison below from passing on two empty headers.
        EXPECT_GT(session.surveyHeader.questionCount, 0);
        EXPECT_EQ(session.surveyHeader.questionCount, survey_testing::readSurvey(made + "/Poll.sdb").header.questionCount);
        // Opening has completed the change: the definition is read under its own name above, and
        // nothing is pending any more.
        EXPECT_FALSE(core::surveyChangePending(made + "/Poll.sdb"));
        qt_test::saveScreenshot(host.windowOf(*session.formMain), "tabulon_opened_committed_survey");
        host.closeWindows();
    }
    // Lets window deletions still queued run while the host exists.
    QCoreApplication::processEvents();
}

}  // namespace
