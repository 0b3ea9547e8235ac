#include "platform/qt/key_mapping.h"

#include "platform/basic/basic.h"
#include "platform/forms/keys.h"

namespace qtui {

int shiftMaskOf(Qt::KeyboardModifiers m) {
    int s = 0;
    if (m & Qt::ShiftModifier) s |= forms::shift::Shift;
    if (m & Qt::ControlModifier) s |= forms::shift::Ctrl;
    if (m & Qt::AltModifier) s |= forms::shift::Alt;
    return s;
}

int windowsKeyCode(int k, Qt::KeyboardModifiers m) {
    const bool keypad = (m & Qt::KeypadModifier) != 0;
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return 65 + (k - Qt::Key_A);
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return (keypad ? 96 : 48) + (k - Qt::Key_0);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return 112 + (k - Qt::Key_F1);
    if (keypad) {
        switch (k) {
        case Qt::Key_Asterisk: return 106;
        case Qt::Key_Plus: return 107;
        case Qt::Key_Minus: return 109;
        case Qt::Key_Period:
        case Qt::Key_Comma: return 110;
        case Qt::Key_Slash: return 111;
        default: break;
        }
    }
    switch (k) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return forms::key::Enter;
    case Qt::Key_Backspace: return forms::key::Backspace;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return forms::key::Tab;
    case Qt::Key_Escape: return forms::key::Escape;
    case Qt::Key_Space: return forms::key::Space;
    case Qt::Key_PageUp: return forms::key::PageUp;
    case Qt::Key_PageDown: return forms::key::PageDown;
    case Qt::Key_End: return forms::key::End;
    case Qt::Key_Home: return forms::key::Home;
    case Qt::Key_Left: return forms::key::Left;
    case Qt::Key_Up: return forms::key::Up;
    case Qt::Key_Right: return forms::key::Right;
    case Qt::Key_Down: return forms::key::Down;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return forms::key::Delete;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    default: break;
    }
    // Punctuation: the US-layout key that types the character.
    if (k > 32 && k < 127) return forms::keyStrokeFor(static_cast<unsigned char>(k)).keyCode;
    return 0;
}

MappedKey mapKey(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text) {
    MappedKey r;
    r.keyCode = windowsKeyCode(qtKey, modifiers);
    r.shiftMask = shiftMaskOf(modifiers);
    if (r.shiftMask & forms::shift::Alt) return r;   // Alt combinations type nothing
    if (r.keyCode == forms::key::Tab) return r;       // Tab moves the focus
    if ((r.shiftMask & forms::shift::Ctrl) && r.keyCode >= 65 && r.keyCode <= 90) {
        r.keyAscii = r.keyCode - 64;                  // Ctrl+A = 1 ... Ctrl+Z = 26
        return r;
    }
    if (r.shiftMask & forms::shift::Ctrl) return r;
    switch (r.keyCode) {
    case forms::key::Enter: r.keyAscii = 13; return r;
    case forms::key::Backspace: r.keyAscii = 8; return r;
    case forms::key::Escape: r.keyAscii = 27; return r;
    default: break;
    }
    if (!text.isEmpty()) {
        const char32_t cp = text.toUcs4().value(0);
        if (cp >= 32 && cp != 127) {
            const int b = basic::encodeCodePoint(cp);
            r.keyAscii = b < 0 ? '?' : b;
            return r;
        }
    }
    // No text with the event (synthesised keys): what the key types by itself.
    r.keyAscii = forms::keyAsciiFor(r.keyCode, r.shiftMask);
    return r;
}

}  // namespace qtui
