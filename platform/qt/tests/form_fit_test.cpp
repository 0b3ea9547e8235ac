// Every form of the three programs in real windows, on the demo survey: every visible control lies
// inside its window's client area and inside its frame, no control runs over the edge of a picture
// box, every text reads at 4.5:1 or better against what it is drawn on, and every caption, label,
// button, option and combo box text fits its control in the font it is drawn with: the designed
// texts, and the texts the programs give controls at run time (the longest of each). The windows
// are saved as screenshots. To add a form, add a line to the table in FormsFitTheirWindows (a name
// and how the program loads it); to add run-time texts, a line to RunTimeCaptions.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTextEdit>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/dialogs/form_openfile.h"
#include "core/respondent_store.h"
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
#include "platform/qt/text_contrast.h"
#include "platform/qt_print/qt_printer.h"
#include "platform/qt/tests/await_window.h"
#include "platform/qt/tests/chart_run_support.h"
#include "platform/qt/tests/qt_test_support.h"
#include "platform/qt/tests/three_programs_fixture.h"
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
#include "tabulon/respondent-data/review_state.h"
#include "tabulon/respondent-data/form_download.h"
#include "tabulon/respondent-data/form_jdb2sdb.h"
#include "tabulon/respondent-data/merge_data.h"
#include "tabulon/respondent-data/questions.h"
#include "tabulon/session.h"
#include "tabulon/tests/qt_window_support.h"
#include "testing/survey_builder.h"

namespace {

namespace fs = std::filesystem;
using forms::Control;
using forms::ControlKind;

using qt_test::freshFolder;

void saveScreenshot(QWidget* w, const std::string& name) {
    QCoreApplication::processEvents();
    EXPECT_TRUE(qt_test::grabScreenshot(w, "fit_" + name));
}

// Controls whose place the programs' own layout puts past the window's edge on purpose, with the
// reason. Keyed by form name or by screenshot name, and the control's display name.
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
    // the transfer and status frames, which it shows when it grows at log on (checked logged on).
    {"tabulon_formDownload", "frameDownload", "below the visible part while logged off"},
    {"tabulon_formDownload", "frameUpload", "below the visible part while logged off"},
    {"tabulon_formDownload", "frameStatus", "below the visible part while logged off"},
    {"tabulon_formDownload", "labelDownloadHelp", "below the visible part while logged off"},
    {"tabulon_formDownload", "buttonRefresh", "below the visible part while logged off"},
    {"tabulon_formDownload", "comboFiles", "below the visible part while logged off"},
    {"tabulon_formDownload", "buttonDownload", "below the visible part while logged off"},
    {"tabulon_formDownload", "buttonStop", "below the visible part while logged off"},
    {"tabulon_formDownload", "labelDownloadConnection", "below the visible part while logged off"},
    {"tabulon_formDownload", "labelDownloadStatus", "below the visible part while logged off"},
    {"tabulon_formDownload", "labelDownloadFailure", "below the visible part while logged off"},
};

bool excepted(const forms::Form& f, const std::string& shot, const Control& c) {
    for (const Exception& e : Exceptions)
        if ((f.name() == e.form || shot == e.form) && c.displayName() == e.control) return true;
    return false;
}

// The text a control draws (its caption without access-key marks, a combo box's shown text),
// empty for controls that show no caption of their own.
QString drawnCaption(const QWidget* w) {
    if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return qtui::withoutMnemonics(qtui::fromQt(b->text()));
    if (auto* g = qobject_cast<const QGroupBox*>(w)) return qtui::withoutMnemonics(qtui::fromQt(g->title()));
    if (auto* box = qobject_cast<const QComboBox*>(w)) return box->lineEdit() ? box->lineEdit()->text() : box->currentText();
    return {};
}

// Where a combo box draws its text: the field beside its arrow.
QRect comboTextField(QComboBox* box) {
    if (box->lineEdit()) return box->lineEdit()->geometry();
    QStyleOptionComboBox opt;
    opt.initFrom(box);
    opt.editable = false;
    opt.frame = box->hasFrame();
    return box->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, box);
}

// The entries a combo box's list cuts when it drops down: those wider than the list's lines.
std::vector<std::string> entriesCutInTheList(QComboBox* box) {
    std::vector<std::string> cut;
    if (box->count() == 0) return cut;
    box->showPopup();
    QAbstractItemView* list = box->view();
    const int room = list->viewport()->width();
    for (int i = 0; i < box->count(); ++i) {
        QStyleOptionViewItem option;
        option.initFrom(list);
        option.rect = QRect();   // the size the entry asks for, not the list's
        option.font = list->font();
        const QModelIndex index = list->model()->index(i, box->modelColumn(), list->rootIndex());
        if (list->itemDelegateForIndex(index)->sizeHint(option, index).width() > room)
            cut.push_back(box->itemText(i).toStdString());
    }
    box->hidePopup();
    return cut;
}

