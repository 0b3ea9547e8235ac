#pragma once
// A temporary folder per test and a session opened on a fixture survey.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/question_reader.h"
#include "core/survey_session.h"
#include "core/tests/fake_host.h"
#include "testing/survey_builder.h"
#include "testing/temp_folder.h"

namespace core_test {

using TempDir = survey_testing::TempFolder;

// Opens the survey at `sdbPath` the way a program does: the three files, the header, the
// question tables and the working answers sized for its questions.
inline std::unique_ptr<core::SurveySession> openSession(FakeHost& host, const std::string& sdbPath,
                                                        core::Program program = core::Program::Tabulon) {
    auto s = std::make_unique<core::SurveySession>(host, program);
    core::openSurveyFiles(s->files, sdbPath);
    if (core::loadQuestion(*s, 0, true) != core::ReadStatus::Read) throw std::runtime_error("header");
    s->prepareForQuestions();
    if (core::loadQuestionTables(*s) != core::ReadStatus::Read) throw std::runtime_error(s->lastProblem);
    s->answers.lastRespondent = s->surveyHeader.respondentCount;
    return s;
}

}  // namespace core_test
