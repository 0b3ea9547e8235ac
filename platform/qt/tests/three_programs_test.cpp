// The road of one survey through real windows: a new survey of three questions designed in the
// design program, interviewed once in the interviewing program, its respondent counted by the
// analysis program.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <string>

#include "interview/form_confirm.h"
#include "interview/form_main.h"
#include "interview/form_thankyou.h"
#include "interview/interview.h"
#include "platform/qt/form_window.h"
#include "platform/qt/qt_host.h"
#include "quillmark/design_program.h"
#include "quillmark/editor/form_question_editor.h"
#include "quillmark/form_main.h"
#include "quillmark/store/form_create_survey.h"
#include "quillmark/store/form_options.h"
#include "tabulon/form_main.h"
#include "tabulon/session.h"
#include "testing/survey_builder.h"

namespace {

namespace fs = std::filesystem;

// A failed ASSERT_NE leaves only this function, and the caller goes on to its next step. Pending
// events are processed after the click, so the caller sees their effects when it checks the
// program's state.
void click(forms::QtHost& host, const forms::Control& c) {
    QWidget* w = host.widgetOf(c);
    ASSERT_NE(w, nullptr) << c.displayName();
    QTest::mouseClick(w, Qt::LeftButton);
    QCoreApplication::processEvents();
}

// The click comes first to put the focus in the control. The box is not cleared beforehand, and
// the text must be Latin-1.
void typeInto(forms::QtHost& host, const forms::Control& c, const char* text) {
    click(host, c);
    QTest::keyClicks(host.widgetOf(c), QString::fromLatin1(text));
}

// Design: New Survey from the File menu, then three questions typed into the editor.
void designSurvey(const fs::path& folder, const std::string& sdb) {
    // The host is declared before the program that is built on it, so it is destroyed after it.
    forms::QtHost host;
    quillmark::DesignProgram program(host);
    program.programFolder = folder.string();
    program.endProgram = [] {};
    auto& m = program.formMain.get();
    m.show();
    QCoreApplication::processEvents();
    // Each flag lets its dialog be filled in once and later proves that it appeared.
    bool named = false, optioned = false;
    QTimer poll;   // answers each dialog as it shows, from inside the program's modal loops
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Message boxes are looked for first, because a box may stand over a form that is still
        // visible. An unexpected one is recorded as a failure but still clicked away, since
        // otherwise the modal loop would not end and the test would hang.
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            if (!box->text().endsWith(QStringLiteral("visit.sdb Successfully Created!")))
                ADD_FAILURE() << "message box: " << box->text().toStdString();
            box->buttons().front()->click();
        } else if (!named && program.formCreateSurvey.isLoaded() && program.formCreateSurvey->visible()) {
            // Marked before the dialog is used, so a later tick that still finds it visible does
            // not type the file name a second time.
            named = true;
            typeInto(host, program.formCreateSurvey->textBoxFilename, sdb.c_str());
            click(host, program.formCreateSurvey->buttonOK);
        } else if (!optioned && program.formOptions.isLoaded() && program.formOptions->visible()) {
            optioned = true;
            typeInto(host, program.formOptions->textBoxSurveyTitle, "Visit");
            click(host, program.formOptions->buttonOK);
        }
    });
    poll.start(10);
    // The timer must already run here: the action opens the dialogs in modal loops, and only the
    // poll answers them.
    host.windowOf(m)->actionOf(m.menuCreateSurvey)->trigger();
    poll.stop();
    ASSERT_TRUE(named);
    ASSERT_TRUE(optioned);
    // The value is compared as a number: true would convert to 1 and not match -1.
    ASSERT_EQ(program.sdbOpen, -1);
    program.placeEditor();
    QCoreApplication::processEvents();
    auto& e = program.editor.formQuestionEditor.get();
    ASSERT_TRUE(e.visible());
    // Keyword, question text and answers. Each question gets the single answer "Yes", which is why
    // interviewOnce can press button 1 on all of them.
    const char* questions[][3] = {{"FIRST", "First visit?", "Yes"},
                                  {"COFFEE", "Did you have coffee?", "Yes"},
                                  {"AGAIN", "Will you come again?", "Yes"}};
    for (const auto& q : questions) {
        SCOPED_TRACE(q[0]);
        click(host, e.buttonAddQuestion);
        // Without the entry's OK button the typing below would have no question to go to, so the
        // function stops here.
        ASSERT_TRUE(e.buttonActionOK.visible());
        typeInto(host, e.textBoxKeyword, q[0]);
        typeInto(host, e.textBoxQuestion(0), q[1]);
        typeInto(host, e.textBoxAnswers, q[2]);
        click(host, e.buttonActionOK);
    }
    // EXPECT rather than ASSERT, so that the windows are still closed when the count is wrong.
    EXPECT_EQ(m.labelQNumberTotal.caption(), "3");
    host.closeWindows();
}

