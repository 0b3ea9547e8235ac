#pragma once
// Qt key events → the key codes the programs see (Windows virtual-key numbering), the shift
// mask, and the character a key stroke types (its Windows-1252 code, -1 when it types none).
#include <QList>
#include <QString>
#include <Qt>

namespace qtui {

struct MappedKey {
    int keyCode = 0;      // 0: a key the programs have no code for
    int shiftMask = 0;    // Shift 1, Ctrl 2, Alt 4
    int keyAscii = -1;    // the KeyPress character, -1 when the stroke types nothing
};

// Keypad digits (keypad modifier set) are 96..105, never the main-row 48..57.
int windowsKeyCode(int qtKey, Qt::KeyboardModifiers modifiers);
int shiftMaskOf(Qt::KeyboardModifiers modifiers);
MappedKey mapKey(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text);

}  // namespace qtui