// The problems of one control as shown now: outside the client area or its frame, over the edge
// of a picture box beside it, its text cut.
std::vector<std::string> controlProblems(forms::QtHost& host, const forms::Form& form, const std::string& shot,
                                         const Control& c) {
    std::vector<std::string> problems;
    if (c.kind() == ControlKind::Menu || c.kind() == ControlKind::Timer) return problems;
    if (!c.isShowing()) return problems;
    QWidget* client = host.windowOf(form)->client();
    QWidget* w = host.widgetOf(c);
    if (!w || !w->isVisibleTo(client)) return problems;
    const std::string name = c.displayName();
    // A borderless frame only groups its controls: they are checked themselves.
    const bool groupOnly = c.kind() == ControlKind::Frame &&
                           static_cast<const forms::Frame&>(c).borderStyle() == forms::ControlBorder::None;
    // One pixel of rounding: twip places convert to whole pixels.
    const QRect r = QRect(w->mapTo(client, QPoint(0, 0)), w->size()).adjusted(0, 0, -1, -1);
    if (!excepted(form, shot, c)) {
        if (!groupOnly && !client->rect().contains(r)) problems.push_back(name + " lies outside the client area");
        // Inside the frame that holds it (a borderless frame's edge counts too: what lies past it
        // is cut off).
        if (const forms::Frame* frame = c.container()) {
            QWidget* fw = host.widgetOf(*frame);
            if (fw && fw->isVisibleTo(client) &&
                !fw->rect().contains(QRect(w->pos(), w->size()).adjusted(0, 0, -1, -1)))
                problems.push_back(name + " lies outside its frame " + frame->displayName());
        }
        // A control that starts on a picture box lies wholly on it.
        for (const Control* p : form.controls()) {
            if (p == &c || p->kind() != ControlKind::PictureBox || p->container() != c.container() || !p->isShowing())
                continue;
            QWidget* pw = host.widgetOf(*p);
            if (!pw) continue;
            const QRect pr = pw->geometry(), cr = QRect(w->pos(), w->size()).adjusted(0, 0, -1, -1);
            if (pr.contains(cr.topLeft()) && !pr.contains(cr))
                problems.push_back(name + " runs over the edge of the picture box " + p->displayName());
        }
    }
    // A combo box shows whichever of its entries is chosen: each must fit, and its list shows
    // every entry whole. The names of the installed fonts are the machine's, of any length: they
    // are checked in the list only.
    if (auto* box = qobject_cast<QComboBox*>(w)) {
        const QFontMetrics fm(w->font());
        const int room = comboTextField(box).width();
        const std::vector<std::string> fonts = host.screenFonts();
        for (int i = 0; i < box->count(); ++i) {
            const QString item = box->itemText(i);
            const bool installedFont = std::find(fonts.begin(), fonts.end(), qtui::fromQt(item)) != fonts.end();
            if (!installedFont && fm.horizontalAdvance(item) + 4 > room)
                problems.push_back(name + " cuts its entry \"" + item.toStdString() + "\"");
        }
        for (const std::string& cut : entriesCutInTheList(box))
            problems.push_back(name + " cuts its entry \"" + cut + "\" in its list");
    }
    const QString text = drawnCaption(w);
    if (text.trimmed().isEmpty() || print::QtPrinter::isSymbolFont(c.fontName())) return problems;
    const QFontMetrics fm(w->font());
    auto cut = [&](const char* what) {
        problems.push_back(name + " cuts its " + what + " \"" + text.toStdString() + "\"");
    };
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
    } else if (auto* box = qobject_cast<QComboBox*>(w)) {
        // The text field keeps a few pixels of margin of its own.
        if (fm.horizontalAdvance(text) + 4 > comboTextField(box).width()) cut("shown text");
    }
    return problems;
}

// Every problem of one form as shown now.
std::vector<std::string> fitProblems(forms::QtHost& host, const forms::Form& form, const std::string& shot) {
    if (!host.windowOf(form)) return {"no window"};
    std::vector<std::string> problems;
    for (const Control* c : form.controls())
        for (std::string& p : controlProblems(host, form, shot, *c)) problems.push_back(std::move(p));
    return problems;
}

// Controls in the same container that show on top of one another (each names the other). A box
// that stands in another control's place (the same left, top and width: the typed Other answer over
// its answer text) is no overlap.
std::vector<std::string> overlapProblems(forms::QtHost& host, const forms::Form& form) {
    std::vector<std::string> problems;
    QWidget* client = host.windowOf(form) ? host.windowOf(form)->client() : nullptr;
    if (!client) return problems;
    std::vector<std::pair<const Control*, QRect>> shown;
    for (const Control* c : form.controls()) {
        if (c->kind() == ControlKind::Menu || c->kind() == ControlKind::Timer || !c->isShowing()) continue;
        QWidget* w = host.widgetOf(*c);
        if (!w || !w->isVisibleTo(client)) continue;
        shown.emplace_back(c, QRect(w->mapTo(client, QPoint(0, 0)), w->size()).adjusted(0, 0, -1, -1));
    }
    for (std::size_t i = 0; i < shown.size(); ++i)
        for (std::size_t j = i + 1; j < shown.size(); ++j)
            if (shown[i].first->container() == shown[j].first->container() && shown[i].second.intersects(shown[j].second) &&
                !(shown[i].second.topLeft() == shown[j].second.topLeft() && shown[i].second.width() == shown[j].second.width()))
                problems.push_back(shown[i].first->displayName() + " overlaps " + shown[j].first->displayName());
    return problems;
}

