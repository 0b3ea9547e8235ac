/*
 * Turns a printer's sheet and printable area into margins, print edges and a line count, working
 * in preview units and printer twips. The steps pass their results through the fields of one
 * PrintSettings, so their order counts: clamping reads the limits, the printable size reads the
 * clamped margins, and the edges read the minimum margins and the printable height. The preview
 * size is not stored but derived again from the printer in each step. The symbol font search and
 * the range number parser stand apart from this chain.
 */
#include "interview/printout/print_settings.h"

#include <cmath>
#include <limits>

#include "platform/basic/basic.h"
#include "platform/print/printer.h"

namespace vantrel {

namespace {

constexpr double TwipsPerUnit = 14.4;   // 1440 twips per inch / 100 units per inch

// Sheet sizes never below one twip, so that no ratio divides by zero.
double sheetWidth(const print::Printer& p) { return std::max(1, p.width()); }
double sheetHeight(const print::Printer& p) { return std::max(1, p.height()); }

std::string inchLabel(double inchesTimes100) {
    return basic::strDouble(basic::intFloor(inchesTimes100) / 100) + "\"";
}

}  // namespace

// A sheet of 12240 by 15840 twips gives 850 by 1100 units.
PreviewSize previewSize(const print::Printer& printer) {
    return {sheetWidth(printer) / TwipsPerUnit, sheetHeight(printer) / TwipsPerUnit};
}

void computeMarginLimits(PrintSettings& s, const print::Printer& printer) {
    const PreviewSize p = previewSize(printer);
    // The band is half of what the printable area lacks of the sheet, as if both sides had the
    // same border. With a sheet height of 15840 and a scaleHeight of 15264 it is 20 units, so
    // minMarginTop becomes 21 and maxBottomEdge 1079.
    const double bandTop = (1 - printer.scaleHeight() / sheetHeight(printer)) / 2 * p.height;
    const double bandLeft = (1 - printer.scaleWidth() / sheetWidth(printer)) / 2 * p.width;
    s.minMarginTop = static_cast<float>(basic::intFloor((bandTop + 5) / 10) * 10 + 1);
    s.minMarginLeft = static_cast<float>(basic::intFloor((bandLeft + 5) / 10) * 10 + 1);
    s.maxBottomEdge = static_cast<float>(p.height - s.minMarginTop);
    s.maxRightEdge = static_cast<float>(p.width - s.minMarginLeft);
}

void computeMarginLimitsToATenth(PrintSettings& s, const print::Printer& printer) {
    const PreviewSize p = previewSize(printer);
    const double bandTop = (1 - printer.scaleHeight() / sheetHeight(printer)) / 2 * p.height;
    const double bandLeft = (1 - printer.scaleWidth() / sheetWidth(printer)) / 2 * p.width;
    // A band of 16.67 gives 16.6 here, where computeMarginLimits gives 21.
    s.minMarginTop = static_cast<float>(basic::intFloor(10 * bandTop) / 10);
    s.minMarginLeft = static_cast<float>(basic::intFloor(10 * bandLeft) / 10);
    s.maxBottomEdge = static_cast<float>(p.height - s.minMarginTop);
    s.maxRightEdge = static_cast<float>(p.width - s.minMarginLeft);
}

void applyFirstUseMargins(PrintSettings& s, const print::Printer& printer) {
    // Once the flag is cleared, later calls keep the margins chosen meanwhile.
    if (!s.resetPrintMargins) return;
    const PreviewSize p = previewSize(printer);
    s.marginTop = 100;
    s.marginLeft = 75;
    // The right and bottom margins are stored as lines measured from the left and top edge, hence
    // the subtraction.
    s.marginRightEdge = p.width - 75;
    s.marginBottomEdge = p.height - 50;
    s.resetPrintMargins = false;
}

void clampMargins(PrintSettings& s, const print::Printer& printer) {
    const PreviewSize p = previewSize(printer);
    if (s.marginTop < s.minMarginTop) s.marginTop = s.minMarginTop;
    if (s.marginLeft < s.minMarginLeft) s.marginLeft = s.minMarginLeft;
    // Zero has to be caught here, otherwise the two-thirds check below would pull an unset line up
    // to two thirds of the sheet.
    if (s.marginBottomEdge == 0 || s.marginBottomEdge > s.maxBottomEdge) s.marginBottomEdge = s.maxBottomEdge;
    if (s.marginRightEdge == 0 || s.marginRightEdge > s.maxRightEdge) s.marginRightEdge = s.maxRightEdge;
    // The thirds come last and win over the limits. On a sheet of 1100 units the top stays at or
    // above 366.7 and the bottom at or below 733.3, so the two lines cannot cross and the
    // printable size stays positive.
    if (s.marginTop > p.height / 3) s.marginTop = p.height / 3;
    if (s.marginLeft > p.width / 3) s.marginLeft = p.width / 3;
    if (s.marginBottomEdge < p.height / 3 * 2) s.marginBottomEdge = p.height / 3 * 2;
    if (s.marginRightEdge < p.width / 3 * 2) s.marginRightEdge = p.width / 3 * 2;
}

void computePrintableSize(PrintSettings& s, const print::Printer& printer) {
    const PreviewSize p = previewSize(printer);
    // A top of 100 and a bottom line of 1050 on a sheet of 15840 twips (1100 units) leave 13680
    // twips.
    s.printableHeight = static_cast<float>(sheetHeight(printer) * (s.marginBottomEdge - s.marginTop) / p.height);
    s.printableWidth = static_cast<float>(sheetWidth(printer) * (s.marginRightEdge - s.marginLeft) / p.width);
}

std::string marginTopLabel(const PrintSettings& s, const print::Printer& printer) {
    const PreviewSize p = previewSize(printer);
    // The sheet height cancels out, so the label shows marginTop itself in inches: 100 units read
    // as 1 inch.
    return inchLabel(sheetHeight(printer) * (s.marginTop / p.height) / TwipsPerUnit);
}

std::string marginLeftLabel(const PrintSettings& s, const print::Printer& printer) {
    const PreviewSize p = previewSize(printer);
    return inchLabel(sheetWidth(printer) * (s.marginLeft / p.width) / TwipsPerUnit);
}

std::string marginBottomLabel(const PrintSettings& s, const print::Printer& printer) {
    const PreviewSize p = previewSize(printer);
    return inchLabel(sheetHeight(printer) * ((p.height - s.marginBottomEdge) / p.height) / TwipsPerUnit);
}

std::string marginRightLabel(const PrintSettings& s, const print::Printer& printer) {
    const PreviewSize p = previewSize(printer);
    return inchLabel(sheetWidth(printer) * ((p.width - s.marginRightEdge) / p.width) / TwipsPerUnit);
}

int16_t computeLinesPerPage(const PrintSettings& s, print::Printer& printer) {
    // The height is measured in the font the printer has at this moment, so the font must be
    // chosen first. A printable height of 13680 and a text height of 240 give 13680 / 240.5, cut
    // to 56 lines; the added half also keeps a zero text height from dividing by zero.
    const double lines = basic::intFloor(s.printableHeight / (printer.textHeight(textSample) + 0.5));
    // The negated test also catches NaN, which would otherwise reach the cast.
    if (!(lines < 32767)) return 32767;
    if (lines < -32768) return -32768;
    return static_cast<int16_t>(lines);
}

void computePrintEdges(PrintSettings& s, print::Printer& printer) {
    const PreviewSize p = previewSize(printer);
    const double h = sheetHeight(printer);
    const double w = sheetWidth(printer);
    // Reads printableHeight, so computePrintableSize must have run for the current margins.
    s.linesPerPage = computeLinesPerPage(s, printer);
    // Each margin in printer twips, less the printer's own border (the top and left border
    // stand for the bottom and right as well).
    s.printTop = h * s.marginTop / p.height - s.minMarginTop * TwipsPerUnit;
    // With a bottom line of 1050 on 1100 units and minMarginTop 21, this is 720 - 302.4 = 417.6
    // twips.
    s.printBottom = h * (p.height - s.marginBottomEdge) / p.height - s.minMarginTop * TwipsPerUnit;
    s.printLeft = w * s.marginLeft / p.width - s.minMarginLeft * TwipsPerUnit;
    s.printRight = w * (p.width - s.marginRightEdge) / p.width - s.minMarginLeft * TwipsPerUnit;
}

std::string symbolFontOf(const print::Printer& printer) {
    bool monotype = false, wingdings = false;
    // The whole list is read before choosing, so the order of the fonts does not matter; names
    // must match exactly.
    for (const std::string& name : printer.fontList()) {
        monotype = monotype || name == "Monotype Sorts";
        wingdings = wingdings || name == "Wingdings";
    }
    return monotype ? "Monotype Sorts" : wingdings ? "Wingdings" : "";
}

namespace {

// The margins as the dialog's Load and OK leave them: limits, first-use margins, clamping, the
// printable size and the print edges.
void settleMargins(PrintSettings& s, print::Printer& printer) {
    computeMarginLimits(s, printer);
    // Comes before clamping so that the first-use margins too are held to this printer's limits.
    applyFirstUseMargins(s, printer);
    clampMargins(s, printer);
    computePrintableSize(s, printer);
    computePrintEdges(s, printer);
}

}  // namespace

MarginArea marginArea(const PrintSettings& s, print::Printer& printer) {
    // The copy also keeps resetPrintMargins as it was in s, so a chart printed first does not use
    // up the first-use margins.
    PrintSettings settled = s;
    settleMargins(settled, printer);
    return {settled.printLeft, settled.printTop, settled.printableWidth, settled.printableHeight};
}

void preparePrintSettings(PrintSettings& s, print::Printer& printer, int32_t questionCount) {
    s.printSymbolFont = symbolFontOf(printer);
    s.fromQuestion = 1;
    s.toQuestion = questionCount;
    settleMargins(s, printer);
}

RangeNumber readRangeNumber(const std::string& text, int bits) {
    const double lo = bits <= 16 ? std::numeric_limits<int16_t>::min() : std::numeric_limits<int32_t>::min();
    const double hi = bits <= 16 ? std::numeric_limits<int16_t>::max() : std::numeric_limits<int32_t>::max();
    RangeNumber r;
    double v = 0;
    try {
        // Rounding comes before the range check: at 16 bits 32767.4 fits as 32767, 32767.5 becomes
        // 32768 and is too large, and -32768.5 becomes -32768 and fits.
        v = basic::roundHalfEven(basic::val(text));
    } catch (const basic::BasicError&) {
        // A number beyond the Double range: its sign is the first character after the blanks.
        const std::string t = basic::ltrim(text);
        r.fits = false;
        r.tooLarge = t.empty() || t[0] != '-';
        return r;
    }
    if (v > hi || v < lo) {
        r.fits = false;
        r.tooLarge = v > hi;
        return r;
    }
    r.value = static_cast<int32_t>(v);
    return r;
}

}  // namespace vantrel
