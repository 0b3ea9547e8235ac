#pragma once
// What the targets that store into a survey (the TAB import, merges) or read postings into one
// share: the survey of every question type with one respondent, written afresh for every input so
// that no input sees another's writes and opened as the analysis program opens it, the survey the
// posting targets read into, and the analysis program's state around an import. Header only: it
// needs libraries that not every target links.
#include <string>

#include "core/dialogs/status.h"
#include "core/question_reader.h"
#include "core/survey_session.h"
#include "fuzz_support.h"
#include "tabulon/respondent-data/respondent_data_state.h"
#include "testing/survey_builder.h"

namespace fuzzing {

struct PristineSurvey {
    std::string sdb, rdb, tdb;
};

inline const PristineSurvey& pristineSurvey() {
    static const PristineSurvey survey = [] {
        survey_testing::SurveyBuilder b = survey_testing::SurveyBuilder::allTypes();
        b.header().accessCode.clear();
        b.addRespondent(survey_testing::SurveyBuilder::allTypesRespondent(1));
        const std::string path = b.write(scratchFolder(), "Pristine");
        return PristineSurvey{survey_testing::readFileBytes(path),
                              survey_testing::readFileBytes(core::siblingPath(path, ".rdb")),
                              survey_testing::readFileBytes(core::siblingPath(path, ".tdb"))};
    }();
    return survey;
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
    writeBytes(path, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// Writes the pristine survey as <scratch folder>/<base>.sdb, .rdb and .tdb; answers the .sdb path.
inline std::string writePristineSurvey(const std::string& base) {
    const std::string sdbPath = scratchFolder() + "/" + base + ".sdb";
    writeBytes(sdbPath, pristineSurvey().sdb);
    writeBytes(core::siblingPath(sdbPath, ".rdb"), pristineSurvey().rdb);
    writeBytes(core::siblingPath(sdbPath, ".tdb"), pristineSurvey().tdb);
    return sdbPath;
}

// Opens the survey and reads its questions as the analysis program does; false when a read
// fails. Throws basic::BasicError when a file cannot be opened.
inline bool openForAnalysis(core::SurveySession& survey, const std::string& sdbPath) {
    core::openSurveyFiles(survey.files, sdbPath);
    if (core::loadQuestion(survey, 0, true) != core::ReadStatus::Read) return false;
    survey.prepareForQuestions();
    if (core::loadQuestionTables(survey) != core::ReadStatus::Read) return false;
    survey.answers.lastRespondent = survey.surveyHeader.respondentCount;
    return true;
}

// The analysis program's state for an import or a merge: the survey, the progress window and the
// import state, answering every box as a user who goes ahead.
struct ImportState {
    QuietHost host;
    core::SurveySession survey{host, core::Program::Tabulon};
    core::ProgressLink progress;
    core::DialogOwner owner;
    forms::FormRef<core::Status> status{host, progress, owner};
    tabulon::RespondentDataState state{survey, progress, status};
};

// The survey of every question type, without respondents, that the posting targets read their
// lines into: written once into the scratch folder and opened as the import opens it.
// `comments`: the survey collects comments, so that a line's comment is read too.
struct PostingSurvey : ImportState {
    PostingSurvey(const std::string& name, bool comments) {
        openForAnalysis(survey, survey_testing::SurveyBuilder::allTypes().write(scratchFolder(), name));
        if (comments) survey.surveyHeader.surveyOptions.commentsEnabled = 1;
    }
};

}  // namespace fuzzing
