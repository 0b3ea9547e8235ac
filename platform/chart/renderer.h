#pragma once
// Lays a chart out on a canvas: titles, legend, axes and the figure of every chart type (pie 2D
// and 3D, bar 2D and 3D in their styles, line 2D and 3D, area 2D and 3D, bubble), statistics
// lines, and the toolbar strip. Returns where bubbles and toolbar buttons landed for hit tests.
#include <vector>

#include "platform/chart/canvas.h"
#include "platform/chart/chart_model.h"

namespace chart {

struct RenderOptions {
    bool colour = true;
    bool border = false;
    bool toolbar = false;
};

RenderOptions screenOptions(const ChartModel& model);   // colour 22, toolbar 105
RenderOptions printOptions(const ChartModel& model);    // print style 84, no toolbar

struct BubbleSpot {
    int point = 0;
    double cx = 0, cy = 0, r = 0;
    bool marker = false;   // a cell's lead point or an empty bubble: a small ring to click on
};

struct ToolbarButton {
    Rect rect;
    int type = 0;
};

struct RenderResult {
    Rect plot;                                  // the plotting area
    std::vector<BubbleSpot> bubbles;            // in drawing order
    std::vector<ToolbarButton> toolbar;
};

RenderResult render(const ChartModel& model, Canvas& canvas, const Rect& area, const RenderOptions& options);

// The point whose bubble contains (x, y), the last drawn winning; 0 when none.
int hitBubble(const RenderResult& result, double x, double y);
// The chart type of the toolbar button at (x, y); 0 when none.
int hitToolbar(const RenderResult& result, double x, double y);

// Drawing limits: counts beyond them are drawn up to the limit, and no more than MaxDrawnFigures
// bars, slices or line points in all (sets are left out first).
inline constexpr int MaxDrawnPoints = 4000;
inline constexpr int MaxDrawnSets = 256;
inline constexpr int MaxDrawnFigures = 20000;

// The note shown in place of a pie whose values are all 0.
inline constexpr const char* EmptyPieNote = "No values to chart";

}  // namespace chart
