// Keyword matching: word boundaries, case, multiple instances, overlaps and the cleaning of texts.
#include "tabulon/analysis/keyword_matching.h"

#include <gtest/gtest.h>

namespace {

// The matching step as the pass runs it: clean first when word boundaries are on.
int matches(std::string text, const std::string& keyword, bool wordBoundary, bool multiple) {
    if (wordBoundary) text = tabulon::cleanForWordBoundary(text);
    return tabulon::countKeywordMatches(text, keyword, wordBoundary, multiple);
}

TEST(KeywordMatching, TableOfCases) {
    struct Case {
        const char* text;
        const char* keyword;
        bool wordBoundary, multiple;
        int expected;
    } cases[] = {
        // word boundaries on
        {"prices.", "price", true, true, 0},
        {"price:", "price", true, true, 0},
        {"price.", "price", true, true, 1},
        {"(price)", "price", true, true, 1},
        {"the price", "price", true, true, 1},
        {"price", "price", true, true, 1},
        {"the price is \"fair\"", "fair", true, true, 1},
        {"low-price deal", "price", true, true, 0},
        {"price/quality", "price", true, true, 0},
        {"a price\r\nprice", "price", true, true, 2},
        {"'price'", "price", true, true, 0},
        {"PRICE", "price", true, true, 1},
        // word boundaries off
        {"prices", "price", false, true, 1},
        {"PRICE", "price", false, true, 1},
        {"price", "pri", false, true, 1},
        {"price", "pri", true, true, 0},
        // multiple instances
        {"price, price and price", "price", true, false, 1},
        {"price, price and price", "price", true, true, 3},
        {"pricepriceprice", "price", false, true, 3},
        {"pricepriceprice", "price", false, false, 1},
        // overlapping occurrences
        {"aaa", "aa", false, true, 2},
        {"aaa", "aa", true, true, 0},
        // keywords that can never match on word boundaries
        {"a,b", "a,b", true, true, 0},
        {"good  value", "good  value", true, true, 0},
        {"good value", "good value", true, true, 1},
        {"a,b", "a,b", false, true, 1},
        // blanks only, empty keyword
        {"   ", "a", true, true, 0},
        {"price", "", false, true, 0},
        {"", "price", false, true, 0},
        // ranks as words: 1 is not 12
        {"12 2", "1", true, true, 0},
        {"2 1", "1", true, true, 1},
        // case folding of the code page
        {"Caf\xC9 au lait", "caf\xE9", true, true, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(matches(c.text, c.keyword, c.wordBoundary, c.multiple), c.expected)
            << '"' << c.text << "\" / \"" << c.keyword << "\" wb=" << c.wordBoundary << " multi=" << c.multiple;
}

TEST(KeywordMatching, CleaningKeepsFullStopsColonsApostrophesHyphensSlashesAndTabs) {
    EXPECT_EQ(tabulon::cleanForWordBoundary("a,b;c?d!e(f)g<h>i[j]k{l}m\xFFn\"o"), "a b c d e f g h i j k l m n o");
    EXPECT_EQ(tabulon::cleanForWordBoundary("a.b:c'd-e/f\tg"), "a.b:c'd-e/f\tg");
    EXPECT_EQ(tabulon::cleanForWordBoundary("  one\r\n\r\ntwo  "), "one two");
    EXPECT_EQ(tabulon::cleanForWordBoundary(" ,;  "), "");
    EXPECT_EQ(tabulon::cleanForWordBoundary(""), "");
}

}  // namespace
