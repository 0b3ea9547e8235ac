/*
 * Reads per-question tables with a fallback for question numbers outside them, and serves answer
 * labels from a cache that lives as long as one ReportLabels object. label() fills the cache
 * through load(), which may change the survey's current question. finish() therefore belongs after
 * the last label() call.
 */
#include "tabulon/analysis/report_support.h"

#include <algorithm>

#include "core/formats/text_helpers.h"
#include "core/question_reader.h"

namespace tabulon {

namespace {

template <class T>
T entryOf(const std::vector<T>& table, int question, T fallback) {
    if (question < 0 || static_cast<std::size_t>(question) >= table.size()) return fallback;
    return table[static_cast<std::size_t>(question)];
}

}  // namespace

int16_t categoryCountOf(const AnalysisState& state, int question) {
    return std::clamp<int16_t>(entryOf<int16_t>(state.categoryCounts, question, 0), 0, MaxAnswerNumber);
}

int16_t rowLabelWidthOf(const AnalysisState& state, int question) {
    return std::max<int16_t>(entryOf<int16_t>(state.rowLabelWidths, question, 0), 0);
}

std::string keywordOf(const AnalysisState& state, int question) {
    return entryOf<std::string>(state.questionKeywords, question, std::string());
}

int16_t answerCountOf(const AnalysisState& state, int question) {
    return std::clamp<int16_t>(entryOf<int16_t>(state.survey.tables.answerCounts, question, 0), 0, MaxAnswerNumber);
}

int keywordRowCountOf(const AnalysisState& state, int question) {
    // The second dimension of crossCounts caps the rows; the inner max keeps that limit at 0 or
    // more, since clamp needs ordered limits.
    return std::clamp<int>(entryOf<int16_t>(state.categoryCounts, question, 0), 0,
                           std::max(state.crossCounts.upperBound(2), 0));
}

// Rows count from 1, so keywords[0] is never handed out.
const std::string* keywordAt(const AnalysisState& state, int row) {
    if (row < 1 || row > state.keywordCount || static_cast<std::size_t>(row) >= state.keywords.size()) return nullptr;
    return &state.keywords[static_cast<std::size_t>(row)];
}

const ReportLabels::Labels& ReportLabels::load(int question) {
    core::SurveySession& survey = state_.survey;
    if (question >= 1 && question <= survey.tables.questionCount() &&
        core::selectQuestion(survey, static_cast<int16_t>(question)) == core::ReadStatus::Read &&
        survey.analysisSource == 1)
        core::joinScaleEndLabels(survey.question);
    lastLoaded_ = question;
    Labels& labels = cache_[question];
    labels = survey.question.answerLabels;
    return labels;
}

const std::string& ReportLabels::label(int question, int row) {
    static const std::string none;
    lastUsed_ = question;
    auto it = cache_.find(question);
    const Labels& labels = it != cache_.end() ? it->second : load(question);
    if (row < 0 || static_cast<std::size_t>(row) >= labels.size()) return none;
    return labels[static_cast<std::size_t>(row)];
}

// Cached labels are not read again, so the question loaded last can differ from the one used last:
// after labels of 3, 5 and 3 again, 5 was loaded last, and 3 is loaded once more.
void ReportLabels::finish() {
    if (lastUsed_ != 0 && lastUsed_ != lastLoaded_) load(lastUsed_);
}

}  // namespace tabulon
