#pragma once
// A temporary survey opened the way the analysis program opens one, with the respondent-data
// state, the progress window and a record of the bad-record reports shown.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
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

// Runs `work` in a child process whose address space may grow by at most `headroom` bytes beyond
// what it holds when it starts. Answers the child's answer of `work`, 99 when it ran out of memory,
// and -1 when it ended otherwise.
inline int runWithMemoryHeadroom(std::size_t headroom, const std::function<int()>& work) {
    const pid_t child = ::fork();
    if (child == 0) {
        std::size_t kilobytes = 0;
        std::ifstream status("/proc/self/status");
        for (std::string word; status >> word;)
            if (word == "VmSize:") status >> kilobytes;
        const rlimit limit{kilobytes * 1024 + headroom, kilobytes * 1024 + headroom};
        int code = 98;
        if (kilobytes > 0 && ::setrlimit(RLIMIT_AS, &limit) == 0) {
            try {
                code = work();
            } catch (const std::bad_alloc&) {
                code = 99;
            }
        }
        ::_exit(code);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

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
