// Every form of the three programs in real windows, on the demo survey: every visible control lies
// inside its window's client area, and every caption, label, button and option text fits its
// control in the font it is drawn with. The windows are saved as screenshots. To add a form, add
// a line to the table in FormsFitTheirWindows (a name and how the program loads it).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QRegularExpression>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/dialogs/form_openfile.h"
#include "core/dialogs/status.h"
#include "examples/demo_survey.h"
#include "interview/form_comments.h"
#include "interview/form_confirm.h"
#include "interview/form_main.h"
#include "interview/form_need_more.h"
#include "interview/form_resp_id.h"
#include "interview/form_thankyou.h"
#include "interview/interview.h"
#include "interview/printout/form_print_answers.h"
#include "platform/qt/form_window.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/qt_text.h"
#include "platform/qt_print/qt_printer.h"
#include "platform/qt/tests/qt_test_support.h"
#include "quillmark/design_program.h"
#include "quillmark/editor/form_matrix.h"
#include "quillmark/editor/form_print_survey.h"
#include "quillmark/editor/form_question_editor.h"
#include "quillmark/editor/form_search.h"
#include "quillmark/editor/form_skip_patterns.h"
#include "quillmark/form_main.h"
#include "quillmark/form_open_what.h"
#include "quillmark/publishing/form_export_html.h"
#include "quillmark/publishing/form_export_java.h"
#include "quillmark/publishing/form_export_ques.h"
#include "quillmark/publishing/form_mail_disk.h"
#include "quillmark/publishing/form_status.h"
#include "quillmark/store/form_address.h"
#include "quillmark/store/form_create_survey.h"
#include "quillmark/store/form_options.h"
#include "tabulon/export_data.h"
#include "tabulon/form_main.h"
#include "tabulon/form_post.h"
#include "tabulon/print_respondents.h"
#include "tabulon/analysis/anal_open.h"
#include "tabulon/analysis/analysis.h"
#include "tabulon/analysis/disp_anal.h"
#include "tabulon/analysis/disp_freq.h"
#include "tabulon/analysis/graph_win.h"
#include "tabulon/analysis/print_graph.h"
#include "tabulon/analysis/print_results.h"
#include "tabulon/analysis/print_tables.h"
#include "tabulon/analysis/print_verbatim.h"
#include "tabulon/respondent-data/answers.h"
#include "tabulon/respondent-data/form_download.h"
#include "tabulon/respondent-data/form_jdb2sdb.h"
#include "tabulon/respondent-data/merge_data.h"
#include "tabulon/respondent-data/questions.h"
#include "tabulon/session.h"

