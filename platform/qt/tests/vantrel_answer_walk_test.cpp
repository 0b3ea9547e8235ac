// Vantrel in a real window on a survey of every answer kind: each question answered with mouse
// and keys as a respondent does (Other boxes, the drop-down and the multi-select list, the totals
// bar of numeric fields, a long open answer), a comment, Finish with Save, the print offer with
// the print-setup dialog, the printout and the thank-you; then the stored response.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QTextEdit>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <utility>
#include <memory>
#include <string>
#include <vector>

#include "interview/form_comments.h"
#include "interview/form_confirm.h"
#include "interview/form_main.h"
#include "interview/form_need_more.h"
#include "interview/form_thankyou.h"
#include "interview/interview.h"
#include "interview/printout/form_print_answers.h"
#include "platform/qt/form_window.h"
#include "platform/qt/help_window.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/tests/await_window.h"
#include "platform/qt/tests/message_box_steps.h"
#include "platform/qt/tests/qt_test_support.h"
#include "platform/qt_print/qt_printer.h"
#include "testing/survey_builder.h"

namespace {

using qt_test::boxTitled;
using qt_test::clickBoxButton;
using qt_test::freshFolder;
using qt_test::saveScreenshot;
using qt_test::when;
using survey_testing::FixtureAnswer;
using survey_testing::FixtureQuestion;

std::vector<FixtureAnswer> answers(std::initializer_list<const char*> texts) {
    std::vector<FixtureAnswer> v;
    for (const char* t : texts) v.push_back({t, 0});
    return v;
}

class VantrelAnswerWalk : public ::testing::Test {
protected:
    void SetUp() override {
        folder = freshFolder("qt_vantrel_walk", ::testing::UnitTest::GetInstance()->current_test_info()->name());
        survey_testing::SurveyBuilder b;
        b.header().title = "Every Answer Kind";
        b.header().addressLines[0] = "Walk Company";
        b.header().addressLines[1] = "7 Walk Street";
        b.header().options.commentsEnabled = 1;
        b.header().options.allowPrintAnswers = 1;
        b.header().options.skipPatternsEnabled = 1;
        FixtureQuestion colour =
            FixtureQuestion::singleChoice("Colour", "Which colour?", answers({"Red", "Green", "Blue", "Other"}), 20);
        colour.skipTarget0 = 1;   // an answer is required
        b.addQuestion(colour);                                                                          // 1
        b.addQuestion(FixtureQuestion::multipleChoice("Fruit", "Which fruit?",
                                                      answers({"Apple", "Pear", "Plum", "Other"}), 15));   // 2
        std::vector<FixtureAnswer> towns;
        for (int i = 1; i <= 26; ++i) towns.push_back({"Town " + std::to_string(i), 0});
        b.addQuestion(FixtureQuestion::singleChoice("Town", "Where do you live?", towns));               // 3
        FixtureQuestion pets =
            FixtureQuestion::multipleChoice("Pets", "Which pets?", answers({"Cat", "Dog", "Fish", "Bird", "None"}));
        pets.displayStyle = 1;   // a list
        b.addQuestion(pets);                                                                            // 4
        b.addQuestion(FixtureQuestion::rating("Service", "Rate our service.", answers({"1", "2", "3", "4", "5"}),
                                              "Poor", "Good", "Fair"));                                 // 5
        b.addQuestion(FixtureQuestion::slider("Volume", "How loud?", answers({"a", "b", "c", "d"}), "Quiet",
                                              "Loud", "Middle"));                                       // 6
        b.addQuestion(FixtureQuestion::ranking("Order", "Rank these.", {"Tea", "Coffee", "Juice"}));      // 7
        FixtureQuestion split = FixtureQuestion::multiField("Split", "Split 100 points.", {"Work", "Play"}, 6);
        split.mustEqualTotal = 100;
        split.maxValue = 100;
        b.addQuestion(split);                                                                           // 8
        b.addQuestion(FixtureQuestion::openEnded("Story", "Tell us more.", 115));                        // 9
        b.addQuestion(FixtureQuestion::dualScale("Compare", "Now and then.", {"Low", "High", "Other"},
                                                 {"Low", "High", "Other"}, "Now", "Then", 10));         // 10
        sdb = b.write(folder, "Walk");

        host = std::make_unique<forms::QtHost>(forms::QtHost::Options{true});
        auto* printer = dynamic_cast<print::QtPrinter*>(&host->printer());
        ASSERT_NE(printer, nullptr);
        printer->setAutomaticPdfNames(false);
        printer->written = nullptr;
        pdf = folder + "/answers.pdf";
        printer->setPdfPath(QString::fromStdString(pdf));
        state = std::make_unique<vantrel::Interview>(*host);
        state->commandLine = sdb;
        state->programFolder = folder;   // no start picture: the interview starts at once
        state->hooks.endProgram = [this] { host->quit(); };
    }
    void TearDown() override {
        host->closeWindows();
        state.reset();
        QCoreApplication::processEvents();
        host.reset();
    }
    qtui::FormWindow* window() { return host->windowOf(*state->formMain); }
    vantrel::formMain& m() { return *state->formMain; }
    QWidget* widget(const forms::Control& c) { return host->widgetOf(c); }
    void click(const forms::Control& c) {
        QTest::mouseClick(widget(c), Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    // A key as the user presses it: to whatever widget has the focus.
    // (Without a window manager no window is made active again when a message box closes: the
    // key then goes to what has the focus inside the main window.)
    QWidget* focused() {
        QWidget* target = QApplication::focusWidget();
        if (!target) target = window()->focusWidget();
        return target;
    }
    void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWidget* target = focused();
        if (!target) target = window();
        QTest::keyClick(target, key, mods);
        QCoreApplication::processEvents();
    }
    void type(const char* text) {
        QWidget* target = focused();
        ASSERT_NE(target, nullptr);
        QTest::keyClicks(target, QString::fromLatin1(text));
        QCoreApplication::processEvents();
    }
    // The control is what the window shows at its middle: visible, and not covered by another.
    bool onTop(const forms::Control& c) {
        QCoreApplication::processEvents();
        QWidget* w = widget(c);
        if (!w || !w->isVisible()) return false;
        QWidget* hit = window()->childAt(w->mapTo(window(), w->rect().center()));
        return hit == w || (hit && w->isAncestorOf(hit));
    }
    // Every control the model shows has a size and stands in view at its middle, apart from the
    // ones `covered` names (the answer text under an Other box, the counter's black strip).
    void expectShownControlsInView(const std::string& where, std::vector<const forms::Control*> covered = {}) {
        covered.push_back(&m().LabelBack);
        for (const forms::Control* c : m().controls()) {
            if (c->kind() == forms::ControlKind::Timer || !c->isShowing()) continue;
            if (std::find(covered.begin(), covered.end(), c) != covered.end()) continue;
            QWidget* w = widget(*c);
            ASSERT_NE(w, nullptr) << c->displayName();
            EXPECT_TRUE(w->width() > 0 && w->height() > 0) << where << ": " << c->displayName() << " has no size";
            EXPECT_TRUE(onTop(*c)) << where << ": " << c->displayName() << " is covered";
        }
    }
    // The program started on the survey `b`, written as `name` in the test's folder.
    void startOn(const survey_testing::SurveyBuilder& b, const std::string& name) {
        state->commandLine = b.write(folder, name);
        m().show();
        QCoreApplication::processEvents();
    }
    // The text of the printout's PDF.
    QString printedText() {
        QProcess text;
        text.start(QStringLiteral("pdftotext"),
                   {QStringLiteral("-layout"), QString::fromStdString(pdf), QStringLiteral("-")});
        if (!text.waitForFinished(30000)) return {};
        return QString::fromUtf8(text.readAllStandardOutput());
    }
    std::string shown(const forms::Control& c) {
        QWidget* w = widget(c);
        if (auto* l = qobject_cast<QLabel*>(w)) return l->text().toStdString();
        return {};
    }

    std::unique_ptr<forms::QtHost> host;
    std::unique_ptr<vantrel::Interview> state;
    std::string folder, sdb, pdf;
};

TEST_F(VantrelAnswerWalk, EveryAnswerKindAnsweredSavedAndPrinted) {
    m().show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(m().buttonFinishSurvey.visible());
    auto at = [&] { return state->currentQuestion; };
    auto shot = [&](const std::string& name) { saveScreenshot(window(), "vantrel_walk_" + name); };

    // 1: a required answer; Enter on the unanswered question asks for it.
    press(Qt::Key_Return);
    ASSERT_EQ(at(), 1);
    EXPECT_EQ(m().labelQuestionAnswered.caption(), "Please Answer");
    EXPECT_TRUE(onTop(m().labelQuestionAnswered));
    shot("please_answer");
    click(m().button(4));                                  // Other: its box opens with the caret
    ASSERT_TRUE(onTop(m().textBoxAnswerOther1));
    type("Teal");
    EXPECT_EQ(at(), 1);                                    // letters in the Other box choose nothing
    shot("single_other");
    expectShownControlsInView("single choice", {&m().textBoxAnswer(4)});
    click(m().buttonNextQuestion);
    ASSERT_EQ(at(), 2);

    // 2: check all that apply, a key and a click on an answer text; Other typed, F8 from the box.
    press(Qt::Key_A);
    click(m().textBoxAnswer(4));
    ASSERT_TRUE(onTop(m().textBoxAnswerOther1));
    type("Fig");
    expectShownControlsInView("check all", {&m().textBoxAnswer(4)});
    press(Qt::Key_F8);
    ASSERT_EQ(at(), 3);

    // 3: 26 answers: the drop-down, chosen with the mouse in its list.
    {
        auto* combo = qobject_cast<QComboBox*>(widget(m().comboBoxAnswers));
        ASSERT_NE(combo, nullptr);
        ASSERT_TRUE(onTop(m().comboBoxAnswers));
        EXPECT_EQ(combo->count(), 27);
        combo->showPopup();
        QCoreApplication::processEvents();
        QAbstractItemView* list = combo->view();
        const QRect row = list->visualRect(list->model()->index(3, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
        QCoreApplication::processEvents();
        EXPECT_EQ(combo->currentIndex(), 3);
        EXPECT_FALSE(m().labelQuestionAnswered.visible());
        shot("drop_down");
        expectShownControlsInView("drop-down");
    }
    click(m().buttonNextQuestion);
    ASSERT_EQ(at(), 4);

    // 4: the multi-select list: two rows clicked.
    {
        auto* list = qobject_cast<QListWidget*>(widget(m().listBoxAnswers));
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(onTop(m().listBoxAnswers));
        for (int row : {1, 3}) {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                              list->visualItemRect(list->item(row)).center());
            QCoreApplication::processEvents();
        }
        EXPECT_FALSE(m().labelQuestionAnswered.visible());
        expectShownControlsInView("list");
    }
    click(m().buttonNextQuestion);
    ASSERT_EQ(at(), 5);
    expectShownControlsInView("rating");

    // 5: rating by mouse; 6: the slider by a digit key.
    click(m().buttonRate(4));
    click(m().buttonNextQuestion);
    ASSERT_EQ(at(), 6);
    press(Qt::Key_3);
    EXPECT_FALSE(m().labelQuestionAnswered.visible());
    expectShownControlsInView("slider");
    click(m().buttonNextQuestion);
    ASSERT_EQ(at(), 7);

    // 7: ranking: Juice first, then Tea.
    click(m().button(3));
    click(m().textBoxAnswer(1));
    expectShownControlsInView("ranking");
    click(m().buttonNextQuestion);
    ASSERT_EQ(at(), 8);

    // 8: numeric fields with a required total: the totals bar follows the typing and stands in view.
    click(m().textBoxFieldQTY(1));
    type("60");
    press(Qt::Key_Tab);
    type("30");
    for (const forms::Control* c : {static_cast<const forms::Control*>(&m().labelMustEqualValue),
                                    static_cast<const forms::Control*>(&m().labelTotalValue),
                                    static_cast<const forms::Control*>(&m().labelBalanceValue)})
        EXPECT_TRUE(onTop(*c)) << c->displayName();
    EXPECT_EQ(shown(m().labelMustEqualValue), "100");
    EXPECT_EQ(shown(m().labelTotalValue), "90");
    EXPECT_EQ(shown(m().labelBalanceValue), "10");
    shot("totals_bar");
    expectShownControlsInView("numeric fields", {&m().labelAnswerInfo});
    bool told = false;
    when([] { return boxTitled("Invalid Answer") != nullptr; },
         [&] {
             QMessageBox* box = boxTitled("Invalid Answer");
             told = box->text() == QStringLiteral("Total does NOT add up to 100");
             clickBoxButton(box, "OK");
         });
    press(Qt::Key_Return);                                 // Enter presses Next: the total is refused
    EXPECT_TRUE(told);
    ASSERT_EQ(at(), 8);
    QWidget* second = widget(m().textBoxFieldQTY(2));
    QTest::mouseClick(second, Qt::LeftButton);
    QTest::keyClick(second, Qt::Key_End);
    QTest::keyClick(second, Qt::Key_Backspace);
    QTest::keyClick(second, Qt::Key_Backspace);
    QTest::keyClicks(second, QStringLiteral("40"));
    EXPECT_EQ(shown(m().labelBalanceValue), "0");
    press(Qt::Key_Return);
    ASSERT_EQ(at(), 9);

    // 9: the long open answer: Enter makes a new line, Page Down goes on.
    type("Line one");
    press(Qt::Key_Return);
    type("Line two");
    EXPECT_EQ(at(), 9);
    shot("long_open_answer");
    expectShownControlsInView("open answer");
    press(Qt::Key_PageDown);
    ASSERT_EQ(at(), 10);

    // 10: dual scale with both Other answers typed.
    click(m().button(3));
    ASSERT_TRUE(onTop(m().textBoxAnswerOther1));
    type("Was");
    click(m().button(6));
    ASSERT_TRUE(onTop(m().textBoxAnswerOther2));
    type("Is");
    shot("dual_scale_others");
    expectShownControlsInView("dual scale", {&m().textBoxAnswer(3), &m().textBoxAnswer(6)});

    // Back to the start with F7: every kept answer shows again in its control.
    for (int q = 9; q >= 1; --q) {
        press(Qt::Key_F7);
        ASSERT_EQ(at(), q);
        if (q == 4) {
            auto* list = qobject_cast<QListWidget*>(widget(m().listBoxAnswers));
            std::vector<int> rows;
            for (QListWidgetItem* item : list->selectedItems()) rows.push_back(list->row(item));
            std::sort(rows.begin(), rows.end());
            EXPECT_EQ(rows, (std::vector<int>{1, 3}));
        } else if (q == 3) {
            EXPECT_EQ(qobject_cast<QComboBox*>(widget(m().comboBoxAnswers))->currentText(), QStringLiteral("Town 3"));
        }
    }
    ASSERT_TRUE(onTop(m().textBoxAnswerOther1));
    EXPECT_EQ(qobject_cast<QLineEdit*>(widget(m().textBoxAnswerOther1))->text(), QStringLiteral("Teal"));
    for (int q = 2; q <= 10; ++q) {
        press(Qt::Key_F8);
        ASSERT_EQ(at(), q);
    }

    // A comment typed in the comment window.
    when([&] { return state->formComments.isLoaded() && state->formComments->visible(); },
         [&] {
             // The caret stands in the comment box.
             EXPECT_EQ(host->windowOf(*state->formComments)->focusWidget(), widget(state->formComments->textBoxComments));
             QTest::keyClicks(widget(state->formComments->textBoxComments), QStringLiteral("Nice place"));
             QTest::mouseClick(widget(state->formComments->buttonBackToSurvey), Qt::LeftButton);
         });
    click(m().buttonEnterComments);
    EXPECT_EQ(state->answers().respondentComment, "Nice place");

    // Finish: Save, a printout through the print-setup dialog, satisfied, the thank-you.
    bool saved = false, printed = false, satisfied = false, thanked = false;
    when([&] { return state->formConfirm.isLoaded() && state->formConfirm->visible(); },
         [&] {
             saved = true;
             QTest::mouseClick(widget(state->formConfirm->buttonSaveAnswers), Qt::LeftButton);
         });
    when([] { return boxTitled("Print Answers") && boxTitled("Print Answers")->text().startsWith("Print a copy"); },
         [] { clickBoxButton(boxTitled("Print Answers"), "Yes"); });
    when([&] { return state->formPrintAnswers.isLoaded() && state->formPrintAnswers->visible(); },
         [&] {
             printed = true;
             saveScreenshot(host->windowOf(*state->formPrintAnswers), "vantrel_walk_print_setup");
             EXPECT_EQ(host->windowOf(*state->formPrintAnswers)->windowTitle(), QStringLiteral("Print Answers"));
             QTest::mouseClick(widget(state->formPrintAnswers->buttonOK), Qt::LeftButton);
         });
    when([] { return boxTitled("Print Answers") && boxTitled("Print Answers")->text().startsWith("Are you"); },
         [&] {
             satisfied = true;
             clickBoxButton(boxTitled("Print Answers"), "Yes");
         });
    when([&] { return state->formThankyou.isLoaded() && state->formThankyou->visible(); },
         [&] {
             thanked = true;
             saveScreenshot(host->windowOf(*state->formThankyou), "vantrel_walk_thank_you");
             EXPECT_EQ(state->formThankyou->labelCompany.caption(), "Walk Company");
             QTest::mouseClick(widget(state->formThankyou->buttonOK), Qt::LeftButton);
         });
    click(m().buttonFinishSurvey);
    ASSERT_TRUE(saved);
    EXPECT_TRUE(printed);
    EXPECT_TRUE(satisfied);
    EXPECT_TRUE(thanked);
    EXPECT_TRUE(onTop(m().buttonStartSurvey));

    const survey_testing::StoredSurvey stored = survey_testing::readSurvey(sdb);
    ASSERT_EQ(stored.header.respondentCount, 1);
    const survey_testing::FixtureRespondent r = stored.respondent(1);
    EXPECT_EQ(r.answers.at(1).choice, 4);
    EXPECT_EQ(r.answers.at(1).otherText, "Teal");
    EXPECT_EQ(r.answers.at(2).chosen, (std::vector<int>{1, 4}));
    EXPECT_EQ(r.answers.at(2).otherText, "Fig");
    EXPECT_EQ(r.answers.at(3).choice, 3);
    EXPECT_EQ(r.answers.at(4).chosen, (std::vector<int>{2, 4}));
    EXPECT_EQ(r.answers.at(5).choice, 4);
    EXPECT_EQ(r.answers.at(6).choice, 3);
    EXPECT_EQ(r.answers.at(7).ranks, (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(r.answers.at(8).fields, (std::vector<std::string>{"60", "40"}));
    EXPECT_EQ(r.answers.at(9).text, "Line one\r\nLine two");
    EXPECT_EQ(r.answers.at(10).column1, 3);
    EXPECT_EQ(r.answers.at(10).column2, 6);
    EXPECT_EQ(r.answers.at(10).other1, "Was");
    EXPECT_EQ(r.answers.at(10).other2, "Is");
    EXPECT_EQ(r.comment, "Nice place");

    // The printout holds the typed answers.
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const QString printout = printedText();
    for (const char* want : {"Every Answer Kind", "Walk Company", "[Teal] Other", "[Fig] Other", "Town 3",
                             "[60] Work", "[40] Play", "[Line one Line two]", "[Was] Other", "[Is] Other",
                             "Additional Comments:", "Nice place"})
        EXPECT_TRUE(printout.contains(QString::fromLatin1(want))) << want << "\n" << printout.toStdString();
}


// A survey of many questions: the question counter shows three-digit numbers whole.
TEST(VantrelCounter, ThreeDigitQuestionNumbersShowWhole) {
    const std::string folder = freshFolder("qt_vantrel_walk", "ThreeDigitQuestionNumbersShowWhole");
    survey_testing::SurveyBuilder b;
    for (int q = 1; q <= 120; ++q) b.addQuestion(FixtureQuestion::info("Q" + std::to_string(q), "Read this."));
    const std::string sdb = b.write(folder, "Long");
    forms::QtHost host;
    {
        vantrel::Interview state(host);
        state.commandLine = sdb;
        state.programFolder = folder;
        state.hooks.endProgram = [&host] { host.quit(); };
        state.formMain->show();
        auto& m = *state.formMain;
        ASSERT_TRUE(m.buttonFinishSurvey.visible());
        for (int q = 2; q <= 108; ++q) QTest::mouseClick(host.widgetOf(m.buttonNextQuestion), Qt::LeftButton);
        ASSERT_EQ(state.currentQuestion, 108);
        QCoreApplication::processEvents();
        auto expectWhole = [&](const forms::Label& l, const QString& text) {
            auto* w = qobject_cast<QLabel*>(host.widgetOf(l));
            ASSERT_NE(w, nullptr);
            EXPECT_LE(w->fontMetrics().horizontalAdvance(text), w->contentsRect().width())
                << l.displayName() << " \"" << text.toStdString() << "\" is cut";
            // A label breaks its text at a blank when the line would be too long for it; the
            // text drawn must stay on the one line the label has room for.
            const QString was = w->text();
            w->setText(text);
            EXPECT_LE(w->heightForWidth(w->width()), w->height())
                << l.displayName() << " \"" << text.toStdString() << "\" breaks onto a second line";
            w->setText(was);
        };
        expectWhole(m.labelQstatus1, QStringLiteral("999"));
        expectWhole(m.labelQstatus2, QStringLiteral("of"));
        expectWhole(m.labelQstatus3, QStringLiteral("999"));
        // Beside it the answered state, in both its captions.
        expectWhole(m.labelQuestionAnswered, QStringLiteral("Not Answered"));
        expectWhole(m.labelQuestionAnswered, QStringLiteral("Please Answer"));
        const QRect counter = host.widgetOf(m.LabelBack)->geometry();
        const QRect answered = host.widgetOf(m.labelQuestionAnswered)->geometry();
        EXPECT_FALSE(counter.intersects(answered));
        EXPECT_FALSE(counter.intersects(host.widgetOf(m.buttonNextQuestion)->geometry()));
        EXPECT_FALSE(answered.intersects(host.widgetOf(m.buttonPreviousQuestion)->geometry()));
        saveScreenshot(host.windowOf(m), "vantrel_walk_counter");
        host.closeWindows();
    }
    QCoreApplication::processEvents();
}


// Typing limits hold however the text comes in (keys, the clipboard), Enter in a two-line open
// answer goes on, and the window's close box during an interview asks first.
TEST_F(VantrelAnswerWalk, LimitsHoldForTypedAndPastedTextAndTheCloseBoxAsksFirst) {
    survey_testing::SurveyBuilder b;
    b.header().options.commentsEnabled = 1;
    b.addQuestion(FixtureQuestion::openEnded("Short", "In a few words?", 100));
    FixtureQuestion count = FixtureQuestion::multiField("Count", "How many?", {"Adults", "Children"}, 4);
    count.maxValue = 9999;
    count.mustEqualTotal = 0;
    b.addQuestion(count);
    startOn(b, "Limits");
    ASSERT_TRUE(m().buttonFinishSurvey.visible());
    ASSERT_EQ(state->currentQuestion, 1);

    // A two-line box of 100 characters: the 101st is refused, Enter presses Next.
    type(std::string(105, 'x').c_str());
    EXPECT_EQ(state->answers().verbatimTexts[1], std::string(100, 'x'));
    press(Qt::Key_Return);
    ASSERT_EQ(state->currentQuestion, 2);
    EXPECT_EQ(state->answers().verbatimTexts[1], std::string(100, 'x'));

    // A numeric field refuses pasted text and takes at most its length.
    QApplication::clipboard()->setText(QStringLiteral("12ab"));
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(qobject_cast<QLineEdit*>(widget(m().textBoxFieldQTY(1)))->text(), QString());
    type("12345");
    EXPECT_EQ(qobject_cast<QLineEdit*>(widget(m().textBoxFieldQTY(1)))->text(), QStringLiteral("1234"));

    // A pasted comment is cut at 1250 characters.
    QApplication::clipboard()->setText(QString(2000, QLatin1Char('c')));
    when([&] { return state->formComments.isLoaded() && state->formComments->visible(); },
         [&] {
             QWidget* box = widget(state->formComments->textBoxComments);
             QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
             QTest::mouseClick(widget(state->formComments->buttonBackToSurvey), Qt::LeftButton);
         });
    click(m().buttonEnterComments);
    EXPECT_EQ(state->answers().respondentComment.size(), 1250u);

    // The close box: the end-of-survey window, itself closed by its close box, returns to the survey.
    when([&] { return state->formConfirm.isLoaded() && state->formConfirm->visible(); },
         [&] { host->windowOf(*state->formConfirm)->close(); });
    window()->close();
    QCoreApplication::processEvents();
    EXPECT_FALSE(state->programEnded);
    EXPECT_TRUE(window()->isVisible());
    EXPECT_EQ(state->currentQuestion, 2);
    EXPECT_TRUE(onTop(m().buttonFinishSurvey));

    // Closed again and discarded: the program ends and nothing is stored.
    when([&] { return state->formConfirm.isLoaded() && state->formConfirm->visible(); },
         [&] { QTest::mouseClick(widget(state->formConfirm->buttonDiscardAnswers), Qt::LeftButton); });
    when([] { return boxTitled("Confirm Discard") != nullptr; },
         [] { clickBoxButton(boxTitled("Confirm Discard"), "Yes"); });
    window()->close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(state->programEnded);
    EXPECT_EQ(survey_testing::readSurvey(state->commandLine).header.respondentCount, 0);
}


// Keys a respondent presses to go on never discard the interview. On the last question Enter
// opens "End of Survey Options" with the focus on Save Answers; Enter there stores the answers and
// Enter again closes the thank-you. Discard Answers clicked by mistake asks "Discard answers?",
// where Enter answers No: the interview stays open with its answers.
TEST_F(VantrelAnswerWalk, EnterThroughTheEndStoresTheAnswersAndNeverDiscards) {
    survey_testing::SurveyBuilder b;
    b.header().addressLines[0] = "Enter Company";
    b.header().options.allowPrintAnswers = 0;   // straight from the save to the thank-you
    b.addQuestion(FixtureQuestion::singleChoice("Colour", "Which colour?", answers({"Red", "Green"})));
    startOn(b, "EnterOn");
    auto respondents = [&] { return survey_testing::readSurvey(state->commandLine).header.respondentCount; };
    auto confirmShown = [&] { return state->formConfirm.isLoaded() && state->formConfirm->visible(); };
    auto keyIn = [](QWidget* w, Qt::Key key) {
        QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, key);
        QCoreApplication::processEvents();
    };
    press(Qt::Key_A);   // the first answer
    ASSERT_EQ(state->answers().chosenAnswers[1], 1);

    // Discard Answers clicked by mistake, then Enter: the question answers No.
    bool asked = false;
    when(confirmShown, [&] {
        when([] { return boxTitled("Confirm Discard") != nullptr; },
             [&] {
                 QMessageBox* box = boxTitled("Confirm Discard");
                 saveScreenshot(box, "vantrel_confirm_discard");
                 auto* focused = qobject_cast<QAbstractButton*>(box->focusWidget());
                 ASSERT_NE(focused, nullptr);
                 EXPECT_EQ(focused->text().remove(QLatin1Char('&')), QStringLiteral("No")) << "the focus is not on No";
                 asked = true;
                 keyIn(box, Qt::Key_Return);
                 if (boxTitled("Confirm Discard")) clickBoxButton(box, "No");
             });
        QTest::mouseClick(widget(state->formConfirm->buttonDiscardAnswers), Qt::LeftButton);
        QCoreApplication::processEvents();
        ASSERT_TRUE(confirmShown()) << "Enter in \"Discard answers?\" ended the window";
        keyIn(host->windowOf(*state->formConfirm), Qt::Key_Escape);   // Return to Survey
    });
    press(Qt::Key_Return);
    EXPECT_TRUE(asked);
    EXPECT_EQ(respondents(), 0);
    EXPECT_EQ(state->currentQuestion, 1);
    EXPECT_EQ(state->answers().chosenAnswers[1], 1) << "the answer went";
    EXPECT_TRUE(onTop(m().buttonFinishSurvey)) << "the interview did not stay open";

    // Enter, Enter, Enter: the answers are stored and the station is ready for the next respondent.
    bool thanked = false;
    when(confirmShown, [&] {
        vantrel::formConfirm& c = *state->formConfirm;
        saveScreenshot(host->windowOf(c), "vantrel_end_of_survey_options_on_enter");
        EXPECT_EQ(c.activeControl(), &c.buttonSaveAnswers) << "the window opens on another button";
        EXPECT_EQ(host->windowOf(c)->focusWidget(), widget(c.buttonSaveAnswers));
        keyIn(host->windowOf(c), Qt::Key_Return);
        if (confirmShown()) QTest::mouseClick(widget(c.buttonReturnToSurvey), Qt::LeftButton);
    });
    when([&] { return state->formThankyou.isLoaded() && state->formThankyou->visible(); },
         [&] {
             thanked = true;
             keyIn(host->windowOf(*state->formThankyou), Qt::Key_Return);
             if (state->formThankyou.isLoaded()) state->formThankyou->unload();
         });
    press(Qt::Key_Return);
    EXPECT_TRUE(thanked) << "no thank-you: the answers were not stored";
    EXPECT_EQ(respondents(), 1);
    EXPECT_FALSE(state->formThankyou.isLoaded()) << "Enter left the thank-you open";
}

// The idle time-out in a real window: "Continue With Survey?" over the question, Need More Time
// goes on with the answers kept, Start Over begins a fresh interview at question 1.
TEST_F(VantrelAnswerWalk, IdlePromptGivesMoreTimeOrStartsOver) {
    survey_testing::SurveyBuilder b;
    b.header().options.timerEnabled = 1;
    b.header().options.timerDuration = 1;
    b.addQuestion(FixtureQuestion::singleChoice("A", "First?", answers({"Yes", "No"})));
    b.addQuestion(FixtureQuestion::singleChoice("B", "Second?", answers({"Yes", "No"})));
    startOn(b, "Idle");
    ASSERT_TRUE(m().buttonFinishSurvey.visible());
    press(Qt::Key_A);
    click(m().buttonNextQuestion);
    ASSERT_EQ(state->currentQuestion, 2);
    EXPECT_FALSE(m().buttonSelectSurvey.enabled());

    auto prompted = [&] { return state->formNeedMore.isLoaded() && state->formNeedMore->visible(); };
    bool asked = false;
    when(prompted, [&] {
        asked = true;
        qtui::FormWindow* w = host->windowOf(*state->formNeedMore);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Continue With Survey?"));
        saveScreenshot(w, "vantrel_walk_need_more_time");
        QTest::mouseClick(widget(state->formNeedMore->buttonMoreTime), Qt::LeftButton);
    });
    m().timerTimeOut_Timer();   // the minute has passed
    ASSERT_TRUE(asked);
    EXPECT_EQ(state->currentQuestion, 2);
    EXPECT_EQ(state->answers().chosenAnswers[1], 1);
    EXPECT_TRUE(onTop(m().buttonNextQuestion));

    asked = false;
    when(prompted, [&] {
        asked = true;
        QTest::mouseClick(widget(state->formNeedMore->buttonStartOver), Qt::LeftButton);
    });
    m().timerTimeOut_Timer();
    ASSERT_TRUE(asked);
    EXPECT_EQ(state->currentQuestion, 1);
    EXPECT_EQ(state->answers().chosenAnswers[1], 0);
    EXPECT_TRUE(m().buttonFinishSurvey.visible());
    EXPECT_TRUE(onTop(m().button(1)));
    EXPECT_EQ(survey_testing::readSurvey(state->commandLine).header.respondentCount, 0);
}


// A respondent presses F1 and walks away: the time-out's prompt comes over the help, and when no
// one answers it the interview starts over with no window of the last one left: the help window
// (opened from the question screen, the comment window or the print-setup dialog) goes with the
// window it was opened from. What was stored stays stored, nothing else is.
TEST_F(VantrelAnswerWalk, StartOverLeavesNoHelpOrDialogOfTheLastInterview) {
    survey_testing::SurveyBuilder b;
    b.header().options.timerEnabled = 1;
    b.header().options.timerDuration = 1;
    b.header().options.commentsEnabled = 1;
    b.header().options.allowPrintAnswers = 1;
    b.addQuestion(FixtureQuestion::singleChoice("A", "First?", answers({"Yes", "No"})));
    b.addQuestion(FixtureQuestion::singleChoice("B", "Second?", answers({"Yes", "No"})));
    startOn(b, "IdleHelp");
    ASSERT_TRUE(m().buttonFinishSurvey.visible());

    auto shownHelp = []() -> qtui::HelpWindow* {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* h = dynamic_cast<qtui::HelpWindow*>(w); h && h->isVisible()) return h;
        return nullptr;
    };
    auto shownWindows = [] {
        std::vector<std::string> titles;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) titles.push_back(w->windowTitle().toStdString());
        return titles;
    };
    auto shownForm = [](auto& ref) { return [&ref] { return ref.isLoaded() && ref->visible(); }; };
    // F1 where the focus is in the window of `form`.
    auto pressF1In = [&](forms::Form& form) {
        QWidget* target = form.activeControl() ? widget(*form.activeControl()) : nullptr;
        QTest::keyClick(target ? target : host->windowOf(form), Qt::Key_F1);
        QCoreApplication::processEvents();
    };
    // The minute passes with the help open; the prompt comes over it and its 15 seconds run out.
    bool prompted = false;
    auto timeOutOverHelp = [&](const std::string& where) {
        prompted = false;
        when(shownForm(state->formNeedMore), [&, where] {
            prompted = true;
            EXPECT_NE(shownHelp(), nullptr) << where;
            EXPECT_EQ(QApplication::activeModalWidget(), host->windowOf(*state->formNeedMore))
                << where << ": the prompt is not the window in front";
            state->formNeedMore->timerNeedMore_Timer();
        });
        m().timerTimeOut_Timer();
    };

    struct Case {
        std::string where;
        int stored;   // responses on file afterwards
        std::function<void(const std::string&)> walk;
    };
    const std::vector<Case> cases = {
        {"question screen", 0,
         [&](const std::string& where) {
             press(Qt::Key_A);
             click(m().buttonNextQuestion);
             pressF1In(m());
             ASSERT_NE(shownHelp(), nullptr);
             timeOutOverHelp(where);
         }},
        {"comment window", 0,
         [&](const std::string& where) {
             when(shownForm(state->formComments), [&, where] {
                 QTest::keyClicks(widget(state->formComments->textBoxComments), QStringLiteral("Back soon"));
                 pressF1In(*state->formComments);
                 EXPECT_NE(shownHelp(), nullptr) << where;
                 timeOutOverHelp(where);
             });
             click(m().buttonEnterComments);
             EXPECT_TRUE(state->answers().respondentComment.empty()) << "the comment outlived Start Over";
         }},
        {"print-setup dialog", 1,
         [&](const std::string& where) {
             press(Qt::Key_A);
             when(shownForm(state->formConfirm),
                  [&] { QTest::mouseClick(widget(state->formConfirm->buttonSaveAnswers), Qt::LeftButton); });
             when([] { return boxTitled("Print Answers") != nullptr; },
                  [] { clickBoxButton(boxTitled("Print Answers"), "Yes"); });
             when(shownForm(state->formPrintAnswers), [&, where] {
                 pressF1In(*state->formPrintAnswers);
                 EXPECT_NE(shownHelp(), nullptr) << where;
                 timeOutOverHelp(where);
             });
             click(m().buttonFinishSurvey);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        c.walk(c.where);
        QCoreApplication::processEvents();
        EXPECT_TRUE(prompted);
        EXPECT_EQ(shownHelp(), nullptr) << "the help of the last interview is still open";
        EXPECT_EQ(shownWindows(), std::vector<std::string>{window()->windowTitle().toStdString()});
        for (const forms::Form* f : {static_cast<const forms::Form*>(state->formComments.ifLoaded()),
                                     static_cast<const forms::Form*>(state->formPrintAnswers.ifLoaded())})
            EXPECT_FALSE(f && f->visible()) << f->name();
        EXPECT_EQ(state->currentQuestion, 1);
        EXPECT_TRUE(onTop(m().button(1)));
        EXPECT_EQ(survey_testing::readSurvey(state->commandLine).header.respondentCount, c.stored);
    }
    saveScreenshot(window(), "vantrel_start_over_after_help");
}

// A respondent who opened the help and then finished leaves it to nobody: saved or discarded, the
// next person at the station starts on the first question without the last one's help page.
TEST_F(VantrelAnswerWalk, FinishLeavesNoHelpOfTheLastInterview) {
    survey_testing::SurveyBuilder b;
    b.addQuestion(FixtureQuestion::singleChoice("A", "First?", answers({"Yes", "No"})));
    startOn(b, "FinishHelp");
    auto shownHelp = []() -> qtui::HelpWindow* {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* h = dynamic_cast<qtui::HelpWindow*>(w); h && h->isVisible()) return h;
        return nullptr;
    };
    struct Case {
        const char* choice;
        int stored;   // responses on file afterwards
    };
    for (const Case& c : {Case{"save", 1}, Case{"discard", 1}}) {
        SCOPED_TRACE(c.choice);
        press(Qt::Key_A);
        QTest::keyClick(host->windowOf(m()), Qt::Key_F1);
        QCoreApplication::processEvents();
        ASSERT_NE(shownHelp(), nullptr);
        const bool save = std::string(c.choice) == "save";
        when([&] { return state->formConfirm.isLoaded() && state->formConfirm->visible(); }, [&] {
            QTest::mouseClick(widget(save ? state->formConfirm->buttonSaveAnswers : state->formConfirm->buttonDiscardAnswers),
                              Qt::LeftButton);
        });
        if (save) {
            when([] { return boxTitled("Print Answers") != nullptr; },
                 [] { clickBoxButton(boxTitled("Print Answers"), "No"); });
            when([&] { return state->formThankyou.isLoaded() && state->formThankyou->visible(); },
                 [&] { QTest::mouseClick(widget(state->formThankyou->buttonOK), Qt::LeftButton); });
        } else
            when([] { return boxTitled("Confirm Discard") != nullptr; },
                 [] { clickBoxButton(boxTitled("Confirm Discard"), "Yes"); });
        click(m().buttonFinishSurvey);
        QCoreApplication::processEvents();
        EXPECT_EQ(shownHelp(), nullptr) << "the help of the last interview is still open";
        EXPECT_EQ(survey_testing::readSurvey(state->commandLine).header.respondentCount, c.stored);
        // The next respondent starts on the first question with no help over it.
        if (!m().buttonFinishSurvey.visible()) click(m().buttonStartSurvey);
        EXPECT_TRUE(m().buttonFinishSurvey.visible());
        EXPECT_EQ(state->currentQuestion, 1);
        EXPECT_EQ(shownHelp(), nullptr);
    }
}

// The print-setup dialog used with mouse and keys: a font and size from its lists, a margin moved
// on the page preview, a question range typed; the printout holds that range only. Not satisfied:
// the dialog comes again with the same choices, and its Cancel ends the offer.
TEST_F(VantrelAnswerWalk, PrintSetupChoicesReachThePrintout) {
    survey_testing::SurveyBuilder b;
    b.header().title = "Print Walk";
    b.header().options.commentsEnabled = 0;
    b.header().options.allowPrintAnswers = 1;
    b.addQuestion(FixtureQuestion::singleChoice("A", "First question?", answers({"Yes", "No"})));
    b.addQuestion(FixtureQuestion::singleChoice("B", "Second question?", answers({"Yes", "No"})));
    b.addQuestion(FixtureQuestion::singleChoice("C", "Third question?", answers({"Yes", "No"})));
    b.addQuestion(FixtureQuestion::singleChoice("D", "Fourth question?", answers({"Yes", "No"})));
    startOn(b, "Print");
    ASSERT_TRUE(m().buttonFinishSurvey.visible());
    for (int q = 1; q <= 4; ++q) {
        press(Qt::Key_A);
        if (q < 4) click(m().buttonNextQuestion);
    }

    int showings = 0;
    double topMargin = 0;
    std::string chosenFont;
    auto dialogShown = [&] { return state->formPrintAnswers.isLoaded() && state->formPrintAnswers->visible(); };
    std::function<void()> firstShowing = [&] {
        ++showings;
        auto& d = *state->formPrintAnswers;
        // A font from the list, by the mouse.
        auto* fonts = qobject_cast<QComboBox*>(widget(d.comboBoxFontName));
        ASSERT_NE(fonts, nullptr);
        const int courier = fonts->findText(QStringLiteral("Courier"));
        ASSERT_GE(courier, 0);
        fonts->showPopup();
        QCoreApplication::processEvents();
        QAbstractItemView* list = fonts->view();
        list->scrollTo(list->model()->index(courier, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualRect(list->model()->index(courier, 0)).center());
        QCoreApplication::processEvents();
        chosenFont = state->printSettings.printFontName;
        EXPECT_GT(qobject_cast<QComboBox*>(widget(d.comboBoxFontSize))->count(), 0);
        // The top margin one step down, by the bar's lower arrow.
        auto* bar = qobject_cast<QScrollBar*>(widget(d.scrollBarTop));
        ASSERT_NE(bar, nullptr);
        const int before = bar->value();
        const QRect down = qt_test::scrollBarParts(bar)(QStyle::SC_ScrollBarAddLine);
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, down.center());
        QCoreApplication::processEvents();
        EXPECT_NE(bar->value(), before);
        topMargin = state->printSettings.marginTop;
        // Questions 2 to 3, typed over the range boxes.
        for (auto [box, text] : {std::pair{&d.textBoxPrntstart, "2"}, std::pair{&d.textBoxPrntstop, "3"}}) {
            QWidget* w = widget(*box);
            QTest::mouseClick(w, Qt::LeftButton);
            QTest::keyClick(w, Qt::Key_End);
            QTest::keyClick(w, Qt::Key_Backspace);
            QTest::keyClick(w, Qt::Key_Backspace);
            QTest::keyClicks(w, QString::fromLatin1(text));
        }
        saveScreenshot(host->windowOf(d), "vantrel_walk_print_setup_chosen");
        QTest::mouseClick(widget(d.buttonOK), Qt::LeftButton);
    };
    when(dialogShown, firstShowing);
    when([&] { return state->formConfirm.isLoaded() && state->formConfirm->visible(); },
         [&] { QTest::mouseClick(widget(state->formConfirm->buttonSaveAnswers), Qt::LeftButton); });
    when([] { return boxTitled("Print Answers") && boxTitled("Print Answers")->text().startsWith("Print a copy"); },
         [] { clickBoxButton(boxTitled("Print Answers"), "Yes"); });
    when([] { return boxTitled("Print Answers") && boxTitled("Print Answers")->text().startsWith("Are you"); },
         [&] {
             // Not satisfied: the dialog again, with what was chosen; cancelled this time.
             when(dialogShown, [&] {
                 ++showings;
                 auto& d = *state->formPrintAnswers;
                 EXPECT_EQ(qobject_cast<QComboBox*>(widget(d.comboBoxFontName))->currentText().toStdString(), chosenFont);
                 EXPECT_EQ(state->printSettings.marginTop, topMargin);
                 QTest::mouseClick(widget(d.buttonCancel), Qt::LeftButton);
             });
             clickBoxButton(boxTitled("Print Answers"), "No");
         });
    when([&] { return state->formThankyou.isLoaded() && state->formThankyou->visible(); },
         [&] { QTest::mouseClick(widget(state->formThankyou->buttonOK), Qt::LeftButton); });
    click(m().buttonFinishSurvey);
    EXPECT_EQ(showings, 2);
    EXPECT_EQ(chosenFont, "Courier");

    ASSERT_TRUE(std::filesystem::exists(pdf));
    const QString printed = printedText();
    EXPECT_TRUE(printed.contains(QStringLiteral("Second question?"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("Third question?"))) << printed.toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("First question?"))) << printed.toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("Fourth question?"))) << printed.toStdString();
    QProcess fontsUsed;
    fontsUsed.start(QStringLiteral("pdffonts"), {QString::fromStdString(pdf)});
    ASSERT_TRUE(fontsUsed.waitForFinished(30000));
    EXPECT_TRUE(QString::fromUtf8(fontsUsed.readAllStandardOutput()).contains(QStringLiteral("Mono"), Qt::CaseInsensitive));
}


