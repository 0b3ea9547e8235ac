#pragma once
// The output chooser "For This Analysis": after the preview or the chart window of an analysis
// was closed, it outputs the same counts again (preview, chart or printed report) without
// counting anew, after an optional change of the percent base; Finished ends the analysis and
// frees the count tables.
#include "platform/forms/forms.h"
#include "tabulon/analysis/analysis_windows.h"

namespace tabulon {

class DispAnal : public forms::Form {
public:
    DispAnal(forms::Host& host, AnalysisWindows& windows);

    forms::Frame framePercent;
    forms::ControlArray<forms::OptionButton> radioButtonPercent;   // 0 eligible, 1 answered
    forms::ControlArray<forms::CommandButton> buttonDoAnalysis;    // 0 preview, 1 chart, 2 print
    forms::CommandButton buttonCancel;                             // "&Finished"

    // ---- event handlers ----
    void Form_Load();
    void Form_Unload(bool& cancel);
    void radioButtonPercent_Click(int index);
    void buttonDoAnalysis_Click(int index);
    void buttonCancel_Click();

private:
    AnalysisWindows& w_;
};

// Outputs the analysis in force again from its count tables: 0 preview, 1 chart, 2 printed report
// (after its print dialog). The output chooser's buttons end in it.
void outputAnalysisAgain(AnalysisWindows& windows, int output);

}  // namespace tabulon
