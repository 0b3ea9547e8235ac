// The design program's Edit dialogs in real windows on the demo survey: each laid out as a tidy
// dialog (a designed size, every control placed inside it), driven once with mouse and keys, and
// photographed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QListWidget>
#include <QAbstractButton>
#include <QMenuBar>
#include <QMessageBox>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "core/formats/survey_definition.h"
#include "examples/demo_survey.h"
#include "platform/qt/form_window.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/tests/await_window.h"
#include "platform/qt/tests/qt_test_support.h"
#include "quillmark/design_program.h"
#include "quillmark/editor/form_matrix.h"
#include "quillmark/editor/form_question_editor.h"
#include "quillmark/editor/form_search.h"
#include "quillmark/editor/form_skip_patterns.h"
#include "quillmark/form_main.h"
#include "quillmark/publishing/form_mail_disk.h"
#include "quillmark/publishing/publishing.h"
#include "quillmark/store/form_create_survey.h"
#include "quillmark/store/form_options.h"
#include "quillmark/store/record_layer.h"

namespace {

namespace fs = std::filesystem;

using qt_test::freshFolder;
using qt_test::saveScreenshot;
using qt_test::when;

// The form has a size of its own, and every control a size and a place inside its container.
void expectLaidOut(const forms::Form& form) {
    EXPECT_GT(form.scaleWidth(), 1500) << form.caption();
    EXPECT_GT(form.scaleHeight(), 900) << form.caption();
    for (const forms::Control* c : form.controls()) {
        if (c->kind() == forms::ControlKind::Menu || c->kind() == forms::ControlKind::Timer) continue;
        EXPECT_GT(c->width(), 0) << c->displayName();
        EXPECT_GT(c->height(), 0) << c->displayName();
        const double right = c->container() ? c->container()->width() : form.scaleWidth();
        const double bottom = c->container() ? c->container()->height() : form.scaleHeight();
        EXPECT_GE(c->left(), 0) << c->displayName();
        EXPECT_GE(c->top(), 0) << c->displayName();
        EXPECT_LE(c->left() + c->width(), right) << c->displayName();
        EXPECT_LE(c->top() + c->height(), bottom) << c->displayName();
    }
}

void clickRow(QWidget* list, int row) {
    QCoreApplication::processEvents();   // lists follow the model after the events of the last click
    auto* l = qobject_cast<QListWidget*>(list);
    ASSERT_NE(l, nullptr);
    ASSERT_LT(row, l->count());
    l->scrollToItem(l->item(row));
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(row)).center());
}

class DesignDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = freshFolder("qt_quillmark_tests", std::string("dialogs_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        sdb = folder + "/demo.sdb";
        examples::writeDemoSurvey(sdb);
        program = std::make_unique<quillmark::DesignProgram>(host);
        program->commandLine = sdb;
        program->programFolder = folder;
        program->endProgram = [this] { host.quit(); };
        main = &program->formMain.get();
        main->show();
        program->placeEditor();
        QCoreApplication::processEvents();
        ASSERT_EQ(program->sdbOpen, -1);
    }
    void TearDown() override {
        host.closeWindows();
        program.reset();
    }

    template <typename F>
    bool shown(forms::FormRef<F>& ref) {
        return ref.isLoaded() && ref->visible() && host.windowOf(*ref) &&
               QApplication::activeModalWidget() == host.windowOf(*ref);
    }

    forms::QtHost host;
    std::string folder, sdb;
    std::unique_ptr<quillmark::DesignProgram> program;
    quillmark::formMain* main = nullptr;
};

TEST_F(DesignDialogsTest, SkipPatternsSetsATargetWithTheMouse) {
    auto& ref = program->editor.formSkipPatterns;
    bool driven = false;
    when([&] { return shown(ref); },
         [&] {
             auto& f = *ref;
             expectLaidOut(f);
             clickRow(host.widgetOf(f.listBoxFromQuestion), 1);   // question 2, single choice
             clickRow(host.widgetOf(f.listBoxFromAnswer), 2);     // its answer 2
             clickRow(host.widgetOf(f.listBoxToQuestion), 6);     // skips to question 7
             QCoreApplication::processEvents();
             EXPECT_EQ(f.skipArray(2).caption(), "7");
             EXPECT_TRUE(host.widgetOf(f.skipArray(2))->isVisible());
             saveScreenshot(host.windowOf(f), "quillmark_skip_patterns");
             QTest::mouseClick(host.widgetOf(f.buttonExitSkipPatterns), Qt::LeftButton);
             driven = true;
         });
    main->menuSkipPatterns.choose();
    ASSERT_TRUE(driven);
    EXPECT_FALSE(ref.isLoaded());
    ASSERT_EQ(quillmark::getSurveyRecord(*program, 2), core::ReadStatus::Read);
    EXPECT_EQ(program->skipTargets()[2], 7);
}