// Controls of the interview's screen that lie over one another by its design, with the reason.
struct Layering {
    const char* under;
    const char* over;
    const char* reason;
};
const Layering InterviewLayering[] = {
    {"LabelBack", "labelQstatus1", "the question counter shows on its black strip"},
    {"LabelBack", "labelQstatus2", "the question counter shows on its black strip"},
    {"LabelBack", "labelQstatus3", "the question counter shows on its black strip"},
};

bool layeredOnPurpose(const std::string& overlap) {
    for (const Layering& l : InterviewLayering)
        if (overlap == std::string(l.under) + " overlaps " + l.over || overlap == std::string(l.over) + " overlaps " + l.under)
            return true;
    return false;
}

// ---- readable texts ----------------------------------------------------------------------------
// Every text a control shows reads at 4.5:1 or better against what it is drawn on, in the colours
// the window paints it with now (its palette in its current state), except the caption of a
// disabled control that acts (a button, an option, a check box or a drop-down list), which may
// look dimmed, and the samples of colours the user picks.

// What a widget's own text is drawn on when it does not fill its field: the widget painted before
// it under its middle (a sibling that fills its background), or the window colour of the nearest
// widget that paints its background (the window's client area at the latest).
QColor colourBehind(const QWidget* w) {
    auto window = [](const QWidget* p) { return p->palette().color(p->palette().currentColorGroup(), QPalette::Window); };
    const QWidget* p = w;
    while (!p->autoFillBackground() && !p->isWindow() && p->parentWidget()) {
        const QPoint middle = p->geometry().center();
        const QWidget* under = nullptr;
        for (const QObject* o : p->parentWidget()->children()) {
            if (o == p) break;   // children are painted in this order: the later lie on top
            auto* sibling = qobject_cast<const QWidget*>(o);
            if (sibling && sibling->isVisible() && sibling->autoFillBackground() && sibling->geometry().contains(middle))
                under = sibling;
        }
        if (under) return window(under);
        p = p->parentWidget();
    }
    return window(p);
}

// Texts that show a colour the user chooses for something else, as chosen: the web page's colours
// in the HTML export's preview.
const Exception ColourSamples[] = {
    {"formExportHTML", "labelPageTextColor", "a sample of the web page's text colour"},
    {"formExportHTML", "labelColorFGQuestion", "a sample of the web page's question colours"},
    {"formExportHTML", "labelColorFGAnswer", "a sample of the web page's answer colours"},
    {"formExportHTML", "labelColorNewLink", "a sample of the web page's link colour"},
    {"formExportHTML", "labelColorOldLink", "a sample of the web page's visited link colour"},
};

bool colourSample(const forms::Form& f, const Control& c) {
    for (const Exception& e : ColourSamples)
        if (f.name() == e.form && c.displayName() == e.control) return true;
    return false;
}

struct DrawnText {
    const char* what;
    QColor ink, paper;
};

// The texts a widget draws and their colours; none for a widget without text.
std::vector<DrawnText> drawnTexts(const QWidget* w) {
    const QPalette& pal = w->palette();
    const QPalette::ColorGroup g = pal.currentColorGroup();
    auto role = [&](QPalette::ColorRole r) { return pal.color(g, r); };
    std::vector<DrawnText> texts;
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        if (!l->text().trimmed().isEmpty()) texts.push_back({"caption", role(QPalette::WindowText), colourBehind(w)});
    } else if (auto* b = qobject_cast<const QPushButton*>(w)) {
        if (!b->text().trimmed().isEmpty() && b->isEnabled())
            texts.push_back({"caption", role(QPalette::ButtonText), role(QPalette::Button)});
    } else if (auto* b = qobject_cast<const QAbstractButton*>(w)) {
        if (!b->text().trimmed().isEmpty() && b->isEnabled())
            texts.push_back({"caption", role(QPalette::WindowText), colourBehind(w)});
    } else if (auto* g = qobject_cast<const QGroupBox*>(w)) {
        if (!g->title().trimmed().isEmpty()) texts.push_back({"title", role(QPalette::WindowText), colourBehind(w)});
    } else if (auto* e = qobject_cast<const QLineEdit*>(w)) {
        if (!e->text().trimmed().isEmpty()) texts.push_back({"text", role(QPalette::Text), role(QPalette::Base)});
    } else if (auto* e = qobject_cast<const QTextEdit*>(w)) {
        if (!e->toPlainText().trimmed().isEmpty()) texts.push_back({"text", role(QPalette::Text), role(QPalette::Base)});
    } else if (auto* list = qobject_cast<const QListWidget*>(w)) {
        if (list->count() > 0) texts.push_back({"entries", role(QPalette::Text), role(QPalette::Base)});
        if (!list->selectedItems().isEmpty())
            texts.push_back({"selected entries", role(QPalette::HighlightedText), role(QPalette::Highlight)});
    } else if (auto* box = qobject_cast<const QComboBox*>(w)) {
        if (box->lineEdit()) {
            if (!box->lineEdit()->text().trimmed().isEmpty())
                texts.push_back({"text", role(QPalette::Text), role(QPalette::Base)});
        } else if (!box->currentText().trimmed().isEmpty() && box->isEnabled()) {
            texts.push_back({"shown entry", role(QPalette::Text), role(QPalette::Button)});
        }
    }
    return texts;
}

