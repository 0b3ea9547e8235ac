#pragma once
// The printed frequency report: for each selected question in the print range, its number and
// text down a left column and beside it every answer (or keyword) with its count and percent;
// on request an average and "top two box" line follows the question text. Pages carry the
// analysis page header; the progress window offers Cancel between questions.
//
//   // after PrintResults was closed with OK (printer font, margins, range, top-two settings):
//   printFrequencyReport(state, settings, printer);
#include <string>
#include <vector>

#include "interview/printout/print_settings.h"
#include "platform/print/printer.h"
#include "tabulon/analysis/analysis_state.h"

namespace tabulon {

enum class FrequencyReportResult {
    NotAccepted,    // the dialog was not closed with OK: nothing done
    FontTooLarge,   // the question column would be too narrow: the message, nothing printed
    Cancelled,      // Cancel: the pages printed so far went to the printer
    Failed,         // a printer or file error: the document was discarded and the error shown
    SurveyGone,     // the survey was closed or reset while it printed: the document was discarded
    Printed,
};

FrequencyReportResult printFrequencyReport(AnalysisState& state, const vantrel::PrintSettings& settings,
                                           print::Printer& printer);

// The report's text measures, in the printer's current font.
struct FrequencyColumns {
    double averageCharacter = 0;   // TextWidth(textSample) / 20
    double instructionWidth = 0;   // I
    double questionWidth = 0;      // W
    double column[5] = {};         // 1 question text, 2 count field, 3 percent field, 4 labels
};
FrequencyColumns measureFrequencyColumns(const vantrel::PrintSettings& settings, print::Printer& printer);

// The question text (and the average line) broken into lines of at most `width` (a line may pass
// it by its last character); lines are cut after their last blank when a word runs past the width.
std::vector<std::string> wrapPrintedText(const std::string& text, double width, print::Printer& printer);

// One row label split into up to four lines of `width` (the fourth printed whole).
std::vector<std::string> splitRowLabel(const std::string& label, double width, print::Printer& printer);

// The average and top-two line of a question of `type` with counts c(1..n) and base B (empty for
// a type without one). Each column of a dual scale keeps to its own answers.
std::string averageLine(int16_t type, const std::vector<int32_t>& counts, int32_t base, int16_t topTwoChoice);

}  // namespace tabulon
