/*
 * Translates between keys and characters in both directions, with no state of its own. One
 * function gives the character a key code types under a shift mask, the other the stroke that
 * types a given byte. They are not full inverses: '!' maps to Shift+49, yet that stroke gives -1
 * on the way back.
 */
#include "platform/forms/keys.h"

namespace forms {

int keyAsciiFor(int keyCode, int shiftMask) {
    const bool sh = (shiftMask & shift::Shift) != 0;
    const bool ctrl = (shiftMask & shift::Ctrl) != 0;
    // Tested before the letters, so Alt blocks a character even when Ctrl is held too.
    if (shiftMask & shift::Alt) return -1;
    if (keyCode >= key::A && keyCode <= key::Z) {
        if (ctrl) return keyCode - 64;                      // Ctrl+A = 1 ... Ctrl+Z = 26
        // Letter key codes equal the upper-case ASCII codes, so 65 + 32 = 97 is 'a'.
        return sh ? keyCode : keyCode + 32;
    }
    if (ctrl) return -1;
    if (keyCode >= key::Digit0 && keyCode <= key::Digit9 && !sh) return keyCode;
    // Key code 97 becomes 97 - 96 + 48 = 49, the character '1'. Shift makes no difference here.
    if (keyCode >= key::Numpad0 && keyCode <= key::Numpad9)   // keypad digits type digits
        return keyCode - key::Numpad0 + key::Digit0;
    switch (keyCode) {
    case key::Space: return 32;
    case key::Enter: return ascii::Enter;
    case key::Backspace: return ascii::Backspace;
    case key::Escape: return ascii::Escape;
    default: return -1;
    }
}

KeyStroke keyStrokeFor(unsigned char ch) {
    if (ch >= 'a' && ch <= 'z') return {ch - 32, 0};
    if (ch >= 'A' && ch <= 'Z') return {ch, shift::Shift};
    if (ch >= '0' && ch <= '9') return {ch, 0};
    switch (ch) {
    case ' ': return {key::Space, 0};
    case '\r':
    case '\n': return {key::Enter, 0};
    case '\t': return {key::Tab, 0};
    case ascii::Backspace: return {key::Backspace, 0};
    case ascii::Escape: return {key::Escape, 0};
    case ';': return {186, 0};
    case ':': return {186, shift::Shift};
    case '=': return {187, 0};
    case '+': return {187, shift::Shift};
    case ',': return {188, 0};
    case '<': return {188, shift::Shift};
    case '-': return {189, 0};
    case '_': return {189, shift::Shift};
    case '.': return {190, 0};
    case '>': return {190, shift::Shift};
    case '/': return {191, 0};
    case '?': return {191, shift::Shift};
    case '`': return {192, 0};
    case '~': return {192, shift::Shift};
    case '[': return {219, 0};
    case '{': return {219, shift::Shift};
    case '\\': return {220, 0};
    case '|': return {220, shift::Shift};
    case ']': return {221, 0};
    case '}': return {221, shift::Shift};
    case '\'': return {222, 0};
    case '"': return {222, shift::Shift};
    // Shifted main-row digits: ')' sits on the 0 key, hence code 48.
    case '!': return {49, shift::Shift};
    case '@': return {50, shift::Shift};
    case '#': return {51, shift::Shift};
    case '$': return {52, shift::Shift};
    case '%': return {53, shift::Shift};
    case '^': return {54, shift::Shift};
    case '&': return {55, shift::Shift};
    case '*': return {56, shift::Shift};
    case '(': return {57, shift::Shift};
    case ')': return {48, shift::Shift};
    // Key code 0 tells the caller that no key is known for the byte.
    default: return {0, 0};
    }
}

}  // namespace forms