std::vector<std::string> contrastProblems(forms::QtHost& host, const forms::Form& form) {
    std::vector<std::string> problems;
    QWidget* client = host.windowOf(form)->client();
    for (const Control* c : form.controls()) {
        if (c->kind() == ControlKind::Menu || c->kind() == ControlKind::Timer || !c->isShowing()) continue;
        if (colourSample(form, *c)) continue;
        QWidget* w = host.widgetOf(*c);
        if (!w || !w->isVisibleTo(client)) continue;
        for (const DrawnText& t : drawnTexts(w)) {
            const double ratio = qtui::contrastRatio(t.ink, t.paper);
            if (ratio < qtui::ReadableContrast)
                problems.push_back(c->displayName() + ": its " + t.what + " in " + t.ink.name().toStdString() + " on " +
                                   t.paper.name().toStdString() + " reads at " + std::to_string(ratio) + ":1" +
                                   (w->isEnabled() ? "" : " (disabled)"));
        }
    }
    return problems;
}

void expectFits(forms::QtHost& host, const forms::Form& form, const std::string& shot) {
    for (const std::string& p : fitProblems(host, form, shot)) ADD_FAILURE() << shot << ": " << p;
    if (host.windowOf(form))
        for (const std::string& p : contrastProblems(host, form)) ADD_FAILURE() << shot << ": " << p;
    if (qtui::FormWindow* w = host.windowOf(form)) saveScreenshot(w, shot);
}

// ---- texts the programs give controls at run time ----------------------------------------------

// The caption of a control that has one; false for the kinds without.
bool setCaptionOf(Control& c, const std::string& text) {
    switch (c.kind()) {
    case ControlKind::Label: static_cast<forms::Label&>(c).setCaption(text); return true;
    case ControlKind::CommandButton: static_cast<forms::CommandButton&>(c).setCaption(text); return true;
    case ControlKind::CheckBox: static_cast<forms::CheckBox&>(c).setCaption(text); return true;
    case ControlKind::OptionButton: static_cast<forms::OptionButton&>(c).setCaption(text); return true;
    case ControlKind::Frame: static_cast<forms::Frame&>(c).setCaption(text); return true;
    default: return false;
    }
}

Control* controlNamed(const forms::Form& form, const std::string& name) {
    for (Control* c : form.controls())
        if (c->displayName() == name) return c;
    return nullptr;
}

// The texts a control takes while its program runs, besides the designed one: each state text,
// and numbers at their largest (999 questions, a million respondents, 32767 for a 16-bit scroll
// bar). Keyed by screenshot name.
struct RunTimeCaption {
    const char* shot;
    const char* control;
    std::vector<std::string> texts;
};
const std::vector<RunTimeCaption> RunTimeCaptions = {
    // interviewing
    {"vantrel_question_2", "labelQuestionAnswered", {"Not Answered", "Please Answer"}},
    {"vantrel_question_2", "labelQstatus1", {"999"}},
    {"vantrel_question_2", "labelQstatus3", {"999"}},
    // the analysis program
    {"tabulon_formMain", "labelQuestionCount", {"999 Questions"}},
    {"tabulon_formMain", "labelRespondentCount", {"1000000 Respondents"}},
    {"tabulon_Status", "labelProcessingStatus",
     {"Completion Status", "Creating Survey File", "Formatting Question", "Processing Categories"}},
    {"tabulon_Status", "labelProcessingTopCat",
     {"Checking for Duplicate Survey Submissions", "Formatting Survey Header", "Parsing Internet Survey Responses",
      "Respondent : 1000000", "Verifying Responses at Record:", "Number 999"}},
    {"tabulon_Status", "labelProcessingSubCat", {"Question : 999", "1000000"}},
    {"tabulon_Status", "labelProcessingQuestion", {"100%"}},
    {"tabulon_MergeData", "labelRespondentCount", {"1000000 Respondents"}},
    {"tabulon_MergeData", "labelQuestionCount", {"999 Questions"}},
    {"tabulon_formDownload_loggedOn", "labelLoggedOn", {"Authenticating User", "Failed", "Logged Off", "Logged On"}},
    {"tabulon_formDownload_loggedOn", "labelLogStatus",
     {"Invalid Account Record", "Communication Error with Host", "Successful Disconnection", "Server Error 500"}},
    {"tabulon_formDownload_loggedOn", "labelDownloadStatus",
     {"Directory Received", "Directory Request Failed", "Download Failed", "Downloading File", "File Uploaded",
      "Requesting Directory", "Upload Failed", "Uploading File"}},
    {"tabulon_formDownload_loggedOn", "labelDownloadConnection",
     {"Communication Error with Host", "Successful Disconnection", "Successful Connection", "Server Error 500"}},
    {"tabulon_Answers", "labelCurrentRespondent", {"Respondent 32767"}},
    {"tabulon_PrintSurvey", "labelMarginTop", {"10.99\""}},
    {"tabulon_PrintSurvey", "labelMarginLeft", {"10.99\""}},
    {"tabulon_PrintSurvey", "labelMarginRight", {"10.99\""}},
    {"tabulon_PrintSurvey", "labelMarginBottom", {"10.99\""}},
    {"tabulon_GraphWIN_crossTable", "radioButtonCrossTab(1)", {"Question 999 x 999"}},
    {"tabulon_GraphWIN_crossTable", "radioButtonCrossTab(2)", {"Question 999 x999 x999"}},
    // the design program
    {"quillmark_formQuestionEditor", "labelQNumberShow", {"999"}},
    {"quillmark_formCreateSurvey", "labelQuestionCount", {"999 Questions Selected"}},
    {"quillmark_formStatus", "labelDoWhat",
     {"Creating HTML Survey File", "Creating Java Survey File", "Formatting Question"}},
    {"quillmark_formStatus", "labelProcessQuestion", {"Formatting Survey Header", "Number 999"}},
    {"quillmark_formSearch", "buttonFind", {"&Find", "&Find Next"}},
};

