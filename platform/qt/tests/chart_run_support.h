#pragma once
// Tests of the analysis program's chart window: respondents to chart and an analysis run with the
// chart output, as the analysis set-up leaves the selection.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/respondent_store.h"
#include "tabulon/analysis/analysis_run.h"
#include "tabulon/session.h"

namespace qt_test {

// Demo respondents (Heard, Service, Busy, comment): twelve answers spread over the scales.
inline void addChartRespondents(tabulon::Session& s) {
    const char* comments[] = {"Great coffee, friendly staff.", "Too busy at lunch!", "Great pastries",
                              "Coffee was cold.", "", "friendly people; great place"};
    for (int r = 0; r < 12; ++r) {
        s.answers.clearAnswers();
        s.answers.chosenAnswers[2] = r % 5 + 1;
        s.answers.chosenAnswers[4] = (r * 2) % 5 + 1;
        s.answers.chosenAnswers[5] = r % 3 + 2;
        s.answers.respondentComment = comments[r % 6];
        ASSERT_TRUE(core::appendRespondent(s).stored);
    }
    s.answers.lastRespondent = s.surveyHeader.respondentCount;
}

// The questions selected for an analysis of `kind`, then the run with the chart output; the chart
// window shows when it returns.
inline tabulon::RunResult runChartAnalysis(tabulon::Session& s, int16_t kind, const std::vector<int16_t>& questions) {
    tabulon::AnalysisState& a = s.analysis;
    s.analysisSource = 1;
    s.analysisOrigin = 2;
    a.analysisKind = kind;
    a.selectedQuestions.assign(std::max<std::size_t>(questions.size() + 1, 7), 0);
    for (std::size_t i = 0; i < questions.size(); ++i) a.selectedQuestions[i + 1] = questions[i];
    a.selectedCount = static_cast<int16_t>(questions.size());
    a.rowQuestionIndex = 1;
    a.columnQuestionIndex = kind == tabulon::KindCrossTable ? 2 : 0;
    a.layerQuestionIndex = kind == tabulon::KindCrossTable && questions.size() == 3 ? 3 : 0;
    a.crossedAnalysis = kind == tabulon::KindCrossTable ? -1 : 0;
    a.analysisActive = 1;
    a.analysisOutput = tabulon::OutputChart;
    return tabulon::runAnalysis(a);
}

}  // namespace qt_test
