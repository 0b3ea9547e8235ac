// The printer object's semantics, exercised through the recording backend.
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>

#include <gtest/gtest.h>

#include "platform/print/recording_printer.h"
#include "platform/testing/error_of.h"

namespace print {
namespace {

using test_support::errorOf;

// ---- page geometry -------------------------------------------------------------------

TEST(PrinterPage, LetterSheetWithDefaultBand) {
    RecordingPrinter p;
    EXPECT_EQ(p.width(), 12240);
    EXPECT_EQ(p.height(), 15840);
    // The default band takes 600 twips off each axis, so the printable area is 11640 by 15240.
    EXPECT_EQ(p.scaleWidth(), 12240 - 600);
    EXPECT_EQ(p.scaleHeight(), 15840 - 600);
}

TEST(PrinterPage, DefaultBandGivesTheLetterMinimumMarginsOf21) {
    // The print-setup dialog's smallest margin: half the band in hundredths of an inch,
    // rounded to 10, plus 1.
    RecordingPrinter p;
    // A hundredth of an inch is 14.4 twips, so the sheet measures 1100 by 850 in these units.
    const double h = p.height() / 14.4, w = p.width() / 14.4;
    // The 600 twips of band are 41.67 hundredths, half of which is 20.83; adding 5 and flooring to
    // a ten gives 20, and the last step makes it 21. The width comes to the same figure because
    // its band is also 600.
    const double top = std::floor(((1.0 - double(p.scaleHeight()) / p.height()) / 2 * h + 5) / 10) * 10 + 1;
    const double left = std::floor(((1.0 - double(p.scaleWidth()) / p.width()) / 2 * w + 5) / 10) * 10 + 1;
    EXPECT_EQ(top, 21);
    EXPECT_EQ(left, 21);
}

TEST(PrinterPage, UnevenBandIsSubtractedPerSide) {
    RecordingPrinter p;
    p.setSheet(11906, 16838);   // A4
    p.setBand(100, 200, 300, 400);
    // Left and right (100 + 300) come off the width, top and bottom (200 + 400) off the height.
    // Four different values make a mix-up of sides or axes show.
    EXPECT_EQ(p.scaleWidth(), 11906 - 400);
    EXPECT_EQ(p.scaleHeight(), 16838 - 600);
}

// ---- print-item form of numbers -----------------------------------------------------

TEST(PrinterOutput, NumberItemForm) {
    // A number that is not negative gets a blank where the minus sign would stand, and every
    // number ends in a blank. LLONG_MIN is included because its magnitude does not fit a long
    // long, so negating it before formatting would overflow.
    struct Case { long long value; const char* text; };
    const Case cases[] = {
        {3, " 3 "}, {0, " 0 "}, {-3, "-3 "}, {12, " 12 "}, {-250, "-250 "},
        {2147483647LL, " 2147483647 "},
        {LLONG_MIN, "-9223372036854775808 "},
    };
    for (const Case& c : cases) EXPECT_EQ(numberItem(c.value), c.text) << c.value;
}

// The zero before the decimal point is dropped. Passing true to printRealLine gives 7 significant
// digits for a third, leaving it out gives 15.
TEST(PrinterOutput, RealNumberItemsUseTheStrForm) {
    RecordingPrinter p;
    p.printReal(0.75);
    p.printReal(-2.5);
    p.printRealLine(1.0 / 3.0, true);
    p.printRealLine(1.0 / 3.0);
    const auto items = p.items();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].text, " .75 ");
    EXPECT_EQ(items[1].text, "-2.5 ");
    EXPECT_EQ(items[2].text, " .3333333 ");
    EXPECT_EQ(items[3].text, " .333333333333333 ");
    // The first item, " .75 ", is 5 bytes wide with both its blanks, and the next one starts right
    // after it.
    EXPECT_DOUBLE_EQ(items[1].x, 5 * 120);
}

TEST(PrinterOutput, PageNumberItemStaysOnTheLineAndAdvancesByItsWidth) {
    RecordingPrinter p;   // Arial 10: 120 twips a byte, 240 a line
    p.print("Page");
    p.printNumber(3);
    // "Page" is 4 bytes and " 3 " is 3, so the position stands at 840 twips. The blanks around the
    // number count towards the width.
    EXPECT_DOUBLE_EQ(p.currentX(), (4 + 3) * 120);
    p.printNumberLine(-12);
    EXPECT_DOUBLE_EQ(p.currentX(), 0);
    EXPECT_DOUBLE_EQ(p.currentY(), 240);
    const auto items = p.items();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[1].text, " 3 ");
    EXPECT_EQ(items[2].text, "-12 ");
    // The items touch, so the blanks in the joined line all come from the number items and none
    // from a gap.
    EXPECT_EQ(p.pageLines(1), std::vector<std::string>{"Page 3 -12 "});
}

