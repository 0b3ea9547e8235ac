// The respondent review in real windows: Edit > Respondent's Answers, moving between respondents,
// Review Answers with every question type on the screen, an answer changed with the mouse and
// stored when the Answers window closes; the merge confirmation dialog; screenshots of each.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QStyle>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "examples/demo_survey.h"
#include "platform/qt/form_window.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/tests/await_window.h"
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
using tabulon_qt_testing::openAnswersWindow;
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
        qtui::FormWindow* answersWindow = openAnswersWindow(host, session, sdb, folder);
        ASSERT_NE(answersWindow, nullptr);
        tabulon::Answers& answers = session.review.Answers.get();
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

// The demo survey's review opened from the keyboard (Alt+R in the Answers window) and Enter pressed
// as soon as the window has the keyboard: the review shows the second question; the window opened
// with the focus on Next Question, not on Close. Closed with Escape, it leaves the Answers window
// on the same respondent with the focus on Review Answers, and a second review opens the same way.
TEST(TabulonReviewWindows, EnterAtOnceInTheDemoReviewShowsTheNextQuestion) {
    const std::string folder = freshFolder("qt_tabulon_tests", "review_enter");
    const std::string sdb = folder + "/demo.sdb";
    examples::writeDemoSurvey(sdb, 3);
    forms::QtHost host;
    std::unique_ptr<QTimer> watchdog = qt_test::failOnUnexpectedBoxes();
    {
        tabulon::Session session(host);
        qtui::FormWindow* answersWindow = openAnswersWindow(host, session, sdb, folder);
        ASSERT_NE(answersWindow, nullptr);
        tabulon::Answers& answers = session.review.Answers.get();
        // Keys pressed where the user's keyboard is: the focused widget of the window that shows.
        auto press = [](QWidget* window, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
            QWidget* target = QApplication::focusWidget();
            if (!target || target->window() != window) target = window->focusWidget();
            if (!target) target = window;
            QTest::keyClick(target, key, mods);
            QCoreApplication::processEvents();
        };

        for (int round = 1; round <= 2; ++round) {
            SCOPED_TRACE("review " + std::to_string(round));
            bool entered = false;
            // The review window shows over the Answers window and has the keyboard.
            auto takesKeys = [&] {
                if (!session.review.Questions.isLoaded() || !session.review.Questions->visible()) return false;
                QWidget* shown = host.windowOf(*session.review.Questions);
                QWidget* focused = QApplication::focusWidget();
                return shown && QApplication::activeModalWidget() == shown && focused &&
                       (focused == shown || shown->isAncestorOf(focused));
            };
            qt_test::when(takesKeys, [&] {
                tabulon::Questions& q = *session.review.Questions;
                QWidget* w = host.windowOf(q);
                EXPECT_EQ(q.activeControl(), &q.buttonNextQuestion);
                EXPECT_EQ(QApplication::focusWidget(), host.widgetOf(q.buttonNextQuestion));
                if (round == 1) saveScreenshot(w, "tabulon_review_first_focus");
                press(w, Qt::Key_Return);
                entered = true;
                EXPECT_TRUE(session.review.Questions.isLoaded() && session.review.Questions->visible())
                    << "Enter closed the review";
                if (!session.review.Questions.isLoaded() || !session.review.Questions->visible()) return;
                EXPECT_EQ(session.review.currentQuestion, 2);
                EXPECT_EQ(q.comboBoxQuestion.listIndex(), 1);
                EXPECT_TRUE(q.frameAnswers.visible()) << "the second question's answers show";
                expectControlsInsideWindow(host, q);
                if (round == 1) saveScreenshot(w, "tabulon_review_enter_at_once");
                press(w, Qt::Key_Escape);
            });
            press(answersWindow, Qt::Key_R, Qt::AltModifier);
            EXPECT_TRUE(entered) << "the review did not open";
            EXPECT_FALSE(session.review.Questions.isLoaded());
            ASSERT_TRUE(session.review.Answers.isLoaded());
            EXPECT_TRUE(answers.visible());
            // Alt+R moved the focus to Review Answers, as the access key of any button does.
            EXPECT_EQ(answers.activeControl(), &answers.buttonReviewAnswers);
            EXPECT_EQ(answers.labelCurrentRespondent.caption(), "Respondent 1");
        }
        EXPECT_EQ(session.answers.respondentModified, 0);
        host.closeWindows();
    }
    QCoreApplication::processEvents();
}

