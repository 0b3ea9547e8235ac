// Qt keys → the programs' key codes and KeyPress characters; texts across the widget boundary.
#include <gtest/gtest.h>

#include "platform/forms/keys.h"
#include "platform/qt/key_mapping.h"
#include "platform/qt/qt_text.h"

namespace {

using qtui::mapKey;
namespace key = forms::key;
namespace shift = forms::shift;

// One row of the table: the first fields feed mapKey, the last three are what it must return. Rows
// are filled by position, so reordering the fields silently shifts every expectation.
struct KeyCase {
    const char* what;
    int qtKey;
    Qt::KeyboardModifiers mods;
    QString text;
    // keyAscii is an int so that -1 can mean "no character typed" and 0xE9 stays 233 rather than a
    // negative char. A keyCode of 0 marks keys identified by their text alone.
    int keyCode, shiftMask, keyAscii;
};

TEST(KeyMapping, QtKeysBecomeTheProgramsCodes) {
    // Qt reports the same Key_3 for both digit keys; KeypadModifier alone selects Numpad0 + 3 over
    // '3', and it adds nothing to the shift mask. Ctrl with a letter gives its place in the
    // alphabet (V is the 22nd). With empty text the character is derived from the key, so
    // unshifted B gives 'b'.
    const KeyCase cases[] = {
        {"letter", Qt::Key_A, Qt::NoModifier, "a", key::A, shift::None, 'a'},
        {"shifted letter", Qt::Key_X, Qt::ShiftModifier, "X", 'X', shift::Shift, 'X'},
        {"main-row digit", Qt::Key_3, Qt::NoModifier, "3", '3', shift::None, '3'},
        {"keypad digit is not a main-row digit", Qt::Key_3, Qt::KeypadModifier, "3", key::Numpad0 + 3, shift::None, '3'},
        {"keypad zero", Qt::Key_0, Qt::KeypadModifier, "0", key::Numpad0, shift::None, '0'},
        {"F1 help", Qt::Key_F1, Qt::NoModifier, "", key::F1, shift::None, -1},
        {"F8", Qt::Key_F8, Qt::NoModifier, "", key::F8, shift::None, -1},
        {"Enter", Qt::Key_Return, Qt::NoModifier, "\r", key::Enter, shift::None, '\r'},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, "\r", key::Enter, shift::None, '\r'},
        {"Backspace", Qt::Key_Backspace, Qt::NoModifier, "\b", key::Backspace, shift::None, '\b'},
        {"Escape", Qt::Key_Escape, Qt::NoModifier, "\x1b", key::Escape, shift::None, '\x1b'},
        {"Page Down", Qt::Key_PageDown, Qt::NoModifier, "", key::PageDown, shift::None, -1},
        {"arrow left", Qt::Key_Left, Qt::NoModifier, "", key::Left, shift::None, -1},
        {"Delete", Qt::Key_Delete, Qt::NoModifier, "", key::Delete, shift::None, -1},
        {"Tab types nothing (it moves the focus)", Qt::Key_Tab, Qt::NoModifier, "\t", key::Tab, shift::None, -1},
        {"Ctrl+V is character 22", Qt::Key_V, Qt::ControlModifier, "\x16", 'V', shift::Ctrl, 22},
        {"Ctrl+C is character 3", Qt::Key_C, Qt::ControlModifier, "\x03", 'C', shift::Ctrl, 3},
        {"Alt+letter types nothing", Qt::Key_S, Qt::AltModifier, "s", 'S', shift::Alt, -1},
        {"comma on its key (the US layout's comma key, 188)", Qt::Key_Comma, Qt::NoModifier, ",", 188, shift::None, ','},
        {"a character of the code page", Qt::Key_Eacute, Qt::NoModifier, QString(QChar(0xE9)), 0, shift::None, 0xE9},
        {"euro sign", Qt::Key_unknown, Qt::NoModifier, QString(QChar(0x20AC)), 0, shift::None, 0x80},
        {"a character outside the code page", Qt::Key_unknown, Qt::NoModifier, QString(QChar(0x0416)), 0, shift::None, '?'},
        {"synthesised key without text", Qt::Key_B, Qt::NoModifier, "", 'B', shift::None, 'b'},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the label says
    // which row failed.
    for (const KeyCase& c : cases) {
        const qtui::MappedKey k = mapKey(c.qtKey, c.mods, c.text);
        EXPECT_EQ(k.keyCode, c.keyCode) << c.what;
        EXPECT_EQ(k.shiftMask, c.shiftMask) << c.what;
        EXPECT_EQ(k.keyAscii, c.keyAscii) << c.what;
    }
}

TEST(WidgetText, LineBreaksAndTheCodePageCrossTheBoundary) {
    // The model side holds one byte per character and CR LF breaks; the widget side holds Unicode
    // and a bare LF. Byte 0x80 therefore appears as U+20AC.
    const std::string model = "Caf\xE9\r\nline two \x80";
    const QString shown = qtui::toQt(model);
    EXPECT_EQ(shown, QString::fromUtf8("Café\nline two €"));
    // The way back widens LF to CR LF again.
    EXPECT_EQ(qtui::fromQt(shown), model);
    // A lone CR or LF is shown as it is and not doubled.
    EXPECT_EQ(qtui::toQt("a\rb\nc"), QString::fromUtf8("a\rb\nc"));
    // Every byte survives a round trip, the five undefined ones included.
    std::string all;
    // CR and LF are left out because a lone LF would come back as two bytes. The counter is an
    // int, since a char could not reach 256 to end the loop.
    for (int b = 1; b < 256; ++b)
        if (b != '\r' && b != '\n') all += static_cast<char>(b);
    EXPECT_EQ(qtui::fromQt(qtui::toQt(all)), all);
    // This direction loses information: a character without a byte in the code page becomes a
    // question mark.
    EXPECT_EQ(qtui::fromQt(QString(QChar(0x0416))), "?");
}

TEST(WidgetText, CaretPositionsCountALineBreakOnceInTheWidget) {
    // Six bytes but five widget characters, so offsets after the break differ by one: model 4,
    // just before 'c', is widget 3.
    const std::string t = "ab\r\ncd";
    EXPECT_EQ(qtui::widgetOffset(t, 2), 2);
    EXPECT_EQ(qtui::widgetOffset(t, 4), 3);
    EXPECT_EQ(qtui::widgetOffset(t, 6), 5);
    EXPECT_EQ(qtui::modelOffset(t, 3), 4);
    EXPECT_EQ(qtui::modelOffset(t, 5), 6);
    // An offset past the end is clamped to the text's length.
    EXPECT_EQ(qtui::modelOffset(t, 99), 6);
}

TEST(WidgetText, CaptionsShowTheirAccessKeysAndMarks) {
    EXPECT_EQ(qtui::withoutMnemonics("&Name && Title"), QStringLiteral("Name & Title"));
    // The key is returned in upper case, whatever the caption's case.
    EXPECT_EQ(qtui::mnemonicKey("E&xit"), 'X');
    // A doubled ampersand is a literal one and marks no key; 0 means the caption has none.
    EXPECT_EQ(qtui::mnemonicKey("A && B"), 0);
    // Each letter stands for one symbol, in order: l, m, n, q.
    EXPECT_EQ(qtui::symbolText("lmnq"), QString::fromUtf8("●○■□"));
}

}  // namespace
