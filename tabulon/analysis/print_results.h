#pragma once
// "Print Frequency": the frequency report's print dialog. The shared print-setup dialog (margins
// on a paper preview, printer font and size, question range) with the report's own options: the
// return address, and the average and "top two box" line with, per question type, whether the
// top two are the first or the last two answers. Modal; the caller unloads it.
#include "interview/printout/form_print_answers.h"
#include "platform/forms/forms.h"
#include "tabulon/analysis/analysis_windows.h"

namespace tabulon {

class PrintResults : public vantrel::formPrintAnswers {
public:
    PrintResults(forms::Host& host, AnalysisWindows& windows);

    forms::CheckBox checkBoxTopTwo;
    forms::Frame frameTopTwoBox;
    forms::Label labelTopTwoTitle;
    forms::Label labelTopTwoSingle;
    forms::Label labelTopTwoRating;
    forms::Label labelTopTwoScroll;
    forms::Label labelTopTwoDual;
    forms::Frame frameSingle;
    forms::Frame frameRating;
    forms::Frame frameScroll;
    forms::Frame frameDual;
    forms::ControlArray<forms::OptionButton> radioButtonSingle;   // 1 first two, 2 last two
    forms::ControlArray<forms::OptionButton> radioButtonRating;
    forms::ControlArray<forms::OptionButton> radioButtonScroll;
    forms::ControlArray<forms::OptionButton> radioButtonDualSC;

    // ---- event handlers of this dialog (the others are the shared dialog's) ----
    void Form_Load();
    void buttonOK_Click();
    void checkBoxTopTwo_Click();

    // The caller's protocol before showing: caption, range, the top-two box and the four rows.
    void prepare(const FrequencyPrintSetup& setup);

private:
    AnalysisWindows& w_;
};

}  // namespace tabulon