// ---- position -----------------------------------------------------------------------

TEST(PrinterOutput, PrintStaysAndLineEndReturnsToTheAreaEdgeNotTheMargin) {
    RecordingPrinter p;
    p.setCurrentX(1440);   // a left margin
    p.setCurrentY(720);
    p.print("ab");
    // Two bytes at 120 twips move the position from 1440 to 1680; the vertical position changes
    // only when a line ends.
    EXPECT_DOUBLE_EQ(p.currentX(), 1440 + 240);
    EXPECT_DOUBLE_EQ(p.currentY(), 720);
    p.printLine("cde");
    // Ending a line sets x to 0 rather than back to 1440, and adds one line height of 240 to y.
    EXPECT_DOUBLE_EQ(p.currentX(), 0);
    EXPECT_DOUBLE_EQ(p.currentY(), 720 + 240);
    p.printLine("next");   // printed at x 0: callers set CurrentX before every line
    const auto items = p.items();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_DOUBLE_EQ(items[1].x, 1440 + 240);
    EXPECT_DOUBLE_EQ(items[2].x, 0);
    EXPECT_DOUBLE_EQ(items[2].y, 960);
}

// A line end without text advances y and opens a document but records no item, so the job still
// ends as one document with one page.
TEST(PrinterOutput, EmptyLineEndsALineAndStartsTheDocument) {
    RecordingPrinter p;
    p.setCurrentX(500);
    p.printLine();
    EXPECT_TRUE(p.documentOpen());
    EXPECT_DOUBLE_EQ(p.currentX(), 0);
    EXPECT_DOUBLE_EQ(p.currentY(), 240);
    EXPECT_TRUE(p.items().empty());
    p.endDoc();
    EXPECT_EQ(p.endedDocuments(), 1);
    EXPECT_EQ(p.pagesPrinted(), 1);
}

TEST(PrinterOutput, LineHeightFollowsTheCurrentSize) {
    RecordingPrinter p;
    p.setFontSize(12);
    p.printLine("a");
    p.setFontSize(8.25f);
    p.printLine("b");
    // Each line advances by the height of the size in force when it was printed: 12 x 24 = 288,
    // then 8.25 x 24 = 198. The height does not depend on the text, so an empty text measures 198
    // too.
    EXPECT_DOUBLE_EQ(p.currentY(), 288 + 198);
    EXPECT_DOUBLE_EQ(p.textHeight("anything"), 198);
    EXPECT_DOUBLE_EQ(p.textHeight(""), 198);
    EXPECT_DOUBLE_EQ(p.textWidth("abc"), 3 * 99);
}

TEST(PrinterOutput, ItemsCarryFontStateColourAndPage) {
    RecordingPrinter p;
    // The font name goes first because a font change clears bold and italic; set after them, it
    // would undo the bold expected below.
    p.setFontName("Times New Roman");
    p.setFontSize(14);
    p.setFontBold(true);
    p.setFontUnderline(true);
    p.setForeColor(0xFF);
    p.print("x");
    p.newPage();
    // Italic is switched on only after the first item was printed, so the first item must still
    // read as not italic: an item keeps a copy of the state it was printed with.
    p.setFontItalic(true);
    p.print("y");
    const auto items = p.items();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].fontName, "Times New Roman");
    EXPECT_FLOAT_EQ(items[0].fontSize, 14);
    EXPECT_TRUE(items[0].bold);
    EXPECT_FALSE(items[0].italic);
    EXPECT_TRUE(items[0].underline);
    EXPECT_EQ(items[0].color, 0xFF);
    EXPECT_EQ(items[0].page, 1);
    EXPECT_EQ(items[1].page, 2);
    EXPECT_TRUE(items[1].italic);
}

// ---- fonts --------------------------------------------------------------------------