std::vector<std::string> numbered(const char* stem, int n) {
    std::vector<std::string> v;
    for (int i = 1; i <= n; ++i) v.push_back(stem + std::to_string(i));
    return v;
}
std::vector<FixtureAnswer> numberedAnswers(const char* stem, int n) {
    std::vector<FixtureAnswer> v;
    for (const std::string& t : numbered(stem, n)) v.push_back({t, 0});
    return v;
}

// The largest layouts of every answer kind (the dual scale as large as the design program makes it), with answer marks instead of letters, centred question
// text: each question shows every control in view, none covering another, and is answered.
TEST_F(VantrelAnswerWalk, LargestLayoutsShowEveryControlInView) {
    survey_testing::SurveyBuilder b;
    b.header().options.useLetterLabels = 0;
    b.header().options.textAlignment = 2;
    b.addQuestion(FixtureQuestion::singleChoice("S", "Twenty-four choices.", numberedAnswers("Choice ", 24), 20));
    b.addQuestion(FixtureQuestion::multipleChoice("M", "Thirteen choices.", numberedAnswers("Item ", 13), 15));
    b.addQuestion(FixtureQuestion::rating("R", "Twenty-four points.", numberedAnswers("", 24), "Low", "High", "Mid"));
    b.addQuestion(FixtureQuestion::ranking("K", "Rank thirteen.", numbered("Rank ", 13)));
    FixtureQuestion fields = FixtureQuestion::multiField("F", "Twenty-four fields.", numbered("Field ", 24), 40, 0);
    fields.mustEqualTotal = 0;
    b.addQuestion(fields);
    b.addQuestion(FixtureQuestion::dualScale("D", "Ten a side.", numbered("Left ", 10), numbered("Right ", 10),
                                             "Before", "After", 10));
    FixtureQuestion longList = FixtureQuestion::multipleChoice("L", "Twenty check boxes.", numberedAnswers("Row ", 20), 15);
    b.addQuestion(longList);
    startOn(b, "Large");
    ASSERT_TRUE(m().buttonFinishSurvey.visible());
    ASSERT_NE(state->symbolFontName, "MS Sans Serif");
    auto shot = [&](const std::string& name) { saveScreenshot(window(), "vantrel_walk_large_" + name); };

    click(m().button(24));                                   // the last is Other: its box opens
    ASSERT_TRUE(onTop(m().textBoxAnswerOther1));
    type("Mine");
    expectShownControlsInView("24 choices", {&m().textBoxAnswer(24)});
    shot("single_24");
    click(m().buttonNextQuestion);

    press(Qt::Key_B);
    click(m().button(13));
    expectShownControlsInView("13 choices", {&m().textBoxAnswer(13)});
    shot("multiple_13");
    click(m().buttonNextQuestion);

    click(m().buttonRate(24));
    expectShownControlsInView("24 points");
    shot("rating_24");
    click(m().buttonNextQuestion);

    for (int i : {13, 1, 7}) click(m().button(i));
    expectShownControlsInView("rank 13");
    shot("ranking_13");
    click(m().buttonNextQuestion);

    click(m().textBoxFieldQTY(24));
    type("the last field");
    expectShownControlsInView("24 fields");
    shot("fields_24");
    click(m().buttonNextQuestion);

    click(m().button(10));
    type("Was");
    click(m().button(20));
    type("Is");
    expectShownControlsInView("10 a side", {&m().textBoxAnswer(10), &m().textBoxAnswer(20)});
    shot("dual_20");
    click(m().buttonNextQuestion);

    ASSERT_EQ(state->currentQuestion, 7);
    expectShownControlsInView("20 check boxes");
    shot("multiple_20");
}


