/*
 * Runs named texts through normaliseText, comparing both the result and the changed argument, and
 * checks that normalisedCopy leaves its argument alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/formats/text_normaliser.h"

namespace {

struct Case {
    const char* name;
    std::string in;
    std::string out;
};

TEST(NormaliseText, CleansIntoOneLine) {
    // Only the pair CR LF counts as a line break. In "one\r\r\ntwo" the pair starts at the second
    // CR, so the first CR stays and the two blanks put in for the pair collapse into one.
    const Case cases[] = {
        {"empty", "", ""},
        {"blanks only", "    ", ""},
        {"trimmed", "  two words  ", "two words"},
        {"line break", "one\r\ntwo", "one two"},
        {"blanks around a line break", "one  \r\n  two", "one two"},
        {"ends with a line break", "last\r\n", "last"},
        {"starts with a line break", "\r\nfirst", "first"},
        {"lone LF stays", "one\ntwo", "one\ntwo"},
        {"lone CR stays", "one\rtwo", "one\rtwo"},
        {"CR CR LF keeps its first CR", "one\r\r\ntwo", "one\r two"},
        {"runs of blanks", "a     b   c", "a b c"},
        {"tab stays", "a\tb", "a\tb"},
        {"byte 255 stays", std::string("a\xff b"), std::string("a\xff b")},
        {"two line breaks", "a\r\n\r\nb", "a b"},
    };
    for (const Case& c : cases) {
        // The table is const and normaliseText changes its argument, so it gets a copy.
        std::string text = c.in;
        const std::string result = core::normaliseText(text);
        EXPECT_EQ(result, c.out) << c.name;
        EXPECT_EQ(text, c.out) << c.name << ": the argument holds the cleaned text";
    }
}

TEST(NormaliseText, CopyLeavesTheArgument) {
    const std::string original = " a \r\n b ";
    EXPECT_EQ(core::normalisedCopy(original), "a b");
    EXPECT_EQ(original, " a \r\n b ");
}

}  // namespace
