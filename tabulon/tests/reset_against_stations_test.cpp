// Reset Survey against interviewing stations on the same survey, each program a process of its
// own: no program waits for another for ever, and every respondent a station was told is stored
// is in the survey's files (or was deleted by a reset that came after it).
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "core/file_error.h"
#include "core/formats/byte_order.h"
#include "core/formats/response_file.h"
#include "core/formats/survey_definition.h"
#include "core/question_reader.h"
#include "core/respondent_store.h"
#include "core/survey_change.h"
#include "platform/files/files.h"
#include "tabulon/form_main.h"
#include "tabulon_test_support.h"
#include "testing/child_processes.h"

namespace {

using forms::MsgResult;
using tabulon_testing::fileExists;
using tabulon_testing::readBytes;
using tabulon_testing::smallSurvey;
using tabulon_testing::TabulonTest;
using tabulon_testing::TempFolder;

const char* const SecondQuestion = "Confirm deleting all respondents\r\nanswers by clicking OK button!";
const char* const RefusedTitle = "Survey Reset Error";

// A host whose pauses really pass, so that the programs wait for one another's locks as they do
// at work. Message boxes: the two Reset questions are answered OK, a file-error box Retry (the
// user waits for the other program) up to a limit of boxes in a row and then Cancel; everything
// shown is noted.
class StationHost : public forms::TestHost {
public:
    static constexpr int RetriesBeforeGivingUp = 20;

