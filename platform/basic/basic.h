#pragma once
// Text and number semantics shared by every layer. Texts are std::string holding Windows-1252
// bytes (NUL bytes allowed); positions are 1-based where the classic functions are.
#include <cstdint>
#include <string>
#include <string_view>

#include "basic_error.h"
#include "harmless_errors.h"

namespace basic {

using Bytes = std::string;          // Windows-1252 byte string
inline constexpr char SegmentMark = static_cast<char>(255);
inline constexpr const char* CrLf = "\r\n";

// ---- code page -------------------------------------------------------------------------
std::string toUtf8(std::string_view cp1252);       // every byte maps to a code point and back
Bytes fromUtf8(std::string_view utf8);              // unmappable characters become "?"
char32_t decodeByte(unsigned char b);               // one byte → Unicode code point
int encodeCodePoint(char32_t cp);                   // code point → byte, or -1 when unmappable
unsigned char upperByte(unsigned char b);           // case fold by the code page table
unsigned char lowerByte(unsigned char b);
Bytes upperCase(std::string_view s);
Bytes lowerCase(std::string_view s);
bool equalsNoCase(std::string_view a, std::string_view b);
int compareNoCase(std::string_view a, std::string_view b);   // <0, 0, >0 in folded byte order

// ---- text functions (blanks only are trimmed; TAB, CR, LF stay) ------------------------
Bytes trim(std::string_view s);
Bytes ltrim(std::string_view s);
Bytes rtrim(std::string_view s);
Bytes fixedField(std::string_view s, std::size_t width);        // pad with blanks or cut
Bytes left(std::string_view s, long n);                         // Left$
Bytes right(std::string_view s, long n);                        // Right$
Bytes mid(std::string_view s, long start1, long length = -1);   // Mid$ function, 1-based
void midAssign(Bytes& target, long start1, std::string_view replacement, long length = -1); // Mid$ statement
long inStr(std::string_view haystack, std::string_view needle, long start1 = 1);      // 0 = not found
long inStrNoCase(std::string_view haystack, std::string_view needle, long start1 = 1);
Bytes space(long n);
Bytes hexUpper(long long value);                                // Hex$

// ---- numbers from text -----------------------------------------------------------------
double val(std::string_view s);             // leading-number reading; beyond the Double range → error 6
double parseNumber(std::string_view s);     // val after removing " $ % ' ,

// ---- numbers as text -------------------------------------------------------------------
Bytes strSingle(float v);    // Str$ of a Single: " 5", " .75", "-3" (7 significant digits)
Bytes strDouble(double v);   // Str$ of a Double (15 significant digits)
Bytes strLong(long long v);  // Str$ of an Integer/Long: " 5", "-3"
Bytes generalSingle(float v);    // Str-form without the leading blank
Bytes generalDouble(double v);
Bytes printItem(double v, bool single = false);   // a number printed as an item: Str-form + " "
Bytes printItemLong(long long v);
// Fixed decimals, an exact half rounded away from zero on the value's exact binary expansion:
// "0.00" is formatFixed(v, 2, 1), "00.00" is formatFixed(v, 2, 2); minIntegerDigits 0 drops a
// lone "0" before the point. A result that shows only zeros has no "-".
Bytes formatFixed(double v, int decimals, int minIntegerDigits = 1);
Bytes formatPercent(double v);   // "0.00%": v × 100, two decimals, "%"

// ---- rounding and integer conversion ---------------------------------------------------
double roundHalfEven(double v);
int16_t cint16(double v);     // nearest, halves to even; out of range → error 6
int32_t clng32(double v);
double intFloor(double v);    // Int
double fix(double v);         // Fix
int32_t intDivide(double a, double b);   // the \ operator (error 11 on 0)
int32_t modulo(double a, double b);      // Mod (error 11 on 0)
int16_t checked16(long long v);          // range check → error 6
int32_t checked32(long long v);
float toSingle(double v);                // Double → Single; beyond the Single range → error 6

}  // namespace basic
