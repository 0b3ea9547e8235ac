// The renderer's layout on a recording canvas: every text inside the picture and no category
// label lost, legends only where they name something, pie percents, statistics lines only where
// they match, distinct colours, greys and line patterns, bubble colours as their legend swatches,
// and the figure budget of huge charts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/chart/chart.h"
#include "platform/chart/renderer.h"
#include "platform/chart/svg_canvas.h"
#include "platform/chart/tests/chart_test_support.h"

namespace chart {
namespace {

using namespace chart::testing;

struct Recorded {
    std::string group;
    std::string kind;     // "text", "rect", "ellipse", "pie", "polygon", "line"
    std::string text;
    Rect box;             // texts: their box; shapes: their bounds
    Pen pen;
    Brush brush;
    std::vector<Point> points;
};

// Measures like the SVG canvas (every byte half the line height wide; a dot `dotWidth` of it, as
// narrow as a proportional type draws it) and records what is drawn.
class RecordingCanvas : public Canvas {
public:
    std::vector<Recorded> items;
    double dotWidth = 0.5;
    void beginGroup(std::string_view role) override { group_ = std::string(role); }
    void endGroup() override { group_.clear(); }
    void line(Point a, Point b, const Pen& pen) override { add("line", {}, bounds({a, b}), pen, {}, {a, b}); }
    void rectangle(const Rect& r, const Pen& pen, const Brush& brush) override { add("rect", {}, r, pen, brush, {}); }
    void polygon(const std::vector<Point>& c, const Pen& pen, const Brush& brush) override {
        add("polygon", {}, bounds(c), pen, brush, c);
    }
    void ellipse(const Rect& b, const Pen& pen, const Brush& brush) override { add("ellipse", {}, b, pen, brush, {}); }
    void pie(const Rect& b, double, double, const Pen& pen, const Brush& brush) override { add("pie", {}, b, pen, brush, {}); }
    void text(Point at, std::string_view t, const Font& font, Color c) override {
        add("text", std::string(t), Rect{at.x, at.y, textWidth(t, font), font.height}, Pen{c, 1, 0}, {}, {});
    }
    double textWidth(std::string_view t, const Font& font) override {
        double w = 0;
        for (char ch : t) w += ch == '.' ? dotWidth : 0.5;
        return w * font.height;
    }

