#include "platform/chart/renderer.h"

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
const std::array<Color, 6> GreyPalette{{{40, 40, 40}, {200, 200, 200}, {110, 110, 110}, {240, 240, 240},
                                        {160, 160, 160}, {75, 75, 75}}};

struct Ctx {
    const ChartModel& m;
    Canvas& c;
    RenderOptions opt;
    Font text;
    Font title;
    double pad = 4;
    int points = 0;
    int sets = 0;
    RenderResult result;

    Color series(int index) const {   // 0-based
        if (index < 0) index = -index;
        if (opt.colour) return ColourPalette[static_cast<size_t>(index) % ColourPalette.size()];
        return GreyPalette[static_cast<size_t>(index) % GreyPalette.size()];
    }
    Pen outline() const { return Pen{Black, 1, false}; }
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

std::string percentText(double share) { return std::to_string(static_cast<long long>(std::llround(share * 100))) + "%"; }

bool isPie(int t) { return t == type::Pie2D || t == type::Pie3D; }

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

// ---- titles, legend, toolbar ------------------------------------------------------------

Rect drawFrame(Ctx& x, Rect area) {
    x.c.beginGroup("background");
    x.c.rectangle(area, Pen{x.opt.border ? Black : White, 1, false}, Brush{White, true});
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
        double w = x.c.textWidth(x.m.title, x.title);
        x.c.beginGroup("title");
        x.c.text({r.x + std::max(0.0, (r.w - w) / 2), r.y}, x.m.title, x.title, Black);
        x.c.endGroup();
        r.y += x.title.height + x.pad;
        r.h -= x.title.height + x.pad;
    }
    return r;
}

struct LegendEntry {
    std::string text;
    bool swatch = true;
    Color colour;
};

std::vector<LegendEntry> legendEntries(const Ctx& x) {
    std::vector<LegendEntry> out;
    const ChartModel& m = x.m;
    if (isPie(m.type)) {
        for (int p = 1; p <= x.points; ++p) {
            std::string t = m.legend(p);
            if (t.empty()) t = pointLabel(m, p);
            out.push_back({t, true, x.series(p - 1)});
        }
    } else if (m.type == type::Bubble) {
        int last = m.legends.empty() ? 0 : std::min(m.legends.rbegin()->first, MaxDrawnPoints);
        for (int e = 1; e <= last; ++e) out.push_back({m.legend(e), e > 1, x.series(e - 2)});
    } else {
        for (int s = 1; s <= x.sets; ++s) {
            std::string t = m.legend(s);
            out.push_back({t.empty() ? "Set " + std::to_string(s) : t, true, x.series(s - 1)});
        }
    }
    return out;
}

Rect drawLegend(Ctx& x, Rect r) {
    std::vector<LegendEntry> entries = legendEntries(x);
    if (entries.empty() || r.w <= 0) return r;
    const double sw = x.text.height * 0.8;
    double widest = 0;
    for (const LegendEntry& e : entries) widest = std::max(widest, x.c.textWidth(e.text, x.text));
    double w = std::min(widest + sw + 3 * x.pad, r.w / 3);
    double lx = r.x + r.w - w;
    double ly = r.y;
    for (const LegendEntry& e : entries) {
        if (ly + x.text.height > r.y + r.h) break;   // no room for more entries
        x.c.beginGroup("legend");
        if (e.swatch)
            x.c.rectangle({lx + x.pad, ly + 0.1 * x.text.height, sw, sw}, x.outline(), Brush{e.colour, true});
        x.c.text({lx + 2 * x.pad + sw, ly}, e.text, x.text, Black);
        x.c.endGroup();
        ly += x.text.height * 1.2;
    }
    r.w -= w + x.pad;
    return r;
}

// ---- pies --------------------------------------------------------------------------------

