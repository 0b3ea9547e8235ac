#pragma once
// The printed analysis reports: the page header every printed analysis report shares, and the
// banner, cross table, ranking and multi-field tables. Every x position is a printer text width or
// a sum of them (twips); right-aligned numbers end at an edge. A report counts its lines in
// AnalysisState::lineCount and starts a page only through the page header.
//
//   // after the table print dialog was accepted (font, linesPerPage, includeReturnAddress and,
//   // for banner, cross table and ranking, state.columnPositions are set):
//   printAnalysisTables(state, settings, printer);
#include <string>

#include "interview/printout/print_settings.h"
#include "platform/print/printer.h"
#include "tabulon/analysis/analysis_state.h"

namespace tabulon {

// Starts a new page with its heading when lineCount has reached linesPerPage (500 forces it):
// centred bold underlined title, "Page n" at the right margin, on page 1 the company address
// (includeReturnAddress 1), for the frequency report its column heads. Otherwise does nothing.
void printAnalysisPageHeader(AnalysisState& state, const vantrel::PrintSettings& settings, print::Printer& printer);

enum class TablePrintResult {
    Printed,   // the job was ended
    Failed,    // a printer error: the document was discarded and the error shown
};

// Prints the current banner, cross table, ranking or multi-field analysis from the count tables
// and ends the job (any other kind only ends it). A failure discards the document (nothing of it
// reaches the paper), shows the error with OK only and prints nothing more.
TablePrintResult printAnalysisTables(AnalysisState& state, const vantrel::PrintSettings& settings,
                                     print::Printer& printer);

// The columns of the multi-field table of the question at selection position s, in the printer's
// current font: state.columnPositions (element 1 the row-label column, then one column per field),
// centred when exactly one question is selected and it fits. Answers the required width.
double layoutMultiFieldPrintColumns(AnalysisState& state, int position, print::Printer& printer);

// The printed interval text of group g (1..groupCount): the lower end alone for more than 20
// groups, else "<lower> to <upper>" (ends taken down to whole numbers).
std::string printedIntervalText(int group, float start, float width, int groupCount);

// Connects the report outputs of a run: the preview into `window` (when given) and the printed
// tables on `printer` with `settings` (when given).
class PreviewWindow;
void connectReportOutputs(AnalysisState& state, PreviewWindow* window, const vantrel::PrintSettings* settings,
                          print::Printer* printer);

}  // namespace tabulon