TEST_F(DesignDialogsTest, DefineMatrixGroupsTheClickedQuestions) {
    auto& ref = program->editor.formMatrix;
    bool driven = false;
    when([&] { return shown(ref); },
         [&] {
             auto& f = *ref;
             expectLaidOut(f);
             clickRow(host.widgetOf(f.listBoxGridQuestions), 1);
             clickRow(host.widgetOf(f.listBoxGridQuestions), 2);
             QCoreApplication::processEvents();
             saveScreenshot(host.windowOf(f), "quillmark_define_matrix");
             QTest::mouseClick(host.widgetOf(f.buttonOK), Qt::LeftButton);
             driven = true;
         });
    main->menuSetMatrix.choose();
    ASSERT_TRUE(driven);
    EXPECT_FALSE(ref.isLoaded());
    for (int q = 1; q <= 4; ++q) {
        ASSERT_EQ(quillmark::getSurveyRecord(*program, q), core::ReadStatus::Read);
        EXPECT_EQ(program->questionRecord().matrixFlag, q == 2 || q == 3 ? -1 : 0) << q;
    }
}

TEST_F(DesignDialogsTest, FindShowsTheQuestionHoldingTheTypedWord) {
    auto& ref = program->editor.formSearch;
    const std::string keyword = program->keywordList.at(4);   // question 5's keyword
    bool driven = false;
    when([&] { return shown(ref); },
         [&] {
             auto& f = *ref;
             expectLaidOut(f);
             QWidget* box = host.widgetOf(f.textBoxSearchWord);
             QTest::keyClicks(box, QString::fromStdString(keyword));
             QTest::mouseClick(host.widgetOf(f.checkBoxQuestion), Qt::LeftButton);   // keywords and answers only
             QCoreApplication::processEvents();
             EXPECT_EQ(f.checkBoxQuestion.value(), forms::CheckBox::Unchecked);
             saveScreenshot(host.windowOf(f), "quillmark_find");
             QTest::keyClick(box, Qt::Key_Return);   // Find is the default button
             QCoreApplication::processEvents();
             EXPECT_EQ(f.buttonFind.caption(), "&Find Next");
             QTest::mouseClick(host.widgetOf(f.buttonCancel), Qt::LeftButton);
             driven = true;
         });
    main->menuSearchQuestion.choose();
    ASSERT_TRUE(driven);
    EXPECT_EQ(program->currentQuestion, 5);
    EXPECT_EQ(program->editor.formQuestionEditor->labelQNumberShow.caption(), "5");
}

