// Where the keyboard stands in Vantrel's real window, walked with the keys a respondent or an
// interviewer presses: every question screen opens on its first answer control (Next Question
// where it has none), whatever way led there, so that Enter goes on and typing answers; the
// ranking buttons are reached by Tab and pressed by Space; the start screen waits on Start Survey
// while a survey is open.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/formats/survey_definition.h"
#include "examples/demo_survey.h"
#include "interview/form_comments.h"
#include "interview/form_confirm.h"
#include "interview/form_main.h"
#include "interview/form_thankyou.h"
#include "interview/interview.h"
#include "platform/qt/form_window.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/tests/qt_test_support.h"
#include "testing/survey_builder.h"

namespace {

using qt_test::freshFolder;
using qt_test::saveScreenshot;
using survey_testing::FixtureAnswer;
using survey_testing::FixtureQuestion;

// Acts once on a window as soon as `ready` holds, from inside whatever loop runs then (a modal
// window's); watches no longer once it goes out of scope.
class OnceShown {
public:
    OnceShown(std::function<bool()> ready, std::function<void()> act) {
        QObject::connect(&timer_, &QTimer::timeout, [this, ready = std::move(ready), act = std::move(act)] {
            if (done_ || !ready()) return;
            done_ = true;
            timer_.stop();
            act();
        });
        timer_.start(10);
    }
    bool done() const { return done_; }

private:
    QTimer timer_;
    bool done_ = false;
};

class VantrelFocusWalk : public ::testing::Test {
protected:
    void SetUp() override {
        folder = freshFolder("qt_vantrel_focus", ::testing::UnitTest::GetInstance()->current_test_info()->name());
        sdb = folder + "/demo.sdb";
        examples::writeDemoSurvey(sdb);
        // The demo's second question has a picture.
        qt_test::writeBitmap(core::questionPicturePath(sdb, 2), 160, 120);
        state = std::make_unique<vantrel::Interview>(host);
        state->commandLine = sdb;
        state->programFolder = folder;   // no start picture: the interview starts at once
        state->hooks.endProgram = [this] { host.quit(); };
        // A message box that no step expects fails the test and is answered, so that no test
        // hangs on it.
        watchdog = qt_test::failOnUnexpectedBoxes();
    }
    void TearDown() override {
        watchdog.reset();
        host.closeWindows();
        state.reset();
        QCoreApplication::processEvents();
    }

