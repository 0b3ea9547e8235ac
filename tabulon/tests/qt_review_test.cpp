// The respondent review in real windows: Edit > Respondent's Answers, moving between respondents,
// Review Answers with every question type on the screen, an answer changed with the mouse and
// stored when the Answers window closes; the merge confirmation dialog; screenshots of each.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/qt/form_window.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/tests/qt_test_support.h"
#include "tabulon/form_main.h"
#include "tabulon/respondent-data/answers.h"
#include "tabulon/respondent-data/merge_data.h"
#include "tabulon/respondent-data/questions.h"
#include "tabulon/review_commands.h"
#include "tabulon/session.h"
#include "testing/survey_builder.h"
#include "tabulon/tests/qt_window_support.h"

namespace {

namespace fs = std::filesystem;
using survey_testing::SurveyBuilder;

using qt_test::freshFolder;
using qt_test::saveScreenshot;
using tabulon_qt_testing::expectControlsInsideWindow;
using tabulon_qt_testing::User;

TEST(TabulonReviewWindows, ARespondentIsReviewedEditedAndStoredThroughRealWidgets) {
    const std::string folder = freshFolder("qt_tabulon_tests", "review");
    SurveyBuilder b = SurveyBuilder::allTypes();
    b.addRespondent(SurveyBuilder::allTypesRespondent(1));
    b.addRespondent(SurveyBuilder::allTypesRespondent(2));
    const std::string sdb = b.write(folder, "Poll");
    const auto before = survey_testing::readSurvey(sdb);
    forms::QtHost host;
    User boxes;
    {
        tabulon::Session session(host);
        session.commandLine = sdb;
        session.programFolder = folder;
        tabulon::start(session);
        QCoreApplication::processEvents();
        ASSERT_TRUE(session.formMain->menuEditResponses.choose());
        QCoreApplication::processEvents();
        tabulon::Answers& answers = session.review.Answers.get();
        qtui::FormWindow* answersWindow = host.windowOf(answers);
        ASSERT_NE(answersWindow, nullptr);
        ASSERT_TRUE(answersWindow->isVisible());
        EXPECT_EQ(answersWindow->windowTitle().toStdString(), "Edit Respondent's Answers");
        EXPECT_EQ(answers.labelShowDate.caption(), "01-02-2024");
        expectControlsInsideWindow(host, answers);
        saveScreenshot(answersWindow, "tabulon_answers");

        // Scroll to respondent 2 and back with the keyboard on the scroll bar.
        QWidget* scroll = host.widgetOf(answers.scrollBarRespondent);
        QTest::keyClick(scroll, Qt::Key_Right);
        QCoreApplication::processEvents();
        EXPECT_EQ(answers.labelCurrentRespondent.caption(), "Respondent 2");
        EXPECT_EQ(answers.textBoxCommentField.text(), "Comment of respondent 2");
        QTest::keyClick(scroll, Qt::Key_Left);
        QCoreApplication::processEvents();
        EXPECT_EQ(answers.labelCurrentRespondent.caption(), "Respondent 1");

        // Review Answers: every question on the screen, then the rating changed with the mouse.
        int stage = 0;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (stage != 0 || !session.review.Questions.isLoaded() || !session.review.Questions->visible()) return;
            stage = 1;
            tabulon::Questions& q = *session.review.Questions;
            qtui::FormWindow* w = host.windowOf(q);
            for (int question = 1; question <= 9; ++question) {
                q.comboBoxQuestion.chooseItem(question - 1);
                QCoreApplication::processEvents();
                expectControlsInsideWindow(host, q);
                saveScreenshot(w, "tabulon_review_question_" + std::to_string(question));
            }
            q.comboBoxQuestion.chooseItem(3);
            QCoreApplication::processEvents();
            QTest::mouseClick(host.widgetOf(q.buttonRate(5)), Qt::LeftButton);
            QCoreApplication::processEvents();
            EXPECT_TRUE(q.buttonRate(5).fontBold());
            saveScreenshot(w, "tabulon_review_rating_changed");
            // The unranked second item gets the next rank.
            q.comboBoxQuestion.chooseItem(5);
            QCoreApplication::processEvents();
            QTest::mouseClick(host.widgetOf(q.button(2)), Qt::LeftButton);
            QCoreApplication::processEvents();
            EXPECT_EQ(q.button(2).caption(), "3");
            saveScreenshot(w, "tabulon_review_ranking_changed");
            QTest::mouseClick(host.widgetOf(q.buttonClose), Qt::LeftButton);
            stage = 2;
        });
        poll.start(10);
        QTest::mouseClick(host.widgetOf(answers.buttonReviewAnswers), Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_EQ(stage, 2);
        EXPECT_FALSE(session.review.Questions.isLoaded());
        EXPECT_EQ(session.answers.respondentModified, -1);

        // Close: the changed respondent is stored after Yes.
        boxes.answerBox("Response record 1 has been modified.", "Yes");
        QTest::mouseClick(host.widgetOf(session.review.Answers->buttonClose), Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_TRUE(boxes.allDone());
        EXPECT_FALSE(session.review.Answers.isLoaded());

        const auto stored = survey_testing::readSurvey(sdb);
        EXPECT_EQ(stored.respondent(1).answers.at(4).choice, 5);
        EXPECT_EQ(stored.respondent(1).answers.at(6).ranks, (std::vector<int>{2, 3, 1}));
        EXPECT_EQ(stored.tdb.substr(0, before.tdb.size()), before.tdb) << "the new ranks are stored as a new text";
        EXPECT_EQ(stored.respondent(1).answers.at(2), SurveyBuilder::allTypesRespondent(1).answers.at(2));
        EXPECT_EQ(stored.respondent(2).answers, SurveyBuilder::allTypesRespondent(2).answers);

        // The show-only window of the analysis windows' Show Question commands.
        QTimer showOnly;
        bool shown = false;
        QObject::connect(&showOnly, &QTimer::timeout, [&] {
            if (shown || !session.review.Questions.isLoaded() || !session.review.Questions->visible()) return;
            shown = true;
            tabulon::Questions& q = *session.review.Questions;
            expectControlsInsideWindow(host, q);
            saveScreenshot(host.windowOf(q), "tabulon_question_show_only");
            QTest::mouseClick(host.widgetOf(q.buttonClose), Qt::LeftButton);
        });
        showOnly.start(10);
        tabulon::showQuestionReview(session, 9);
        EXPECT_TRUE(shown);

        host.closeWindows();
    }
    // Windows of this host that are still being deleted go before the host does.
    QCoreApplication::processEvents();
}

TEST(TabulonReviewWindows, TheMergeConfirmationDialogShowsTheSourceAndCancelDeclines) {
    const std::string folder = freshFolder("qt_tabulon_tests", "merge");
    const std::string sdb = SurveyBuilder::allTypes().write(folder, "Poll");
    forms::QtHost host;
    {
        tabulon::Session session(host);
        session.commandLine = sdb;
        session.programFolder = folder;
        tabulon::start(session);
        QCoreApplication::processEvents();
        // The merge confirmation dialog, as openMergeSource leaves it, shown modally as the merge
        // commands show it; Cancel declines.
        tabulon::MergeData& merge = session.MergeData.get();
        merge.labelSurveyTitle.setCaption("All question types");
        merge.labelRespondentCount.setCaption("25 Respondents");
        merge.labelQuestionCount.setCaption("9 Questions");
        merge.labelFilename.setCaption("Import: " + sdb);
        QTimer confirm;
        bool confirmShown = false;
        QObject::connect(&confirm, &QTimer::timeout, [&] {
            if (confirmShown || !session.MergeData.isLoaded() || !session.MergeData->visible()) return;
            confirmShown = true;
            expectControlsInsideWindow(host, *session.MergeData);
            saveScreenshot(host.windowOf(*session.MergeData), "tabulon_merge_data");
            QTest::mouseClick(host.widgetOf(session.MergeData->buttonMergeCancel), Qt::LeftButton);
        });
        confirm.start(10);
        session.mergeConfirmed = -1;
        session.MergeData->showModal();
        EXPECT_TRUE(confirmShown);
        EXPECT_EQ(session.mergeConfirmed, 0);
        session.MergeData.unload();
        host.closeWindows();
    }
    // Windows of this host that are still being deleted go before the host does.
    QCoreApplication::processEvents();
}

}  // namespace
