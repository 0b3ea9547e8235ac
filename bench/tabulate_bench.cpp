// Time of a frequency run of every question against the time of reading the response file once,
// and against PSPP's FREQUENCIES on the same answers when pspp is installed.
//
//   tabulate_bench [respondents (1000000)] [questions (50)] [folder (a temporary one)] [threads (0)]
//
// The single-choice run is timed twice over: as the first run of a fresh process (the one a user
// meets after opening a survey; the median of five processes, each started anew, against the
// median of five reads of the response file, each by a process started anew, taken in turns) and
// as the best of three rounds in this process.
//
// A folder named on the command line is kept, and the surveys found in it are used again.
// `threads` is the number of threads a run counts on (0: as many as the program takes).
// Writes two surveys of single-choice and multiple-choice questions with five answers each,
// runs a frequency analysis of every question over each, checks the counts against the values
// written and prints the times and their ratios.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/dialogs/status.h"
#include "core/formats/response_file.h"
#include "core/question_reader.h"
#include "core/survey_session.h"
#include "platform/testing/test_host.h"
#include "tabulon/analysis/analysis_run.h"
#include "tabulon/analysis/analysis_state.h"
#include "testing/survey_builder.h"

namespace {

using Clock = std::chrono::steady_clock;
using survey_testing::FixtureQuestion;
using survey_testing::SurveyBuilder;

constexpr int Answers = 5;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The answer of respondent r to question q: 0 (unanswered) .. Answers, spread evenly.
int answerOf(long long r, int q) {
    const uint64_t x = static_cast<uint64_t>(r) * 2654435761u + static_cast<uint64_t>(q) * 40503u;
    return static_cast<int>((x >> 7) % (Answers + 1));
}

// The answers chosen by respondent r at multiple-choice question q: a bit set of 1..Answers.
unsigned choicesOf(long long r, int q) {
    const uint64_t x = static_cast<uint64_t>(r) * 11400714819323198485ull + static_cast<uint64_t>(q) * 2246822519u;
    return static_cast<unsigned>((x >> 29) & ((1u << Answers) - 1)) << 1;
}

void putInt32(std::string& out, std::size_t at, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) out[at + static_cast<std::size_t>(i)] = static_cast<char>((u >> (8 * i)) & 0xFF);
}

// Writes the survey definition, then the respondents straight into the response file and text
// store (the storing path would take minutes for a million respondents), then the count.
std::string writeSurvey(const std::string& folder, const std::string& name, long long respondents, int questions,
                        bool multiple, bool reuse) {
    const std::string kept = folder + "/" + name + ".sdb";
    if (reuse && std::filesystem::exists(kept) &&
        std::filesystem::file_size(folder + "/" + name + ".rdb") ==
            static_cast<std::uintmax_t>(respondents) * static_cast<std::uintmax_t>(core::responseRecordLength(questions)))
        return kept;
    SurveyBuilder b;
    std::vector<survey_testing::FixtureAnswer> labels;
    for (int a = 1; a <= Answers; ++a) labels.push_back({"Answer " + std::to_string(a)});
    for (int q = 1; q <= questions; ++q) {
        const std::string keyword = "Q" + std::to_string(q);
        b.addQuestion(multiple ? FixtureQuestion::multipleChoice(keyword, "Which?", labels)
                               : FixtureQuestion::singleChoice(keyword, "Which?", labels));
    }
    const std::string path = b.write(folder, name);
    const std::string base = path.substr(0, path.size() - 4);

    const int32_t length = core::responseRecordLength(questions);
    std::ofstream rdb(base + ".rdb", std::ios::binary | std::ios::trunc);
    std::ofstream tdb(base + ".tdb", std::ios::binary | std::ios::app);
    long long tdbLength = static_cast<long long>(std::filesystem::file_size(base + ".tdb"));
    std::string record(static_cast<std::size_t>(length), '\0');
    std::string block, texts;
    const std::string stamp = "12-16-2026 12:00:00 ";
    for (long long r = 1; r <= respondents; ++r) {
        record.replace(0, stamp.size(), stamp);
        for (int q = 1; q <= questions; ++q) {
            int32_t value = 0;
            if (!multiple) {
                value = answerOf(r, q);
            } else if (const unsigned set = choicesOf(r, q); set != 0) {
                std::vector<int> chosen;
                for (int a = 1; a <= Answers; ++a)
                    if (set & (1u << a)) chosen.push_back(a);
                std::string text = core::buildChoiceString(chosen) + std::string(1, core::SegmentEnd);
                value = static_cast<int32_t>(tdbLength + 1 + static_cast<long long>(texts.size()));
                texts += core::swapNibbles(text);
            }
            putInt32(record, static_cast<std::size_t>(core::ResponseRecordFixedLength + 4 * (q - 1)), value);
        }
        block += record;
        if (block.size() > (1u << 20) || r == respondents) {
            rdb.write(block.data(), static_cast<std::streamsize>(block.size()));
            tdb.write(texts.data(), static_cast<std::streamsize>(texts.size()));
            tdbLength += static_cast<long long>(texts.size());
            block.clear();
            texts.clear();
        }
    }
    rdb.close();
    tdb.close();

    std::fstream sdb(path, std::ios::binary | std::ios::in | std::ios::out);
    std::string header(2048, '\0');
    sdb.read(header.data(), 2048);
    core::SurveyHeader h = core::SurveyHeader::decode(header);
    h.respondentCount = static_cast<int32_t>(respondents);
    header = h.encode();
    sdb.seekp(0);
    sdb.write(header.data(), 2048);
    return path;
}

