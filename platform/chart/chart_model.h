#pragma once
// What the chart control holds: settings (type, style, titles, axes, colour, statistics lines,
// print style, toolbar) and data (values by set and point, point labels, legend texts, bubble
// positions by set and point, per-point members). Indices are 1-based as the callers send them;
// data live in maps, so any index is safe and only the declared sets and points are drawn.
#include <map>
#include <string>
#include <utility>

namespace chart {

namespace type {
inline constexpr int Pie2D = 1, Pie3D = 2, Bar2D = 3, Bar3D = 4, Line2D = 6, Area2D = 8, Bubble = 12,
                     Line3D = 13, Area3D = 14;
}

struct Axis {
    double max = 0;
    double min = 0;
    int scaling = 0;      // 2 = fixed to min..max, anything else automatic
    int divisions = 0;
    bool fixed() const { return scaling == 2 && max > min; }
};

using SetPoint = std::pair<int, int>;   // (set, point)

struct ChartModel {
    // settings
    int type = type::Bar2D;
    int style = 0;
    std::string title;       // 43
    std::string xTitle;      // 8
    std::string yTitle;      // 57
    bool colour = true;      // 22
    int statistics = 0;      // 63: bit 1 mean line, bit 8 best-fit line
    int pointCount = 1;      // 66
    int setCount = 1;        // 67
    bool clickReporting = false;   // 48
    int printStyle = 0;      // 84: bit 1 colour, 2 and 3 with a border
    bool toolbar = false;    // 105
    Axis xAxis;              // 111, 112, 115, 116
    Axis yAxis;              // 118, 119, 122, 123
    // data
    std::map<SetPoint, double> values;       // 41
    std::map<SetPoint, double> positions;    // 117
    std::map<int, std::string> labels;       // 56, by point
    std::map<int, std::string> legends;      // 62, by entry
    std::map<int, int> members;              // 157, by point

    void clearData() {
        values.clear();
        positions.clear();
        labels.clear();
        legends.clear();
        members.clear();
    }
    double value(int set, int point) const {
        auto it = values.find({set, point});
        return it == values.end() ? 0.0 : it->second;
    }
    std::string label(int point) const {
        auto it = labels.find(point);
        return it == labels.end() ? std::string() : it->second;
    }
    std::string legend(int entry) const {
        auto it = legends.find(entry);
        return it == legends.end() ? std::string() : it->second;
    }
};

}  // namespace chart