// Keys on the list controls choose nothing (only the mouse does); keys on the slider move it,
// except Page Up and Page Down, which move between questions.
TEST_F(VantrelAnswerWalk, ListsTakeNoKeysAndTheSliderTakesItsArrows) {
    survey_testing::SurveyBuilder b;
    b.header().options.skipPatternsEnabled = 0;
    std::vector<FixtureAnswer> towns;
    for (int i = 1; i <= 26; ++i) towns.push_back({"Town " + std::to_string(i), 0});
    b.addQuestion(FixtureQuestion::info("Intro", "Hello."));
    b.addQuestion(FixtureQuestion::singleChoice("Town", "Where?", towns));
    FixtureQuestion pets = FixtureQuestion::multipleChoice("Pets", "Which pets?", answers({"Cat", "Dog", "Fish"}));
    pets.displayStyle = 1;
    b.addQuestion(pets);
    b.addQuestion(FixtureQuestion::slider("Volume", "How loud?", answers({"a", "b", "c", "d"}), "Quiet", "Loud", ""));
    b.addQuestion(FixtureQuestion::info("End", "Bye."));
    startOn(b, "Keys");
    click(m().buttonNextQuestion);
    ASSERT_EQ(state->currentQuestion, 2);

    QWidget* combo = widget(m().comboBoxAnswers);
    combo->setFocus();
    for (Qt::Key k : {Qt::Key_Down, Qt::Key_Down, Qt::Key_End, Qt::Key_B, Qt::Key_Space}) QTest::keyClick(combo, k);
    QCoreApplication::processEvents();
    EXPECT_EQ(qobject_cast<QComboBox*>(combo)->currentIndex(), 0);
    EXPECT_EQ(state->answers().chosenAnswers[2], 0);
    QTest::keyClick(combo, Qt::Key_PageDown);   // routed: Next
    QCoreApplication::processEvents();
    ASSERT_EQ(state->currentQuestion, 3);

    auto* list = qobject_cast<QListWidget*>(widget(m().listBoxAnswers));
    list->setFocus();
    for (Qt::Key k : {Qt::Key_Down, Qt::Key_Space, Qt::Key_Down, Qt::Key_Space}) QTest::keyClick(list, k);
    QCoreApplication::processEvents();
    EXPECT_TRUE(list->selectedItems().isEmpty());
    EXPECT_EQ(state->answers().choiceLists[3], "");
    QTest::keyClick(list, Qt::Key_F8);
    QCoreApplication::processEvents();
    ASSERT_EQ(state->currentQuestion, 4);

    QWidget* slider = widget(m().scrollBarAnswerOption);
    slider->setFocus();
    const int middle = qobject_cast<QScrollBar*>(slider)->value();
    QTest::keyClick(slider, Qt::Key_Right);
    QCoreApplication::processEvents();
    EXPECT_EQ(state->answers().chosenAnswers[4], middle + 1);
    EXPECT_FALSE(m().labelQuestionAnswered.visible());
    QTest::keyClick(slider, Qt::Key_PageDown);
    QCoreApplication::processEvents();
    EXPECT_EQ(state->currentQuestion, 5);
    EXPECT_EQ(state->answers().chosenAnswers[4], middle + 1);
}