// Reads the whole response file in blocks of 1 MiB, as cat reads a file: into one buffer that
// starts a page (the kernel's copy into a buffer a few bytes past a page runs several times
// slower on some processors). The sum keeps the reads from being dropped.
double timeRawRead(const std::string& rdbPath) {
    constexpr std::size_t Block = std::size_t{1} << 20;
    const std::unique_ptr<char, void (*)(char*)> buffer(
        static_cast<char*>(::operator new(Block, std::align_val_t{4096})),
        [](char* p) { ::operator delete(p, std::align_val_t{4096}); });
    unsigned long long sum = 0;
    const auto start = Clock::now();
    const int fd = ::open(rdbPath.c_str(), O_RDONLY);
    if (fd < 0) throw std::runtime_error("cannot open " + rdbPath);
    for (ssize_t n; (n = ::read(fd, buffer.get(), Block)) > 0;) sum += static_cast<unsigned char>(buffer.get()[n - 1]);
    ::close(fd);
    const double seconds = secondsSince(start);
    if (sum == 1) std::printf(" ");
    return seconds;
}

struct RunTimes {
    double seconds = 0;
    bool countsRight = false;
};

// A frequency run of every question, counted as the analysis program counts, checked against the
// answers written.
RunTimes timeFrequencyRun(const std::string& path, long long respondents, int questions, bool multiple, int threads) {
    forms::TestHost host;
    host.setVerifyOnDestruction(false);
    core::SurveySession survey(host, core::Program::Tabulon);
    core::openSurveyFiles(survey.files, path);
    if (core::loadQuestion(survey, 0, true) != core::ReadStatus::Read) throw std::runtime_error("header");
    survey.prepareForQuestions();
    if (core::loadQuestionTables(survey) != core::ReadStatus::Read) throw std::runtime_error(survey.lastProblem);
    survey.answers.lastRespondent = survey.surveyHeader.respondentCount;

    core::ProgressLink progress;
    progress.setMainMenus = [](int16_t) {};
    core::DialogOwner owner;
    forms::FormRef<core::Status> status{host, progress, owner};
    tabulon::AnalysisState state{survey, progress, status};
    state.analysisActive = 1;
    state.analysisKind = tabulon::KindFrequency;
    state.analysisOutput = tabulon::OutputPreview;
    state.selectedQuestions.assign(static_cast<std::size_t>(questions) + 1, 0);
    for (int q = 1; q <= questions; ++q) state.selectedQuestions[static_cast<std::size_t>(q)] = static_cast<int16_t>(q);
    state.selectedCount = static_cast<int16_t>(questions);
    state.rowQuestionIndex = 1;
    state.pass.threads = threads;

    const auto start = Clock::now();
    const tabulon::RunResult result = tabulon::runAnalysis(state);
    RunTimes t;
    t.seconds = secondsSince(start);
    survey.files.close();
    if (result != tabulon::RunResult::Completed) return t;

    // The expected counts, from the same formulas that wrote the answers.
    std::vector<long long> expected(static_cast<std::size_t>(questions + 1) * (Answers + 1), 0);
    for (long long r = 1; r <= respondents; ++r)
        for (int q = 1; q <= questions; ++q) {
            const std::size_t row = static_cast<std::size_t>(q) * (Answers + 1);
            if (multiple) {
                const unsigned set = choicesOf(r, q);
                for (int a = 1; a <= Answers; ++a)
                    if (set & (1u << a)) ++expected[row + static_cast<std::size_t>(a)];
            } else if (const int a = answerOf(r, q); a != 0) {
                ++expected[row + static_cast<std::size_t>(a)];
            }
        }
    t.countsRight = state.crossCounts.at(0, 0, 0) == respondents;
    for (int q = 1; q <= questions && t.countsRight; ++q)
        for (int a = 1; a <= Answers; ++a)
            if (state.crossCounts.at(0, q, a) !=
                expected[static_cast<std::size_t>(q) * (Answers + 1) + static_cast<std::size_t>(a)]) {
                std::printf("  question %d answer %d: counted %lld, written %lld\n", q, a,
                            static_cast<long long>(state.crossCounts.at(0, q, a)),
                            expected[static_cast<std::size_t>(q) * (Answers + 1) + static_cast<std::size_t>(a)]);
                t.countsRight = false;
                break;
            }
    return t;
}

