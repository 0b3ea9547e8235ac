/*
 * Runs a table of inputs through vantrel::normaliseText and checks two results per row: the
 * returned string and the argument, which must both hold the cleaned text.
 */
#include <gtest/gtest.h>

#include "interview/printout/text_normaliser.h"

namespace {

TEST(NormaliseText, CleansIntoOneLine) {
    struct Case {
        std::string in, out;
    };
    // In "a\r\r\nb" the pair starts at the second CR, so the first stays and the pair's two blanks
    // collapse into one.
    const Case cases[] = {
        {"", ""},
        {"    ", ""},
        {"  two  words  ", "two words"},
        {"one\r\ntwo", "one two"},
        {"one  \r\n  two", "one two"},
        {"ends with a break\r\n", "ends with a break"},
        {"lone\nfeed", "lone\nfeed"},
        {"lone\rreturn", "lone\rreturn"},
        {"a\r\r\nb", "a\r b"},
        {"many     blanks", "many blanks"},
        {"a\tb", "a\tb"},
        {std::string("x") + static_cast<char>(255) + " y", std::string("x") + static_cast<char>(255) + " y"},
    };
    for (const Case& c : cases) {
        // normaliseText writes to its argument, so each row works on a copy.
        std::string text = c.in;
        const std::string result = vantrel::normaliseText(text);
        EXPECT_EQ(result, c.out) << "[" << c.in << "]";
        EXPECT_EQ(text, c.out) << "argument changed in place";
    }
}

}  // namespace
