/*
 * Holds the windows of the fixed-choice analyses together and passes settings between them and the
 * rest of the program. The windows are built from factories given in the constructor, and each
 * gets a reference back to this object, through which it finds the others. connectOutputs hooks
 * the previews, print dialogs and reports into state.outputs, so an analysis run can use them
 * without knowing the windows. The print dialogs work on printSettings, while the lasting values
 * sit behind the references in program. The values are therefore copied in before such a dialog
 * and back out after it, and only then is state.printDialogAccepted tested.
 */
#include "tabulon/analysis/analysis_windows.h"

#include "platform/print/printer.h"
#include "tabulon/analysis/analysis.h"
#include "tabulon/analysis/disp_anal.h"
#include "tabulon/analysis/disp_freq.h"
#include "tabulon/analysis/frequency_report.h"
#include "tabulon/analysis/print_graph.h"
#include "tabulon/analysis/print_results.h"
#include "tabulon/analysis/print_tables.h"
#include "tabulon/analysis/print_verbatim.h"
#include "tabulon/analysis/report_preview.h"
#include "tabulon/analysis/table_printout.h"
#include "tabulon/analysis/verbatim_report.h"

namespace tabulon {

// The report preview writes into DispFreq through this.
class AnalysisWindows::PreviewAdapter : public PreviewWindow {
public:
    explicit PreviewAdapter(AnalysisWindows& w) : w_(w) {}
    void setCaption(const std::string& caption) override { w_.DispFreq->setCaption(caption); }
    void setReportText(const std::string& text) override { w_.DispFreq->textBoxReportAnalysis.setText(text); }
    void setMoreVisible(bool visible) override { w_.DispFreq->buttonMoreData.setVisible(visible); }
    void showModeless() override { w_.DispFreq->showReport(); }
    void withdraw() override { w_.DispFreq.unload(); }

private:
    AnalysisWindows& w_;
};

// The factories capture this and build a window when it is needed, not here. DispFreq and
// BadRecordReport are two instances of one class, told apart by the last argument.
// AnalysisProgramFields consists of references, so the copy kept in program still writes to the
// caller's variables.
AnalysisWindows::AnalysisWindows(AnalysisState& s, core::DialogOwner& o, vantrel::PrintSettings& ps,
                                 AnalysisProgramFields fields)
    : state(s),
      survey(s.survey),
      host(s.survey.host),
      owner(o),
      printSettings(ps),
      program(fields),
      Analysis([this] { return std::make_unique<tabulon::Analysis>(host, *this); }),
      DispAnal([this] { return std::make_unique<tabulon::DispAnal>(host, *this); }),
      DispFreq([this] { return std::make_unique<tabulon::DispFreq>(host, *this, false); }),
      BadRecordReport([this] { return std::make_unique<tabulon::DispFreq>(host, *this, true); }),
      PrintTables([this] { return std::make_unique<tabulon::PrintTables>(host, *this); }),
      PrintResults([this] { return std::make_unique<tabulon::PrintResults>(host, *this); }),
      PrintVerbatim([this] { return std::make_unique<tabulon::PrintVerbatim>(host, *this); }),
      PrintGraph([this] { return std::make_unique<tabulon::PrintGraph>(host, *this); }),
      preview_(std::make_unique<PreviewAdapter>(*this)) {}

// The windows hold a reference to this object, so they go first, while its members still exist.
AnalysisWindows::~AnalysisWindows() { destroyWindows(); }

// Runs in the reverse of the declaration order.
void AnalysisWindows::destroyWindows() {
    PrintGraph.destroy();
    PrintVerbatim.destroy();
    PrintResults.destroy();
    PrintTables.destroy();
    BadRecordReport.destroy();
    DispFreq.destroy();
    DispAnal.destroy();
    Analysis.destroy();
}

print::Printer& AnalysisWindows::reportPrinter() const { return printer ? *printer : host.printer(); }

// Origin 1 gives a window only if the keywordWindow callback was set; any other value than 1 or 2
// gives nullptr.
forms::Form* AnalysisWindows::setupWindow() const {
    if (program.analysisOrigin == 2) return Analysis.ifLoaded();
    if (program.analysisOrigin == 1 && keywordWindow) return keywordWindow();
    return nullptr;
}

// Does nothing when the callback is unset or returns nullptr; hideMainWindow follows the same
// rule.
void AnalysisWindows::showMainWindow() const {
    if (forms::Form* main = owner.mainWindow ? owner.mainWindow() : nullptr) main->show();
}

void AnalysisWindows::hideMainWindow() const {
    if (forms::Form* main = owner.mainWindow ? owner.mainWindow() : nullptr) main->hide();
}

void AnalysisWindows::openAnalysis() {
    host.setPointer(forms::Pointer::Hourglass);
    // Unloading first makes the next access build a new form, so no choices from an earlier
    // analysis are carried over.
    Analysis.unload();
    Analysis->show();
    // The set-up window stands in for the main window while it is open.
    if (Analysis.isLoaded()) hideMainWindow();
}

// The program keeps its flags as -1 and 0, the print settings as bool; any non-zero flag counts as
// set.
void AnalysisWindows::beforePrintDialog() {
    printSettings.resetPrintMargins = program.resetPrintMargins != 0;
    printSettings.printFontName = program.printFontName;
    printSettings.printFontIndex = program.printFontIndex;
    printSettings.printFontSize = program.printFontSize;
}

// The reverse of beforePrintDialog, with true written back as -1. It also brings the dialog's
// answer into state.printDialogAccepted, so callers must run it before they test that field.
void AnalysisWindows::afterPrintDialog() {
    program.resetPrintMargins = printSettings.resetPrintMargins ? -1 : 0;
    program.printFontName = printSettings.printFontName;
    program.printFontIndex = static_cast<int16_t>(printSettings.printFontIndex);
    program.printFontSize = printSettings.printFontSize;
    state.printDialogAccepted = printSettings.printDialogAccepted;
}

bool AnalysisWindows::showFrequencyPrintDialog(const FrequencyPrintSetup& setup) {
    beforePrintDialog();
    // The setup has to reach the form before the modal call, which returns only when the dialog
    // closes. Unloading the form afterwards loses nothing that is read below, because the choices
    // are taken from printSettings.
    PrintResults->prepare(setup);
    PrintResults->showModal();
    PrintResults.unload();
    afterPrintDialog();
    // The range boxes are the report's question range.
    state.fromQuestion = printSettings.fromQuestion;
    // Both ends of the range are copied after Cancel too; only the return value tells the two
    // cases apart.
    state.toQuestion = printSettings.toQuestion;
    return state.printDialogAccepted == -1;
}

bool AnalysisWindows::showTablePrintDialog() {
    beforePrintDialog();
    PrintTables->showModal();
    PrintTables.unload();
    afterPrintDialog();
    return state.printDialogAccepted == -1;
}

bool AnalysisWindows::showPrintGraph(const forms::Form* chartWindow) {
    graphOwner = chartWindow;
    // Cleared first so that an OK left over from an earlier dialog cannot be taken for this one.
    // The answer is read straight from state, without the copying through printSettings.
    state.printDialogAccepted = 0;
    PrintGraph->showModal();   // hidden, not unloaded: it keeps the choices for the next time
    return state.printDialogAccepted == -1;
}

// The callbacks capture this, so they may be called only while this object lives. reportPrinter()
// is evaluated at each call, so a printer set after connecting is still used.
void AnalysisWindows::connectOutputs() {
    AnalysisOutputs& o = state.outputs;
    o.previewAnalysisReport = [this] { previewAnalysisReport(state, *preview_); };
    o.frequencyPrintDialog = [this](const FrequencyPrintSetup& setup) { return showFrequencyPrintDialog(setup); };
    o.tablePrintDialog = [this] { return showTablePrintDialog(); };
    o.printFrequencyReport = [this] { printFrequencyReport(state, printSettings, reportPrinter()); };
    o.printAnalysisTables = [this] { printAnalysisTables(state, printSettings, reportPrinter()); };
}

void AnalysisWindows::printVerbatim() {
    host.setPointer(forms::Pointer::Hourglass);
    const bool comments = program.verbatimComments == -1;
    beforePrintDialog();
    {
        // The form is filled before it is shown, and the same instance is then shown by showModal
        // below.
        tabulon::PrintVerbatim& dialog = PrintVerbatim.get();
        dialog.setCaption(comments ? "Print Comments Responses" : "Print Open Ended Responses");
        if (!comments) {
            // Question tables are read from entry 1. If only questions 2 and 5 hold verbatim text,
            // the list gets two entries, so a list position is not a question number.
            dialog.listBoxQuestionsAvailable.clear();
            const core::QuestionTables& t = survey.tables;
            for (int q = 1; q <= t.questionCount(); ++q) {
                const auto qi = static_cast<std::size_t>(q);
                if (hasVerbatimText(t.questionTypes[qi], t.fieldLengths[qi]))
                    dialog.listBoxQuestionsAvailable.addItem(t.questionLabels[qi]);
            }
            // Selects the first entry, which exists only if a question qualified.
            if (dialog.listBoxQuestionsAvailable.listCount() > 0) dialog.listBoxQuestionsAvailable.setListIndex(0);
        }
    }
    PrintVerbatim->showModal();
    afterPrintDialog();
    if (state.printDialogAccepted == -1) {
        VerbatimRequest request;
        request.comments = comments;
        // ifLoaded avoids building a new, empty dialog just to read from it; if the form is gone,
        // the request keeps its default grouping.
        if (tabulon::PrintVerbatim* dialog = PrintVerbatim.ifLoaded()) request.groupingQuestion = dialog->groupingQuestion();
        printVerbatimResponses(state, printSettings, reportPrinter(), request);
    }
    // Must come after the report, since the grouping question is read from the dialog's controls.
    PrintVerbatim.unload();
    host.setPointer(forms::Pointer::Default);
}

// Uses its own form, so a report preview open in DispFreq keeps its text. The pointer is restored
// before showModal because that call waits for the user.
void AnalysisWindows::showBadRecordReport(const std::string& caption, const std::string& text) {
    tabulon::DispFreq& report = BadRecordReport.get();
    report.setCaption(caption);
    report.textBoxReportAnalysis.setText(text);
    host.setPointer(forms::Pointer::Default);
    report.showModal();
    BadRecordReport.unload();
}

void showOutputChooser(AnalysisWindows& w) {
    // Kind 0 means that no analysis is in force, so there is nothing to choose an output for.
    if (w.state.analysisKind == 0) return;
    w.DispAnal->show();
}

}  // namespace tabulon