void drawPie(Ctx& x, Rect r) {
    const bool threeD = x.m.type == type::Pie3D;
    double total = 0;
    for (int p = 1; p <= x.points; ++p) total += std::max(0.0, x.m.value(1, p));
    double d = std::min(r.w, r.h) - 2 * x.text.height;   // room for the slice labels
    if (d <= 0) return;
    double h = threeD ? d * 0.55 : d;
    double depth = threeD ? d * 0.12 : 0;
    Rect box{r.x + (r.w - d) / 2, r.y + (r.h - h - depth) / 2, d, h};
    x.result.plot = box;
    if (total <= 0) {
        x.c.ellipse(box, x.outline(), Brush{White, false});
        return;
    }
    auto slices = [&](auto&& draw) {
        double angle = 90;   // from twelve o'clock, clockwise as read
        for (int p = 1; p <= x.points; ++p) {
            double v = x.m.value(1, p);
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
                x.c.pie(b, start, span, Pen{shade(x.series(p - 1), 0.6), 1, false}, Brush{shade(x.series(p - 1), 0.6), true});
            });
        }
        x.c.endGroup();
    }
    const bool percent = x.m.style == 4;
    slices([&](int p, double start, double span, double v) {
        x.c.beginGroup("slice");
        x.c.pie(box, start, span, x.outline(), Brush{x.series(p - 1), true});
        double mid = (start + span / 2) * Pi / 180;
        std::string t = percent ? percentText(v / total) : numberText(v);
        double tw = x.c.textWidth(t, x.text);
        double cx = box.x + box.w / 2 + std::cos(mid) * (box.w / 2 + x.pad + tw / 2);
        double cy = box.y + box.h / 2 - std::sin(mid) * (box.h / 2 + x.pad + x.text.height / 2) +
                    (std::sin(mid) < 0 ? depth : 0);
        x.c.text({cx - tw / 2, cy - x.text.height / 2}, t, x.text, Black);
        x.c.endGroup();
    });
}

// ---- axes --------------------------------------------------------------------------------

struct Plot {
    Rect area;          // inside the axes
    Scale value;        // value scale
    bool horizontal;    // categories run down the left side
    double depth = 0;   // oblique offset of 3D figures (right and up)
};

// Draws the y title above the plot and the x title below; returns the room left for the axes.
Rect axisTitles(Ctx& x, Rect r) {
    if (!x.m.yTitle.empty()) {
        x.c.beginGroup("y-title");
        x.c.text({r.x, r.y}, x.m.yTitle, x.text, Black);
        x.c.endGroup();
        r.y += x.text.height + x.pad;
        r.h -= x.text.height + x.pad;
    }
    if (!x.m.xTitle.empty()) {
        double w = x.c.textWidth(x.m.xTitle, x.text);
        x.c.beginGroup("x-title");
        x.c.text({r.x + std::max(0.0, (r.w - w) / 2), r.y + r.h - x.text.height}, x.m.xTitle, x.text, Black);
        x.c.endGroup();
        r.h -= x.text.height + x.pad;
    }
    return r;
}

std::string scaleText(double v, bool percent) { return percent ? numberText(v) + "%" : numberText(v); }

