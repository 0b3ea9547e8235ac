// Texts a respondent or a user must read, measured as the real widgets draw them: the chosen
// answers (light text on the title bar's colour, drawn by the style as a button), the selected
// line of a list (the style's selection, a gradient in some styles) and a dimmed text on that
// colour (the design program's browsed Other answer). Each reads at least ReadableContrast.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTest>
#include <QTextEdit>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "examples/demo_survey.h"
#include "interview/form_main.h"
#include "platform/qt/form_window.h"
#include "platform/qt/tests/await_window.h"
#include "platform/qt/tests/three_programs_fixture.h"
#include "platform/qt/text_contrast.h"
#include "quillmark/editor/form_question_editor.h"
#include "quillmark/form_main.h"
#include "tabulon/analysis/anal_open.h"
#include "tabulon/form_main.h"
#include "testing/survey_builder.h"

namespace {

void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// A text as drawn: the widget drawn with its text and again with the text taken out (`hide`
// takes it out, `show` puts it back). The pixels that differ are the letters; the second drawing
// holds what lies behind each of them. The letters' ink is the pixel that stands out most from
// what lies behind it (the core of a stroke); the text reads at that ink's contrast with the
// background pixel behind any letter that is nearest to it (the lightest band of a gradient
// behind light text).
struct DrawnText {
    int letterPixels = 0;
    double contrast = 0;
};

DrawnText measure(QWidget* w, const std::function<void()>& hide, const std::function<void()>& show) {
    settle();
    const QImage with = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    hide();
    settle();
    const QImage without = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    show();
    settle();
    DrawnText d;
    if (with.size() != without.size()) return d;
    QColor ink;
    double best = 0;
    std::vector<QColor> behind;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x) {
            if (with.pixel(x, y) == without.pixel(x, y)) continue;
            ++d.letterPixels;
            const QColor fore = with.pixelColor(x, y), back = without.pixelColor(x, y);
            behind.push_back(back);
            if (const double r = qtui::contrastRatio(fore, back); r > best) {
                best = r;
                ink = fore;
            }
        }
    d.contrast = behind.empty() ? 0 : 21;
    for (const QColor& back : behind) d.contrast = std::min(d.contrast, qtui::contrastRatio(ink, back));
    return d;
}

// The button's caption taken out and put back.
DrawnText measureButton(QPushButton* b) {
    const QString text = b->text();
    return measure(b, [&] { b->setText(QString()); }, [&] { b->setText(text); });
}

// The label's caption taken out and put back.
DrawnText measureLabel(QLabel* l) {
    const QString text = l->text();
    return measure(l, [&] { l->setText(QString()); }, [&] { l->setText(text); });
}

// The list line's text taken out and put back.
DrawnText measureLine(QListWidget* list, int row) {
    QListWidgetItem* item = list->item(row);
    const QString text = item->text();
    return measure(list, [&] { item->setText(QString()); }, [&] { item->setText(text); });
}

// The box's text taken out and put back, unseen by the box's control.
DrawnText measureBox(QWidget* w) {
    auto* line = qobject_cast<QLineEdit*>(w);
    auto* edit = qobject_cast<QTextEdit*>(w);
    const QString text = line ? line->text() : edit ? edit->toPlainText() : QString();
    auto put = [&](const QString& t) {
        const QSignalBlocker quiet(w);
        if (line) line->setText(t);
        else if (edit) edit->setPlainText(t);
    };
    return measure(w, [&] { put(QString()); }, [&] { put(text); });
}

class DrawnContrast : public qt_test::ThreeProgramsFixture {
protected:
    DrawnContrast() : ThreeProgramsFixture("qt_drawn_contrast") {}
    QWidget* widget(const forms::Control& c) { return host.widgetOf(c); }
    void click(const forms::Control& c) {
        QTest::mouseClick(widget(c), Qt::LeftButton);
        settle();
    }
    void clickLine(const forms::Control& list, int row) {
        auto* l = qobject_cast<QListWidget*>(widget(list));
        ASSERT_NE(l, nullptr);
        ASSERT_LT(row, l->count());
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(row)).center());
        settle();
    }
    void expectReads(const DrawnText& d, const std::string& what) {
        EXPECT_GE(d.letterPixels, 20) << what << ": no text drawn";
        EXPECT_GE(d.contrast, qtui::ReadableContrast) << what << " reads at " << d.contrast << ":1 as drawn";
    }
};

