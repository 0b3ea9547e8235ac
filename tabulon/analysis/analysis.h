#pragma once
// The set-up window of the fixed-choice analyses ("Browse Analysis"): the kind, the questions the
// kind can tabulate, the picked questions in order (with the interval count of each multi-field
// question), the percent base, and the three start buttons that choose the output: preview,
// chart or printed report. Modeless; the main window is hidden while it is open.
#include <cstdint>

#include "platform/forms/forms.h"
#include "tabulon/analysis/analysis_windows.h"

namespace tabulon {

// The questions a kind lists, in question order (Frequency: every one of them is selected).
bool questionEligible(int16_t kind, int16_t questionType, int16_t fieldType);
// The interval count proposed for a multi-field question of values min..max.
std::string proposedIntervalCount(double minValue, double maxValue);

class Analysis : public forms::Form {
public:
    Analysis(forms::Host& host, AnalysisWindows& windows);

    forms::Frame frameAnalysisType;
    forms::ControlArray<forms::OptionButton> radioButtonAnalysis;   // 1, 2, 3, 5, 6: the kind
    forms::Frame frameQuestionSelection;
    forms::ListBox listBoxQuestionsSelected;
    forms::CommandButton buttonSelectQuestion;
    forms::CommandButton buttonShowQuestion;
    forms::CommandButton buttonClearQSelected;
    forms::Frame frameHierarchyBC;
    forms::ControlArray<forms::Label> labelSelected;         // 1..5
    forms::ControlArray<forms::TextBox> textBoxQQInterval;   // 1..5
    forms::Label labelQuestionPrimary;
    forms::Label labelQuestionSecondary;
    forms::Label labelQuestionTertiary;
    forms::Frame frameHierarchyFQ;
    forms::Label labelFrequecy;
    forms::Frame framePercent;
    forms::ControlArray<forms::OptionButton> radioButtonPercent;   // 0 eligible, 1 answered
    forms::Frame frameAnalysis;
    forms::ControlArray<forms::CommandButton> buttonDoAnalysis;    // 0 preview, 1 chart, 2 print
    forms::CommandButton buttonClose;

    // ---- event handlers ----
    void Form_Load();
    void Form_Paint();
    void Form_Activate();
    void Form_Unload(bool& cancel);
    void radioButtonAnalysis_Click(int kind);
    void buttonSelectQuestion_Click();
    void listBoxQuestionsSelected_DblClick();
    void labelSelected_Change(int index);
    void buttonClearQSelected_Click();
    void textBoxQQInterval_Change(int index);
    void radioButtonPercent_Click(int index);
    void buttonShowQuestion_Click();
    void buttonDoAnalysis_Click(int index);
    void buttonClose_Click();

private:
    void resetSelections();
    void fillQuestionList(int16_t kind);
    std::vector<int16_t>& selected();

    AnalysisWindows& w_;

    // The steps of building the window.
    void layoutAnalysisTypes();
    void layoutQuestionSelection();
    void layoutHierarchyFrames();
    void layoutPercentAndOutputs();
    void connectEvents();
};

}  // namespace tabulon