// The mail diskette dialog: its texts follow one another without overlapping, and its limit bar
// (the larger value at the top) starts at 1 with its thumb at the bottom; the up arrow raises it.
TEST_F(DesignDialogsTest, MailDisketteDialogTextsAndLimitBar) {
    auto& f = program->publishing.formMailDisk.get();
    f.scrollMaxRespondents.setMin(342);
    f.labelMaxRespond.setCaption("342");
    f.show();
    QCoreApplication::processEvents();
    expectLaidOut(f);
    const forms::Label* rows[][3] = {{&f.labelText1, &f.labelFreeBytes, &f.labelText2},
                                     {&f.labelText4, &f.labelRequireBytes, &f.labelText5},
                                     {&f.labelText6, &f.labelMaxRespond, &f.labelText7},
                                     {&f.labelText9, &f.labelOEcount, &f.labelText10}};
    for (const auto& row : rows)
        for (int i = 0; i < 3; ++i) {
            QWidget* w = host.widgetOf(*row[i]);
            // The text fits its label in the font it is drawn with, and the next label starts after it.
            EXPECT_LE(w->fontMetrics().horizontalAdvance(w->property("text").toString()), w->width()) << row[i]->displayName();
            if (i < 2) {
                EXPECT_LE(row[i]->left() + row[i]->width(), row[i + 1]->left()) << row[i]->displayName();
            }
        }
    auto* bar = qobject_cast<QScrollBar*>(host.widgetOf(f.scrollMaxRespondents));
    ASSERT_NE(bar, nullptr);
    const auto part = qt_test::scrollBarParts(bar);
    EXPECT_EQ(f.scrollMaxRespondents.value(), 1);
    EXPECT_GT(part(QStyle::SC_ScrollBarSlider).center().y(), bar->height() / 2);
    QTest::mouseClick(bar, Qt::LeftButton, {}, part(QStyle::SC_ScrollBarSubLine).center());
    EXPECT_EQ(f.scrollMaxRespondents.value(), 2);
    EXPECT_EQ(f.labelMaxOnDiskette.caption(), "2");
    QTest::mouseClick(bar, Qt::LeftButton, {}, part(QStyle::SC_ScrollBarAddLine).center());
    EXPECT_EQ(f.scrollMaxRespondents.value(), 1);
    saveScreenshot(host.windowOf(f), "quillmark_mail_diskette");
    f.hide();
}

// The figures of the mail diskette dialog at their largest (a drive of 2 GiB or more at the
// smallest estimate per respondent, a survey of open-ended questions only) fit their labels and
// stay apart from the texts after them.
TEST_F(DesignDialogsTest, MailDisketteFiguresAtTheirLargestFitTheirLabels) {
    auto& f = program->publishing.formMailDisk.get();
    const struct {
        forms::Label& figure;
        forms::Label& next;
        const char* caption;
    } figures[] = {
        {f.labelFreeBytes, f.labelText2, "2147483647"},
        {f.labelRequireBytes, f.labelText5, "999999"},
        {f.labelMaxRespond, f.labelText7, "42949672"},
        {f.labelOEcount, f.labelText10, "32767"},
    };
    for (const auto& c : figures) c.figure.setCaption(c.caption);
    f.show();
    QCoreApplication::processEvents();
    for (const auto& c : figures) {
        QWidget* w = host.widgetOf(c.figure);
        EXPECT_LE(w->fontMetrics().horizontalAdvance(QString::fromLatin1(c.caption)), w->width()) << c.figure.displayName();
        EXPECT_LE(c.figure.left() + c.figure.width(), c.next.left()) << c.figure.displayName();
        EXPECT_LE(c.next.left() + c.next.width(), f.scaleWidth()) << c.next.displayName();
    }
    saveScreenshot(host.windowOf(f), "quillmark_mail_diskette_largest");
    f.hide();
}

// The open message box with this title, when it is the active modal window.
QMessageBox* messageBox(const char* title) {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    return box && box->windowTitle() == QString::fromLatin1(title) ? box : nullptr;
}

void press(QMessageBox* box, const char* caption) {
    for (QAbstractButton* b : box->buttons())
        if (b->text() == QString::fromLatin1(caption)) {
            b->click();
            return;
        }
    ADD_FAILURE() << "no button " << caption;
}

