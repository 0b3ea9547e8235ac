// A number pasted into a numeric field of the interviewing program and of the analysis program's
// review editing, as copying a whole line gives it (with its line end): the field takes the
// number, as a one-line box takes a pasted text up to its first line break.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

#include "examples/demo_survey.h"
#include "interview/form_main.h"
#include "platform/qt/form_window.h"
#include "platform/qt/tests/await_window.h"
#include "platform/qt/tests/three_programs_fixture.h"
#include "tabulon/form_main.h"
#include "tabulon/respondent-data/answers.h"
#include "tabulon/respondent-data/questions.h"

namespace {

void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

class NumericPaste : public qt_test::ThreeProgramsFixture {
protected:
    NumericPaste() : ThreeProgramsFixture("qt_numeric_paste") {}
    void click(const forms::Control& c) {
        QTest::mouseClick(host.widgetOf(c), Qt::LeftButton);
        settle();
    }
    // Pastes each case into the empty field with Ctrl+V; what the field then shows.
    struct Case {
        QString pasted;
        QString shown;
    };
    static std::vector<Case> cases() {
        return {
            {QStringLiteral("42"), QStringLiteral("42")},
            {QStringLiteral("42\n"), QStringLiteral("42")},
            {QStringLiteral("42\r\n"), QStringLiteral("42")},
            {QStringLiteral("42\r\n17\r\n"), QStringLiteral("42")},   // a second line stays out
            {QStringLiteral("4x\n"), QString()},                     // not a number: refused
        };
    }
    void expectPastes(forms::TextBox& field) {
        auto* line = qobject_cast<QLineEdit*>(host.widgetOf(field));
        ASSERT_NE(line, nullptr);
        for (const Case& c : cases()) {
            SCOPED_TRACE(c.pasted.toStdString());
            field.setText("");
            click(field);
            QApplication::clipboard()->setText(c.pasted);
            QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
            settle();
            EXPECT_EQ(line->text(), c.shown);
            EXPECT_EQ(field.text(), c.shown.toStdString());
        }
    }
};

// The demo's seventh question asks for three percentages in numeric fields.
TEST_F(NumericPaste, ANumberPastedWithItsLineEndIsTakenInTheInterview) {
    vantrel::formMain& m = interview->formMain.get();
    m.show();
    settle();
    for (int guard = 0; guard < 10 && interview->currentQuestion < 7; ++guard) click(m.buttonNextQuestion);
    ASSERT_EQ(interview->currentQuestion, 7);
    expectPastes(m.textBoxFieldQTY(1));
    qt_test::saveScreenshot(host.windowOf(m), "numeric_paste_vantrel");
}

TEST_F(NumericPaste, ANumberPastedWithItsLineEndIsTakenInTheReviewEditing) {
    examples::writeDemoSurvey(folder + "/tabulon/demo.sdb", 3);
    tabulon::start(*session);
    settle();
    inReview(7, [&](tabulon::Questions& q) {
        expectPastes(q.textBoxFieldQTY(1));
        qt_test::saveScreenshot(host.windowOf(q), "numeric_paste_review");
    });
}

}  // namespace