    vantrel::formMain& m() { return *state->formMain; }
    qtui::FormWindow* window() { return host.windowOf(*state->formMain); }
    QWidget* widget(const forms::Control& c) { return host.widgetOf(c); }
    long at() const { return state->currentQuestion; }
    void start() {
        m().show();
        QCoreApplication::processEvents();
        ASSERT_TRUE(m().buttonFinishSurvey.visible()) << "no interview began";
    }
    void click(const forms::Control& c) {
        QTest::mouseClick(widget(c), Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    // A key as the user presses it: to the widget that has the focus. (Without a window manager
    // no window is made active again when a modal window closes: the key then goes to what has
    // the focus inside the main window.)
    void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget();
        if (!target) target = window()->focusWidget();
        if (!target) target = window();
        QTest::keyClick(target, key, mods);
        QCoreApplication::processEvents();
    }
    void type(const char* text) {
        QWidget* target = QApplication::focusWidget();
        if (!target) target = window()->focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClicks(target, QString::fromLatin1(text));
        QCoreApplication::processEvents();
    }
    std::string focusName() {
        const forms::Control* c = m().activeControl();
        return c ? c->displayName() : std::string("no control");
    }
    // The control has the focus in the program and its widget in the window. (A caller asserts
    // the result where the next key, pressed elsewhere, would open a window that waits.)
    bool expectFocusOn(const forms::Control& c, const std::string& where) {
        QCoreApplication::processEvents();
        EXPECT_EQ(m().activeControl(), &c) << where << ": the focus is on " << focusName();
        QWidget* focused = window()->focusWidget();
        QWidget* w = widget(c);
        const bool shown = focused && w && (focused == w || w->isAncestorOf(focused));
        EXPECT_TRUE(shown) << where << ": the window's focus is on "
                           << (focused ? focused->metaObject()->className() : "nothing");
        return m().activeControl() == &c && shown;
    }
    // One way onto a question screen: what the respondent does, the question it leads to and the
    // control that then has the focus.
    struct WalkStep {
        std::string way;
        std::function<void()> act;
        long question;
        const forms::Control* focus;
    };
    // Takes the ways in turn, each checked before the next.
    void walk(const std::vector<WalkStep>& steps) {
        for (const WalkStep& s : steps) {
            SCOPED_TRACE(s.way);
            s.act();
            ASSERT_EQ(at(), s.question) << s.way << " led elsewhere";
            ASSERT_TRUE(expectFocusOn(*s.focus, s.way));
        }
    }
    // The window is shown over the others and has the keyboard: keys pressed now reach it, as a
    // user waits to see it before typing (a key pressed earlier would go to the window below).
    bool takesKeys(const forms::Form& f) {
        QWidget* shown = host.windowOf(f);
        QWidget* focused = QApplication::focusWidget();
        return shown && f.visible() && QApplication::activeModalWidget() == shown && focused &&
               (focused == shown || shown->isAncestorOf(focused));
    }
    bool confirmShown() { return state->formConfirm.isLoaded() && takesKeys(*state->formConfirm); }
    bool commentsShown() { return state->formComments.isLoaded() && takesKeys(*state->formComments); }
    bool thankYouShown() { return state->formThankyou.isLoaded() && takesKeys(*state->formThankyou); }
    bool selectShown() { return state->formOpenfile.isLoaded() && takesKeys(*state->formOpenfile); }

    forms::QtHost host;
    std::unique_ptr<QTimer> watchdog;
    std::unique_ptr<vantrel::Interview> state;
    std::string folder, sdb;
};

// The demo's long written answer left with F8, then C and E on the dual scale question and
// Enter: Enter goes on, past the last question to End of Survey Options, and never back.
TEST_F(VantrelFocusWalk, LongAnswerLeftWithF8ThenCEAndEnterReachesEndOfSurveyOptions) {
    start();
    for (int i = 0; i < 7; ++i) press(Qt::Key_F8);
    ASSERT_EQ(at(), 8);
    type("Faster service at the counter");
    press(Qt::Key_F8);
    ASSERT_EQ(at(), 9);
    press(Qt::Key_C);
    press(Qt::Key_E);
    OnceShown options([this] { return confirmShown(); },
                      [this] {
                          saveScreenshot(host.windowOf(*state->formConfirm), "vantrel_focus_end_of_survey_options");
                          press(Qt::Key_Escape);   // Return to Survey
                      });
    press(Qt::Key_Return);
    EXPECT_TRUE(options.done()) << "Enter led to question " << at() << " with the focus on " << focusName();
    EXPECT_EQ(at(), 9);
    EXPECT_EQ(state->answers().chosenAnswers[9], (3 << 16) | 5) << "C and E are not the answers";
    EXPECT_EQ(state->answers().verbatimTexts[8], "Faster service at the counter");
}

// Every way onto a question screen of the demo, forward and back, by keys and by the mouse, and
// the ways back from a window over it: each screen has the focus on its first answer control, or
// on Next Question where it has none; never on Previous Question or Finish. Enter, pressed on a
// screen whose focus is on an answer button, goes on without choosing that answer. At the end
// Enter stores the interview, closes the thank-you, and starts the next interview.
TEST_F(VantrelFocusWalk, EveryWayOntoAQuestionFocusesItsFirstAnswerControl) {
    start();
    vantrel::formMain& w = m();
    expectFocusOn(w.buttonNextQuestion, "Start Survey");
    const std::vector<WalkStep> steps = {
        {"F8 on an instruction", [&] { press(Qt::Key_F8); }, 2, &w.button(1)},
        {"View Image, then Return to Survey",
         [&] {
             click(w.buttonViewImageTop);
             ASSERT_TRUE(w.buttonCloseImage.visible());
             click(w.buttonCloseImage);
         },
         2, &w.button(1)},
        {"F8 from the Other box",
         [&] {
             press(Qt::Key_E);
             ASSERT_TRUE(w.textBoxAnswerOther1.hasFocus());
             type("Radio");
             press(Qt::Key_F8);
         },
         3, &w.button(1)},
        {"Enter with the focus on answer A",
         [&] {
             press(Qt::Key_C);
             press(Qt::Key_Return);
         },
         4, &w.buttonRate(1)},
        {"Enter Comments, then Escape",
         [&] {
             OnceShown comments([this] { return commentsShown(); },
                                [this] {
                                    type("Friendly");
                                    press(Qt::Key_Escape);
                                });
             click(w.buttonEnterComments);
             ASSERT_TRUE(comments.done());
         },
         4, &w.buttonRate(1)},
        {"Page Down",
         [&] {
             press(Qt::Key_4);
             press(Qt::Key_PageDown);
         },
         5, &w.scrollBarAnswerOption},
        {"Next Question clicked",
         [&] {
             press(Qt::Key_3);
             click(w.buttonNextQuestion);
         },
         6, &w.button(1)},
        {"F8 from a ranking button",
         [&] {
             press(Qt::Key_Space);   // answer 1 ranked first
             press(Qt::Key_F8);
         },
         7, &w.textBoxFieldQTY(1)},
        {"F8 from a numeric field",
         [&] {
             type("50");
             press(Qt::Key_Tab);
             type("30");
             press(Qt::Key_Tab);
             type("20");
             press(Qt::Key_F8);
         },
         8, &w.textBoxVerbatim},
        {"F8 from the long written answer",
         [&] {
             type("More seats");
             press(Qt::Key_F8);
         },
         9, &w.button(1)},
        {"F7", [&] { press(Qt::Key_F7); }, 8, &w.textBoxVerbatim},
        {"Page Up from the long written answer", [&] { press(Qt::Key_PageUp); }, 7, &w.textBoxFieldQTY(1)},
        {"Previous Question clicked", [&] { click(w.buttonPreviousQuestion); }, 6, &w.button(1)},
        {"F7 from a ranking button", [&] { press(Qt::Key_F7); }, 5, &w.scrollBarAnswerOption},
        {"Page Up from the slider", [&] { press(Qt::Key_PageUp); }, 4, &w.buttonRate(1)},
        {"F7 from a rating button", [&] { press(Qt::Key_F7); }, 3, &w.button(1)},
        {"Page Up from an answer button", [&] { press(Qt::Key_PageUp); }, 2, &w.button(1)},
        {"F7 to the instruction", [&] { press(Qt::Key_F7); }, 1, &w.buttonNextQuestion},
        {"Enter on an instruction", [&] { press(Qt::Key_Return); }, 2, &w.button(1)},
        {"Page Down to the last question",
         [&] {
             for (int i = 0; i < 7; ++i) press(Qt::Key_PageDown);
         },
         9, &w.button(1)},
        {"Finish clicked, then Return to Survey",
         [&] {
             press(Qt::Key_C);
             press(Qt::Key_F);
             OnceShown options([this] { return confirmShown(); },
                               [this] { click(state->formConfirm->buttonReturnToSurvey); });
             click(w.buttonFinishSurvey);
             ASSERT_TRUE(options.done());
         },
         9, &w.button(1)},
        {"Enter past the last question, then Escape",
         [&] {
             OnceShown options([this] { return confirmShown(); }, [this] { press(Qt::Key_Escape); });
             press(Qt::Key_Return);
             ASSERT_TRUE(options.done());
         },
         9, &w.button(1)},
    };
    walk(steps);

    // Enter, Enter, Enter: stored, thanked, and the next interview begins.
    bool saved = false, thanked = false;
    OnceShown options([this] { return confirmShown(); },
                      [&] {
                          saved = true;
                          press(Qt::Key_Return);
                      });
    OnceShown thanks([this] { return thankYouShown(); },
                     [&] {
                         thanked = true;
                         press(Qt::Key_Return);
                     });
    press(Qt::Key_Return);
    ASSERT_TRUE(saved);
    ASSERT_TRUE(thanked);
    ASSERT_FALSE(m().buttonFinishSurvey.visible());
    ASSERT_TRUE(expectFocusOn(m().buttonStartSurvey, "the start screen after Thank You"));
    saveScreenshot(window(), "vantrel_focus_start_screen_after_thank_you");
    press(Qt::Key_Return);
    EXPECT_TRUE(m().buttonFinishSurvey.visible()) << "Enter on the start screen began no interview";
    EXPECT_EQ(at(), 1);
    EXPECT_TRUE(state->sdbOpen);
    expectFocusOn(m().buttonNextQuestion, "the next interview");

    const survey_testing::StoredSurvey stored = survey_testing::readSurvey(sdb);
    ASSERT_EQ(stored.header.respondentCount, 1);
    const survey_testing::FixtureRespondent r = stored.respondent(1);
    EXPECT_EQ(r.answers.at(2).choice, 5);
    EXPECT_EQ(r.answers.at(2).otherText, "Radio");
    EXPECT_EQ(r.answers.at(3).chosen, std::vector<int>{3}) << "Enter chose the answer it stood on";
    EXPECT_EQ(r.answers.at(4).choice, 4);
    EXPECT_EQ(r.answers.at(5).choice, 3);
    EXPECT_EQ(r.answers.at(6).ranks, (std::vector<int>{1, 0, 0, 0}));
    EXPECT_EQ(r.answers.at(7).fields, (std::vector<std::string>{"50", "30", "20"}));
    EXPECT_EQ(r.answers.at(8).text, "More seats");
    EXPECT_EQ(r.answers.at(9).column1, 3);
    EXPECT_EQ(r.answers.at(9).column2, 6);
    EXPECT_EQ(r.comment, "Friendly");
}

// A skip and the automatic advance after a single choice lead to their question with the focus
// on its first answer control; a question of more than 24 answers has it on its drop-down, a
// check list on its list.
TEST_F(VantrelFocusWalk, SkipsAndListsFocusTheFirstAnswerControl) {
    survey_testing::SurveyBuilder b;
    b.header().options.skipPatternsEnabled = 1;
    b.header().options.autoAdvance = 1;
    b.header().options.allowReview = 1;
    b.addQuestion(FixtureQuestion::singleChoice("Visit", "First visit?", {{"Yes", 3}, {"No", 0}}));   // 1
    b.addQuestion(FixtureQuestion::info("Welcome", "Welcome back."));                                   // 2
    std::vector<FixtureAnswer> towns;
    for (int i = 1; i <= 26; ++i) towns.push_back({"Town " + std::to_string(i), 0});
    b.addQuestion(FixtureQuestion::singleChoice("Town", "Where do you live?", towns));                 // 3
    FixtureQuestion pets = FixtureQuestion::multipleChoice("Pets", "Which pets?", {{"Cat", 0}, {"Dog", 0}});
    pets.displayStyle = 1;   // a list
    b.addQuestion(pets);                                                                                // 4
    state->commandLine = b.write(folder, "Skips");
    start();
    vantrel::formMain& w = m();
    expectFocusOn(w.button(1), "Start Survey");
    const std::vector<WalkStep> steps = {
        {"a skip by the automatic advance", [&] { press(Qt::Key_A); }, 3, &w.comboBoxAnswers},
        {"F8 to a check list", [&] { press(Qt::Key_F8); }, 4, &w.listBoxAnswers},
        {"F7 to a drop-down", [&] { press(Qt::Key_F7); }, 3, &w.comboBoxAnswers},
        {"F7 to the instruction skipped on the way", [&] { press(Qt::Key_F7); }, 2, &w.buttonNextQuestion},
        {"Previous Question clicked", [&] { click(w.buttonPreviousQuestion); }, 1, &w.button(1)},
        {"a skip by F8 (answer A kept)", [&] { press(Qt::Key_F8); }, 3, &w.comboBoxAnswers},
        {"the automatic advance",
         [&] {
             press(Qt::Key_F7);
             press(Qt::Key_F7);
             ASSERT_EQ(at(), 1);
             press(Qt::Key_B);
         },
         2, &w.buttonNextQuestion},
    };
    walk(steps);
}

// The ranking question of the demo without a mouse: the screen opens on the first ranking
// button, Tab and Shift+Tab move between the buttons, Space gives or takes a rank, and Enter
// goes on with the ranks kept.
TEST_F(VantrelFocusWalk, RankingIsAnsweredWithTabAndSpace) {
    start();
    for (int i = 0; i < 5; ++i) press(Qt::Key_F8);
    ASSERT_EQ(at(), 6);
    vantrel::formMain& w = m();
    ASSERT_TRUE(expectFocusOn(w.button(1), "the ranking question"));
    press(Qt::Key_Tab);
    ASSERT_TRUE(expectFocusOn(w.button(2), "Tab"));
    press(Qt::Key_Space);                       // Taste: 1
    press(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_TRUE(expectFocusOn(w.button(1), "Shift+Tab"));
    press(Qt::Key_Space);                       // Price: 2
    for (int i = 0; i < 3; ++i) press(Qt::Key_Tab);
    ASSERT_TRUE(expectFocusOn(w.button(4), "three Tabs"));
    press(Qt::Key_Space);                       // Atmosphere: 3
    press(Qt::Key_Tab, Qt::ShiftModifier);
    press(Qt::Key_Space);                       // Speed of service: 4
    press(Qt::Key_Space);                       // taken back
    press(Qt::Key_Space);                       // and given again: 4
    EXPECT_EQ(w.button(1).caption(), "2");
    EXPECT_EQ(w.button(2).caption(), "1");
    EXPECT_EQ(w.button(3).caption(), "4");
    EXPECT_EQ(w.button(4).caption(), "3");
    EXPECT_EQ(state->answers().verbatimTexts[6], "2 1 4 3 ");
    EXPECT_FALSE(w.labelQuestionAnswered.visible());
    expectFocusOn(w.button(3), "Space");
    window()->setAttribute(Qt::WA_KeyboardFocusChange);   // the focus mark shows, as after any Tab
    saveScreenshot(window(), "vantrel_focus_ranking_by_keys");
    press(Qt::Key_Return);
    EXPECT_EQ(at(), 7);
    EXPECT_EQ(state->answers().verbatimTexts[6], "2 1 4 3 ");
}

// An interviewer ends an interview with Enter on each window: the start screen after Thank You
// waits on Start Survey, so the next Enter begins the next interview on the open survey; it never
// reaches Select Survey, which would close the survey and, with Escape in "Select a Survey",
// leave none open.
TEST_F(VantrelFocusWalk, StartScreenAfterThankYouWaitsOnStartSurvey) {
    start();
    bool saved = false, thanked = false;
    OnceShown options([this] { return confirmShown(); },
                      [&] {
                          saved = true;
                          press(Qt::Key_Return);   // Save Answers
                      });
    OnceShown thanks([this] { return thankYouShown(); },
                     [&] {
                         thanked = true;
                         saveScreenshot(host.windowOf(*state->formThankyou), "vantrel_focus_thank_you");
                         press(Qt::Key_Return);   // OK
                     });
    click(m().buttonFinishSurvey);
    ASSERT_TRUE(saved);
    ASSERT_TRUE(thanked);
    ASSERT_FALSE(m().buttonFinishSurvey.visible());
    saveScreenshot(window(), "vantrel_focus_start_screen_after_thank_you");
    // Should the Enter reach Select Survey, its window is left with Escape, as the interviewer did.
    bool selecting = false;
    OnceShown select([this] { return selectShown(); },
                     [&] {
                         selecting = true;
                         press(Qt::Key_Escape);
                     });
    expectFocusOn(m().buttonStartSurvey, "the start screen after Thank You");
    press(Qt::Key_Return);
    EXPECT_FALSE(selecting) << "Enter opened \"Select a Survey\"";
    EXPECT_TRUE(state->sdbOpen) << "the survey was closed";
    EXPECT_TRUE(m().buttonFinishSurvey.visible()) << "Enter began no interview";
    EXPECT_EQ(at(), 1);
    EXPECT_EQ(survey_testing::readSurvey(sdb).header.respondentCount, 1);
}

// A survey opened while a start picture is shown: the start screen waits with the focus on Start
// Survey, and Enter begins the interview.
TEST_F(VantrelFocusWalk, StartScreenAfterOpeningWaitsOnStartSurvey) {
    qt_test::writeBitmap(folder + "/Vantrel.bmp", 320, 200);
    m().show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(state->sdbOpen);
    ASSERT_FALSE(m().buttonFinishSurvey.visible());
    ASSERT_TRUE(expectFocusOn(m().buttonStartSurvey, "the start screen after opening"));
    press(Qt::Key_Return);
    EXPECT_TRUE(m().buttonFinishSurvey.visible()) << "Enter on the start screen began no interview";
    EXPECT_EQ(at(), 1);
}

// The same after Select Survey: the survey chosen in "Select a Survey" opens under the start
// picture, and the start screen waits on Start Survey.
TEST_F(VantrelFocusWalk, StartScreenAfterSelectSurveyWaitsOnStartSurvey) {
    qt_test::writeBitmap(folder + "/Vantrel.bmp", 320, 200);
    state->commandLine.clear();
    state->openFileChoice.chosenFolder = folder + "/";
    m().show();
    QCoreApplication::processEvents();
    ASSERT_FALSE(state->sdbOpen);
    // Typed once the window is up and its name box has the keyboard, as a user waits to see it.
    OnceShown select([this] { return selectShown() && QApplication::focusWidget() == widget(state->formOpenfile->TextBox); },
                     [this] {
                         type("demo.sdb");   // over the selected "*.sdb"
                         press(Qt::Key_Return);
                         if (state->formOpenfile.isLoaded() && state->formOpenfile->visible()) {
                             ADD_FAILURE() << "Enter chose no survey";
                             press(Qt::Key_Escape);
                         }
                     });
    click(m().buttonSelectSurvey);
    ASSERT_TRUE(select.done());
    ASSERT_TRUE(state->sdbOpen);
    ASSERT_FALSE(m().buttonFinishSurvey.visible());
    ASSERT_TRUE(expectFocusOn(m().buttonStartSurvey, "the start screen after Select Survey"));
    press(Qt::Key_Return);
    EXPECT_TRUE(m().buttonFinishSurvey.visible()) << "Enter on the start screen began no interview";
    EXPECT_EQ(at(), 1);
}

}  // namespace
