// Windows-1252 <-> Unicode and the case-fold table of the code page.
#include "platform/basic/basic.h"

#include <array>

namespace basic {

namespace {

// Code points of bytes 0x80..0x9F. The five bytes the code page leaves undefined map to the C1
// control of the same value, so that every byte survives a trip through Unicode.
constexpr std::array<char32_t, 32> HighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Writes the shortest UTF-8 form of cp: the lead byte holds the length mark and the top bits, each
// later byte six more bits under 0x80. 0x20AC becomes E2 82 AC. Surrogates are not checked here;
// toUtf8 passes only results of decodeByte, which yields none.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Reads one UTF-8 sequence at s[i]; advances i. Malformed input (stray continuation byte,
// truncated or overlong sequence, surrogate, value beyond U+10FFFF) yields -1 and consumes one byte.
long nextCodePoint(std::string_view s, std::size_t& i) {
    // The caller must ensure i < s.size(); the size test further down relies on it too, since the
    // subtraction is unsigned.
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int extra;
    char32_t cp;
    // The smallest code point that needs this sequence length. C0 80 decodes to 0, which is below
    // 0x80, so it is refused as overlong.
    char32_t minimum;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1; cp = b0 & 0x1F; minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2; cp = b0 & 0x0F; minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3; cp = b0 & 0x07; minimum = 0x10000;
    } else {
        ++i;
        return -1;
    }
    // The difference counts the lead byte as well, so it must exceed extra. E2 82 at the end
    // leaves 2 with extra 2 and is refused; this keeps s[i + k] in range below.
    if (s.size() - i <= static_cast<std::size_t>(extra)) {   // truncated at the end
        ++i;
        return -1;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        // Only the lead byte is skipped, so the byte that broke the sequence is read afresh: E2 41
        // 42 gives -1, then "A" and "B".
        if ((b & 0xC0) != 0x80) {
            ++i;
            return -1;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return -1;
    }
    i += extra + 1;
    return static_cast<long>(cp);
}

// Starts from the identity, so a byte without a case partner folds to itself.
constexpr std::array<unsigned char, 256> makeUpperTable() {
    std::array<unsigned char, 256> t{};
    for (int b = 0; b < 256; ++b) t[b] = static_cast<unsigned char>(b);
    for (int b = 'a'; b <= 'z'; ++b) t[b] = static_cast<unsigned char>(b - 32);
    // Capitals lie 32 below their small letters here. 0xF7 (÷) is left out because 32 below it is
    // ×, not a letter; ß (0xDF) lies outside the range and stays.
    for (int b = 0xE0; b <= 0xFE; ++b)
        if (b != 0xF7) t[b] = static_cast<unsigned char>(b - 32);
    t[0x9A] = 0x8A;   // š Š
    t[0x9C] = 0x8C;   // œ Œ
    t[0x9E] = 0x8E;   // ž Ž
    t[0xFF] = 0x9F;   // ÿ Ÿ
    return t;
}

// The reverse of makeUpperTable: a pair added to one table must be added to the other.
constexpr std::array<unsigned char, 256> makeLowerTable() {
    std::array<unsigned char, 256> t{};
    for (int b = 0; b < 256; ++b) t[b] = static_cast<unsigned char>(b);
    for (int b = 'A'; b <= 'Z'; ++b) t[b] = static_cast<unsigned char>(b + 32);
    for (int b = 0xC0; b <= 0xDE; ++b)
        if (b != 0xD7) t[b] = static_cast<unsigned char>(b + 32);   // × has no partner either
    t[0x8A] = 0x9A;
    t[0x8C] = 0x9C;
    t[0x8E] = 0x9E;
    t[0x9F] = 0xFF;
    return t;
}

constexpr auto UpperTable = makeUpperTable();
constexpr auto LowerTable = makeLowerTable();

}  // namespace

char32_t decodeByte(unsigned char b) {
    if (b >= 0x80 && b <= 0x9F) return HighControls[b - 0x80];
    return b;   // ASCII and Latin-1 range are identical to Unicode
}

// Code points 0x80 to 0x9F go through the table search, not the direct returns: 0x81 is found at
// index 1 and gives byte 0x81, while 0x80 is not in the table and gives -1.
int encodeCodePoint(char32_t cp) {
    if (cp < 0x80) return static_cast<int>(cp);
    if (cp >= 0xA0 && cp <= 0xFF) return static_cast<int>(cp);
    for (std::size_t k = 0; k < HighControls.size(); ++k)
        if (HighControls[k] == cp) return static_cast<int>(0x80 + k);
    return -1;
}

std::string toUtf8(std::string_view cp1252) {
    std::string out;
    out.reserve(cp1252.size() + cp1252.size() / 2);
    for (char c : cp1252) appendUtf8(out, decodeByte(static_cast<unsigned char>(c)));
    return out;
}

Bytes fromUtf8(std::string_view utf8) {
    Bytes out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const long cp = nextCodePoint(utf8, i);
        // The sign is tested before the cast, which would turn -1 into a huge code point.
        const int b = cp < 0 ? -1 : encodeCodePoint(static_cast<char32_t>(cp));
        out += b < 0 ? '?' : static_cast<char>(b);
    }
    return out;
}

unsigned char upperByte(unsigned char b) { return UpperTable[b]; }
unsigned char lowerByte(unsigned char b) { return LowerTable[b]; }

Bytes upperCase(std::string_view s) {
    Bytes out(s);
    for (char& c : out) c = static_cast<char>(upperByte(static_cast<unsigned char>(c)));
    return out;
}

Bytes lowerCase(std::string_view s) {
    Bytes out(s);
    for (char& c : out) c = static_cast<char>(lowerByte(static_cast<unsigned char>(c)));
    return out;
}

// Folding to capitals decides where signs between the two letter ranges sort: "_" (0x5F) comes
// after "a", which compares as 0x41. When one text is the start of the other, the shorter comes
// first.
int compareNoCase(std::string_view a, std::string_view b) {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t k = 0; k < n; ++k) {
        const int x = upperByte(static_cast<unsigned char>(a[k]));
        const int y = upperByte(static_cast<unsigned char>(b[k]));
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

// Folding maps one byte to one byte, so texts of different length can't be equal and the byte loop
// is skipped.
bool equalsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && compareNoCase(a, b) == 0;
}

}  // namespace basic
