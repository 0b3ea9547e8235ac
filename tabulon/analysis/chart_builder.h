#pragma once
// The chart builder: turns the count tables of the current analysis into the settings of the
// chart control (type and style, titles, data sets and points, every value, point label and
// legend entry) and draws. The chart is always rebuilt from the tables, never patched. The bubble
// chart of a three-question cross table is a branch of the builder; a click on one of its points
// is decoded into the "Hot Bubble Data" texts.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/chart/chart.h"
#include "tabulon/analysis/analysis_state.h"

namespace tabulon {

// The chart window's own settings (the values the window sets when it loads).
struct GraphSettings {
    int16_t graphType = 4;          // the chart type last built
    int16_t pieStyle = 0;           // 0, or 4 while "Percent" is ticked
    int16_t areaStyle = 0;          // 0, or 2 while "Percent" is ticked
    int16_t bar2DStyle = 0;
    int16_t bar3DStyle = 1;
    int16_t lineStyle = 0;
    int16_t statisticsLines = 0;    // bit 1 mean line, bit 8 best-fit line
    int16_t primaryResponse = 0;    // three-question cross table: 0 whole table, r one primary answer
};

// The chart types the window offers (the index of its type buttons).
bool isChartType(int type);
bool isPieType(int type);

// What a build leaves for the window besides the chart: the two y-axis labels of a bubble chart.
struct ChartBuildResult {
    bool bubble = false;
    std::string bubbleLower, bubbleUpper;   // labels of the lowest and highest secondary answer
};

// Builds the whole chart of `type` and draws it (21 := 2). `responseLabel` is the caption of the
// window's "Primary Question Response" label (the primary answer stepped to). Raises a primary
// question's single category to two in `state.categoryCounts`, as the chart needs two points.
ChartBuildResult buildChart(AnalysisState& state, GraphSettings& settings, int type,
                            const std::string& responseLabel, chart::Chart& chart);

// The legend text of question q: "Q", its number with the leading blank, a blank and its keyword;
// "Question # " and the number when the keyword is empty.
std::string questionLegendText(const AnalysisState& state, int question);

// Whether the bubble chart of a three-question cross table fits in 3000 points
// (c1 x c2 x (c3 + 1), computed without overflow).
bool bubbleChartAvailable(const AnalysisState& state);

// The texts of the "Hot Bubble Data" frame for a clicked bubble chart point.
struct HotBubbleData {
    int x = 0, y = 0, z = 0;                 // primary, secondary, tertiary answer (z 0: lead point)
    std::string xKeyword, yKeyword, zKeyword;
    std::string xLabel, yLabel, zLabel;
    std::string countForAnswer;              // crossCounts(z, y, x), with the leading blank
    std::string percentOfCell;               // "12.3%"
    std::string countsInCell;                // crossCounts(0, y, x), no blanks
    std::string percentOfTotal;
};
HotBubbleData hotBubbleData(AnalysisState& state, int point);

// One decimal of a share, as the hot bubble data shows it: Int((a / b + 0.0005) x 1000) / 10 with
// a / b a 4-byte float (0 when b is 0), written without blanks ("33.3", "100").
std::string bubblePercent(int32_t a, int32_t b);

// Placement of the bubble chart's y-axis labels over a chart `chartHeight` twips high whose top is
// at 1665 in the window: the lower label's top and the upper label's top.
double bubbleLowerLabelTop(double chartHeight, double labelHeight);
double bubbleUpperLabelTop(double chartHeight);

}  // namespace tabulon
