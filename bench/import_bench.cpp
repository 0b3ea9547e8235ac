// Resident memory of the TAB-delimited import and of the web posting import: a small file and a
// large one (1 GB by default) are imported into a survey of one single-choice question with
// comments, each import in a process of its own, and the peak resident memory of that process is
// set beside the file's size. Checks afterwards that every record was stored.
//
//   import_bench [megabytes of the large file] [folder]
//
// A named folder keeps its files for a look afterwards; without one a temporary folder is used and
// removed.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/dialogs/status.h"
#include "core/formats/survey_definition.h"
#include "core/question_reader.h"
#include "core/survey_session.h"
#include "platform/testing/test_host.h"
#include "tabulon/respondent-data/posting_import.h"
#include "tabulon/respondent-data/respondent_data_state.h"
#include "tabulon/respondent-data/tab_import.h"
#include "testing/survey_builder.h"

namespace {

using Clock = std::chrono::steady_clock;
using survey_testing::FixtureQuestion;
using survey_testing::SurveyBuilder;

constexpr std::size_t CommentLength = 30000;

enum class Kind { Tab, Posting };

// The headless host: the duplicate check is declined, every other question answered Yes; any box
// but the two an import asks is counted.
class BenchHost : public forms::TestHost {
public:
    BenchHost() {
        setVerifyOnDestruction(false);
        setMsgBoxScript([this](const forms::MsgBoxRecord& box) -> std::optional<forms::MsgResult> {
            if (box.title == "Processing the Posting File") return forms::MsgResult::No;
            if (box.title != "Import Survey Data - Status Message") {
                std::printf("  unexpected message \"%s\": %s\n", box.title.c_str(), box.text.c_str());
                ++unexpected;
            }
            return forms::MsgResult::Yes;
        });
    }
    int unexpected = 0;
};

// Writes an import file of about `megabytes` MB line by line; answers the number of records.
int writeImportFile(const std::string& path, Kind kind, long long megabytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const std::string comment(CommentLength, 'c');
    if (kind == Kind::Tab) out << "Q1\tComments\r\n";
    const long long target = megabytes << 20;
    long long written = 0;
    int records = 0;
    while (written < target) {
        const std::string answer = std::to_string(records % 4 + 1);
        const std::string line = kind == Kind::Tab
                                     ? answer + "\t" + comment + "\r\n"
                                     : "QS1=" + answer + "&Comments=" + comment + "&IPA=10.0." +
                                           std::to_string(records / 250 % 250) + "." + std::to_string(records % 250) + "\r\n";
        out << line;
        written += static_cast<long long>(line.size());
        ++records;
    }
    return out ? records : -1;
}

// In the child: opens the survey and imports the file as the program's commands do.
int importInChild(const std::string& sdb, const std::string& file, Kind kind) {
    BenchHost host;
    core::SurveySession survey(host, core::Program::Tabulon);
    core::ProgressLink progress;
    core::DialogOwner owner;
    forms::FormRef<core::Status> status(host, progress, owner);
    tabulon::RespondentDataState state(survey, progress, status);
    core::openSurveyFiles(survey.files, sdb);
    if (core::loadQuestion(survey, 0, true) != core::ReadStatus::Read) return 2;
    survey.prepareForQuestions();
    if (core::loadQuestionTables(survey) != core::ReadStatus::Read) return 2;
    survey.answers.lastRespondent = survey.surveyHeader.respondentCount;
    if (kind == Kind::Tab) {
        const std::size_t slash = file.find_last_of('/');
        state.chosenFolder = file.substr(0, slash + 1);
        state.chosenFileName = file.substr(slash + 1);
        state.fileChosen = -1;
        status->labelProcessingTopCat.setVisible(true);
        status->labelProcessingSubCat.setVisible(true);
        status->beginWork();
        tabulon::importASCIIResponses(state);
    } else {
        state.sourcePath = file;
        state.fileChosen = -1;
        tabulon::parsePostingFile(state);
    }
    return host.unexpected == 0 ? 0 : 3;
}

struct Outcome {
    bool ok = false;
    long peakKilobytes = 0;
    double seconds = 0;
};

Outcome runImport(const std::string& sdb, const std::string& file, Kind kind) {
    const auto start = Clock::now();
    std::fflush(stdout);
    const pid_t child = ::fork();
    if (child == 0) {
        int code = 4;
        try {
            code = importInChild(sdb, file, kind);
        } catch (const std::exception& e) {
            std::printf("  failed: %s\n", e.what());
        }
        std::fflush(stdout);
        ::_exit(code);
    }
    int status = 0;
    rusage usage{};
    Outcome o;
    if (child > 0 && ::wait4(child, &status, 0, &usage) == child) {
        o.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        o.peakKilobytes = usage.ru_maxrss;
    }
    o.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return o;
}

SurveyBuilder benchSurvey() {
    SurveyBuilder b;
    b.header().accessCode.clear();
    b.header().options.commentsEnabled = 1;
    b.addQuestion(FixtureQuestion::singleChoice("Pick", "Pick one", {{"a"}, {"b"}, {"c"}, {"d"}}));
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    const long long largeMegabytes = argc > 1 ? std::atoll(argv[1]) : 1024;
    std::string folder = argc > 2 ? argv[2] : "";
    const bool keep = !folder.empty();
    if (!keep) folder = (std::filesystem::temp_directory_path() / ("import_bench_" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(folder);

    std::printf("%-10s %10s %12s %16s %10s\n", "import", "file", "respondents", "peak resident", "time");
    int problems = 0;
    for (const Kind kind : {Kind::Tab, Kind::Posting}) {
        for (const long long megabytes : {1LL, largeMegabytes}) {
            const std::string name = std::string(kind == Kind::Tab ? "Tab" : "Post") + std::to_string(megabytes);
            const std::string sdb = benchSurvey().write(folder, name);
            const std::string file = folder + "/" + name + (kind == Kind::Tab ? ".exp" : ".pos");
            const int records = writeImportFile(file, kind, megabytes);
            const auto fileBytes = static_cast<long long>(std::filesystem::file_size(file));
            const Outcome o = runImport(sdb, file, kind);
            const auto header = survey_testing::decodeHeader(survey_testing::readFileBytes(sdb).substr(0, 2048));
            const bool stored = o.ok && header.respondentCount == records;
            if (!stored) {
                std::printf("  stored %d of %d records\n", header.respondentCount, records);
                ++problems;
            }
            std::printf("%-10s %7lld MB %12d %13ld MB %8.1f s\n", kind == Kind::Tab ? "TAB" : "posting",
                        fileBytes >> 20, header.respondentCount, o.peakKilobytes / 1024, o.seconds);
            std::fflush(stdout);
            if (!keep) {
                for (const char* ext : {".sdb", ".rdb", ".tdb", ".TPP", ".TMP"})
                    std::filesystem::remove(core::siblingPath(sdb, ext));
                std::filesystem::remove(file);
            }
        }
    }
    if (!keep) std::filesystem::remove_all(folder);
    std::printf(problems == 0 ? "every record stored\n" : "%d imports went wrong\n", problems);
    return problems == 0 ? 0 : 1;
}