// Interview: each question answered with its first answer, then saved.
void interviewOnce(const fs::path& folder, const std::string& sdb) {
    forms::QtHost host;
    vantrel::Interview state(host);
    // The survey path is set before the form is shown, because the interview is expected to be
    // under way right after show().
    state.commandLine = sdb;
    state.programFolder = folder.string();
    state.hooks.endProgram = [] {};
    auto& m = state.formMain.get();
    m.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(m.buttonFinishSurvey.visible());
    for (int q = 1; q <= 3; ++q) {
        ASSERT_EQ(state.currentQuestion, q);
        click(host, m.button(1));
        // Next is pressed after questions 1 and 2 only; the interview is finished from question 3.
        if (q < 3) click(host, m.buttonNextQuestion);
    }
    bool saved = false, thanked = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            if (box->text() == QStringLiteral("Print a copy of your answers?")) {
                // The button text includes its mnemonic mark, so the comparison needs "&No". The
                // return below keeps this expected box from being reported as a failure.
                for (QAbstractButton* b : box->buttons())
                    if (b->text() == QStringLiteral("&No")) b->click();
                return;
            }
            ADD_FAILURE() << "message box: " << box->text().toStdString();
            box->buttons().front()->click();
        } else if (!saved && state.formConfirm.isLoaded() && state.formConfirm->visible()) {
            saved = true;
            QTest::mouseClick(host.widgetOf(state.formConfirm->buttonSaveAnswers), Qt::LeftButton);
        } else if (!thanked && state.formThankyou.isLoaded() && state.formThankyou->visible()) {
            thanked = true;
            QTest::mouseClick(host.widgetOf(state.formThankyou->buttonOK), Qt::LeftButton);
        }
    });
    poll.start(10);
    // As in designSurvey, the poll has to be running before the click that brings up the dialogs.
    click(host, m.buttonFinishSurvey);
    poll.stop();
    // Only the save is required; thanked just limits the thank-you window's OK to one click.
    EXPECT_TRUE(saved);
    host.closeWindows();
}

// Analysis: the respondent is counted.
void countInAnalysis(const fs::path& folder, const std::string& sdb) {
    forms::QtHost host;
    tabulon::Session session(host);
    session.commandLine = sdb;
    session.programFolder = folder.string();
    tabulon::start(session);
    QCoreApplication::processEvents();
    EXPECT_EQ(session.formMain->labelQuestionCount.caption(), "3 Questions");
    // The caption keeps its plural even for a count of one.
    EXPECT_EQ(session.formMain->labelRespondentCount.caption(), "1 Respondents");
    host.closeWindows();
}

// The three stages share nothing but the survey file, so their order matters: each one needs what
// the stage before it stored.
TEST(ThreePrograms, ASurveyDesignedInterviewedAndCounted) {
    const fs::path folder = fs::path(SURVEY_BUILD_DIR) / "qt_three_programs";
    // Removes what an earlier run left, so that the survey is created anew and the respondent
    // count starts from zero.
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string sdb = (folder / "visit.sdb").string();

    // An ASSERT inside a stage ends only that stage; this wrapper ends the whole test, so no later
    // stage runs on an incomplete survey.
    ASSERT_NO_FATAL_FAILURE(designSurvey(folder, sdb));
    ASSERT_NO_FATAL_FAILURE(interviewOnce(folder, sdb));
    ASSERT_NO_FATAL_FAILURE(countInAnalysis(folder, sdb));
    const auto stored = survey_testing::readSurvey(sdb);
    ASSERT_EQ(stored.header.questionCount, 3);
    ASSERT_EQ(stored.header.respondentCount, 1);
    // Questions are numbered from 1 and segments from 0. The stored segment carries a prefix
    // before the typed text, so the comparison includes it.
    EXPECT_EQ(stored.questions[1].segments.at(0), "0  First visit?");
    // Choice 1 is the "Yes" pressed in interviewOnce. A missing answer makes at() throw, which
    // fails the test too.
    for (int q = 1; q <= 3; ++q) EXPECT_EQ(stored.respondent(1).answers.at(q).choice, 1) << q;
}

}  // namespace