// A clone from the menus of the running program: the list of all questions, Create, the new
// survey's name and options; the program goes on with the new survey open.
TEST_F(DesignDialogsTest, CloneEndsWithTheNewSurveyOpenInTheRunningProgram) {
    const std::string copy = folder + "/Copy.sdb";
    qtui::FormWindow* window = host.windowOf(*main);
    ASSERT_NE(window, nullptr);
    bool goesOn = false;
    when([&] { return QApplication::activeModalWidget() == nullptr && window->isVisible(); },
         [&] { window->actionOf(main->menuCloneToSurvey)->trigger(); });
    when([&] { return messageBox("Select all Questions in this file?") != nullptr; },
         [&] { press(messageBox("Select all Questions in this file?"), "&Yes"); });
    when([&] { return program->selectionShown && !program->keywordSelections.empty() && !QApplication::activeModalWidget(); },
         [&] {
             QCoreApplication::processEvents();
             saveScreenshot(window, "quillmark_clone_list");
             QTest::mouseClick(host.widgetOf(main->buttonDoListboxYes), Qt::LeftButton);
         });
    when([&] { return shown(program->formCreateSurvey); },
         [&] {
             auto& f = *program->formCreateSurvey;
             QWidget* box = host.widgetOf(f.textBoxFilename);
             QTest::keyClicks(box, QString::fromStdString(folder + "/Copy"));
             QTest::mouseClick(host.widgetOf(f.buttonOK), Qt::LeftButton);
         });
    when([&] { return shown(program->formOptions); },
         [&] { QTest::mouseClick(host.widgetOf(program->formOptions->buttonOK), Qt::LeftButton); });
    when([&] { return messageBox("Survey Created") != nullptr; }, [&] { press(messageBox("Survey Created"), "OK"); });
    bool told = false;
    when([&] { return messageBox("Create Survey Information") != nullptr; },
         [&] {
             told = true;
             press(messageBox("Create Survey Information"), "OK");
         });
    when([&] { return told && main->visible() && QApplication::activeModalWidget() == nullptr; },
         [&] {
             QCoreApplication::processEvents();
             goesOn = window->isVisible() && main->visible();
             saveScreenshot(window, "quillmark_after_clone");
             host.quit();
         });
    host.run();
    EXPECT_TRUE(goesOn) << "the program ended after the clone";
    EXPECT_EQ(program->sdbOpen, -1);
    EXPECT_EQ(program->sdbPath, copy);
    EXPECT_EQ(program->surveyHeader.questionCount, 9);
    EXPECT_EQ(window->windowTitle().toStdString(), "Survey file name> " + copy);
}

// Mail Diskette from the Distribute menu, as a user goes through it with the keys: the window
// opens with the focus on its limit bar, the up arrow raises the limit, and Enter there is OK:
// the window goes, the copy ends with its report, and the diskette's survey carries the limit.
TEST_F(DesignDialogsTest, MailDisketteTakesTheLimitWithArrowKeysAndEnter) {
    const std::string drive = freshFolder("qt_quillmark_tests", "dialogs_mail_enter_drive_a");
    const qt_test::ScopedEnvironment driveA("SURVEY_DRIVE_A", drive);
    qtui::FormWindow* window = host.windowOf(*main);
    ASSERT_NE(window, nullptr);
    auto& ref = program->publishing.formMailDisk;
    when([&] { return messageBox("Generate Mail Diskette") != nullptr; },
         [&] { press(messageBox("Generate Mail Diskette"), "OK"); });
    bool entered = false;
    // Once the window is shown and active: a user's keys go where its focus is.
    when([&] { return shown(ref) && QApplication::focusWidget() && QApplication::focusWidget()->window() == host.windowOf(*ref); },
         [&] {
             auto& f = *ref;
             QWidget* bar = host.widgetOf(f.scrollMaxRespondents);
             EXPECT_EQ(f.activeControl(), &f.scrollMaxRespondents);
             EXPECT_EQ(QApplication::focusWidget(), bar) << "the focus does not start on the limit bar";
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
             QCoreApplication::processEvents();
             EXPECT_EQ(f.labelMaxOnDiskette.caption(), "3");
             saveScreenshot(host.windowOf(f), "quillmark_mail_diskette_from_the_menu");
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
             entered = true;
             if (ref.isLoaded() && ref->visible()) {
                 ADD_FAILURE() << "Enter left the window open";
                 QTest::mouseClick(host.widgetOf(ref->Command1), Qt::LeftButton);   // so that the copy ends
             }
         });
    std::string told;
    when([&] { return entered && messageBox("Mail Diskette") != nullptr; },
         [&] {
             told = messageBox("Mail Diskette")->text().toStdString();
             press(messageBox("Mail Diskette"), "OK");
         });
    window->actionOf(main->menuMailDrive(0))->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(entered);
    EXPECT_EQ(told, "Survey successfully transferred\n to the Mail Diskette in Drive " + drive + "/");
    EXPECT_EQ(program->publishing.mailRespondentLimit, 3);
    std::ifstream copy(drive + "/QUESTION.SDB", std::ios::binary);
    std::string header(2048, '\0');
    copy.read(header.data(), 2048);
    ASSERT_TRUE(copy) << "no survey on the diskette";
    EXPECT_EQ(core::SurveyHeader::decode(header).surveyOptions.maxRespondents, 3);
}

}  // namespace