// One click on the respondent scroll bar's arrow with the shown respondent changed: the question
// whether to store the change comes once, and the window moves one respondent on, however long
// the user takes to answer (the arrow's auto-repeat would run on while the question holds the
// mouse).
TEST(TabulonReviewWindows, OneClickOnTheRespondentArrowAsksOnceAndMovesOneRespondent) {
    const std::string folder = freshFolder("qt_tabulon_tests", "review_arrow");
    SurveyBuilder b = SurveyBuilder::allTypes();
    for (int r = 1; r <= 4; ++r) b.addRespondent(SurveyBuilder::allTypesRespondent(r));
    const std::string sdb = b.write(folder, "Poll");
    forms::QtHost host;
    {
        tabulon::Session session(host);
        qtui::FormWindow* answersWindow = openAnswersWindow(host, session, sdb, folder);
        ASSERT_NE(answersWindow, nullptr);
        tabulon::Answers& answers = session.review.Answers.get();

        // The comment of respondent 1 changed by the user.
        QWidget* comment = host.widgetOf(answers.textBoxCommentField);
        QTest::mouseClick(comment, Qt::LeftButton);
        QTest::keyClicks(comment, "!");
        QCoreApplication::processEvents();
        ASSERT_EQ(session.answers.respondentModified, -1);

        // The user reads each question for a second before answering No.
        std::vector<std::string> asked;
        QElapsedTimer shownFor;
        QMessageBox* seen = nullptr;
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            if (box != seen) {
                seen = box;
                asked.push_back(box->text().toStdString());
                shownFor.start();
                return;
            }
            if (shownFor.elapsed() < 1000) return;
            for (QAbstractButton* button : box->buttons())
                if (button->text().remove(QLatin1Char('&')) == QLatin1String("No")) button->click();
        });
        user.start(20);

        // The mouse pressed on the bar's right arrow, held while a repeat that runs on would show
        // itself, then let go.
        auto pressArrow = [](QScrollBar* bar) {
            const QPoint arrow = qt_test::scrollBarParts(bar)(QStyle::SC_ScrollBarAddLine).center();
            QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, arrow);
            QElapsedTimer after;
            after.start();
            while (after.elapsed() < 1200) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, arrow);
            QCoreApplication::processEvents();
        };
        auto* bar = qobject_cast<QScrollBar*>(host.widgetOf(answers.scrollBarRespondent));
        ASSERT_NE(bar, nullptr);
        pressArrow(bar);
        ASSERT_EQ(asked.size(), 1u) << "asked again: " << (asked.size() > 1 ? asked[1] : std::string());
        EXPECT_NE(asked[0].find("Response record 1 has been modified."), std::string::npos) << asked[0];
        EXPECT_EQ(answers.labelCurrentRespondent.caption(), "Respondent 2");
        EXPECT_EQ(answers.scrollBarRespondent.value(), 2);
        EXPECT_EQ(session.answers.reviewRespondent, 2);
        EXPECT_EQ(bar->value(), 2);
        EXPECT_EQ(answers.textBoxCommentField.text(), "Comment of respondent 2");
        saveScreenshot(answersWindow, "tabulon_answers_after_arrow");

        // A plain click with nothing changed moves one respondent as well.
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                          qt_test::scrollBarParts(bar)(QStyle::SC_ScrollBarAddLine).center());
        QCoreApplication::processEvents();
        EXPECT_EQ(answers.labelCurrentRespondent.caption(), "Respondent 3");

        // The same in the question review window: an answer of respondent 3 changed, one click.
        asked.clear();
        bool reviewed = false;
        QTimer::singleShot(0, [&] {
            ASSERT_TRUE(session.review.Questions.isLoaded());
            tabulon::Questions& q = *session.review.Questions;
            reviewed = true;
            q.comboBoxQuestion.chooseItem(3);
            QCoreApplication::processEvents();
            QTest::mouseClick(host.widgetOf(q.buttonRate(5)), Qt::LeftButton);
            QCoreApplication::processEvents();
            auto* questionsBar = qobject_cast<QScrollBar*>(host.widgetOf(q.scrollBarRespondent));
            ASSERT_NE(questionsBar, nullptr);
            pressArrow(questionsBar);
            EXPECT_EQ(q.labelCurrentRespondent.caption(), "Respondent 4");
            EXPECT_EQ(questionsBar->value(), 4);
            saveScreenshot(host.windowOf(q), "tabulon_review_after_arrow");
            QTest::mouseClick(host.widgetOf(q.buttonClose), Qt::LeftButton);
        });
        QTest::mouseClick(host.widgetOf(answers.buttonReviewAnswers), Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_TRUE(reviewed);
        ASSERT_EQ(asked.size(), 1u) << "asked again: " << (asked.size() > 1 ? asked[1] : std::string());
        EXPECT_NE(asked[0].find("Response record 3 has been modified."), std::string::npos) << asked[0];
        EXPECT_EQ(session.answers.reviewRespondent, 4);
        user.stop();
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

// The respondent windows belong to the windows that opened them: Edit > Respondent's Answers to
// the main window, Review Answers (modal) to the respondent window. A click on the owner leaves
// each above it: the window manager keeps an owned window over its owner, and a click on a window
// that a modal window blocks brings the modal window back to the front.
TEST(TabulonReviewWindows, EachRespondentWindowStaysAboveTheWindowThatOpenedIt) {
    const std::string folder = freshFolder("qt_tabulon_tests", "review_owner");
    SurveyBuilder b = SurveyBuilder::allTypes();
    b.addRespondent(SurveyBuilder::allTypesRespondent(1));
    const std::string sdb = b.write(folder, "Poll");
    forms::QtHost host;
    {
        tabulon::Session session(host);
        qtui::FormWindow* answersWindow = openAnswersWindow(host, session, sdb, folder);
        ASSERT_NE(answersWindow, nullptr);
        qtui::FormWindow* mainWindow = host.windowOf(*session.formMain);
        ASSERT_NE(mainWindow, nullptr);
        ASSERT_TRUE(mainWindow->isVisible());
        ASSERT_NE(answersWindow->windowHandle(), nullptr);
        EXPECT_EQ(answersWindow->windowHandle()->transientParent(), mainWindow->windowHandle());
        // One click on the main window.
        QTest::mouseClick(mainWindow, Qt::LeftButton, {}, QPoint(mainWindow->width() / 2, mainWindow->height() - 5));
        mainWindow->activateWindow();
        QCoreApplication::processEvents();
        EXPECT_TRUE(answersWindow->isVisible());
        EXPECT_EQ(answersWindow->windowHandle()->transientParent(), mainWindow->windowHandle());

        bool checked = false;
        qt_test::when(
            [&] { return session.review.Questions.isLoaded() && session.review.Questions->visible(); },
            [&] {
                checked = true;
                qtui::FormWindow* questionsWindow = host.windowOf(*session.review.Questions);
                ASSERT_NE(questionsWindow, nullptr);
                ASSERT_NE(questionsWindow->windowHandle(), nullptr);
                EXPECT_EQ(questionsWindow->windowHandle()->transientParent(), answersWindow->windowHandle());
                // One click on the respondent window, which the review blocks: the review comes back.
                QTest::mouseClick(answersWindow, Qt::LeftButton, {}, QPoint(5, 5));
                answersWindow->activateWindow();
                for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
                EXPECT_EQ(QApplication::activeWindow(), questionsWindow);
                EXPECT_TRUE(questionsWindow->isVisible());
                QTest::mouseClick(host.widgetOf(session.review.Questions->buttonClose), Qt::LeftButton);
            },
            5000);
        QTest::mouseClick(host.widgetOf(session.review.Answers->buttonReviewAnswers), Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_TRUE(checked);
        QTest::mouseClick(host.widgetOf(session.review.Answers->buttonClose), Qt::LeftButton);
        QCoreApplication::processEvents();
        host.closeWindows();
    }
    QCoreApplication::processEvents();
}

}  // namespace