// A check-all-that-apply list longer than the window shows it: its scroll bar tells where the
// respondent reads. At the first entries the thumb stands at the top, at the last ones at the
// bottom, and it is drawn darker than its track, so that the rest of the track does not pass for it.
TEST_F(VantrelAnswerWalk, LongCheckListScrollBarShowsWhereTheListStands) {
    survey_testing::SurveyBuilder b;
    b.header().options.skipPatternsEnabled = 0;
    b.addQuestion(FixtureQuestion::multipleChoice("Shops", "Which shops?", numberedAnswers("Shop ", 30)));
    b.addQuestion(FixtureQuestion::info("End", "Bye."));
    startOn(b, "LongList");
    auto* list = qobject_cast<QListWidget*>(widget(m().listBoxAnswers));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(onTop(m().listBoxAnswers));
    QScrollBar* bar = list->verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    // Where the thumb stands in its groove: 0 at the top end, 1 at the bottom end.
    auto thumbAt = [&] {
        QCoreApplication::processEvents();
        const auto part = qt_test::scrollBarParts(bar);
        const QRect groove = part(QStyle::SC_ScrollBarGroove), thumb = part(QStyle::SC_ScrollBarSlider);
        const int room = groove.height() - thumb.height();
        return room > 0 ? double(thumb.top() - groove.top()) / room : -1.0;
    };
    // What the respondent reads off the bar: the thumb is drawn darker than the rest of its track.
    auto expectThumbReadsAsThumb = [&](const char* when) {
        QCoreApplication::processEvents();
        const auto part = qt_test::scrollBarParts(bar);
        const QRect groove = part(QStyle::SC_ScrollBarGroove), thumb = part(QStyle::SC_ScrollBarSlider);
        const QRect rest = thumb.top() - groove.top() > groove.bottom() - thumb.bottom()
                               ? QRect(groove.topLeft(), QPoint(groove.right(), thumb.top() - 1))
                               : QRect(QPoint(groove.left(), thumb.bottom() + 1), groove.bottomRight());
        const QImage shot = bar->grab().toImage();
        EXPECT_LT(qGray(shot.pixel(thumb.center())), qGray(shot.pixel(rest.center()))) << when;
    };
    EXPECT_EQ(list->row(list->itemAt(QPoint(4, 2))), 0);
    EXPECT_EQ(bar->value(), bar->minimum());
    EXPECT_LT(thumbAt(), 0.05);
    expectThumbReadsAsThumb("at the first entries");
    saveScreenshot(window(), "vantrel_walk_long_check_list");

    list->scrollToBottom();
    EXPECT_TRUE(list->visualItemRect(list->item(29)).bottom() <= list->viewport()->height());
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_GT(thumbAt(), 0.95);
    expectThumbReadsAsThumb("at the last entries");
    saveScreenshot(window(), "vantrel_walk_long_check_list_end");
}

