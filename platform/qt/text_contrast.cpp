#include "platform/qt/text_contrast.h"

#include <algorithm>
#include <cmath>

namespace qtui {

namespace {

double linear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The largest t in [0, limit] for which `readable(t)` holds, given that it holds at 0 and fails
// further on once it fails.
template <class F>
double furthest(double limit, F readable) {
    if (readable(limit)) return limit;
    double lo = 0, hi = limit;
    for (int i = 0; i < 20; ++i) {
        const double mid = (lo + hi) / 2;
        (readable(mid) ? lo : hi) = mid;
    }
    return lo;
}

}  // namespace

double relativeLuminance(const QColor& c) {
    return 0.2126 * linear(c.red()) + 0.7152 * linear(c.green()) + 0.0722 * linear(c.blue());
}

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = relativeLuminance(a), lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor mixed(const QColor& from, const QColor& to, double t) {
    auto mix = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()));
}

QColor dimmedReadable(const QColor& fore, const QColor& back) {
    // Colours that are unreadable even undimmed are the program's choice: they dim halfway.
    const double undimmed = contrastRatio(fore, back);
    if (undimmed < ReadableContrast) return mixed(fore, back, 0.5);
    // Colours that read, but with no room to spare, stay as they are.
    if (undimmed < PickedContrast) return fore;
    return mixed(fore, back, furthest(0.5, [&](double t) { return contrastRatio(mixed(fore, back, t), back) >= PickedContrast; }));
}

QColor readableBackground(const QColor& back, const QColor& text, const DrawnBehind& drawn) {
    auto reads = [&](const QColor& b) { return contrastRatio(text, drawn ? drawn(b) : b) >= PickedContrast; };
    if (reads(back)) return back;
    const QColor away = relativeLuminance(text) > 0.5 ? QColor(0, 0, 0) : QColor(255, 255, 255);
    // The nearest step of `back` towards `away` that reads.
    double lo = 0, hi = 1;
    for (int i = 0; i < 20; ++i) {
        const double mid = (lo + hi) / 2;
        (reads(mixed(back, away, mid)) ? hi : lo) = mid;
    }
    return mixed(back, away, hi);
}

}  // namespace qtui
