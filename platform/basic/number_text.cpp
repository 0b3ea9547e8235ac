// Numbers read from text (leading-number reading) and numbers written as text (Str-form, general
// form, print items, fixed decimals). Nothing here depends on the C locale: the Qt programs set the
// user's locale, which would change the decimal point of printf and strtod.
#include "platform/basic/basic.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

namespace basic {

namespace {

bool isSkipped(char c) { return c == ' ' || c == '\t' || c == '\n'; }

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

[[noreturn]] void overflow() { throw BasicError(err::Overflow, "Overflow"); }

// Skips blanks, TABs and LFs and returns the next character, or 0 at the end.
char peek(std::string_view s, std::size_t& i) {
    while (i < s.size() && isSkipped(s[i])) ++i;
    return i < s.size() ? s[i] : '\0';
}

// "&H..." and "&O...": the value takes the narrowest of Integer and Long that holds its bits, so
// "&HFFFF" reads as -1 and "&H10000" as 65536, as the language's hex literals do.
double radixNumber(std::string_view s, std::size_t i, int radix) {
    uint64_t v = 0;
    for (;;) {
        const char c = peek(s, i);
        const int d = hexDigit(c);
        if (d < 0 || d >= radix) break;
        v = v * static_cast<uint64_t>(radix) + static_cast<uint64_t>(d);
        if (v > 0xFFFFFFFFull) overflow();
        ++i;
    }
    if (v <= 0xFFFF) return static_cast<int16_t>(static_cast<uint16_t>(v));
    return static_cast<int32_t>(static_cast<uint32_t>(v));
}

// Digit-by-digit reading of a clean decimal text "digits[.digits][E[sign]digits]".
double decimalNumber(const std::string& clean) {
    double v = 0;
    const auto r = std::from_chars(clean.data(), clean.data() + clean.size(), v,
                                   std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) {
        // from_chars does not say which way it left the range: the decimal exponent of the
        // leading significant digit tells.
        const std::size_t ePos = clean.find('E');
        const std::string mantissa = clean.substr(0, ePos);
        const std::size_t pointPos = mantissa.find('.');
        const long intDigits = static_cast<long>(pointPos == std::string::npos ? mantissa.size() : pointPos);
        std::string digits = mantissa;
        if (pointPos != std::string::npos) digits.erase(pointPos, 1);
        const long firstSignificant = static_cast<long>(digits.find_first_not_of('0'));
        long exponent = 0;
        if (ePos != std::string::npos) {
            std::size_t k = ePos + 1;
            const bool negative = clean[k] == '-';
            if (clean[k] == '+' || clean[k] == '-') ++k;
            for (; k < clean.size(); ++k) exponent = exponent < 100000 ? exponent * 10 + (clean[k] - '0') : exponent;
            if (negative) exponent = -exponent;
        }
        if (intDigits - firstSignificant - 1 + exponent > 0) overflow();
        return 0.0;   // underflow reads as zero
    }
    return v;
}

Bytes formatGeneral(double v, int digits) {
    if (v == 0) return "0";   // also turns -0 into 0
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, digits);
    Bytes s(buf, r.ptr);
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);   // "E+20", "INF"
    if (s.starts_with("0.")) s.erase(0, 1);
    else if (s.starts_with("-0.")) s.erase(1, 1);
    return s;
}

Bytes withSignBlank(Bytes s) {
    if (s.empty() || s[0] != '-') s.insert(s.begin(), ' ');
    return s;
}

}  // namespace