constexpr const char* OneRunOption = "--one-run";
constexpr const char* OneReadOption = "--one-read";
constexpr int FreshProcesses = 5;

// What this program started anew prints: the seconds of one run (OneRunOption) or of one read of
// the response file (OneReadOption); -1 when it fails or counts wrong.
double timeInFreshProcess(const std::string& option, const std::string& path, long long respondents, int questions,
                          int threads) {
    const std::string command = "'" + std::filesystem::read_symlink("/proc/self/exe").string() + "' " + option +
                                " '" + path + "' " + std::to_string(respondents) + " " + std::to_string(questions) +
                                " " + std::to_string(threads);
    FILE* child = popen(command.c_str(), "r");
    if (!child) return -1;
    double seconds = -1;
    if (std::fscanf(child, "%lf", &seconds) != 1) seconds = -1;
    return pclose(child) == 0 ? seconds : -1;
}

struct FirstRuns {
    double run = -1;    // the median of the single-choice runs; -1 when one failed
    double read = -1;   // the median of the reads of its response file
};

// The single-choice run as the first of a fresh process, the one a user meets after opening a
// survey, and one read of the response file by a fresh process as cat reads it: FreshProcesses of
// each, taken in turns so that both meet the same load.
FirstRuns timeFirstRuns(const std::string& path, long long respondents, int questions, int threads) {
    std::vector<double> runs, reads;
    for (int i = 0; i < FreshProcesses; ++i) {
        reads.push_back(timeInFreshProcess(OneReadOption, path, respondents, questions, threads));
        runs.push_back(timeInFreshProcess(OneRunOption, path, respondents, questions, threads));
    }
    const auto median = [](std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        return v.front() < 0 ? -1 : v[v.size() / 2];
    };
    return {median(runs), median(reads)};
}

bool havePspp() { return std::system("command -v pspp >/dev/null 2>&1") == 0; }

