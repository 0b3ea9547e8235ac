#pragma once
// The column layouts of the printed banner, cross table, ranking and multi-field tables, measured
// with the printer's text widths in the font the table print dialog has just set: the x position
// of every column (state.columnPositions: element 0 the table's left edge, element c the left
// edge of data column c) and the width the whole table needs. A table narrower than the
// printable width is centred.
#include <optional>
#include <string>

#include "platform/print/printer.h"
#include "tabulon/analysis/analysis_state.h"

namespace tabulon {

// Each answers the table's required width (twips, before centring).
double layoutBannerColumns(AnalysisState& state, print::Printer& printer);
double layoutCrossTabColumns(AnalysisState& state, print::Printer& printer);
double layoutRankingColumns(AnalysisState& state, print::Printer& printer);
// The widest multi-field table of the analysis; the positions are left as they were (each table
// is laid out again while it prints).
double layoutMultiFieldColumns(AnalysisState& state, print::Printer& printer);

// The layout the table print dialog works out for the analysis in force (banner of more than one
// question, cross table of more than two, ranking, multi-field); nothing for any other analysis.
std::optional<double> layoutTableColumns(AnalysisState& state, print::Printer& printer);

// A question's short heading: its number without a leading blank, two blanks, its keyword.
std::string shortHeading(const AnalysisState& state, int question);

}  // namespace tabulon
