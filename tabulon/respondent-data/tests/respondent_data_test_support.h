#pragma once
// A temporary survey opened the way the analysis program opens one, with the respondent-data
// state, the progress window and a record of the bad-record reports shown.
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/dialogs/status.h"
#include "core/question_reader.h"
#include "core/survey_session.h"
#include "platform/forms/forms.h"
#include "platform/testing/test_host.h"
#include "tabulon/respondent-data/respondent_data_state.h"
#include "testing/survey_builder.h"
#include "testing/temp_folder.h"

namespace rdata_testing {

using TempDir = survey_testing::TempFolder;

struct Report {
    std::string caption, text;
};

struct OpenSurvey {
    explicit OpenSurvey(const survey_testing::SurveyBuilder& builder, const std::string& base = "Poll") {
        path = builder.write(dir.path(), base);
        core::openSurveyFiles(survey.files, path);
        if (core::loadQuestion(survey, 0, true) != core::ReadStatus::Read) throw std::runtime_error("header");
        survey.prepareForQuestions();
        if (core::loadQuestionTables(survey) != core::ReadStatus::Read) throw std::runtime_error(survey.lastProblem);
        survey.answers.lastRespondent = survey.surveyHeader.respondentCount;
        progress.setMainMenus = [this](int16_t show) { menuCalls.push_back(show); };
        state.windows.showBadRecordReport = [this](const std::string& caption, const std::string& text) {
            reports.push_back({caption, text});
        };
        state.windows.endAnalysis = [this] { ++analysisEnded; };
        state.exportToRespondent = survey.surveyHeader.respondentCount;
        state.toQuestion = survey.surveyHeader.questionCount;
    }
    ~OpenSurvey() {
        state.closeImportFiles();
        survey.files.close();
    }
    std::string file(const std::string& name) const { return dir.path() + "/" + name; }

    TempDir dir;
    std::string path;
    forms::TestHost host;
    core::SurveySession survey{host, core::Program::Tabulon};
    core::ProgressLink progress;
    core::DialogOwner owner;
    forms::FormRef<core::Status> Status{host, progress, owner};
    tabulon::RespondentDataState state{survey, progress, Status};
    std::vector<int16_t> menuCalls;
    std::vector<Report> reports;
    int analysisEnded = 0;
};

// Lines of a CR LF text file (the last line end does not start another line).
inline std::vector<std::string> crlfLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(start));
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

}  // namespace rdata_testing