int runQuiet(const std::string& command) {
    const int status = std::system((command + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

// PSPP's FREQUENCIES of every variable over the same answers, read from its own system file
// (written beforehand, untimed); the command's whole run is timed, as the analysis run is.
double timePspp(const std::string& folder, long long respondents, int questions) {
    const std::string csv = folder + "/answers.csv", sav = folder + "/answers.sav";
    {
        std::ofstream out(csv);
        std::string line;
        for (long long r = 1; r <= respondents; ++r) {
            line.clear();
            for (int q = 1; q <= questions; ++q) {
                if (q > 1) line += ',';
                if (const int a = answerOf(r, q); a != 0) line += static_cast<char>('0' + a);
            }
            line += '\n';
            out << line;
        }
    }
    {
        std::ofstream syntax(folder + "/import.sps");
        syntax << "DATA LIST LIST (\",\") FILE='" << csv << "' /q1 TO q" << questions << " (F1.0).\n"
               << "SAVE OUTFILE='" << sav << "'.\n";
    }
    if (runQuiet("pspp " + folder + "/import.sps") != 0) return -1;
    {
        std::ofstream syntax(folder + "/frequencies.sps");
        syntax << "GET FILE='" << sav << "'.\nFREQUENCIES VARIABLES=ALL.\n";
    }
    const auto start = Clock::now();
    if (runQuiet("pspp -o " + folder + "/frequencies.txt " + folder + "/frequencies.sps") != 0) return -1;
    return secondsSince(start);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 6 && std::string(argv[1]) == OneReadOption) {
        const std::string sdb = argv[2];
        std::printf("%.6f\n", timeRawRead(sdb.substr(0, sdb.size() - 4) + ".rdb"));
        return 0;
    }
    if (argc == 6 && std::string(argv[1]) == OneRunOption) {
        const long long respondents = std::atoll(argv[3]);
        const RunTimes t = timeFrequencyRun(argv[2], respondents, std::atoi(argv[4]), false, std::atoi(argv[5]));
        std::printf("%.6f\n", t.seconds);
        return t.countsRight ? 0 : 1;
    }
    const long long respondents = argc > 1 ? std::atoll(argv[1]) : 1000000;
    const int questions = argc > 2 ? std::atoi(argv[2]) : 50;
    const bool keep = argc > 3;
    const int threads = argc > 4 ? std::atoi(argv[4]) : 0;
    const std::filesystem::path folder = argc > 3 ? std::filesystem::path(argv[3])
                                                  : std::filesystem::temp_directory_path() /
                                                        ("tabulate_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    int failures = 0;

    std::printf("%lld respondents x %d questions of %d answers\n", respondents, questions, Answers);
    const std::string single = writeSurvey(folder.string(), "Single", respondents, questions, false, keep);
    const std::string multiple = writeSurvey(folder.string(), "Multiple", respondents, questions, true, keep);
    const std::string singleRdb = single.substr(0, single.size() - 4) + ".rdb";

    // The first run of fresh processes, then the best of three of each in this process, one after
    // the other, the files in the page cache.
    timeRawRead(singleRdb);
    const FirstRuns first = timeFirstRuns(single, respondents, questions, threads);
    failures += first.run < 0 || first.read < 0;
    double raw = 0;
    RunTimes one, many;
    for (int round = 0; round < 3; ++round) {
        const double r = timeRawRead(singleRdb);
        const RunTimes o = timeFrequencyRun(single, respondents, questions, false, threads);
        const RunTimes m = timeFrequencyRun(multiple, respondents, questions, true, threads);
        if (round == 0 || r < raw) raw = r;
        if (round == 0 || o.seconds < one.seconds) one.seconds = o.seconds;
        if (round == 0 || m.seconds < many.seconds) many.seconds = m.seconds;
        one.countsRight = o.countsRight && (round == 0 || one.countsRight);
        many.countsRight = m.countsRight && (round == 0 || many.countsRight);
    }
    failures += !one.countsRight + !many.countsRight;

    std::printf("read the response file (%.0f MB)   %8.3f s\n",
                static_cast<double>(std::filesystem::file_size(singleRdb)) / 1e6, raw);
    std::printf("frequency run, single choice      %8.3f s  %6.2f x the read  (%s, best of three)\n", one.seconds, one.seconds / raw,
                one.countsRight ? "counts right" : "COUNTS WRONG");
    if (first.run < 0 || first.read < 0) {
        std::printf("first run of a fresh process      failed or counts wrong\n");
    } else {
        std::printf("read by a fresh process           %8.3f s  (median of %d)\n", first.read, FreshProcesses);
        std::printf("first run of a fresh process      %8.3f s  %6.2f x the read by a fresh process  (median of %d)\n",
                    first.run, first.run / first.read, FreshProcesses);
    }
    std::printf("frequency run, multiple choice    %8.3f s  %6.2f x single choice  (%s)\n", many.seconds,
                many.seconds / one.seconds, many.countsRight ? "counts right" : "COUNTS WRONG");
    if (havePspp()) {
        const double pspp = timePspp(folder.string(), respondents, questions);
        if (pspp < 0)
            std::printf("pspp FREQUENCIES                  failed\n");
        else
            std::printf("pspp FREQUENCIES                  %8.3f s  %6.2f x the single-choice run\n", pspp,
                        pspp / one.seconds);
    } else {
        std::printf("pspp FREQUENCIES                  (pspp not installed)\n");
    }
    if (!keep) std::filesystem::remove_all(folder);
    return failures == 0 ? 0 : 1;
}
