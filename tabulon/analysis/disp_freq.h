#pragma once
// The report preview window: a text report in a large scrollable box of fixed-pitch type, with
// Close, More... (the next part of an over-long analysis report) and a Copy menu. The analysis
// report shows it modeless, and closing it leads to the output chooser; the text import shows
// its bad-record report in a second instance of its own, modally, whose closing leads nowhere.
#include "platform/forms/forms.h"
#include "tabulon/analysis/analysis_windows.h"

namespace tabulon {

class DispFreq : public forms::Form {
public:
    // `importReport`: the bad-record report of a text import (no analysis behind it).
    DispFreq(forms::Host& host, AnalysisWindows& windows, bool importReport);

    forms::TextBox textBoxReportAnalysis;
    forms::CommandButton buttonDismiss;
    forms::CommandButton buttonMoreData;
    forms::Menu menuEdit;
    forms::Menu menuCopyText;
    forms::Menu menuCopyAll;

    bool importReport() const { return importReport_; }
    // Shows the analysis report modeless and hides the set-up window that started it.
    void showReport();

    // ---- event handlers ----
    void Form_Load();
    void Form_Resize();
    void Form_Unload(bool& cancel);
    void buttonDismiss_Click();
    void buttonMoreData_Click();
    void menuEdit_Click();
    void menuCopyText_Click();
    void menuCopyAll_Click();

private:
    void placeButtons();
    AnalysisWindows& w_;
    bool importReport_;
};

// The left edge of the two buttons for a report box of width `boxWidth` and a Close button of
// width `buttonWidth`.
double previewButtonLeft(double boxWidth, double buttonWidth);

}  // namespace tabulon