// Gives each control of the form its run-time texts in turn, checks it, and gives it back its own.
void expectRunTimeCaptionsFit(forms::QtHost& host, const forms::Form& form, const std::string& shot) {
    for (const RunTimeCaption& rc : RunTimeCaptions) {
        if (shot != rc.shot) continue;
        Control* c = controlNamed(form, rc.control);
        if (!c) {
            ADD_FAILURE() << shot << ": no control " << rc.control;
            continue;
        }
        if (!c->isShowing()) {
            ADD_FAILURE() << shot << ": " << rc.control << " does not show";
            continue;
        }
        const std::string designed = c->mnemonicCaption();
        for (const std::string& text : rc.texts) {
            ASSERT_TRUE(setCaptionOf(*c, text)) << rc.control;
            QCoreApplication::processEvents();
            for (const std::string& p : controlProblems(host, form, shot, *c)) ADD_FAILURE() << shot << ": " << p;
        }
        setCaptionOf(*c, designed);
        QCoreApplication::processEvents();
    }
}

// The three programs on one host, each with the demo survey open.
class ProgramForms : public qt_test::ThreeProgramsFixture {
protected:
    ProgramForms() : ThreeProgramsFixture("qt_fit_tests") {}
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
        {"tabulon_formDownload_loggedOn",
         [&] {
             session->web.webLoggedOn = -1;   // the window as it grows at log on
             forms::Form* f = shown(session->formDownload);
             // The status line after a download, as the window words a long path for its line.
             session->formDownload->showDownloaded("/home/survey/Documents/Survey Results 2026/Coffee Shop Visit.jdb");
             return f;
         }},
        {"tabulon_GraphWIN_frequency",
         [&] {
             qt_test::addChartRespondents(*session);
             EXPECT_EQ(qt_test::runChartAnalysis(*session, tabulon::KindFrequency, {2, 4}), tabulon::RunResult::Completed);
             QCoreApplication::processEvents();
             return &session->keywordChart.GraphWIN.get();
         }},
        {"tabulon_GraphWIN_crossTable",
         [&] {
             EXPECT_EQ(qt_test::runChartAnalysis(*session, tabulon::KindCrossTable, {2, 4, 5}), tabulon::RunResult::Completed);
             QCoreApplication::processEvents();
             return &session->keywordChart.GraphWIN.get();
         }},
        {"tabulon_Answers",
         [&] {
             tabulon::openAnswersWindow(session->review);
             QCoreApplication::processEvents();
             return &session->review.Answers.get();
         }},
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
        expectRunTimeCaptionsFit(host, *f, fc.name);
        if (fc.unloadAfter && f->isLoaded()) {
            f->unload();
            QCoreApplication::processEvents();
        }
    }
}

// The widgets the window shows in its client area besides its controls' own (none are expected):
// each lies wholly inside the area, so that no strip of one shows at an edge.
std::vector<std::string> strayWidgetProblems(forms::QtHost& host, const forms::Form& form) {
    std::vector<std::string> problems;
    qtui::FormWindow* window = host.windowOf(form);
    if (!window) return problems;
    QWidget* client = window->client();
    for (QObject* o : client->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || !w->isVisibleTo(client) || window->controlOf(w)) continue;
        if (!client->rect().contains(w->geometry().adjusted(0, 0, -1, -1)))
            problems.push_back(std::string(w->metaObject()->className()) + " at " + std::to_string(w->x()) + "," +
                               std::to_string(w->y()) + " runs past the client area");
    }
    return problems;
}

// Controls that show only as a sliver, less than half a line of text high or wide: a strip of a
// control squeezed or cut by the layout (no control of a window is designed that thin).
std::vector<std::string> sliverProblems(forms::QtHost& host, const forms::Form& form) {
    std::vector<std::string> problems;
    QWidget* client = host.windowOf(form) ? host.windowOf(form)->client() : nullptr;
    if (!client) return problems;
    for (const Control* c : form.controls()) {
        if (c->kind() == ControlKind::Menu || c->kind() == ControlKind::Timer || !c->isShowing()) continue;
        QWidget* w = host.widgetOf(*c);
        if (!w || !w->isVisibleTo(client)) continue;
        const QRect shown = QRect(w->mapTo(client, QPoint(0, 0)), w->size()) & client->rect();
        if (shown.height() < 8 || shown.width() < 8)
            problems.push_back(c->displayName() + " shows only as a sliver of " + std::to_string(shown.width()) + " x " +
                               std::to_string(shown.height()) + " pixels");
    }
    return problems;
}

