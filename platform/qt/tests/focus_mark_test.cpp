// The focus mark in real windows of the three programs: the control that has the focus shows its
// focus frame whether the focus came there by the program (a window's first control, the picture
// view's button) or by a mouse click, and not only once the user has pressed Tab in the window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QRect>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/formats/survey_definition.h"
#include "examples/demo_survey.h"
#include "interview/form_comments.h"
#include "interview/form_confirm.h"
#include "interview/form_main.h"
#include "interview/interview.h"
#include "platform/qt/form_window.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/tests/await_window.h"
#include "platform/qt/tests/qt_test_support.h"
#include "platform/qt/tests/three_programs_fixture.h"
#include "quillmark/design_program.h"
#include "quillmark/editor/form_question_editor.h"
#include "quillmark/form_main.h"
#include "quillmark/publishing/form_export_ques.h"
#include "quillmark/store/form_options.h"
#include "tabulon/analysis/anal_open.h"
#include "tabulon/analysis/analysis.h"
#include "tabulon/analysis/disp_anal.h"
#include "tabulon/analysis/print_tables.h"
#include "tabulon/analysis/print_results.h"
#include "tabulon/export_data.h"
#include "tabulon/form_main.h"
#include "tabulon/respondent-data/answers.h"
#include "tabulon/respondent-data/questions.h"
#include "tabulon/session.h"

