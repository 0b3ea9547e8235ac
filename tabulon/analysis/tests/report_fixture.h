#pragma once
// A small hand-checked survey for the report tests, counted by the analysis run.
//
// Questions: 1 single "Gender" (Male, Female), 2 single without keyword (Yes, No), 3 ranking
// "Order" (Tea, Coffee, Juice), 4 multi-field "Split" (Work, Play), 5 rating "Service" (3 points,
// Poor .. Good), 6 single "Age" (Young, Old).
// Respondents: 1 Male, Yes, Tea 1 Coffee 2, Work 5 Play 15, 3, Young
//              2 Female, Yes, Coffee 1 Tea 2 Juice 3, Work 12, 1, Old
//              3 Male, No
//              4 nothing
#include <string>
#include <vector>

#include "analysis_test_support.h"
#include "tabulon/analysis/analysis_run.h"

namespace report_testing {

using survey_testing::FixtureAnswerValue;
using survey_testing::FixtureQuestion;
using survey_testing::FixtureRespondent;
using survey_testing::SurveyBuilder;

inline SurveyBuilder reportSurvey() {
    SurveyBuilder b;
    b.header().title = "Fixture survey";
    b.addQuestion(FixtureQuestion::singleChoice("Gender", "Gender?", {{"Male"}, {"Female"}}));
    b.addQuestion(FixtureQuestion::singleChoice("", "Agree?", {{"Yes"}, {"No"}}));
    b.addQuestion(FixtureQuestion::ranking("Order", "Rank.", {"Tea", "Coffee", "Juice"}));
    b.addQuestion(FixtureQuestion::multiField("Split", "Split.", {"Work", "Play"}, 6));
    b.addQuestion(FixtureQuestion::rating("Service", "Rate.", {{"1"}, {"2"}, {"3"}}, "Poor", "Good", "Fair"));
    b.addQuestion(FixtureQuestion::singleChoice("Age", "Age?", {{"Young"}, {"Old"}}));

    const auto choice = [](int c) { FixtureAnswerValue v; v.choice = c; return v; };
    const auto ranks = [](std::vector<int> r) { FixtureAnswerValue v; v.ranks = std::move(r); return v; };
    const auto fields = [](std::vector<std::string> f) { FixtureAnswerValue v; v.fields = std::move(f); return v; };
    FixtureRespondent r1;
    r1.answers = {{1, choice(1)}, {2, choice(1)}, {3, ranks({1, 2, 0})}, {4, fields({"5", "15"})}, {5, choice(3)},
                  {6, choice(1)}};
    b.addRespondent(r1);
    FixtureRespondent r2;
    r2.answers = {{1, choice(2)}, {2, choice(1)}, {3, ranks({2, 1, 3})}, {4, fields({"12", ""})}, {5, choice(1)},
                  {6, choice(2)}};
    b.addRespondent(r2);
    FixtureRespondent r3;
    r3.answers = {{1, choice(1)}, {2, choice(2)}};
    b.addRespondent(r3);
    b.addRespondent(FixtureRespondent{});
    return b;
}

// The survey opened and counted for one analysis (no output is connected).
struct CountedSurvey : analysis_testing::OpenSurvey {
    CountedSurvey() : OpenSurvey(reportSurvey()) {}
    tabulon::RunResult count(int16_t kind, std::vector<int16_t> questions, int16_t percentOfEligible = 0) {
        select(kind, std::move(questions));
        if (kind == tabulon::KindMultiField) {
            state.intervalStarts[1] = 0.0f;
            state.intervalWidths[1] = 10.0f;
            state.intervalCounts[1] = 2;
        }
        state.analysisOutput = tabulon::OutputPreview;
        state.percentOfEligible = percentOfEligible;
        return tabulon::runAnalysis(state);
    }
};

}  // namespace report_testing