TEST(PrinterFonts, DefaultListWithTheSymbolFontsAndRemovalOfThem) {
    RecordingPrinter p;
    ASSERT_EQ(p.fontCount(), 8);
    EXPECT_EQ(p.fonts(0), "MS Sans Serif");
    EXPECT_EQ(p.fonts(7), "Monotype Sorts");
    EXPECT_EQ(p.fontList(), RecordingPrinter::defaultFonts());
    // Taking the two symbol fonts out of the list of 8 leaves 6, and a name that is no longer
    // listed is refused like an unknown one.
    p.removeSymbolFonts();
    EXPECT_EQ(p.fontCount(), 6);
    for (const std::string& f : p.fontList()) {
        EXPECT_NE(f, "Wingdings");
        EXPECT_NE(f, "Monotype Sorts");
    }
    EXPECT_EQ(errorOf([&] { p.setFontName("Wingdings"); }), 380);
}

TEST(PrinterFonts, FontIndexOutOfRangeRaises9) {
    RecordingPrinter p;
    // With the 8 default fonts the valid indexes are 0 to 7; these are the nearest values outside
    // that range.
    EXPECT_EQ(errorOf([&] { (void)p.fonts(-1); }), 9);
    EXPECT_EQ(errorOf([&] { (void)p.fonts(8); }), 9);
}

TEST(PrinterFonts, RefusedNameRaises380AndKeepsTheFont) {
    RecordingPrinter p;
    p.setFontName("Courier");
    p.setFontBold(true);
    // The whole name has to match: a listed name with more text after it ("Courier New") or with a
    // trailing blank ("Arial ") is refused just as an unknown or empty one is. A refusal must
    // leave bold alone as well, although a successful font change clears it.
    for (const char* bad : {"Helvetica", "", "Courier New", "Arial "}) {
        EXPECT_EQ(errorOf([&] { p.setFontName(bad); }), 380) << bad;
        EXPECT_EQ(p.fontName(), "Courier");
        EXPECT_TRUE(p.fontBold());
    }
}

TEST(PrinterFonts, NameMatchesWithoutCaseAndReadsBackTheListSpelling) {
    RecordingPrinter p;
    p.setFontName("times new ROMAN");
    EXPECT_EQ(p.fontName(), "Times New Roman");
}

// Underline outlives a font change while bold and italic do not, so code that switches fonts must
// set those two again afterwards.
TEST(PrinterFonts, FontChangeClearsBoldAndItalicButNotUnderline) {
    RecordingPrinter p;
    p.setFontBold(true);
    p.setFontItalic(true);
    p.setFontUnderline(true);
    p.setFontName("Monotype Sorts");
    EXPECT_FALSE(p.fontBold());
    EXPECT_FALSE(p.fontItalic());
    EXPECT_TRUE(p.fontUnderline());
}

TEST(PrinterFonts, SizeIsReadBackAsTheBackendRoundedIt) {
    RecordingPrinter p;
    p.setReadBack(11, 10.8f);
    p.setFontSize(11);
    EXPECT_FLOAT_EQ(p.fontSize(), 10.8f);
    // The line height follows the size read back, not the one asked for: 10.8 x 24 = 259.2,
    // rounded to 259, where 11 would give 264.
    EXPECT_DOUBLE_EQ(p.textHeight(""), std::lround(10.8 * 24));
}

TEST(PrinterFonts, RefusedOrImpossibleSizesRaise380AndKeepTheSize) {
    RecordingPrinter p;
    p.refuseSize(13);
    p.setFontSize(12);
    // Only 13 is refused through the configuration. The others are refused without any set-up:
    // zero, negative, far too large, and the two values that are not finite numbers.
    for (float bad : {13.0f, 0.0f, -4.0f, 5000.0f, std::numeric_limits<float>::quiet_NaN(),
                      std::numeric_limits<float>::infinity()}) {
        EXPECT_EQ(errorOf([&] { p.setFontSize(bad); }), 380) << bad;
        EXPECT_FLOAT_EQ(p.fontSize(), 12);
    }
}

TEST(PrinterFonts, FontChangeRealisesTheRequestedSizeInTheNewFont) {
    RecordingPrinter p;
    // The printer keeps the requested size apart from the size read back. Courier turns the
    // request of 9 into 9.75, and Arial then gets the request of 9 again and not 9.75; otherwise
    // the rounding of one font would carry over into the next.
    p.setReadBack(9, 9.75f, "Courier");
    p.refuseAllSizes("Fixedsys");
    p.setFontSize(9);
    p.setFontName("Courier");
    EXPECT_FLOAT_EQ(p.fontSize(), 9.75f);
    p.setFontName("Arial");
    EXPECT_FLOAT_EQ(p.fontSize(), 9);
    p.setFontName("Fixedsys");   // takes no size: keeps the one read back before
    EXPECT_EQ(p.fontName(), "Fixedsys");
    EXPECT_FLOAT_EQ(p.fontSize(), 9);
}

