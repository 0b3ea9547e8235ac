#pragma once
// Key codes as the programs see them (Windows virtual-key numbering) and the shift mask.
namespace forms {

namespace key {
inline constexpr int Backspace = 8, Tab = 9, Enter = 13, Escape = 27, Space = 32;
inline constexpr int PageUp = 33, PageDown = 34, End = 35, Home = 36;
inline constexpr int Left = 37, Up = 38, Right = 39, Down = 40, Delete = 46;
inline constexpr int Digit0 = 48, Digit1 = 49, Digit9 = 57;      // main-row digits
inline constexpr int A = 65, Z = 90;                             // letters (Shift ignored)
inline constexpr int Numpad0 = 96, Numpad9 = 105;                // keypad digits
inline constexpr int F1 = 112, F7 = 118, F8 = 119;
}  // namespace key

// Characters a KeyPress hands over that are not printable.
namespace ascii {
inline constexpr int Backspace = 8, Enter = 13, Escape = 27;
// The editing shortcuts Ctrl+A (select all), Ctrl+C (copy), Ctrl+V (paste), Ctrl+X (cut).
inline constexpr int CtrlA = 1, CtrlC = 3, CtrlV = 22, CtrlX = 24;
}

namespace shift {
inline constexpr int None = 0, Shift = 1, Ctrl = 2, Alt = 4;
}

// The KeyPress character a key stroke produces, or -1 when the key types nothing: letters
// (lower case, upper with Shift, 1..26 with Ctrl), digits of both rows, blank, Enter 13,
// Backspace 8, Escape 27.
int keyAsciiFor(int keyCode, int shiftMask);

// The key a typed byte comes from: letters → 65..90 (upper case needs Shift), digits → 48..57,
// blank 32, CR/LF 13, TAB 9, BS 8; punctuation → its US-layout key; others 0.
struct KeyStroke { int keyCode = 0; int shiftMask = 0; };
KeyStroke keyStrokeFor(unsigned char ch);

}  // namespace forms
