#include <gtest/gtest.h>

#include <string>

#include "interview/printout/print_settings.h"
#include "platform/print/recording_printer.h"

namespace {

using vantrel::PrintSettings;

TEST(PrintSettings, LetterPaperFirstUse) {
    print::RecordingPrinter printer;   // letter, 300 twips unprintable on every side
    PrintSettings s;
    const vantrel::PreviewSize preview = vantrel::previewSize(printer);
    EXPECT_DOUBLE_EQ(preview.width, 850);
    EXPECT_DOUBLE_EQ(preview.height, 1100);

    vantrel::computeMarginLimits(s, printer);
    EXPECT_EQ(s.minMarginTop, 21);
    EXPECT_EQ(s.minMarginLeft, 21);
    EXPECT_EQ(s.maxBottomEdge, 1079);
    EXPECT_EQ(s.maxRightEdge, 829);

    vantrel::applyFirstUseMargins(s, printer);
    EXPECT_FALSE(s.resetPrintMargins);
    vantrel::clampMargins(s, printer);
    EXPECT_EQ(s.marginTop, 100);
    EXPECT_EQ(s.marginLeft, 75);
    EXPECT_EQ(s.marginBottomEdge, 1050);
    EXPECT_EQ(s.marginRightEdge, 775);

    EXPECT_EQ(vantrel::marginTopLabel(s, printer), " 1\"");
    EXPECT_EQ(vantrel::marginLeftLabel(s, printer), " .75\"");
    EXPECT_EQ(vantrel::marginBottomLabel(s, printer), " .5\"");
    EXPECT_EQ(vantrel::marginRightLabel(s, printer), " .75\"");

    vantrel::computePrintableSize(s, printer);
    EXPECT_FLOAT_EQ(s.printableHeight, 15840.0f * 950 / 1100);   // 13680
    EXPECT_FLOAT_EQ(s.printableWidth, 12240.0f * 700 / 850);     // 10080

    // OK: the margins in printer twips less the printer's border (21 units = 302.4 twips).
    vantrel::computePrintEdges(s, printer);
    EXPECT_NEAR(s.printTop, 1440 - 302.4, 1e-9);
    EXPECT_NEAR(s.printLeft, 1080 - 302.4, 1e-9);
    EXPECT_NEAR(s.printRight, 1080 - 302.4, 1e-9);
    EXPECT_NEAR(s.printBottom, 720 - 302.4, 1e-9);
    // 10 point in the recording printer: line height 240; Int(13680 / 240.5) = 56.
    EXPECT_EQ(s.linesPerPage, 56);
}

TEST(PrintSettings, LinesPerPageAddsHalfATwipToTheLineHeight) {
    print::RecordingPrinter printer;
    PrintSettings s;
    s.printableHeight = 2405;   // exactly 10 lines of 240.5
    EXPECT_EQ(vantrel::computeLinesPerPage(s, printer), 10);
    s.printableHeight = 2404.9f;
    EXPECT_EQ(vantrel::computeLinesPerPage(s, printer), 9);
}

TEST(PrintSettings, MarginsAreBroughtIntoRange) {
    print::RecordingPrinter printer;
    PrintSettings s;
    vantrel::computeMarginLimits(s, printer);
    s.resetPrintMargins = false;

    // Stored lines of 0 are not set: the largest allowed line.
    s.marginTop = 5;
    s.marginLeft = 0;
    s.marginBottomEdge = 0;
    s.marginRightEdge = 0;
    vantrel::clampMargins(s, printer);
    EXPECT_EQ(s.marginTop, 21);
    EXPECT_EQ(s.marginLeft, 21);
    EXPECT_EQ(s.marginBottomEdge, 1079);
    EXPECT_EQ(s.marginRightEdge, 829);

    // Beyond the printer's limits, and beyond a third of the page.
    s.marginTop = 500;
    s.marginLeft = 400;
    s.marginBottomEdge = 2000;
    s.marginRightEdge = 300;
    vantrel::clampMargins(s, printer);
    EXPECT_DOUBLE_EQ(s.marginTop, 1100.0 / 3);
    EXPECT_DOUBLE_EQ(s.marginLeft, 850.0 / 3);
    EXPECT_EQ(s.marginBottomEdge, 1079);
    EXPECT_DOUBLE_EQ(s.marginRightEdge, 850.0 / 3 * 2);
}

TEST(PrintSettings, LaterShowingsKeepTheMargins) {
    print::RecordingPrinter printer;
    PrintSettings s;
    vantrel::preparePrintSettings(s, printer, 7);
    s.marginTop = 150;
    vantrel::preparePrintSettings(s, printer, 7);
    EXPECT_EQ(s.marginTop, 150);
    EXPECT_EQ(s.fromQuestion, 1);
    EXPECT_EQ(s.toQuestion, 7);
}

// A printout without margins of its own (a chart) is placed by the margins of the run: the
// first-use margins until a dialog has been shown, then the ones the user chose.
TEST(PrintSettings, MarginAreaOfTheRunLeavesTheSettingsAlone) {
    print::RecordingPrinter printer;   // letter, 300 twips unprintable on every side
    struct Case {
        const char* what;
        bool chosen;
        double left, top, width, height;
    };
    const Case cases[] = {
        // 1 inch top and 0.75 inch left less the band (21 hundredths), 7 by 9.5 inches.
        {"first use", false, 1080 - 21 * 14.4, 1440 - 21 * 14.4, 10080, 13680},
        // 2 inches top, 1 inch left, right edge 1 inch in, bottom edge 1 inch up.
        {"chosen", true, 1440 - 21 * 14.4, 2880 - 21 * 14.4, 9360, 11520},
    };
    for (const Case& c : cases) {
        PrintSettings s;
        if (c.chosen) {
            s.resetPrintMargins = false;
            s.marginTop = 200;
            s.marginLeft = 100;
            s.marginRightEdge = 750;
            s.marginBottomEdge = 1000;
        }
        const PrintSettings before = s;
        const vantrel::MarginArea a = vantrel::marginArea(s, printer);
        EXPECT_NEAR(a.left, c.left, 0.01) << c.what;
        EXPECT_NEAR(a.top, c.top, 0.01) << c.what;
        EXPECT_NEAR(a.width, c.width, 0.01) << c.what;
        EXPECT_NEAR(a.height, c.height, 0.01) << c.what;
        EXPECT_EQ(s.resetPrintMargins, before.resetPrintMargins) << c.what;
        EXPECT_EQ(s.marginTop, before.marginTop) << c.what;
        EXPECT_EQ(s.printTop, before.printTop) << c.what;
    }
}

TEST(PrintSettings, SymbolFontOfThePrinter) {
    print::RecordingPrinter printer;
    PrintSettings s;
    vantrel::preparePrintSettings(s, printer, 3);
    EXPECT_EQ(s.printSymbolFont, "Monotype Sorts");
    printer.setFonts({"Wingdings", "Arial"});
    EXPECT_EQ(vantrel::symbolFontOf(printer), "Wingdings");
    printer.removeSymbolFonts();
    vantrel::preparePrintSettings(s, printer, 3);
    EXPECT_EQ(s.printSymbolFont, "");
}

TEST(PrintSettings, NoUnprintableBand) {
    print::RecordingPrinter printer;
    printer.setBand(0);   // a PDF: the whole sheet is printable
    PrintSettings s;
    vantrel::computeMarginLimits(s, printer);
    EXPECT_EQ(s.minMarginTop, 1);
    EXPECT_EQ(s.minMarginLeft, 1);
    EXPECT_EQ(s.maxBottomEdge, 1099);
    EXPECT_EQ(s.maxRightEdge, 849);
}

TEST(RangeNumber, RoundsAndRefusesWhatTheWidthCannotHold) {
    struct Case {
        const char* text;
        int bits;
        bool fits;
        bool tooLarge;
        int32_t value;
    };
    const Case cases[] = {
        {" 25", 16, true, false, 25},
        {"2.5", 16, true, false, 2},       // halves to even
        {"3.5", 16, true, false, 4},
        {"abc", 16, true, false, 0},       // not a number: 0, stored as it is
        {"-4", 16, true, false, -4},
        {"32767", 16, true, false, 32767},
        {"32768", 16, false, true, 0},     // would wrap to -32768
        {"70000", 16, false, true, 0},     // would wrap to 4464
        {"-32769", 16, false, false, 0},
        {"70000", 32, true, false, 70000},
        {"3000000000", 32, false, true, 0},
        {"1e400", 16, false, true, 0},     // beyond the Double range
        {"-1e400", 32, false, false, 0},
    };
    for (const Case& c : cases) {
        const vantrel::RangeNumber r = vantrel::readRangeNumber(c.text, c.bits);
        EXPECT_EQ(r.fits, c.fits) << c.text;
        if (r.fits)
            EXPECT_EQ(r.value, c.value) << c.text;
        else
            EXPECT_EQ(r.tooLarge, c.tooLarge) << c.text;
    }
}

}  // namespace
