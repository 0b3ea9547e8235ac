// Qt keys → the programs' key codes and KeyPress characters; texts across the widget boundary.
#include <gtest/gtest.h>

#include "platform/qt/key_mapping.h"
#include "platform/qt/qt_text.h"

namespace {

using qtui::mapKey;

struct KeyCase {
    const char* what;
    int qtKey;
    Qt::KeyboardModifiers mods;
    QString text;
    int keyCode, shiftMask, keyAscii;
};

TEST(KeyMapping, QtKeysBecomeTheProgramsCodes) {
    const KeyCase cases[] = {
        {"letter", Qt::Key_A, Qt::NoModifier, "a", 65, 0, 'a'},
        {"shifted letter", Qt::Key_X, Qt::ShiftModifier, "X", 88, 1, 'X'},
        {"main-row digit", Qt::Key_3, Qt::NoModifier, "3", 51, 0, '3'},
        {"keypad digit is not a main-row digit", Qt::Key_3, Qt::KeypadModifier, "3", 99, 0, '3'},
        {"keypad zero", Qt::Key_0, Qt::KeypadModifier, "0", 96, 0, '0'},
        {"F1 help", Qt::Key_F1, Qt::NoModifier, "", 112, 0, -1},
        {"F8", Qt::Key_F8, Qt::NoModifier, "", 119, 0, -1},
        {"Enter", Qt::Key_Return, Qt::NoModifier, "\r", 13, 0, 13},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, "\r", 13, 0, 13},
        {"Backspace", Qt::Key_Backspace, Qt::NoModifier, "\b", 8, 0, 8},
        {"Escape", Qt::Key_Escape, Qt::NoModifier, "\x1b", 27, 0, 27},
        {"Page Down", Qt::Key_PageDown, Qt::NoModifier, "", 34, 0, -1},
        {"arrow left", Qt::Key_Left, Qt::NoModifier, "", 37, 0, -1},
        {"Delete", Qt::Key_Delete, Qt::NoModifier, "", 46, 0, -1},
        {"Tab types nothing (it moves the focus)", Qt::Key_Tab, Qt::NoModifier, "\t", 9, 0, -1},
        {"Ctrl+V is character 22", Qt::Key_V, Qt::ControlModifier, "\x16", 86, 2, 22},
        {"Ctrl+C is character 3", Qt::Key_C, Qt::ControlModifier, "\x03", 67, 2, 3},
        {"Alt+letter types nothing", Qt::Key_S, Qt::AltModifier, "s", 83, 4, -1},
        {"comma on its key", Qt::Key_Comma, Qt::NoModifier, ",", 188, 0, ','},
        {"a character of the code page", Qt::Key_Eacute, Qt::NoModifier, QString(QChar(0xE9)), 0, 0, 0xE9},
        {"euro sign", Qt::Key_unknown, Qt::NoModifier, QString(QChar(0x20AC)), 0, 0, 0x80},
        {"a character outside the code page", Qt::Key_unknown, Qt::NoModifier, QString(QChar(0x0416)), 0, 0, '?'},
        {"synthesised key without text", Qt::Key_B, Qt::NoModifier, "", 66, 0, 'b'},
    };
    for (const KeyCase& c : cases) {
        const qtui::MappedKey k = mapKey(c.qtKey, c.mods, c.text);
        EXPECT_EQ(k.keyCode, c.keyCode) << c.what;
        EXPECT_EQ(k.shiftMask, c.shiftMask) << c.what;
        EXPECT_EQ(k.keyAscii, c.keyAscii) << c.what;
    }
}

TEST(WidgetText, LineBreaksAndTheCodePageCrossTheBoundary) {
    const std::string model = "Caf\xE9\r\nline two \x80";
    const QString shown = qtui::toQt(model);
    EXPECT_EQ(shown, QString::fromUtf8("Café\nline two €"));
    EXPECT_EQ(qtui::fromQt(shown), model);
    // A lone CR or LF is shown as it is and not doubled.
    EXPECT_EQ(qtui::toQt("a\rb\nc"), QString::fromUtf8("a\rb\nc"));
    // Every byte survives a round trip, the five undefined ones included.
    std::string all;
    for (int b = 1; b < 256; ++b)
        if (b != '\r' && b != '\n') all += static_cast<char>(b);
    EXPECT_EQ(qtui::fromQt(qtui::toQt(all)), all);
    EXPECT_EQ(qtui::fromQt(QString(QChar(0x0416))), "?");
}

TEST(WidgetText, CaretPositionsCountALineBreakOnceInTheWidget) {
    const std::string t = "ab\r\ncd";
    EXPECT_EQ(qtui::widgetOffset(t, 2), 2);
    EXPECT_EQ(qtui::widgetOffset(t, 4), 3);
    EXPECT_EQ(qtui::widgetOffset(t, 6), 5);
    EXPECT_EQ(qtui::modelOffset(t, 3), 4);
    EXPECT_EQ(qtui::modelOffset(t, 5), 6);
    EXPECT_EQ(qtui::modelOffset(t, 99), 6);
}

TEST(WidgetText, CaptionsShowTheirAccessKeysAndMarks) {
    EXPECT_EQ(qtui::withoutMnemonics("&Name && Title"), QStringLiteral("Name & Title"));
    EXPECT_EQ(qtui::mnemonicKey("E&xit"), 'X');
    EXPECT_EQ(qtui::mnemonicKey("A && B"), 0);
    EXPECT_EQ(qtui::symbolText("lmnq"), QString::fromUtf8("●○■□"));
}

}  // namespace
