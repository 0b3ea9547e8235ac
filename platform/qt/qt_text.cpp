/*
 * Converts texts between the model's Windows-1252 bytes and the widgets' Unicode strings, and
 * caret positions between the two. Both offset functions walk the model's bytes, even when the
 * position comes from the widget, because the model text shows where a CR LF pair counts as one
 * character. The caption functions read "&" from left to right in pairs, so a doubled one is not
 * taken for an access key.
 */
#include "platform/qt/qt_text.h"

#include "platform/basic/basic.h"
#include "platform/qt_print/qt_printer.h"

namespace qtui {

QString toQt(std::string_view cp1252) {
    QString out;
    out.reserve(static_cast<qsizetype>(cp1252.size()));
    for (std::size_t i = 0; i < cp1252.size(); ++i) {
        const auto b = static_cast<unsigned char>(cp1252[i]);
        if (b == '\r' && i + 1 < cp1252.size() && cp1252[i + 1] == '\n') {
            out += QChar(u'\n');
            ++i;
            continue;
        }
        out += QChar(static_cast<char16_t>(basic::decodeByte(b)));
    }
    return out;
}

std::string fromQt(const QString& text) {
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    // Whole code points, so a character outside the basic plane gives one "?" and not one for each
    // surrogate.
    const auto ucs4 = text.toUcs4();
    for (char32_t cp : ucs4) {
        if (cp == U'\n') {
            out += "\r\n";
            continue;
        }
        if (cp == 0x2029 || cp == 0x2028) {   // paragraph and line separators of rich widgets
            out += "\r\n";
            continue;
        }
        const int b = basic::encodeCodePoint(cp);
        out += static_cast<char>(b < 0 ? '?' : b);
    }
    return out;
}

QString symbolText(std::string_view cp1252) { return print::QtPrinter::drawnText(cp1252, true); }

QString withoutMnemonics(std::string_view cp1252) {
    std::string shown;
    shown.reserve(cp1252.size());
    for (std::size_t i = 0; i < cp1252.size(); ++i) {
        if (cp1252[i] == '&' && i + 1 < cp1252.size()) {
            ++i;   // "&&" keeps one "&", "&x" keeps "x"
        }
        shown += cp1252[i];
    }
    return toQt(shown);
}

int widgetOffset(std::string_view modelText, int byteOffset) {
    int chars = 0;
    const auto end = static_cast<std::size_t>(std::max(0, byteOffset));
    for (std::size_t i = 0; i < end && i < modelText.size(); ++i) {
        if (modelText[i] == '\r' && i + 1 < modelText.size() && modelText[i + 1] == '\n') {
            // In "a\r\nb" byte offset 2 falls between CR and LF and gives 1, while offset 3 gives
            // 2.
            if (i + 1 >= end) break;   // inside a pair: the caret sits before it
            ++i;
        }
        ++chars;
    }
    return chars;
}

// Steps over a pair as one character: in "a\r\nb" character 2 is byte 3. Offsets past the end give
// the text's size.
int modelOffset(std::string_view modelText, int charOffset) {
    std::size_t i = 0;
    for (int c = 0; c < charOffset && i < modelText.size(); ++c) {
        if (modelText[i] == '\r' && i + 1 < modelText.size() && modelText[i + 1] == '\n')
            i += 2;
        else
            ++i;
    }
    return static_cast<int>(i);
}

}  // namespace qtui

namespace qtui {
unsigned char mnemonicKey(std::string_view caption) {
    // The bound leaves out a trailing "&", which has no key after it.
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        if (caption[i + 1] == '&') {
            ++i;
            continue;
        }
        return basic::upperByte(static_cast<unsigned char>(caption[i + 1]));
    }
    return 0;
}
}  // namespace qtui