    std::vector<Recorded> of(const std::string& group, const std::string& kind = {}) const {
        std::vector<Recorded> out;
        for (const Recorded& r : items)
            if (r.group == group && (kind.empty() || r.kind == kind)) out.push_back(r);
        return out;
    }
    std::string allText() const {
        std::string s;
        for (const Recorded& r : items)
            if (r.kind == "text") s += r.text + "\n";
        return s;
    }

private:
    static Rect bounds(const std::vector<Point>& ps) {
        double x0 = 1e18, y0 = 1e18, x1 = -1e18, y1 = -1e18;
        for (const Point& p : ps) x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        return Rect{x0, y0, x1 - x0, y1 - y0};
    }
    void add(std::string kind, std::string text, Rect box, Pen pen, Brush brush, std::vector<Point> pts) {
        items.push_back({group_, std::move(kind), std::move(text), box, pen, brush, std::move(pts)});
    }
    std::string group_;
};

RecordingCanvas drawn(const Chart& c, double w, double h, RenderResult* result = nullptr) {
    RecordingCanvas canvas;
    RenderResult r = render(c.model(), canvas, Rect{0, 0, w, h}, screenOptions(c.model()));
    if (result) *result = r;
    return canvas;
}

void label(Chart& c, int point, const std::string& t) {
    c.setInteger(prop::CurrentPoint, static_cast<std::int16_t>(point));
    c.setText(prop::PointLabel, t);
}

TEST(ChartLayout, TextsStayInsideAndNoCategoryLabelIsLost) {
    const std::vector<std::string> agree{"Strongly disagree", "Disagree", "Neither agree nor disagree", "Agree",
                                         "Strongly agree"};
    struct Case { int type, style; double w, h; };
    for (Case k : std::vector<Case>{{type::Bar2D, 0, 789, 425}, {type::Bar3D, 1, 789, 425}, {type::Bar2D, 0, 400, 250},
                                    {type::Line2D, 0, 500, 300}, {type::Area2D, 0, 789, 425}, {type::Bar2D, 1, 500, 300}}) {
        Chart c;
        buildChart(c, k.type, k.style, {{5, 9, 3, 12, 7}, {1, 2, 3, 4, 5}});
        for (int p = 1; p <= 5; ++p) label(c, p, agree[static_cast<size_t>(p - 1)]);
        c.setText(prop::Title, std::string(200, 'T'));
        c.setText(prop::XTitle, std::string(150, 'X'));
        setLegend(c, 1, "A legend text far too long to stand beside the chart at this size");
        const RecordingCanvas canvas = drawn(c, k.w, k.h);
        for (const Recorded& t : canvas.items) {
            if (t.kind != "text") continue;
            EXPECT_GE(t.box.x, 0) << t.text << " type " << k.type;
            EXPECT_LE(t.box.x + t.box.w, k.w + 1e-6) << t.text << " type " << k.type;
            EXPECT_GE(t.box.y, 0) << t.text;
            EXPECT_LE(t.box.y + t.box.h, k.h + 1e-6) << t.text;
        }
        // Every label keeps at least its first word, wrapped or shortened.
        const std::string all = canvas.allText();
        for (const char* first : {"Strongly", "Disagree", "Neither", "Agree"})
            EXPECT_NE(all.find(first), std::string::npos) << first << " type " << k.type << " at " << k.w;
        EXPECT_NE(all.find("..."), std::string::npos) << "the long title is shortened";
    }
}

TEST(ChartLayout, LegendOnlyWhereItNamesSomething) {
    Chart one;
    buildChart(one, type::Bar2D, 0, {{1, 2}});
    one.setInteger(prop::DataReset, ResetData);   // no legend text: a one-set chart has no legend
    for (int p = 1; p <= 2; ++p) setPointValue(one, 1, p, p);
    EXPECT_TRUE(drawn(one, 640, 400).of("legend").empty());
    EXPECT_EQ(drawn(one, 640, 400).allText().find("Set 1"), std::string::npos);
    Chart named;
    buildChart(named, type::Bar2D, 0, {{1, 2}});
    EXPECT_EQ(drawn(named, 640, 400).of("legend", "text").size(), 1u) << "a legend text of its own is shown";
}

TEST(ChartLayout, LegendsPastTwentyOneEntriesAndDistinctColours) {
    Chart c;
    std::vector<std::vector<int>> sets(30, std::vector<int>{1, 2});
    buildChart(c, type::Bar2D, 0, sets);
    const RecordingCanvas canvas = drawn(c, 789, 425);
    std::vector<Recorded> swatches = canvas.of("legend", "rect");
    ASSERT_EQ(swatches.size(), 30u) << "every entry is shown, in columns";
    std::set<long> colours;
    for (const Recorded& s : swatches) colours.insert(s.brush.color.number());
    EXPECT_EQ(colours.size(), 30u) << "no colour repeats inside one chart";
    const std::string all = canvas.allText();
    EXPECT_NE(all.find("S30"), std::string::npos);
}

TEST(ChartLayout, BlackAndWhiteGreysAndLinePatterns) {
    for (int sets : {4, 6, 9}) {
        Chart c;
        buildChart(c, type::Line2D, 0, std::vector<std::vector<int>>(static_cast<size_t>(sets), std::vector<int>{1, 3, 2}));
        c.setInteger(prop::Colour, 0);
        const RecordingCanvas canvas = drawn(c, 640, 400);
        std::set<long> greys;
        // The legend shows a piece of each line; the bar chart's swatches give the greys.
        EXPECT_EQ(canvas.of("legend", "line").size(), static_cast<size_t>(sets));
        Chart bars;
        buildChart(bars, type::Bar2D, 0, std::vector<std::vector<int>>(static_cast<size_t>(sets), std::vector<int>{1, 3, 2}));
        bars.setInteger(prop::Colour, 0);
        for (const Recorded& s : drawn(bars, 640, 400).of("legend", "rect")) {
            const Color g = s.brush.color;
            EXPECT_EQ(g.r, g.g);
            EXPECT_EQ(g.g, g.b);
            EXPECT_LE(g.r, 220) << "every grey stands apart from the white background";
            greys.insert(g.number());
        }
        EXPECT_EQ(greys.size(), static_cast<size_t>(sets));
        std::set<int> patterns;
        for (const Recorded& l : canvas.of("series", "line")) patterns.insert(l.pen.dash);
        EXPECT_EQ(patterns.size(), static_cast<size_t>(std::min(sets, LinePatterns))) << sets << " sets";
    }
}

TEST(ChartLayout, PiePercentsAddUpAndSpecialPies) {
    Chart thirds;
    buildChart(thirds, type::Pie2D, 4, {{1, 1, 1}});
    const std::string text = drawn(thirds, 640, 400).allText();
    EXPECT_NE(text.find("34%"), std::string::npos);
    EXPECT_EQ(std::count(text.begin(), text.end(), '%'), 3);
    struct Case { std::vector<int> values; std::vector<int> percents; };
    for (const Case& k : std::vector<Case>{{{1, 1, 1}, {34, 33, 33}}, {{1, 2, 3, 4, 5, 6}, {5, 9, 14, 19, 24, 29}},
                                           {{2, 0, 2}, {50, 0, 50}}, {{1, 1, 1, 1, 1, 1, 1}, {15, 15, 14, 14, 14, 14, 14}}}) {
        Chart c;
        buildChart(c, type::Pie2D, 4, {k.values});
        const RecordingCanvas canvas = drawn(c, 640, 400);
        int sum = 0;
        std::vector<int> shown;
        for (const Recorded& t : canvas.of("slice", "text")) shown.push_back(std::stoi(t.text)), sum += shown.back();
        EXPECT_EQ(sum, 100);
        std::vector<int> want;
        for (int p : k.percents)
            if (p) want.push_back(p);
        EXPECT_EQ(shown, want);
    }
    // One slice of everything: a whole ellipse, no radius.
    Chart whole;
    buildChart(whole, type::Pie2D, 0, {{0, 5, 0}});
    RecordingCanvas canvas = drawn(whole, 640, 400);
    EXPECT_TRUE(canvas.of("slice", "pie").empty());
    EXPECT_EQ(canvas.of("slice", "ellipse").size(), 1u);
    // All zero: an empty circle and a note.
    Chart empty;
    buildChart(empty, type::Pie3D, 0, {{0, 0}});
    canvas = drawn(empty, 640, 400);
    ASSERT_EQ(canvas.of("note", "text").size(), 1u);
    EXPECT_EQ(canvas.of("note", "text")[0].text, EmptyPieNote);
}

TEST(ChartLayout, StatisticsLinesOnlyWhereTheyMatch) {
    struct Case { int type, style; bool shown; };
    for (Case k : std::vector<Case>{{type::Bar2D, 0, true}, {type::Bar2D, 1, true}, {type::Bar2D, 2, false},
                                    {type::Bar2D, 5, false}, {type::Bar3D, 0, true}, {type::Bar3D, 6, false},
                                    {type::Bar3D, 3, false}, {type::Line2D, 5, true}, {type::Line3D, 0, false},
                                    {type::Area2D, 0, false}, {type::Area3D, 2, false}}) {
        Chart c;
        buildChart(c, k.type, k.style, {{1, 2, 3}, {3, 2, 1}});
        c.setInteger(prop::Statistics, 9);
        const RecordingCanvas canvas = drawn(c, 640, 400);
        EXPECT_EQ(canvas.of("mean").size(), k.shown ? 2u : 0u) << k.type << "/" << k.style;
        EXPECT_EQ(canvas.of("fit").size(), k.shown ? 2u : 0u) << k.type << "/" << k.style;
        const std::string all = canvas.allText();
        EXPECT_EQ(all.find("Mean\n") != std::string::npos, k.shown) << "named in the legend";
        EXPECT_EQ(all.find("Best Fit\n") != std::string::npos, k.shown);
    }
}

TEST(ChartLayout, AreaPointsStandUnderTheirLabels) {
    Chart c;
    buildChart(c, type::Area2D, 0, {{2, 4, 3, 1}});
    const RecordingCanvas canvas = drawn(c, 640, 400);
    const std::vector<Recorded> areas = canvas.of("area", "polygon");
    ASSERT_EQ(areas.size(), 1u);
    std::vector<double> labelCentres;
    for (const Recorded& t : canvas.of("axes", "text"))
        if (t.text.size() == 2 && t.text[0] == 'P') labelCentres.push_back(t.box.x + t.box.w / 2);
    ASSERT_EQ(labelCentres.size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(areas[0].points[i].x, labelCentres[i], 1e-6) << i;
}

TEST(ChartLayout, BubbleColoursAreTheirLegendSwatches) {
    Chart c;
    // Seventeen tertiary answers: entries past the 13th used to take other colours than their swatches.
    buildBubble(c, 1, 1, 17, [](int, int, int) { return 3; });
    const RecordingCanvas canvas = drawn(c, 900, 600);
    const std::vector<Recorded> swatches = canvas.of("legend", "rect");
    const std::vector<Recorded> bubbles = canvas.of("bubble", "ellipse");
    ASSERT_EQ(swatches.size(), 17u);
    ASSERT_EQ(bubbles.size(), 17u);
    for (size_t z = 0; z < 17; ++z) EXPECT_EQ(bubbles[z].brush.color, swatches[z].brush.color) << "answer " << z + 1;
}

TEST(ChartLayout, HugeChartsStayWithinTheFigureBudget) {
    Chart c;
    c.setInteger(prop::Type, type::Bar2D);
    c.setInteger(prop::PointCount, 32767);
    c.setInteger(prop::SetCount, 32767);
    for (int p = 1; p <= 50; ++p) setPointValue(c, 1, p, p);
    c.setWidth(1000000);
    c.setHeight(1000000);
    const std::string svg = c.svg(MaxPicturePixels, MaxPicturePixels);
    EXPECT_LE(countOf(svg, "<g class=\"bar\">"), MaxDrawnFigures);
    EXPECT_LT(svg.size(), 20u * 1024 * 1024);
    std::vector<std::tuple<int, int>> sizes;
    c.setPictureWriter([&](const Chart&, const std::string&, int w, int h) { sizes.emplace_back(w, h); });
    c.setInteger(prop::Action, 0);
    c.setText(prop::PictureFile, "unused.bmp");
    c.setInteger(prop::Action, action::WritePicture);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0], std::make_tuple(MaxPicturePixels, MaxPicturePixels)) << "a picture's size is capped";
}

// Z-clustered rows stand one depth step back each; the grid lies on the side and back walls, so a
// back row's top meets its value's grid line at the row's depth (no grid across the front plane).
TEST(ChartLayout, ZClusteredBackRowsReadAgainstTheWallGrid) {
    Chart c;
    buildChart(c, type::Bar3D, 6, {{3, 1}, {3, 2}, {3, 1}});
    RenderResult result;
    const RecordingCanvas canvas = drawn(c, 640, 400, &result);
    std::vector<Rect> fronts;
    for (const Recorded& r : canvas.of("bar", "rect")) fronts.push_back(r.box);
    ASSERT_EQ(fronts.size(), 6u);
    // Drawn back rows first: sets 3, 2, 1 at point 1 are fronts[0], [2], [4].
    const Rect back = fronts[0], middle = fronts[2], front = fronts[4];
    const double step = middle.x - front.x;
    EXPECT_GT(step, 0);
    EXPECT_NEAR(front.y - middle.y, step, 1e-9);
    EXPECT_NEAR(back.x - front.x, 2 * step, 1e-9);
    EXPECT_NEAR(front.y - back.y, 2 * step, 1e-9);
    // The side-wall line of the value 3 starts at the front row's top and rises one unit per unit
    // of depth: it passes every row's top at that row's depth.
    const Rect& a = result.plot;
    bool wall = false;
    for (const Recorded& l : canvas.of("axes", "line")) {
        const Point p0 = l.points[0], p1 = l.points[1];
        if (std::abs(p0.x - a.x) < 1e-9 && std::abs(p0.y - front.y) < 1e-9 && p1.x > p0.x) {
            wall = true;
            EXPECT_NEAR(p0.y - p1.y, p1.x - p0.x, 1e-9);
            EXPECT_GE(p1.x - p0.x, 2 * step - 1e-9);
        }
        const bool acrossFront = std::abs(p0.y - p1.y) < 1e-9 && std::abs(p0.y - front.y) < 1e-9 &&
                                 std::min(p0.x, p1.x) <= a.x + 1e-9 && std::max(p0.x, p1.x) > a.x + a.w / 2;
        EXPECT_FALSE(acrossFront) << "a grid line across the front plane reads the back rows wrong";
    }
    EXPECT_TRUE(wall);
}

// A 3D figure takes no more depth than the free part of its category's slot: with many categories
// (a keyword chart of 48 keywords) no bar reaches into the next category's place in any Bar 3D
// style, side-by-side sets of a horizontal cluster are drawn from the bottom up (each top face lies
// under the bar above it), and the back ribbons of a 3D line keep their points over their own
// category.
TEST(ChartLayout, ThreeDFiguresKeepToTheirCategorySlots) {
    struct Case { int style, sets, points; };
    for (const Case k : std::vector<Case>{{1, 1, 48}, {0, 1, 48}, {3, 2, 30}, {2, 3, 30}, {5, 2, 40}, {6, 3, 30},
                                          {6, 8, 4}, {1, 2, 5}, {0, 3, 5}}) {
        const std::string name = "style " + std::to_string(k.style) + ", " + std::to_string(k.sets) + " x " +
                                 std::to_string(k.points);
        std::vector<std::vector<int>> values(static_cast<size_t>(k.sets), std::vector<int>(static_cast<size_t>(k.points)));
        for (int s = 0; s < k.sets; ++s)
            for (int p = 0; p < k.points; ++p) values[size_t(s)][size_t(p)] = 3 + (s + 2 * p) % 5;
        Chart c;
        buildChart(c, type::Bar3D, k.style, values);
        RenderResult result;
        const RecordingCanvas canvas = drawn(c, 640, 400, &result);
        const bool horizontal = k.style % 2 == 1;
        const double start = horizontal ? result.plot.y : result.plot.x;
        const double slot = (horizontal ? result.plot.h : result.plot.w) / k.points;
        // A bar is its two faces and then its front; each category's bars span [lo, hi] across.
        std::vector<double> lo(size_t(k.points), 1e18), hi(size_t(k.points), -1e18);
        double faceLo = 1e18, faceHi = -1e18;
        int lastCategory = -1;
        double lastFront = 0;
        for (const Recorded& r : canvas.of("bar")) {
            faceLo = std::min(faceLo, horizontal ? r.box.y : r.box.x);
            faceHi = std::max(faceHi, horizontal ? r.box.y + r.box.h : r.box.x + r.box.w);
            if (r.kind != "rect") continue;
            const double front = horizontal ? r.box.y : r.box.x;
            const int category = static_cast<int>(std::floor((front + (horizontal ? r.box.h : r.box.w) / 2 - start) / slot));
            const bool inPlot = category >= 0 && category < k.points;
            EXPECT_TRUE(inPlot) << name << ": a bar's front lies beyond the categories";
            if (inPlot) {
                lo[size_t(category)] = std::min(lo[size_t(category)], faceLo);
                hi[size_t(category)] = std::max(hi[size_t(category)], faceHi);
            }
            faceLo = 1e18, faceHi = -1e18;
            if (k.style == 1 && k.sets > 1 && category == lastCategory) {
                EXPECT_LT(front, lastFront) << name << ": the bar above is drawn after the one under it";
            }
            lastCategory = category;
            lastFront = front;
        }
        for (int p = 0; p + 1 < k.points; ++p)
            EXPECT_LE(hi[size_t(p)], lo[size_t(p + 1)] + 1e-9) << name << ": category " << p + 1 << " reaches into the next";
    }

    Chart lines;
    buildChart(lines, type::Line3D, 5, std::vector<std::vector<int>>(3, std::vector<int>(40, 2)));
    RenderResult result;
    const RecordingCanvas canvas = drawn(lines, 640, 400, &result);
    const std::vector<Recorded> markers = canvas.of("point", "rect");
    ASSERT_EQ(markers.size(), 120u);
    const double slot = result.plot.w / 40;
    for (size_t i = 0; i < markers.size(); ++i) {   // back sets first, points 1..40 each
        const double centre = markers[i].box.x + markers[i].box.w / 2;
        EXPECT_EQ(static_cast<int>(std::floor((centre - result.plot.x) / slot)), static_cast<int>(i % 40))
            << "set " << 3 - i / 40 << ", point " << i % 40 + 1;
    }
}


// Breakfast items, 30 of them: a question of more answers than their labels have room for.
const std::vector<std::string> Breakfast{
    "Green tea", "Croissant", "Orange juice", "Black coffee", "Porridge", "Boiled egg", "Toast and jam",
    "Pancakes", "Yoghurt", "Muesli", "Bacon", "Sausages", "Baked beans", "Hash browns", "Waffles", "Bagel",
    "Fruit salad", "Smoothie", "Cornflakes", "Granola", "Scrambled eggs", "Kippers", "Muffin", "Crumpets",
    "Hot chocolate", "Espresso", "Cappuccino", "Herbal tea", "Apple juice", "Milk"};

std::string categoryName(int p) {
    return p <= static_cast<int>(Breakfast.size()) ? Breakfast[static_cast<size_t>(p - 1)] : "Answer " + std::to_string(p);
}

// The drawn piece without the marks of a shortened text ("..." at its end or before it).
std::string withoutMarks(std::string t) {
    if (t.size() >= 3 && t.compare(t.size() - 3, 3, "...") == 0) t.resize(t.size() - 3);
    if (t.size() >= 3 && t.compare(0, 3, "...") == 0) t.erase(0, 3);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    while (!t.empty() && t.front() == ' ') t.erase(0, 1);
    return t;
}

// Whether the drawn piece `piece` (one line of a wrapped label, perhaps shortened with "...")
// belongs to the label `label`.
bool partOf(const std::string& piece, const std::string& label) {
    const std::string t = withoutMarks(piece);
    return t.empty() ? piece == "..." : label.find(t) != std::string::npos;
}

// Every category label shown stands at the centre of its own category's bar, names that bar and
// can be told apart from its neighbours: it either keeps within its own category's slot, or a tick
// on the axis joins it to its bar. Where smaller type lets every label fit, every category is
// labelled. The same in 2D, 3D and across, at screen and at printed size.
TEST(ChartLayout, EachCategoryLabelNamesTheBarItStandsAt) {
    struct Case {
        int chartType, style, points;
        double w, h;
        bool printed, everyLabel;   // everyLabel: all categories must carry their label
    };
    const std::vector<Case> cases{
        {type::Bar2D, 0, 12, 789, 425, false, true},    {type::Bar3D, 0, 12, 789, 425, false, true},
        {type::Bar2D, 0, 30, 789, 425, false, false},   {type::Bar3D, 0, 30, 789, 425, false, false},
        {type::Bar2D, 1, 30, 789, 425, false, true},    {type::Bar3D, 1, 30, 789, 425, false, true},
        {type::Bar2D, 0, 30, 15840, 8550, true, false}, {type::Bar3D, 1, 30, 15840, 8550, true, true},
        {type::Bar2D, 0, 115, 789, 425, false, false}, {type::Bar3D, 0, 115, 789, 425, false, false},
        {type::Bar2D, 1, 115, 789, 425, false, false}, {type::Bar2D, 0, 115, 15840, 8550, true, false},
    };
    for (const Case& k : cases) {
        const std::string name = "type " + std::to_string(k.chartType) + " style " + std::to_string(k.style) + ", " +
                                 std::to_string(k.points) + " categories" + (k.printed ? ", printed" : "");
        Chart c;
        buildChart(c, k.chartType, k.style, {std::vector<int>(static_cast<size_t>(k.points), 0)});
        for (int p = 1; p <= k.points; ++p) {
            setPointValue(c, 1, p, 3 + p % 7);
            label(c, p, categoryName(p));
        }
        RecordingCanvas canvas;
        const RenderResult result = render(c.model(), canvas, Rect{0, 0, k.w, k.h},
                                           k.printed ? printOptions(c.model()) : screenOptions(c.model()));
        const bool across = k.style == 1;
        const Rect& a = result.plot;
        const double start = across ? a.y : a.x, slot = (across ? a.h : a.w) / k.points;
        // The bars' front faces, by category.
        std::vector<double> barCentre(static_cast<size_t>(k.points) + 1, -1);
        for (const Recorded& r : canvas.of("bar", "rect")) {
            const double centre = across ? r.box.y + r.box.h / 2 : r.box.x + r.box.w / 2;
            const int p = static_cast<int>(std::floor((centre - start) / slot)) + 1;
            ASSERT_TRUE(p >= 1 && p <= k.points) << name;
            barCentre[static_cast<size_t>(p)] = centre;
        }
        // The ticks on the category axis, by category.
        std::set<int> ticked;
        for (const Recorded& l : canvas.of("axes", "line")) {
            const Point p0 = l.points[0], p1 = l.points[1];
            const bool tick = across ? p0.y == p1.y && p1.x <= a.x + 1e-9 && p0.x < a.x
                                     : p0.x == p1.x && p0.y >= a.y + a.h - 1e-9 && p1.y > a.y + a.h;
            if (tick) ticked.insert(static_cast<int>(std::floor(((across ? p0.y : p0.x) - start) / slot)) + 1);
        }
        std::set<int> labelled;
        std::map<int, std::string> drawn;   // what each label shows, its lines run together
        std::map<int, std::pair<double, double>> extent;   // each label's lines along the category axis
        for (const Recorded& t : canvas.of("axes", "text")) {
            const bool categoryLabel = across ? t.box.x + t.box.w <= a.x + 1e-9 : t.box.y >= a.y + a.h - 1e-9;
            if (!categoryLabel) continue;
            const double centre = across ? t.box.y + t.box.h / 2 : t.box.x + t.box.w / 2;
            const int p = static_cast<int>(std::floor((centre - start) / slot)) + 1;
            ASSERT_TRUE(p >= 1 && p <= k.points) << name << ": " << t.text;
            labelled.insert(p);
            for (char ch : withoutMarks(t.text))
                if (ch != ' ') drawn[p] += ch;
            EXPECT_TRUE(partOf(t.text, categoryName(p))) << name << ": \"" << t.text << "\" stands at " << categoryName(p);
            const double lo = across ? t.box.y : t.box.x, hi = lo + (across ? t.box.h : t.box.w);
            auto [at, fresh] = extent.try_emplace(p, lo, hi);
            if (!fresh) at->second = {std::min(at->second.first, lo), std::max(at->second.second, hi)};
            const bool withinSlot = lo >= start + (p - 1) * slot - 1e-6 && hi <= start + p * slot + 1e-6;
            EXPECT_TRUE(withinSlot || ticked.count(p))
                << name << ": \"" << t.text << "\" spreads over the neighbouring bars with nothing to show which it names";
        }
        for (const auto& [p, span] : extent)
            EXPECT_NEAR((span.first + span.second) / 2, barCentre[static_cast<size_t>(p)], slot * 0.05)
                << name << ": \"" << categoryName(p) << "\" is not at the centre of its bar";
        // A label cut to a letter or two would name several bars alike: each shows at least its
        // first five letters, or all of a shorter one.
        for (const auto& [p, letters] : drawn) {
            std::string whole;
            for (char ch : categoryName(p))
                if (ch != ' ') whole += ch;
            EXPECT_GE(letters.size(), std::min<size_t>(5, whole.size()))
                << name << ": \"" << categoryName(p) << "\" is shown as \"" << letters << "\"";
        }
        if (k.everyLabel) {
            EXPECT_EQ(static_cast<int>(labelled.size()), k.points) << name << ": a category lost its label";
        } else {
            EXPECT_GT(labelled.size(), 1u) << name;
            for (int p : labelled) EXPECT_TRUE(ticked.count(p)) << name << ": " << categoryName(p) << " has no tick";
        }
    }
}

// What each category label shows, its lines joined by blanks, by category (the label lines found
// below the plot, or left of it across).
std::map<int, std::string> shownLabels(const RecordingCanvas& canvas, const RenderResult& result, int points, bool across) {
    const Rect& a = result.plot;
    const double start = across ? a.y : a.x, slot = (across ? a.h : a.w) / points;
    std::map<int, std::string> shown;
    for (const Recorded& t : canvas.of("axes", "text")) {
        const bool categoryLabel = across ? t.box.x + t.box.w <= a.x + 1e-9 : t.box.y >= a.y + a.h - 1e-9;
        if (!categoryLabel) continue;
        const double centre = across ? t.box.y + t.box.h / 2 : t.box.x + t.box.w / 2;
        const int p = static_cast<int>(std::floor((centre - start) / slot)) + 1;
        std::string& s = shown[p];
        s += (s.empty() ? "" : " ") + t.text;
    }
    return shown;
}

Chart labelledChart(int chartType, int style, const std::vector<std::string>& labels) {
    Chart c;
    buildChart(c, chartType, style, {std::vector<int>(labels.size(), 0)});
    for (size_t p = 1; p <= labels.size(); ++p) {
        setPointValue(c, 1, static_cast<int>(p), 2 + static_cast<int>(p * 5 % 9));
        label(c, static_cast<int>(p), labels[p - 1]);
    }
    return c;
}

// Sixteen answers that begin alike, in every bar style at the chart window's size and printed:
// what shows of each label differs from all the others, because it keeps (the start of) the word
// in which its answer differs. (This canvas's letters are wide: in slots too narrow even for the
// smallest type every other bar is labelled.)
TEST(ChartLayout, LabelsThatBeginAlikeShowWhereTheyDiffer) {
    const std::vector<std::string> ends{"price", "service", "staff", "coffee", "cakes", "music", "seating", "cleanliness",
                                        "opening hours", "location", "parking", "menu", "portions", "wifi",
                                        "temperature", "queue"};
    std::vector<std::string> labels;
    for (const std::string& e : ends) labels.push_back("Very satisfied with the " + e);
    struct Case { int chartType, style; double w, h; bool printed; };
    for (const Case& k : {Case{type::Bar2D, 0, 789, 425, false}, Case{type::Bar3D, 0, 789, 425, false},
                          Case{type::Bar2D, 1, 789, 425, false}, Case{type::Bar3D, 1, 789, 425, false},
                          Case{type::Bar2D, 0, 600, 300, false}, Case{type::Bar2D, 0, 15840, 8550, true}}) {
        const std::string name = "type " + std::to_string(k.chartType) + " style " + std::to_string(k.style) + " at " +
                                 std::to_string(static_cast<int>(k.w));
        const Chart c = labelledChart(k.chartType, k.style, labels);
        RecordingCanvas canvas;
        const RenderResult result = render(c.model(), canvas, Rect{0, 0, k.w, k.h},
                                           k.printed ? printOptions(c.model()) : screenOptions(c.model()));
        const std::map<int, std::string> shown = shownLabels(canvas, result, 16, k.style == 1);
        EXPECT_GE(shown.size(), 8u) << name << ": bars lost their labels";
        std::set<std::string> distinct;
        for (const auto& [p, text] : shown) {
            distinct.insert(text);
            const std::string& end = ends[static_cast<size_t>(p - 1)];
            EXPECT_NE(text.find(end.substr(0, std::min<size_t>(4, end.size()))), std::string::npos)
                << name << ": \"" << labels[static_cast<size_t>(p - 1)] << "\" shows as \"" << text << "\"";
        }
        EXPECT_EQ(distinct.size(), shown.size()) << name << ": two bars show the same label";
    }
}

// Across, a label longer than a third of the width wraps onto the lines its slot takes, whole.
TEST(ChartLayout, AcrossLabelsWrapOntoLines) {
    const std::vector<std::string> labels{"Very satisfied with the friendliness of the staff at the counter",
                                          "Very satisfied with the choice of cakes and pastries in the window",
                                          "Neither", "Not satisfied"};
    for (int chartType : {type::Bar2D, type::Bar3D}) {
        const Chart c = labelledChart(chartType, 1, labels);
        RecordingCanvas canvas;
        const RenderResult result = render(c.model(), canvas, Rect{0, 0, 789, 425}, screenOptions(c.model()));
        const std::map<int, std::string> shown = shownLabels(canvas, result, 4, true);
        ASSERT_EQ(shown.size(), 4u) << chartType;
        for (const auto& [p, text] : shown) EXPECT_EQ(text, labels[static_cast<size_t>(p - 1)]) << chartType;
    }
}

// The smaller type is taken before a label is cut: twelve months on the printed page, in a type
// whose dots are narrow (so that "Septem..." is narrower than "September"), show whole.
TEST(ChartLayout, SmallerTypeBeforeALabelIsCut) {
    const std::vector<std::string> months{"January", "February", "March",     "April",   "May",      "June",
                                          "July",    "August",   "September", "October", "November", "December"};
    for (int chartType : {type::Bar2D, type::Bar3D})
        for (double w : {15840.0, 16500.0, 17000.0, 17500.0, 18000.0, 18500.0}) {
            const Chart c = labelledChart(chartType, 0, months);
            RecordingCanvas canvas;
            canvas.dotWidth = 0.25;
            const RenderResult result = render(c.model(), canvas, Rect{0, 0, w, 8550}, printOptions(c.model()));
            const std::map<int, std::string> shown = shownLabels(canvas, result, 12, false);
            ASSERT_EQ(shown.size(), 12u) << chartType << " at " << w;
            for (const auto& [p, text] : shown) EXPECT_EQ(text, months[static_cast<size_t>(p - 1)]) << chartType << " at " << w;
        }
}

}  // namespace
}  // namespace chart