TEST_F(DrawnContrast, ChosenAnswersAndSelectedLinesReadAsDrawn) {
    // The interview: chosen answers as buttons, as rating points and as lines of a long list.
    survey_testing::SurveyBuilder b;
    b.addQuestion(survey_testing::FixtureQuestion::singleChoice("Visit", "How often do you visit?",
                                                                {{"Daily"}, {"Weekly"}, {"Rarely"}}));
    std::vector<survey_testing::FixtureAnswer> many, points;
    for (int i = 1; i <= 25; ++i) many.push_back({"Answer " + std::to_string(i), 0});
    for (int i = 1; i <= 5; ++i) points.push_back({std::to_string(i), 0});
    b.addQuestion(survey_testing::FixtureQuestion::multipleChoice("More", "Which of 25?", many));
    b.addQuestion(survey_testing::FixtureQuestion::rating("Rate", "How good?", points, "Bad", "Good", "So so"));
    interview->commandLine = b.write(folder + "/vantrel", "Chosen");
    vantrel::formMain& m = interview->formMain.get();
    m.show();
    settle();
    ASSERT_EQ(interview->currentQuestion, 1);
    click(m.button(2));
    ASSERT_TRUE(m.button(2).fontBold());
    expectReads(measureLabel(qobject_cast<QLabel*>(widget(m.textBoxAnswer(2)))), "a chosen answer");
    expectReads(measureButton(qobject_cast<QPushButton*>(widget(m.button(2)))), "a chosen answer's button");
    qt_test::saveScreenshot(host.windowOf(m), "drawn_contrast_vantrel_chosen_answer");
    click(m.buttonNextQuestion);
    ASSERT_EQ(interview->currentQuestion, 2);
    ASSERT_TRUE(m.listBoxAnswers.isShowing());
    clickLine(m.listBoxAnswers, 1);
    expectReads(measureLine(qobject_cast<QListWidget*>(widget(m.listBoxAnswers)), 1), "a chosen line of the list");
    qt_test::saveScreenshot(host.windowOf(m), "drawn_contrast_vantrel_chosen_line");
    click(m.buttonNextQuestion);
    ASSERT_EQ(interview->currentQuestion, 3);
    click(m.buttonRate(3));
    expectReads(measureButton(qobject_cast<QPushButton*>(widget(m.buttonRate(3)))), "a chosen rating point");
    qt_test::saveScreenshot(host.windowOf(m), "drawn_contrast_vantrel_chosen_point");

    // The analysis program's keyword window: a selected question of the open texts.
    examples::writeDemoSurvey(folder + "/tabulon/demo.sdb", 5);
    tabulon::start(*session);
    settle();
    bool ran = false;
    qt_test::when(
        [&] { return session->keywordChart.AnalOpen.isLoaded() && session->keywordChart.AnalOpen->visible(); },
        [&] {
            tabulon::AnalOpen& f = *session->keywordChart.AnalOpen;
            ran = true;
            if (f.listBoxQuestionsAvailable.listCount() > 0) {
                clickLine(f.listBoxQuestionsAvailable, 0);
                expectReads(measureLine(qobject_cast<QListWidget*>(widget(f.listBoxQuestionsAvailable)), 0),
                            "a selected question of the keyword window");
                qt_test::saveScreenshot(host.windowOf(f), "drawn_contrast_tabulon_selected_line");
            } else {
                ADD_FAILURE() << "no open-ended question listed";
            }
            click(f.buttonClose);
        },
        5000);
    ASSERT_TRUE(session->formMain->menuAnalysisOpenEnd.choose());
    for (int i = 0; i < 500 && !ran; ++i) QTest::qWait(10);   // a window of its own shows later
    EXPECT_TRUE(ran);

    // The design program browsing a question whose last answer is a written Other: its box in
    // the title bar's colours, dimmed while the question is only browsed.
    design->formMain->show();
    design->placeEditor();
    settle();
    quillmark::formQuestionEditor& e = design->editor.formQuestionEditor.get();
    e.scrollBarQuestion.setValue(2);   // "How did you first hear about us?", Other last
    settle();
    forms::TextBox& other = e.textBoxAnswer(5);
    ASSERT_TRUE(other.isShowing());
    ASSERT_FALSE(widget(other)->isEnabled());
    expectReads(measureBox(widget(other)), "the browsed Other answer");
    qt_test::saveScreenshot(host.windowOf(*design->formMain), "drawn_contrast_quillmark_browsed_other");
}

}  // namespace
