#include "platform/chart/renderer.h"

#include "platform/chart/chart.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

namespace chart {
namespace {

constexpr double Pi = 3.14159265358979323846;
const Color Black{0, 0, 0};
const Color White{255, 255, 255};
const Color Grid{200, 200, 200};

const std::array<Color, 12> ColourPalette{{{31, 119, 180}, {255, 127, 14}, {44, 160, 44}, {214, 39, 40},
                                           {148, 103, 189}, {140, 86, 75}, {227, 119, 194}, {127, 127, 127},
                                           {188, 189, 34}, {23, 190, 207}, {0, 0, 128}, {128, 128, 0}}};
// Greys that stay apart from each other and from the white background, darkest first by turns.
const std::array<std::uint8_t, 6> GreyLevels{{40, 185, 110, 150, 75, 215}};

Color fromHsv(double h, double s, double v) {
    const double c = v * s, hp = h * 6, xx = c * (1 - std::fabs(std::fmod(hp, 2.0) - 1)), m = v - c;
    double r = 0, g = 0, b = 0;
    if (hp < 1) r = c, g = xx;
    else if (hp < 2) r = xx, g = c;
    else if (hp < 3) g = c, b = xx;
    else if (hp < 4) g = xx, b = c;
    else if (hp < 5) r = xx, b = c;
    else r = c, b = xx;
    auto ch = [m](double v) { return static_cast<std::uint8_t>(std::clamp((v + m) * 255, 0.0, 255.0)); };
    return Color{ch(r), ch(g), ch(b)};
}

struct Ctx {
    const ChartModel& m;
    Canvas& c;
    RenderOptions opt;
    Font text;
    Font title;
    double pad = 4;
    int points = 0;
    int sets = 0;
    int seriesCount = 1;   // colours one chart uses (sets, or points of a pie)
    Rect area;             // the whole picture: nothing is drawn outside it
    RenderResult result;

