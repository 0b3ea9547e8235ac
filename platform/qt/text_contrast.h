#pragma once
// How readable a text colour is on a background: the contrast ratio of their relative
// luminances (1 for equal colours, 21 for black on white), and colours moved just far enough to
// keep a text readable.
#include <QColor>

#include <functional>

namespace qtui {

// The least contrast a text keeps against its background, measured as drawn: the cores of its
// letters against the pixels behind them.
inline constexpr double ReadableContrast = 4.5;
// The contrast the colours moved here aim at. A colour that just reaches ReadableContrast
// measures below it once drawn: smoothed letters and thin strokes come out a little nearer their
// background than their colour.
inline constexpr double PickedContrast = 5.0;

double relativeLuminance(const QColor& c);
double contrastRatio(const QColor& a, const QColor& b);
// `from` moved the fraction t (0..1) of the way to `to`.
QColor mixed(const QColor& from, const QColor& to, double t);
// A disabled text: the fore colour halfway to the back colour, or nearer the fore colour as far
// as needed to keep PickedContrast on the back colour.
QColor dimmedReadable(const QColor& fore, const QColor& back);
// What is drawn behind a text on a background colour: the colour itself, or, where a style
// paints it as a gradient, the band of it that reads worst with the text.
using DrawnBehind = std::function<QColor(const QColor& back)>;
// A background for `text`: `back` itself when the text keeps PickedContrast on what is drawn
// of it, else `back` moved towards black (light text) or white (dark text) just far enough.
QColor readableBackground(const QColor& back, const QColor& text, const DrawnBehind& drawn = nullptr);

}  // namespace qtui
