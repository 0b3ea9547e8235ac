/*
 * Checks the translation between Windows-1252 bytes and UTF-8, and the case folding that works
 * directly on those bytes. The first tests cover single bytes and whole strings in both
 * directions, including input that has no counterpart in the code page. The later ones check the
 * upper and lower case tables byte by byte and then the string conversions, comparisons and sort
 * order built on the same folding rules.
 */
#include <gtest/gtest.h>

#include "platform/basic/basic.h"

namespace {

using namespace basic;

TEST(CodePage, EveryByteSurvivesUnicodeRoundTrip) {
    // Holds each byte value once, NUL included, so equality after the round trip shows that no
    // byte is lost or merged with another.
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    const std::string utf8 = toUtf8(all);
    EXPECT_EQ(fromUtf8(utf8), all);
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(encodeCodePoint(decodeByte(static_cast<unsigned char>(b))), b) << "byte " << b;
}

TEST(CodePage, UndefinedBytesMapToTheirC1Controls) {
    // Windows-1252 assigns no character to these five values; mapping them to themselves is what
    // keeps the round trip complete.
    for (unsigned char b : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
        EXPECT_EQ(decodeByte(b), static_cast<char32_t>(b));
        EXPECT_EQ(encodeCodePoint(b), b);
    }
}

TEST(CodePage, DefinedC1RangeCharactersAreTranslated) {
    EXPECT_EQ(toUtf8("\x80"), "\u20AC");
    EXPECT_EQ(fromUtf8("\u20AC"), "\x80");
    EXPECT_EQ(toUtf8("\x9F"), "\u0178");
    EXPECT_EQ(toUtf8("caf\xE9"), "caf\u00E9");
    EXPECT_EQ(fromUtf8("\u201Cx\u201D"), "\x93x\x94");
    // U+0080 is not in the code page (0x80 is the euro sign)
    EXPECT_EQ(encodeCodePoint(0x80), -1);
    EXPECT_EQ(fromUtf8("\u0080"), "?");
}

TEST(CodePage, UnmappableAndMalformedInputBecomesQuestionMark) {
    struct Case { std::string utf8; std::string bytes; };
    // The count of question marks shows how decoding resumes after an error. A well-formed
    // character outside the code page gives one mark however many bytes it has, but ED A0 80 gives
    // three, one for each byte. After a lone C3 the x is read again as a character of its own.
    const Case cases[] = {
        {"\u03A9", "?"},                      // Greek capital omega
        {"a\u03A9b", "a?b"},
        {"\U0001F600", "?"},                  // outside the BMP
        {"\xC3", "?"},                        // truncated sequence at the end
        {"\xC3x", "?x"},                      // continuation byte missing
        {"\x80", "?"},                        // stray continuation byte
        {"\xC0\xA0", "??"},                   // overlong encoding
        {"\xED\xA0\x80", "???"},              // surrogate
        {std::string("a\0b", 3), std::string("a\0b", 3)},   // NUL does not cut the text
    };
    for (const auto& c : cases) EXPECT_EQ(fromUtf8(c.utf8), c.bytes) << c.utf8;
}

TEST(CodePage, NulBytesAreKept) {
    // The explicit length is needed because construction from the bare literal would stop at the
    // NUL.
    const std::string s("x\0y", 3);
    EXPECT_EQ(toUtf8(s).size(), 3u);
    EXPECT_EQ(upperCase(s), std::string("X\0Y", 3));
}

TEST(CaseFold, PairsOfTheCodePage) {
    struct Pair { unsigned char lower, upper; };
    // No fixed offset links the cases: é and É are 32 apart, š and Š 16, ÿ and Ÿ 96.
    const Pair pairs[] = {{'a', 'A'}, {'z', 'Z'}, {0xE9, 0xC9} /* é É */, {0xE0, 0xC0}, {0xFE, 0xDE},
                          {0x9A, 0x8A} /* š Š */, {0x9C, 0x8C}, {0x9E, 0x8E}, {0xFF, 0x9F} /* ÿ Ÿ */};
    for (const auto& p : pairs) {
        EXPECT_EQ(upperByte(p.lower), p.upper) << int(p.lower);
        EXPECT_EQ(lowerByte(p.upper), p.lower) << int(p.upper);
        EXPECT_EQ(upperByte(p.upper), p.upper);
        EXPECT_EQ(lowerByte(p.lower), p.lower);
    }
}

TEST(CaseFold, CharactersWithoutPartner) {
    // The signs × and ÷ are 32 apart like a letter pair and must still not fold, and @ and [ are
    // the direct neighbours of A and Z.
    for (int b : {0xDF /* ß */, 0xB5 /* µ */, 0xF7 /* ÷ */, 0xD7 /* × */, int('1'), int('@'), int('['), 0x80}) {
        EXPECT_EQ(upperByte(b), b) << int(b);
        EXPECT_EQ(lowerByte(b), b) << int(b);
    }
}

TEST(CaseFold, FoldingIsConsistentOverTheWholeTable) {
    // Catches one-way mappings: a byte that changes must come back when its partner is folded the
    // other way.
    for (int b = 0; b < 256; ++b) {
        const auto u = upperByte(static_cast<unsigned char>(b));
        const auto l = lowerByte(static_cast<unsigned char>(b));
        EXPECT_TRUE(u == b || lowerByte(u) == b) << b;
        EXPECT_TRUE(l == b || upperByte(l) == b) << b;
    }
}

TEST(CaseFold, ComparisonsAndConversions) {
    EXPECT_EQ(upperCase("abc \xE9t\xE9 \xFF"), "ABC \xC9T\xC9 \x9F");
    EXPECT_EQ(lowerCase("ABC \xC9T\xC9"), "abc \xE9t\xE9");
    EXPECT_TRUE(equalsNoCase("Survey.SDB", "survey.sdb"));
    EXPECT_FALSE(equalsNoCase("survey", "surveys"));
    // The literal is split because the e would otherwise be read as another digit of the hex
    // escape.
    EXPECT_FALSE(equalsNoCase("stra\xDF" "e", "STRASSE"));
    EXPECT_EQ(compareNoCase("abc", "ABC"), 0);
    EXPECT_LT(compareNoCase("10 items", "9 items"), 0);   // folded byte order, not numeric
    EXPECT_LT(compareNoCase("apple", "Banana"), 0);
    EXPECT_GT(compareNoCase("b", "A"), 0);
    EXPECT_LT(compareNoCase("ab", "AB c"), 0);               // a prefix sorts first
    EXPECT_GT(compareNoCase("\xE9", "z"), 0);                // é after z in byte order
}

}  // namespace
