// The analysis program's File > Open Survey over a large folder: the time from the menu to the
// shown file dialog, and how often the folder's names are read meanwhile. Each folder holds
// `names` files (100,000 unless given), once with no change lists and once with `lists` of them
// (1,000 unless given) beside their surveys, as a busy shared survey folder has after many layout
// changes. The program starts in the folder, as the dialog's first list is the current folder.
//
// What the dialog took before it finished committed surveys is timed beside it on the same
// folder: the three readings it made (every file under its default pattern, the folders, the
// surveys under "*.sdb"), and what the dialog takes over an empty folder (its windows, which it
// made then too). The run reports PROBLEMS when the dialog takes more than 1.2 times that, or
// reads the folder more than 3 times.
//
//   file_dialog_bench [names] [lists] [runs]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/dialogs/form_openfile.h"
#include "platform/files/files.h"
#include "platform/testing/test_host.h"
#include "tabulon/form_main.h"
#include "tabulon/session.h"
#include "testing/removed_current_folder.h"
#include "testing/temp_folder.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

void writeFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// A folder of `names` files: surveys with their response files and text stores, and other
// files; `lists` of the surveys have a change list beside them, which a change of their layout
// leaves until their next open.
void fillFolder(const std::string& folder, int names, int lists) {
    const char* const kinds[] = {".sdb", ".rdb", ".tdb", ".txt", ".pos"};
    int made = 0;
    for (int i = 0; made < names; ++i) {
        const std::string stem = (i % 2 == 0 ? "Wave" : "poll_") + std::to_string(i);
        for (const char* kind : kinds) {
            if (made == names) break;
            writeFile(folder + "/" + stem + kind, "x");
            ++made;
        }
        if (i < lists && made < names) {
            // A change of the survey's layout, or a survey made over it: its list names it.
            writeFile(folder + "/" + stem + ".jnl", i % 2 == 0 ? "SURVEY CHANGE\nEND\n"
                                                              : "SURVEY CHANGE\nresponses removed\nEND\nsurvey " + stem + ".sdb\n");
            ++made;
        }
    }
}

struct Measure {
    double seconds = 0;
    int folderReadings = 0;
};

// The dialog of File > Open Survey, shown and cancelled.
Measure openSurveyDialog(const std::string& folder, const std::string& programFolder) {
    Measure m;
    files::beforeEachListing([&](const std::string& listed) {
        if (listed == folder || listed.empty() || listed == ".") ++m.folderReadings;
    });
    forms::TestHost host;
    tabulon::Session session(host);
    session.programFolder = programFolder;
    tabulon::start(session);
    m.folderReadings = 0;
    Clock::time_point start;
    host.onModal<core::formOpenfile>([&](core::formOpenfile& f) {
        m.seconds = secondsSince(start);
        f.DlgButton(1).click();
    });
    start = Clock::now();
    session.formMain->menuOpenFile.choose();
    files::beforeEachListing({});
    return m;
}

// The readings the dialog made before it finished committed surveys.
Measure formerReadings(const std::string& folder) {
    Measure m;
    const auto start = Clock::now();
    const auto all = files::listFiles(folder, "*.*");
    const auto folders = files::listFolders(folder);
    const auto surveys = files::listFiles(folder, "*.sdb");
    m.seconds = secondsSince(start);
    m.folderReadings = 3;
    if (all.empty() || surveys.empty()) std::fprintf(stderr, "file_dialog_bench: nothing listed\n");
    return m;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const int names = argc > 1 ? std::max(10, std::atoi(argv[1])) : 100000;
    const int lists = argc > 2 ? std::max(0, std::atoi(argv[2])) : 1000;
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
    bool problems = false;
    survey_testing::TempFolder program("file_dialog_bench_program");
    // The dialog's own part: its open over an empty folder.
    double windows = 0;
    {
        survey_testing::TempFolder empty("file_dialog_bench_empty");
        const std::string folder = std::filesystem::canonical(empty.path()).string();
        survey_testing::InCurrentFolder inFolder(folder);
        std::vector<double> times;
        for (int r = 0; r < runs; ++r) times.push_back(openSurveyDialog(folder, program.path()).seconds);
        windows = median(times);
    }
    std::printf("the dialog over an empty folder       %.3f s (median of %d)\n", windows, runs);
    for (const int withLists : {0, lists}) {
        survey_testing::TempFolder temp("file_dialog_bench");
        // As the dialog names it: the system's spelling of the current folder.
        const std::string folder = std::filesystem::canonical(temp.path()).string();
        fillFolder(folder, names, withLists);
        survey_testing::InCurrentFolder inFolder(folder);
        std::vector<double> before, now;
        int readings = 0;
        formerReadings(folder);   // the folder's names in the system's cache for both
        for (int r = 0; r < runs; ++r) {
            before.push_back(formerReadings(folder).seconds + windows);
            const Measure m = openSurveyDialog(folder, program.path());
            now.push_back(m.seconds);
            readings = std::max(readings, m.folderReadings);
        }
        const double ratio = median(now) / std::max(median(before), 1e-9);
        std::printf("%d names, %d change lists\n", names, withLists);
        std::printf("  the dialog before (readings, windows) %.3f s (median of %d)\n", median(before), runs);
        std::printf("  Open Survey to the shown dialog     %.3f s (median of %d), %.2f times\n", median(now), runs, ratio);
        std::printf("  readings of the folder              %d (at most 3)\n", readings);
        if (ratio > 1.2 || readings > 3) problems = true;
    }
    std::printf("%s\n", problems ? "PROBLEMS" : "ok");
    return problems ? 1 : 0;
}