// ---- job ----------------------------------------------------------------------------

TEST(PrinterJob, EndDocWithNothingPrintedMakesNoDocument) {
    RecordingPrinter p;
    // Setting a position does not open a document, so both endDoc calls and the later abortDoc
    // find nothing to close and leave no trace in the transcript.
    p.setCurrentY(999);
    p.endDoc();
    p.endDoc();
    EXPECT_TRUE(p.documents().empty());
    EXPECT_EQ(p.pagesPrinted(), 0);
    EXPECT_FALSE(p.documentOpen());
    p.abortDoc();
    EXPECT_TRUE(p.documents().empty());
}

TEST(PrinterJob, NewPageResetsThePositionAndCountsPages) {
    RecordingPrinter p;
    // With no document open the page number already reads 1 while the page count reads 0, so the
    // two are not interchangeable.
    EXPECT_EQ(p.page(), 1);
    EXPECT_EQ(p.pagesInDocument(), 0);
    p.setCurrentX(300);
    p.printLine("one");
    // The position is moved away from 0 on both axes first, x to 700 here and y by the printed
    // line, so that the reset by newPage can be seen.
    p.setCurrentX(700);
    p.newPage();
    EXPECT_DOUBLE_EQ(p.currentX(), 0);
    EXPECT_DOUBLE_EQ(p.currentY(), 0);
    EXPECT_EQ(p.page(), 2);
    p.printLine("two");
    p.newPage();
    p.printLine("three");
    EXPECT_EQ(p.pagesInDocument(), 3);
    p.endDoc();
    // Ending the document puts the page number and the position back to their starting values for
    // the next job.
    EXPECT_EQ(p.page(), 1);
    EXPECT_DOUBLE_EQ(p.currentY(), 0);
    EXPECT_EQ(p.pagesPrinted(), 3);
    EXPECT_EQ(p.pageLines(2), std::vector<std::string>{"two"});
    EXPECT_EQ(p.pageLines(3), std::vector<std::string>{"three"});
}

TEST(PrinterJob, EachEndDocMakesADocumentOfItsOwnStartingAtPageOne) {
    RecordingPrinter p;
    p.printLine("first");
    // The new page stays empty, yet it counts: the first document ends with 2 pages.
    p.newPage();
    p.endDoc();
    p.printLine("second");
    EXPECT_EQ(p.page(), 1);
    p.endDoc();
    ASSERT_EQ(p.documents().size(), 2u);
    EXPECT_EQ(p.documents()[0].pages, 2);
    EXPECT_EQ(p.documents()[1].pages, 1);
    EXPECT_EQ(p.documents()[1].items.at(0).page, 1);
}

// A name belongs to the document it was set for: the next document, ended or discarded, takes
// it only when it is named again.
TEST(PrinterJob, ADocumentNameServesOneDocument) {
    RecordingPrinter p;
    p.setDocumentName("Poll report");
    p.printLine("table");
    p.endDoc();
    p.printLine("unnamed");
    p.endDoc();
    p.setDocumentName("Poll chart");
    p.printLine("chart");
    p.abortDoc();
    p.printLine("unnamed again");
    p.endDoc();
    p.setDocumentName("Poll comments");
    p.abortDoc();   // nothing open: the name waits for its document
    p.printLine("comments");
    p.endDoc();
    // Four documents were ended and one discarded. The discarded one keeps its place in the
    // transcript, and the abortDoc with nothing open adds none, so the names line up by index.
    ASSERT_EQ(p.documents().size(), 5u);
    const char* names[] = {"Poll report", "", "Poll chart", "", "Poll comments"};
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(p.documents()[i].name, names[i]) << i;
}

TEST(PrinterJob, InjectedFailureRaises482AndAbortDocDiscardsTheJob) {
    RecordingPrinter p;
    // The two lines before it are calls 1 and 2, which puts the failure on the third line.
    p.failAtCall(3);
    p.printLine("one");
    p.printLine("two");
    const double y = p.currentY();
    EXPECT_EQ(errorOf([&] { p.printLine("three"); }), 482);
    EXPECT_DOUBLE_EQ(p.currentY(), y);   // the failed line did not move the position
    EXPECT_TRUE(p.documentOpen());
    p.abortDoc();
    EXPECT_FALSE(p.documentOpen());
    EXPECT_EQ(p.abortedDocuments(), 1);
    EXPECT_EQ(p.pagesPrinted(), 0);
    EXPECT_DOUBLE_EQ(p.currentY(), 0);

    // Later output is a new job, not a continuation of the discarded one.
    p.printLine("again");
    p.endDoc();
    // The discarded job stays at index 0 and the new one follows it. pageLines takes the last
    // document by default, so it reads only the new job.
    ASSERT_EQ(p.documents().size(), 2u);
    EXPECT_EQ(p.documents()[1].state, RecordedDocument::State::Ended);
    EXPECT_EQ(p.pageLines(1), std::vector<std::string>{"again"});
}