// Value ticks, grid and category labels; the plot rectangle is what remains inside.
Plot drawAxes(Ctx& x, Rect r, Scale value, bool horizontal, bool percent, double depth) {
    double valueLabelW = 0;
    for (int i = 0; i <= value.divisions; ++i)
        valueLabelW = std::max(valueLabelW, x.c.textWidth(scaleText(value.lo + (value.hi - value.lo) * i / value.divisions, percent), x.text));
    double catLabelW = 0;
    for (int p = 1; p <= x.points; ++p) catLabelW = std::max(catLabelW, x.c.textWidth(pointLabel(x.m, p), x.text));
    Plot plot{r, value, horizontal, depth};
    double leftRoom = horizontal ? std::min(catLabelW, r.w / 3) : valueLabelW;
    plot.area = Rect{r.x + leftRoom + x.pad, r.y + depth, r.w - leftRoom - x.pad - depth, r.h - depth - x.text.height - x.pad};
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
            x.c.line({gx, a.y}, {gx, a.y + a.h}, Pen{Grid, 1, false});
            x.c.text({gx - tw / 2, a.y + a.h + x.pad / 2}, t, x.text, Black);
        } else {
            double gy = a.y + a.h * (1 - f);
            x.c.line({a.x, gy}, {a.x + a.w, gy}, Pen{Grid, 1, false});
            x.c.text({a.x - tw - x.pad, gy - x.text.height / 2}, t, x.text, Black);
        }
    }
    // category labels, thinned out when they would overlap
    double slot = (horizontal ? a.h : a.w) / std::max(1, x.points);
    double need = horizontal ? x.text.height : catLabelW + x.pad;
    int every = std::max(1, static_cast<int>(std::ceil(need / std::max(slot, 1e-9))));
    for (int p = 1; p <= x.points; p += every) {
        std::string t = pointLabel(x.m, p);
        double tw = x.c.textWidth(t, x.text);
        double centre = (p - 0.5) * slot;
        if (horizontal)
            x.c.text({a.x - tw - x.pad, a.y + centre - x.text.height / 2}, t, x.text, Black);
        else
            x.c.text({a.x + centre - tw / 2, a.y + a.h + x.pad / 2}, t, x.text, Black);
    }
    x.c.line({a.x, a.y + a.h}, {a.x + a.w, a.y + a.h}, x.outline());
    x.c.line({a.x, a.y}, {a.x, a.y + a.h}, x.outline());
    x.c.endGroup();
    return plot;
}

// Position along the value axis, in canvas units from the plot's origin side.
double valuePos(const Plot& p, double v) {
    double f = (v - p.value.lo) / (p.value.hi - p.value.lo);
    f = std::clamp(f, 0.0, 1.0);
    return f * (p.horizontal ? p.area.w : p.area.h);
}

// A bar between values v0 and v1 in the category band [c0, c1) (canvas offsets along the category axis).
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

// Statistics lines of every set over the categories: bit 1 the mean, bit 8 the least-squares fit.
void drawStatistics(Ctx& x, const Plot& p, double slot) {
    if ((x.m.statistics & (1 | 8)) == 0 || x.points < 1) return;
    const Rect& a = p.area;
    auto at = [&](double category, double v) {
        double c = (category - 0.5) * slot, vp = valuePos(p, v);
        return p.horizontal ? Point{a.x + vp, a.y + c} : Point{a.x + c, a.y + a.h - vp};
    };
    for (int s = 1; s <= x.sets; ++s) {
        double n = x.points, sx = 0, sy = 0, sxx = 0, sxy = 0;
        for (int i = 1; i <= x.points; ++i) {
            double v = x.m.value(s, i);
            sx += i, sy += v, sxx += double(i) * i, sxy += i * v;
        }
        Pen pen{shade(x.series(s - 1), 0.6), 2, true};
        if (x.m.statistics & 1) {
            x.c.beginGroup("mean");
            x.c.line(at(0.5, sy / n), at(x.points + 0.5, sy / n), pen);
            x.c.endGroup();
        }
        if (x.m.statistics & 8) {
            double den = n * sxx - sx * sx;
            double slope = den == 0 ? 0 : (n * sxy - sx * sy) / den;
            double icpt = (sy - slope * sx) / n;
            x.c.beginGroup("fit");
            x.c.line(at(1, icpt + slope), at(x.points, icpt + slope * x.points), Pen{pen.color, 2, false});
            x.c.endGroup();
        }
    }
}