// Select Survey on a file that is no survey: the message, then the start screen still offers
// Select Survey, and a sound survey chosen next starts.
TEST_F(VantrelAnswerWalk, SelectingAFileThatIsNoSurveyLeavesSelectSurveyUsable) {
    survey_testing::writeFileBytes(folder + "/Bad.sdb", std::string(5000, 'z'));
    state->commandLine.clear();
    state->openFileChoice.chosenFolder = folder + "/";
    m().show();
    QCoreApplication::processEvents();
    auto dialogShown = [this] {
        return state->formOpenfile.isLoaded() && state->formOpenfile->visible() &&
               QApplication::activeModalWidget() == host->windowOf(*state->formOpenfile);
    };
    auto pick = [&](const char* name) {
        when(dialogShown, [this, name] {
            QWidget* box = widget(state->formOpenfile->TextBox);
            QTest::keyClicks(box, QString::fromLatin1(name));
            QTest::keyClick(box, Qt::Key_Return);
        });
    };
    bool refused = false;
    pick("Bad.sdb");
    when([] { return boxTitled("Not a Valid Survey File!") != nullptr; },
         [&] {
             refused = true;
             clickBoxButton(boxTitled("Not a Valid Survey File!"), "OK");
         });
    click(m().buttonSelectSurvey);
    ASSERT_TRUE(refused);
    EXPECT_FALSE(state->sdbOpen);
    EXPECT_TRUE(onTop(m().buttonSelectSurvey));
    EXPECT_TRUE(m().buttonSelectSurvey.enabled());
    EXPECT_FALSE(m().buttonStartSurvey.enabled());

    pick("Walk.sdb");
    click(m().buttonSelectSurvey);
    ASSERT_TRUE(state->sdbOpen);
    EXPECT_TRUE(m().buttonFinishSurvey.visible());   // no start picture: the interview begins
    EXPECT_TRUE(onTop(m().button(1)));
    EXPECT_EQ(window()->windowTitle(), QStringLiteral("Every Answer Kind"));
}


