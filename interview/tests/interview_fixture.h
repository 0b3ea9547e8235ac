#pragma once
// A test station of the interviewing program: a scripted host, a fresh Interview state, and a
// folder of its own for the surveys the tests build byte by byte.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "interview/form_comments.h"
#include "interview/form_confirm.h"
#include "interview/form_main.h"
#include "interview/form_resp_id.h"
#include "interview/form_thankyou.h"
#include "interview/interview.h"
#include "platform/testing/test_host.h"
#include "testing/survey_builder.h"

namespace vantrel_testing {

using survey_testing::FixtureAnswer;
using survey_testing::FixtureQuestion;
using survey_testing::SurveyBuilder;

// Answer texts "Answer 1" .. "Answer n", each with the given skip target (0 = none).
std::vector<FixtureAnswer> answers(int n, std::vector<int> skipTargets = {});

class InterviewTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the survey into the test's folder; returns the .sdb path.
    std::string write(const SurveyBuilder& builder, const std::string& baseName = "Poll");
    // A new station (the previous one is dropped) started with `commandLine`; the main window is
    // loaded and shown.
    vantrel::Interview& launch(const std::string& commandLine = {});
    // Creates a station without showing its window (to set hooks first).
    vantrel::Interview& create(const std::string& commandLine = {});
    void showMain();

    vantrel::formMain& main() { return *state->formMain; }
    int32_t chosen(int q) { return state->answers().chosenAnswers[static_cast<std::size_t>(q)]; }
    int shownQuestion() { return state->shownQuestion; }
    bool notAnswered() { return main().labelQuestionAnswered.visible(); }

    // The next End of Survey Options window is answered by one of its buttons.
    void answerConfirm(vantrel::EndChoice choice);
    // Every thank-you window is closed with OK.
    void closeThankYouAlways();
    // Next Question until the End of Survey Options window comes, which is answered `choice`.
    void finishWith(vantrel::EndChoice choice);

    std::string folder;
    std::string programFolder;
    forms::TestHost host;
    std::unique_ptr<vantrel::Interview> state;
};

// A 1 × 1 picture file.
void writeTinyBmp(const std::string& path);

}  // namespace vantrel_testing
