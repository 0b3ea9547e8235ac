#pragma once
// "Graph Print Options": where a chart goes (printer or clipboard) and its print style. Shown
// modally before a chart is printed or copied; OK and Cancel only hide it, so it keeps the
// user's choices for the rest of the run.
//
//   if (windows.showPrintGraph(&chartWindow)) { ... graphDestination 5: print, 4: clipboard ... }
#include "platform/forms/forms.h"
#include "tabulon/analysis/analysis_windows.h"

namespace tabulon {

class PrintGraph : public forms::Form {
public:
    PrintGraph(forms::Host& host, AnalysisWindows& windows);

    forms::Frame frameGraphOptions;
    forms::ControlArray<forms::OptionButton> radioButtonGraphOption;   // 0..3: graphPrintStyle
    forms::Frame framePrintOptions;
    forms::ControlArray<forms::OptionButton> radioButtonDestination;   // 4 clipboard, 5 printer
    forms::CommandButton buttonPrintGraphOk;
    forms::CommandButton buttonPrintGraphCancel;

    // ---- event handlers ----
    void Form_Load();
    void radioButtonDestination_Click(int index);
    void radioButtonGraphOption_Click(int index);
    void buttonPrintGraphOk_Click();
    void buttonPrintGraphCancel_Click();

private:
    AnalysisWindows& w_;
};

}  // namespace tabulon
