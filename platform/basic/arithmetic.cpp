// Rounding, integer conversion and the integer operators with the language's overflow checks.
#include "platform/basic/basic.h"

#include <cfloat>
#include <cmath>

namespace basic {

namespace {

[[noreturn]] void overflow() { throw BasicError(err::Overflow, "Overflow"); }
[[noreturn]] void divisionByZero() { throw BasicError(err::DivisionByZero, "Division by zero"); }

// Half-to-even rounding into a Long; NaN and values beyond the range overflow.
int64_t roundToLong(double v) {
    const double r = roundHalfEven(v);
    if (!(r >= static_cast<double>(INT32_MIN) && r <= static_cast<double>(INT32_MAX))) overflow();
    return static_cast<int64_t>(r);
}

}  // namespace

double roundHalfEven(double v) {
    if (!std::isfinite(v)) return v;
    const double r = std::round(v);   // halves away from zero
    if (std::fabs(r - v) == 0.5) return 2.0 * std::round(v / 2.0);
    return r;
}

int16_t cint16(double v) {
    const double r = roundHalfEven(v);
    if (!(r >= INT16_MIN && r <= INT16_MAX)) overflow();
    return static_cast<int16_t>(r);
}

int32_t clng32(double v) { return static_cast<int32_t>(roundToLong(v)); }

double intFloor(double v) { return std::floor(v); }
double fix(double v) { return std::trunc(v); }

int32_t intDivide(double a, double b) {
    const int64_t x = roundToLong(a);
    const int64_t y = roundToLong(b);
    if (y == 0) divisionByZero();
    return checked32(x / y);   // C++ division truncates towards zero, as `\` does
}

int32_t modulo(double a, double b) {
    const int64_t x = roundToLong(a);
    const int64_t y = roundToLong(b);
    if (y == 0) divisionByZero();
    return static_cast<int32_t>(x % y);   // the remainder takes the dividend's sign
}

int16_t checked16(long long v) {
    if (v < INT16_MIN || v > INT16_MAX) overflow();
    return static_cast<int16_t>(v);
}

int32_t checked32(long long v) {
    if (v < INT32_MIN || v > INT32_MAX) overflow();
    return static_cast<int32_t>(v);
}

float toSingle(double v) {
    if (std::isnan(v)) return static_cast<float>(v);
    const float f = static_cast<float>(v);
    if (std::isinf(f)) overflow();
    return f;
}

}  // namespace basic
