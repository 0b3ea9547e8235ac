#pragma once
// Layout rules that keep the printed answer blocks of every program inside the paper: a label
// wrapped inside the width it has, and a scale that fits no spacing laid out from the start of
// the text column onto as many lines as it needs.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

using MeasureText = std::function<double(std::string_view)>;

// Breaks a text into lines no wider than `width`: after the last blank that keeps a line inside,
// else inside the word (a word wider than the line is split). The blanks at a break are dropped.
// A text that fits (the empty text too) is its own only line; the result is never empty.
std::vector<std::string> wrapToWidth(std::string_view text, double width, const MeasureText& measure);

// Where one point of a run-on scale stands: its row (0 = the first) and the x of its label and
// of its end (where its mark begins), both from the start of the row.
struct ScalePlace {
    int row = 0;
    double start = 0;
    double end = 0;
};

// Places the points left to right: point i's label takes cellWidths[i], its mark markWidth, and
// `advance` (the mark and the gap) lies between the end of one label and the start of the next.
// A point that would reach past lineWidth begins the next row at 0; a point alone on its row
// stays there however wide it is. Index 0 of cellWidths and of the result is unused.
std::vector<ScalePlace> runOnScale(const std::vector<double>& cellWidths, double markWidth, double advance,
                                   double lineWidth);

}  // namespace vantrel
