#pragma once
// Texts at the widget boundary: the model holds Windows-1252 bytes with CR LF line breaks, the
// widgets Unicode with "\n". Every byte maps to one character, so positions map one to one except
// that a CR LF pair is a single character in the widget.
#include <string>
#include <string_view>

#include <QList>
#include <QString>

namespace qtui {

// Windows-1252 → Unicode; each CR LF pair becomes "\n" (a lone CR or LF stays as it is).
QString toQt(std::string_view cp1252);
// Unicode → Windows-1252; "\n" becomes CR LF, characters outside the code page "?".
std::string fromQt(const QString& text);
// A caption in a symbol font shows the marks ("l" ●, "m" ○, "n" ■, "q" □).
QString symbolText(std::string_view cp1252);
// A label's caption as shown: "&x" shows "x", "&&" shows "&".
QString withoutMnemonics(std::string_view cp1252);

// Caret positions: model byte offset ↔ widget character offset of the same text.
int widgetOffset(std::string_view modelText, int byteOffset);
int modelOffset(std::string_view modelText, int charOffset);

}  // namespace qtui

namespace qtui {
// The access key of a caption ("&Open" → 'O'), 0 when it has none ("&&" is a literal "&").
unsigned char mnemonicKey(std::string_view caption);
}  // namespace qtui
