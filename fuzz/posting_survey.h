#pragma once
// The survey of every question type that the posting fuzz targets read their lines into, written
// into the scratch folder and opened once as the import opens it.
#include <string>

#include "core/dialogs/status.h"
#include "core/question_reader.h"
#include "core/survey_session.h"
#include "fuzz_support.h"
#include "tabulon/respondent-data/respondent_data_state.h"
#include "testing/survey_builder.h"

namespace fuzzing {

struct PostingSurvey {
    QuietHost host;
    core::SurveySession survey{host, core::Program::Tabulon};
    core::ProgressLink progress;
    core::DialogOwner owner;
    forms::FormRef<core::Status> status{host, progress, owner};
    tabulon::RespondentDataState state{survey, progress, status};

    // `comments`: the survey collects comments, so that a line's comment is read too.
    PostingSurvey(const std::string& name, bool comments) {
        survey_testing::SurveyBuilder b = survey_testing::SurveyBuilder::allTypes();
        const std::string path = b.write(scratchFolder(), name);
        core::openSurveyFiles(survey.files, path);
        core::loadQuestion(survey, 0, true);
        survey.prepareForQuestions();
        core::loadQuestionTables(survey);
        if (comments) survey.surveyHeader.surveyOptions.commentsEnabled = 1;
    }
};

}  // namespace fuzzing