TEST(PrinterJob, FailuresCountPrintsNewPagesAndEndDoc) {
    struct Case { int k; int failingStep; };
    // Steps: print, newPage, printLine, endDoc.
    const Case cases[] = {{1, 0}, {2, 1}, {3, 2}, {4, 3}};
    for (const Case& c : cases) {
        RecordingPrinter p;
        p.failAtCall(c.k);
        // Holds the last step that raised 482. The steps after a failure still run, and since a
        // single call is armed they succeed and leave this value alone.
        int failed = -1;
        const std::function<void()> steps[] = {[&] { p.print("a"); }, [&] { p.newPage(); },
                                               [&] { p.printLine("b"); }, [&] { p.endDoc(); }};
        for (int i = 0; i < 4; ++i)
            if (errorOf(steps[i]) == 482) failed = i;
        EXPECT_EQ(failed, c.failingStep) << c.k;
        // Only when k is 4 is a document still open here, because endDoc itself failed; in the
        // other cases endDoc went through and this call does nothing.
        p.abortDoc();
    }
}

TEST(PrinterJob, FailedEndDocLeavesTheJobForAbortDoc) {
    RecordingPrinter p;
    p.printLine("x");
    // Counting starts from now, so the line already printed is not included and the next call,
    // endDoc, is the one that fails.
    p.failAtCall(1);
    EXPECT_EQ(errorOf([&] { p.endDoc(); }), 482);
    EXPECT_TRUE(p.documentOpen());
    p.abortDoc();
    EXPECT_EQ(p.endedDocuments(), 0);
    EXPECT_EQ(p.abortedDocuments(), 1);
}

TEST(PrinterJob, FailingStartLeavesNoDocument) {
    RecordingPrinter p;
    p.failOnBegin();
    // A failure while the document starts differs from a failed print: nothing is left open, so
    // there is no job to abort.
    EXPECT_EQ(errorOf([&] { p.print("x"); }), 482);
    EXPECT_FALSE(p.documentOpen());
    EXPECT_TRUE(p.documents().empty());
    // Clearing also lifts the failure on starting a document, so the next print opens one.
    p.clearFailures();
    p.print("x");
    EXPECT_TRUE(p.documentOpen());
}

// A backend that fails with its own exception type: the printer reports it as 482.
class ThrowingPrinter : public RecordingPrinter {
protected:
    // Replaces only the drawing step. The document is still begun by the base class, so after the
    // failure there is an open job, which abortDoc then records as aborted.
    void drawText(const TextItem&) override { throw std::runtime_error("device gone"); }
};

TEST(PrinterJob, AnyBackendExceptionBecomes482) {
    ThrowingPrinter p;
    EXPECT_EQ(errorOf([&] { p.print("x"); }), 482);
    p.abortDoc();
    EXPECT_EQ(p.abortedDocuments(), 1);
}

// ---- size lists ---------------------------------------------------------------------

TEST(PrinterSizeList, ScalableFontListsEverySize) {
    RecordingPrinter p;
    std::vector<int> expected;
    // Both ends of the range belong to the list: 6 to 24 here, and 4 to 18 below gives 15 entries.
    for (int n = 6; n <= 24; ++n) expected.push_back(n);
    EXPECT_EQ(sizeList(p, 6, 24), expected);
    EXPECT_EQ(sizeList(p, 4, 18).size(), 15u);
}

TEST(PrinterSizeList, RoundedReadBacksListOnceAndRefusedSizesAreSkipped) {
    RecordingPrinter p;
    p.setReadBack(7, 6);          // same as 6: no second entry
    p.setReadBack(9, 8.25f);      // differs from 8: listed, rounded to 8
    p.setReadBack(10, 10.4f);
    p.setReadBack(11, 10.6f);     // differs from 10.4 but lists 11
    p.refuseSize(8);
    p.refuseSize(12);
    // Sizes 8 and 12 are refused, so the 8 in the list comes from the request of 9, which reads
    // back as 8.25. The 7 is missing because it reads back as 6, the same as the entry before it.
    EXPECT_EQ(sizeList(p, 6, 13), (std::vector<int>{6, 8, 10, 11, 13}));
}