namespace {

namespace fs = std::filesystem;
using forms::Control;
using forms::ControlKind;

using qt_test::freshFolder;

void saveScreenshot(QWidget* w, const std::string& name) {
    QCoreApplication::processEvents();
    EXPECT_TRUE(qt_test::grabScreenshot(w, "fit_" + name));
}

// Controls whose text or place the programs' own layout makes longer than the control on
// purpose, with the reason. Keyed by form name and the control's display name.
struct Exception {
    const char* form;
    const char* control;
    const char* reason;
};
const Exception Exceptions[] = {
    // The interviewing window's full-width bands are 11955 twips wide in its 11910-twip client
    // area, and its Control bar ends at 8115 of 8100, as placed at design: their edges are clipped.
    {"formMain", "frameQuestion", "a band wider than the interviewing window, as designed"},
    {"formMain", "labelAnswerInfo", "a band wider than the interviewing window, as designed"},
    {"formMain", "frameControl", "a band wider and lower than the interviewing window, as designed"},
    {"formMain", "frameSumTotal", "a band wider than the interviewing window, as designed"},
    {"formMain", "frameNumeric", "a band wider than the interviewing window, as designed"},
    {"formMain", "frameScroll", "a band wider than the interviewing window, as designed"},
    {"formMain", "frameVerbatim", "a band wider than the interviewing window, as designed"},
    // The analysis window's start frame is placed at 0, -90 and 11940 wide, past its 11880 width.
    {"formMain", "frameStart", "placed above and past the analysis window's edge, as designed"},
    // The verbatim print dialog (a variant of the print-setup dialog) shows its question lists
    // only in open-ended mode: otherwise its height leaves them below the visible part.
    {"formPrintAnswers", "frameQuestionsAvailable", "below the visible part except in open-ended mode"},
    {"formPrintAnswers", "listBoxQuestionsAvailable", "below the visible part except in open-ended mode"},
    {"formPrintAnswers", "frameQuestionsSelected", "below the visible part except in open-ended mode"},
    {"formPrintAnswers", "listBoxQuestionsSelected", "below the visible part except in open-ended mode"},
    {"formPrintAnswers", "buttonSelectQuestion", "below the visible part except in open-ended mode"},
    {"formPrintAnswers", "buttonShowQuestion", "below the visible part except in open-ended mode"},
    {"formPrintAnswers", "buttonClearSelected", "below the visible part except in open-ended mode"},
    // The web exchange shows only its profile while logged off: the window is then too low for
    // the transfer and status frames, which it shows when it grows at log on.
    {"formDownload", "frameDownload", "below the visible part while logged off"},
    {"formDownload", "frameUpload", "below the visible part while logged off"},
    {"formDownload", "frameStatus", "below the visible part while logged off"},
    {"formDownload", "labelDownloadHelp", "below the visible part while logged off"},
    {"formDownload", "buttonRefresh", "below the visible part while logged off"},
    {"formDownload", "comboFiles", "below the visible part while logged off"},
    {"formDownload", "buttonDownload", "below the visible part while logged off"},
    {"formDownload", "buttonStop", "below the visible part while logged off"},
    {"formDownload", "labelDownloadConnection", "below the visible part while logged off"},
    {"formDownload", "labelDownloadFailure", "below the visible part while logged off"},
    {"formDownload", "labelDownloadStatus", "below the visible part while logged off"},
};

bool excepted(const forms::Form& f, const Control& c) {
    for (const Exception& e : Exceptions)
        if (f.name() == e.form && (std::string(e.control) == "*" || c.displayName() == e.control)) return true;
    return false;
}

// The text a control draws (its caption without access-key marks), empty for controls that show
// no caption of their own.
QString drawnCaption(const Control& c, const QWidget* w) {
    if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return qtui::withoutMnemonics(qtui::fromQt(b->text()));
    if (auto* g = qobject_cast<const QGroupBox*>(w)) return qtui::withoutMnemonics(qtui::fromQt(g->title()));
    (void)c;
    return {};
}

// Every problem of one form as shown now: controls outside the client area, texts cut.
std::vector<std::string> fitProblems(forms::QtHost& host, const forms::Form& form) {
    std::vector<std::string> problems;
    qtui::FormWindow* window = host.windowOf(form);
    if (!window) return {"no window"};
    QWidget* client = window->client();
    const QRect area = client->rect();
    for (const Control* c : form.controls()) {
        if (c->kind() == ControlKind::Menu || c->kind() == ControlKind::Timer) continue;
        if (!c->isShowing() || excepted(form, *c)) continue;
        QWidget* w = host.widgetOf(*c);
        if (!w || !w->isVisibleTo(client)) continue;
        const std::string name = c->displayName();
        // A borderless frame only groups its controls: they are checked themselves.
        const bool groupOnly = c->kind() == ControlKind::Frame &&
                               static_cast<const forms::Frame*>(c)->borderStyle() == forms::ControlBorder::None;
        // One pixel of rounding: twip places convert to whole pixels.
        const QRect r = QRect(w->mapTo(client, QPoint(0, 0)), w->size()).adjusted(0, 0, -1, -1);
        if (!groupOnly && !area.contains(r))
            problems.push_back(name + " lies outside the client area");
        const QString text = drawnCaption(*c, w);
        if (text.trimmed().isEmpty() || print::QtPrinter::isSymbolFont(c->fontName())) continue;
        const QFontMetrics fm(w->font());
        auto cut = [&](const char* what) { problems.push_back(name + " cuts its " + what + " \"" + text.toStdString() + "\""); };
        if (auto* l = qobject_cast<QLabel*>(w)) {
            const int inner = w->width() - 2 * l->frameWidth();
            if (l->wordWrap()) {
                const QRect need = fm.boundingRect(QRect(0, 0, inner, 100000), Qt::TextWordWrap, text);
                if (need.height() > w->height() - 2 * l->frameWidth()) cut("caption (lines)");
                for (const QString& word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
                    if (fm.horizontalAdvance(word) > inner) {
                        cut("caption (a word)");
                        break;
                    }
            } else if (fm.horizontalAdvance(text) > inner) {
                cut("caption");
            }
        } else if (qobject_cast<QPushButton*>(w)) {
            if (fm.horizontalAdvance(text) + 4 > w->width() || fm.height() > w->height()) cut("caption");
        } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
            QStyleOptionButton opt;
            opt.initFrom(w);
            const bool check = qobject_cast<QCheckBox*>(w) != nullptr;
            const int mark = w->style()->pixelMetric(check ? QStyle::PM_IndicatorWidth : QStyle::PM_ExclusiveIndicatorWidth, &opt, w);
            const int gap = w->style()->pixelMetric(check ? QStyle::PM_CheckBoxLabelSpacing : QStyle::PM_RadioButtonLabelSpacing, &opt, w);
            if (mark + gap + fm.horizontalAdvance(text) > w->width() || fm.height() > w->height()) cut("caption");
        } else if (qobject_cast<QGroupBox*>(w) && !groupOnly) {
            if (fm.horizontalAdvance(text) + 8 > w->width()) cut("title");
        }
    }
    return problems;
}

void expectFits(forms::QtHost& host, const forms::Form& form, const std::string& shot) {
    for (const std::string& p : fitProblems(host, form)) ADD_FAILURE() << shot << ": " << p;
    if (qtui::FormWindow* w = host.windowOf(form)) saveScreenshot(w, shot);
}

// The three programs on one host, each with the demo survey open.
class ProgramForms : public ::testing::Test {
protected:
    void SetUp() override {
        folder = freshFolder("qt_fit_tests", ::testing::UnitTest::GetInstance()->current_test_info()->name());
        for (const char* p : {"vantrel", "tabulon", "quillmark"}) {
            fs::create_directories(folder + "/" + p);
            examples::writeDemoSurvey(folder + "/" + p + "/demo.sdb");
        }
        // A message box no step expects is a failure; it is answered so that no test hangs.
        watchdog = std::make_unique<QTimer>();
        QObject::connect(watchdog.get(), &QTimer::timeout, [] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            ADD_FAILURE() << "message box \"" << box->windowTitle().toStdString() << "\": " << box->text().toStdString();
            box->buttons().front()->click();
        });
        watchdog->start(300);