// The question text in the survey's DOS style, right-aligned: a fixed-pitch font the screen has,
// the whole text in view.
TEST_F(VantrelAnswerWalk, DosStyleQuestionTextShowsInAFixedPitchFont) {
    survey_testing::SurveyBuilder b;
    b.header().options.textSizeMode = 3;
    b.header().options.textAlignment = 1;
    b.addQuestion(FixtureQuestion::singleChoice("A", "A question in the style of a terminal?", answers({"Yes", "No"})));
    startOn(b, "Dos");
    ASSERT_TRUE(m().buttonFinishSurvey.visible());
    ASSERT_TRUE(onTop(m().textBoxQuestion(1)));
    QWidget* box = widget(m().textBoxQuestion(1));
    EXPECT_TRUE(QFontInfo(box->font()).fixedPitch()) << box->font().family().toStdString();
    EXPECT_EQ(m().textBoxQuestion(1).text(), "A question in the style of a terminal?");
    expectShownControlsInView("DOS style");
    saveScreenshot(window(), "vantrel_walk_dos_style");
}


// Started from the command line on a survey whose first question is typed into: the caret stands
// in the answer box as soon as the window shows, so a respondent can type at once.
TEST_F(VantrelAnswerWalk, FirstQuestionTakesTypingAtOnce) {
    survey_testing::SurveyBuilder b;
    b.addQuestion(FixtureQuestion::openEnded("Name", "Your first name?", 30));
    b.addQuestion(FixtureQuestion::info("End", "Bye."));
    startOn(b, "First");
    ASSERT_TRUE(m().buttonFinishSurvey.visible());
    ASSERT_EQ(state->currentQuestion, 1);
    type("Ann");
    EXPECT_EQ(state->answers().verbatimTexts[1], "Ann");
}

