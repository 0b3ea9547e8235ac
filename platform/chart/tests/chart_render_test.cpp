// The renderer's output for every chart type and style, read from the SVG structure (groups by
// role), and printing onto the recording printer.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/basic/basic_error.h"
#include "platform/chart/chart.h"
#include "platform/chart/tests/chart_test_support.h"
#include "platform/print/recording_printer.h"

namespace chart {
namespace {

using namespace chart::testing;

// Checks what the chart draws, on screen as SVG text and on paper as recorded shapes and texts.
// The SVG tests script a Chart, call svg() and count the groups whose class is a given role; the
// role must be the entire class attribute to match. The print tests attach a RecordingPrinter
// before the print action runs and then inspect the last recorded document. Print style and print
// area also have to be set before that action, since it prints at once.
int groups(const std::string& svg, const std::string& role) { return countOf(svg, "<g class=\"" + role + "\">"); }

TEST(ChartSvg, FigureCountsForEveryTypeAndStyle) {
    struct Case {
        int type, style;
        std::string role;
        int expected;
    };
    // Two sets of three points; set 1 has a zero at point 3 (a pie draws no empty slice).
    const std::vector<std::vector<int>> data{{4, 4, 0}, {1, 2, 3}};
    // Bars, points and areas cover both sets, so 2 * 3 = 6 bars include the zero value. A pie uses
    // set 1 alone: {4, 4, 0} leaves 2 slices, where set 2 would give 3. Line style 0 draws its 2
    // series without any point marks.
    const std::vector<Case> cases{
        {type::Pie2D, 0, "slice", 2},  {type::Pie3D, 0, "slice", 2},  {type::Pie2D, 4, "slice", 2},
        {type::Bar2D, 0, "bar", 6},    {type::Bar2D, 1, "bar", 6},    {type::Bar2D, 2, "bar", 6},
        {type::Bar2D, 3, "bar", 6},    {type::Bar2D, 4, "bar", 6},    {type::Bar2D, 5, "bar", 6},
        {type::Bar3D, 0, "bar", 6},    {type::Bar3D, 1, "bar", 6},    {type::Bar3D, 2, "bar", 6},
        {type::Bar3D, 3, "bar", 6},    {type::Bar3D, 4, "bar", 6},    {type::Bar3D, 5, "bar", 6},
        {type::Bar3D, 6, "bar", 6},    {type::Line2D, 0, "point", 0}, {type::Line2D, 1, "point", 6},
        {type::Line2D, 5, "point", 6}, {type::Line3D, 5, "point", 6}, {type::Line2D, 0, "series", 2},
        {type::Line3D, 0, "series", 2}, {type::Area2D, 0, "area", 2}, {type::Area2D, 2, "area", 2},
        {type::Area3D, 0, "area", 2},
    };
    for (const Case& k : cases) {
        Chart c;
        buildChart(c, k.type, k.style, data);
        const std::string svg = c.svg(640, 400);
        EXPECT_EQ(groups(svg, k.role), k.expected) << "type " << k.type << " style " << k.style << " " << k.role;
        EXPECT_EQ(countOf(svg, ">Survey</text>"), 1) << "title, type " << k.type;
        // Pies list their points and the other types list their sets, hence 3 entries against 2.
        // The zero point keeps its legend entry although it has no slice.
        EXPECT_EQ(groups(svg, "legend"), k.type <= 2 ? 3 : 2) << "legend entries, type " << k.type;
    }
}

TEST(ChartSvg, LegendTexts) {
    Chart c;
    buildChart(c, type::Bar2D, 0, {{1, 2}, {3, 4}});
    setLegend(c, 1, "Men & women");
    // Byte E9 is the accented e in Windows-1252; in UTF-8 the same letter takes the two bytes C3
    // A9.
    setLegend(c, 2, std::string("Caf\xe9"));
    std::string svg = c.svg(640, 400);
    EXPECT_NE(svg.find(">Men &amp; women</text>"), std::string::npos);
    EXPECT_NE(svg.find(">Caf\xc3\xa9</text>"), std::string::npos) << "Windows-1252 written as UTF-8";
    // Pies: one entry per point, from the legend by point, else the point label.
    Chart pie;
    buildChart(pie, type::Pie2D, 0, {{1, 2, 3}});
    // In a pie the legend number means a point, not a set. Only entry 1 has a text here, so points
    // 2 and 3 show their labels.
    setLegend(pie, 1, "First");
    svg = pie.svg(640, 400);
    for (const char* t : {">First</text>", ">P2</text>", ">P3</text>"}) EXPECT_NE(svg.find(t), std::string::npos) << t;
}

TEST(ChartSvg, PercentStylesAndStatisticsLines) {
    Chart pie;
    buildChart(pie, type::Pie2D, 4, {{1, 3}});
    std::string svg = pie.svg(640, 400);
    // The shares come from the total of the set: 1 / (1 + 3) is 25 % and 3 / 4 is 75 %.
    EXPECT_NE(svg.find(">25%</text>"), std::string::npos);
    EXPECT_NE(svg.find(">75%</text>"), std::string::npos);
    Chart area;
    buildChart(area, type::Area2D, 2, {{1, 3}, {3, 1}});
    EXPECT_NE(area.svg(640, 400).find(">100%</text>"), std::string::npos) << "100 % scale";

    struct Case { int bits, means, fits; };
    // The statistics value is a set of bits: 1 asks for mean lines, 8 for fitted lines, and 9 = 8
    // + 1 for both. Each kind is drawn once per set, so 2 sets give 2 lines.
    for (Case k : std::vector<Case>{{0, 0, 0}, {1, 2, 0}, {8, 0, 2}, {9, 2, 2}}) {
        Chart c;
        buildChart(c, type::Line2D, 0, {{1, 2, 3}, {3, 2, 1}});
        c.setInteger(prop::Statistics, static_cast<std::int16_t>(k.bits));
        svg = c.svg(640, 400);
        EXPECT_EQ(groups(svg, "mean"), k.means) << k.bits;
        EXPECT_EQ(groups(svg, "fit"), k.fits) << k.bits;
    }
}

TEST(ChartSvg, BubbleChartDrawsOnlyPositionedBubblesWithCounts) {
    Chart c;
    // The count is the tertiary answer itself, except in column 3, where it is 0 for every row and
    // answer.
    buildBubble(c, 3, 2, 2, [](int x, int, int z) { return x == 3 ? 0 : z; });   // column 3 empty
    const std::string svg = c.svg(640, 400);
    // Two filled columns, 2 rows and 2 tertiary answers make 8; the 4 empty combinations of column
    // 3 must not appear under this role.
    EXPECT_EQ(groups(svg, "bubble"), 2 * 2 * 2);
    // X3 is expected among the texts: a column without any counts still keeps its label.
    for (const char* t : {">Tertiary</text>", ">Z1</text>", ">Z2</text>", ">X3</text>", ">Secondary</text>", ">Primary</text>"})
        EXPECT_NE(svg.find(t), std::string::npos) << t;
    EXPECT_EQ(groups(svg, "legend"), 3);
}

TEST(ChartPrint, PrintsOnePageInThePrintStyle) {
    struct Case { int style; bool colour; bool border; };
    // The print style combines two switches: 1 prints in colour, 2 adds the border, and 3 = 1 + 2
    // does both.
    for (Case k : std::vector<Case>{{0, false, false}, {1, true, false}, {2, false, true}, {3, true, true}}) {
        print::RecordingPrinter printer;
        Chart c;
        c.setPrinter(&printer);
        buildChart(c, type::Pie2D, 0, {{1, 2, 3}});
        c.setInteger(prop::PrintStyle, static_cast<std::int16_t>(k.style));
        c.setInteger(prop::Action, action::Print);
        ASSERT_EQ(printer.endedDocuments(), 1) << k.style;
        const print::RecordedDocument& doc = printer.documents().back();
        EXPECT_EQ(doc.pages, 1);
        int slices = 0;
        bool anyColour = false;
        for (const print::ShapeItem& s : doc.shapes) {
            if (s.kind != print::ShapeItem::Kind::Pie) continue;
            ++slices;
            long f = s.fillColor;
            // A fill is grey when its three low bytes are equal. 0x808080 gives 128 three times
            // and does not count as colour, while 0x0000FF gives 255, 0, 0 and does. One coloured
            // slice is enough to set the flag.
            anyColour = anyColour || !((f & 255) == ((f >> 8) & 255) && (f & 255) == ((f >> 16) & 255));
            for (auto [x, y] : s.points) {
                EXPECT_GE(x, 0);
                EXPECT_LE(x, printer.scaleWidth());
                EXPECT_GE(y, 0);
                EXPECT_LE(y, printer.scaleHeight());
            }
        }
        EXPECT_EQ(slices, 3) << k.style;
        EXPECT_EQ(anyColour, k.colour) << k.style;
        ASSERT_FALSE(doc.shapes.empty());
        // The border, if there is one, is the first shape recorded and has a black line, so the
        // line colour of the first shape tells whether it was printed.
        EXPECT_EQ(doc.shapes.front().lineColor == 0, k.border) << "border of style " << k.style;
        std::vector<std::string> texts;
        for (const print::PrintedItem& i : doc.items) texts.push_back(i.text);
        // Legend entry 1 was sent; the other pie entries fall back to the point labels.
        for (const char* t : {"Survey", "S1", "P2", "P3"}) EXPECT_NE(std::find(texts.begin(), texts.end(), t), texts.end()) << t;
    }
}

// Given a print area (the page margins) the chart, its border and its texts stay inside it and
// fill its width.
TEST(ChartPrint, StaysInsideItsPrintArea) {
    print::RecordingPrinter printer;
    Chart c;
    c.setPrinter(&printer);
    buildChart(c, type::Bar2D, 0, {{1, 2, 3}});
    // Style 3 includes the border, so the frame is part of what is measured against the area.
    c.setInteger(prop::PrintStyle, 3);
    // The area starts away from the origin, which exposes a chart that ignores the offset. It runs
    // from x = 800 to 9800 and from y = 1100 to 13100.
    const Rect area{800, 1100, 9000, 12000};
    c.setPrintArea(area);
    c.setInteger(prop::Action, action::Print);
    ASSERT_EQ(printer.endedDocuments(), 1);
    const print::RecordedDocument& doc = printer.documents().back();
    // Both start on the wrong side of any coordinate on the page, so the first point replaces
    // them.
    double left = 1e9, right = -1e9;
    for (const print::ShapeItem& s : doc.shapes)
        for (auto [x, y] : s.points) {
            EXPECT_GE(x, area.x - 0.5);
            EXPECT_LE(x, area.x + area.w + 0.5);
            EXPECT_GE(y, area.y - 0.5);
            EXPECT_LE(y, area.y + area.h + 0.5);
            left = std::min(left, x);
            right = std::max(right, x);
        }
    EXPECT_NEAR(left, area.x, 1);
    EXPECT_NEAR(right, area.x + area.w, 1);
    ASSERT_FALSE(doc.items.empty());
    for (const print::PrintedItem& i : doc.items) {
        // Texts are tested by their recorded position only; their width and height play no part in
        // these checks.
        EXPECT_GE(i.x, area.x) << i.text;
        EXPECT_GE(i.y, area.y) << i.text;
        EXPECT_LE(i.x, area.x + area.w) << i.text;
    }
}

// Covers two failures that raise the same error number: no printer at all, and a printer that
// fails in the middle of the job. The second must also leave no document open.
TEST(ChartPrint, PrinterFailureDiscardsTheJob) {
    print::RecordingPrinter printer;
    Chart c;
    buildChart(c, type::Bar2D, 0, {{1, 2}});
    try {
        c.setInteger(prop::Action, action::Print);
        ADD_FAILURE() << "no printer";
    } catch (const basic::BasicError& e) {
        EXPECT_EQ(e.number(), basic::err::PrinterError);
    }
    c.setPrinter(&printer);
    // The failure strikes once a document has been started, which is why exactly one aborted
    // document is expected below. The earlier attempt had no printer and adds nothing to that
    // count.
    printer.failAtCall(2);
    try {
        c.setInteger(prop::Action, action::Print);
        ADD_FAILURE() << "failure expected";
    } catch (const basic::BasicError& e) {
        EXPECT_EQ(e.number(), basic::err::PrinterError);
    }
    EXPECT_EQ(printer.abortedDocuments(), 1);
    EXPECT_FALSE(printer.documentOpen());
    // The action reads back as Print even though neither attempt succeeded: a failed action is
    // still remembered.
    EXPECT_EQ(c.integer(prop::Action), action::Print);
}

}  // namespace
}  // namespace chart
