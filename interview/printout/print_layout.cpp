/*
 * Splits labels and places scale points from widths handed in by the caller, so both functions are
 * plain arithmetic that keeps no state.
 */
#include "interview/printout/print_layout.h"

namespace vantrel {

std::vector<std::string> wrapToWidth(std::string_view text, double width, const MeasureText& measure) {
    std::vector<std::string> lines;
    std::string_view rest = text;
    while (!rest.empty() && measure(rest) > width) {
        // The longest head that fits, at least one character so that the loop always moves on.
        std::size_t fit = 1;
        while (fit < rest.size() && measure(rest.substr(0, fit + 1)) <= width) ++fit;
        std::size_t cut = fit;
        // At one unit a character and width 6, "ab cdefgh" has fit 6 inside the second word, so
        // cut goes back to 2 and the lines are "ab" and "cdefgh".
        if (fit < rest.size() && rest[fit] != ' ') {
            const std::size_t blank = rest.substr(0, fit).rfind(' ');
            if (blank != std::string_view::npos && blank > 0) cut = blank;
        }
        std::string_view head = rest.substr(0, cut);
        while (!head.empty() && head.back() == ' ') head.remove_suffix(1);
        if (!head.empty()) lines.emplace_back(head);
        rest.remove_prefix(cut);
        while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    }
    // The second condition gives blanks too wide for the line a single empty line.
    if (!rest.empty() || lines.empty()) lines.emplace_back(rest);
    return lines;
}

std::vector<ScalePlace> runOnScale(const std::vector<double>& cellWidths, double markWidth, double advance,
                                   double lineWidth) {
    std::vector<ScalePlace> places(cellWidths.size());
    int row = 0;
    double x = 0;
    bool rowEmpty = true;
    for (std::size_t i = 1; i < cellWidths.size(); ++i) {
        // With lineWidth 100, labels 40, mark 10 and advance 20, point 2 would start at 60 and
        // reach 110, so it opens row 1.
        if (!rowEmpty && x + cellWidths[i] + markWidth > lineWidth) {
            ++row;
            x = 0;
        }
        places[i] = {row, x, x + cellWidths[i]};
        x = places[i].end + advance;
        rowEmpty = false;
    }
    return places;
}

}  // namespace vantrel
