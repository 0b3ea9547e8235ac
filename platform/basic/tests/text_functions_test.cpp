/*
 * Checks the string functions that count positions from 1: trimming, padding, cutting out parts,
 * overwriting in place, searching, and hexadecimal output. Each test pairs ordinary use with the
 * limits, such as a start just past the end, a length of zero or an empty string. Arguments
 * outside the allowed range must raise a BasicError and not be adjusted silently.
 */
#include <gtest/gtest.h>

#include "platform/basic/basic.h"

namespace {

using namespace basic;

TEST(TextFunctions, TrimsRemoveBlanksOnly) {
    EXPECT_EQ(trim("  a b  "), "a b");
    EXPECT_EQ(ltrim("  a  "), "a  ");
    EXPECT_EQ(rtrim("  a  "), "  a");
    EXPECT_EQ(trim("\t a \r\n"), "\t a \r\n");
    EXPECT_EQ(trim("    "), "");
    // NUL is not a blank, so it stops the left trim and protects the blank behind it; only the
    // last character goes.
    EXPECT_EQ(trim(std::string("\0 x ", 4)), std::string("\0 x", 3));
}

TEST(TextFunctions, FixedFieldPadsAndCuts) {
    EXPECT_EQ(fixedField("abc", 5), "abc  ");
    EXPECT_EQ(fixedField("abcdef", 4), "abcd");
    EXPECT_EQ(fixedField("", 3), "   ");
    EXPECT_EQ(fixedField("abc", 0), "");
}

TEST(TextFunctions, LeftRightMid) {
    EXPECT_EQ(left("hello", 2), "he");
    EXPECT_EQ(left("hello", 0), "");
    EXPECT_EQ(left("hello", 99), "hello");
    EXPECT_EQ(right("hello", 2), "lo");
    EXPECT_EQ(right("hello", 99), "hello");
    EXPECT_EQ(mid("hello", 2), "ello");
    EXPECT_EQ(mid("hello", 2, 3), "ell");
    EXPECT_EQ(mid("hello", 5, 10), "o");
    // A start beyond the end reads as empty and is not an error.
    EXPECT_EQ(mid("hello", 6), "");
    EXPECT_EQ(mid("hello", 2, 0), "");
}

TEST(TextFunctions, InvalidArgumentsRaiseError5) {
    // A generic lambda, because every call below passes a closure of a different type.
    auto expect5 = [](auto f) {
        try {
            f();
            ADD_FAILURE() << "no error";
        } catch (const BasicError& e) {
            EXPECT_EQ(e.number(), err::InvalidCall);
        }
    };
    expect5([] { left("a", -1); });
    expect5([] { right("a", -1); });
    expect5([] { mid("a", 0); });
    expect5([] { mid("a", 1, -2); });
    expect5([] { inStr("a", "a", 0); });
    expect5([] { space(-1); });
    // Assignment is stricter than reading: the start must name an existing character, so an empty
    // target accepts none.
    expect5([] { Bytes t = "abc"; midAssign(t, 4, "x"); });
    expect5([] { Bytes t; midAssign(t, 1, "x"); });
}

TEST(TextFunctions, MidStatementOverwritesWithoutLengthening) {
    struct Case { std::string target; long start; std::string with; long length; std::string result; };
    // A length of -1 sets no limit. In "file.x" only two characters remain from position 5, so
    // ".rdb" is cut to ".r".
    const Case cases[] = {
        {"survey.sdb", 7, ".rdb", -1, "survey.rdb"},
        {"file.x", 5, ".rdb", -1, "file.r"},        // the path never gets longer
        {"abcdef", 2, "XYZ", 2, "aXYdef"},           // length limits the characters replaced
        {"abcdef", 2, "X", 4, "aXcdef"},             // a shorter replacement replaces only itself
        {"abc", 3, "XYZ", -1, "abX"},
    };
    for (const auto& c : cases) {
        Bytes t = c.target;
        midAssign(t, c.start, c.with, c.length);
        EXPECT_EQ(t, c.result) << c.target;
    }
}

TEST(TextFunctions, InStr) {
    EXPECT_EQ(inStr("hello", "l"), 3);
    // The result counts from the beginning of the string, not from the start position.
    EXPECT_EQ(inStr("hello", "l", 4), 4);
    EXPECT_EQ(inStr("hello", "l", 5), 0);
    EXPECT_EQ(inStr("hello", "x"), 0);
    EXPECT_EQ(inStr("hello", "L"), 0);          // byte comparison
    EXPECT_EQ(inStr("hello", "", 3), 3);
    EXPECT_EQ(inStr("", "a"), 0);
    EXPECT_EQ(inStr("abc", "c", 99), 0);
    EXPECT_EQ(inStrNoCase("Hello", "LL"), 3);
    EXPECT_EQ(inStrNoCase("caf\xC9", "\xE9"), 4);
}

TEST(TextFunctions, SpaceAndHex) {
    EXPECT_EQ(space(3), "   ");
    EXPECT_EQ(space(0), "");
    struct Case { long long v; std::string hex; };
    const Case cases[] = {{0, "0"}, {255, "FF"}, {39321, "9999"}, {16777215, "FFFFFF"},
                          {-1, "FFFFFFFF"}, {2147483647, "7FFFFFFF"}};
    for (const auto& c : cases) EXPECT_EQ(hexUpper(c.v), c.hex) << c.v;
    // The limit is the signed 32-bit range, although the digits of negative values look unsigned.
    EXPECT_THROW(hexUpper(4294967296LL), BasicError);
}

}  // namespace
