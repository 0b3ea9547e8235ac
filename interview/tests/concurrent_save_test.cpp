// Two stations (processes) interviewing on one survey at once: every response is stored under its
// own number with its own texts; nothing is lost or mixed.
#include <gtest/gtest.h>

#include <set>

#include "interview_fixture.h"
#include "testing/child_processes.h"

namespace vantrel_testing {
namespace {

constexpr int Stations = 2;
constexpr int InterviewsPerStation = 12;

class ConcurrentSaveTest : public InterviewTest {};

// One station's run in a child process: its own host and state, a number of interviews, each with
// an Other text that names the station and the interview. Returns the process's exit code.
int runStation(const std::string& path, int station) {
    forms::TestHost host;
    host.setVerifyOnDestruction(false);
    host.onModal<vantrel::formConfirm>([](vantrel::formConfirm& f) { f.buttonSaveAnswers.click(); }, true);
    host.onModal<vantrel::formThankyou>([](vantrel::formThankyou& f) { f.buttonOK.click(); }, true);
    // The test host's waits between tries take no time, so a station whose tries all meet the
    // other's lock is asked; its operator answers Retry, as one at a real station would.
    host.allowMsgBox("Error Message", "Access To File Denied!", forms::MsgResult::Retry);
    int failures = 0;
    {
        vantrel::Interview state(host);
        state.commandLine = path;
        state.formMain->show();
        for (int i = 0; i < InterviewsPerStation; ++i) {
            if (i > 0 && !state.formMain->buttonStartSurvey.click()) ++failures;
            vantrel::formMain& m = *state.formMain;
            if (!m.button(3).click()) ++failures;
            m.textBoxAnswerOther1.typeText("S" + std::to_string(station) + "-" + std::to_string(i));
            m.buttonNextQuestion.click();
            m.button(station == 0 ? 1 : 2).click();
            state.formMain->buttonNextQuestion.click();   // past the end: Finish, Save
            if (!state.responseSaved) ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}

TEST_F(ConcurrentSaveTest, TwoProcessesSavingAtOnceLoseNothing) {
    SurveyBuilder b;
    b.header().options.useLetterLabels = 1;
    b.header().options.allowPrintAnswers = 0;
    b.addQuestion(FixtureQuestion::singleChoice("q1", "Other?", answers(3), 20));
    b.addQuestion(FixtureQuestion::multipleChoice("q2", "Which?", answers(2)));
    const std::string path = write(b);

    ASSERT_NO_FATAL_FAILURE(
        survey_testing::runInChildProcesses(0, Stations, [&](int station) { return runStation(path, station); }));

    const auto s = survey_testing::readSurvey(path);
    const int total = Stations * InterviewsPerStation;
    ASSERT_EQ(s.header.respondentCount, total);
    ASSERT_EQ(s.rdb.size(), static_cast<std::size_t>(total) * (26u + 8u * 2u));
    std::set<std::string> others;
    for (int r = 1; r <= total; ++r) {
        const auto answered = s.respondent(r);
        const std::string other = answered.answers.at(1).otherText;
        ASSERT_EQ(other.size() >= 4, true) << "respondent " << r;
        const int station = other[1] - '0';
        EXPECT_EQ(answered.answers.at(1).choice, 3);
        EXPECT_EQ(answered.answers.at(2).chosen, std::vector<int>{station == 0 ? 1 : 2}) << other;
        others.insert(other);
    }
    EXPECT_EQ(others.size(), static_cast<std::size_t>(total));
}

}  // namespace
}  // namespace vantrel_testing
