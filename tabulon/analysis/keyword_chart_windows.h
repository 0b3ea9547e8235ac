#pragma once
// What the keyword analysis window (AnalOpen) and the chart window (GraphWIN) share with the
// rest of the analysis program: the analysis state, the program-wide settings they read and
// write, the windows themselves, and the hooks to windows that belong to other parts of the
// program (the question review window, the file-open dialog, the output chooser, the chart print
// options, the set-up window of the fixed-choice analyses). The program sets every hook; an
// unset hook leaves its command inert.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "interview/printout/print_settings.h"
#include "platform/forms/forms.h"
#include "tabulon/analysis/analysis_state.h"

namespace tabulon {

class AnalOpen;
class GraphWIN;

struct KeywordChartWindows {
    KeywordChartWindows(forms::Host& host, AnalysisState& analysis, int16_t& sortKeywords, int16_t& analysisOrigin,
                        int16_t& graphPrintStyle, int16_t& graphDestination);
    ~KeywordChartWindows();
    KeywordChartWindows(const KeywordChartWindows&) = delete;
    KeywordChartWindows& operator=(const KeywordChartWindows&) = delete;

    forms::Host& host;
    AnalysisState& analysis;
    int16_t& sortKeywords;        // "Sort the Keywords for Analysis"
    int16_t& analysisOrigin;      // 1 AnalOpen, 2 Analysis
    int16_t& graphPrintStyle;     // 0..3, set by the chart print options
    int16_t& graphDestination;    // 4 clipboard, 5 printer
    std::string workPath;         // the keyword file being saved
    // The program's print settings: a printed chart keeps their margins. Unset: the first-use
    // margins of the print dialogs.
    const vantrel::PrintSettings* printSettings = nullptr;

    struct Hooks {
        std::function<forms::Form*()> mainWindow;                  // placement; shown when AnalOpen unloads
        std::function<void(int16_t question)> showQuestion;         // Questions, show-only, modal
        std::function<std::optional<std::string>()> chooseKeywordFile;   // "Select a Keyword File", "*.Key"
        std::function<std::string()> surveyPath;                   // the open survey definition
        std::function<void()> runAnalysis;                         // the tabulation run
        std::function<void()> showOutputChooser;                   // DispAnal, modeless
        std::function<bool()> printGraphDialog;                    // PrintGraph: true when OK
        std::function<void(bool visible)> showSetupWindow;         // the `Analysis` window (origin 2)
    } hooks;

    forms::FormRef<tabulon::AnalOpen> AnalOpen;
    forms::FormRef<tabulon::GraphWIN> GraphWIN;

    // Hides or shows the set-up window the analysis came from (analysisOrigin 1 or 2).
    void setOriginVisible(bool visible);
};

}  // namespace tabulon
