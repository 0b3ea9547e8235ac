// The wrap and run-on rules that keep printed answers on the paper (one unit per character).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interview/printout/print_layout.h"

namespace {

double chars(std::string_view text) { return static_cast<double>(text.size()); }

TEST(PrintLayout, WrapBreaksAfterTheLastBlankThatFitsElseInsideTheWord) {
    struct Case {
        std::string text;
        double width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", 5, {""}},
        {"short", 5, {"short"}},                                  // exactly the width
        {"one two three", 8, {"one two", "three"}},
        {"one two   three", 7, {"one two", "three"}},            // blanks at a break are dropped
        {"abcdefghij", 4, {"abcd", "efgh", "ij"}},                // a word wider than the line
        {"ab abcdefghij", 4, {"ab", "abcd", "efgh", "ij"}},
        {"x", 0, {"x"}},                                          // no room: one character a line
        {" lead", 10, {" lead"}},                                 // a text that fits is kept as it is
    };
    for (const Case& c : cases) EXPECT_EQ(vantrel::wrapToWidth(c.text, c.width, chars), c.lines) << c.text;
}

TEST(PrintLayout, RunOnScaleStartsAPointThatWouldPassTheLineOnTheNextRow) {
    // Cells of 4, mark 1, mark and gap 3: a row of 12 takes two points (4 + 3 + 4 + 1 = 12).
    const auto places = vantrel::runOnScale({0, 4, 4, 4, 20, 4}, 1, 3, 12);
    const std::vector<int> rows{0, 0, 0, 1, 2, 3};
    const std::vector<double> starts{0, 0, 7, 0, 0, 0};
    for (std::size_t i = 1; i < places.size(); ++i) {
        EXPECT_EQ(places[i].row, rows[i]) << i;
        EXPECT_DOUBLE_EQ(places[i].start, starts[i]) << i;
        EXPECT_DOUBLE_EQ(places[i].end, places[i].start + (i == 4 ? 20 : 4)) << i;
    }
}

}  // namespace