TEST(PrinterSizeList, OnlyTheImmediatelyPreviousReadBackSuppressesAnEntry) {
    RecordingPrinter p;
    p.setReadBack(8, 6);   // 6, 7, then 6 again: differs from 7, so it is listed again
    // The result can therefore repeat a size and need not be in ascending order.
    EXPECT_EQ(sizeList(p, 6, 8), (std::vector<int>{6, 7, 6}));
}

TEST(PrinterSizeList, RefusalPerFont) {
    RecordingPrinter p;
    p.refuseAllSizes("Terminal");
    p.refuseSize(7, "Courier");
    // Choosing Terminal succeeds although it takes no size at all; only its size list comes out
    // empty. The refusal of 7 holds for Courier alone, so Arial lists it again.
    p.setFontName("Terminal");
    EXPECT_TRUE(sizeList(p, 6, 24).empty());
    p.setFontName("Courier");
    EXPECT_EQ(sizeList(p, 6, 8), (std::vector<int>{6, 8}));
    p.setFontName("Arial");
    EXPECT_EQ(sizeList(p, 6, 8), (std::vector<int>{6, 7, 8}));
}

TEST(PrinterSizeList, LeavesThePrinterSizeAsItWas) {
    RecordingPrinter p;
    p.setReadBack(11, 10.8f);
    p.setFontSize(11);
    (void)sizeList(p, 6, 24);
    EXPECT_FLOAT_EQ(p.fontSize(), 10.8f);
    // If the last size of the listing, 24, had stayed behind as the request, this font change
    // would bring it up.
    p.setFontName("Courier");   // the request (11) is what a font change realises again
    EXPECT_FLOAT_EQ(p.fontSize(), 10.8f);
}

TEST(PrinterSizeList, EmptyOrReversedRange) {
    RecordingPrinter p;
    // A range whose start lies above its end gives an empty list and no error.
    EXPECT_TRUE(sizeList(p, 10, 9).empty());
    EXPECT_TRUE(sizeList(p, -5, 0).empty());   // non-positive sizes are refused
}

}  // namespace
}  // namespace print

// ---- font lists --------------------------------------------------------------------------

namespace print {
namespace {

TEST(FontList, FamilyNamesLoseTheFoundryInBrackets) {
    // The blank before the bracket goes together with the bracket, and the foundry's letter case
    // and inner blanks make no difference.
    const std::pair<const char*, const char*> cases[] = {
        {"Nimbus Sans Narrow [UKWN]", "Nimbus Sans Narrow"},
        {"Standard Symbols PS [URW ]", "Standard Symbols PS"},
        {"Nimbus Roman [urw]", "Nimbus Roman"},
        {"Liberation Sans", "Liberation Sans"},
        {"[Foundry]", "[Foundry]"},                   // nothing but brackets: kept as it is
        {"Odd [name", "Odd [name"},                   // no closing bracket
        {"Sans [A] [B]", "Sans [A]"},                 // only the last bracket is the foundry
        {"", ""},
    };
    for (const auto& [listed, family] : cases) EXPECT_EQ(familyWithoutFoundry(listed), family) << listed;
}

TEST(FontList, EachFamilyOnceByItsNameAfterTheFirstNames) {
    // Families as a font database lists them when two foundries make some of them.
    const std::vector<std::string> families = {
        "Nimbus Sans Narrow [UKWN]", "Nimbus Sans Narrow [urw]", "Standard Symbols PS [URW ]",
        "standard symbols ps [UKWN]", "DejaVu Sans", "Arial [Monotype]", "Liberation Sans"};
    // The given first names lead and the families follow in their own order. "Arial [Monotype]"
    // shortens to a name already present and is dropped. The second "standard symbols ps" differs
    // only in case, so it counts as a repeat and the first spelling stays.
    EXPECT_EQ(fontListOf({"MS Sans Serif", "Arial"}, families),
              (std::vector<std::string>{"MS Sans Serif", "Arial", "Nimbus Sans Narrow", "Standard Symbols PS",
                                        "DejaVu Sans", "Liberation Sans"}));
    EXPECT_EQ(fontListOf({}, {}), std::vector<std::string>{});
}

}  // namespace
}  // namespace print
