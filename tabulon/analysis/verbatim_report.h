#pragma once
// The printed verbatim report: respondent after respondent, the free texts the respondents
// typed (their comments, or the texts of the chosen questions), each word-wrapped between the
// margins and separated by an empty line, optionally grouped by the answer each respondent gave
// to one question. Pages carry the survey title and the page number, page 1 the address.
//
//   // after PrintVerbatim was closed with OK, while it is still loaded:
//   printVerbatimResponses(state, settings, printer, {comments, groupingQuestion});
#include <cstdint>
#include <string>

#include "interview/printout/print_settings.h"
#include "platform/print/printer.h"
#include "tabulon/analysis/analysis_state.h"

namespace tabulon {

struct VerbatimRequest {
    bool comments = false;          // the comments; else the texts of selectedQuestions 1..selectedCount
    int16_t groupingQuestion = 0;   // 0: no grouping
};

enum class VerbatimReportResult {
    NotAccepted,   // the dialog was not closed with OK
    NoQuestions,   // question mode without questions: the message, nothing printed
    Cancelled,     // Cancel: what was printed so far went to the printer
    Failed,        // a printer or file error: the document was discarded and the error shown
    Printed,
};

VerbatimReportResult printVerbatimResponses(AnalysisState& state, const vantrel::PrintSettings& settings,
                                            print::Printer& printer, const VerbatimRequest& request);

// The text printed for the loaded respondent: the trimmed comment, a dual scale's two Other texts
// in brackets ("[a][b]"; "[][]" counts as empty), else the trimmed stored text.
std::string verbatimTextOf(const core::SurveySession& survey, bool comments, int question);

}  // namespace tabulon