double val(std::string_view s) {
    std::size_t i = 0;
    char c = peek(s, i);
    if (c == '&') {
        std::size_t j = i + 1;
        const char kind = peek(s, j);
        if (kind == 'H' || kind == 'h') return radixNumber(s, j + 1, 16);
        if (kind == 'O' || kind == 'o') return radixNumber(s, j + 1, 8);
        return 0;
    }
    std::string clean;
    bool negative = false;
    if (c == '-' || c == '+') {
        negative = c == '-';
        ++i;
        c = peek(s, i);
    }
    bool anyDigit = false, point = false;
    for (;; ++i, c = peek(s, i)) {
        if (c >= '0' && c <= '9') {
            clean += c;
            anyDigit = true;
        } else if (c == '.' && !point) {
            clean += c;
            point = true;
        } else {
            break;
        }
    }
    if (!anyDigit) return 0;
    if (c == 'E' || c == 'e' || c == 'D' || c == 'd') {
        std::size_t j = i + 1;
        char e = peek(s, j);
        std::string exponent = "E";
        if (e == '+' || e == '-') {
            exponent += e;
            ++j;
            e = peek(s, j);
        }
        bool expDigit = false;
        for (; e >= '0' && e <= '9'; ++j, e = peek(s, j)) {
            exponent += e;
            expDigit = true;
        }
        if (expDigit) clean += exponent;
    }
    if (clean[0] == '.') clean.insert(clean.begin(), '0');
    const double v = decimalNumber(clean);
    if (v == 0) return 0.0;
    return negative ? -v : v;
}

double parseNumber(std::string_view s) {
    std::string kept;
    kept.reserve(s.size());
    for (char c : s)
        if (c != '"' && c != '$' && c != '%' && c != '\'' && c != ',') kept += c;
    return val(kept);
}

Bytes generalSingle(float v) { return formatGeneral(static_cast<double>(v), 7); }
Bytes generalDouble(double v) { return formatGeneral(v, 15); }
Bytes strSingle(float v) { return withSignBlank(generalSingle(v)); }
Bytes strDouble(double v) { return withSignBlank(generalDouble(v)); }
Bytes strLong(long long v) { return withSignBlank(std::to_string(v)); }

Bytes printItem(double v, bool single) {
    return (single ? strSingle(static_cast<float>(v)) : strDouble(v)) + " ";
}

Bytes printItemLong(long long v) { return strLong(v) + " "; }

Bytes formatFixed(double v, int decimals, int minIntegerDigits) {
    if (!std::isfinite(v)) return generalDouble(v);
    if (decimals < 0) decimals = 0;
    // The exact binary value in decimal (a double has at most 1074 fractional digits), then rounded
    // by hand so that an exact half goes away from zero.
    std::string exact(1500, '\0');
    const auto r = std::to_chars(exact.data(), exact.data() + exact.size(), std::fabs(v),
                                 std::chars_format::fixed, 1080);
    exact.resize(static_cast<std::size_t>(r.ptr - exact.data()));
    const std::size_t point = exact.find('.');
    std::string digits = exact.substr(0, point) + exact.substr(point + 1, static_cast<std::size_t>(decimals));
    const bool roundUp = exact[point + 1 + static_cast<std::size_t>(decimals)] >= '5';
    if (roundUp) {
        std::size_t k = digits.size();
        while (k > 0 && digits[k - 1] == '9') digits[--k] = '0';
        if (k == 0) digits.insert(digits.begin(), '1');
        else ++digits[k - 1];
    }
    std::string intPart = digits.substr(0, digits.size() - static_cast<std::size_t>(decimals));
    const std::string fracPart = digits.substr(intPart.size());
    while (intPart.size() > 1 && intPart[0] == '0') intPart.erase(0, 1);
    if (intPart == "0" && minIntegerDigits == 0) intPart.clear();
    while (intPart.size() < static_cast<std::size_t>(minIntegerDigits)) intPart.insert(intPart.begin(), '0');
    Bytes out = intPart;
    if (decimals > 0) out += "." + fracPart;
    const bool allZero = digits.find_first_not_of('0') == std::string::npos;
    if (v < 0 && !allZero) out.insert(out.begin(), '-');
    return out;
}

Bytes formatPercent(double v) { return formatFixed(v * 100.0, 2, 1) + "%"; }

}  // namespace basic
