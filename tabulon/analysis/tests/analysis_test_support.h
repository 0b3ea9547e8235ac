#pragma once
// A temporary survey opened the way the analysis program opens one, with an analysis state, the
// progress window and a host that lets a test act at every turn of the event loop.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "core/dialogs/status.h"
#include "core/question_reader.h"
#include "core/survey_session.h"
#include "platform/forms/forms.h"
#include "platform/testing/test_host.h"
#include "tabulon/analysis/analysis_state.h"
#include "testing/survey_builder.h"
#include "testing/temp_folder.h"

namespace analysis_testing {

using TempDir = survey_testing::TempFolder;

// A test host whose clock moves on by `msPerTick` each time it is read, so that a paced loop
// visits the event loop on every record (0: the clock stands still); `onDoEvents` acts in each.
class RoundHost : public forms::TestHost {
public:
    long long msPerTick = 1000;
    long long tickMs() override {
        advance(msPerTick);
        return forms::TestHost::tickMs();
    }
};

struct OpenSurvey {
    explicit OpenSurvey(const survey_testing::SurveyBuilder& builder) {
        const std::string path = builder.write(dir.path());
        core::openSurveyFiles(survey.files, path);
        if (core::loadQuestion(survey, 0, true) != core::ReadStatus::Read) throw std::runtime_error("header");
        survey.prepareForQuestions();
        if (core::loadQuestionTables(survey) != core::ReadStatus::Read) throw std::runtime_error(survey.lastProblem);
        survey.answers.lastRespondent = survey.surveyHeader.respondentCount;
        progress.setMainMenus = [this](int16_t show) { menuCalls.push_back(show); };
    }
    ~OpenSurvey() { survey.files.close(); }

    // Sets the selection and the kind as a set-up window leaves them.
    void select(int16_t kind, std::vector<int16_t> questions, int16_t source = 1) {
        state.analysisActive = 1;
        state.analysisKind = kind;
        survey.analysisSource = source;
        state.selectedQuestions.assign(std::max<std::size_t>(questions.size() + 1, 6), 0);
        for (std::size_t i = 0; i < questions.size(); ++i) state.selectedQuestions[i + 1] = questions[i];
        state.selectedCount = static_cast<int16_t>(questions.size());
        state.rowQuestionIndex = 1;
        state.columnQuestionIndex = questions.size() >= 2 ? 2 : 0;
        state.layerQuestionIndex = kind == 2 && questions.size() == 3 ? 3 : 0;
    }
    void setKeywords(std::vector<std::string> words) {
        state.keywords.assign(1, std::string());
        for (auto& w : words) state.keywords.push_back(w);
        state.keywordCount = static_cast<int16_t>(words.size());
    }

    TempDir dir;
    RoundHost host;
    core::SurveySession survey{host, core::Program::Tabulon};
    core::ProgressLink progress;
    core::DialogOwner owner;
    forms::FormRef<core::Status> Status{host, progress, owner};
    tabulon::AnalysisState state{survey, progress, Status};
    std::vector<int16_t> menuCalls;
};

}  // namespace analysis_testing
