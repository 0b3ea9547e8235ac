/*
 * Turns one Qt key stroke into the code, shift mask and typed character of a MappedKey. mapKey is
 * where it comes together: it takes the code from windowsKeyCode and the mask from shiftMaskOf,
 * then settles the character by the first rule that fits, so the order of its checks decides the
 * result. Nothing is kept between calls.
 */
#include "platform/qt/key_mapping.h"

#include "platform/basic/basic.h"
#include "platform/forms/keys.h"

namespace qtui {

namespace {
// Keys that no program names: they reach the model's KeyDown with their Windows codes.
constexpr int KeyShift = 16, KeyControl = 17, KeyAlt = 18, KeyPause = 19, KeyCapsLock = 20, KeyInsert = 45;
constexpr int KeypadMultiply = 106, KeypadAdd = 107, KeypadSubtract = 109, KeypadDecimal = 110, KeypadDivide = 111;
constexpr int LetterCount = 26;   // the letter keys A..Z follow one another
}  // namespace

// Masks add up, so Shift with Ctrl gives 1 + 2 = 3; other modifiers, the keypad one among them,
// leave no trace.
int shiftMaskOf(Qt::KeyboardModifiers m) {
    int s = 0;
    if (m & Qt::ShiftModifier) s |= forms::shift::Shift;
    if (m & Qt::ControlModifier) s |= forms::shift::Ctrl;
    if (m & Qt::AltModifier) s |= forms::shift::Alt;
    return s;
}

int windowsKeyCode(int k, Qt::KeyboardModifiers m) {
    const bool keypad = (m & Qt::KeypadModifier) != 0;
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return forms::key::A + (k - Qt::Key_A);
    // 7 on the keypad gives 96 + 7 = 103, on the main row 48 + 7 = 55.
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return (keypad ? forms::key::Numpad0 : forms::key::Digit0) + (k - Qt::Key_0);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return forms::key::F1 + (k - Qt::Key_F1);
    // This must come before the punctuation rule at the end, which would give these keys their
    // main-row codes. Keypad Enter and arrows fall through to the common switch.
    if (keypad) {
        switch (k) {
        case Qt::Key_Asterisk: return KeypadMultiply;
        case Qt::Key_Plus: return KeypadAdd;
        case Qt::Key_Minus: return KeypadSubtract;
        case Qt::Key_Period:
        case Qt::Key_Comma: return KeypadDecimal;
        case Qt::Key_Slash: return KeypadDivide;
        default: break;
        }
    }
    switch (k) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return forms::key::Enter;
    case Qt::Key_Backspace: return forms::key::Backspace;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as a key of its own; here only the shift mask tells the two apart.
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
    case Qt::Key_Insert: return KeyInsert;
    case Qt::Key_Delete: return forms::key::Delete;
    case Qt::Key_Shift: return KeyShift;
    case Qt::Key_Control: return KeyControl;
    case Qt::Key_Alt: return KeyAlt;
    case Qt::Key_Pause: return KeyPause;
    case Qt::Key_CapsLock: return KeyCapsLock;
    default: break;
    }
    // Punctuation: the US-layout key that types the character.
    if (k > Qt::Key_Space && k <= Qt::Key_AsciiTilde) return forms::keyStrokeFor(static_cast<unsigned char>(k)).keyCode;
    return 0;
}

MappedKey mapKey(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text) {
    MappedKey r;
    r.keyCode = windowsKeyCode(qtKey, modifiers);
    r.shiftMask = shiftMaskOf(modifiers);
    if (r.shiftMask & forms::shift::Alt) return r;   // Alt combinations type nothing
    if (r.keyCode == forms::key::Tab) return r;       // Tab moves the focus
    if ((r.shiftMask & forms::shift::Ctrl) && r.keyCode >= forms::key::A && r.keyCode < forms::key::A + LetterCount) {
        r.keyAscii = r.keyCode - forms::key::A + 1;   // Ctrl+A = 1 ... Ctrl+Z = 26
        return r;
    }
    // Returning here also keeps Ctrl+Enter from typing the carriage return set below.
    if (r.shiftMask & forms::shift::Ctrl) return r;
    switch (r.keyCode) {
    case forms::key::Enter: r.keyAscii = '\r'; return r;
    case forms::key::Backspace: r.keyAscii = '\b'; return r;
    case forms::key::Escape: r.keyAscii = '\x1b'; return r;
    default: break;
    }
    if (!text.isEmpty()) {
        // Going through UCS-4 joins a surrogate pair into one code point; only the first character
        // of the text counts.
        const char32_t cp = text.toUcs4().value(0);
        // Control characters and 127 are not taken from the text; such a stroke is left to
        // keyAsciiFor.
        if (cp >= 32 && cp != 127) {
            const int b = basic::encodeCodePoint(cp);
            // A negative result becomes a question mark, as -1 would mean that the stroke types
            // nothing.
            r.keyAscii = b < 0 ? '?' : b;
            return r;
        }
    }
    // No text with the event (synthesised keys): what the key types by itself.
    r.keyAscii = forms::keyAsciiFor(r.keyCode, r.shiftMask);
    return r;
}

}  // namespace qtui