namespace {

namespace fs = std::filesystem;

void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// What the focus adds to a control's drawing: the pixels that differ between the control drawn
// with the focus and drawn with the focus taken away for a moment, and the rectangle they span.
struct FocusDrawing {
    int changed = 0;
    QRect span;
};

FocusDrawing focusDrawing(QWidget* w) {
    settle();
    const QImage focused = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    w->clearFocus();
    settle();
    const QImage unfocused = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    w->setFocus(Qt::OtherFocusReason);
    settle();
    FocusDrawing d;
    if (focused.size() != unfocused.size()) return d;
    for (int y = 0; y < focused.height(); ++y)
        for (int x = 0; x < focused.width(); ++x)
            if (focused.pixel(x, y) != unfocused.pixel(x, y)) {
                ++d.changed;
                d.span |= QRect(x, y, 1, 1);
            }
    return d;
}

class FocusMark : public qt_test::ThreeProgramsFixture {
protected:
    FocusMark() : ThreeProgramsFixture("qt_focus_mark") {}
    void SetUp() override {
        ThreeProgramsFixture::SetUp();
        // The second question of the interviewed survey has a picture.
        qt_test::writeBitmap(core::questionPicturePath(folder + "/vantrel/demo.sdb", 2), 160, 120);
        // Respondents for the analysis program's review.
        examples::writeDemoSurvey(folder + "/tabulon/demo.sdb", 3);
    }
    QWidget* widget(const forms::Control& c) { return host.widgetOf(c); }
    void click(const forms::Control& c) {
        QTest::mouseClick(widget(c), Qt::LeftButton);
        settle();
    }
    // The form's window shown (as its program shows it, without waiting for it) and in front.
    template <class T>
    T& shown(forms::FormRef<T>& ref) {
        T& f = ref.get();
        if (!f.visible()) f.show();
        settle();
        host.windowOf(f)->window()->activateWindow();
        settle();
        return f;
    }
};

// Windows of the three programs, each reached as its user reaches it; the control that has the
// focus then, whether the program put it there or the mouse, shows a frame: its drawing with the
// focus differs from its drawing without it by a drawn outline, not by a caret or a dot. So do
// the multi-line boxes and the lists, an empty list too. Where a window is modal, its control is
// checked from inside the window's own loop.
TEST_F(FocusMark, TheFocusedControlShowsItsFrameHoweverTheFocusCameThere) {
    using Check = std::function<void(QWidget*)>;
    struct Case {
        const char* name;   // also the screenshot's
        std::function<void(const Check&)> reach;
    };
    vantrel::formMain& vm = interview->formMain.get();
    auto keyIn = [](Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, mods);
        settle();
    };
    const std::vector<Case> cases = {
        // The ranking question reached with F8 opens on its first ranking button; Tab moves on to
        // the next one.
        {"vantrel_ranking_button",
         [&](const Check& check) {
             vm.show();
             settle();
             for (int i = 0; i < 5; ++i) keyIn(Qt::Key_F8);
             ASSERT_EQ(interview->currentQuestion, 6);
             ASSERT_EQ(QApplication::focusWidget(), widget(vm.button(1)));
             keyIn(Qt::Key_Tab);
             ASSERT_EQ(QApplication::focusWidget(), widget(vm.button(2)));
             check(QApplication::focusWidget());
             for (int i = 0; i < 5; ++i) keyIn(Qt::Key_F7);
             ASSERT_EQ(interview->currentQuestion, 1);
         }},
        {"vantrel_picture_view_return_to_survey",
         [&](const Check& check) {
             vm.show();
             settle();
             click(vm.buttonNextQuestion);
             ASSERT_EQ(interview->currentQuestion, 2);
             click(vm.buttonViewImageTop);
             ASSERT_TRUE(vm.buttonCloseImage.visible());
             check(widget(vm.buttonCloseImage));
             click(vm.buttonCloseImage);
         }},
        {"vantrel_end_of_survey_options",
         [&](const Check& check) {
             qt_test::when([&] { return interview->formConfirm.isLoaded() && interview->formConfirm->visible(); },
                           [&] {
                               settle();
                               check(QApplication::focusWidget());
                               click(interview->formConfirm->buttonReturnToSurvey);
                           });
             click(vm.buttonFinishSurvey);
         }},
        {"vantrel_open_answer_box",
         [&](const Check& check) {
             // On to the open-ended question; the percentages before it must add up first.
             for (int guard = 0; guard < 12 && interview->currentQuestion < 8; ++guard) {
                 if (interview->currentQuestion == 7) {
                     click(vm.textBoxFieldQTY(1));
                     QTest::keyClicks(widget(vm.textBoxFieldQTY(1)), QStringLiteral("100"));
                 }
                 click(vm.buttonNextQuestion);
             }
             ASSERT_EQ(interview->currentQuestion, 8);
             ASSERT_TRUE(vm.textBoxVerbatim.multiLine());
             click(vm.textBoxVerbatim);
             check(widget(vm.textBoxVerbatim));
         }},
        {"vantrel_comments_box",
         [&](const Check& check) {
             qt_test::when([&] { return interview->formComments.isLoaded() && interview->formComments->visible(); },
                           [&] {
                               vantrel::formComments& c = *interview->formComments;
                               click(c.textBoxComments);
                               check(widget(c.textBoxComments));
                               click(c.buttonBackToSurvey);
                           });
             click(vm.buttonEnterComments);
         }},
        {"quillmark_survey_options_check_box_clicked",
         [&](const Check& check) {
             design->formMain->show();
             design->placeEditor();
             settle();
             quillmark::formOptions& o = shown(design->formOptions);
             click(o.checkBoxUseABC);
             check(widget(o.checkBoxUseABC));
             o.unload();
         }},
        {"quillmark_question_text",
         [&](const Check& check) {
             // The question as it is modified: its text takes the typing.
             quillmark::formQuestionEditor& e = design->editor.formQuestionEditor.get();
             ASSERT_TRUE(e.buttonModifyQuestion.click());
             settle();
             forms::TextBox* text = nullptr;
             for (int i = 0; i <= 2; ++i)
                 if (e.textBoxQuestion(i).isShowing()) text = &e.textBoxQuestion(i);
             ASSERT_NE(text, nullptr);
             host.windowOf(*design->formMain)->window()->activateWindow();
             settle();
             click(*text);
             check(widget(*text));
             ASSERT_TRUE(e.buttonActionCancel.click());
             settle();
         }},
        {"quillmark_export_questionnaire_first_option",
         [&](const Check& check) {
             quillmark::formExportQues& f = shown(design->publishing.formExportQues);
             check(widget(f.radioButtonLineOption(0)));
             f.unload();
         }},
        {"tabulon_export_data_chosen_option",
         [&](const Check& check) {
             tabulon::start(*session);
             settle();
             tabulon::ExportData& f = shown(session->ExportData);
             ASSERT_TRUE(f.radioButtonColumns(1).value());
             check(widget(f.radioButtonColumns(1)));
         }},
        {"tabulon_export_data_check_box_clicked",
         [&](const Check& check) {
             tabulon::ExportData& f = session->ExportData.get();
             click(f.checkBoxAsText);
             check(widget(f.checkBoxAsText));
             f.unload();
         }},
        {"tabulon_analysis_first_kind",
         [&](const Check& check) {
             tabulon::Analysis& f = shown(session->analysisWindows.Analysis);
             check(widget(f.radioButtonAnalysis(1)));
         }},
        {"tabulon_analysis_button_clicked",
         [&](const Check& check) {
             tabulon::Analysis& f = session->analysisWindows.Analysis.get();
             click(f.buttonClearQSelected);
             check(widget(f.buttonClearQSelected));
             f.unload();
         }},
        // The keyword window's question lists: empty while the comments are analysed.
        {"tabulon_keyword_questions_available",
         [&](const Check& check) {
             tabulon::AnalOpen& f = shown(session->keywordChart.AnalOpen);
             ASSERT_EQ(f.listBoxQuestionsSelected.listCount(), 0);
             ASSERT_TRUE(f.listBoxQuestionsAvailable.setFocus());
             settle();
             check(widget(f.listBoxQuestionsAvailable));
         }},
        {"tabulon_keyword_questions_selected_empty",
         [&](const Check& check) {
             tabulon::AnalOpen& f = session->keywordChart.AnalOpen.get();
             ASSERT_TRUE(f.listBoxQuestionsSelected.setFocus());
             settle();
             check(widget(f.listBoxQuestionsSelected));
             f.unload();
         }},
        // The review's numeric fields have no border of their own.
        {"tabulon_review_numeric_field",
         [&](const Check& check) {
             inReview(7, [&](tabulon::Questions& q) {
                 EXPECT_EQ(q.textBoxFieldQTY(1).borderStyle(), forms::ControlBorder::None);
                 click(q.textBoxFieldQTY(1));
                 check(widget(q.textBoxFieldQTY(1)));
             });
             session->review.Answers.unload();
         }},
        // A print dialog opens on its first control in tab order, the top margin's scroll bar.
        {"tabulon_print_frequency_as_it_opens",
         [&](const Check& check) {
             qt_test::when(
                 [&] {
                     auto* m = QApplication::activeModalWidget();
                     return m && m->windowTitle() == QStringLiteral("Print Frequency");
                 },
                 [&] {
                     settle();
                     check(QApplication::focusWidget());
                     QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape);
                 });
             tabulon::FrequencyPrintSetup setup;
             setup.caption = "Print Frequency";
             session->analysisWindows.showFrequencyPrintDialog(setup);
             settle();
         }},
        {"tabulon_print_tables_font_box",
         [&](const Check& check) {
             tabulon::PrintTables& f = shown(session->analysisWindows.PrintTables);
             check(widget(f.comboBoxFontName));
             f.unload();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool checked = false;
        c.reach([&](QWidget* w) {
            checked = true;
            ASSERT_NE(w, nullptr) << "no control has the focus";
            EXPECT_EQ(QApplication::focusWidget(), w) << "the focus is elsewhere";
            const FocusDrawing d = focusDrawing(w);
            EXPECT_GE(d.changed, 30) << "the focus adds no frame to the control's drawing";
            EXPECT_GE(d.span.width(), 10) << "the focus adds no frame to the control's drawing";
            EXPECT_GE(d.span.height(), 10) << "the focus adds no frame to the control's drawing";
            qt_test::saveScreenshot(w->window(), std::string("focus_mark_") + c.name);
        });
        EXPECT_TRUE(checked) << "the window never showed";
    }
}

// A group of options takes the focus on its chosen option, however the focus enters it: the
// window's first focus (Browse Analysis opened from Analysis > Frequency, For This Analysis with
// the answered respondents as the base) or Shift+Tab from the control after the group (the design
// program's questionnaire export). The chosen option shows the focus frame, and Space there keeps
// the choice the window shows.
TEST_F(FocusMark, TheFocusEntersAGroupOfOptionsOnItsChosenOption) {
    struct Case {
        const char* name;   // also the screenshot's
        std::function<forms::OptionButton&()> reach;   // shows the window; the option that must have the focus
    };
    const std::vector<Case> cases = {
        {"tabulon_browse_analysis_frequency",
         [&]() -> forms::OptionButton& {
             tabulon::start(*session);
             settle();
             tabulon::formMain& m = session->formMain.get();
             host.windowOf(m)->actionOf(m.menuAnalysisFrequency)->trigger();
             settle();
             tabulon::Analysis& a = session->analysisWindows.Analysis.get();
             host.windowOf(a)->window()->activateWindow();
             settle();
             EXPECT_EQ(session->analysis.analysisKind, tabulon::KindFrequency);
             return a.radioButtonAnalysis(tabulon::KindFrequency);
         }},
        {"tabulon_for_this_analysis_answered_base",
         [&]() -> forms::OptionButton& {
             session->analysisWindows.Analysis.unload();
             session->analysis.percentOfEligible = 0;
             tabulon::DispAnal& d = shown(session->analysisWindows.DispAnal);
             return d.radioButtonPercent(1);
         }},
        {"quillmark_export_questionnaire_shift_tab",
         [&]() -> forms::OptionButton& {
             session->analysisWindows.DispAnal.unload();
             design->formMain->show();
             settle();
             quillmark::formExportQues& f = shown(design->publishing.formExportQues);
             EXPECT_TRUE(f.radioButtonLineOption(0).value());
             click(f.checkBoxIncludeSkip);
             QTest::keyClick(widget(f.checkBoxIncludeSkip), Qt::Key_Backtab, Qt::ShiftModifier);
             settle();
             return f.radioButtonLineOption(0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        forms::OptionButton& chosen = c.reach();
        ASSERT_TRUE(chosen.value());
        EXPECT_TRUE(chosen.hasFocus()) << (chosen.form().activeControl() ? chosen.form().activeControl()->displayName() : "none");
        QWidget* w = widget(chosen);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(QApplication::focusWidget(), w) << "the focus is elsewhere";
        EXPECT_GE(focusDrawing(w).changed, 30) << "the chosen option shows no focus frame";
        qt_test::saveScreenshot(w->window(), std::string("focus_group_") + c.name);
        // Space on the focused option confirms what the group shows.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        settle();
        EXPECT_TRUE(chosen.value());
    }
}

}  // namespace
