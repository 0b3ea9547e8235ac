#pragma once
// The print settings a program keeps for the whole run: the margins chosen on the page preview
// (hundredths of an inch), the printer's printable sizes and edges in printer twips, the font,
// the question range and the options of the print-setup dialog. Each program owns one
// PrintSettings in its state object; the dialog fills it and the printouts read it.
//
// The functions below are the dialog's arithmetic on a printer, kept apart from the form so that
// every variant of the dialog (and a printout without a dialog) computes the same numbers.
#include <cstdint>
#include <string>

namespace print { class Printer; }

namespace vantrel {

// The text whose printed height gives the line height and whose width / 20 the average
// character width.
inline constexpr const char* textSample = "ABCDEFGHI abcdefghi0";

struct PrintSettings {
    // ---- margins on the preview (1 unit = 1/100 inch); 0 for the bottom and right = not set ----
    double marginTop = 0;
    double marginLeft = 0;
    double marginBottomEdge = 0;
    double marginRightEdge = 0;
    float minMarginTop = 0;
    float minMarginLeft = 0;
    float maxBottomEdge = 0;
    float maxRightEdge = 0;
    // True until the first showing of the dialog applies the first-use margins.
    bool resetPrintMargins = true;

    // ---- printer twips, from the edges of the printable area (set by OK) ----
    float printableHeight = 0;
    float printableWidth = 0;
    double printTop = 0;
    double printBottom = 0;
    double printLeft = 0;
    double printRight = 0;
    int16_t linesPerPage = 0;

    // ---- font ----
    std::string printFontName = "Arial";
    std::string printSymbolFont;        // "Monotype Sorts", "Wingdings" or empty
    int printFontIndex = 0;             // list position, for the variants that remember it
    float printFontSize = 0;            // chosen size, for the variants that keep it

    // ---- range and options ----
    int32_t fromQuestion = 1;
    int32_t toQuestion = 0;
    int16_t includeReturnAddress = 1;
    int16_t keywordForText = 0;
    int16_t printDialogAccepted = 0;    // -1 after OK, 0 after Cancel
};

// The preview's size in its units: the sheet in twips / 14.4.
struct PreviewSize {
    double width = 0;    // W
    double height = 0;   // H
};
PreviewSize previewSize(const print::Printer& printer);

// Smallest top and left margin and largest bottom and right line the printer's unprintable band
// allows (half the band rounded to the nearest 10, plus 1).
void computeMarginLimits(PrintSettings& s, const print::Printer& printer);
// The same limits with the smallest margins at half the band, cut to a tenth (the analysis
// program's verbatim print dialog).
void computeMarginLimitsToATenth(PrintSettings& s, const print::Printer& printer);
// First use (resetPrintMargins): 1 inch top, 0.75 inch left and right, 0.5 inch bottom.
void applyFirstUseMargins(PrintSettings& s, const print::Printer& printer);
// Brings the margins into the printer's limits and the preview's thirds.
void clampMargins(PrintSettings& s, const print::Printer& printer);
// printableHeight and printableWidth from the margins.
void computePrintableSize(PrintSettings& s, const print::Printer& printer);

// The margin labels: inches to two decimals (cut, not rounded), as " 1\"", " .75\"".
std::string marginTopLabel(const PrintSettings& s, const print::Printer& printer);
std::string marginLeftLabel(const PrintSettings& s, const print::Printer& printer);
std::string marginBottomLabel(const PrintSettings& s, const print::Printer& printer);
std::string marginRightLabel(const PrintSettings& s, const print::Printer& printer);

// Lines of the printer's current font that fit the printable height. Beyond the 16-bit range
// the count is held at 32767.
int16_t computeLinesPerPage(const PrintSettings& s, print::Printer& printer);
// What OK leaves for the printing code: linesPerPage with the font now chosen and the four
// print edges in printer twips (the margins less the printer's own border).
void computePrintEdges(PrintSettings& s, print::Printer& printer);

// The font of the answer marks among the printer's fonts: "Monotype Sorts", else "Wingdings",
// else none (empty).
std::string symbolFontOf(const print::Printer& printer);

// The part of the printable area inside the margins last chosen in a print dialog of the run, or
// the first-use margins when none has been shown: twips from the printable area's top left, for
// a printout that has no margins of its own (a chart). The settings themselves are not changed.
struct MarginArea {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};
MarginArea marginArea(const PrintSettings& s, print::Printer& printer);

// The whole setup without a dialog: limits, first-use margins, clamping, sizes and edges, with
// the range 1..questionCount and the printer's symbol font. For printing with the margins last chosen (or the defaults).
void preparePrintSettings(PrintSettings& s, print::Printer& printer, int32_t questionCount);

// A question number typed into a range box: the value rounded half to even. Nothing when the
// text holds a number that the range's integer width cannot hold (16 or 32 bits) or that lies
// beyond the Double range; `tooLarge` then tells its sign.
struct RangeNumber {
    bool fits = true;
    bool tooLarge = false;   // when it does not fit: above the range (else below it)
    int32_t value = 0;
};
RangeNumber readRangeNumber(const std::string& text, int bits);

}  // namespace vantrel
