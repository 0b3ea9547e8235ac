#pragma once
// A temporary folder per test, a designer on a scripted host, and a survey opened the way the
// record layer expects it (survey definition open shared).
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "platform/files/files.h"
#include "platform/testing/test_host.h"
#include "quillmark/store/designer.h"
#include "testing/survey_builder.h"
#include "testing/temp_folder.h"

namespace quillmark_test {

using TempDir = survey_testing::TempFolder;

inline bool fileExists(const std::string& path) { return std::filesystem::exists(path); }

// Host first, designer after it, so that the designer goes first.
struct StoreFixture : ::testing::Test {
    forms::TestHost host;
    quillmark::Designer designer{host};
    TempDir dir;

    StoreFixture() { designer.programFolder = "/opt/quillmark"; }
    ~StoreFixture() override { files::clearInjectedFailures(); }

    // Opens the survey definition for the record layer without the open command.
    void openForRecords(const std::string& sdbPath) {
        designer.sdbPath = sdbPath;
        designer.files.sdb.open(sdbPath, 2048, files::Share::Shared);
    }

    // A survey of three single-choice questions with skip targets, and `respondents` responses
    // whose numbers say where they came from (value 100 r + q, text reference 1000 r + q).
    std::string threeQuestionSurvey(int respondents, const std::string& base = "Poll") {
        return threeQuestions(respondents).write(dir.path(), base);
    }
    static survey_testing::SurveyBuilder threeQuestions(int respondents) {
        survey_testing::SurveyBuilder b;
        for (int q = 1; q <= 3; ++q)
            b.addQuestion(survey_testing::FixtureQuestion::singleChoice(
                "Q" + std::to_string(q), "Question " + std::to_string(q), {{"Yes", q + 1}, {"No", 0}}));
        for (int r = 1; r <= respondents; ++r) {
            survey_testing::FixtureRespondent resp;
            resp.stamp = "0" + std::to_string(r) + "-02-2024 10:11:12 ";
            resp.rawCommentPosition = 161 + r;
            resp.rawCommentLength = static_cast<int16_t>(r);
            for (int q = 1; q <= 3; ++q) {
                resp.rawValues[q] = 100 * r + q;
                resp.rawTextRefs[q] = 1000 * r + q;
            }
            b.addRespondent(resp);
        }
        return b;
    }
};

}  // namespace quillmark_test
