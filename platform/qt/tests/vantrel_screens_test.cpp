// Vantrel's start and picture screens in a real window: what the window paints is what the
// model shows (the Select bar over the start frame, the start frame over the question screen),
// a start without a survey used with mouse and keys, and question pictures.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QScrollBar>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/dialogs/form_openfile.h"
#include "core/formats/survey_definition.h"
#include "examples/demo_survey.h"
#include "interview/form_confirm.h"
#include "interview/form_main.h"
#include "interview/form_resp_id.h"
#include "interview/form_thankyou.h"
#include "interview/idle_timeout.h"
#include "interview/interview.h"
#include "platform/qt/form_window.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/tests/await_window.h"
#include "platform/qt/tests/message_box_steps.h"
#include "platform/qt/tests/qt_test_support.h"
#include "testing/spelt_family.h"
#include "testing/survey_builder.h"

namespace {

namespace fs = std::filesystem;

using qt_test::boxTitled;
using qt_test::clickBoxButton;
using qt_test::freshFolder;
using qt_test::saveScreenshot;
using qt_test::writeBitmap;

using qt_test::when;

class VantrelScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = freshFolder("qt_vantrel_screens", ::testing::UnitTest::GetInstance()->current_test_info()->name());
        sdb = folder + "/demo.sdb";
        examples::writeDemoSurvey(sdb);
        state = std::make_unique<vantrel::Interview>(host);
        state->programFolder = folder;
        state->hooks.endProgram = [this] { host.quit(); };
    }
    void TearDown() override {
        host.closeWindows();
        state.reset();
        QCoreApplication::processEvents();
    }
    qtui::FormWindow* window() { return host.windowOf(*state->formMain); }

    // The control is what the window shows at its middle: visible, and not covered by another.
    bool onTop(const forms::Control& c) {
        QCoreApplication::processEvents();
        QWidget* w = host.widgetOf(c);
        if (!w || !w->isVisible()) return false;
        QWidget* hit = window()->childAt(w->mapTo(window(), w->rect().center()));
        return hit == w || (hit && w->isAncestorOf(hit));
    }
    void press(QWidget* target, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(target, key, mods);
        QCoreApplication::processEvents();
    }
    // A key as the respondent presses it: to the widget that has the focus.
    void press(Qt::Key key) {
        QWidget* target = QApplication::focusWidget();
        press(target ? target : window(), key);
    }
    void click(const forms::Control& c) {
        QTest::mouseClick(host.widgetOf(c), Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    // The program started again, on `commandLine` (empty: without a survey).
    void restart(const std::string& commandLine) {
        host.closeWindows();
        state.reset();
        QCoreApplication::processEvents();
        state = std::make_unique<vantrel::Interview>(host);
        state->programFolder = folder;
        state->hooks.endProgram = [this] { host.quit(); };
        state->commandLine = commandLine;
    }
    // The program started on the survey `b`, with a picture on each of the questions `pictured`.
    vantrel::formMain& startWithPictures(const survey_testing::SurveyBuilder& b, const std::vector<int>& pictured) {
        const std::string path = b.write(folder, "Pictured");
        for (int q : pictured) writeBitmap(core::questionPicturePath(path, q), 160, 120);
        state->commandLine = path;
        state->formMain->show();
        return *state->formMain;
    }
    bool fileDialogShown() {
        return state->formOpenfile.isLoaded() && state->formOpenfile->visible() &&
               QApplication::activeModalWidget() == host.windowOf(*state->formOpenfile);
    }
    // The next End of Survey Options window is answered with its Save Answers button (the
    // thank-you window that follows with OK), or with Discard Answers and Yes.
    void answerEndOfSurvey(bool save) {
        when([this] { return state->formConfirm.isLoaded() && state->formConfirm->visible(); },
             [this, save] {
                 auto& c = *state->formConfirm;
                 QTest::mouseClick(host.widgetOf(save ? c.buttonSaveAnswers : c.buttonDiscardAnswers), Qt::LeftButton);
             });
        if (save)
            when([this] { return state->formThankyou.isLoaded() && state->formThankyou->visible(); },
                 [this] { QTest::mouseClick(host.widgetOf(state->formThankyou->buttonOK), Qt::LeftButton); });
        else
            when([] { return boxTitled("Confirm Discard") != nullptr; },
                 [] { clickBoxButton(boxTitled("Confirm Discard"), "Yes"); });
    }

    forms::QtHost host;
    std::unique_ptr<vantrel::Interview> state;
    std::string folder, sdb;
};

// Without a survey: the Select bar, usable by mouse and by its access keys; the demo survey is
// picked in the file-open dialog, started, answered and saved; afterwards the window shows the
// Select bar again.
TEST_F(VantrelScreensTest, StartWithoutASurveySelectsStartsAnswersAndSaves) {
    // With the program's picture the start screen waits for Start Survey after the selection.
    writeBitmap(folder + "/Vantrel.bmp", 400, 250);
    state->openFileChoice.chosenFolder = folder + "/";
    state->formMain->show();
    auto& m = *state->formMain;
    for (const forms::Control* c : {static_cast<forms::Control*>(&m.buttonSelectSurvey), static_cast<forms::Control*>(&m.buttonStartSurvey),
                                    static_cast<forms::Control*>(&m.buttonHelpSurvey), static_cast<forms::Control*>(&m.buttonExitSurvey)})
        EXPECT_TRUE(onTop(*c)) << c->displayName();
    EXPECT_FALSE(m.buttonStartSurvey.enabled());
    EXPECT_FALSE(onTop(m.buttonNextQuestion));
    saveScreenshot(window(), "vantrel_start_without_survey");

    // Select Survey by mouse, then cancelled; again by Alt+E, and the demo survey typed and opened.
    auto dialogShown = [this] {
        return state->formOpenfile.isLoaded() && state->formOpenfile->visible() &&
               QApplication::activeModalWidget() == host.windowOf(*state->formOpenfile);
    };
    bool cancelled = false, picked = false;
    when(dialogShown, [&] {
        saveScreenshot(host.windowOf(*state->formOpenfile), "vantrel_select_survey");
        QTest::mouseClick(host.widgetOf(state->formOpenfile->DlgButton(1)), Qt::LeftButton);
        cancelled = true;
    });
    QTest::mouseClick(host.widgetOf(m.buttonSelectSurvey), Qt::LeftButton);
    ASSERT_TRUE(cancelled);
    EXPECT_TRUE(onTop(m.buttonSelectSurvey));
    when(dialogShown, [&] {
        QWidget* box = host.widgetOf(state->formOpenfile->TextBox);
        QTest::keyClicks(box, QStringLiteral("demo.sdb"));
        QTest::keyClick(box, Qt::Key_Return);
        picked = true;
    });
    press(window(), Qt::Key_E, Qt::AltModifier);
    ASSERT_TRUE(picked);
    ASSERT_TRUE(state->sdbOpen);
    EXPECT_TRUE(m.buttonStartSurvey.enabled());
    EXPECT_TRUE(onTop(m.buttonStartSurvey));

    QTest::mouseClick(host.widgetOf(m.buttonStartSurvey), Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_TRUE(m.buttonFinishSurvey.visible());
    EXPECT_TRUE(onTop(m.buttonNextQuestion));
    EXPECT_FALSE(onTop(m.buttonSelectSurvey));
    QTest::mouseClick(host.widgetOf(m.buttonNextQuestion), Qt::LeftButton);   // the welcome text
    ASSERT_EQ(state->currentQuestion, 2);
    press(window(), Qt::Key_C);                                                 // "Walking past"

    bool saved = false, thanked = false;
    when([&] { return state->formConfirm.isLoaded() && state->formConfirm->visible(); },
         [&] {
             saved = true;
             QTest::mouseClick(host.widgetOf(state->formConfirm->buttonSaveAnswers), Qt::LeftButton);
         });
    when([&] { return state->formThankyou.isLoaded() && state->formThankyou->visible(); },
         [&] {
             thanked = true;
             QTest::mouseClick(host.widgetOf(state->formThankyou->buttonOK), Qt::LeftButton);
         });
    QTest::mouseClick(host.widgetOf(m.buttonFinishSurvey), Qt::LeftButton);
    ASSERT_TRUE(saved);
    ASSERT_TRUE(thanked);
    const survey_testing::StoredSurvey stored = survey_testing::readSurvey(sdb);
    ASSERT_EQ(stored.header.respondentCount, 1);
    EXPECT_EQ(stored.respondent(1).answers.at(2).choice, 3);

    // The finished interview leaves the start screen: the window paints the Select bar.
    EXPECT_TRUE(m.frameSelect.visible());
    for (const forms::Control* c : {static_cast<forms::Control*>(&m.buttonSelectSurvey), static_cast<forms::Control*>(&m.buttonStartSurvey),
                                    static_cast<forms::Control*>(&m.buttonExitSurvey)})
        EXPECT_TRUE(onTop(*c)) << c->displayName();
    EXPECT_FALSE(onTop(m.buttonNextQuestion));
    saveScreenshot(window(), "vantrel_after_interview");
}

// The survey list of Select Survey shows a survey named with a dot ("Sales.2024" makes
// "Sales.sdb4") beside its twin in another case; the one clicked in the list is the one opened.
TEST_F(VantrelScreensTest, SelectSurveyListsAndOpensASurveyNamedWithADot) {
    const std::string list = folder + "/list";
    fs::create_directories(list);
    survey_testing::SurveyBuilder b;
    b.header().title = "Sales of the year";
    b.addQuestion(survey_testing::FixtureQuestion::singleChoice("Q", "Which region?", {{"North", 0}, {"South", 0}}));
    const std::vector<std::string> shown = survey_testing::writeSurveyListFolder(b, list);
    state->openFileChoice.chosenFolder = list + "/";
    state->formMain->show();
    QCoreApplication::processEvents();
    std::vector<std::string> listed;
    bool picked = false;
    when([this] {
        return state->formOpenfile.isLoaded() && state->formOpenfile->visible() &&
               QApplication::activeModalWidget() == host.windowOf(*state->formOpenfile);
    },
         [&] {
             auto* files = qobject_cast<QListWidget*>(host.widgetOf(state->formOpenfile->FileListBox));
             const auto found = files != nullptr ? files->findItems(QStringLiteral("Sales.sdb4"), Qt::MatchExactly)
                                                 : QList<QListWidgetItem*>();
             if (files != nullptr)
                 for (int i = 0; i < files->count(); ++i) listed.push_back(files->item(i)->text().toStdString());
             if (found.size() != 1) {   // not listed: nothing to pick
                 QTest::mouseClick(host.widgetOf(state->formOpenfile->DlgButton(1)), Qt::LeftButton);
                 return;
             }
             files->scrollToItem(found.front());
             QTest::mouseClick(files->viewport(), Qt::LeftButton, Qt::NoModifier,
                               files->visualItemRect(found.front()).center());
             QCoreApplication::processEvents();
             EXPECT_EQ(state->formOpenfile->TextBox.text(), "Sales.sdb4");
             QCoreApplication::processEvents();
             EXPECT_TRUE(qt_test::grabScreenshot(host.windowOf(*state->formOpenfile),
                                                 "vantrel_select_survey_named_with_a_dot"));
             QTest::mouseClick(host.widgetOf(state->formOpenfile->DlgButton(0)), Qt::LeftButton);
             picked = true;
         });
    QTest::mouseClick(host.widgetOf(state->formMain->buttonSelectSurvey), Qt::LeftButton);
    ASSERT_TRUE(picked);
    EXPECT_EQ(listed, shown);
    ASSERT_TRUE(state->sdbOpen);
    EXPECT_EQ(state->sdbPath, list + "/Sales.sdb4");
}

// A survey with its own picture: the start screen shows the picture and the Select bar.
TEST_F(VantrelScreensTest, SurveyPictureStartScreenShowsTheSelectBar) {
    writeBitmap(core::siblingPath(sdb, ".BMP"), 300, 200);
    state->commandLine = sdb;
    state->formMain->show();
    auto& m = *state->formMain;
    ASSERT_TRUE(state->sdbOpen);
    EXPECT_FALSE(m.buttonFinishSurvey.visible());
    EXPECT_TRUE(onTop(m.imageGlobal));
    EXPECT_TRUE(onTop(m.buttonStartSurvey));
    EXPECT_TRUE(m.buttonStartSurvey.enabled());
    EXPECT_FALSE(onTop(m.labelQstatus3));
    saveScreenshot(window(), "vantrel_survey_picture");
    QTest::mouseClick(host.widgetOf(m.buttonStartSurvey), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(m.buttonFinishSurvey.visible());
    EXPECT_TRUE(onTop(m.buttonNextQuestion));
}

// A question with a picture: View Image stands clear of the other controls; Alt+V shows the
// picture over the window with Return to Survey, which brings the question back.
TEST_F(VantrelScreensTest, QuestionPictureIsShownAndLeft) {
    writeBitmap(core::questionPicturePath(sdb, 2), 320, 240);
    state->commandLine = sdb;   // no start picture: the interview starts at once
    state->formMain->show();
    auto& m = *state->formMain;
    ASSERT_TRUE(m.buttonFinishSurvey.visible());
    EXPECT_FALSE(m.buttonViewImageTop.visible());
    QTest::mouseClick(host.widgetOf(m.buttonNextQuestion), Qt::LeftButton);
    ASSERT_EQ(state->currentQuestion, 2);
    EXPECT_TRUE(onTop(m.buttonViewImageTop));
    EXPECT_TRUE(onTop(m.buttonViewImageBot));
    if (m.labelQuestionAnswered.visible()) {
        EXPECT_TRUE(onTop(m.labelQuestionAnswered));
    }
    EXPECT_TRUE(onTop(m.labelQstatus3));
    saveScreenshot(window(), "vantrel_question_with_picture");

    press(window(), Qt::Key_V, Qt::AltModifier);
    EXPECT_TRUE(m.imageGlobal.visible());
    EXPECT_TRUE(onTop(m.imageGlobal));
    EXPECT_TRUE(onTop(m.buttonCloseImage));
    {   // Return to Survey stands whole inside the window
        QWidget* client = window()->client();
        QWidget* b = host.widgetOf(m.buttonCloseImage);
        EXPECT_TRUE(client->rect().contains(QRect(b->mapTo(client, QPoint(0, 0)), b->size())));
    }
    EXPECT_FALSE(onTop(m.buttonNextQuestion));
    // The start frame is opaque: where answer A stands, the window shows the frame's colour.
    {
        QWidget* a = host.widgetOf(m.button(1));
        const QImage shot = window()->grab().toImage();
        const QPoint at = a->mapTo(window(), a->rect().center());
        EXPECT_EQ(shot.pixelColor(at), shot.pixelColor(QPoint(4, at.y())));
    }
    saveScreenshot(window(), "vantrel_question_picture");

    QTest::mouseClick(host.widgetOf(m.buttonCloseImage), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(onTop(m.buttonNextQuestion));
    EXPECT_TRUE(onTop(m.buttonViewImageTop));
    EXPECT_EQ(state->currentQuestion, 2);
}

// A survey with an access code, started from the command line: the prompt stands over the
// shown main window; the right code starts the interview.
TEST_F(VantrelScreensTest, AccessCodePromptStandsOverTheMainWindow) {
    {
        std::fstream f(sdb, std::ios::in | std::ios::out | std::ios::binary);
        const std::string code = core::encodeAccessCode("kiosk");
        f.seekp(98);
        f.write(code.data(), static_cast<std::streamsize>(code.size()));
    }
    state->commandLine = sdb;
    bool asked = false, mainShown = false;
    when([&] { return state->formRespID.isLoaded() && state->formRespID->visible(); },
         [&] {
             asked = true;
             mainShown = window() && window()->isVisible();
             saveScreenshot(window(), "vantrel_access_code");
             QWidget* box = host.widgetOf(state->formRespID->textBoxRespondentID);
             QTest::keyClicks(box, QStringLiteral("kiosk"));
             QTest::keyClick(box, Qt::Key_Return);
         });
    state->formMain->show();
    EXPECT_TRUE(asked);
    EXPECT_TRUE(mainShown);
    EXPECT_TRUE(state->formMain->buttonFinishSurvey.visible());
}

// Start Over (the idle time-out) on a question with a picture, in a survey with an access code:
// while the prompt for the next respondent is up, the window shows the start screen, none of
// the last interview's controls.
TEST_F(VantrelScreensTest, StartOverLeavesNoControlOfTheLastInterviewInView) {
    {
        std::fstream f(sdb, std::ios::in | std::ios::out | std::ios::binary);
        const std::string code = core::encodeAccessCode("kiosk");
        f.seekp(98);
        f.write(code.data(), static_cast<std::streamsize>(code.size()));
    }
    writeBitmap(core::questionPicturePath(sdb, 2), 100, 80);
    state->commandLine = sdb;
    auto answerPrompt = [this] {
        QWidget* box = host.widgetOf(state->formRespID->textBoxRespondentID);
        QTest::keyClicks(box, QStringLiteral("kiosk"));
        QTest::keyClick(box, Qt::Key_Return);
    };
    auto promptShown = [this] { return state->formRespID.isLoaded() && state->formRespID->visible(); };
    when(promptShown, answerPrompt);
    state->formMain->show();
    auto& m = *state->formMain;
    QTest::mouseClick(host.widgetOf(m.buttonNextQuestion), Qt::LeftButton);
    ASSERT_EQ(state->currentQuestion, 2);
    ASSERT_TRUE(onTop(m.buttonViewImageTop));

    bool checked = false;
    when(promptShown, [&] {
        checked = true;
        for (const forms::Control* c :
             {static_cast<forms::Control*>(&m.buttonViewImageTop), static_cast<forms::Control*>(&m.buttonEnterComments),
              static_cast<forms::Control*>(&m.labelQstatus1), static_cast<forms::Control*>(&m.buttonNextQuestion)})
            EXPECT_FALSE(onTop(*c)) << c->displayName();
        saveScreenshot(window(), "vantrel_start_over_prompt");
        answerPrompt();
    });
    vantrel::startOver(*state);
    EXPECT_TRUE(checked);
    EXPECT_EQ(state->currentQuestion, 1);
    EXPECT_FALSE(onTop(m.buttonViewImageTop));
    EXPECT_TRUE(onTop(m.buttonNextQuestion));
}

// Select Survey on the start screen after an interview, by mouse or by Alt+E, opens the file-open
// dialog "Select a Survey": whether the program started with the survey on its command line or
// without one, and whether the interview was saved, discarded, or followed a Start Over.
TEST_F(VantrelScreensTest, SelectSurveyOpensItsDialogAfterEveryEndOfAnInterview) {
    enum class End { Save, Discard, StartOverThenDiscard };
    struct Case {
        bool fromCommandLine;
        End end;
        bool byKey;   // Alt+E, else the mouse
    };
    const Case cases[] = {
        {true, End::Discard, false},  {true, End::Discard, true},  {true, End::Save, false},
        {true, End::Save, true},      {true, End::StartOverThenDiscard, false},
        {false, End::Discard, true},  {false, End::Save, false},   {false, End::StartOverThenDiscard, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fromCommandLine ? "command line" : "no survey") + ", end " +
                     std::to_string(static_cast<int>(c.end)) + (c.byKey ? ", Alt+E" : ", mouse"));
        restart(c.fromCommandLine ? sdb : std::string());
        state->openFileChoice.chosenFolder = folder + "/";
        auto& m = *state->formMain;
        m.show();
        if (!c.fromCommandLine) {
            when([this] { return fileDialogShown(); },
                 [this] {
                     QWidget* box = host.widgetOf(state->formOpenfile->TextBox);
                     QTest::keyClicks(box, QStringLiteral("demo.sdb"));
                     QTest::keyClick(box, Qt::Key_Return);
                 });
            click(m.buttonSelectSurvey);
        }
        ASSERT_TRUE(m.buttonFinishSurvey.visible());   // no start picture: the interview begins
        if (c.end == End::StartOverThenDiscard) {
            vantrel::startOver(*state);
            ASSERT_TRUE(m.buttonFinishSurvey.visible());
        }
        answerEndOfSurvey(c.end == End::Save);
        click(m.buttonFinishSurvey);
        ASSERT_FALSE(m.buttonFinishSurvey.visible());
        ASSERT_TRUE(onTop(m.buttonSelectSurvey));

        bool shown = false;
        QString caption;
        when([this] { return fileDialogShown(); },
             [&] {
                 shown = true;
                 caption = host.windowOf(*state->formOpenfile)->windowTitle();
                 saveScreenshot(host.windowOf(*state->formOpenfile), "vantrel_select_survey_again");
                 QTest::mouseClick(host.widgetOf(state->formOpenfile->DlgButton(1)), Qt::LeftButton);
             },
             3000);
        if (c.byKey)
            press(window(), Qt::Key_E, Qt::AltModifier);
        else
            click(m.buttonSelectSurvey);
        EXPECT_TRUE(shown);
        EXPECT_EQ(caption, QStringLiteral("Select a Survey"));
    }
}

// Pictures on questions 2, 3 and 9. Every way out of the picture view brings the question screen
// back with its whole control bar: Return to Survey, Page Down, F8, F7, Page Up, the window's close
// box (Finish, answered Return to Survey), the time-out's Start Over, and Page Down past the last
// question (Finish, Save). Twice in a row: the next respondent's questions have the bar too, and
// Enter goes on from the first one.
TEST_F(VantrelScreensTest, EveryWayOutOfAPictureBringsBackTheControlBar) {
    for (int q : {2, 3, 9}) writeBitmap(core::questionPicturePath(sdb, q), 160, 120);
    state->commandLine = sdb;
    state->formMain->show();
    auto& m = *state->formMain;
    auto viewPicture = [&](int q) {
        ASSERT_EQ(state->currentQuestion, q);
        click(m.buttonViewImageTop);
        ASSERT_TRUE(onTop(m.buttonCloseImage));
        ASSERT_FALSE(onTop(m.buttonNextQuestion));
    };
    auto expectBar = [&](int q, const char* after) {
        EXPECT_EQ(state->currentQuestion, q) << after;
        for (const forms::Control* c : {static_cast<forms::Control*>(&m.buttonNextQuestion),
                                        static_cast<forms::Control*>(&m.buttonPreviousQuestion),
                                        static_cast<forms::Control*>(&m.buttonFinishSurvey),
                                        static_cast<forms::Control*>(&m.buttonEnterComments),
                                        static_cast<forms::Control*>(&m.labelQstatus1)})
            EXPECT_TRUE(onTop(*c)) << after << ": " << c->displayName();
        EXPECT_EQ(onTop(m.buttonViewImageTop), state->hasPicture[static_cast<std::size_t>(q)] != 0) << after;
        EXPECT_FALSE(m.buttonCloseImage.visible()) << after;
    };
    for (int respondent = 1; respondent <= 2; ++respondent) {
        SCOPED_TRACE("respondent " + std::to_string(respondent));
        expectBar(1, "start");
        press(Qt::Key_Return);
        viewPicture(2);
        saveScreenshot(window(), "vantrel_picture_view");
        press(Qt::Key_PageDown);
        expectBar(3, "Page Down");
        viewPicture(3);
        press(Qt::Key_F7);
        expectBar(2, "F7");
        viewPicture(2);
        press(Qt::Key_F8);
        expectBar(3, "F8");
        viewPicture(3);
        click(m.buttonCloseImage);
        expectBar(3, "Return to Survey");
        viewPicture(3);
        press(Qt::Key_PageUp);
        expectBar(2, "Page Up");
        viewPicture(2);
        when([this] { return state->formConfirm.isLoaded() && state->formConfirm->visible(); },
             [this] { QTest::mouseClick(host.widgetOf(state->formConfirm->buttonReturnToSurvey), Qt::LeftButton); });
        window()->close();
        QCoreApplication::processEvents();
        expectBar(2, "the close box, Return to Survey");
        viewPicture(2);
        vantrel::startOver(*state);
        QCoreApplication::processEvents();
        expectBar(1, "Start Over");
        saveScreenshot(window(), "vantrel_after_picture_start_over");
        press(Qt::Key_Return);
        ASSERT_EQ(state->currentQuestion, 2);   // Enter presses Next
        while (state->currentQuestion < 9) click(m.buttonNextQuestion);
        viewPicture(9);
        answerEndOfSurvey(true);
        press(Qt::Key_PageDown);                // past the last question: Finish
        ASSERT_FALSE(m.buttonFinishSurvey.visible());
        EXPECT_TRUE(onTop(m.buttonStartSurvey));
        EXPECT_FALSE(onTop(m.buttonCloseImage));
        click(m.buttonStartSurvey);
    }
    expectBar(1, "the third respondent's start");
    EXPECT_EQ(survey_testing::readSurvey(sdb).header.respondentCount, 2);
}

// While the picture covers the question, letter and digit keys change no answer; after Return to
// Survey they answer again.
TEST_F(VantrelScreensTest, AnswerKeysDoNothingWhileThePictureCoversTheQuestion) {
    writeBitmap(core::questionPicturePath(sdb, 2), 160, 120);
    state->commandLine = sdb;
    state->formMain->show();
    auto& m = *state->formMain;
    click(m.buttonNextQuestion);
    ASSERT_EQ(state->currentQuestion, 2);
    press(Qt::Key_C);
    ASSERT_EQ(state->answers().chosenAnswers[2], 3);
    click(m.buttonViewImageTop);
    ASSERT_TRUE(onTop(m.buttonCloseImage));
    for (Qt::Key k : {Qt::Key_A, Qt::Key_1, Qt::Key_E, Qt::Key_C}) {
        press(k);
        EXPECT_EQ(state->answers().chosenAnswers[2], 3) << "key " << k;
    }
    EXPECT_EQ(state->currentQuestion, 2);
    click(m.buttonCloseImage);
    EXPECT_TRUE(m.button(3).fontBold());
    EXPECT_FALSE(m.button(1).fontBold());
    press(Qt::Key_A);
    EXPECT_EQ(state->answers().chosenAnswers[2], 1);
}

// While the picture covers the question, nothing of the question takes the focus or a key: the
// focus stands on Return to Survey, Tab stays in the picture view, and Space or typed text change
// no answer of a choice question or an open-ended one (a required one stays unanswered). Enter
// leaves the picture as Return to Survey does.
TEST_F(VantrelScreensTest, NothingUnderThePictureTakesTheFocusOrAKey) {
    survey_testing::SurveyBuilder b;
    b.addQuestion(survey_testing::FixtureQuestion::singleChoice("Visit", "How often do you visit?",
                                                                {{"Daily"}, {"Weekly"}, {"Rarely"}}));
    survey_testing::FixtureQuestion open = survey_testing::FixtureQuestion::openEnded("Say", "Tell us more.", 100);
    open.skipTarget0 = 2;   // required
    b.addQuestion(open);
    b.addQuestion(survey_testing::FixtureQuestion::info("End", "Thank you."));
    auto& m = startWithPictures(b, {1, 2});
    ASSERT_TRUE(m.buttonFinishSurvey.visible());
    QWidget* question = host.widgetOf(m.frameQuestion);
    QWidget* returnButton = host.widgetOf(m.buttonCloseImage);
    // Tab and Shift+Tab walk the window, text goes to whatever has the focus: the focus never
    // enters the question, and nothing typed reaches it.
    auto tryKeys = [&] {
        EXPECT_EQ(QApplication::focusWidget(), returnButton);
        for (Qt::Key k : {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Backtab, Qt::Key_Tab}) {
            press(k);
            QWidget* f = QApplication::focusWidget();
            EXPECT_TRUE(f == nullptr || !question->isAncestorOf(f)) << "the focus reached " << f->objectName().toStdString();
            if (QWidget* target = QApplication::focusWidget()) QTest::keyClicks(target, QStringLiteral("typedunderthepicture"));
            QCoreApplication::processEvents();
            ASSERT_TRUE(m.buttonCloseImage.visible());
        }
        EXPECT_EQ(QApplication::focusWidget(), returnButton);
    };
    auto expectUnanswered = [&](int q, const char* after) {
        EXPECT_FALSE(m.buttonCloseImage.visible()) << after;
        EXPECT_TRUE(onTop(m.buttonNextQuestion)) << after;
        EXPECT_EQ(state->currentQuestion, q) << after;
        EXPECT_TRUE(m.labelQuestionAnswered.visible()) << after;
        EXPECT_EQ(state->answers().chosenAnswers[1], 0) << after;
        for (int i = 1; i <= 3; ++i) EXPECT_FALSE(m.button(i).fontBold()) << after << ": answer " << i;
        EXPECT_EQ(state->answers().verbatimTexts[2], "") << after;
        EXPECT_EQ(m.textBoxVerbatim.text(), "") << after;
    };
    for (int q : {1, 2}) {
        SCOPED_TRACE("question " + std::to_string(q));
        ASSERT_EQ(state->currentQuestion, q);
        if (q == 2) click(m.textBoxVerbatim);   // the focus was in the answer box before the picture
        click(m.buttonViewImageTop);
        ASSERT_TRUE(onTop(m.buttonCloseImage));
        tryKeys();
        press(Qt::Key_Space);   // Space presses Return to Survey
        expectUnanswered(q, "Space");
        click(m.buttonViewImageTop);
        ASSERT_TRUE(onTop(m.buttonCloseImage));
        tryKeys();
        press(Qt::Key_Return);   // so does Enter
        expectUnanswered(q, "Enter");
        if (q == 1) click(m.buttonNextQuestion);
    }
    press(Qt::Key_PageDown);   // the open-ended question is required and still unanswered
    EXPECT_EQ(state->currentQuestion, 2);
    // After the picture the question takes answers again.
    click(m.textBoxVerbatim);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("seen"));
    QCoreApplication::processEvents();
    EXPECT_EQ(state->answers().verbatimTexts[2], "seen");
    saveScreenshot(window(), "vantrel_after_picture_answered");
}

// A check-all list of 30 answers: each new respondent, and the interview after Start Over, see the
// list from its first answer, wherever the last respondent scrolled it; the list ends above the
// hint line.
TEST_F(VantrelScreensTest, ALongCheckAllListStartsAtItsFirstAnswerForEveryRespondent) {
    survey_testing::SurveyBuilder b;
    std::vector<survey_testing::FixtureAnswer> answers;
    for (int i = 1; i <= 30; ++i) answers.push_back({"Answer " + std::to_string(i)});
    b.addQuestion(survey_testing::FixtureQuestion::multipleChoice("Pick", "Pick all that apply.", answers));
    b.addQuestion(survey_testing::FixtureQuestion::info("End", "Thank you."));
    b.header().options.allowPrintAnswers = 0;
    state->commandLine = b.write(folder, "Long");
    state->formMain->show();
    auto& m = *state->formMain;
    ASSERT_TRUE(m.buttonFinishSurvey.visible());
    auto* list = qobject_cast<QListWidget*>(host.widgetOf(m.listBoxAnswers));
    ASSERT_NE(list, nullptr);
    auto firstShown = [&] {
        QCoreApplication::processEvents();
        return list->indexAt(QPoint(4, 4)).row();
    };
    // The respondent scrolls the list to its end and ticks the answer then at its top.
    int scrolledTop = 0;
    auto scrollAndTick = [&] {
        ASSERT_TRUE(onTop(m.listBoxAnswers));
        scrolledTop = list->verticalScrollBar()->maximum();
        ASSERT_GT(scrolledTop, 0);
        list->verticalScrollBar()->setValue(scrolledTop);
        ASSERT_EQ(firstShown(), scrolledTop);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualItemRect(list->item(scrolledTop)).center());
        QCoreApplication::processEvents();
        ASSERT_TRUE(m.listBoxAnswers.selected(scrolledTop));
    };
    {
        QWidget* client = window()->client();
        const QRect listArea(list->mapTo(client, QPoint(0, 0)), list->size());
        QWidget* hint = host.widgetOf(m.labelAnswerInfo);
        EXPECT_LE(listArea.bottom(), hint->mapTo(client, QPoint(0, 0)).y()) << "the list runs under the hint line";
    }
    for (int respondent = 1; respondent <= 3; ++respondent) {
        SCOPED_TRACE("respondent " + std::to_string(respondent));
        ASSERT_EQ(state->currentQuestion, 1);
        EXPECT_EQ(firstShown(), 0);
        EXPECT_EQ(list->verticalScrollBar()->value(), 0);
        if (respondent == 1) saveScreenshot(window(), "vantrel_long_check_all_list");
        scrollAndTick();
        if (respondent == 2) {
            vantrel::startOver(*state);
            QCoreApplication::processEvents();
            ASSERT_EQ(state->currentQuestion, 1);
            EXPECT_EQ(firstShown(), 0) << "after Start Over";
            scrollAndTick();
        }
        answerEndOfSurvey(true);
        click(m.buttonFinishSurvey);
        ASSERT_FALSE(m.buttonFinishSurvey.visible());
        click(m.buttonStartSurvey);
        ASSERT_TRUE(m.buttonFinishSurvey.visible());
    }
    const survey_testing::StoredSurvey stored = survey_testing::readSurvey(state->commandLine);
    ASSERT_EQ(stored.header.respondentCount, 3);
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(stored.respondent(r).answers.at(1).chosen, std::vector<int>{scrolledTop + 1}) << r;
}

// The rating scale's and the slider's end and centre labels and the dual scale's headings are
// texts the respondent reads: drawn in their fore colour, not dimmed as disabled, though they
// take no focus. The answer buttons beside them still look disabled when disabled.
TEST_F(VantrelScreensTest, ScaleLabelsAndHeadingsShowInTheirForeColour) {
    state->commandLine = sdb;
    state->formMain->show();
    auto& m = *state->formMain;
    ASSERT_TRUE(m.buttonFinishSurvey.visible());
    struct Shown {
        int question;
        forms::TextBox* box;
    };
    const Shown shown[] = {{4, &m.textBoxExtremeLeft},  {4, &m.textBoxExtremeRight}, {4, &m.textBoxExtremeCenter},
                           {5, &m.textBoxExtremeLeft},  {5, &m.textBoxExtremeRight}, {9, &m.textBox2ScalesLeft},
                           {9, &m.textBox2ScalesRight}};
    for (const Shown& c : shown) {
        SCOPED_TRACE("question " + std::to_string(c.question) + ", " + c.box->displayName());
        while (state->currentQuestion < c.question) click(m.buttonNextQuestion);
        ASSERT_EQ(state->currentQuestion, c.question);
        ASSERT_TRUE(c.box->isShowing());
        ASSERT_FALSE(c.box->text().empty());
        QWidget* w = host.widgetOf(*c.box);
        EXPECT_FALSE(w->isEnabled());
        EXPECT_GT(qt_test::pixelsNearColour(w, host.qcolor(c.box->foreColor())), 0) << "the text is dimmed";
    }
    saveScreenshot(window(), "vantrel_dual_scale_headings");
    // A disabled answer button keeps the disabled look.
    m.button(1).setEnabled(false);
    EXPECT_EQ(qt_test::pixelsNearColour(host.widgetOf(m.button(1)), host.qcolor(m.button(1).foreColor())), 0);
    m.button(1).setEnabled(true);
}

// The thank-you window stands over the start screen: the last respondent's question and answers
// are gone from the window behind it.
TEST_F(VantrelScreensTest, ThankYouStandsOverTheStartScreen) {
    state->commandLine = sdb;
    state->formMain->show();
    auto& m = *state->formMain;
    click(m.buttonNextQuestion);
    press(Qt::Key_C);
    bool thanked = false;
    when([&] { return state->formConfirm.isLoaded() && state->formConfirm->visible(); },
         [&] { QTest::mouseClick(host.widgetOf(state->formConfirm->buttonSaveAnswers), Qt::LeftButton); });
    when([&] { return state->formThankyou.isLoaded() && state->formThankyou->visible(); },
         [&] {
             thanked = true;
             for (const forms::Control* c :
                  {static_cast<forms::Control*>(&m.textBoxQuestion(0)), static_cast<forms::Control*>(&m.button(3)),
                   static_cast<forms::Control*>(&m.textBoxAnswer(3)), static_cast<forms::Control*>(&m.buttonNextQuestion)})
                 EXPECT_FALSE(onTop(*c)) << c->displayName();
             EXPECT_TRUE(onTop(m.buttonStartSurvey));
             EXPECT_EQ(m.textBoxQuestion(0).text(), "");
             saveScreenshot(window(), "vantrel_behind_thank_you");
             QTest::mouseClick(host.widgetOf(state->formThankyou->buttonOK), Qt::LeftButton);
         });
    click(m.buttonFinishSurvey);
    EXPECT_TRUE(thanked);
    EXPECT_EQ(survey_testing::readSurvey(sdb).header.respondentCount, 1);
}

// End of Survey Options: each of its buttons lies whole inside the frame around them.
TEST_F(VantrelScreensTest, EndOfSurveyOptionsShowsItsButtonsWhole) {
    state->commandLine = sdb;
    state->formMain->show();
    bool checked = false;
    when([&] { return state->formConfirm.isLoaded() && state->formConfirm->visible(); },
         [&] {
             checked = true;
             auto& c = *state->formConfirm;
             QWidget* frame = host.widgetOf(c.frameConfirm);
             for (const forms::CommandButton* b : {&c.buttonDiscardAnswers, &c.buttonReturnToSurvey, &c.buttonSaveAnswers}) {
                 QWidget* w = host.widgetOf(*b);
                 EXPECT_TRUE(frame->contentsRect().contains(w->geometry())) << b->displayName();
             }
             EXPECT_TRUE(host.windowOf(c)->client()->rect().contains(frame->geometry()));
             saveScreenshot(host.windowOf(c), "vantrel_end_of_survey_options");
             QTest::mouseClick(host.widgetOf(c.buttonReturnToSurvey), Qt::LeftButton);
         });
    click(state->formMain->buttonFinishSurvey);
    EXPECT_TRUE(checked);
    EXPECT_TRUE(state->formMain->buttonFinishSurvey.visible());
}

}  // namespace

