// Appends per second to one survey: from one process, then from eight processes at once, then to a
// survey of 2,000 questions. Checks afterwards that every respondent was stored exactly once with
// its own record and texts.
//
//   append_bench [appends for one process] [appends per process of the eight] [appends to 2,000 questions]
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "core/question_reader.h"
#include "core/respondent_store.h"
#include "platform/testing/test_host.h"
#include "testing/survey_builder.h"

namespace {

using Clock = std::chrono::steady_clock;
using survey_testing::FixtureRespondent;
using survey_testing::SurveyBuilder;

// The headless host, with real pauses between retries (other processes hold real locks) and every
// file-error question answered with Retry.
class BenchHost : public forms::TestHost {
public:
    BenchHost() {
        setMsgBoxScript([this](const forms::MsgBoxRecord&) -> std::optional<forms::MsgResult> {
            ++questions;
            return forms::MsgResult::Retry;
        });
    }
    void sleepMs(int ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
    int questions = 0;
};

std::unique_ptr<core::SurveySession> openSurvey(forms::Host& host, const std::string& path) {
    for (int tries = 0;; ++tries) {
        try {
            auto s = std::make_unique<core::SurveySession>(host, core::Program::Tabulon);
            core::openSurveyFiles(s->files, path);
            if (core::loadQuestion(*s, 0, true) != core::ReadStatus::Read) throw std::runtime_error("header");
            s->prepareForQuestions();
            if (core::loadQuestionTables(*s) != core::ReadStatus::Read) throw std::runtime_error(s->lastProblem);
            return s;
        } catch (const basic::BasicError&) {
            if (tries == 1000) throw;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
}

// The working answers of the fixture respondent `seed` (every question type, texts included).
void fill(core::SurveySession& s, int seed) {
    const FixtureRespondent r = SurveyBuilder::allTypesRespondent(seed);
    core::WorkingAnswers& w = s.answers;
    w.reset(s.tables.questionCount());
    w.respondentComment = r.comment;
    w.chosenAnswers[2] = r.answers.at(2).choice;
    w.verbatimTexts[2] = r.answers.at(2).otherText;
    w.choiceLists[3] = core::buildChoiceString(r.answers.at(3).chosen);
    w.verbatimTexts[3] = r.answers.at(3).otherText;
    w.chosenAnswers[4] = r.answers.at(4).choice;
    w.chosenAnswers[5] = r.answers.at(5).choice;
    w.verbatimTexts[6] = "2    1 ";
    w.verbatimTexts[6].resize(6, ' ');
    std::string fields;
    for (const auto& f : r.answers.at(7).fields) {
        std::string cell = f;
        cell.resize(6, ' ');
        fields += cell;
    }
    w.verbatimTexts[7] = fields;
    w.verbatimTexts[8] = r.answers.at(8).text;
    w.chosenAnswers[9] = core::packDualScale(r.answers.at(9).column1, r.answers.at(9).column2);
    w.verbatimTexts[9] = core::makeDualScaleOthers(r.answers.at(9).other1, r.answers.at(9).other2);
}

int appendMany(const std::string& path, int first, int count) {
    BenchHost host;
    host.setVerifyOnDestruction(false);
    auto s = openSurvey(host, path);
    for (int i = 0; i < count; ++i) {
        fill(*s, first + i);
        if (!core::appendRespondent(*s).stored) return 2;
    }
    return host.questions == 0 ? 0 : 4;
}

// Appends `count` respondents answering every question of a survey of single-choice questions.
int appendWide(const std::string& path, int count) {
    BenchHost host;
    host.setVerifyOnDestruction(false);
    auto s = openSurvey(host, path);
    const int n = s->tables.questionCount();
    for (int i = 0; i < count; ++i) {
        core::WorkingAnswers& w = s->answers;
        w.clearAnswers();   // as a program empties its answers between respondents
        for (int q = 1; q <= n; ++q) w.chosenAnswers[static_cast<std::size_t>(q)] = (i + q) % 5 + 1;
        if (!core::appendRespondent(*s).stored) return 2;
    }
    return host.questions == 0 ? 0 : 4;
}

// Every respondent stored once, intact, with readable texts. Returns the number of problems.
int check(const std::string& path, int expected) {
    const auto back = survey_testing::readSurvey(path);
    int problems = 0;
    if (back.header.respondentCount != expected) {
        std::printf("  header count %d, expected %d\n", back.header.respondentCount, expected);
        ++problems;
    }
    if (back.rdb.size() != static_cast<std::size_t>(expected) * 98u) {
        std::printf("  response file of %zu bytes, expected %d\n", back.rdb.size(), expected * 98);
        ++problems;
    }
    std::set<int> seeds;
    for (int r = 1; r <= back.header.respondentCount && problems < 10; ++r) {
        try {
            const auto got = back.respondent(r);
            const std::string& remark = got.answers.at(8).text;
            const int seed = std::atoi(remark.c_str() + std::string("Remark number ").size());
            const auto want = SurveyBuilder::allTypesRespondent(seed);
            if (!seeds.insert(seed).second || got.comment != want.comment ||
                got.answers.at(2) != want.answers.at(2) || got.answers.at(9) != want.answers.at(9)) {
                std::printf("  respondent %d is damaged or duplicated\n", r);
                ++problems;
            }
        } catch (const std::exception& e) {
            std::printf("  respondent %d unreadable: %s\n", r, e.what());
            ++problems;
        }
    }
    return problems;
}

}  // namespace

int main(int argc, char** argv) {
    const int single = argc > 1 ? std::atoi(argv[1]) : 20000;
    const int perProcess = argc > 2 ? std::atoi(argv[2]) : 2500;
    const int processes = 8;
    const auto folder = std::filesystem::temp_directory_path() / ("append_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    int failures = 0;

    {
        const std::string path = SurveyBuilder::allTypes().write(folder.string(), "One");
        const auto start = Clock::now();
        const int code = appendMany(path, 1, single);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        const int problems = check(path, single);
        std::printf("1 process : %d appends in %.3f s = %.0f appends/s (%s)\n", single, seconds, single / seconds,
                    code == 0 && problems == 0 ? "all stored once, intact" : "PROBLEMS");
        failures += code != 0 || problems != 0;
    }
    {
        const std::string path = SurveyBuilder::allTypes().write(folder.string(), "Eight");
        const auto start = Clock::now();
        std::vector<pid_t> children;
        for (int p = 0; p < processes; ++p) {
            const pid_t pid = fork();
            if (pid == 0) _exit(appendMany(path, (p + 1) * 1000000, perProcess));
            children.push_back(pid);
        }
        int badExits = 0;
        for (pid_t pid : children) {
            int status = 0;
            waitpid(pid, &status, 0);
            badExits += !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        const int total = processes * perProcess;
        const int problems = check(path, total);
        std::printf("%d processes: %d appends in %.3f s = %.0f appends/s in total (%s)\n", processes, total, seconds,
                    total / seconds, badExits == 0 && problems == 0 ? "all stored once, intact" : "PROBLEMS");
        failures += badExits != 0 || problems != 0;
    }
    {
        const int questions = 2000;
        const int wide = argc > 3 ? std::atoi(argv[3]) : 5000;
        SurveyBuilder b;
        for (int q = 1; q <= questions; ++q)
            b.addQuestion(survey_testing::FixtureQuestion::singleChoice(
                "Q" + std::to_string(q), "Which?", {{"A"}, {"B"}, {"C"}, {"D"}, {"E"}}));
        const std::string path = b.write(folder.string(), "Wide");
        const auto start = Clock::now();
        const int code = appendWide(path, wide);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        // Every record in place with its answers.
        const auto back = survey_testing::readSurvey(path);
        int problems = back.header.respondentCount != wide ||
                       back.rdb.size() != static_cast<std::size_t>(wide) * static_cast<std::size_t>(26 + 8 * questions);
        for (int r = 1; r <= wide && problems == 0; r += 997) {
            const auto got = back.respondent(r);
            for (int q = 1; q <= questions; q += 131)
                if (got.answers.at(q).choice != (r - 1 + q) % 5 + 1) ++problems;
        }
        std::printf("1 process, %d questions: %d appends in %.3f s = %.0f appends/s (%s)\n", questions, wide, seconds,
                    wide / seconds, code == 0 && problems == 0 ? "all stored once, intact" : "PROBLEMS");
        failures += code != 0 || problems != 0;
    }
    std::filesystem::remove_all(folder);
    return failures == 0 ? 0 : 1;
}
