#pragma once
// Colours as plain values: R + 256 G + 65536 B, as the programs write them ("&H00FF0000&" is blue).
// System colours are symbolic values (high bit set, the low byte names the role); each host
// resolves them to its real palette, the headless host to the classic Windows defaults.
#include <cstdint>

namespace forms {

using Color = long;

constexpr Color rgb(int r, int g, int b) {
    return static_cast<Color>(r & 255) | (static_cast<Color>(g & 255) << 8) |
           (static_cast<Color>(b & 255) << 16);
}
constexpr int redOf(Color c) { return static_cast<int>(c & 255); }
constexpr int greenOf(Color c) { return static_cast<int>((c >> 8) & 255); }
constexpr int blueOf(Color c) { return static_cast<int>((c >> 16) & 255); }

namespace colors {
inline constexpr Color Black = rgb(0, 0, 0);
inline constexpr Color White = rgb(255, 255, 255);
inline constexpr Color Red = rgb(255, 0, 0);
inline constexpr Color Green = rgb(0, 255, 0);
inline constexpr Color Blue = rgb(0, 0, 255);
inline constexpr Color Yellow = rgb(255, 255, 0);
}  // namespace colors

// The symbolic system colours the programs use (numbered as on the Windows platform).
enum class SystemColor : int {
    ScrollBars = 0, Desktop = 1, ActiveTitleBar = 2, InactiveTitleBar = 3, MenuBar = 4,
    WindowBackground = 5, WindowFrame = 6, MenuText = 7, WindowText = 8, ActiveTitleBarText = 9,
    ActiveBorder = 10, InactiveBorder = 11, ApplicationWorkspace = 12, Highlight = 13,
    HighlightText = 14, ButtonFace = 15, ButtonShadow = 16, GrayText = 17, ButtonText = 18,
};

constexpr Color systemColor(SystemColor role) {
    return static_cast<Color>(0x80000000UL) | static_cast<Color>(role);
}
constexpr bool isSystemColor(Color c) { return (c & static_cast<Color>(0x80000000UL)) != 0; }
constexpr SystemColor systemColorRole(Color c) { return static_cast<SystemColor>(c & 0xFF); }

namespace colors {
inline constexpr Color ActiveTitleBar = systemColor(SystemColor::ActiveTitleBar);
inline constexpr Color ActiveTitleBarText = systemColor(SystemColor::ActiveTitleBarText);
inline constexpr Color ButtonFace = systemColor(SystemColor::ButtonFace);
inline constexpr Color ButtonText = systemColor(SystemColor::ButtonText);
inline constexpr Color WindowBackground = systemColor(SystemColor::WindowBackground);
inline constexpr Color WindowText = systemColor(SystemColor::WindowText);
inline constexpr Color Highlight = systemColor(SystemColor::Highlight);
inline constexpr Color HighlightText = systemColor(SystemColor::HighlightText);
}  // namespace colors

// The classic palette: what the headless host answers for a system colour; literal colours
// come back unchanged.
Color classicColor(Color c);

}  // namespace forms
