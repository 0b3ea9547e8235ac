#pragma once
// What the report preview and the printed tables share: safe reads of the per-question work tables
// and the answer labels of the questions a report shows, each question read once per report.
#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "core/formats/survey_definition.h"
#include "tabulon/analysis/analysis_state.h"

namespace tabulon {

// Per-question entries, 0 / empty for a question number outside the tables.
int16_t categoryCountOf(const AnalysisState& state, int question);   // clamped to 0..115
int16_t rowLabelWidthOf(const AnalysisState& state, int question);
std::string keywordOf(const AnalysisState& state, int question);
int16_t answerCountOf(const AnalysisState& state, int question);     // clamped to 0..115
// Keyword analyses: the rows of `question`, one per keyword (clamped to the rows of the count
// table), and the keyword of row `row` (null outside 1..keywordCount).
int keywordRowCountOf(const AnalysisState& state, int question);
const std::string* keywordAt(const AnalysisState& state, int row);

// Whether percents are taken of the eligible respondents.
inline bool percentOfEligibleSet(const AnalysisState& state) { return state.percentOfEligible != 0; }

// The row labels of the questions a report shows. A question is made current with selectQuestion
// when its labels are first needed (fixed-choice analyses: with the end labels of a rating scale or
// slider joined); keyword analyses keep the keywords that stand in the answer labels.
class ReportLabels {
public:
    explicit ReportLabels(AnalysisState& state) : state_(state) {}
    ReportLabels(const ReportLabels&) = delete;
    ReportLabels& operator=(const ReportLabels&) = delete;

    // Label `row` of `question` (empty outside 0..115).
    const std::string& label(int question, int row);
    // Makes the question used last the current one again, as if every label had been read in turn.
    void finish();

private:
    using Labels = std::array<std::string, core::AnswerTableSize>;
    const Labels& load(int question);

    AnalysisState& state_;
    std::map<int, Labels> cache_;
    int lastUsed_ = 0;
    int lastLoaded_ = 0;
};

}  // namespace tabulon