        interview = std::make_unique<vantrel::Interview>(host);
        interview->commandLine = folder + "/vantrel/demo.sdb";
        interview->programFolder = folder + "/vantrel";
        interview->hooks.endProgram = [] {};
        session = std::make_unique<tabulon::Session>(host);
        session->commandLine = folder + "/tabulon/demo.sdb";
        session->programFolder = folder + "/tabulon";
        design = std::make_unique<quillmark::DesignProgram>(host);
        design->commandLine = folder + "/quillmark/demo.sdb";
        design->programFolder = folder + "/quillmark";
        design->endProgram = [] {};
    }
    void TearDown() override {
        watchdog.reset();
        host.closeWindows();
        design.reset();
        session.reset();
        interview.reset();
        QCoreApplication::processEvents();
    }

    forms::QtHost host{forms::QtHost::Options{true}};
    std::unique_ptr<QTimer> watchdog;
    std::string folder;
    std::unique_ptr<vantrel::Interview> interview;
    std::unique_ptr<tabulon::Session> session;
    std::unique_ptr<quillmark::DesignProgram> design;
};

// A dialog as its program loads it; shown modeless so that the test goes on while it shows.
template <class T>
forms::Form* shown(forms::FormRef<T>& ref) {
    T& f = ref.get();
    if (!f.visible()) f.show();
    QCoreApplication::processEvents();
    return &f;
}

