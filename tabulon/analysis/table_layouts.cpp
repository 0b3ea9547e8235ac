/*
 * Works out where table columns start by measuring texts on the printer. A layout function fills a
 * Scheme with row labels, headings and cell samples; measure() turns it into positions that add up
 * from left to right, and centre() then moves them when the page has room to spare. Banner, cross
 * table and ranking write state.columnPositions, which the printing code reads, so their layout
 * has to run before the tables print, with the same font. Labels come through one ReportLabels
 * object, whose finish() follows the last measurement.
 */
#include "tabulon/analysis/table_layouts.h"

#include <algorithm>
#include <functional>

#include "platform/basic/basic.h"
#include "tabulon/analysis/analysis_run.h"
#include "tabulon/analysis/report_support.h"
#include "interview/printout/print_settings.h"

namespace tabulon {

namespace {

// The parts in which the layouts differ.
struct Scheme {
    std::vector<std::string> rowLabels;
    std::string labelSample;
    int labelGap = 0;
    std::vector<std::string> headings;
    int columns = 0;
    std::string cellSample;
    // The text whose width a column takes when it is wider than the sample (empty: never), and
    // the width then used.
    std::function<std::string(int)> comparedLabel;
    std::function<std::string(int)> usedLabel;
    int columnGap = 0;
};

double averageCharacter(print::Printer& printer) { return printer.textWidth(vantrel::textSample) / 20; }

// Steps 1 to 7 of every layout: the positions of the columns and the table's width.
double measure(const Scheme& s, std::vector<float>& cp, print::Printer& printer) {
    const double a = averageCharacter(printer);
    double l = 0;
    // The first column holds a row's code and label, so the code sample and gap are added to the
    // widest label. Headings stand there without a code and count by their own width: label 900,
    // sample 700 and gap 100 give 1700, and a heading of 2000 raises that to 2000.
    for (const std::string& label : s.rowLabels) l = std::max(l, printer.textWidth(label));
    l += printer.textWidth(s.labelSample) + s.labelGap * a;
    for (const std::string& heading : s.headings) l = std::max(l, printer.textWidth(heading));
    // Element 0 is the left edge and up to 115 answer columns follow; the end of column 115 goes
    // into element 116.
    if (cp.size() < 117) cp.resize(117, 0.0f);
    cp[1] = static_cast<float>(l);
    const double sample = printer.textWidth(s.cellSample);
    for (int c = 1; c <= s.columns && c + 1 < static_cast<int>(cp.size()); ++c) {
        double width = sample;
        if (s.comparedLabel) {
            const double compared = printer.textWidth(s.comparedLabel(c));
            if (sample < compared) width = printer.textWidth(s.usedLabel(c));
        }
        l += width + s.columnGap * a;
        // The end of column c is the start of column c + 1, so one more position is filled than
        // there are columns.
        cp[static_cast<std::size_t>(c) + 1] = static_cast<float>(l);
    }
    return l;
}

// Step 8: a table narrower than the printable width is centred (positions 1..shifted move).
void centre(std::vector<float>& cp, double required, int shifted, print::Printer& printer) {
    const double available = printer.scaleWidth();
    if (available > required) {
        // With 10000 available and 8000 required, the left edge becomes 1000 and the column
        // positions move by 1000. measure() leaves element 0 alone, so both branches have to set
        // it.
        cp[0] = static_cast<float>((available - required) / 2);
        for (int c = 1; c <= shifted && c < static_cast<int>(cp.size()); ++c) cp[static_cast<std::size_t>(c)] += cp[0];
    } else {
        cp[0] = 0;
    }
}

std::vector<std::string> answerLabels(ReportLabels& labels, int question, int count) {
    std::vector<std::string> out;
    for (int r = 1; r <= count; ++r) out.push_back(labels.label(question, r));
    return out;
}

std::string multiFieldHeading(const AnalysisState& state, int question) {
    return basic::strLong(question) + "  " + keywordOf(state, question);
}

// intervalCounts goes by the position among the selected questions, not by question number, and
// the position isn't checked here: callers must keep it in range.
int clampedGroups(const AnalysisState& state, int position) {
    return std::clamp<int>(state.intervalCounts[static_cast<std::size_t>(position)], 0, MaxValueGroups);
}

Scheme multiFieldScheme(const AnalysisState& state, ReportLabels& labels, int position) {
    const auto pi = static_cast<std::size_t>(position);
    const int q = state.questionAt(position);
    Scheme s;
    const int groups = clampedGroups(state, position);
    for (int g = 1; g <= groups; ++g)
        s.rowLabels.push_back(intervalRowLabel(q, g, state.intervalStarts[pi], state.intervalWidths[pi], groups));
    s.labelSample = "9999-xx ";
    s.labelGap = 1;
    s.headings = {multiFieldHeading(state, q) + " "};
    s.columns = std::min<int>(categoryCountOf(state, q), MaxItems);
    s.cellSample = "(123456)  99.9%";
    // The lambdas hold labels by reference, so the Scheme must not outlive that ReportLabels
    // object.
    s.comparedLabel = [&labels, q](int c) { return labels.label(q, c) + "  "; };
    s.usedLabel = [&labels, q](int c) { return labels.label(q, c); };
    s.columnGap = 1;
    return s;
}

}  // namespace

std::string shortHeading(const AnalysisState& state, int question) {
    return std::to_string(question) + "  " + keywordOf(state, question);
}

namespace {

// Lays out a table of percentages with one column for each answer of `columnQuestion`, beside
// the row labels and under the headings that `s` holds.
double layoutPercentColumns(AnalysisState& state, print::Printer& printer, ReportLabels& labels, Scheme& s,
                            int columnQuestion) {
    s.labelSample = "500-xxx ";
    s.labelGap = 3;
    s.columns = answerCountOf(state, columnQuestion);
    s.cellSample = "100.00%  100.00%";
    s.comparedLabel = s.usedLabel = [&labels, columnQuestion](int c) { return labels.label(columnQuestion, c); };
    s.columnGap = 3;
    const double required = measure(s, state.columnPositions, printer);
    // The columns that print go by the category count, so that many positions move, while the
    // widths were measured over the answer count.
    centre(state.columnPositions, required, categoryCountOf(state, columnQuestion), printer);
    labels.finish();
    return required;
}

}  // namespace

double layoutBannerColumns(AnalysisState& state, print::Printer& printer) {
    ReportLabels labels(state);
    const int q1 = state.questionAt(state.rowQuestionIndex);
    Scheme s;
    // Position 1 supplies the columns; the later questions are the rows beneath it.
    for (int p = 2; p <= state.selectedCount; ++p) {
        const int q = state.questionAt(p);
        for (std::string& l : answerLabels(labels, q, categoryCountOf(state, q))) s.rowLabels.push_back(std::move(l));
    }
    for (int p = 1; p <= state.selectedCount; ++p) s.headings.push_back(shortHeading(state, state.questionAt(p)));
    return layoutPercentColumns(state, printer, labels, s, q1);
}

double layoutCrossTabColumns(AnalysisState& state, print::Printer& printer) {
    ReportLabels labels(state);
    const int q2 = state.questionAt(state.columnQuestionIndex);
    // Despite the name of its index, q3 gives the rows and q2 the columns; the first question
    // divides the report into tables and needs no room here.
    const int q3 = state.questionAt(state.layerQuestionIndex);
    Scheme s;
    s.rowLabels = answerLabels(labels, q3, categoryCountOf(state, q3));
    for (int p = 2; p <= state.selectedCount; ++p) s.headings.push_back(shortHeading(state, state.questionAt(p)));
    return layoutPercentColumns(state, printer, labels, s, q2);
}

double layoutRankingColumns(AnalysisState& state, print::Printer& printer) {
    ReportLabels labels(state);
    Scheme s;
    int places = 0;
    for (int p = 1; p <= state.selectedCount; ++p) {
        const int q = state.questionAt(p);
        for (std::string& l : answerLabels(labels, q, categoryCountOf(state, q))) s.rowLabels.push_back(std::move(l));
        s.headings.push_back(shortHeading(state, q));
        // All questions share one set of positions, so the longest ranking sets the column count:
        // 4 and 6 items give 6 columns.
        places = std::max<int>(places, categoryCountOf(state, q));
    }
    s.labelSample = "999-24 ";
    s.labelGap = 0;
    s.columns = places;
    s.cellSample = "100.00% 100.00%";
    s.columnGap = 1;
    const double required = measure(s, state.columnPositions, printer);
    centre(state.columnPositions, required, places, printer);
    labels.finish();
    return required;
}

double layoutMultiFieldColumns(AnalysisState& state, print::Printer& printer) {
    ReportLabels labels(state);
    // measure() writes positions as it goes; the scratch vector takes them, and only the largest
    // width is kept.
    std::vector<float> scratch(117, 0.0f);
    double widest = 0;
    for (int p = 1; p <= std::min<int>(state.selectedCount, MaxSelectedQuestions); ++p)
        widest = std::max(widest, measure(multiFieldScheme(state, labels, p), scratch, printer));
    labels.finish();
    return widest;
}

std::optional<double> layoutTableColumns(AnalysisState& state, print::Printer& printer) {
    switch (state.analysisKind) {
        case KindBanner:
            if (state.selectedCount > 1) return layoutBannerColumns(state, printer);
            break;
        case KindCrossTable:
            if (state.selectedCount > 2) return layoutCrossTabColumns(state, printer);
            break;
        case KindRanking: return layoutRankingColumns(state, printer);
        case KindMultiField: return layoutMultiFieldColumns(state, printer);
        default: break;
    }
    return std::nullopt;
}

}  // namespace tabulon