void drawBars(Ctx& x, Rect r) {
    const bool threeD = x.m.type == type::Bar3D;
    const int st = x.m.style;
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
    double depthUnit = threeD ? std::min(r.w, r.h) * 0.05 : 0;
    double depth = zClustered ? depthUnit * std::min(x.sets, 8) : depthUnit;
    Plot plot = drawAxes(x, r, scale, horizontal, percent, depth);
    if (plot.area.w <= 1 || plot.area.h <= 1) return;
    double slot = (horizontal ? plot.area.h : plot.area.w) / std::max(1, x.points);
    for (int p = 1; p <= x.points; ++p) {
        double c0 = (p - 1) * slot + slot * 0.15, width = slot * 0.7;
        double base = 0;
        for (int s = 1; s <= x.sets; ++s) {
            int set = zClustered ? x.sets - s + 1 : s;   // back rows first
            double v = x.m.value(set, p);
            Color colour = x.series(set - 1);
            if (stacked) {
                double part = std::max(0.0, v);
                if (percent) part = totals[static_cast<size_t>(p)] > 0 ? 100 * part / totals[static_cast<size_t>(p)] : 0;
                drawBar(x, plot, c0, c0 + width, base, base + part, colour, depthUnit, 0);
                base += part;
            } else if (zClustered) {
                double shift = depthUnit * std::min(set - 1, 7);
                drawBar(x, plot, c0, c0 + width, 0, v, colour, depthUnit, shift);
            } else {
                double w = width / x.sets;
                drawBar(x, plot, c0 + (set - 1) * w, c0 + set * w, 0, v, colour, depthUnit, 0);
            }
        }
    }
    if (!percent) drawStatistics(x, plot, slot);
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
    double depthUnit = threeD ? std::min(r.w, r.h) * 0.04 : 0;
    Plot plot = drawAxes(x, r, axisScale(x.m.yAxis, lo, hi), false, false, depthUnit * std::min(x.sets, 8));
    if (plot.area.w <= 1 || plot.area.h <= 1) return;
    const Rect& a = plot.area;
    double slot = a.w / std::max(1, x.points);
    const bool lines = x.m.style != 1, symbols = x.m.style == 1 || x.m.style == 5;
    for (int s = x.sets; s >= 1; --s) {   // back sets first in 3D
        double shift = depthUnit * std::min(s - 1, 7);
        auto at = [&](int p) { return Point{a.x + (p - 0.5) * slot + shift, a.y + a.h - valuePos(plot, x.m.value(s, p)) - shift}; };
        Color colour = x.series(s - 1);
        x.c.beginGroup("series");
        for (int p = 1; p < x.points && lines; ++p) {
            Point p0 = at(p), p1 = at(p + 1);
            if (threeD)
                x.c.polygon({p0, p1, {p1.x + depthUnit, p1.y - depthUnit}, {p0.x + depthUnit, p0.y - depthUnit}},
                            x.outline(), Brush{colour, true});
            else
                x.c.line(p0, p1, Pen{colour, 2, false});
        }
        x.c.endGroup();
        if (symbols)
            for (int p = 1; p <= x.points; ++p) drawMarker(x, at(p), colour);
    }
    drawStatistics(x, plot, slot);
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
    double depth = threeD ? std::min(r.w, r.h) * 0.05 : 0;
    Scale scale = percent ? Scale{0, 100, 5} : axisScale(x.m.yAxis, 0, hi);
    Plot plot = drawAxes(x, r, scale, false, percent, depth);
    if (plot.area.w <= 1 || plot.area.h <= 1) return;
    const Rect& a = plot.area;
    double slot = a.w / std::max(1, x.points);
    std::vector<double> below(static_cast<size_t>(x.points) + 1, 0.0);
    for (int s = 1; s <= x.sets; ++s) {
        std::vector<Point> top, bottom;
        for (int p = 1; p <= x.points; ++p) {
            double v = std::max(0.0, x.m.value(s, p));
            double t = totals[static_cast<size_t>(p)];
            if (percent) v = t > 0 ? 100 * v / t : 0;
            double px = a.x + (x.points == 1 ? a.w / 2 : (p - 1) * a.w / (x.points - 1));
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
    if (!percent) drawStatistics(x, plot, slot);
}

// ---- bubbles -----------------------------------------------------------------------------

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
    Rect a{r.x + x.pad, r.y, r.w - x.pad, r.h - x.text.height - x.pad};
    if (a.w <= 1 || a.h <= 1) return;
    x.result.plot = a;
    auto toX = [&](double v) { return a.x + a.w * (v - sx.lo) / (sx.hi - sx.lo); };
    auto toY = [&](double v) { return a.y + a.h * (1 - (v - sy.lo) / (sy.hi - sy.lo)); };
    x.c.beginGroup("axes");
    for (int i = 0; i <= sy.divisions; ++i) {
        double gy = a.y + a.h * i / sy.divisions;
        x.c.line({a.x, gy}, {a.x + a.w, gy}, Pen{Grid, 1, false});
    }
    double cellW = a.w / sx.divisions;
    for (int i = 0; i <= sx.divisions; ++i) x.c.line({a.x + cellW * i, a.y}, {a.x + cellW * i, a.y + a.h}, Pen{Grid, 1, false});
    for (int i = 1; i <= sx.divisions; ++i) {   // the x labels name the cells
        std::string t = pointLabel(m, i);
        double tw = x.c.textWidth(t, x.text);
        if (tw <= cellW || i == 1) x.c.text({a.x + cellW * (i - 0.5) - tw / 2, a.y + a.h + x.pad / 2}, t, x.text, Black);
    }
    x.c.rectangle(a, x.outline(), Brush{White, false});
    x.c.endGroup();
    // The largest bubble fits the closest spacing of positions along x.
    std::sort(xs.begin(), xs.end());
    double spacing = 1;
    for (size_t i = 1; i < xs.size(); ++i)
        if (xs[i] - xs[i - 1] > 1e-9) spacing = std::min(spacing, xs[i] - xs[i - 1]);
    spacing = std::clamp(spacing, 0.05, 1.0);
    double unit = std::min(a.w / (sx.hi - sx.lo), a.h / (sy.hi - sy.lo));
    double maxR = std::max(2.0, unit * spacing * 0.7);
    double vmax = 0;
    for (int p = 1; p <= x.points; ++p) vmax = std::max(vmax, m.value(1, p));
    for (int p = 1; p <= x.points && vmax > 0; ++p) {
        auto px = m.positions.find({1, p}), py = m.positions.find({2, p});
        double v = m.value(1, p);
        if (px == m.positions.end() || py == m.positions.end() || v <= 0) continue;   // lead and empty points
        double rad = std::max(2.0, maxR * std::sqrt(v / vmax));
        auto mem = m.members.find(p);
        Color colour = x.series(mem == m.members.end() ? 0 : mem->second - 2);
        BubbleSpot b{p, toX(px->second), toY(py->second), rad};
        x.c.beginGroup("bubble");
        x.c.ellipse({b.cx - rad, b.cy - rad, 2 * rad, 2 * rad}, x.outline(), Brush{colour, true});
        x.c.endGroup();
        x.result.bubbles.push_back(b);
    }
}

}  // namespace