TEST_F(ProgramForms, FormsFitTheirWindows) {
    struct FormCase {
        const char* name;
        std::function<forms::Form*()> open;
        bool unloadAfter = true;
    };
    // Main windows first: the dialogs centre over them.
    const std::vector<FormCase> cases = {
        {"vantrel_formMain", [&] { return shown(interview->formMain); }, false},
        {"vantrel_formConfirm", [&] { return shown(interview->formConfirm); }},
        {"vantrel_formRespID", [&] { return shown(interview->formRespID); }},
        {"vantrel_formThankyou", [&] { return shown(interview->formThankyou); }},
        {"vantrel_formComments", [&] { return shown(interview->formComments); }},
        {"vantrel_formNeedMore", [&] { return shown(interview->formNeedMore); }},
        {"vantrel_formPrintAnswers", [&] { return shown(interview->formPrintAnswers); }},
        {"vantrel_formOpenfile", [&] { return shown(interview->formOpenfile); }},
        {"tabulon_formMain",
         [&] {
             tabulon::start(*session);
             QCoreApplication::processEvents();
             return &session->formMain.get();
         },
         false},
        {"tabulon_Status", [&] { return shown(session->Status); }},
        {"tabulon_PrintSurvey", [&] { return shown(session->PrintSurvey); }},
        {"tabulon_ExportData", [&] { return shown(session->ExportData); }},
        {"tabulon_formPost", [&] { return shown(session->formPost); }},
        {"tabulon_formJDB2SDB", [&] { return shown(session->formJDB2SDB); }},
        {"tabulon_formOpenfile", [&] { return shown(session->formOpenfile); }},
        {"tabulon_Analysis", [&] { return shown(session->analysisWindows.Analysis); }},
        {"tabulon_DispAnal", [&] { return shown(session->analysisWindows.DispAnal); }},
        {"tabulon_DispFreq", [&] { return shown(session->analysisWindows.DispFreq); }},
        {"tabulon_PrintTables", [&] { return shown(session->analysisWindows.PrintTables); }},
        {"tabulon_PrintResults", [&] { return shown(session->analysisWindows.PrintResults); }},
        {"tabulon_PrintVerbatim", [&] { return shown(session->analysisWindows.PrintVerbatim); }},
        {"tabulon_PrintGraph", [&] { return shown(session->analysisWindows.PrintGraph); }},
        {"tabulon_AnalOpen", [&] { return shown(session->keywordChart.AnalOpen); }},
        {"tabulon_MergeData", [&] { return shown(session->MergeData); }},
        {"tabulon_formDownload", [&] { return shown(session->formDownload); }},
        {"quillmark_formMain",
         [&] {
             design->formMain->show();
             design->placeEditor();
             QCoreApplication::processEvents();
             return &design->formMain.get();
         },
         false},
        {"quillmark_formQuestionEditor", [&] { return &design->editor.formQuestionEditor.get(); }, false},
        {"quillmark_formOpenWhat", [&] { return shown(design->formOpenWhat); }},
        {"quillmark_formCreateSurvey", [&] { return shown(design->formCreateSurvey); }},
        {"quillmark_formOptions", [&] { return shown(design->formOptions); }},
        {"quillmark_formAddress", [&] { return shown(design->formAddress); }},
        {"quillmark_formPrintSurvey", [&] { return shown(design->questionnairePrint.formPrintSurvey); }},
        {"quillmark_formExportQues", [&] { return shown(design->publishing.formExportQues); }},
        {"quillmark_formStatus", [&] { return shown(design->publishing.formStatus); }},
        {"quillmark_formExportJAVA", [&] { return shown(design->publishing.formExportJAVA); }},
        {"quillmark_formExportHTML", [&] { return shown(design->publishing.formExportHTML); }},
        {"quillmark_formMailDisk", [&] { return shown(design->publishing.formMailDisk); }},
        {"quillmark_formSkipPatterns", [&] { return shown(design->editor.formSkipPatterns); }},
        {"quillmark_formMatrix", [&] { return shown(design->editor.formMatrix); }},
        {"quillmark_formSearch", [&] { return shown(design->editor.formSearch); }},
        {"quillmark_formOpenfile", [&] { return shown(design->formOpenfile); }},
    };
    for (const FormCase& fc : cases) {
        SCOPED_TRACE(fc.name);
        forms::Form* f = fc.open();
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(f->isLoaded());
        QCoreApplication::processEvents();
        expectFits(host, *f, fc.name);
        if (fc.unloadAfter && f->isLoaded()) {
            f->unload();
            QCoreApplication::processEvents();
        }
    }
}

// The question screens of the interview and the editor's answer previews change with the
// question's type: each question of the demo survey is checked in both.
TEST_F(ProgramForms, QuestionScreensAndPreviewsFitForEveryQuestionType) {
    auto& m = interview->formMain.get();
    m.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(m.buttonNextQuestion.visible());
    for (int q = 1; q <= 9; ++q) {
        SCOPED_TRACE("vantrel question " + std::to_string(q));
        ASSERT_EQ(interview->currentQuestion, q);
        expectFits(host, m, "vantrel_question_" + std::to_string(q));
        if (q < 9) {
            m.buttonNextQuestion.click();
            QCoreApplication::processEvents();
        }
    }

    design->formMain->show();
    design->placeEditor();
    QCoreApplication::processEvents();
    auto& e = design->editor.formQuestionEditor.get();
    ASSERT_TRUE(e.visible());
    for (int q = 1; q <= 9; ++q) {
        SCOPED_TRACE("quillmark question " + std::to_string(q));
        e.scrollBarQuestion.setValue(static_cast<int16_t>(q));
        QCoreApplication::processEvents();
        ASSERT_EQ(e.labelQNumberShow.caption(), std::to_string(q));
        expectFits(host, e, "quillmark_question_" + std::to_string(q));
        // A numeric field's box and its label lie side by side: neither hides the other.
        for (int i = 1; i <= 24; ++i) {
            if (!e.textBoxFieldQTY(i).isShowing()) continue;
            QWidget* box = host.widgetOf(e.textBoxFieldQTY(i));
            QWidget* label = host.widgetOf(e.textBoxAnswer(i));
            EXPECT_FALSE(QRect(box->mapTo(host.windowOf(e), QPoint()), box->size())
                             .intersects(QRect(label->mapTo(host.windowOf(e), QPoint()), label->size())))
                << "field " << i;
        }
    }
}

}  // namespace
