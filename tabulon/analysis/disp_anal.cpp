/*
 * Lets the user output the counts of a finished analysis again and choose the percent base
 * beforehand. While the chooser is open the set-up window is hidden; unloading the chooser brings
 * it back. The output buttons pass their index to outputAnalysisAgain, which resets the table
 * positions, closes the chooser and then calls the matching output callback. The shared
 * AnalysisState carries the percent base, the positions and the output code to those callbacks.
 * Finished calls finishAnalysis instead, after which there is nothing left to output.
 */
#include "tabulon/analysis/disp_anal.h"

#include "core/file_error.h"
#include "tabulon/analysis/analysis_run.h"

namespace tabulon {

namespace {
constexpr double DesignWidth = 3405;
constexpr double DesignHeight = 3630;
}  // namespace

// The handlers capture this and are attached last, after the controls have their captions and
// places.
DispAnal::DispAnal(forms::Host& host, AnalysisWindows& windows)
    : forms::Form(host, "DispAnal"),
      framePercent(*this, "framePercent"),
      radioButtonPercent(framePercent, "radioButtonPercent", 0, 1),
      buttonDoAnalysis(framePercent, "buttonDoAnalysis", 0, 2),
      buttonCancel(framePercent, "buttonCancel"),
      w_(windows) {
    setCaption("For This Analysis");
    core::useHelpPage(*this, core::Program::Tabulon);
    setBorderStyle(forms::BorderStyle::FixedDialog);
    forms::Font bold;
    bold.bold = true;
    setFont(bold);
    setClientSize(DesignWidth, DesignHeight);

    framePercent.setCaption("Calculate Reported Percents Using");
    framePercent.move(90, 60, 3225, 3480);
    radioButtonPercent(0).setCaption("Eligible Repondents per Question");
    radioButtonPercent(0).move(120, 300, 3000, 285);
    radioButtonPercent(1).setCaption("Only Respondents that answered");
    radioButtonPercent(1).move(120, 630, 3000, 285);
    // The button index is the output code, not the place on screen: chart (1) stands above preview
    // (0) and print (2).
    buttonDoAnalysis(1).setCaption("&Graph");
    buttonDoAnalysis(1).move(600, 1080, 2025, 435);
    buttonDoAnalysis(0).setCaption("Pre&view");
    buttonDoAnalysis(0).move(600, 1635, 2025, 435);
    buttonDoAnalysis(2).setCaption("&Print");
    buttonDoAnalysis(2).move(600, 2190, 2025, 435);
    buttonCancel.setCaption("&Finished");
    buttonCancel.setCancel(true);   // the one way out: Escape presses it
    buttonCancel.move(600, 2820, 2025, 435);

    onLoad = [this] { Form_Load(); };
    onUnload = [this](bool& cancel) { Form_Unload(cancel); };
    radioButtonPercent.onClick = [this](int i) { radioButtonPercent_Click(i); };
    buttonDoAnalysis.onClick = [this](int i) { buttonDoAnalysis_Click(i); };
    buttonCancel.onClick = [this] { buttonCancel_Click(); };
}

// Any percentOfEligible other than -1 selects the second option. The window is centred over the
// set-up window if there is one, else over the main window, else on the screen.
void DispAnal::Form_Load() {
    radioButtonPercent(w_.state.percentOfEligible == -1 ? 0 : 1).setValue(true);
    host().doEvents();
    forms::Form* setup = w_.setupWindow();
    if (setup) setup->hide();
    host().doEvents();
    if (setup)
        centerOver(*setup);
    else if (forms::Form* main = w_.owner.mainWindow ? w_.owner.mainWindow() : nullptr)
        centerOver(*main);
    else
        centerOnScreen();
}

// Runs on every way out, so the set-up window also returns when an output button closes the
// chooser.
void DispAnal::Form_Unload(bool& /*cancel*/) {
    if (forms::Form* setup = w_.setupWindow()) setup->show();
}

// Reads the first option instead of the index, as the two exclude each other. Only the percent
// base changes; the counts stay as they are.
void DispAnal::radioButtonPercent_Click(int /*index*/) {
    w_.state.percentOfEligible = radioButtonPercent(0).value() ? -1 : 0;
}

// The analysis is ended before the window unloads, so the set-up window reappears with no analysis
// in force.
void DispAnal::buttonCancel_Click() {
    w_.state.finishAnalysis();
    unload();
}

void DispAnal::buttonDoAnalysis_Click(int index) { outputAnalysisAgain(w_, index); }

// Works only through the shared windows and state, not through members of the chooser, because it
// unloads that window midway. An output callback that is not set is passed over without a message.
void outputAnalysisAgain(AnalysisWindows& w, int output) {
    AnalysisState& st = w.state;
    forms::Host& host = w.host;
    host.setPointer(forms::Pointer::Hourglass);
    // The chart builder may have raised a one-category count: each question's own count again.
    if (w.survey.analysisSource == 1)
        for (int i = 1; i <= st.selectedCount; ++i) {
            // Both lists are checked, since the question number indexes each of them and their
            // lengths may differ.
            const int q = st.questionAt(i);
            if (q > 0 && static_cast<std::size_t>(q) < st.categoryCounts.size() &&
                static_cast<std::size_t>(q) < w.survey.tables.answerCounts.size())
                st.categoryCounts[static_cast<std::size_t>(q)] = w.survey.tables.answerCounts[static_cast<std::size_t>(q)];
        }
    // Positions follow from the number of selected questions. A cross table of two gets row 1,
    // column 2 and layer 0, where 0 means no such question; a banner never gets a layer.
    switch (st.analysisKind) {
        case KindBanner:
        case KindCrossTable:
            st.crossedAnalysis = -1;
            st.rowQuestionIndex = 1;
            st.columnQuestionIndex = st.selectedCount > 1 ? 2 : 0;
            st.layerQuestionIndex = st.analysisKind == KindCrossTable && st.selectedCount > 2 ? 3 : 0;
            break;
        case KindFrequency:
            st.crossedAnalysis = 0;
            st.rowQuestionIndex = 1;
            st.columnQuestionIndex = 0;
            st.layerQuestionIndex = 0;
            break;
        default:
            break;   // ranking and multi-field keep the positions of their start
    }
    st.analysisActive = 1;
    st.analysisOutput = static_cast<int16_t>(output);
    host.doEvents();
    w.DispAnal.unload();   // shows the set-up window again
    host.doEvents();
    // Restored before the early return below, so the hourglass cannot stay on when the counts are
    // gone.
    host.setPointer(forms::Pointer::Default);
    if (st.countsGone()) return;   // the survey was closed or reset in one of those passes

    switch (output) {
        case OutputPreview:
            // Needed before a fresh preview. The preview window's More button calls
            // previewAnalysisReport without this step, to go on with the same preview.
            st.startNewPreview();
            if (st.outputs.previewAnalysisReport) st.outputs.previewAnalysisReport();
            break;
        case OutputChart:
            if (st.outputs.showGraph) st.outputs.showGraph();
            break;
        case OutputPrint: {
            const bool frequency = st.analysisKind == KindFrequency;
            // When the dialog returns false nothing is printed, and the chooser stays closed
            // because it was unloaded above.
            if (askPrintOptions(st, frequency)) {
                host.setPointer(forms::Pointer::Hourglass);
                host.doEvents();
                if (frequency) {
                    if (st.outputs.printFrequencyReport) st.outputs.printFrequencyReport();
                } else if (st.outputs.printAnalysisTables) {
                    st.outputs.printAnalysisTables();
                }
            }
            host.setPointer(forms::Pointer::Default);
            break;
        }
        default:
            break;
    }
}

}  // namespace tabulon
