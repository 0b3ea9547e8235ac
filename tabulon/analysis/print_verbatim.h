#pragma once
// The verbatim report's print dialog: the shared print-setup dialog (margins, printer font and
// size) with the report's own options: the survey's address, the questions whose texts are
// printed (open-ended mode) and a question whose answers group the texts. Modal; OK and Cancel
// set printDialogAccepted and hide it; the caller runs the report and then unloads it.
#include <cstdint>

#include "interview/printout/form_print_answers.h"
#include "platform/forms/forms.h"
#include "tabulon/analysis/analysis_windows.h"

namespace tabulon {

// The questions the grouping list offers: those whose stored answer is an answer number (single
// choice and rating scale).
bool groupsVerbatimTexts(int16_t questionType);
// The questions whose free texts the open-ended report can print: ranking, numeric fields,
// open-ended and dual scale, and single choice or check-all with an Other text.
bool hasVerbatimText(int16_t questionType, int16_t fieldLength);

class PrintVerbatim : public vantrel::formPrintAnswers {
public:
    PrintVerbatim(forms::Host& host, AnalysisWindows& windows);

    forms::Frame frameGrouping;
    forms::Label labelGrouping;
    forms::ComboBox comboBoxGrouping;
    forms::Frame frameQuestionsAvailable;
    forms::ListBox listBoxQuestionsAvailable;
    forms::Frame frameQuestionsSelected;
    forms::ListBox listBoxQuestionsSelected;
    forms::CommandButton buttonSelectQuestion;
    forms::CommandButton buttonShowQuestion;
    forms::CommandButton buttonClearSelected;

    // ---- event handlers of this dialog (the margins and fonts are the shared dialog's) ----
    void Form_Load();
    void buttonOK_Click();
    void buttonSelectQuestion_Click();
    void buttonShowQuestion_Click();
    void buttonClearSelected_Click();

    // The grouping question chosen (0: no grouping).
    int16_t groupingQuestion() const;

private:
    AnalysisWindows& w_;
};

}  // namespace tabulon
