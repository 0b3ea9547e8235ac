/*
 * Checks the numeric conversions and integer operators of the basic namespace: rounding to 16 and
 * 32 bits, floor and truncation, integer division and remainder, range checks and narrowing to
 * single precision. Good inputs sit in small tables or single assertions, while failing inputs go
 * through one helper that compares the number carried by the BasicError. The cases cluster at the
 * range limits, where rounding decides between a result and an overflow.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "platform/basic/basic.h"

namespace {

using namespace basic;

// Passes only if f throws a BasicError with this number. A normal return is recorded as a failure,
// and other exception types are not caught here, so they reach the test framework.
template <typename F>
void expectError(int number, F f, const char* what) {
    try {
        f();
        ADD_FAILURE() << what << ": no error";
    } catch (const BasicError& e) {
        EXPECT_EQ(e.number(), number) << what;
    }
}

TEST(Rounding, HalvesGoToEven) {
    struct Case { double v; int expected; };
    // 0.49999999999999994 is the largest double below 0.5: adding 0.5 and flooring would give 1,
    // because the sum itself rounds up to 1.0.
    const Case cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2},
                          {0.49999999999999994, 0}, {2.4, 2}, {2.6, 3}, {-2.6, -3}, {32767.4, 32767},
                          {-32768.5, -32768}};
    for (const auto& c : cases) {
        EXPECT_EQ(cint16(c.v), c.expected) << c.v;
        EXPECT_EQ(clng32(c.v), c.expected) << c.v;
        EXPECT_EQ(roundHalfEven(c.v), c.expected) << c.v;
    }
    // Both inputs lie outside the 32-bit range but round into it, so the range test has to follow
    // the rounding.
    EXPECT_EQ(clng32(2147483647.4), 2147483647);
    EXPECT_EQ(clng32(-2147483648.5), INT32_MIN);
}

TEST(Rounding, OutOfRangeIsOverflow) {
    // The tie 32767.5 goes to the even 32768, which no longer fits, while 32767.4 above still
    // gives 32767.
    expectError(err::Overflow, [] { cint16(32767.5); }, "cint16 32767.5");
    expectError(err::Overflow, [] { cint16(-32768.6); }, "cint16 -32768.6");
    expectError(err::Overflow, [] { cint16(1e10); }, "cint16 1e10");
    expectError(err::Overflow, [] { cint16(std::nan("")); }, "cint16 NaN");
    expectError(err::Overflow, [] { clng32(2147483647.5); }, "clng32 2^31-0.5");
    expectError(err::Overflow, [] { clng32(-1e300); }, "clng32 -1e300");
    expectError(err::Overflow, [] { clng32(std::numeric_limits<double>::infinity()); }, "clng32 inf");
}

TEST(Rounding, IntFloorsAndFixTruncates) {
    EXPECT_EQ(intFloor(-2.5), -3);
    EXPECT_EQ(intFloor(2.5), 2);
    EXPECT_EQ(intFloor(-2.0), -2);
    EXPECT_EQ(fix(-2.5), -2);
    EXPECT_EQ(fix(2.7), 2);
}

TEST(IntegerOperators, DivideAndModulo) {
    struct Case { double a, b; int quotient, remainder; };
    const Case cases[] = {
        {7, 2, 3, 1}, {-7, 2, -3, -1}, {7, -2, -3, 1}, {2.5, 1, 2, 0},   // 2.5 rounds to 2
        {3.5, 1, 4, 0}, {-7, 3, -2, -1}, {7.6, 2.5, 4, 0},              // 8 \ 2
        {10, 1.5, 5, 0}};                                                // 10 \ 2
    for (const auto& c : cases) {
        EXPECT_EQ(intDivide(c.a, c.b), c.quotient) << c.a << " \\ " << c.b;
        EXPECT_EQ(modulo(c.a, c.b), c.remainder) << c.a << " Mod " << c.b;
    }
    // The quotient 2147483648 does not fit in 32 bits and the plain C++ % is undefined here, yet
    // the remainder must be 0.
    EXPECT_EQ(modulo(INT32_MIN, -1), 0);
}

TEST(IntegerOperators, Errors) {
    expectError(err::DivisionByZero, [] { intDivide(1, 0); }, "1 \\ 0");
    expectError(err::DivisionByZero, [] { intDivide(1, 0.4); }, "1 \\ 0.4");   // divisor rounds to 0
    expectError(err::DivisionByZero, [] { modulo(1, 0); }, "1 Mod 0");
    expectError(err::Overflow, [] { intDivide(INT32_MIN, -1); }, "min \\ -1");
    expectError(err::Overflow, [] { intDivide(3e9, 1); }, "3e9 \\ 1");
}

TEST(Checked, RangesOfIntegerAndLong) {
    EXPECT_EQ(checked16(32767), 32767);
    EXPECT_EQ(checked16(-32768), -32768);
    expectError(err::Overflow, [] { checked16(32768); }, "checked16 32768");
    expectError(err::Overflow, [] { checked16(-32769); }, "checked16 -32769");
    EXPECT_EQ(checked32(INT32_MAX), INT32_MAX);
    expectError(err::Overflow, [] { checked32(2147483648LL); }, "checked32 2^31");
    expectError(err::Overflow, [] { checked32(-2147483649LL); }, "checked32 -2^31-1");
    // a 16-bit product computed wide and checked, never wrapped
    expectError(err::Overflow, [] { checked16(300LL * 300LL); }, "300 * 300");
}

TEST(Checked, ToSingle) {
    EXPECT_EQ(toSingle(66.7), 66.7f);
    EXPECT_EQ(toSingle(static_cast<double>(FLT_MAX)), FLT_MAX);
    expectError(err::Overflow, [] { toSingle(1e39); }, "1e39");
    expectError(err::Overflow, [] { toSingle(-1e300); }, "-1e300");
    // Too small is not an error: the value becomes zero, unlike the overflow at the other end.
    EXPECT_EQ(toSingle(1e-50), 0.0f);
}

}  // namespace
