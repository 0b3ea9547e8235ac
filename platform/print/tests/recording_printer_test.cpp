// The recording backend's own promises: its metrics, its transcript and its page text.
#include <gtest/gtest.h>

#include "platform/print/recording_printer.h"

namespace print {
namespace {

// The character width is rounded before it is multiplied by the byte count: size 7.5 gives 90 and
// 8.25 gives 99. An empty text has no width but keeps the full line height.
TEST(RecordingMetrics, WidthIsBytesTimesRoundedCharWidthForEveryStyle) {
    struct Case { float size; const char* text; double width; double height; };
    const Case cases[] = {
        {10, "abc", 360, 240},
        {8.25f, "abcd", 4 * 99, 198},
        {7.5f, "x", 90, 180},
        {9.6f, "12", 2 * 115, 230},   // 115.2 and 230.4 round down
        {10, "", 0, 240},
    };
    for (const Case& c : cases) {
        RecordingPrinter p;
        p.setFontSize(c.size);
        EXPECT_DOUBLE_EQ(p.textWidth(c.text), c.width) << c.size << " " << c.text;
        p.setFontBold(true);
        p.setFontItalic(true);
        p.setFontName("Wingdings");
        EXPECT_DOUBLE_EQ(p.textWidth(c.text), c.width) << "symbol font";
        EXPECT_DOUBLE_EQ(p.textHeight(c.text), c.height);
    }
}

TEST(RecordingMetrics, TextsWithNulBytesCountEveryByte) {
    RecordingPrinter p;
    // The length is passed explicitly because a string built from the bare literal would end at
    // the NUL and measure 120.
    EXPECT_DOUBLE_EQ(p.textWidth(std::string("a\0b", 3)), 360);
    p.print(std::string("a\0b", 3));
    EXPECT_EQ(p.items().at(0).text.size(), 3u);
    EXPECT_DOUBLE_EQ(p.currentX(), 360);
}

TEST(RecordingTranscript, PageLinesJoinItemsOfOneLineAndKeepGaps) {
    RecordingPrinter p;   // 120 twips a character
    p.setCurrentX(240);
    p.print("1.");
    p.setCurrentX(720);
    p.setFontName("Monotype Sorts");
    p.print("n");          // a mark in the symbol font, then the text font again
    p.setFontName("Arial");
    p.printLine(" Yes");
    p.printLine();
    p.printLine("Page");
    // The start at 240 gives two blanks. "1." ends at 480 and the mark stands at 720, which gives
    // two more. " Yes" follows the mark directly, so its blank is its own. The empty line recorded
    // no item and therefore yields no entry.
    const std::vector<std::string> expected = {"  1.  n Yes", "Page"};
    EXPECT_EQ(p.pageLines(1), expected);
    const auto items = p.items();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[1].fontName, "Monotype Sorts");
    EXPECT_DOUBLE_EQ(items[2].x, 720 + 120);
}

TEST(RecordingTranscript, PageLinesOrderByPositionNotByPrintOrder) {
    RecordingPrinter p;
    p.setCurrentY(480);
    p.print("low");
    p.setCurrentY(0);
    p.setCurrentX(600);
    p.print("right");
    p.setCurrentX(0);
    p.print("left");
    // "left" ends at 480 and "right" starts at 600, a gap of one character, hence one blank.
    EXPECT_EQ(p.pageLines(1), (std::vector<std::string>{"left right", "low"}));
}

TEST(RecordingTranscript, PageLinesOfMissingPagesOrDocumentsAreEmpty) {
    RecordingPrinter p;
    // A page or document that does not exist gives an empty result and no error, even before
    // anything was printed.
    EXPECT_TRUE(p.pageLines(1).empty());
    p.printLine("a");
    p.endDoc();
    p.printLine("b");
    EXPECT_EQ(p.pageLines(1, 0), std::vector<std::string>{"a"});
    EXPECT_EQ(p.pageLines(1), std::vector<std::string>{"b"});
    EXPECT_TRUE(p.pageLines(2).empty());
    EXPECT_TRUE(p.pageLines(1, 5).empty());
}

TEST(RecordingTranscript, FailureCountStartsFromTheCallsMadeSoFar) {
    RecordingPrinter p;
    p.print("a");
    p.print("b");
    EXPECT_EQ(p.outputCalls(), 2);
    p.failAtCall(2, 2);   // calls 4 and 5 fail, 6 succeeds
    p.print("c");
    // Failed calls are counted too, which is how the third attempt gets past the armed range. They
    // record nothing and do not move the position, so the final "d" directly follows "c".
    EXPECT_THROW(p.print("d"), basic::BasicError);
    EXPECT_THROW(p.print("d"), basic::BasicError);
    EXPECT_NO_THROW(p.print("d"));
    EXPECT_EQ(p.pageLines(1), std::vector<std::string>{"abcd"});
}

TEST(RecordingTranscript, ClearingKeepsAnOpenJobGoing) {
    RecordingPrinter p;
    p.printLine("old");
    p.endDoc();
    p.printLine("x");
    p.newPage();
    // The ended document goes, while the open one stays with its page count, so "y" still lands on
    // page 2.
    p.clearTranscript();
    ASSERT_EQ(p.documents().size(), 1u);
    p.printLine("y");
    p.endDoc();
    EXPECT_EQ(p.documents()[0].pages, 2);
    EXPECT_EQ(p.pageLines(2), std::vector<std::string>{"y"});
}

TEST(RecordingConfiguration, OwnFontListAndSheet) {
    RecordingPrinter p(PageGeometry{11906, 16838, 0, 0, 0, 0});
    EXPECT_EQ(p.scaleWidth(), 11906);
    p.setFonts({"Courier"});
    EXPECT_EQ(p.fontCount(), 1);
    // Replacing the list leaves Arial as the current font, yet asking for it by name fails because
    // names are looked up in the new list.
    EXPECT_THROW(p.setFontName("Arial"), basic::BasicError);
    p.setFontName("courier");
    EXPECT_EQ(p.fontName(), "Courier");
}

}  // namespace
}  // namespace print
