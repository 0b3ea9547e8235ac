#pragma once
// The demo survey "Coffee Shop Visit": an instruction text and one question of each answer type
// (single choice, check all that apply, rating scale, slider, ranking, numeric fields,
// open-ended, dual scale). Writes the survey definition, the response file and the text store
// beside it, with as many made-up respondents as asked for: varied answers to every question,
// "Other" texts, open answers and comments, the same on every run.
#include <string>
#include <vector>

#include "core/formats/survey_definition.h"

namespace examples {

struct DemoQuestion {
    core::QuestionRecord record;
    std::string text;                       // the question text (also in the record's block)
};

core::SurveyHeader demoHeader(int questionCount);
std::vector<DemoQuestion> demoQuestions();

// The number of respondents the demo maker stores: enough for tables, charts and keyword lists
// to show something at once.
inline constexpr int DemoRespondentCount = 40;

// Writes <path> (".sdb"), its ".rdb" and ".tdb" with `respondents` respondents (none: an empty
// response file); replaces what is there. The survey definition is written last, so that its
// respondent count never names a record that is not there. Throws basic::BasicError when a file
// cannot be written.
void writeDemoSurvey(const std::string& sdbPath, int respondents = 0);

}  // namespace examples
