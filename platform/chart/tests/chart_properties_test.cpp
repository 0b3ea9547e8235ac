// The control as its callers drive it: property scripts into the data model, read-back, the
// data reset, bad indices, the click event with bubble hit-testing, and the picture file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <tuple>
#include <sstream>

#include "platform/basic/basic_error.h"
#include "platform/chart/chart.h"
#include "platform/chart/renderer.h"
#include "platform/chart/svg_canvas.h"
#include "platform/chart/tests/chart_test_support.h"
#include "platform/print/recording_printer.h"

namespace chart {
namespace {

using namespace chart::testing;

// Drives the chart control through its numbered properties and checks what reaches the data model,
// what reads back, what raises an error, and which events and files come out. The setters write
// into the ChartModel that model() exposes and render() draws from. The click tests render that
// model themselves at the control's own pixel size, then feed the drawn positions back to click()
// as twips. The picture tests depend on order: the file name must be set before
// action::WritePicture, and the action that ran before it selects the format.
TEST(ChartProperties, BuilderScriptFillsTheModel) {
    Chart c;
    buildChart(c, type::Bar3D, 6, {{5, 7, 0}, {1, 2, 3}});
    c.setText(prop::XTitle, "Q1 x Q2");
    c.setText(prop::YTitle, "Count");
    c.setInteger(prop::Statistics, 9);
    c.setInteger(prop::Colour, 0);
    c.setInteger(prop::PrintStyle, 3);
    const ChartModel& m = c.model();
    EXPECT_EQ(m.type, type::Bar3D);
    EXPECT_EQ(m.style, 6);
    EXPECT_EQ(m.title, "Survey");
    EXPECT_EQ(m.xTitle, "Q1 x Q2");
    EXPECT_EQ(m.yTitle, "Count");
    EXPECT_EQ(m.setCount, 2);
    EXPECT_EQ(m.pointCount, 3);
    EXPECT_EQ(m.value(1, 2), 7);
    EXPECT_EQ(m.value(2, 3), 3);
    EXPECT_EQ(m.label(3), "P3");
    EXPECT_EQ(m.legend(2), "S2");
    EXPECT_EQ(m.statistics, 9);
    EXPECT_FALSE(m.colour);
    EXPECT_EQ(m.printStyle, 3);
}

TEST(ChartProperties, DataResetClearsDataAndKeepsSettings) {
    Chart c;
    buildChart(c, type::Pie2D, 4, {{1, 2}});
    // A member and a position are stored as well, so that the checks for empty containers after
    // the reset have something to prove.
    c.setMember(prop::Member, 2, 3);
    c.setInteger(prop::CurrentSet, 1);
    c.setReal(prop::Position, 0.5);
    c.setInteger(prop::DataReset, 1);   // only 9 resets
    EXPECT_EQ(c.model().value(1, 2), 2);
    c.setInteger(prop::DataReset, ResetData);
    const ChartModel& m = c.model();
    EXPECT_TRUE(m.values.empty());
    EXPECT_TRUE(m.labels.empty());
    EXPECT_TRUE(m.legends.empty());
    EXPECT_TRUE(m.positions.empty());
    EXPECT_TRUE(m.members.empty());
    EXPECT_EQ(m.type, type::Pie2D);
    EXPECT_EQ(m.style, 4);
    EXPECT_EQ(m.title, "Survey");
    // The declared point count belongs to the settings: the row {1, 2} made it 2, and it stays 2
    // although the values behind it are gone.
    EXPECT_EQ(c.integer(prop::PointCount), 2);
}

// Each case runs its script on a new chart, so no state passes from one row to the next, and then
// reads a single property back as text.
TEST(ChartProperties, ReadBackTable) {
    struct Case {
        const char* what;
        std::function<void(Chart&)> script;
        int number;
        std::string expected;
    };
    // Lives outside the loop because the print case captures it by reference. That case needs it:
    // printing with no printer set raises an error, which would end the test.
    print::RecordingPrinter printer;
    const std::vector<Case> cases{
        {"21 before any action", [](Chart&) {}, prop::Action, "0"},
        {"21 after a draw", [](Chart& c) { c.setInteger(prop::Action, 2); }, prop::Action, "2"},
        {"21 after a print reads 5", [&](Chart& c) { c.setPrinter(&printer); c.setInteger(prop::Action, 5); }, prop::Action, "5"},
        {"57 never set", [](Chart&) {}, prop::YTitle, ""},
        {"57 set empty", [](Chart& c) { c.setText(prop::YTitle, ""); }, prop::YTitle, ""},
        {"57 as sent", [](Chart& c) { c.setText(prop::YTitle, "Question 4"); }, prop::YTitle, "Question 4"},
        {"67 default", [](Chart&) {}, prop::SetCount, "1"},
        {"67 raised by one", [](Chart& c) { c.setInteger(prop::SetCount, 3); c.setInteger(prop::SetCount, static_cast<std::int16_t>(c.integer(prop::SetCount) + 1)); }, prop::SetCount, "4"},
        {"105 hidden by default", [](Chart&) {}, prop::Toolbar, "0"},
        {"105 shown", [](Chart& c) { c.setInteger(prop::Toolbar, 2); }, prop::Toolbar, "2"},
        {"105 toggled twice", [](Chart& c) { for (int i = 0; i < 2; ++i) c.setInteger(prop::Toolbar, c.integer(prop::Toolbar) == 0 ? 2 : 0); }, prop::Toolbar, "0"},
        {"79 kept", [](Chart& c) { c.setInteger(prop::LoadOption, 6); }, prop::LoadOption, "6"},
        {"a value keeps 32 bits", [](Chart& c) { c.setValue(prop::Value, 100000); }, prop::Value, "100000"},
    };
    for (const Case& k : cases) {
        Chart c;
        k.script(c);
        EXPECT_EQ(c.text(k.number), k.expected) << k.what;
    }
    Chart c;
    // One stored number read in two ways: 100000 does not fit 16 bits, so integer() stops at the
    // limit while value() returns it whole.
    c.setValue(prop::Value, 100000);
    EXPECT_EQ(c.integer(prop::Value), 32767) << "whole-number read saturates at 16 bits";
    EXPECT_EQ(c.value(prop::Value), 100000);
    c.setInteger(prop::Toolbar, 2);
    // The model holds only a flag for the toolbar, while reading the property gives back the
    // number that was sent, as the "105 shown" case requires.
    EXPECT_TRUE(c.model().toolbar);
}

// Point numbers start at 1, so 0 and negative numbers address nothing. Writes under such an index
// must be dropped without an error and without creating an entry, and drawing must cope with
// counts at both ends of the 16-bit range.
TEST(ChartProperties, BadIndicesAndCountsAreHarmless) {
    Chart c;
    for (int point : {0, -1, -32768}) {
        c.setInteger(prop::CurrentPoint, static_cast<std::int16_t>(point));
        c.setValue(prop::Value, 5);
        c.setText(prop::PointLabel, "x");
        c.setText(prop::LegendText, "x");
        // The member index is passed as an argument instead of coming from CurrentPoint, so it
        // needs its own bad values.
        c.setMember(prop::Member, point, 3);
    }
    EXPECT_TRUE(c.model().values.empty());
    EXPECT_TRUE(c.model().labels.empty());
    EXPECT_TRUE(c.model().legends.empty());
    EXPECT_TRUE(c.model().members.empty());
    // A value beyond the declared points is kept but not drawn; huge and negative counts draw safely.
    c.setInteger(prop::PointCount, 2);
    // Set 40, point 32767 lies far outside the 2 declared points; 32767 is also the highest point
    // number that a 16-bit property can carry.
    setPointValue(c, 40, 32767, 9);
    EXPECT_EQ(c.model().value(40, 32767), 9);
    for (int type : {1, 2, 3, 4, 6, 8, 12, 13, 14}) {
        for (int count : {-5, 0, 32767}) {
            c.setInteger(prop::Type, static_cast<std::int16_t>(type));
            c.setInteger(prop::PointCount, static_cast<std::int16_t>(count));
            // The largest point count is paired with only 3 sets, which bounds the work at 3 *
            // 32767 = 98301 values. Using 32767 for both would ask for more than a billion.
            c.setInteger(prop::SetCount, static_cast<std::int16_t>(count == 32767 ? 3 : count));
            // The closing tag shows that the drawing ran through to its end; the figures
            // themselves are not checked here.
            EXPECT_NE(c.svg(200, 100).find("</svg>"), std::string::npos) << type << " " << count;
        }
    }
    // The chart still has the last type and counts of the loop, so it has plenty to draw, yet a
    // zero-sized picture must not contain a single rectangle.
    EXPECT_EQ(c.svg(0, 0).find("<rect"), std::string::npos);
}

// A refused value must raise InvalidPropertyValue and change nothing. Every case therefore starts
// from a valid pair, bar 2D with style 2, and checks both properties afterwards, whichever of them
// was set.
TEST(ChartProperties, UnknownTypesAndStylesAreRefused) {
    struct Case { int number; double value; };
    const std::vector<Case> refused{
        {prop::Type, 0}, {prop::Type, 5}, {prop::Type, 7}, {prop::Type, 99}, {prop::Type, -1}, {prop::Type, 3.5},
        {prop::Style, 7}, {prop::Style, -1}, {prop::Style, 6},   // bar 2D has styles 0 to 5
    };
    for (const Case& k : refused) {
        Chart c;
        c.setInteger(prop::Type, type::Bar2D);
        c.setInteger(prop::Style, 2);
        try {
            // setReal is used for the whole numbers too, because only it can carry 3.5. That value
            // must be refused as it is, not rounded or cut to a neighbouring type.
            c.setReal(k.number, k.value);
            // Reached only when the setter did not throw. ADD_FAILURE records the failure and lets
            // the remaining cases run.
            ADD_FAILURE() << k.number << " := " << k.value << " accepted";
        } catch (const basic::BasicError& e) {
            EXPECT_EQ(e.number(), basic::err::InvalidPropertyValue);
        }
        EXPECT_EQ(c.model().type, type::Bar2D) << k.number << " " << k.value;
        EXPECT_EQ(c.model().style, 2) << k.number << " " << k.value;
        EXPECT_EQ(c.integer(prop::Type), type::Bar2D) << "read back keeps the old value";
        EXPECT_EQ(c.integer(prop::Style), 2);
    }
    // The styles of each type, as the chart window sends them.
    struct Styles { int type; std::vector<int> ok; std::vector<int> not_; };
    // The permitted styles have gaps and differ by type: pie 2D takes 0 and 4 but not 1 or 2, so
    // comparing with a highest style would not be enough.
    for (const Styles& k : std::vector<Styles>{{type::Pie2D, {0, 4}, {1, 2}}, {type::Bar3D, {0, 1, 2, 3, 4, 5, 6}, {7}},
                                               {type::Line2D, {0, 1, 5}, {2, 4}}, {type::Area3D, {0, 2}, {1, 4}}}) {
        for (int st : k.ok) EXPECT_TRUE(knownStyle(k.type, st)) << k.type << " " << st;
        // The field is spelled not_ because plain "not" is a reserved word in C++, an alternative
        // spelling of the ! operator.
        for (int st : k.not_) EXPECT_FALSE(knownStyle(k.type, st)) << k.type << " " << st;
    }
}

// Event 9 numbers from clicks on the centres of the drawn bubbles.
TEST(ChartClick, BubbleHitTestReportsPointNumbers) {
    Chart c;
    // The control's size is set in twips to match the 600 by 400 pixel rendering below. If the two
    // sizes differed, a click on a drawn centre would land somewhere else in the control.
    c.setWidth(600 * PixelTwips);
    c.setHeight(400 * PixelTwips);
    // Cell (x, y) tertiary answer z has count x + y + z, except (2, 1, 2) which is empty.
    buildBubble(c, 2, 2, 2, [](int x, int y, int z) { return (x == 2 && y == 1 && z == 2) ? 0 : x + y + z; });
    std::vector<std::pair<int, int>> events;
    c.setEventHandler([&](int e, int p) { events.push_back({e, p}); });

    SvgCanvas canvas(600, 400);
    RenderResult r = render(c.model(), canvas, Rect{0, 0, 600, 400}, screenOptions(c.model()));
    // Point number of (x, y, z): ((y-1)*c1 + (x-1))*(c3+1) + z + 1; lead points (z = 0) and the
    // empty bubble are not drawn.
    std::vector<int> drawn, rings;
    // The conditional yields a reference to one of the two vectors, so push_back fills the chosen
    // vector itself and not a copy.
    for (const BubbleSpot& b : r.bubbles) (b.marker ? rings : drawn).push_back(b.point);
    // Two by two cells with 3 numbers each give points 1 to 12. For (1, 2, 1) the formula gives
    // ((2-1)*2 + 0)*3 + 1 + 1 = 8, and the empty (2, 1, 2) is (0*2 + 1)*3 + 2 + 1 = 6, which is
    // why 6 is absent.
    EXPECT_EQ(drawn, (std::vector<int>{2, 3, 5, 8, 9, 11, 12}));
    // Lead points and the empty bubble are small rings, so that they can be clicked as well.
    EXPECT_EQ(rings, (std::vector<int>{1, 4, 6, 7, 10}));

    struct Case { int point; int x, y, z; };
    for (Case k : std::vector<Case>{{2, 1, 1, 1}, {3, 1, 1, 2}, {5, 2, 1, 1}, {12, 2, 2, 2}}) {
        // Looked up by point number, so that the test does not depend on the order in which the
        // renderer lists the bubbles. The assertion that follows protects the dereferences after
        // it.
        auto it = std::find_if(r.bubbles.begin(), r.bubbles.end(), [&](const BubbleSpot& b) { return b.point == k.point; });
        ASSERT_NE(it, r.bubbles.end());
        // The bubble sits at its position: x = (x-1) + z/3 of 2 cells, y = y - z/3 of 2 cells.
        EXPECT_NEAR((it->cx - r.plot.x) / r.plot.w, ((k.x - 1) + k.z / 3.0) / 2, 1e-9) << k.point;
        // Pixel y grows downwards, so the height is measured up from the lower edge of the plot.
        // Point 12 is (2, 2, 2): across (1 + 2/3) / 2 = 0.833 of the width, up (2 - 2/3) / 2 =
        // 0.667 of the height.
        EXPECT_NEAR((r.plot.y + r.plot.h - it->cy) / r.plot.h, (k.y - k.z / 3.0) / 2, 1e-9) << k.point;
        // Emptied before each click, because the comparison below also requires that one click
        // raises exactly one event.
        events.clear();
        c.click(it->cx * PixelTwips, it->cy * PixelTwips);
        EXPECT_EQ(events, (std::vector<std::pair<int, int>>{{EventPointClicked, k.point}})) << k.point;
    }
    // A cell's lead point stands at the cell's upper left corner: (x - 1, y) in cells.
    for (int lead : {1, 4, 7, 10}) {
        auto it = std::find_if(r.bubbles.begin(), r.bubbles.end(), [&](const BubbleSpot& b) { return b.point == lead; });
        ASSERT_NE(it, r.bubbles.end());
        // Undoes the numbering with 3 points per cell and 2 cells per row: lead 7 gives cell
        // (7-1)/3 = 2, so x = 2%2 + 1 = 1 and y = 2/2 + 1 = 2.
        const int cell = (lead - 1) / 3, x = cell % 2 + 1, y = cell / 2 + 1;
        EXPECT_NEAR((it->cx - r.plot.x) / r.plot.w, (x - 1) / 2.0, 1e-9) << lead;
        EXPECT_NEAR((r.plot.y + r.plot.h - it->cy) / r.plot.h, y / 2.0, 1e-9) << lead;
    }
    auto ring = std::find_if(r.bubbles.begin(), r.bubbles.end(), [](const BubbleSpot& b) { return b.point == 6; });
    events.clear();
    c.click(ring->cx * PixelTwips, ring->cy * PixelTwips);
    EXPECT_EQ(events, (std::vector<std::pair<int, int>>{{EventPointClicked, 6}})) << "the empty bubble";
    events.clear();
    c.click(1, 1);   // outside every bubble
    EXPECT_TRUE(events.empty());
    c.setInteger(prop::ClickReporting, 0);
    c.click(r.bubbles[0].cx * PixelTwips, r.bubbles[0].cy * PixelTwips);
    // Both routes to the event obey the switch: a click that hits a bubble and a point number
    // given directly.
    c.clickPoint(2);
    EXPECT_TRUE(events.empty()) << "no event while 48 is 0";
    c.setInteger(prop::ClickReporting, 1);
    // Reporting is on again, so the silence now comes from the range check: 0 lies just below the
    // valid points 1 to 12 and 13 just above.
    c.clickPoint(0);
    c.clickPoint(13);   // beyond the points
    EXPECT_TRUE(events.empty());
    // The bubble of the largest count is the largest.
    auto rOf = [&](int p) { return std::find_if(r.bubbles.begin(), r.bubbles.end(), [&](const BubbleSpot& b) { return b.point == p; })->r; };
    EXPECT_LT(rOf(6), rOf(2)) << "a ring is smaller than any bubble";
    // Point 12 stands for the count 2 + 2 + 2 = 6 and point 2 for 1 + 1 + 1 = 3, the smallest
    // count drawn as a bubble.
    EXPECT_GT(rOf(12), rOf(2));
}

TEST(ChartClick, ToolbarButtonsSwitchTheType) {
    Chart c;
    c.setWidth(600 * PixelTwips);
    c.setHeight(400 * PixelTwips);
    buildChart(c, type::Bar2D, 0, {{1, 2}});
    int redraws = 0;
    // Installed after the chart is built, so drawing done by the build script is not counted. The
    // single redraw expected below covers both showing the toolbar and the click.
    c.setRedrawHandler([&] { ++redraws; });
    c.setInteger(prop::Toolbar, 2);
    SvgCanvas canvas(600, 400);
    RenderResult r = render(c.model(), canvas, Rect{0, 0, 600, 400}, screenOptions(c.model()));
    // Fatal on a mismatch, because the next line takes the first button from this vector.
    ASSERT_EQ(r.toolbar.size(), 9u);
    const ToolbarButton& pie = r.toolbar[0];
    // Aims 2 pixels inside the button's corner, so that rounding between pixels and twips cannot
    // push the click over the edge.
    c.click((pie.rect.x + 2) * PixelTwips, (pie.rect.y + 2) * PixelTwips);
    EXPECT_EQ(c.integer(prop::Type), type::Pie2D);
    EXPECT_EQ(redraws, 1);
    c.setInteger(prop::Toolbar, 0);
    EXPECT_TRUE(render(c.model(), canvas, Rect{0, 0, 600, 400}, screenOptions(c.model())).toolbar.empty());
}

// Gives each picture test a folder of its own, made before the test body and removed with its
// contents afterwards. The test's name is part of the folder's name, which keeps the tests of this
// fixture apart. The fixture is constructed while its test is current, so the initializer can
// already ask for that name.
class PictureFile : public ::testing::Test {
protected:
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("chart_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override { std::filesystem::create_directories(dir); }
    // GoogleTest runs TearDown even after an ASSERT has left the test body early, so the folder is
    // removed after a failure too.
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(PictureFile, FormatFollowsTheActionReadBefore) {
    Chart c;
    c.setWidth(300 * PixelTwips);
    c.setHeight(150 * PixelTwips);
    buildChart(c, type::Bar2D, 0, {{3, 4}});
    std::vector<std::tuple<std::string, int, int>> pngs;
    // Records the calls and writes no file, so a bitmap copy shows up as an entry in pngs and a
    // metafile copy leaves it empty.
    c.setPictureWriter([&](const Chart&, const std::string& path, int w, int h) { pngs.emplace_back(path, w, h); });

    // Read back 2 (after a draw): the metafile name, written as SVG.
    ASSERT_EQ(c.integer(prop::Action), 2);
    std::string svgPath = (dir / "TempGraf.wmf").string();
    c.setText(prop::PictureFile, svgPath);
    c.setInteger(prop::Action, action::WritePicture);
    std::ifstream in(svgPath);
    std::stringstream content;
    content << in.rdbuf();
    EXPECT_NE(content.str().find("<svg"), std::string::npos);
    EXPECT_NE(content.str().find("width=\"300.00\""), std::string::npos);
    EXPECT_TRUE(pngs.empty());

    // Read back 6 now: the next copy takes the bitmap through the host's writer.
    std::string pngPath = (dir / "TempGraf.bmp").string();
    c.setText(prop::PictureFile, pngPath);
    // No draw comes between the two copies. The first left the action at WritePicture instead of
    // 2, and that turns this one over to the writer, with the path and the size in pixels.
    c.setInteger(prop::Action, action::WritePicture);
    ASSERT_EQ(pngs.size(), 1u);
    EXPECT_EQ(pngs[0], std::make_tuple(pngPath, 300, 150));
}

// Each case removes a single requirement. The first two install a writer that does nothing and
// draw first, so the error can only come from the file name or the folder; the last has neither a
// preceding draw nor a writer.
TEST_F(PictureFile, FailuresRaiseErrors) {
    struct Case { const char* what; std::string file; bool writer; bool metafile; int error; };
    const std::vector<Case> cases{
        {"no file name", "", true, true, basic::err::BadFileName},
        {"folder missing", (dir / "missing" / "x.wmf").string(), true, true, basic::err::PathFileAccess},
        {"bitmap without a writer", (dir / "x.bmp").string(), false, false, basic::err::InvalidCall},
    };
    for (const Case& k : cases) {
        Chart c;
        if (k.writer) c.setPictureWriter([](const Chart&, const std::string&, int, int) {});
        c.setInteger(prop::Action, k.metafile ? 2 : 0);
        c.setText(prop::PictureFile, k.file);
        try {
            c.setInteger(prop::Action, action::WritePicture);
            ADD_FAILURE() << k.what;
        } catch (const basic::BasicError& e) {
            EXPECT_EQ(e.number(), k.error) << k.what;
        }
    }
}

TEST_F(PictureFile, TemporaryNamesAreUniqueInTheTempFolder) {
    const char* old = std::getenv("TEMP");
    // Copied because a later setenv may invalidate the pointer that getenv returned. A null
    // pointer means that TEMP was not set, and then it is unset again at the end instead of being
    // restored as an empty string.
    std::string saved = old ? old : "";
    ::setenv("TEMP", (dir.string() + "/").c_str(), 1);
    std::string a = createTemporaryPictureFile(".wmf");
    std::string b = createTemporaryPictureFile(".wmf");
    ::setenv("TEMP", (dir / "missing").c_str(), 1);
    // A folder that does not exist is an error for the caller and not a reason to choose another
    // place.
    EXPECT_THROW(createTemporaryPictureFile(".bmp"), basic::BasicError);
    if (old) ::setenv("TEMP", saved.c_str(), 1); else ::unsetenv("TEMP");
    EXPECT_NE(a, b);
    for (const std::string& p : {a, b}) {
        EXPECT_EQ(std::filesystem::path(p).parent_path(), dir);
        // rfind with start position 0 can match only at the beginning, so this tests for a prefix.
        EXPECT_EQ(std::filesystem::path(p).filename().string().rfind("TempGraf", 0), 0u) << p;
        EXPECT_EQ(std::filesystem::path(p).extension(), ".wmf");
        // The function creates the file as well as choosing its name.
        EXPECT_TRUE(std::filesystem::exists(p));
    }
}

}  // namespace
}  // namespace chart