    StationHost() {
        setVerifyOnDestruction(false);
        setMsgBoxScript([this](const forms::MsgBoxRecord& box) -> std::optional<MsgResult> {
            shown.push_back(box.title + ": " + box.text);
            if (box.title == "Reset Survey") return MsgResult::OK;
            if (box.buttons == forms::MsgButtons::RetryCancel || box.buttons == forms::MsgButtons::YesNo) {
                ++fileErrorBoxes;
                if (++inARow > RetriesBeforeGivingUp) {
                    gaveUp = true;
                    return box.buttons == forms::MsgButtons::YesNo ? MsgResult::No : MsgResult::Cancel;
                }
                return box.buttons == forms::MsgButtons::YesNo ? MsgResult::Yes : MsgResult::Retry;
            }
            return MsgResult::OK;
        });
    }
    void sleepMs(int ms) override {
        forms::TestHost::sleepMs(ms);
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
    void startOver() {
        shown.clear();
        inARow = 0;
    }

    std::vector<std::string> shown;
    int fileErrorBoxes = 0;
    int inARow = 0;
    bool gaveUp = false;
};

int32_t countOnDisk(const std::string& path) {
    return core::bytes::get<int32_t>(readBytes(path).substr(0, 2048), core::headerOffset::RespondentCount);
}

// One interview at a station, stored the way the interviewing program stores it: the survey is
// opened in the order a station opens it (the definition with a passing lock on record 1, the
// response file, the text store), the answers are saved with the save's retry (1000 tries with
// short pauses), and the files are closed. Each try of opening the response file goes through
// `tryResponseFile`, which runs the open it is given. The tag is the respondent's Other text,
// remark and comment.
using OpenTry = std::function<void(const std::function<void()>& open)>;
core::StoreOutcome interviewAtStation(StationHost& host, const std::string& path, const std::string& tag,
                                      const OpenTry& tryResponseFile = {}) {
    host.inARow = 0;
    core::SurveySession s(host, core::Program::Vantrel);
    core::SurveyFiles& f = s.files;
    core::RetryScope open(host, 50, core::Program::Vantrel);
    f.surveyPath = path;
    const auto openResponseFile = [&] { f.rdb.open(core::siblingPath(path, ".rdb"), files::Share::Shared); };
    const bool opened = open.run([&] { core::openSurveyDefinition(f.sdb, path); }) && open.run([&] {
        f.sdb.lockRecord(1);
        f.sdb.unlockRecord(1);
    }) && open.run([&] {
        if (tryResponseFile)
            tryResponseFile(openResponseFile);
        else
            openResponseFile();
    }) && open.run([&] { f.tdb.open(core::siblingPath(path, ".tdb"), files::Share::Shared); });
    if (!opened || core::loadQuestion(s, 0, false) != core::ReadStatus::Read) return {};
    s.prepareForQuestions();
    if (core::loadQuestionTables(s) != core::ReadStatus::Read) return {};
    core::WorkingAnswers& w = s.answers;
    w.responseRecord.answerValues[1] = 3;
    w.verbatimTexts[1] = tag;
    w.verbatimTexts[2] = tag;
    w.responseRecord.answerValues[3] = 2;
    w.respondentComment = tag;
    core::RetryScope save(host, 1000, core::Program::Vantrel);
    save.setPauseMs(2);
    const core::StoreOutcome out = core::saveInterviewResponse(s, save);
    s.files.close();
    return out;
}

// The survey as it must be whatever ran on it: every counted respondent has its record and its
// texts, and each is a station's interview, stored once. Answers the tag of each respondent.
std::map<int32_t, std::string> expectSoundSurvey(const std::string& path) {
    const auto stored = survey_testing::readSurvey(path);
    const int32_t count = stored.header.respondentCount;
    EXPECT_EQ(stored.rdb.size(), static_cast<std::size_t>(count) * core::responseRecordLength(3))
        << "a record for every counted respondent and nothing beyond them";
    EXPECT_EQ(stored.tdb.substr(0, 11), "Orvaliscope");
    std::map<int32_t, std::string> tags;
    std::set<std::string> seen;
    for (int32_t r = 1; r <= count; ++r) {
        const auto got = stored.respondent(r);
        EXPECT_EQ(got.answers.at(1).choice, 3) << "respondent " << r;
        EXPECT_EQ(got.answers.at(1).otherText, got.comment) << "respondent " << r;
        EXPECT_EQ(got.answers.at(2).text, got.comment) << "respondent " << r;
        EXPECT_TRUE(seen.insert(got.comment).second) << got.comment << " stored twice";
        tags[r] = got.comment;
    }
    EXPECT_FALSE(fileExists(core::siblingPath(path, ".tdw")));
    return tags;
}

// Waits for one byte from another process; false when none comes (the other program is stuck).
bool receive(int fd, char& c) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 60'000) == 1 && ::read(fd, &c, 1) == 1;
}

// Waits for the children to end; a child still running long after its work should be done waits
// for another program for ever: it is ended and reported. Answers each child's exit code (-1
// for one that had to be ended).
std::vector<int> waitForChildren(const std::vector<pid_t>& children, std::chrono::seconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    std::vector<int> codes(children.size(), -2);
    std::size_t left = children.size();
    while (left > 0 && std::chrono::steady_clock::now() < until) {
        for (std::size_t i = 0; i < children.size(); ++i) {
            if (codes[i] != -2) continue;
            int status = 0;
            if (::waitpid(children[i], &status, WNOHANG) == children[i]) {
                codes[i] = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                --left;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (codes[i] != -2) continue;
        ADD_FAILURE() << "child " << children[i] << " did not end: it waits for another program";
        ::kill(children[i], SIGKILL);
        ::waitpid(children[i], nullptr, 0);
        codes[i] = -1;
    }
    return codes;
}

// A station opens the survey while a Reset runs: it has taken its passing lock on record 1 before
// the Reset locked it, and tries to open the response file once the Reset has written the count 0.
// The Reset never waits for the station (no file-error box, nothing left unemptied), and the
// station's interview is stored after the Reset, as respondent 1 of the emptied survey.
TEST_F(TabulonTest, AStationOpeningTheSurveyWhileAResetRunsNeitherWaitsForItNorIsLost) {
    const std::string path = writeSurvey(smallSurvey(3));
    auto& m = startWith(path);
    int toStation[2], fromStation[2];
    ASSERT_EQ(::pipe(toStation), 0);
    ASSERT_EQ(::pipe(fromStation), 0);
    const pid_t station = ::fork();
    ASSERT_GE(station, 0);
    if (station == 0) {
        tabulon_testing::closeInheritedFiles({toStation[0], fromStation[1]});
        int code = 90;
        try {
            StationHost stationHost;
            bool first = true;
            char c = 0;
            const core::StoreOutcome out =
                interviewAtStation(stationHost, path, "Station", [&](const std::function<void()>& open) {
                    if (!first) return open();
                    first = false;
                    // Past its passing lock on record 1: the Reset may go on.
                    if (::write(fromStation[1], "p", 1) != 1 || !receive(toStation[0], c)) ::_exit(91);
                    // The Reset hears once this first try is over, whatever it met.
                    struct Told {
                        int fd;
                        ~Told() { (void)!::write(fd, "a", 1); }
                    } told{fromStation[1]};
                    open();
                });
            code = stationHost.fileErrorBoxes > 0 ? 92 : out.stored ? out.respondent : 93;
        } catch (...) {
            code = 94;
        }
        ::_exit(code);
    }
    char c = 0;
    ASSERT_TRUE(receive(fromStation[0], c));

    // The Reset is held right after its count 0 reached the file, until the station has tried
    // to open the response file.
    bool held = false;
    files::beforeEachOperation([&] {
        if (held || countOnDisk(path) != 0) return;
        held = true;
        char answer = 0;
        if (::write(toStation[1], "g", 1) != 1 || !receive(fromStation[0], answer)) ADD_FAILURE() << "no station";
    });
    std::vector<forms::MsgBoxRecord> boxes;
    int errorBoxes = 0;
    host.setMsgBoxScript([&](const forms::MsgBoxRecord& box) -> std::optional<MsgResult> {
        boxes.push_back(box);
        if (box.title != "Error Message") return MsgResult::OK;
        // A Reset that waits for the station: Retry a few times, as a user would, then give up.
        return ++errorBoxes < 4 ? MsgResult::Retry : MsgResult::Cancel;
    });
    ASSERT_TRUE(m.menuResetSurvey.choose());
    files::beforeEachOperation({});
    host.setMsgBoxScript(nullptr);
    const std::vector<int> codes = waitForChildren({station}, std::chrono::seconds(120));
    EXPECT_TRUE(held);
    for (int fd : {toStation[0], toStation[1], fromStation[0], fromStation[1]}) ::close(fd);

    ASSERT_EQ(boxes.size(), 2u) << boxes.back().title << ": " << boxes.back().text;
    EXPECT_EQ(boxes[1].text, SecondQuestion);
    EXPECT_EQ(errorBoxes, 0) << "the Reset waited for the station";
    EXPECT_EQ(codes[0], 1) << "the station's interview is respondent 1 of the emptied survey";
    const auto tags = expectSoundSurvey(path);
    EXPECT_EQ(tags, (std::map<int32_t, std::string>{{1, "Station"}}));
    EXPECT_EQ(readBytes(core::siblingPath(path, ".tdb")).substr(0, session->tdbBanner.size()), session->tdbBanner);
}

// How long stations and resets run at once: a few seconds in the suite; set
// SURVEY_RESET_SOAK_SECONDS to run them for longer by hand.
int soakSeconds() {
    const char* text = std::getenv("SURVEY_RESET_SOAK_SECONDS");
    const int seconds = text ? std::atoi(text) : 0;
    return seconds > 0 ? seconds : 3;
}

// One line per event in a log file of each process.
void note(const std::string& logPath, const std::string& line) {
    std::ofstream(logPath, std::ios::app) << line << "\n";
}

std::vector<std::vector<std::string>> logLines(const std::string& logPath) {
    std::vector<std::vector<std::string>> lines;
    std::ifstream in(logPath);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::vector<std::string> fields;
        for (std::string w; words >> w;) fields.push_back(w);
        lines.push_back(fields);
    }
    return lines;
}

// Stations interview (each opening the survey for an interview and closing it after) while Resets
// run in other processes, for a while. Then the Resets stop and every station stores one more
// interview. Every program ends; no interview and no Reset is given up; every respondent in the
// survey is an interview a station was told is stored, under the number it was told; every
// interview stored after the last Reset is there.
TEST(ResetAgainstStationsTest, StationsAndResetsAtOnceAllEndAndEveryStoredRespondentIsCounted) {
    constexpr int Stations = 3, Resetters = 2;
    TempFolder folder;
    const std::string path = smallSurvey(2).write(folder.path(), "Poll");
    const std::string resetsOver = folder.path() + "/resets-over";
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(soakSeconds());
    auto stationLog = [&](int i) { return folder.path() + "/station" + std::to_string(i) + ".log"; };
    auto resetLog = [&](int i) { return folder.path() + "/reset" + std::to_string(i) + ".log"; };

    auto runStation = [&](int i) {
        StationHost host;
        for (int n = 1;; ++n) {
            const bool last = fileExists(resetsOver);
            const std::string tag = "S" + std::to_string(i) + "-" + std::to_string(n);
            const core::StoreOutcome out = interviewAtStation(host, path, tag);
            note(stationLog(i), out.stored ? std::string(last ? "final " : "stored ") + tag + " " +
                                                 std::to_string(out.respondent)
                                           : "notstored " + tag);
            for (const auto& box : host.shown) note(stationLog(i), "box " + box.substr(0, box.find(':')));
            host.startOver();
            if (last || host.gaveUp) return host.gaveUp ? 1 : 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(1 + n % 4));   // the next respondent comes
        }
    };
    auto runResets = [&](int i) {
        StationHost host;
        while (std::chrono::steady_clock::now() < until) {
            tabulon_testing::TestSession session(host);
            session.programFolder = folder.path() + "/program" + std::to_string(i);
            std::filesystem::create_directories(session.programFolder);
            session.commandLine = path;
            tabulon::start(session);
            if (!session.sdbOpen()) {
                note(resetLog(i), "notopened");
            } else {
                host.startOver();
                session.formMain.get().menuResetSurvey.choose();
                bool refused = false;
                for (const auto& box : host.shown) {
                    refused |= box.rfind(RefusedTitle, 0) == 0;
                    if (box.rfind("Reset Survey", 0) != 0 && box.rfind(RefusedTitle, 0) != 0)
                        note(resetLog(i), "box " + box.substr(0, box.find(':')));
                }
                note(resetLog(i), refused ? "refused" : "done");
            }
            if (host.gaveUp) return 1;
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
        return 0;
    };

    std::vector<pid_t> resetters, stations;
    for (int i = 0; i < Stations; ++i)
        stations.push_back(survey_testing::startChildProcess([&, i] { return runStation(i); }));
    for (int i = 0; i < Resetters; ++i)
        resetters.push_back(survey_testing::startChildProcess([&, i] { return runResets(i); }));
    const auto limit = std::chrono::seconds(soakSeconds() + 120);
    for (int code : waitForChildren(resetters, limit)) EXPECT_EQ(code, 0) << "a Reset was given up or failed";
    std::ofstream(resetsOver) << "over";
    for (int code : waitForChildren(stations, limit)) EXPECT_EQ(code, 0) << "an interview was given up or failed";

    int resetsDone = 0, resetsRefused = 0, interviews = 0, boxes = 0;
    for (int i = 0; i < Resetters; ++i)
        for (const auto& line : logLines(resetLog(i))) {
            ASSERT_FALSE(line.empty());
            resetsDone += line[0] == "done";
            resetsRefused += line[0] == "refused";
            boxes += line[0] == "box";
            EXPECT_NE(line[0], "notopened");
        }
    std::map<std::string, int32_t> told;     // tag: the number the station was told
    std::map<std::string, int32_t> final;    // stored after the last Reset
    for (int i = 0; i < Stations; ++i)
        for (const auto& line : logLines(stationLog(i))) {
            ASSERT_FALSE(line.empty());
            if (line[0] == "box") {
                ++boxes;
                continue;
            }
            ++interviews;
            EXPECT_NE(line[0], "notstored") << line[1];
            if (line[0] == "notstored") continue;
            ASSERT_EQ(line.size(), 3u);
            told[line[1]] = std::stoi(line[2]);
            if (line[0] == "final") final[line[1]] = std::stoi(line[2]);
        }
    EXPECT_EQ(final.size(), static_cast<std::size_t>(Stations));

    const auto tags = expectSoundSurvey(path);
    for (const auto& [number, tag] : tags) {
        ASSERT_TRUE(told.count(tag)) << "respondent " << number << " (" << tag << ") was never reported stored";
        EXPECT_EQ(told[tag], number) << tag;
    }
    for (const auto& [tag, number] : final) {
        ASSERT_TRUE(tags.count(number)) << tag << " is not counted";
        EXPECT_EQ(tags.at(number), tag);
    }
    EXPECT_GE(resetsDone, 1);
    std::cout << "[          ] " << interviews << " interviews, " << resetsDone << " resets done, " << resetsRefused
              << " refused while a station had the survey open, " << boxes << " file-error boxes answered Retry\n";
}

}  // namespace
