#pragma once
// The demo survey "Coffee Shop Visit": an instruction text and one question of each answer type
// (single choice, check all that apply, rating scale, slider, ranking, numeric fields,
// open-ended, dual scale). Writes the survey definition, an empty response file and a new text
// store beside it.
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

// Writes <path> (".sdb"), its ".rdb" (empty) and ".tdb"; replaces what is there. Throws
// basic::BasicError when a file cannot be written.
void writeDemoSurvey(const std::string& sdbPath);

}  // namespace examples
