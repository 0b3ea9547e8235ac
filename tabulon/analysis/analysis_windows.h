#pragma once
// The windows of the analysis program's fixed-choice analyses and printed reports, and what they
// share beyond the tabulation state: the set-up window `Analysis`, the report preview `DispFreq`
// (and a second one for the bad-record report of a text import), the output chooser `DispAnal`,
// and the print dialogs `PrintTables`, `PrintResults`, `PrintVerbatim` and `PrintGraph`.
//
// One AnalysisWindows belongs to the program's state object. Its windows reach the program-wide
// settings that the main window also sets (the origin of an analysis, the print font, the
// verbatim mode) through `program`, the open survey through `state.survey`, and each other
// through the FormRefs below.
//
//   tabulon::AnalysisWindows windows(state, owner, printSettings, fields);
//   windows.connectOutputs();                 // the run's preview, print dialogs and reports
//   windows.openAnalysis();                   // Analysis menu: after analysisKind was set
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/dialogs/form_openfile.h"
#include "interview/printout/print_settings.h"
#include "platform/forms/forms.h"
#include "tabulon/analysis/analysis_state.h"

namespace print { class Printer; }

namespace tabulon {

class Analysis;
class DispAnal;
class DispFreq;
class PrintTables;
class PrintResults;
class PrintVerbatim;
class PrintGraph;

// Settings of the whole program that the main window owns and these windows read and change.
struct AnalysisProgramFields {
    int16_t& analysisOrigin;             // set-up window of the analysis: 1 AnalOpen, 2 Analysis
    int16_t& pickedQuestionCount;        // questions picked in Analysis
    int16_t& resetPrintMargins;          // -1: the next print dialog starts from the default margins
    std::string& printFontName;
    int16_t& printFontIndex;
    float& printFontSize;
    int16_t& graphDestination;           // 4 clipboard, 5 printer
    int16_t& graphPrintStyle;            // 0..3
    int16_t& verbatimComments;           // -1: the verbatim report prints comments
    int16_t& verbatimOpenEnded;          // -1: the verbatim report prints question texts
    // Shows one question in the question review window (show-only mode); unset: nothing.
    std::function<void(int16_t question)>& showQuestion;
};

class AnalysisWindows {
public:
    AnalysisWindows(AnalysisState& state, core::DialogOwner& owner, vantrel::PrintSettings& printSettings,
                    AnalysisProgramFields program);
    ~AnalysisWindows();
    AnalysisWindows(const AnalysisWindows&) = delete;
    AnalysisWindows& operator=(const AnalysisWindows&) = delete;

    AnalysisState& state;
    core::SurveySession& survey;
    forms::Host& host;
    core::DialogOwner& owner;
    vantrel::PrintSettings& printSettings;
    AnalysisProgramFields program;

    // The keyword analysis window `AnalOpen` when it is loaded (set by the program); the output
    // windows hide it while they are open when it started the analysis.
    std::function<forms::Form*()> keywordWindow;
    // The printer of the reports; nullptr: the host's printer.
    print::Printer* printer = nullptr;
    // The window `PrintGraph` centres itself on at its first showing (the chart window).
    const forms::Form* graphOwner = nullptr;

    forms::FormRef<tabulon::Analysis> Analysis;
    forms::FormRef<tabulon::DispAnal> DispAnal;
    forms::FormRef<tabulon::DispFreq> DispFreq;
    forms::FormRef<tabulon::DispFreq> BadRecordReport;   // the text import's report, modal
    forms::FormRef<tabulon::PrintTables> PrintTables;
    forms::FormRef<tabulon::PrintResults> PrintResults;
    forms::FormRef<tabulon::PrintVerbatim> PrintVerbatim;
    forms::FormRef<tabulon::PrintGraph> PrintGraph;

    print::Printer& reportPrinter() const;
    // The set-up window named by analysisOrigin when it is loaded, else nullptr.
    forms::Form* setupWindow() const;
    void showMainWindow() const;
    void hideMainWindow() const;

    // Sets the run's hand-overs: the report preview in DispFreq, the two print dialogs and the
    // two printed reports. The chart window's hand-over (showGraph) is the chart's own.
    void connectOutputs();
    // The Analysis menu's fixed-choice commands after their guard: closes an open set-up window
    // and shows a fresh one (analysisKind, the source and the origin are already set).
    void openAnalysis();
    // Print > Verbatim > Comments and Open Ended after their guards (verbatimComments and
    // verbatimOpenEnded are set): the verbatim print dialog, then the report.
    void printVerbatim();
    // The text import's bad-record report, shown modally in a window of its own.
    void showBadRecordReport(const std::string& caption, const std::string& text);
    // Drops every window without running its handlers (end of the program's state).
    void destroyWindows();

    // Print dialogs as the run and the output chooser show them: modal, then unloaded; true on OK.
    bool showFrequencyPrintDialog(const FrequencyPrintSetup& setup);
    bool showTablePrintDialog();
    // The chart's print options, shown modally; `chartWindow` is where it centres itself at its
    // first showing. True on OK; graphDestination and graphPrintStyle hold the choice (also after
    // Cancel, as far as the user clicked).
    bool showPrintGraph(const forms::Form* chartWindow);

private:
    class PreviewAdapter;
    std::unique_ptr<PreviewAdapter> preview_;
    // The program's print fields into the print settings before a print dialog, and back after.
    void beforePrintDialog();
    void afterPrintDialog();
};

// Shows the output chooser DispAnal (the preview and chart windows call it when they close while
// an analysis is in force).
void showOutputChooser(AnalysisWindows& windows);

}  // namespace tabulon
