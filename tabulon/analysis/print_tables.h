#pragma once
// "Print Analysis": the options of the printed banner, cross table, ranking and multi-field
// tables. The printer font and size (the table's columns are laid out at once in that font, and
// its width shown against the paper's), the lines per page and the company address. Modal; OK
// and Cancel set printDialogAccepted and hide it, the caller unloads it.
#include "platform/forms/forms.h"
#include "tabulon/analysis/analysis_windows.h"

namespace tabulon {

class PrintTables : public forms::Form {
public:
    PrintTables(forms::Host& host, AnalysisWindows& windows);

    forms::Label labelFontName;
    forms::ComboBox comboBoxFontName;
    forms::Label labelFontSize;
    forms::ComboBox comboBoxFontSize;
    forms::Label labelLinesPerPage;
    forms::ComboBox comboBoxLinesPerPage;
    forms::Label labelWidthRequired;
    forms::Label labelPaperWidthRequired;
    forms::Label labelWidthAvailable;
    forms::Label labelPaperWidthAvailabe;
    forms::CheckBox checkBoxPrintAddress;
    forms::CommandButton buttonPrintOk;
    forms::CommandButton buttonPrintCancel;

    // ---- event handlers ----
    void Form_Load();
    void Form_Paint();
    void comboBoxFontName_Click();
    void comboBoxFontSize_Click();
    void comboBoxLinesPerPage_Click();
    void buttonPrintOk_Click();
    void buttonPrintCancel_Click();

private:
    AnalysisWindows& w_;
};

// Inches to two decimals, cut: Int(w / 1440 * 100) / 100 in general form.
std::string inchesText(double twips);

}  // namespace tabulon