// Leaving the picture by Enter or Space gives the focus back to the control that had it before
// the picture showed (an open answer box, a numeric field): text typed next goes there, and Tab
// goes on from there as it would have without the picture.
TEST_F(VantrelScreensTest, LeavingAPictureGivesTheFocusBackWhereItWas) {
    survey_testing::SurveyBuilder b;
    b.addQuestion(survey_testing::FixtureQuestion::openEnded("Say", "Tell us more.", 100));
    survey_testing::FixtureQuestion count =
        survey_testing::FixtureQuestion::multiField("Count", "How many?", {"Adults", "Children", "Pets"}, 4);
    count.maxValue = 9999;
    count.mustEqualTotal = 0;
    b.addQuestion(count);
    b.addQuestion(survey_testing::FixtureQuestion::info("End", "Thank you."));
    auto& m = startWithPictures(b, {1, 2});
    ASSERT_TRUE(m.buttonFinishSurvey.visible());
    struct Case {
        int question;
        forms::TextBox* box;
    };
    for (const Case& c : {Case{1, &m.textBoxVerbatim}, Case{2, &m.textBoxFieldQTY(2)}}) {
        if (state->currentQuestion < c.question) click(m.buttonNextQuestion);
        ASSERT_EQ(state->currentQuestion, c.question);
        QWidget* box = host.widgetOf(*c.box);
        // Where Tab goes from the box without a picture.
        click(*c.box);
        press(Qt::Key_Tab);
        QWidget* next = QApplication::focusWidget();
        ASSERT_NE(next, box);
        for (Qt::Key leave : {Qt::Key_Return, Qt::Key_Space}) {
            SCOPED_TRACE("question " + std::to_string(c.question) + ", key " + std::to_string(leave));
            c.box->setText("");
            click(*c.box);
            click(m.buttonViewImageTop);
            ASSERT_TRUE(onTop(m.buttonCloseImage));
            press(leave);
            ASSERT_FALSE(m.buttonCloseImage.visible());
            EXPECT_EQ(QApplication::focusWidget(), box);
            EXPECT_EQ(m.activeControl(), c.box);
            if (QWidget* target = QApplication::focusWidget()) QTest::keyClicks(target, QStringLiteral("12"));
            QCoreApplication::processEvents();
            EXPECT_EQ(c.box->text(), "12");
            press(Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), next);
        }
        saveScreenshot(window(), "vantrel_after_picture_focus_back_" + std::to_string(c.question));
    }
    EXPECT_EQ(state->answers().verbatimTexts[1], "12");
}