// The question text cannot be changed: a click on it gives the focus to Next, where a letter
// chooses an answer; text pasted into it goes away at once.
TEST_F(VantrelAnswerWalk, QuestionTextStaysAsWrittenAndAClickLeadsToNext) {
    survey_testing::SurveyBuilder b;
    b.addQuestion(FixtureQuestion::singleChoice("A", "Which one?", answers({"This", "That"})));
    startOn(b, "Text");
    ASSERT_TRUE(m().buttonFinishSurvey.visible());
    click(m().textBoxQuestion(0));
    EXPECT_EQ(window()->focusWidget(), widget(m().buttonNextQuestion));
    press(Qt::Key_B);
    EXPECT_EQ(state->answers().chosenAnswers[1], 2);
    QApplication::clipboard()->setText(QStringLiteral("changed "));
    QWidget* question = widget(m().textBoxQuestion(0));
    question->setFocus();
    QTest::keyClick(question, Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(m().textBoxQuestion(0).text(), "Which one?");
    EXPECT_EQ(qobject_cast<QTextEdit*>(question)->toPlainText(), QStringLiteral("Which one?"));
}

// A field out of its range is shown in red after Next refuses it, and typing into it gives it
// the normal colour again.
TEST_F(VantrelAnswerWalk, FieldOutOfRangeTurnsRedUntilTypedInto) {
    survey_testing::SurveyBuilder b;
    FixtureQuestion count = FixtureQuestion::multiField("Count", "How many?", {"Adults", "Children"}, 4);
    count.mustEqualTotal = 0;
    count.minValue = 5;
    count.maxValue = 100;
    b.addQuestion(count);
    b.addQuestion(FixtureQuestion::info("End", "Bye."));
    startOn(b, "Range");
    ASSERT_TRUE(m().buttonFinishSurvey.visible());
    click(m().textBoxFieldQTY(1));
    type("150");
    auto* field = qobject_cast<QLineEdit*>(widget(m().textBoxFieldQTY(1)));
    const QColor normal = field->palette().color(QPalette::Text);
    bool told = false;
    when([] { return boxTitled("Invalid Entry") != nullptr; },
         [&] {
             QMessageBox* box = boxTitled("Invalid Entry");
             told = box->text() == QStringLiteral("Maximum Value Allowed = 100\r\nMinimum Value Allowed = 5") ||
                    box->text() == QStringLiteral("Maximum Value Allowed = 100\nMinimum Value Allowed = 5");
             clickBoxButton(box, "OK");
         });
    click(m().buttonNextQuestion);
    EXPECT_TRUE(told);
    ASSERT_EQ(state->currentQuestion, 1);
    EXPECT_EQ(field->palette().color(QPalette::Text), host->qcolor(vantrel::WarningRed));
    QTest::keyClick(field, Qt::Key_Backspace);
    QCoreApplication::processEvents();
    EXPECT_EQ(field->palette().color(QPalette::Text), normal);
}

}  // namespace
