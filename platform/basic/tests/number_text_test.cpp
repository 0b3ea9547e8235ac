/*
 * Checks the conversions between numbers and text: reading the leading number of a string, writing
 * singles, doubles and integers in Str, general and print form, and formatting with fixed decimals
 * or as a percentage. Most expectations are tables of parameters, each run by one test body, so
 * that adding a case means adding a row. Separate tests cover what a table of equal values cannot
 * show, such as overflow errors, the sign of zero and independence from the C locale.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>

#include "platform/basic/basic.h"

namespace {

using namespace basic;

struct ValCase {
    std::string text;
    double value;
};

class ValTable : public testing::TestWithParam<ValCase> {};

TEST_P(ValTable, ReadsTheLeadingNumber) {
    // The comparison tolerates a few units in the last place and treats -0 and 0 as equal, which
    // is why the sign of zero has its own test.
    EXPECT_DOUBLE_EQ(val(GetParam().text), GetParam().value) << '"' << GetParam().text << '"';
}

// Blanks, tabs and line feeds are skipped even between digits, so "\t1\n2 3" reads as 123, but a
// carriage return ends the number. An exponent without digits is dropped: "1e+" is 1. Hex values
// take their sign from the width they fill: &HFFFF is -1 and &H8000 is -32768, &H10000 is 65536,
// and &HFFFFFFFF is -1 again.
INSTANTIATE_TEST_SUITE_P(Val, ValTable, testing::Values(
    ValCase{"12abc", 12}, ValCase{"1 2", 12}, ValCase{" -3", -3}, ValCase{".5", 0.5},
    ValCase{"2.5", 2.5}, ValCase{"1e3", 1000}, ValCase{"1,500", 1}, ValCase{"$20", 0},
    ValCase{"", 0}, ValCase{"&H41", 65}, ValCase{"- 5", -5}, ValCase{"&HFF", 255},
    ValCase{"&hff", 255}, ValCase{"&O17", 15}, ValCase{"&H", 0}, ValCase{"&X1", 0},
    ValCase{"&HFFFF", -1}, ValCase{"&H8000", -32768}, ValCase{"&H10000", 65536},
    ValCase{"&HFFFFFFFF", -1}, ValCase{"\t1\n2 3", 123}, ValCase{"1\r2", 1},
    ValCase{"1.2.3", 1.2}, ValCase{"1D2", 100}, ValCase{"2.5E-1", 0.25}, ValCase{"1 e 3", 1000},
    ValCase{"1e", 1}, ValCase{"1e+", 1}, ValCase{"1ex", 1}, ValCase{"5.", 5}, ValCase{"5.E1", 50},
    ValCase{"+7", 7}, ValCase{"+-7", 0}, ValCase{"-", 0}, ValCase{".", 0}, ValCase{".e5", 0},
    ValCase{"abc", 0}, ValCase{"1e-400", 0}, ValCase{"0e999999", 0}, ValCase{"-0", 0},
    ValCase{"0.000000000000000000000000000001e-300", 0},
    ValCase{"1.7976931348623157E+308", 1.7976931348623157e308},
    ValCase{"00000000000000000000000000000000000000012", 12}));

TEST(Val, BeyondTheDoubleRangeIsOverflow) {
    // Digits and exponent count together: 123456789e301 is about 1.2E+309. The last exponent is
    // far beyond a 32-bit integer and must still be reported as overflow, whereas "0e999999" in
    // the table above is simply 0.
    for (const char* text : {"1e400", "-1e400", "1D309", "123456789e301", "&H100000000",
                             "1e99999999999999999999"}) {
        try {
            val(text);
            ADD_FAILURE() << text << " gave no error";
        } catch (const BasicError& e) {
            EXPECT_EQ(e.number(), err::Overflow) << text;
        }
    }
}

TEST(Val, NegativeZeroReadsAsZero) {
    // The sign bit is tested because -0.0 compares equal to 0.0.
    EXPECT_FALSE(std::signbit(val("-0")));
    EXPECT_FALSE(std::signbit(val("-0.0e5")));
}

TEST(ParseNumber, RemovesQuotesCurrencyPercentAndCommas) {
    // The comma is removed before reading; val alone stops at it and returns 1 for the same text.
    EXPECT_DOUBLE_EQ(parseNumber("1,500"), 1500);
    EXPECT_DOUBLE_EQ(parseNumber("$20"), 20);
    EXPECT_DOUBLE_EQ(parseNumber("\"45%\""), 45);
    EXPECT_DOUBLE_EQ(parseNumber("'3'"), 3);
    EXPECT_DOUBLE_EQ(parseNumber("x1"), 0);
}

// One row serves three functions: the print form is str with one more blank at the end, so it
// needs no field of its own.
struct StrCase {
    double value;
    bool single;
    std::string str;       // Str-form
    std::string general;   // without the leading blank
};

class StrTable : public testing::TestWithParam<StrCase> {};

TEST_P(StrTable, StrFormAndGeneralForm) {
    const auto& c = GetParam();
    // The flag picks the float or the double functions. The value is narrowed here first, since
    // the number of digits written depends on the type.
    if (c.single) {
        EXPECT_EQ(strSingle(static_cast<float>(c.value)), c.str);
        EXPECT_EQ(generalSingle(static_cast<float>(c.value)), c.general);
        EXPECT_EQ(printItem(c.value, true), c.str + " ");
    } else {
        EXPECT_EQ(strDouble(c.value), c.str);
        EXPECT_EQ(generalDouble(c.value), c.general);
        EXPECT_EQ(printItem(c.value), c.str + " ");
    }
}

// Singles show up to 7 significant digits and doubles up to 15, so 66.7f widened to double reveals
// 66.6999969482422. A whole number with more digits than that switches to exponent form: the
// single 12345678 becomes 1.234568E+07, while 1234567 stays plain. On the small side .0001 is
// still plain and 1E-05 is not.
INSTANTIATE_TEST_SUITE_P(Str, StrTable, testing::Values(
    // the digit count belongs to the type
    StrCase{66.7f, true, " 66.7", "66.7"},
    StrCase{static_cast<double>(66.7f), false, " 66.6999969482422", "66.6999969482422"},
    StrCase{100.0 - 33.3f, false, " 66.7000007629395", "66.7000007629395"},
    StrCase{0.5, true, " .5", ".5"}, StrCase{-0.5, true, "-.5", "-.5"},
    StrCase{0.5, false, " .5", ".5"}, StrCase{-0.5, false, "-.5", "-.5"},
    StrCase{0.75, true, " .75", ".75"},
    StrCase{1e20, true, " 1E+20", "1E+20"}, StrCase{1e20, false, " 1E+20", "1E+20"},
    StrCase{1e-5, true, " 1E-05", "1E-05"}, StrCase{1e-5, false, " 1E-05", "1E-05"},
    StrCase{1e-4, false, " .0001", ".0001"},
    StrCase{-static_cast<double>(FLT_EPSILON), false, "-1.19209289550781E-07", "-1.19209289550781E-07"},
    StrCase{5, true, " 5", "5"}, StrCase{-3, false, "-3", "-3"}, StrCase{0, false, " 0", "0"},
    StrCase{-0.0, false, " 0", "0"},
    StrCase{1234567, true, " 1234567", "1234567"}, StrCase{12345678, true, " 1.234568E+07", "1.234568E+07"},
    StrCase{123456789012345.0, false, " 123456789012345", "123456789012345"},
    StrCase{1234567890123456.0, false, " 1.23456789012346E+15", "1.23456789012346E+15"},
    StrCase{1e100, false, " 1E+100", "1E+100"}, StrCase{-2.5e-10, false, "-2.5E-10", "-2.5E-10"},
    StrCase{1.0 / 3.0, true, " .3333333", ".3333333"},
    StrCase{1.0 / 3.0, false, " .333333333333333", ".333333333333333"}));

TEST(StrForm, IntegersAndPrintItems) {
    EXPECT_EQ(strLong(5), " 5");
    EXPECT_EQ(strLong(-3), "-3");
    EXPECT_EQ(strLong(0), " 0");
    EXPECT_EQ(strLong(2147483647), " 2147483647");
    // The two blanks have different origins: one belongs to the literal, the other stands in the
    // place of the sign.
    EXPECT_EQ("Page " + printItemLong(3), "Page  3 ");
    EXPECT_EQ(printItemLong(16777215), " 16777215 ");
    EXPECT_EQ(printItemLong(-1), "-1 ");
}

TEST(StrForm, DoesNotDependOnTheCLocale) {
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied at once because the returned pointer may refer to storage that the next setlocale
    // call overwrites.
    const std::string saved = previous ? previous : "C";
    // Any installed locale with a decimal comma will do; without one the test still checks C.
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "C"})
        if (std::setlocale(LC_NUMERIC, name)) break;
    // Under a decimal comma, printf would write 2,5 and strtod would stop at the point and return
    // 2.
    EXPECT_EQ(strDouble(2.5), " 2.5");
    EXPECT_DOUBLE_EQ(val("2.5"), 2.5);
    EXPECT_EQ(formatFixed(2.5, 2), "2.50");
    // The locale is process-wide, so it must be put back for the tests that follow. The checks
    // above do not leave the function when they fail, so this line is still reached.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

// The field minInt is the least number of digits before the point, filled with zeros: 3.456 with 2
// gives 03.46, and 0.25 with 0 gives .25.
struct FixedCase {
    double value;
    int decimals, minInt;
    std::string text;
};

class FixedTable : public testing::TestWithParam<FixedCase> {};

TEST_P(FixedTable, RoundsExactHalvesAwayFromZero) {
    const auto& c = GetParam();
    EXPECT_EQ(formatFixed(c.value, c.decimals, c.minInt), c.text) << c.value;
}

// Ties differ from the integer conversions: 2.5 becomes 3 here but 2 with roundHalfEven. A carry
// may add a digit, as when 9.999 becomes 10.00, and large values are written in full without an
// exponent.
INSTANTIATE_TEST_SUITE_P(Format, FixedTable, testing::Values(
    FixedCase{3.456, 2, 2, "03.46"}, FixedCase{123.456, 2, 2, "123.46"},
    FixedCase{0.125, 2, 1, "0.13"},      // exact binary half: away from zero
    FixedCase{-0.125, 2, 1, "-0.13"},
    FixedCase{0.375, 2, 1, "0.38"},
    FixedCase{2.675, 2, 1, "2.67"},      // 2.675 is held as 2.67499999...
    FixedCase{0.5, 0, 1, "1"}, FixedCase{2.5, 0, 1, "3"},
    FixedCase{9.999, 2, 1, "10.00"}, FixedCase{99.995, 2, 2, "100.00"},
    FixedCase{-0.001, 2, 1, "0.00"},     // no "-" in front of zeros
    FixedCase{0, 2, 2, "00.00"}, FixedCase{0.25, 2, 0, ".25"},
    FixedCase{1e-300, 2, 1, "0.00"}, FixedCase{1e20, 1, 1, "100000000000000000000.0"}));

TEST(Format, Percent) {
    // The argument is a fraction, not a percentage: 0.5 stands for 50.
    EXPECT_EQ(formatPercent(0.5), "50.00%");
    EXPECT_EQ(formatPercent(0), "0.00%");
    EXPECT_EQ(formatPercent(1.0 / 3.0), "33.33%");
    EXPECT_EQ(formatPercent(1), "100.00%");
}

}  // namespace