// The analysis program's main window and its chart window can be resized by the user: the main
// window snaps back to its size, the chart window lays its chart out again. At every size the user
// drags them to (larger, smaller, down to the chart window's least height, and back), every control
// that shows lies inside the client area and its frame with its text whole, and none is squeezed
// to a sliver: a chart without room for its titles and axes is hidden.
TEST_F(ProgramForms, ResizedAnalysisWindowsKeepEveryControlInside) {
    struct WindowCase {
        const char* name;
        std::function<forms::Form*()> open;
    };
    const std::vector<WindowCase> windows = {
        {"tabulon_formMain",
         [&] {
             tabulon::start(*session);
             QCoreApplication::processEvents();
             return &session->formMain.get();
         }},
        {"tabulon_GraphWIN_frequency",
         [&] {
             qt_test::addChartRespondents(*session);
             EXPECT_EQ(qt_test::runChartAnalysis(*session, tabulon::KindFrequency, {2, 4}), tabulon::RunResult::Completed);
             QCoreApplication::processEvents();
             return &session->keywordChart.GraphWIN.get();
         }},
        {"tabulon_GraphWIN_crossTable",
         [&] {
             EXPECT_EQ(qt_test::runChartAnalysis(*session, tabulon::KindCrossTable, {2, 4, 5}), tabulon::RunResult::Completed);
             QCoreApplication::processEvents();
             return &session->keywordChart.GraphWIN.get();
         }},
        // The bubble chart chosen while the window is low: its axis labels would lie below the window.
        {"tabulon_GraphWIN_bubble_chosen_low",
         [&] {
             EXPECT_EQ(qt_test::runChartAnalysis(*session, tabulon::KindCrossTable, {2, 4, 5}), tabulon::RunResult::Completed);
             QCoreApplication::processEvents();
             tabulon::GraphWIN& g = session->keywordChart.GraphWIN.get();
             host.windowOf(g)->windowHandle()->resize(QSize(800, 150));
             QCoreApplication::processEvents();
             EXPECT_TRUE(g.radioButtonGraphType(chart::type::Bubble).click());
             QCoreApplication::processEvents();
             return &g;
         }},
    };
    const QSize sizes[] = {{1000, 700}, {700, 450}, {820, 300}, {800, 112}, {800, 114}, {800, 150}, {800, 215}, {800, 90}, {792, 560}};
    for (const WindowCase& wc : windows) {
        SCOPED_TRACE(wc.name);
        forms::Form* f = wc.open();
        ASSERT_NE(f, nullptr);
        qtui::FormWindow* window = host.windowOf(*f);
        ASSERT_NE(window, nullptr);
        const QSize designed = window->size();
        for (const std::string& p : fitProblems(host, *f, wc.name)) ADD_FAILURE() << "as opened: " << p;
        for (const std::string& p : sliverProblems(host, *f)) ADD_FAILURE() << "as opened: " << p;
        for (const QSize& size : sizes) {
            const std::string shot = std::string(wc.name) + "_resized_" + std::to_string(size.width()) + "x" +
                                     std::to_string(size.height());
            SCOPED_TRACE(shot);
            window->windowHandle()->resize(size);
            QCoreApplication::processEvents();
            for (const std::string& p : fitProblems(host, *f, shot)) ADD_FAILURE() << p;
            for (const std::string& p : strayWidgetProblems(host, *f)) ADD_FAILURE() << p;
            for (const std::string& p : sliverProblems(host, *f)) ADD_FAILURE() << p;
            saveScreenshot(window, shot);
        }
        window->windowHandle()->resize(designed);
        QCoreApplication::processEvents();
        expectFits(host, *f, std::string(wc.name) + "_resized_back");
        if (f != &session->formMain.get()) f->unload();   // the next chart opens a window of its own
        QCoreApplication::processEvents();
    }
}

