// Appends per second to one survey: from one process, then from eight processes at once, then to a
// survey of 2,000 questions. Checks afterwards that every respondent was stored exactly once with
// its own record and texts, and reports for every run what it appended and how often it was asked
// to try a locked record or a file again (answered as an operator would, so that it goes on).
//
//   append_bench [appends for one process] [appends per process of the eight] [appends to 2,000 questions]
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_operator.h"
#include "core/question_reader.h"
#include "core/respondent_store.h"
#include "testing/survey_builder.h"

namespace {

using Clock = std::chrono::steady_clock;
using survey_testing::FixtureRespondent;
using survey_testing::SurveyBuilder;

using bench::BenchHost;
using bench::RunReport;

// Each try builds a new session and runs the whole opening sequence. Only a BasicError is tried
// again, after a pause of 1 ms; the 1001st in a row is passed on to the caller. The runtime_error
// thrown for an unsuccessful read is no BasicError, so it leaves at once.
std::unique_ptr<core::SurveySession> openSurvey(forms::Host& host, const std::string& path) {
    for (int tries = 0;; ++tries) {
        try {
            // Made inside the try, so a failed attempt destroys its session before the pause and
            // the next one starts with nothing half opened.
            auto s = std::make_unique<core::SurveySession>(host, core::Program::Tabulon);
            core::openSurveyFiles(s->files, path);
            if (core::loadQuestion(*s, 0, true) != core::ReadStatus::Read) throw std::runtime_error(s->lastProblem);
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
    // The seed alone decides the answers, so check() can build the same respondent again from the
    // seed it finds in the stored text of question 8.
    const FixtureRespondent r = SurveyBuilder::allTypesRespondent(seed);
    core::WorkingAnswers& w = s.answers;
    // Comes first: the lines below write into slots by question number, which must be there for
    // the survey's question count.
    w.reset(s.tables.questionCount());
    w.respondentComment = r.comment;
    w.chosenAnswers[2] = r.answers.at(2).choice;
    w.verbatimTexts[2] = r.answers.at(2).otherText;
    w.choiceLists[3] = core::buildChoiceString(r.answers.at(3).chosen);
    w.verbatimTexts[3] = r.answers.at(3).otherText;
    w.chosenAnswers[4] = r.answers.at(4).choice;
    w.chosenAnswers[5] = r.answers.at(5).choice;
    // The same text for every seed. The resize drops the trailing blank, which leaves exactly six
    // characters.
    w.verbatimTexts[6] = "2    1 ";
    w.verbatimTexts[6].resize(6, ' ');
    std::string fields;
    for (const auto& f : r.answers.at(7).fields) {
        // Works on a copy, padded with blanks or cut to six characters, so that field k (from 0)
        // starts at offset 6 * k of the joined text: "12" takes up "12" and four blanks.
        std::string cell = f;
        cell.resize(6, ' ');
        fields += cell;
    }
    w.verbatimTexts[7] = fields;
    w.verbatimTexts[8] = r.answers.at(8).text;
    // Both columns' choices share the one answer number of question 9, and their two other-texts
    // share its one verbatim text.
    w.chosenAnswers[9] = core::packDualScale(r.answers.at(9).column1, r.answers.at(9).column2);
    w.verbatimTexts[9] = core::makeDualScaleOthers(r.answers.at(9).other1, r.answers.at(9).other2);
}

// Throws when a respondent was not stored: the run cannot go on.
void appendOne(core::SurveySession& s, RunReport& report) {
    // The count goes up only after a successful store, so report.appended is the number stored so
    // far even when this throws, and the message names the respondent after it.
    if (!core::appendRespondent(s).stored)
        throw std::runtime_error("respondent " + std::to_string(report.appended + 1) + " of the run was not stored" +
                                 (s.lastProblem.empty() ? std::string() : ": " + s.lastProblem));
    ++report.appended;
}

// Stores the seeds first to first + count - 1 through a single session, so the survey is opened
// once and not for each respondent.
void appendMany(const std::string& path, int first, int count, RunReport& report) {
    // Declared before the session, which uses it, and so destroyed after it. It counts boxes
    // straight into the report, which may lie in shared memory.
    BenchHost host(report.boxes);
    host.setVerifyOnDestruction(false);
    auto s = openSurvey(host, path);
    for (int i = 0; i < count; ++i) {
        fill(*s, first + i);
        appendOne(*s, report);
    }
}

// Appends `count` respondents answering every question of a survey of single-choice questions.
void appendWide(const std::string& path, int count, RunReport& report) {
    BenchHost host(report.boxes);
    host.setVerifyOnDestruction(false);
    auto s = openSurvey(host, path);
    const int n = s->tables.questionCount();
    for (int i = 0; i < count; ++i) {
        core::WorkingAnswers& w = s->answers;
        w.clearAnswers();   // as a program empties its answers between respondents
        // Gives a choice from 1 to 5 that shifts with respondent and question: for i = 0, question
        // 1 gets 2, question 4 gets 5 and question 5 gets 1. The wide run in runAll works out the
        // same formula with i = r - 1, so the two must change together.
        for (int q = 1; q <= n; ++q) w.chosenAnswers[static_cast<std::size_t>(q)] = (i + q) % 5 + 1;
        appendOne(*s, report);
    }
}

// The reports of the child processes, in memory they share with the parent, so that what a child
// did is known however it ended.
class SharedReports {
public:
    explicit SharedReports(int count) : count_(count) {
        // A shared anonymous mapping stays common to parent and children across fork(), where
        // ordinary memory would become a private copy. The object must therefore be made before
        // the first fork.
        void* p = mmap(nullptr, bytes(), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) throw std::runtime_error("no shared memory for the reports of the processes");
        reports_ = static_cast<RunReport*>(p);
        // Builds each report in place to give its fields their starting values. No destructor call
        // matches it, as a RunReport is plain data and unmapping is enough.
        for (int i = 0; i < count; ++i) new (&reports_[i]) RunReport();
    }
    ~SharedReports() { munmap(reports_, bytes()); }
    // A copy would unmap the same memory a second time.
    SharedReports(const SharedReports&) = delete;
    SharedReports& operator=(const SharedReports&) = delete;
    RunReport& operator[](int i) { return reports_[i]; }

private:
    // Uses count_, which the initializer list sets before the constructor's body first calls this;
    // munmap needs the same length as mmap.
    std::size_t bytes() const { return sizeof(RunReport) * static_cast<std::size_t>(count_); }
    int count_;
    RunReport* reports_ = nullptr;
};

// How a child process ended, when not by returning 0.
std::string endOf(int status) {
    // Expects a status filled in by waitpid. An exit code of 1 gives "; exit code 1", and 0 gives
    // an empty text that adds nothing to the line.
    if (WIFEXITED(status)) return WEXITSTATUS(status) == 0 ? "" : "; exit code " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return "; killed by signal " + std::to_string(WTERMSIG(status));
    return "; ended in an unknown way";
}

// Every respondent stored once, intact, with readable texts. Returns the number of problems.
int check(const std::string& path, int expected) {
    const auto back = survey_testing::readSurvey(path);
    int problems = 0;
    if (back.header.respondentCount != expected) {
        std::printf("  header count %d, expected %d\n", back.header.respondentCount, expected);
        ++problems;
    }
    // Each record of this survey takes 98 bytes, so 20,000 respondents make a file of 1,960,000
    // bytes.
    if (back.rdb.size() != static_cast<std::size_t>(expected) * 98u) {
        std::printf("  response file of %zu bytes, expected %d\n", back.rdb.size(), expected * 98);
        ++problems;
    }
    std::set<int> seeds;
    // Goes by the count in the header, which may differ from `expected`, and stops at ten problems
    // so that a badly damaged survey does not flood the output.
    for (int r = 1; r <= back.header.respondentCount && problems < 10; ++r) {
        try {
            const auto got = back.respondent(r);
            // This text carries the seed, so a record is matched by what it holds and not by its
            // position. Processes that append at the same time may interleave in any order.
            const std::string& remark = got.answers.at(8).text;
            const int seed = std::atoi(remark.c_str() + std::string("Remark number ").size());
            const auto want = SurveyBuilder::allTypesRespondent(seed);
            // The insert stands first so that the seed is noted whatever the comparisons say; it
            // fails when an earlier record had the same seed.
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

// The three runs; answers the number of runs with problems.
int runAll(int single, int perProcess, int wide, const std::filesystem::path& folder) {
    const int processes = 8;
    int failures = 0;
    {
        const std::string path = SurveyBuilder::allTypes().write(folder.string(), "One");
        RunReport report;
        const auto start = Clock::now();
        // The result is not needed here, because runClean() looks at report.finished. The time
        // measured includes opening the survey.
        bench::runGuarded(report, [&] { appendMany(path, 1, single, report); });
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        // Checked against what the run says it stored, not what was asked for, so a run that
        // stopped early still has its records examined. The shortfall itself is caught by
        // runClean().
        const int problems = check(path, report.appended);
        const bool clean = bench::runClean(report, single) && problems == 0;
        std::printf("1 process : %d appends in %.3f s = %.0f appends/s (%s)\n", report.appended, seconds,
                    report.appended / seconds, clean ? "all stored once, intact" : "PROBLEMS");
        std::printf("  %s\n", bench::describeRun(report, single).c_str());
        failures += !clean;
    }
    {
        const std::string path = SurveyBuilder::allTypes().write(folder.string(), "Eight");
        SharedReports reports(processes);
        std::fflush(stdout);   // what is printed so far is not printed again by the children
        const auto start = Clock::now();
        std::vector<pid_t> children;
        for (int p = 0; p < processes; ++p) {
            const pid_t pid = fork();
            if (pid == 0) {
                RunReport& report = reports[p];
                // Each process has its own range of seeds: the first starts at 1,000,000 and the
                // eighth at 8,000,000. They stay apart as long as no process appends more than a
                // million, and check() relies on that to find duplicates.
                bench::runGuarded(report, [&] { appendMany(path, (p + 1) * 1000000, perProcess, report); });
                // Leaves without unwinding into the parent's code, so a child neither starts
                // further children nor removes the folder the others are using.
                _exit(bench::runClean(report, perProcess) ? 0 : 1);
            }
            if (pid < 0) std::printf("  process %d could not be started\n", p + 1);
            // A failed fork is entered too, as a negative number, to keep the index equal to the
            // process number for `reports` and `statuses`.
            children.push_back(pid);
        }
        std::vector<int> statuses(children.size(), 0);
        bool allClean = true;
        for (std::size_t i = 0; i < children.size(); ++i) {
            // The test for a negative number must come first: waitpid(-1) would wait for any child
            // and take the status that belongs to another.
            if (children[i] < 0 || waitpid(children[i], &statuses[i], 0) != children[i]) {
                allClean = false;
                continue;
            }
            allClean = allClean && WIFEXITED(statuses[i]) && WEXITSTATUS(statuses[i]) == 0;
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        int appended = 0;
        // Read only after the waits, when the children that started have ended and their counts no
        // longer change.
        for (int p = 0; p < processes; ++p) appended += reports[p].appended;
        const int problems = check(path, appended);
        const bool clean = allClean && problems == 0;
        std::printf("%d processes: %d appends in %.3f s = %.0f appends/s in total (%s)\n", processes, appended,
                    seconds, appended / seconds, clean ? "all stored once, intact" : "PROBLEMS");
        for (int p = 0; p < processes; ++p) {
            const std::string ended = children[static_cast<std::size_t>(p)] < 0
                                          ? "; never started"
                                          : endOf(statuses[static_cast<std::size_t>(p)]);
            std::printf("  process %d: %s%s\n", p + 1, bench::describeRun(reports[p], perProcess).c_str(),
                        ended.c_str());
        }
        failures += !clean;
    }
    {
        const int questions = 2000;
        SurveyBuilder b;
        for (int q = 1; q <= questions; ++q)
            b.addQuestion(survey_testing::FixtureQuestion::singleChoice(
                "Q" + std::to_string(q), "Which?", {{"A"}, {"B"}, {"C"}, {"D"}, {"E"}}));
        const std::string path = b.write(folder.string(), "Wide");
        RunReport report;
        const auto start = Clock::now();
        bench::runGuarded(report, [&] { appendWide(path, wide, report); });
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        // Every record in place with its answers.
        const int stored = report.appended;
        const auto back = survey_testing::readSurvey(path);
        // A record here takes 26 bytes and 8 for each question: 16,026 bytes for 2,000 questions.
        // A wrong count or size counts as one problem and skips the samples below.
        int problems = back.header.respondentCount != stored ||
                       back.rdb.size() != static_cast<std::size_t>(stored) * static_cast<std::size_t>(26 + 8 * questions);
        // A sample keeps this short: with 5,000 stored it reads respondents 1, 998, 1995 and so on
        // to 4986, and 16 questions of each. It ends after the first respondent with a wrong
        // answer.
        for (int r = 1; r <= stored && problems == 0; r += 997) {
            const auto got = back.respondent(r);
            for (int q = 1; q <= questions; q += 131)
                if (got.answers.at(q).choice != (r - 1 + q) % 5 + 1) ++problems;
        }
        const bool clean = bench::runClean(report, wide) && problems == 0;
        std::printf("1 process, %d questions: %d appends in %.3f s = %.0f appends/s (%s)\n", questions, stored,
                    seconds, stored / seconds, clean ? "all stored once, intact" : "PROBLEMS");
        std::printf("  %s\n", bench::describeRun(report, wide).c_str());
        failures += !clean;
    }
    return failures;
}

}  // namespace

int main(int argc, char** argv) {
    const int single = argc > 1 ? std::atoi(argv[1]) : 20000;
    const int perProcess = argc > 2 ? std::atoi(argv[2]) : 2500;
    const int wide = argc > 3 ? std::atoi(argv[3]) : 5000;
    // The process id keeps benches that run at the same time out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("append_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    int failures = 0;
    // An exception from a run's own work ends in runGuarded(); what arrives here comes from making
    // or reading back a survey, and the runs after it are left out.
    try {
        failures = runAll(single, perProcess, wide, folder);
    } catch (const std::exception& e) {
        // The checks themselves failed (a survey that cannot be read back).
        std::printf("PROBLEMS: the bench stopped: %s\n", e.what());
        failures = 1;
    }
    std::error_code ignored;
    // With an error code this reports failure without throwing, so a folder that cannot be removed
    // does not change the exit code.
    std::filesystem::remove_all(folder, ignored);
    return failures == 0 ? 0 : 1;
}
