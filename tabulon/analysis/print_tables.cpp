/*
 * Asks for the font, size and lines per page of the printed tables and shows the paper width they
 * need beside the width available. The choices form a chain: picking a font refills the sizes, and
 * picking a size measures the page on the report printer and refills the line counts. Each handler
 * writes its result to the shared print settings at once. OK adds the address choice and marks the
 * dialog accepted, while Cancel only marks it as not accepted.
 */
#include "tabulon/analysis/print_tables.h"

#include <cmath>

#include "core/file_error.h"
#include "platform/basic/basic.h"
#include "platform/print/printer.h"
#include "tabulon/analysis/table_layouts.h"

namespace tabulon {

namespace {
constexpr double DesignWidth = 4725;
constexpr double DesignHeight = 2115;
}  // namespace

// There are 1440 twips to an inch, and the result is cut down to hundredths, not rounded: 12000
// twips are 8.333 inches and give 8.33, and 11519 give 7.99.
std::string inchesText(double twips) { return basic::generalDouble(basic::intFloor(twips / 1440 * 100) / 100); }

PrintTables::PrintTables(forms::Host& host, AnalysisWindows& windows)
    : forms::Form(host, "PrintTables"),
      labelFontName(*this, "labelFontName"),
      comboBoxFontName(*this, "comboBoxFontName"),
      labelFontSize(*this, "labelFontSize"),
      comboBoxFontSize(*this, "comboBoxFontSize"),
      labelLinesPerPage(*this, "labelLinesPerPage"),
      comboBoxLinesPerPage(*this, "comboBoxLinesPerPage"),
      labelWidthRequired(*this, "labelWidthRequired"),
      labelPaperWidthRequired(*this, "labelPaperWidthRequired"),
      labelWidthAvailable(*this, "labelWidthAvailable"),
      labelPaperWidthAvailabe(*this, "labelPaperWidthAvailabe"),
      checkBoxPrintAddress(*this, "checkBoxPrintAddress"),
      buttonPrintOk(*this, "buttonPrintOk"),
      buttonPrintCancel(*this, "buttonPrintCancel"),
      w_(windows) {
    setCaption("Print Analysis");
    core::useHelpPage(*this, core::Program::Tabulon);
    setBorderStyle(forms::BorderStyle::FixedDialog);
    forms::Font bold;
    bold.bold = true;
    setFont(bold);
    setClientSize(DesignWidth, DesignHeight);

    labelFontName.setCaption("Selected Font Name");
    labelFontName.move(120, 60, 2400, 255);
    comboBoxFontName.setStyle(forms::ComboStyle::DropDownList);
    // Sorting means that a font's place in the list can differ from its place in the printer's own
    // list, so Form_Load looks for the stored name in the filled list.
    comboBoxFontName.setSorted(true);
    comboBoxFontName.move(120, 315, 2400, 315);
    labelFontSize.setCaption("Font Size");
    labelFontSize.move(2640, 60, 900, 255);
    comboBoxFontSize.setStyle(forms::ComboStyle::DropDownList);
    comboBoxFontSize.move(2640, 315, 900, 315);
    labelLinesPerPage.setCaption("Lines/Page");
    labelLinesPerPage.move(3660, 60, 945, 255);
    comboBoxLinesPerPage.setStyle(forms::ComboStyle::DropDownList);
    comboBoxLinesPerPage.move(3660, 315, 945, 315);

    labelWidthRequired.setCaption("Paper Width Required:");
    labelWidthRequired.move(120, 825, 2040, 255);
    labelWidthAvailable.setCaption("Paper Width Available:");
    labelWidthAvailable.move(120, 1215, 2040, 255);
    for (forms::Label* l : {&labelPaperWidthRequired, &labelPaperWidthAvailabe}) {
        l->setBorderStyle(forms::ControlBorder::FixedSingle);
        l->setAlignment(forms::Alignment::Center);
        l->setBackColor(forms::colors::WindowBackground);
    }
    labelPaperWidthRequired.move(2220, 795, 780, 300);
    labelPaperWidthAvailabe.move(2220, 1185, 780, 300);

    checkBoxPrintAddress.setCaption("Print Company Address");
    checkBoxPrintAddress.move(120, 1650, 2880, 285);
    checkBoxPrintAddress.setValue(forms::CheckBox::Checked);

    buttonPrintOk.setCaption("&OK");
    buttonPrintOk.setDefault(true);
    buttonPrintOk.move(3240, 825, 1365, 420);
    buttonPrintCancel.setCaption("&Cancel");
    buttonPrintCancel.setCancel(true);   // Escape presses it
    buttonPrintCancel.move(3240, 1410, 1365, 420);

    onLoad = [this] { Form_Load(); };
    onPaint = [this] { Form_Paint(); };
    comboBoxFontName.onClick = [this] { comboBoxFontName_Click(); };
    comboBoxFontSize.onClick = [this] { comboBoxFontSize_Click(); };
    comboBoxLinesPerPage.onClick = [this] { comboBoxLinesPerPage_Click(); };
    buttonPrintOk.onClick = [this] { buttonPrintOk_Click(); };
    buttonPrintCancel.onClick = [this] { buttonPrintCancel_Click(); };
}

void PrintTables::Form_Load() {
    // Cleared on loading, so that leaving the dialog in any way but OK counts as not accepted.
    w_.printSettings.printDialogAccepted = 0;
    print::Printer& p = w_.reportPrinter();
    comboBoxFontName.clear();
    try {
        for (const std::string& name : p.fontList()) comboBoxFontName.addItem(name);
    } catch (const basic::BasicError&) {
        // A printer that cannot list its fonts leaves the list empty; Cancel still leaves.
    }
    // Stays -1 if the stored font is not offered by this printer.
    int match = -1;
    for (int i = 0; i < comboBoxFontName.listCount(); ++i)
        if (comboBoxFontName.list(i) == w_.printSettings.printFontName) {
            match = i;
            break;
        }
    if (match >= 0) w_.printSettings.printFontIndex = match;
    // Agrees with the box, which the constructor ticks; OK stores the box's final state.
    w_.printSettings.includeReturnAddress = 1;
    // Falls back to the first font when the stored one is missing. An empty list has no valid
    // index, so nothing is selected.
    if (comboBoxFontName.listCount() > 0) comboBoxFontName.setListIndex(match >= 0 ? match : 0);
    core::placeOverMainWindow(*this, w_.owner);
}

// Once the window is drawn, whatever pointer was showing during loading gives way to the normal
// one.
void PrintTables::Form_Paint() { host().setPointer(forms::Pointer::Default); }

void PrintTables::comboBoxFontName_Click() {
    print::Printer& p = w_.reportPrinter();
    const std::string chosen = comboBoxFontName.text();
    w_.printSettings.printFontName = chosen;
    // Emptied before the printer is asked, so that sizes of the previous font do not remain when
    // the new one is refused.
    comboBoxFontSize.clear();
    try {
        // The font must be set first, because the sizes are then asked of the printer with that
        // font in force.
        p.setFontName(chosen);
        for (int size : print::sizeList(p, 4, 18)) comboBoxFontSize.addItem(std::to_string(size));
    } catch (const basic::BasicError&) {
        // A font the printer refuses offers no sizes: the settings keep their earlier values.
    }
    const int sizes = comboBoxFontSize.listCount();
    // Index 7 is the eighth entry and exists only if there are more than 7 sizes; a shorter list
    // starts at its first. In a list running 4, 5, 6 and so on, the eighth entry would be 11.
    if (sizes > 0) comboBoxFontSize.setListIndex(sizes > 7 ? 7 : 0);
}

void PrintTables::comboBoxFontSize_Click() {
    print::Printer& p = w_.reportPrinter();
    vantrel::PrintSettings& ps = w_.printSettings;
    const float size = static_cast<float>(basic::val(comboBoxFontSize.text()));
    try {
        // Everything below measures with the printer's current font, so the size has to be set
        // first. If it is refused, the settings and captions stay as they were.
        p.setFontSize(size);
    } catch (const basic::BasicError&) {
        return;
    }
    ps.printFontSize = size;
    // Without a result from the layout, the caption keeps its earlier text.
    if (const std::optional<double> required = layoutTableColumns(w_.state, p))
        labelPaperWidthRequired.setCaption(inchesText(*required));
    labelPaperWidthAvailabe.setCaption(inchesText(p.scaleWidth()));
    ps.printableWidth = static_cast<float>(p.scaleWidth());
    // The extra 0.5 is part of every line's height. With a text height of 239.5 and a page height
    // of 15000, 15000 / 240 = 62.5, so 62 whole lines fit.
    const double lineHeight = p.textHeight(vantrel::textSample) + 0.5;
    const double fit = basic::intFloor(p.scaleHeight() / lineHeight);
    // At least one line is kept even if the page is lower than a line, and the upper limit is the
    // largest value an int16_t holds.
    ps.linesPerPage = static_cast<int16_t>(std::clamp(fit, 1.0, 32767.0));
    comboBoxLinesPerPage.clear();
    // Offers the number that fits and the ten below it, for example 52 to 62. The last entry, the
    // full page, is selected.
    for (int n = ps.linesPerPage - 10; n <= ps.linesPerPage; ++n) comboBoxLinesPerPage.addItem(std::to_string(n));
    comboBoxLinesPerPage.setListIndex(comboBoxLinesPerPage.listCount() - 1);
}

void PrintTables::comboBoxLinesPerPage_Click() {
    const double lines = basic::roundHalfEven(basic::val(comboBoxLinesPerPage.text()));
    // Limited before the cast, because converting a double outside the range of int16_t is
    // undefined in C++.
    w_.printSettings.linesPerPage = static_cast<int16_t>(std::clamp(lines, -32768.0, 32767.0));
}

void PrintTables::buttonPrintOk_Click() {
    w_.printSettings.includeReturnAddress = static_cast<int16_t>(checkBoxPrintAddress.value());
    // Set before hide(), so that the answer is ready when the caller goes on.
    w_.printSettings.printDialogAccepted = -1;
    hide();
}

void PrintTables::buttonPrintCancel_Click() {
    w_.printSettings.printDialogAccepted = 0;
    hide();
}

}  // namespace tabulon
