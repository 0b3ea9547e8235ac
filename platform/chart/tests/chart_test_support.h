/*
 * Drives a Chart only through its property setters, the way a script would. The control works with
 * a cursor: CurrentSet and CurrentPoint choose a cell, and the next value, label or legend goes
 * there, so the order of calls matters. Both builders fix type and sizes first, then fill the
 * cells, and finish with the Draw action.
 */
#pragma once
// Scripts that drive the control as the chart builder does.
#include <string>
#include <vector>

#include "platform/chart/chart.h"

namespace chart::testing {

// Set and point count from 1. The cursor stays on this cell afterwards, which buildChart uses to
// label the same point.
inline void setPointValue(Chart& c, int set, int point, int v) {
    c.setInteger(prop::CurrentSet, static_cast<std::int16_t>(set));
    c.setInteger(prop::CurrentPoint, static_cast<std::int16_t>(point));
    c.setValue(prop::Value, v);
}

// Legends are addressed through CurrentPoint, so this moves the point cursor; select the point
// again before writing more data.
inline void setLegend(Chart& c, int entry, const std::string& t) {
    c.setInteger(prop::CurrentPoint, static_cast<std::int16_t>(entry));
    c.setText(prop::LegendText, t);
}

// A chart of `values[set][point]` with point labels "P1".. and legends "S1"..
inline void buildChart(Chart& c, int type, int style, const std::vector<std::vector<int>>& values) {
    c.setInteger(prop::Type, static_cast<std::int16_t>(type));
    c.setInteger(prop::DataReset, ResetData);
    c.setInteger(prop::Style, static_cast<std::int16_t>(style));
    c.setText(prop::Title, "Survey");
    c.setInteger(prop::SetCount, static_cast<std::int16_t>(values.size()));
    // The first row decides the point count, so the other rows should be equally long.
    c.setInteger(prop::PointCount, static_cast<std::int16_t>(values.empty() ? 0 : values[0].size()));
    for (size_t s = 0; s < values.size(); ++s) {
        for (size_t p = 0; p < values[s].size(); ++p) {
            setPointValue(c, int(s) + 1, int(p) + 1, values[s][p]);
            c.setText(prop::PointLabel, "P" + std::to_string(p + 1));
        }
        setLegend(c, int(s) + 1, "S" + std::to_string(s + 1));
    }
    c.setInteger(prop::Action, action::Draw);
}

// The bubble branch of the builder for c1 x c2 cells of c3 tertiary answers; count(x, y, z).
template <class F>
void buildBubble(Chart& c, int c1, int c2, int c3, F count) {
    c.setInteger(prop::Type, 12);
    c.setInteger(prop::DataReset, ResetData);
    c.setInteger(prop::SetCount, 2);
    // Each cell takes one leading point plus one per tertiary answer: 3 x 2 cells with c3 = 2 need
    // 18 points.
    c.setInteger(prop::PointCount, static_cast<std::int16_t>(c1 * c2 * (c3 + 1)));
    c.setInteger(prop::XScaling, 2);
    c.setInteger(prop::YScaling, 2);
    c.setInteger(prop::XMin, 0);
    c.setInteger(prop::YMin, 0);
    c.setInteger(prop::XMax, static_cast<std::int16_t>(c1));
    c.setInteger(prop::YMax, static_cast<std::int16_t>(c2));
    c.setInteger(prop::XDivisions, static_cast<std::int16_t>(c1));
    c.setInteger(prop::YDivisions, static_cast<std::int16_t>(c2));
    for (int p = 1; p <= c1; ++p) {
        c.setInteger(prop::CurrentPoint, static_cast<std::int16_t>(p));
        c.setText(prop::PointLabel, "X" + std::to_string(p));
    }
    setLegend(c, 1, "Tertiary");
    for (int z = 1; z <= c3; ++z) setLegend(c, z + 1, "Z" + std::to_string(z));
    c.setText(prop::YTitle, "Secondary");
    c.setText(prop::XTitle, "Primary");
    for (int set = 1; set <= 2; ++set) {
        c.setInteger(prop::CurrentSet, static_cast<std::int16_t>(set));
        // Restarting at 0 gives both sets the same point numbers: set 1 carries x positions and
        // values, set 2 the y positions.
        int n = 0;
        for (int y = 1; y <= c2; ++y)
            for (int x = 1; x <= c1; ++x) {
                c.setInteger(prop::CurrentPoint, static_cast<std::int16_t>(++n));
                if (set == 1) c.setMember(prop::Member, n, 15);
                for (int z = 1; z <= c3; ++z) {
                    c.setInteger(prop::CurrentPoint, static_cast<std::int16_t>(++n));
                    // Member 15 belongs to the leading points, so answers step around it: z = 13
                    // gives 14, z = 16 gives 16, and 14 and 15 set none.
                    if (set == 1 && z != 14 && z != 15) c.setMember(prop::Member, n, static_cast<std::int16_t>(z < 14 ? z + 1 : z));
                    // Spreads the answers along the cell's diagonal: with c3 = 3, z = 1 in cell
                    // (2, 1) lands at x 1.25, y 0.75.
                    double share = double(z) / (c3 + 1);
                    c.setReal(prop::Position, set == 1 ? (x - 1) + share : y - share);
                    if (set == 1) c.setValue(prop::Value, count(x, y, z));
                }
            }
    }
    c.setInteger(prop::ClickReporting, 1);
    c.setInteger(prop::Action, action::Draw);
}

// Matches do not overlap: "aa" occurs twice in "aaaa". The needle must not be empty, because the
// search advances by its length.
inline int countOf(const std::string& hay, const std::string& needle) {
    int n = 0;
    for (size_t at = hay.find(needle); at != std::string::npos; at = hay.find(needle, at + needle.size())) ++n;
    return n;
}

}  // namespace chart::testing