RenderOptions screenOptions(const ChartModel& m) { return RenderOptions{m.colour, false, m.toolbar}; }
RenderOptions printOptions(const ChartModel& m) { return RenderOptions{(m.printStyle & 1) != 0, m.printStyle >= 2, false}; }

RenderResult render(const ChartModel& model, Canvas& canvas, const Rect& area, const RenderOptions& options) {
    Ctx x{model, canvas, options, {}, {}, 4, 0, 0, {}};
    double base = std::clamp(std::min(area.w, area.h) / 28, 1.0, std::max(1.0, area.h / 6));
    x.text = Font{base, false};
    x.title = Font{base * 1.3, true};
    x.pad = base * 0.4;
    x.points = std::clamp(model.pointCount, 0, MaxDrawnPoints);
    x.sets = std::clamp(model.setCount, 0, MaxDrawnSets);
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
        default: drawBars(x, r); break;   // bar types, and any unknown type
        }
    }
    return x.result;
}

int hitBubble(const RenderResult& result, double px, double py) {
    for (auto it = result.bubbles.rbegin(); it != result.bubbles.rend(); ++it) {
        double dx = px - it->cx, dy = py - it->cy;
        if (dx * dx + dy * dy <= it->r * it->r) return it->point;
    }
    return 0;
}

int hitToolbar(const RenderResult& result, double px, double py) {
    for (const ToolbarButton& b : result.toolbar)
        if (px >= b.rect.x && px < b.rect.x + b.rect.w && py >= b.rect.y && py < b.rect.y + b.rect.h) return b.type;
    return 0;
}

}  // namespace chart
