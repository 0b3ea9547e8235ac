/*
 * Maps symbolic system colours to fixed RGB values and passes literal colours through.
 */
#include "platform/forms/color.h"

namespace forms {

Color classicColor(Color c) {
    if (!isSystemColor(c)) return c;
    // Only the low byte picks the role: 0x8000000F gives 15, ButtonFace, and so rgb(192, 192,
    // 192). The switch has no default, which lets a compiler warn when a new role is not handled.
    switch (systemColorRole(c)) {
    case SystemColor::ScrollBars: return rgb(192, 192, 192);
    case SystemColor::Desktop: return rgb(0, 128, 128);
    case SystemColor::ActiveTitleBar: return rgb(0, 0, 128);
    case SystemColor::InactiveTitleBar: return rgb(128, 128, 128);
    case SystemColor::MenuBar: return rgb(192, 192, 192);
    case SystemColor::WindowBackground: return rgb(255, 255, 255);
    case SystemColor::WindowFrame: return rgb(0, 0, 0);
    case SystemColor::MenuText: return rgb(0, 0, 0);
    case SystemColor::WindowText: return rgb(0, 0, 0);
    case SystemColor::ActiveTitleBarText: return rgb(255, 255, 255);
    case SystemColor::ActiveBorder: return rgb(192, 192, 192);
    case SystemColor::InactiveBorder: return rgb(192, 192, 192);
    case SystemColor::ApplicationWorkspace: return rgb(128, 128, 128);
    case SystemColor::Highlight: return rgb(0, 0, 128);
    case SystemColor::HighlightText: return rgb(255, 255, 255);
    case SystemColor::ButtonFace: return rgb(192, 192, 192);
    case SystemColor::ButtonShadow: return rgb(128, 128, 128);
    case SystemColor::GrayText: return rgb(128, 128, 128);
    case SystemColor::ButtonText: return rgb(0, 0, 0);
    }
    // Reached when the low byte names no role, such as 0x80000013 (19); the result is black.
    return rgb(0, 0, 0);
}

}  // namespace forms
