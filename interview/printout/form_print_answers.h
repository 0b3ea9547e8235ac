#pragma once
// The print-setup dialog: the four page margins on a scaled picture of the sheet (one preview
// twip per hundredth of an inch), the printer font and size with a sample, the question range
// and two options. It sets the printer's font directly and leaves the margins, print edges,
// line count, range and options in the program's PrintSettings.
//
// The caller sets the caption, shows it modally, reads settings.printDialogAccepted and unloads
// it. The other programs' print dialogs reuse it through PrintSetupOptions.
#include <cstdint>
#include <string>

#include "core/formats/program.h"
#include "interview/printout/print_settings.h"
#include "platform/forms/forms.h"

namespace print { class Printer; }

namespace vantrel {

struct PrintSetupOptions {
    int32_t questionCount = 0;                 // questions of the open survey
    core::Program program = core::Program::Vantrel;   // help key of F1
    std::string addressCaption = "Include the Return Address on the Survey";
    std::string swapTextCaption = "Substitute the Keyword for Question Text";
    bool addressChecked = true;                // the address box at creation
    int rangeBits = 16;                        // integer width of the question range (16 or 32)
    bool rangeEnabled = true;                  // false: the range boxes are black and disabled
    bool rememberFontIndex = false;            // keep the font's list position in printFontIndex
    bool storeFontSize = false;                // keep the chosen size in printFontSize
    bool readOptionBoxes = true;               // OK stores the two option boxes
    bool resetBoldItalicOnFontChange = true;   // the font-name choice turns bold and italic off
    double previewReserve = 505;               // room under the preview when it is centred
    bool marginsToATenth = false;              // smallest margins: half the band cut to a tenth
    const forms::Form* owner = nullptr;        // centred over it; else over the screen
    print::Printer* printer = nullptr;         // nullptr: the host's printer

    // The interviewing program's dialog ("Print Answers").
    static PrintSetupOptions interviewing(int32_t questionCount);
};

class formPrintAnswers : public forms::Form {
public:
    formPrintAnswers(forms::Host& host, PrintSettings& settings, PrintSetupOptions options = {});
    ~formPrintAnswers() override;

    forms::Frame frameMargins;
    forms::PictureBox pictureBoxPaper;
    forms::VScrollBar scrollBarTop;
    forms::VScrollBar scrollBarBottom;
    forms::HScrollBar scrollBarLeft;
    forms::HScrollBar scrollBarRight;
    forms::Label labelMarginTop;
    forms::Label labelMarginLeft;
    forms::Label labelMarginRight;
    forms::Label labelMarginBottom;
    forms::CommandButton buttonOK;
    forms::CommandButton buttonCancel;
    forms::Frame frameOptions;
    forms::PictureBox pictureBoxSample;
    forms::ComboBox comboBoxFontName;
    forms::ComboBox comboBoxFontSize;
    forms::CheckBox checkBoxAddress;
    forms::CheckBox checkBoxSwapText;
    forms::Label labelPrintRange;
    forms::TextBox textBoxPrntstart;
    forms::Label labelTo;
    forms::TextBox textBoxPrntstop;

    // ---- event handlers ----
    void Form_Load();
    void Form_Paint();
    void scrollBarTop_Change();
    void scrollBarBottom_Change();
    void scrollBarLeft_Change();
    void scrollBarRight_Change();
    void comboBoxFontName_Click();
    void comboBoxFontSize_Click();
    void textBoxPrntstart_Change();
    void textBoxPrntstop_Change();
    void buttonOK_Click();
    void buttonCancel_Click();

    bool firstPaint() const { return firstPaint_; }
    const PrintSettings& settings() const { return settings_; }

private:
    print::Printer& printer() const;
    void invertHorizontal(double y);
    void invertVertical(double x);
    void writeMarginLabels();
    void setMarginBars(const PreviewSize& preview);
    void fillFontList();
    void showSample(const std::string& fontName);
    // Runs a printer step; a printer that fails is reported once (OK only) and the dialog goes on.
    template <class F> void guardedPrinterStep(F&& step);

    PrintSettings& settings_;
    PrintSetupOptions options_;
    bool firstPaint_ = true;
    bool fillingControls_ = false;
    bool printerErrorShown_ = false;
    bool sampleAvailable_ = true;

    // The steps of building the window.
    void layoutMarginsFrame();
    void layoutOptionsFrame();
    void connectEvents();
};

}  // namespace vantrel
