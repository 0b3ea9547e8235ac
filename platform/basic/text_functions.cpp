// The classic text functions on Windows-1252 byte strings: 1-based positions, blank-only trims.
#include "platform/basic/basic.h"

namespace basic {

namespace {

// Never returns, so code after a failed argument check can rely on valid values and convert them
// to unsigned.
[[noreturn]] void invalidCall(const char* what) {
    throw BasicError(err::InvalidCall, std::string("Invalid procedure call (") + what + ")");
}

}  // namespace

Bytes ltrim(std::string_view s) {
    std::size_t b = 0;
    while (b < s.size() && s[b] == ' ') ++b;
    return Bytes(s.substr(b));
}

Bytes rtrim(std::string_view s) {
    std::size_t e = s.size();
    while (e > 0 && s[e - 1] == ' ') --e;
    return Bytes(s.substr(0, e));
}

// The temporary from ltrim lives until the end of the full expression, so the view that rtrim
// reads stays valid while its result is copied.
Bytes trim(std::string_view s) { return rtrim(ltrim(s)); }

Bytes fixedField(std::string_view s, std::size_t width) {
    // Cuts first, then pads: substr limits the count to the text available, and resize adds blanks
    // up to the width.
    Bytes out(s.substr(0, width));
    out.resize(width, ' ');
    return out;
}

Bytes left(std::string_view s, long n) {
    if (n < 0) invalidCall("Left$");
    return Bytes(s.substr(0, static_cast<std::size_t>(n)));
}

Bytes right(std::string_view s, long n) {
    if (n < 0) invalidCall("Right$");
    const auto k = static_cast<std::size_t>(n);
    // The comparison comes first because the unsigned subtraction would wrap for a count larger
    // than the string.
    return k >= s.size() ? Bytes(s) : Bytes(s.substr(s.size() - k));
}

Bytes mid(std::string_view s, long start1, long length) {
    if (start1 < 1 || length < -1) invalidCall("Mid$");
    const auto from = static_cast<std::size_t>(start1 - 1);
    // Needed before substr, which throws std::out_of_range for a start beyond the end.
    if (from >= s.size()) return Bytes();
    if (length == -1) return Bytes(s.substr(from));
    return Bytes(s.substr(from, static_cast<std::size_t>(length)));
}

void midAssign(Bytes& target, long start1, std::string_view replacement, long length) {
    // The start must lie inside the target, which keeps target.size() - from below at 1 or more.
    if (start1 < 1 || length < -1 || static_cast<std::size_t>(start1) > target.size())
        invalidCall("Mid$ statement");
    const auto from = static_cast<std::size_t>(start1 - 1);
    // The count is the smallest of replacement, length and remaining room. For "abcdef", start 2,
    // "XYZ" and length 2, that is the smallest of 3, 2 and 5, giving "aXYdef".
    std::size_t count = replacement.size();
    if (length >= 0 && static_cast<std::size_t>(length) < count) count = static_cast<std::size_t>(length);
    if (count > target.size() - from) count = target.size() - from;   // never lengthens
    target.replace(from, count, replacement.substr(0, count));
}

long inStr(std::string_view haystack, std::string_view needle, long start1) {
    if (start1 < 1) invalidCall("InStr");
    // Comes before the test for an empty needle, so an empty haystack gives 0 even then.
    if (haystack.empty()) return 0;
    const auto from = static_cast<std::size_t>(start1 - 1);
    // A start one past the end is let through: searching "abc" for "" from 4 returns 4.
    if (from > haystack.size()) return 0;
    if (needle.empty()) return start1;
    const auto pos = haystack.find(needle, from);
    return pos == std::string_view::npos ? 0 : static_cast<long>(pos) + 1;
}

long inStrNoCase(std::string_view haystack, std::string_view needle, long start1) {
    // The position fits the original string only as long as upperCase replaces bytes one for one.
    return inStr(upperCase(haystack), upperCase(needle), start1);
}

Bytes space(long n) {
    if (n < 0) invalidCall("Space$");
    return Bytes(static_cast<std::size_t>(n), ' ');
}

Bytes hexUpper(long long value) {
    // Hex$ works on a Long: negative values show their 32-bit two's complement.
    if (value < INT32_MIN || value > INT32_MAX) throw BasicError(err::Overflow, "Overflow (Hex$)");
    // Unsigned, so the shift brings in zeros and the loop ends for negative input too.
    auto v = static_cast<uint32_t>(static_cast<int32_t>(value));
    static constexpr char Digits[] = "0123456789ABCDEF";
    Bytes out;
    // Runs at least once so that 0 gives "0". Digits come out lowest first and are therefore put
    // in front.
    do {
        out.insert(out.begin(), Digits[v & 15]);
        v >>= 4;
    } while (v != 0);
    return out;
}

}  // namespace basic
