#pragma once
// The tabulation run: builds the row headings of the selected questions, creates the count tables
// with the bounds of the analysis kind, asks for the print options when printing, reads every
// stored respondent once under the progress window (with Cancel), counts each one, and hands the
// tables to the chosen output.
//
// Layout of the tables (every index from 0; s a selection position, C(s) its category count):
//   banner        crossCounts(selectedCount, 115, C(1)+1)   baseCounts(selectedCount, C(1)+1)
//   cross table   crossCounts(C(3)+1, C(2)+1, C(1)+1)      baseCounts(max(3, C(2)), C(1))
//   frequency     crossCounts(0, selectedCount, 115 or keywordCount)   baseCounts(selectedCount, 0)
//   ranking       crossCounts(selectedCount, 24, 24)        baseCounts(selectedCount, 24)
//   multi-field   crossCounts(selectedCount, 24, 101)       baseCounts(selectedCount, 101)
// crossCounts(0, 0, 0) counts every record read (eligible respondents).
#include <string>

#include "tabulon/analysis/analysis_state.h"

namespace tabulon {

enum class RunResult {
    NotActive,        // analysisActive was 0: nothing done
    Refused,          // another run is counting, or the selection does not describe an analysis
    QuestionUnread,   // a selected question could not be read (survey.lastProblem says why)
    PrintCancelled,   // the print dialog was cancelled: no pass, no output
    Cancelled,        // Cancel during the pass: tables partly filled, no output
    Completed,        // counted and handed to the output
    SurveyGone,       // the survey was closed or reset while the run counted or delivered: no output
};

RunResult runAnalysis(AnalysisState& state);

// The print options before a printed report: the whole selection as the range, the frequency
// print dialog (with the top-two presets) when `frequency` is set, else the table print dialog.
// Sets printDialogAccepted and answers whether OK was pressed (an unset dialog counts as Cancel).
bool askPrintOptions(AnalysisState& state, bool frequency);

// Steps of the run, also used by the outputs and the tests.
// Row headings and label widths (categoryCounts, questionKeywords, rowLabelWidths, answerLabels).
RunResult buildRowHeadings(AnalysisState& state);
// Creates both tables with the bounds of analysisKind (one cell each for any other kind).
void createCountTables(AnalysisState& state);
// Counts the loaded respondent: eligible count and the rules of the kind or the keyword matching.
void countLoadedRespondent(AnalysisState& state);

// The interval text of value group g (1..G) of a multi-field question: more than 20 groups give
// only the lower end, else "<lower> to <upper>"; the ends are whole numbers computed in 4-byte
// float arithmetic from the group start S and width W.
std::string intervalText(int group, float start, float width, int groupCount);
// The row label of a value group: "<question>-<group>   <interval text>".
std::string intervalRowLabel(int question, int group, float start, float width, int groupCount);

// The progress text of the pass: floor(current / respondentCount x 100), a leading blank, "%".
std::string progressText(int32_t currentRespondent, int32_t respondentCount);

}  // namespace tabulon