// The question screens of the interview and the editor's answer previews change with the
// question's type: each question of the demo survey is checked in both. On the interview's screens
// no two controls of one container overlap either (the scale's labels stand apart, the totals bar
// takes the answer line's place).
TEST_F(ProgramForms, QuestionScreensAndPreviewsFitForEveryQuestionType) {
    auto& m = interview->formMain.get();
    m.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(m.buttonNextQuestion.visible());
    for (int q = 1; q <= 9; ++q) {
        SCOPED_TRACE("vantrel question " + std::to_string(q));
        ASSERT_EQ(interview->currentQuestion, q);
        expectFits(host, m, "vantrel_question_" + std::to_string(q));
        expectRunTimeCaptionsFit(host, m, "vantrel_question_" + std::to_string(q));
        for (const std::string& p : overlapProblems(host, m))
            if (!layeredOnPurpose(p)) ADD_FAILURE() << p;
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
        // The question as it is modified: the editing lists show.
        ASSERT_TRUE(e.buttonModifyQuestion.click());
        QCoreApplication::processEvents();
        expectFits(host, e, "quillmark_modify_" + std::to_string(q));
        ASSERT_TRUE(e.buttonActionCancel.click());
        QCoreApplication::processEvents();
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

// Check-all lists in list form at every kind of answer count, with and without an Other box, and
// chosen answers: the list and the Other box end above the hint line, and the chosen look reads.
TEST_F(ProgramForms, LongCheckAllListsEndAboveTheHintLine) {
    struct ListCase {
        int answers;
        int16_t otherLength;
        int16_t displayStyle;
    };
    const ListCase lists[] = {{16, 0, 1}, {17, 0, 1}, {18, 20, 1}, {25, 0, 0}, {25, 20, 0}, {30, 0, 0}, {45, 20, 0}, {60, 0, 0}};
    survey_testing::SurveyBuilder b;
    for (const ListCase& lc : lists) {
        std::vector<survey_testing::FixtureAnswer> answers;
        for (int i = 1; i <= lc.answers; ++i) answers.push_back({"Answer " + std::to_string(i)});
        survey_testing::FixtureQuestion q = survey_testing::FixtureQuestion::multipleChoice(
            "List" + std::to_string(lc.answers), "Pick all that apply.", answers, lc.otherLength);
        q.displayStyle = lc.displayStyle;
        b.addQuestion(q);
    }
    b.addQuestion(survey_testing::FixtureQuestion::singleChoice("Buttons", "Pick one.", {{"One"}, {"Two"}, {"Three"}}));
    host.closeWindows();
    interview.reset();
    QCoreApplication::processEvents();
    interview = std::make_unique<vantrel::Interview>(host);
    interview->commandLine = b.write(folder + "/vantrel", "Lists");
    interview->programFolder = folder + "/vantrel";
    interview->hooks.endProgram = [] {};
    auto& m = interview->formMain.get();
    m.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(m.buttonFinishSurvey.visible());
    QWidget* client = host.windowOf(m)->client();
    const int hintTop = host.widgetOf(m.labelAnswerInfo)->mapTo(client, QPoint(0, 0)).y();
    auto bottomOf = [&](const forms::Control& c) {
        QWidget* w = host.widgetOf(c);
        return w->mapTo(client, QPoint(0, w->height())).y();
    };
    for (int q = 1; q <= static_cast<int>(std::size(lists)); ++q) {
        const ListCase& lc = lists[q - 1];
        const std::string name = "vantrel_list_" + std::to_string(lc.answers) + (lc.otherLength > 0 ? "_other" : "");
        SCOPED_TRACE(name);
        ASSERT_EQ(interview->currentQuestion, q);
        ASSERT_TRUE(m.listBoxAnswers.isShowing());
        EXPECT_LE(bottomOf(m.listBoxAnswers), hintTop) << "the list runs under the hint line";
        // The first and the last answer chosen: with an Other answer its box shows under the list.
        ASSERT_TRUE(m.listBoxAnswers.chooseItem(0));
        ASSERT_TRUE(m.listBoxAnswers.chooseItem(lc.answers - 1));
        QCoreApplication::processEvents();
        EXPECT_EQ(m.textBoxAnswerOther1.isShowing(), lc.otherLength > 0);
        if (lc.otherLength > 0) {
            m.textBoxAnswerOther1.setText("Something else");
            EXPECT_LE(bottomOf(m.textBoxAnswerOther1), hintTop) << "the Other box runs under the hint line";
        }
        expectFits(host, m, name);
        m.buttonNextQuestion.click();
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(m.button(1).isShowing());
    ASSERT_TRUE(m.button(2).click());
    QCoreApplication::processEvents();
    expectFits(host, m, "vantrel_chosen_answer");
}

// The analysis program's question review as a user reaches it: Edit > Respondent's Answers, then
// Review Answers, and Next Question through a respondent who answered a question of every type.
// Each question's screen fits its window, with the respondent frame below the question area.
TEST_F(ProgramForms, TheQuestionReviewFitsForEveryQuestionTypeOfARespondent) {
    survey_testing::SurveyBuilder b = survey_testing::SurveyBuilder::allTypes();
    b.addRespondent(survey_testing::SurveyBuilder::allTypesRespondent(1));
    b.addRespondent(survey_testing::SurveyBuilder::allTypesRespondent(2));
    const std::string sdb = b.write(folder + "/tabulon", "Poll");
    qtui::FormWindow* answersWindow = tabulon_qt_testing::openAnswersWindow(host, *session, sdb, folder + "/tabulon");
    ASSERT_NE(answersWindow, nullptr);
    tabulon::Answers& answers = session->review.Answers.get();
    int shownQuestions = 0;
    qt_test::when(
        [&] { return session->review.Questions.isLoaded() && session->review.Questions->visible(); },
        [&] {
            tabulon::Questions& q = *session->review.Questions;
            ASSERT_TRUE(q.frameRespondent.isShowing());
            for (int question = 1; question <= 9; ++question) {
                SCOPED_TRACE("review question " + std::to_string(question));
                EXPECT_EQ(session->review.currentQuestion, question);
                expectFits(host, q, "tabulon_review_question_" + std::to_string(question));
                for (const std::string& p : overlapProblems(host, q)) ADD_FAILURE() << p;
                // The scale's labels and the dual scale's headings show in their fore colour.
                for (forms::TextBox* t : {&q.textBoxExtremeLeft, &q.textBoxExtremeRight, &q.textBoxExtremeCenter,
                                          &q.textBox2ScalesLeft, &q.textBox2ScalesRight})
                    if (t->isShowing() && !t->text().empty()) {
                        EXPECT_GT(qt_test::pixelsNearColour(host.widgetOf(*t), host.qcolor(t->foreColor())), 0)
                            << t->displayName() << " is dimmed";
                    }
                ++shownQuestions;
                if (question < 9) {
                    QTest::mouseClick(host.widgetOf(q.buttonNextQuestion), Qt::LeftButton);
                    QCoreApplication::processEvents();
                }
            }
            QTest::mouseClick(host.widgetOf(q.buttonClose), Qt::LeftButton);
        },
        5000);
    QTest::mouseClick(host.widgetOf(answers.buttonReviewAnswers), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(shownQuestions, 9);
    EXPECT_FALSE(session->review.Questions.isLoaded());
}

// Every command of the analysis and design programs that asks for a file shows the file-open
// dialog under the caption its program gives that command (and none under the program's name).
TEST_F(ProgramForms, FileOpenDialogsShowTheCaptionsOfTheirCommands) {
    fs::create_directories(folder + "/driveA");
    fs::create_directories(folder + "/driveB");
    qt_test::ScopedEnvironment driveA("SURVEY_DRIVE_A", folder + "/driveA");
    qt_test::ScopedEnvironment driveB("SURVEY_DRIVE_B", folder + "/driveB");
    tabulon::start(*session);
    // One respondent with a comment: the keyword window needs responses to open.
    session->answers.clearAnswers();
    session->answers.respondentComment = "Great coffee";
    ASSERT_TRUE(core::appendRespondent(*session).stored);
    session->answers.lastRespondent = session->surveyHeader.respondentCount;
    design->formMain->show();
    QCoreApplication::processEvents();
    auto& t = session->formMain.get();
    auto& q = design->formMain.get();
    // The command chosen from its program's menu bar.
    auto menu = [this](forms::Form& f, const forms::Menu& m) {
        return [this, form = &f, item = &m] {
            QAction* a = host.windowOf(*form)->actionOf(*item);
            ASSERT_NE(a, nullptr) << item->displayName();
            ASSERT_TRUE(a->isEnabled()) << item->displayName();
            a->trigger();
        };
    };
    using Dialog = forms::FormRef<core::formOpenfile>;
    struct Case {
        const char* command;
        Dialog& dialog;
        std::function<void()> run;
        const char* caption;
    };
    const std::vector<Case> cases = {
        {"tabulon Import ASCII", session->formOpenfile, menu(t, t.menuImportASCII), "Import ASCII Response Data"},
        {"tabulon Process Postings", session->formOpenfile, menu(t, t.menuImportPost), "Import POST Response Data"},
        {"tabulon Import Survey", session->formOpenfile, menu(t, t.menuImportStudy), "Import a Survey Database"},
        {"tabulon Mail Disk A", session->formOpenfile, menu(t, t.menuImportMailDisk(0)), "Import Mail Disk on A:>"},
        {"tabulon Mail Disk B", session->formOpenfile, menu(t, t.menuImportMailDisk(1)), "Import Mail Disk on B:>"},
        {"tabulon Get Keywords", session->formOpenfile,
         [&] {
             t.menuAnalysisComments_Click();
             QCoreApplication::processEvents();
             ASSERT_TRUE(session->keywordChart.AnalOpen.isLoaded());
             QTest::mouseClick(host.widgetOf(session->keywordChart.AnalOpen->buttonGetKeywords), Qt::LeftButton);
             session->keywordChart.AnalOpen.unload();
         },
         "Select a Keyword File"},
        {"tabulon Open Survey", session->formOpenfile,
         [&] {
             menu(t, t.menuCloseFile)();   // Open Survey is offered while no survey is open
             menu(t, t.menuOpenFile)();
         },
         "Select a Survey"},
        {"tabulon Convert JDB", session->formOpenfile, menu(t, t.menuConvertJDB), "Make SDB Survey File from JDB File"},
        {"quillmark Merge Survey", design->formOpenfile, menu(q, q.menuMergeSurvey), "Merge a Survey"},
        {"quillmark Open Survey", design->formOpenfile,
         [&] {
             menu(q, q.menuCloseSurvey)();   // Open Survey is offered while no survey is open
             menu(q, q.menuOpenSurvey)();
         },
         "Select a Survey to Open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        QString title;
        bool shown = false;
        Dialog& dialog = c.dialog;
        qt_test::when(
            [&] { return dialog.isLoaded() && dialog->visible() && QApplication::activeModalWidget() == host.windowOf(*dialog); },
            [&] {
                shown = true;
                title = host.windowOf(*dialog)->windowTitle();
                QTest::mouseClick(host.widgetOf(dialog->DlgButton(1)), Qt::LeftButton);
            },
            5000);
        c.run();
        QCoreApplication::processEvents();
        ASSERT_TRUE(shown) << "no file-open dialog";
        EXPECT_EQ(title.toStdString(), c.caption);
        EXPECT_FALSE(dialog.isLoaded());
    }
}

}  // namespace

