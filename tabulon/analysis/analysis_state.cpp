/*
 * Bounds-checks selection lookups, grows the per-question tables before row headings are built,
 * and resets the count tables and preview position.
 */
#include "tabulon/analysis/analysis_state.h"

namespace tabulon {

int16_t AnalysisState::questionAt(int s) const {
    // The size test also stops a selectedCount larger than the vector from reading past its end.
    if (s < 1 || s > selectedCount || static_cast<std::size_t>(s) >= selectedQuestions.size()) return 0;
    return selectedQuestions[static_cast<std::size_t>(s)];
}

void AnalysisState::sizeQuestionTables() {
    // Question numbers start at 1, so 10 questions need 11 entries.
    const std::size_t n = static_cast<std::size_t>(survey.tables.questionCount()) + 1;
    // Tables only grow, so entries beyond a smaller survey's questions keep their old values.
    if (categoryCounts.size() < n) categoryCounts.resize(n, 0);
    if (questionKeywords.size() < n) questionKeywords.resize(n);
    if (rowLabelWidths.size() < n) rowLabelWidths.resize(n, 0);
}

void AnalysisState::finishAnalysis() {
    analysisActive = 0;
    crossCounts.shrink();
    baseCounts.shrink();
}

void AnalysisState::startNewPreview() {
    previewResumeRow = previewResumeQuestion = previewResumeBlock = 1;
    previewResumeLine = 0;
}

}  // namespace tabulon
