#pragma once
// How readable a text colour is on a background: the contrast ratio of their relative
// luminances (1 for equal colours, 21 for black on white), and colours moved just far enough to
// keep a text readable.
#include <QColor>

namespace qtui {

// The least contrast a text keeps against its background.
inline constexpr double ReadableContrast = 4.5;

double relativeLuminance(const QColor& c);
double contrastRatio(const QColor& a, const QColor& b);
// `from` moved the fraction t (0..1) of the way to `to`.
QColor mixed(const QColor& from, const QColor& to, double t);
// A disabled text: the fore colour halfway to the back colour, or nearer the fore colour as far
// as needed to stay readable on the back colour.
QColor dimmedReadable(const QColor& fore, const QColor& back);
// A background for `text`: `back` itself when the text is readable on it, else `back` moved
// towards black (light text) or white (dark text) just far enough.
QColor readableBackground(const QColor& back, const QColor& text);

}  // namespace qtui