    // The colour of series `index` (0-based). The first twelve are the palette; past it every
    // index gets a hue of its own, so no colour repeats inside one chart. Black and white: greys
    // spread over the levels the chart needs.
    Color series(int index) const {
        if (index < 0) index = 0;
        if (opt.colour) {
            if (index < static_cast<int>(ColourPalette.size())) return ColourPalette[static_cast<size_t>(index)];
            const double h = std::fmod(0.07 + index * 0.618033988749895, 1.0);
            const int band = (index / 12) % 3;
            return fromHsv(h, band == 1 ? 0.45 : 0.75, band == 2 ? 0.6 : 0.88);
        }
        if (seriesCount <= static_cast<int>(GreyLevels.size()) && index < static_cast<int>(GreyLevels.size())) {
            const std::uint8_t g = GreyLevels[static_cast<size_t>(index)];
            return Color{g, g, g};
        }
        const int n = std::max(seriesCount, index + 1);
        // Interleave dark and light so neighbours differ: 0, n-1, 1, n-2, ...
        const int rank = index % 2 == 0 ? index / 2 : n - 1 - index / 2;
        const auto g = static_cast<std::uint8_t>(35 + 185.0 * rank / std::max(1, n - 1));
        return Color{g, g, g};
    }
    // Lines differ by pattern in black and white, where greys alone are hard to tell apart.
    int pattern(int index) const { return opt.colour ? 0 : std::max(0, index) % LinePatterns; }
    Pen outline() const { return Pen{Black, 1, 0}; }
};

Color shade(Color c, double f) {
    auto ch = [f](std::uint8_t v) { return static_cast<std::uint8_t>(std::clamp(v * f, 0.0, 255.0)); };
    return Color{ch(c.r), ch(c.g), ch(c.b)};
}

std::string numberText(double v) {
    if (std::fabs(v - std::round(v)) < 1e-9) return std::to_string(static_cast<long long>(std::llround(v)));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4g", v);
    return buf;
}

bool isPie(int t) { return t == type::Pie2D || t == type::Pie3D; }

// ---- texts that stay inside their room --------------------------------------------------------

// The text, cut and ended by "..." when wider than `room`; empty when not even that fits.
std::string shorten(Ctx& x, const std::string& text, double room, const Font& font) {
    if (x.c.textWidth(text, font) <= room) return text;
    std::string t = text;
    while (!t.empty()) {
        t.pop_back();
        while (!t.empty() && t.back() == ' ') t.pop_back();
        if (x.c.textWidth(t + "...", font) <= room) return t + "...";
    }
    return x.c.textWidth("...", font) <= room ? "..." : std::string();
}

std::vector<std::string> wordsOf(const std::string& text) {
    std::vector<std::string> words;
    for (size_t i = 0; i < text.size();) {
        size_t j = text.find(' ', i);
        if (j == std::string::npos) j = text.size();
        if (j > i) words.push_back(text.substr(i, j - i));
        i = j + 1;
    }
    return words;
}

// Whether the text shows whole, broken at blanks, on at most `maxLines` lines no wider than `room`.
bool fitsWhole(Ctx& x, const std::string& text, double room, const Font& font, int maxLines) {
    int lines = 0;
    std::string line;
    for (const std::string& word : wordsOf(text)) {
        if (x.c.textWidth(word, font) > room) return false;
        const std::string tried = line.empty() ? word : line + " " + word;
        if (!line.empty() && x.c.textWidth(tried, font) <= room) {
            line = tried;
            continue;
        }
        if (++lines > maxLines) return false;
        line = word;
    }
    return true;
}

// The text broken at blanks into lines no wider than `room`, at most `maxLines`; what does not
// fit is shortened.
std::vector<std::string> wrap(Ctx& x, const std::string& text, double room, const Font& font, int maxLines) {
    const std::vector<std::string> words = wordsOf(text);
    std::vector<std::string> lines;
    std::string line;
    size_t w = 0;
    for (; w < words.size(); ++w) {
        const std::string tried = line.empty() ? words[w] : line + " " + words[w];
        if (x.c.textWidth(tried, font) <= room || line.empty()) {
            line = tried;
            if (x.c.textWidth(line, font) > room && static_cast<int>(lines.size()) + 1 < maxLines) {
                lines.push_back(shorten(x, line, room, font));
                line.clear();
            }
            continue;
        }
        if (static_cast<int>(lines.size()) + 1 == maxLines) break;
        lines.push_back(line);
        line = words[w];
    }
    if (w < words.size()) {   // more words than lines: the last line says so
        for (; w < words.size(); ++w) line += " " + words[w];
    }
    if (!line.empty() || lines.empty()) lines.push_back(shorten(x, line, room, font));
    return lines;
}

// Where each category label starts to differ from the others: the start of the word in which it
// parts from the label it shares the longest beginning with (0 when it shares no whole word).
std::vector<size_t> differingStarts(const std::vector<std::string>& labels) {
    std::vector<size_t> out(labels.size(), 0);
    for (size_t i = 0; i < labels.size(); ++i) {
        size_t shared = 0;
        for (size_t j = 0; j < labels.size(); ++j) {
            if (j == i) continue;
            const std::string &a = labels[i], &b = labels[j];
            size_t k = 0;
            while (k < a.size() && k < b.size() && a[k] == b[k]) ++k;
            shared = std::max(shared, k);
        }
        // Back to the start of the word the labels part in; a label that is all shared (another
        // one goes on past it) keeps its last word.
        size_t start = std::min(shared, labels[i].size());
        if (start == labels[i].size()) start = labels[i].empty() ? 0 : labels[i].size() - 1;
        while (start > 0 && labels[i][start - 1] != ' ') --start;
        out[i] = start;
    }
    return out;
}

// The lines a category label shows in `room`: the whole label where it fits on `maxLines`. A label
// that must be cut and shares its beginning with another keeps the part where it differs: its
// beginning, cut, on the lines that part leaves free, or "..." before that part; any other label
// is cut at its end.
std::vector<std::string> categoryLabelLines(Ctx& x, const std::string& text, size_t differsAt, double room,
                                            const Font& font, int maxLines) {
    if (differsAt == 0 || differsAt >= text.size() || fitsWhole(x, text, room, font, maxLines))
        return wrap(x, text, room, font, maxLines);
    const std::string tail = text.substr(differsAt);
    std::vector<std::string> tailLines = wrap(x, tail, room, font, maxLines);
    const int headLines = maxLines - static_cast<int>(tailLines.size());
    std::vector<std::string> lines;
    if (headLines >= 1) {
        // The shared beginning, ended by the mark that it goes on.
        std::string head = text.substr(0, differsAt);
        while (!head.empty() && head.back() == ' ') head.pop_back();
        for (std::string& line : wrap(x, head + " ...", room, font, headLines))
            if (!line.empty() && line != "...") lines.push_back(std::move(line));
    }
    if (lines.empty()) return wrap(x, "... " + tail, room, font, maxLines);
    lines.insert(lines.end(), tailLines.begin(), tailLines.end());
    return lines;
}

// Text whose left edge is held inside the picture.
void textInside(Ctx& x, Point at, const std::string& t, const Font& font, Color colour) {
    if (t.empty()) return;
    const double w = x.c.textWidth(t, font);
    at.x = std::clamp(at.x, x.area.x, std::max(x.area.x, x.area.x + x.area.w - w));
    at.y = std::clamp(at.y, x.area.y, std::max(x.area.y, x.area.y + x.area.h - font.height));
    x.c.text(at, t, font, colour);
}

// A readable step for an axis from 0 (or lo) to hi with about five divisions.
struct Scale {
    double lo = 0, hi = 1;
    int divisions = 5;
};

Scale niceScale(double lo, double hi) {
    Scale s;
    if (!(hi > lo)) hi = lo + 1;
    double raw = (hi - lo) / 5;
    double mag = std::pow(10.0, std::floor(std::log10(raw)));
    double norm = raw / mag;
    double step = (norm <= 1 ? 1 : norm <= 2 ? 2 : norm <= 5 ? 5 : 10) * mag;
    if (step < 1 && lo == std::floor(lo) && hi == std::floor(hi)) step = 1;   // counts
    s.lo = std::floor(lo / step) * step;
    s.hi = std::ceil(hi / step) * step;
    if (s.hi <= s.lo) s.hi = s.lo + step;
    s.divisions = std::max(1, static_cast<int>(std::lround((s.hi - s.lo) / step)));
    return s;
}

Scale axisScale(const Axis& axis, double lo, double hi) {
    if (axis.fixed()) return Scale{axis.min, axis.max, std::clamp(axis.divisions, 1, 100)};
    return niceScale(lo, hi);
}

std::string pointLabel(const ChartModel& m, int p) {
    std::string s = m.label(p);
    return s.empty() ? std::to_string(p) : s;
}

// Which statistics lines the chart can carry: they follow one series over its categories, so
// they match clustered bars and flat lines, not stacked bars, areas or oblique rows.
int statisticsShown(const Ctx& x) {
    const int st = x.m.style;
    switch (x.m.type) {
    case type::Bar2D: return (st == 0 || st == 1) ? (x.m.statistics & (1 | 8)) : 0;
    case type::Bar3D: return st == 0 ? (x.m.statistics & (1 | 8)) : 0;
    case type::Line2D: return x.m.statistics & (1 | 8);
    default: return 0;
    }
}

// ---- titles, legend, toolbar ------------------------------------------------------------

Rect drawFrame(Ctx& x, Rect area) {
    x.c.beginGroup("background");
    x.c.rectangle(area, Pen{x.opt.border ? Black : White, 1, 0}, Brush{White, true});
    x.c.endGroup();
    Rect r{area.x + x.pad, area.y + x.pad, area.w - 2 * x.pad, area.h - 2 * x.pad};
    if (x.opt.toolbar) {
        static constexpr std::array<std::pair<int, const char*>, 9> buttons{{{type::Pie2D, "Pie"},
            {type::Pie3D, "Pie3D"}, {type::Bar2D, "Bar"}, {type::Bar3D, "Bar3D"}, {type::Line2D, "Line"},
            {type::Line3D, "Line3D"}, {type::Area2D, "Area"}, {type::Area3D, "Area3D"}, {type::Bubble, "Bubble"}}};
        double bx = r.x;
        const double bh = x.text.height * 1.4;
        x.c.beginGroup("toolbar");
        for (auto [t, name] : buttons) {
            double bw = x.c.textWidth(name, x.text) + 2 * x.pad;
            if (bx + bw > r.x + r.w) break;   // only the buttons that fit
            Rect b{bx, r.y, bw, bh};
            x.c.rectangle(b, x.outline(), Brush{t == x.m.type ? Grid : White, true});
            x.c.text({bx + x.pad, r.y + 0.2 * x.text.height}, name, x.text, Black);
            x.result.toolbar.push_back({b, t});
            bx += bw + x.pad / 2;
        }
        x.c.endGroup();
        r.y += bh + x.pad;
        r.h -= bh + x.pad;
    }
    if (!x.m.title.empty()) {
        const std::string t = shorten(x, x.m.title, r.w, x.title);
        double w = x.c.textWidth(t, x.title);
        x.c.beginGroup("title");
        x.c.text({r.x + std::max(0.0, (r.w - w) / 2), r.y}, t, x.title, Black);
        x.c.endGroup();
        r.y += x.title.height + x.pad;
        r.h -= x.title.height + x.pad;
    }
    return r;
}

struct LegendEntry {
    std::string text;
    enum class Mark { Swatch, None, Line } mark = Mark::Swatch;
    Color colour;
    int dash = 0;
};

// The period of the bubble chart's points: one lead point and one point per tertiary answer,
// as many as legend entries (entry 1 names the tertiary question); 0 when unknown.
int bubblePeriod(const ChartModel& m) {
    if (m.legends.empty()) return 0;
    const int last = m.legends.rbegin()->first;
    return last >= 2 ? last : 0;
}

std::vector<LegendEntry> legendEntries(const Ctx& x) {
    std::vector<LegendEntry> out;
    const ChartModel& m = x.m;
    if (isPie(m.type)) {
        for (int p = 1; p <= x.points; ++p) {
            std::string t = m.legend(p);
            if (t.empty()) t = pointLabel(m, p);
            out.push_back({t, LegendEntry::Mark::Swatch, x.series(p - 1)});
        }
    } else if (m.type == type::Bubble) {
        int last = m.legends.empty() ? 0 : std::min(m.legends.rbegin()->first, MaxDrawnPoints);
        for (int e = 1; e <= last; ++e)
            out.push_back({m.legend(e), e > 1 ? LegendEntry::Mark::Swatch : LegendEntry::Mark::None, x.series(e - 2)});
    } else {
        // One set without a legend text of its own needs no legend.
        // Flat lines are named by a piece of their own line, pattern included.
        const bool lineSample = m.type == type::Line2D && m.style != 1;
        if (x.sets > 1 || !m.legend(1).empty())
            for (int s = 1; s <= x.sets; ++s) {
                std::string t = m.legend(s);
                out.push_back({t.empty() ? "Set " + std::to_string(s) : t,
                               lineSample ? LegendEntry::Mark::Line : LegendEntry::Mark::Swatch, x.series(s - 1),
                               x.pattern(s - 1)});
            }
        const int stats = statisticsShown(x);
        if (stats & 1) out.push_back({"Mean", LegendEntry::Mark::Line, Black, 1});
        if (stats & 8) out.push_back({"Best Fit", LegendEntry::Mark::Line, Black, 0});
    }
    return out;
}

// The legend at the right: as many columns as its entries need, each text shortened to its column.
Rect drawLegend(Ctx& x, Rect r) {
    std::vector<LegendEntry> entries = legendEntries(x);
    if (entries.empty() || r.w <= 0 || r.h <= 0) return r;
    Font font = x.text;
    const double rowH = font.height * 1.2;
    const int rowsFit = std::max(1, static_cast<int>(r.h / rowH));
    const int columns = std::max(1, (static_cast<int>(entries.size()) + rowsFit - 1) / rowsFit);
    const double sw = font.height * 0.8;
    double widest = 0;
    for (const LegendEntry& e : entries) widest = std::max(widest, x.c.textWidth(e.text, font));
    const double textRoom = std::min(widest, r.w * 0.4 / columns - sw - 3 * x.pad);
    const double columnW = textRoom + sw + 3 * x.pad;
    if (textRoom <= 0) return r;
    const double left = r.x + r.w - columnW * columns;
    for (size_t i = 0; i < entries.size(); ++i) {
        const LegendEntry& e = entries[i];
        const int column = static_cast<int>(i) / rowsFit, row = static_cast<int>(i) % rowsFit;
        const double lx = left + column * columnW, ly = r.y + row * rowH;
        if (ly + font.height > r.y + r.h) continue;
        x.c.beginGroup("legend");
        if (e.mark == LegendEntry::Mark::Swatch)
            x.c.rectangle({lx + x.pad, ly + 0.1 * font.height, sw, sw}, x.outline(), Brush{e.colour, true});
        else if (e.mark == LegendEntry::Mark::Line)
            x.c.line({lx + x.pad, ly + font.height / 2}, {lx + x.pad + sw, ly + font.height / 2}, Pen{e.colour, 2, e.dash});
        x.c.text({lx + 2 * x.pad + sw, ly}, shorten(x, e.text, textRoom, font), font, Black);
        x.c.endGroup();
    }
    r.w = left - r.x - x.pad;
    return r;
}

// ---- pies --------------------------------------------------------------------------------

// Whole percents of the values that add up to 100 (largest remainders get the rest).
std::vector<int> wholePercents(const std::vector<double>& values, double total) {
    std::vector<int> out(values.size(), 0);
    if (total <= 0) return out;
    std::vector<std::pair<double, size_t>> rest;
    int sum = 0;
    for (size_t i = 0; i < values.size(); ++i) {
        const double exact = 100 * std::max(0.0, values[i]) / total;
        out[i] = static_cast<int>(std::floor(exact));
        sum += out[i];
        if (values[i] > 0) rest.push_back({exact - out[i], i});
    }
    std::stable_sort(rest.begin(), rest.end(), [](auto& a, auto& b) { return a.first > b.first; });
    for (size_t k = 0; sum < 100 && k < rest.size(); ++k, ++sum) ++out[rest[k].second];
    return out;
}

void drawPie(Ctx& x, Rect r) {
    const bool threeD = x.m.type == type::Pie3D;
    std::vector<double> values(static_cast<size_t>(x.points), 0.0);
    double total = 0;
    for (int p = 1; p <= x.points; ++p) total += values[static_cast<size_t>(p - 1)] = std::max(0.0, x.m.value(1, p));
    double d = std::min(r.w - 6 * x.text.height, r.h - 2 * x.text.height);   // room for the slice labels
    if (d <= 0) return;
    double h = threeD ? d * 0.55 : d;
    double depth = threeD ? d * 0.12 : 0;
    Rect box{r.x + (r.w - d) / 2, r.y + (r.h - h - depth) / 2, d, h};
    x.result.plot = box;
    if (total <= 0) {
        x.c.ellipse(box, x.outline(), Brush{White, false});
        const std::string note = shorten(x, EmptyPieNote, box.w, x.text);
        x.c.beginGroup("note");
        x.c.text({box.x + (box.w - x.c.textWidth(note, x.text)) / 2, box.y + (box.h - x.text.height) / 2}, note, x.text, Black);
        x.c.endGroup();
        return;
    }
    auto slice = [&](const Rect& b, double start, double span, const Pen& pen, const Brush& brush) {
        if (span >= 359.999)
            x.c.ellipse(b, pen, brush);   // a whole pie has no radius to draw
        else
            x.c.pie(b, start, span, pen, brush);
    };
    auto slices = [&](auto&& draw) {
        double angle = 90;   // from twelve o'clock, clockwise as read
        for (int p = 1; p <= x.points; ++p) {
            double v = values[static_cast<size_t>(p - 1)];
            if (v <= 0) continue;
            double span = 360 * v / total;
            draw(p, angle - span, span, v);
            angle -= span;
        }
    };
    if (threeD) {
        x.c.beginGroup("side");
        // Layers of the slices, darker, every two units down to the depth: the pie's rim.
        const int steps = std::clamp(static_cast<int>(std::ceil(depth / 2)), 1, 16);
        for (int step = steps; step >= 1; --step) {
            Rect b = box;
            b.y += depth * step / steps;
            slices([&](int p, double start, double span, double) {
                const Color side = shade(x.series(p - 1), 0.6);
                slice(b, start, span, Pen{side, 1, 0}, Brush{side, true});
            });
        }
        x.c.endGroup();
    }
    const bool percent = x.m.style == 4;
    const std::vector<int> shares = wholePercents(values, total);
    slices([&](int p, double start, double span, double v) {
        x.c.beginGroup("slice");
        slice(box, start, span, x.outline(), Brush{x.series(p - 1), true});
        double mid = (start + span / 2) * Pi / 180;
        std::string t = percent ? std::to_string(shares[static_cast<size_t>(p - 1)]) + "%" : numberText(v);
        double tw = x.c.textWidth(t, x.text);
        double cx = box.x + box.w / 2 + std::cos(mid) * (box.w / 2 + x.pad + tw / 2);
        double cy = box.y + box.h / 2 - std::sin(mid) * (box.h / 2 + x.pad + x.text.height / 2) +
                    (std::sin(mid) < 0 ? depth : 0);
        textInside(x, {cx - tw / 2, cy - x.text.height / 2}, t, x.text, Black);
        x.c.endGroup();
    });
}

// ---- axes --------------------------------------------------------------------------------

struct Plot {
    Rect area;          // inside the axes (the front plane of 3D figures)
    Scale value;        // value scale
    bool horizontal;    // categories run down the left side
    double depth = 0;   // oblique offset of 3D figures (right and up)
};

// Draws the y title above the plot and the x title below; returns the room left for the axes.
Rect axisTitles(Ctx& x, Rect r) {
    if (!x.m.yTitle.empty()) {
        x.c.beginGroup("y-title");
        x.c.text({r.x, r.y}, shorten(x, x.m.yTitle, r.w, x.text), x.text, Black);
        x.c.endGroup();
        r.y += x.text.height + x.pad;
        r.h -= x.text.height + x.pad;
    }
    if (!x.m.xTitle.empty()) {
        const std::string t = shorten(x, x.m.xTitle, r.w, x.text);
        double w = x.c.textWidth(t, x.text);
        x.c.beginGroup("x-title");
        x.c.text({r.x + std::max(0.0, (r.w - w) / 2), r.y + r.h - x.text.height}, t, x.text, Black);
        x.c.endGroup();
        r.h -= x.text.height + x.pad;
    }
    return r;
}

std::string scaleText(double v, bool percent) { return percent ? numberText(v) + "%" : numberText(v); }

// The depth of 3D figures: `wanted`, but at most `slotShare` of a category's slot, so that with
// many categories no figure reaches into its neighbour's place. `extent` is the room along the
// category axis before the depth is taken from it; the slot is (extent - depth) / points.
double depthForSlots(double wanted, double slotShare, double extent, int points) {
    if (wanted <= 0 || extent <= 0) return 0;
    return std::min(wanted, slotShare * extent / (std::max(1, points) + slotShare));
}

// Value ticks, grid and category labels; the plot rectangle is what remains inside. Each category
// label stands at the centre of its own category. Labels wrap onto up to three lines inside their
// slot (across: in at most a third of the width, on the lines the slot's height takes); a smaller
// type is taken where it lets every label show whole, and only where none does are labels cut,
// each so that what shows of it differs from the others (labels that begin alike keep the part
// where they differ). Where the slots are too narrow (or, across, too low) even for the smallest
// type, every n-th label is shown, each joined to its own category by a tick on the axis, so that
// a label wider than its slot still names one bar. With depth (`wantedDepth`, limited to
// `slotShare` of a slot; Plot::depth is the one drawn) the grid lies on the side and back walls,
// where the back rows are read.
Plot drawAxes(Ctx& x, Rect r, Scale value, bool horizontal, bool percent, double wantedDepth = 0,
              double slotShare = 0) {
    double valueLabelW = 0;
    for (int i = 0; i <= value.divisions; ++i)
        valueLabelW = std::max(valueLabelW, x.c.textWidth(scaleText(value.lo + (value.hi - value.lo) * i / value.divisions, percent), x.text));
    const double categoryExtent = horizontal ? r.h - x.text.height - x.pad : r.w - valueLabelW - x.pad;
    const double depth = depthForSlots(wantedDepth, slotShare, categoryExtent, x.points);
    Plot plot{r, value, horizontal, depth};
    // The label types tried in turn: the normal one, then smaller ones.
    const std::array<double, 4> typeScales{1.0, 0.85, 0.7, 0.6};
    Font labelFont = x.text;
    int every = 1, lines = 1;
    std::vector<std::vector<std::string>> labelLines(static_cast<size_t>(x.points) + 1);
    std::vector<std::string> labels(static_cast<size_t>(x.points) + 1);
    for (int p = 1; p <= x.points; ++p) labels[static_cast<size_t>(p)] = pointLabel(x.m, p);
    const std::vector<size_t> differsAt = differingStarts(labels);
    const int maxLines = 3;
    // Whether every label shows whole in `room` on `lineCount` lines of type `f`.
    const auto allWhole = [&](const Font& f, double room, int lineCount) {
        for (int p = 1; p <= x.points; ++p)
            if (!fitsWhole(x, labels[static_cast<size_t>(p)], room, f, lineCount)) return false;
        return true;
    };
    double leftRoom = valueLabelW;
    if (horizontal) {
        const double slotH = (r.h - depth - x.text.height - x.pad) / std::max(1, x.points);
        const double widest = r.w / 3;
        const auto linesIn = [&](double height, const Font& f) {
            return std::clamp(static_cast<int>(std::floor(height / f.height + 1e-9)), 1, maxLines);
        };
        labelFont = Font{x.text.height * typeScales.back(), x.text.bold};
        bool whole = false;
        for (double scale : typeScales) {   // the largest type in which every label shows whole
            const Font f{x.text.height * scale, x.text.bold};
            if (f.height <= slotH && allWhole(f, widest, linesIn(slotH, f))) {
                labelFont = f;
                whole = true;
                break;
            }
        }
        if (!whole)
            for (double scale : typeScales) {   // else the largest that the slots hold
                const Font f{x.text.height * scale, x.text.bold};
                if (f.height <= slotH) {
                    labelFont = f;
                    break;
                }
            }
        every = std::max(1, static_cast<int>(std::ceil(labelFont.height / std::max(slotH, 1e-9) - 1e-9)));
        const int lineCount = linesIn(slotH * every, labelFont);
        for (int p = 1; p <= x.points; p += every)
            labelLines[static_cast<size_t>(p)] = categoryLabelLines(x, labels[static_cast<size_t>(p)],
                                                                    differsAt[static_cast<size_t>(p)], widest, labelFont, lineCount);
    } else {
        const double plotW = r.w - valueLabelW - x.pad - depth;
        const double slotW = plotW / std::max(1, x.points);
        // A label is read when it shows whole on up to three lines, or at least its first six
        // characters before the mark of a shortened text (of a label that begins like another,
        // those of the part where it differs): a label cut to one or two letters would name
        // several bars alike.
        const auto readable = [&](const std::string& label, size_t differs, const Font& f) {
            const std::string text = differs < label.size() ? label.substr(differs) : label;
            double longestWord = 0;
            for (const std::string& word : wordsOf(text)) longestWord = std::max(longestWord, x.c.textWidth(word, f));
            std::string head = text.substr(0, 6);
            while (!head.empty() && head.back() == ' ') head.pop_back();
            const double cut = head.size() < text.size() ? x.c.textWidth(head + "...", f) : longestWord;
            return std::max(std::min(longestWord, cut), x.c.textWidth("MMM", f));
        };
        const auto least = [&](const Font& f) {
            double most = 0;
            for (int p = 1; p <= x.points; ++p)
                most = std::max(most, readable(labels[static_cast<size_t>(p)], differsAt[static_cast<size_t>(p)], f));
            return most;
        };
        labelFont = Font{x.text.height * typeScales.back(), x.text.bold};
        bool whole = false;
        for (double scale : typeScales) {   // the largest type in which every label shows whole
            const Font f{x.text.height * scale, x.text.bold};
            if (allWhole(f, slotW - x.pad * scale, maxLines)) {
                labelFont = f;
                whole = true;
                break;
            }
        }
        if (!whole)
            for (double scale : typeScales) {   // else the largest in which every label is read
                const Font f{x.text.height * scale, x.text.bold};
                if (slotW - x.pad * scale >= least(f)) {
                    labelFont = f;
                    break;
                }
            }
        const double pad = x.pad * labelFont.height / x.text.height;
        const double needed = least(labelFont);
        if (!whole && slotW - pad < needed)
            every = std::max(1, static_cast<int>(std::ceil((needed + pad) / std::max(slotW, 1e-9))));
        const double room = slotW * every - pad;
        for (int p = 1; p <= x.points; p += every) {
            labelLines[static_cast<size_t>(p)] = categoryLabelLines(x, labels[static_cast<size_t>(p)],
                                                                    differsAt[static_cast<size_t>(p)], room, labelFont, maxLines);
            lines = std::max(lines, static_cast<int>(labelLines[static_cast<size_t>(p)].size()));
        }
    }
    // The ticks that join a label to its category when not every category has one.
    const double tick = every > 1 ? labelFont.height * 0.6 : 0;
    if (horizontal) {
        leftRoom = 0;
        for (int p = 1; p <= x.points; p += every)
            for (const std::string& line : labelLines[static_cast<size_t>(p)])
                leftRoom = std::max(leftRoom, x.c.textWidth(line, labelFont));
        leftRoom += tick;
    }
    const double labelsH = horizontal ? x.text.height : lines * labelFont.height + tick;
    plot.area = Rect{r.x + leftRoom + x.pad, r.y + depth, r.w - leftRoom - x.pad - depth, r.h - depth - labelsH - x.pad};
    if (plot.area.w <= 1 || plot.area.h <= 1) return plot;
    const Rect& a = plot.area;
    x.result.plot = a;
    x.c.beginGroup("axes");
    for (int i = 0; i <= value.divisions; ++i) {
        double f = static_cast<double>(i) / value.divisions;
        std::string t = scaleText(value.lo + (value.hi - value.lo) * f, percent);
        double tw = x.c.textWidth(t, x.text);
        if (horizontal) {
            double gx = a.x + a.w * f;
            if (depth > 0) {
                x.c.line({gx, a.y + a.h}, {gx + depth, a.y + a.h - depth}, Pen{Grid, 1, 0});
                x.c.line({gx + depth, a.y - depth}, {gx + depth, a.y + a.h - depth}, Pen{Grid, 1, 0});
            } else {
                x.c.line({gx, a.y}, {gx, a.y + a.h}, Pen{Grid, 1, 0});
            }
            textInside(x, {gx - tw / 2, a.y + a.h + x.pad / 2}, t, x.text, Black);
        } else {
            double gy = a.y + a.h * (1 - f);
            if (depth > 0) {
                x.c.line({a.x, gy}, {a.x + depth, gy - depth}, Pen{Grid, 1, 0});
                x.c.line({a.x + depth, gy - depth}, {a.x + a.w + depth, gy - depth}, Pen{Grid, 1, 0});
            } else {
                x.c.line({a.x, gy}, {a.x + a.w, gy}, Pen{Grid, 1, 0});
            }
            textInside(x, {a.x - tw - x.pad, gy - x.text.height / 2}, t, x.text, Black);
        }
    }
    double slot = (horizontal ? a.h : a.w) / std::max(1, x.points);
    for (int p = 1; p <= x.points; p += every) {
        const auto& ls = labelLines[static_cast<size_t>(p)];
        double centre = (p - 0.5) * slot;
        if (tick > 0) {
            if (horizontal)
                x.c.line({a.x - tick, a.y + centre}, {a.x, a.y + centre}, x.outline());
            else
                x.c.line({a.x + centre, a.y + a.h}, {a.x + centre, a.y + a.h + tick}, x.outline());
        }
        for (size_t li = 0; li < ls.size(); ++li) {
            const double tw = x.c.textWidth(ls[li], labelFont);
            if (horizontal)   // the lines of a label stand together around its category's centre
                textInside(x, {a.x - tick - tw - x.pad, a.y + centre + (li - ls.size() / 2.0) * labelFont.height}, ls[li],
                           labelFont, Black);
            else
                textInside(x, {a.x + centre - tw / 2, a.y + a.h + tick + x.pad / 2 + li * labelFont.height}, ls[li],
                           labelFont, Black);
        }
    }
    x.c.line({a.x, a.y + a.h}, {a.x + a.w, a.y + a.h}, x.outline());
    x.c.line({a.x, a.y}, {a.x, a.y + a.h}, x.outline());
    if (depth > 0) {   // the floor's and the side wall's back edges
        x.c.line({a.x + depth, a.y + a.h - depth}, {a.x + a.w + depth, a.y + a.h - depth}, Pen{Grid, 1, 0});
        x.c.line({a.x, a.y + a.h}, {a.x + depth, a.y + a.h - depth}, x.outline());
    }
    x.c.endGroup();
    return plot;
}

// Position along the value axis, in canvas units from the plot's origin side.
double valuePos(const Plot& p, double v) {
    double f = (v - p.value.lo) / (p.value.hi - p.value.lo);
    f = std::clamp(f, 0.0, 1.0);
    return f * (p.horizontal ? p.area.w : p.area.h);
}

// A bar between values v0 and v1 in the category band [c0, c1) (canvas offsets along the category
// axis), `shift` deep into the picture (right and up, as the back wall's grid lies).
void drawBar(Ctx& x, const Plot& p, double c0, double c1, double v0, double v1, Color colour, double depth,
             double shift) {
    const Rect& a = p.area;
    double a0 = valuePos(p, std::min(v0, v1)), a1 = valuePos(p, std::max(v0, v1));
    Rect front = p.horizontal ? Rect{a.x + a0, a.y + c0, a1 - a0, c1 - c0}
                              : Rect{a.x + c0, a.y + a.h - a1, c1 - c0, a1 - a0};
    front.x += shift;
    front.y -= shift;
    x.c.beginGroup("bar");
    if (depth > 0) {
        Point tl{front.x, front.y}, tr{front.x + front.w, front.y}, br{front.x + front.w, front.y + front.h};
        x.c.polygon({tl, tr, {tr.x + depth, tr.y - depth}, {tl.x + depth, tl.y - depth}}, x.outline(),
                    Brush{shade(colour, 1.25), true});
        x.c.polygon({tr, br, {br.x + depth, br.y - depth}, {tr.x + depth, tr.y - depth}}, x.outline(),
                    Brush{shade(colour, 0.7), true});
    }
    x.c.rectangle(front, x.outline(), Brush{colour, true});
    x.c.endGroup();
}

// Statistics lines of every set over the categories: bit 1 the mean, bit 8 the least-squares fit,
// each through the centres of the set's own figures (`offset(s)` from the slot's start).
template <class Offset>
void drawStatistics(Ctx& x, const Plot& p, double slot, Offset offset) {
    const int stats = statisticsShown(x);
    if (stats == 0 || x.points < 1) return;
    const Rect& a = p.area;
    for (int s = 1; s <= x.sets; ++s) {
        auto at = [&](double category, double v) {
            double c = (category - 1) * slot + offset(s), vp = valuePos(p, v);
            return p.horizontal ? Point{a.x + vp, a.y + c} : Point{a.x + c, a.y + a.h - vp};
        };
        double n = x.points, sx = 0, sy = 0, sxx = 0, sxy = 0;
        for (int i = 1; i <= x.points; ++i) {
            double v = x.m.value(s, i);
            sx += i, sy += v, sxx += double(i) * i, sxy += i * v;
        }
        const Color colour = shade(x.series(s - 1), 0.6);
        if (stats & 1) {
            x.c.beginGroup("mean");
            x.c.line(at(1, sy / n), at(x.points, sy / n), Pen{colour, 2, 1});
            x.c.endGroup();
        }
        if (stats & 8) {
            double den = n * sxx - sx * sx;
            double slope = den == 0 ? 0 : (n * sxy - sx * sy) / den;
            double icpt = (sy - slope * sx) / n;
            x.c.beginGroup("fit");
            x.c.line(at(1, icpt + slope), at(x.points, icpt + slope * x.points), Pen{colour, 2, 0});
            x.c.endGroup();
        }
    }
}

void drawBars(Ctx& x, Rect r) {
    const bool threeD = x.m.type == type::Bar3D;
    int st = x.m.style;
    if (!knownStyle(x.m.type, st)) st = 0;
    const bool horizontal = st == 1 || st == 3 || st == 5;
    const bool stacked = st >= 2 && st <= 5;
    const bool percent = st == 4 || st == 5;
    const bool zClustered = threeD && st == 6;
    double lo = 0, hi = 0;
    std::vector<double> totals(static_cast<size_t>(x.points) + 1, 0.0);
    for (int p = 1; p <= x.points; ++p) {
        double sum = 0;
        for (int s = 1; s <= x.sets; ++s) {
            double v = x.m.value(s, p);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
            sum += std::max(0.0, v);
        }
        totals[static_cast<size_t>(p)] = sum;
        if (stacked) hi = std::max(hi, sum);
    }
    if (stacked) lo = 0;
    Scale scale = percent ? Scale{0, 100, 5} : axisScale(x.m.yAxis, lo, hi);
    const int rows = zClustered ? std::min(x.sets, 8) : 1;
    const double wantedDepth = threeD ? std::min(r.w, r.h) * (zClustered ? 0.3 * rows / std::max(rows, 3) : 0.05) : 0;
    // A bar takes 0.7 of its slot: the depth fits in the gap beside it. Z-clustered rows may take
    // half the slot, their bars narrowing to leave the room.
    Plot plot = drawAxes(x, r, scale, horizontal, percent, wantedDepth, zClustered ? 0.5 : 0.3);
    if (plot.area.w <= 1 || plot.area.h <= 1) return;
    const double depthUnit = plot.depth / rows;
    double slot = (horizontal ? plot.area.h : plot.area.w) / std::max(1, x.points);
    const double barWidth = slot * std::min(0.7, 1 - plot.depth / std::max(slot, 1e-9));
    // Z-clustered: each set is a row of its own, one depth step further back per set; the rows
    // past the eighth share the last step. The back rows are drawn first. Side by side, the sets of
    // a horizontal cluster are drawn from the bottom up, so that each top face lies under the bar
    // above it.
    for (int row = x.sets; row >= 1; --row) {
        if (!zClustered && row != 1) continue;
        for (int p = 1; p <= x.points; ++p) {
            double c0 = (p - 1) * slot + slot * 0.15, width = barWidth;
            double base = 0;
            for (int s = 1; s <= x.sets; ++s) {
                const int set = zClustered ? row : (horizontal && !stacked ? x.sets + 1 - s : s);
                if (zClustered && s > 1) break;
                double v = x.m.value(set, p);
                Color colour = x.series(set - 1);
                if (stacked) {
                    double part = std::max(0.0, v);
                    if (percent) part = totals[static_cast<size_t>(p)] > 0 ? 100 * part / totals[static_cast<size_t>(p)] : 0;
                    drawBar(x, plot, c0, c0 + width, base, base + part, colour, depthUnit, 0);
                    base += part;
                } else if (zClustered) {
                    const double shift = depthUnit * std::min(set - 1, rows - 1);
                    drawBar(x, plot, c0, c0 + width, 0, v, colour, depthUnit, shift);
                } else {
                    double w = width / x.sets;
                    drawBar(x, plot, c0 + (set - 1) * w, c0 + set * w, 0, v, colour, depthUnit, 0);
                }
            }
        }
    }
    const double clusterW = barWidth / std::max(1, x.sets);
    drawStatistics(x, plot, slot, [&](int s) { return slot * 0.15 + (s - 0.5) * clusterW; });
}

// ---- lines and areas ---------------------------------------------------------------------

void drawMarker(Ctx& x, Point p, Color colour) {
    double s = x.text.height * 0.3;
    x.c.beginGroup("point");
    x.c.rectangle({p.x - s, p.y - s, 2 * s, 2 * s}, x.outline(), Brush{colour, true});
    x.c.endGroup();
}

void drawLines(Ctx& x, Rect r) {
    const bool threeD = x.m.type == type::Line3D;
    double lo = 0, hi = 0;
    for (int s = 1; s <= x.sets; ++s)
        for (int p = 1; p <= x.points; ++p) lo = std::min(lo, x.m.value(s, p)), hi = std::max(hi, x.m.value(s, p));
    const int rows = threeD ? std::min(x.sets, 8) : 1;
    const double wantedDepth = threeD ? std::min(r.w, r.h) * 0.3 * rows / std::max(rows, 3) : 0;
    // The ribbons, back rows included, stay within half a slot of their points.
    Plot plot = drawAxes(x, r, axisScale(x.m.yAxis, lo, hi), false, false, wantedDepth, 0.5);
    if (plot.area.w <= 1 || plot.area.h <= 1) return;
    const double depthUnit = plot.depth / rows;
    const Rect& a = plot.area;
    double slot = a.w / std::max(1, x.points);
    const int style = knownStyle(x.m.type, x.m.style) ? x.m.style : 0;
    const bool lines = style != 1, symbols = style == 1 || style == 5;
    for (int s = x.sets; s >= 1; --s) {   // back sets first in 3D
        // In 3D each set is a ribbon one depth step further back, read against the back wall.
        double shift = depthUnit * std::min(s - 1, rows - 1);
        auto at = [&](int p) { return Point{a.x + (p - 0.5) * slot + shift, a.y + a.h - valuePos(plot, x.m.value(s, p)) - shift}; };
        Color colour = x.series(s - 1);
        x.c.beginGroup("series");
        for (int p = 1; p < x.points && lines; ++p) {
            Point p0 = at(p), p1 = at(p + 1);
            if (threeD)
                x.c.polygon({p0, p1, {p1.x + depthUnit * 0.8, p1.y - depthUnit * 0.8}, {p0.x + depthUnit * 0.8, p0.y - depthUnit * 0.8}},
                            x.outline(), Brush{colour, true});
            else
                x.c.line(p0, p1, Pen{colour, 2, x.pattern(s - 1)});
        }
        x.c.endGroup();
        if (symbols)
            for (int p = 1; p <= x.points; ++p) drawMarker(x, at(p), colour);
    }
    drawStatistics(x, plot, slot, [&](int) { return slot * 0.5; });
}

void drawAreas(Ctx& x, Rect r) {
    const bool threeD = x.m.type == type::Area3D;
    const bool percent = x.m.style == 2;
    std::vector<double> totals(static_cast<size_t>(x.points) + 1, 0.0);
    double hi = 0;
    for (int p = 1; p <= x.points; ++p) {
        for (int s = 1; s <= x.sets; ++s) totals[static_cast<size_t>(p)] += std::max(0.0, x.m.value(s, p));
        hi = std::max(hi, totals[static_cast<size_t>(p)]);
    }
    Scale scale = percent ? Scale{0, 100, 5} : axisScale(x.m.yAxis, 0, hi);
    Plot plot = drawAxes(x, r, scale, false, percent, threeD ? std::min(r.w, r.h) * 0.05 : 0, 0.5);
    if (plot.area.w <= 1 || plot.area.h <= 1) return;
    const double depth = plot.depth;
    const Rect& a = plot.area;
    const double slot = a.w / std::max(1, x.points);
    std::vector<double> below(static_cast<size_t>(x.points) + 1, 0.0);
    for (int s = 1; s <= x.sets; ++s) {
        std::vector<Point> top, bottom;
        for (int p = 1; p <= x.points; ++p) {
            double v = std::max(0.0, x.m.value(s, p));
            double t = totals[static_cast<size_t>(p)];
            if (percent) v = t > 0 ? 100 * v / t : 0;
            // The points stand at the centres of their slots, under their labels.
            double px = a.x + (p - 0.5) * slot;
            double b = below[static_cast<size_t>(p)];
            bottom.push_back({px, a.y + a.h - valuePos(plot, b)});
            top.push_back({px, a.y + a.h - valuePos(plot, b + v)});
            below[static_cast<size_t>(p)] = b + v;
        }
        Color colour = x.series(s - 1);
        x.c.beginGroup("area");
        if (threeD) {   // the top face, drawn behind the front
            for (size_t i = 0; i + 1 < top.size(); ++i)
                x.c.polygon({top[i], top[i + 1], {top[i + 1].x + depth, top[i + 1].y - depth}, {top[i].x + depth, top[i].y - depth}},
                            x.outline(), Brush{shade(colour, 1.25), true});
            if (!top.empty()) {   // the right-hand side face
                Point t = top.back(), b = bottom.back();
                x.c.polygon({t, b, {b.x + depth, b.y - depth}, {t.x + depth, t.y - depth}}, x.outline(),
                            Brush{shade(colour, 0.7), true});
            }
        }
        std::vector<Point> shape = top;
        shape.insert(shape.end(), bottom.rbegin(), bottom.rend());
        x.c.polygon(shape, x.outline(), Brush{colour, true});
        x.c.endGroup();
    }
}

// ---- bubbles -----------------------------------------------------------------------------

// The plot area of a bubble chart and its two scales.
struct BubblePlot {
    Rect a;
    Scale sx, sy;
    double toX(double v) const { return a.x + a.w * (v - sx.lo) / (sx.hi - sx.lo); }
    double toY(double v) const { return a.y + a.h * (1 - (v - sy.lo) / (sy.hi - sy.lo)); }
};

// The grid of the plot, its x labels under the cells they name, and its frame.
void drawBubbleGrid(Ctx& x, const BubblePlot& plot, const std::vector<std::vector<std::string>>& labels) {
    const Rect& a = plot.a;
    x.c.beginGroup("axes");
    for (int i = 0; i <= plot.sy.divisions; ++i) {
        double gy = a.y + a.h * i / plot.sy.divisions;
        x.c.line({a.x, gy}, {a.x + a.w, gy}, Pen{Grid, 1, 0});
    }
    double cellW = a.w / plot.sx.divisions;
    for (int i = 0; i <= plot.sx.divisions; ++i) x.c.line({a.x + cellW * i, a.y}, {a.x + cellW * i, a.y + a.h}, Pen{Grid, 1, 0});
    for (int i = 1; i <= plot.sx.divisions; ++i) {   // the x labels name the cells
        const auto& ls = labels[static_cast<size_t>(i)];
        for (size_t li = 0; li < ls.size(); ++li) {
            double tw = x.c.textWidth(ls[li], x.text);
            textInside(x, {a.x + cellW * (i - 0.5) - tw / 2, a.y + a.h + x.pad / 2 + li * x.text.height}, ls[li], x.text, Black);
        }
    }
    x.c.rectangle(a, x.outline(), Brush{White, false});
    x.c.endGroup();
}

// The largest bubble's radius: it fits the closest spacing of positions along x.
double largestBubbleRadius(std::vector<double> xs, const BubblePlot& plot) {
    std::sort(xs.begin(), xs.end());
    double spacing = 1;
    for (size_t i = 1; i < xs.size(); ++i)
        if (xs[i] - xs[i - 1] > 1e-9) spacing = std::min(spacing, xs[i] - xs[i - 1]);
    spacing = std::clamp(spacing, 0.05, 1.0);
    double unit = std::min(plot.a.w / (plot.sx.hi - plot.sx.lo), plot.a.h / (plot.sy.hi - plot.sy.lo));
    return std::max(2.0, unit * spacing * 0.7);
}

// Every point as a bubble sized by its value, or as a ring when it has no value or is a cell's
// lead point; the rings come last, so that no bubble covers them.
void drawBubbleSpots(Ctx& x, const BubblePlot& plot, double maxR) {
    const ChartModel& m = x.m;
    const double ringR = std::clamp(x.text.height * 0.25, 2.0, maxR);
    double vmax = 0;
    for (int p = 1; p <= x.points; ++p) vmax = std::max(vmax, m.value(1, p));
    // A point's answer of the tertiary question: its place in its cell's run of points; its
    // colour is that of its legend entry.
    const int period = bubblePeriod(m);
    auto colourOf = [&](int p) {
        if (period > 0) return x.series((p - 1) % period - 1);
        auto mem = m.members.find(p);
        return x.series(mem == m.members.end() ? 0 : mem->second - 2);
    };
    std::vector<BubbleSpot> rings;
    for (int p = 1; p <= x.points; ++p) {
        auto px = m.positions.find({1, p}), py = m.positions.find({2, p});
        if (px == m.positions.end() || py == m.positions.end()) {
            // A lead point has no position: it stands at its cell's upper left corner, which the
            // cell's first bubble gives.
            if (period == 0 || (p - 1) % period != 0) continue;
            auto nx = m.positions.find({1, p + 1}), ny = m.positions.find({2, p + 1});
            if (nx == m.positions.end() || ny == m.positions.end()) continue;
            const double share = 1.0 / period;
            rings.push_back({p, plot.toX(nx->second - share), plot.toY(ny->second + share), ringR, true});
            continue;
        }
        double v = m.value(1, p);
        BubbleSpot b{p, plot.toX(px->second), plot.toY(py->second), ringR, true};
        if (v <= 0 || vmax <= 0) {   // an empty bubble: a ring to click on
            rings.push_back(b);
            continue;
        }
        b.r = std::max(2.0, maxR * std::sqrt(v / vmax));
        b.marker = false;
        x.c.beginGroup("bubble");
        x.c.ellipse({b.cx - b.r, b.cy - b.r, 2 * b.r, 2 * b.r}, x.outline(), Brush{colourOf(p), true});
        x.c.endGroup();
        x.result.bubbles.push_back(b);
    }
    for (const BubbleSpot& b : rings) {
        x.c.beginGroup("marker");
        x.c.ellipse({b.cx - b.r, b.cy - b.r, 2 * b.r, 2 * b.r}, Pen{(b.point - 1) % std::max(1, period) == 0 ? Black : colourOf(b.point), 1, 0},
                    Brush{White, true});
        x.c.endGroup();
        x.result.bubbles.push_back(b);
    }
}

void drawBubbles(Ctx& x, Rect r) {
    const ChartModel& m = x.m;
    double xmax = 1, ymax = 1;
    std::vector<double> xs;
    for (int p = 1; p <= x.points; ++p) {
        auto px = m.positions.find({1, p});
        if (px == m.positions.end()) continue;
        xmax = std::max(xmax, px->second);
        xs.push_back(px->second);
        auto py = m.positions.find({2, p});
        if (py != m.positions.end()) ymax = std::max(ymax, py->second);
    }
    Scale sx = m.xAxis.fixed() ? Scale{m.xAxis.min, m.xAxis.max, std::clamp(m.xAxis.divisions, 1, 100)} : niceScale(0, xmax);
    Scale sy = m.yAxis.fixed() ? Scale{m.yAxis.min, m.yAxis.max, std::clamp(m.yAxis.divisions, 1, 100)} : niceScale(0, ymax);
    const double cellW0 = (r.w - x.pad) / sx.divisions;
    int lines = 1;
    std::vector<std::vector<std::string>> labels(static_cast<size_t>(sx.divisions) + 1);
    for (int i = 1; i <= sx.divisions; ++i) {
        labels[static_cast<size_t>(i)] = wrap(x, pointLabel(m, i), cellW0 - x.pad, x.text, 2);
        lines = std::max(lines, static_cast<int>(labels[static_cast<size_t>(i)].size()));
    }
    Rect a{r.x + x.pad, r.y, r.w - x.pad, r.h - lines * x.text.height - x.pad};
    if (a.w <= 1 || a.h <= 1) return;
    x.result.plot = a;
    const BubblePlot plot{a, sx, sy};
    drawBubbleGrid(x, plot, labels);
    drawBubbleSpots(x, plot, largestBubbleRadius(std::move(xs), plot));
}

}  // namespace

RenderOptions screenOptions(const ChartModel& m) { return RenderOptions{m.colour, false, m.toolbar}; }
RenderOptions printOptions(const ChartModel& m) { return RenderOptions{(m.printStyle & 1) != 0, m.printStyle >= 2, false}; }

RenderResult render(const ChartModel& model, Canvas& canvas, const Rect& area, const RenderOptions& options) {
    Ctx x{model, canvas, options, {}, {}, 4, 0, 0, 1, area, {}};
    double base = std::clamp(std::min(area.w, area.h) / 28, 1.0, std::max(1.0, area.h / 6));
    x.text = Font{base, false};
    x.title = Font{base * 1.3, true};
    x.pad = base * 0.4;
    x.points = std::clamp(model.pointCount, 0, MaxDrawnPoints);
    x.sets = std::clamp(model.setCount, 0, MaxDrawnSets);
    if (model.type != type::Bubble && x.points > 0)   // sets beyond the figure budget are left out
        x.sets = std::min(x.sets, std::max(1, MaxDrawnFigures / x.points));
    x.seriesCount = isPie(model.type) ? x.points : model.type == type::Bubble ? std::max(1, bubblePeriod(model) - 1) : x.sets;
    if (area.w <= 0 || area.h <= 0) return x.result;
    Rect r = drawFrame(x, area);
    if (r.w <= 0 || r.h <= 0) return x.result;
    if (model.type == type::Bubble) {
        r = axisTitles(x, r);
        r = drawLegend(x, r);
        drawBubbles(x, r);
    } else if (isPie(model.type)) {
        r = drawLegend(x, r);
        drawPie(x, r);
    } else {
        r = axisTitles(x, r);
        r = drawLegend(x, r);
        switch (model.type) {
        case type::Line2D: case type::Line3D: drawLines(x, r); break;
        case type::Area2D: case type::Area3D: drawAreas(x, r); break;
        default: drawBars(x, r); break;
        }
    }
    return x.result;
}

int hitBubble(const RenderResult& result, double px, double py) {
    for (auto it = result.bubbles.rbegin(); it != result.bubbles.rend(); ++it) {
        double dx = px - it->cx, dy = py - it->cy;
        double r = it->marker ? std::max(it->r, 4.0) : it->r;   // a small ring is easy to hit
        if (dx * dx + dy * dy <= r * r) return it->point;
    }
    return 0;
}

int hitToolbar(const RenderResult& result, double px, double py) {
    for (const ToolbarButton& b : result.toolbar)
        if (px >= b.rect.x && px < b.rect.x + b.rect.w && py >= b.rect.y && py < b.rect.y + b.rect.h) return b.type;
    return 0;
}

}  // namespace chart
