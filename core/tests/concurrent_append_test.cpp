// Several programs store respondents into one survey at once: every respondent gets its own
// number, its own record and its own texts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <set>

#include "core/respondent_store.h"
#include "core/tests/answers_view.h"
#include "core/tests/test_support.h"
#include "testing/child_processes.h"

using namespace core;
using namespace core_test;
using survey_testing::SurveyBuilder;

namespace {

constexpr int Processes = 4;
constexpr int PerProcess = 250;

// A station storing beside others: it really waits for their locks and never gives up, whichever
// question it is asked (the record reader's Yes/No, the file-error box's Retry/Cancel).
void waitLikeAStation(FakeHost& host) {
    host.realSleep = true;
    host.keepTrying = true;
}

// Runs in a forked child: appends its respondents and answers the child's exit code.
int appendInChild(const std::string& path, int process) {
    int code = 0;
    try {
        FakeHost host;
        waitLikeAStation(host);
        // Opening fails while another process holds the lock on record 1; a program retries it.
        std::unique_ptr<SurveySession> s;
        for (int tries = 0; !s; ++tries) {
            try {
                s = openSession(host, path);
            } catch (const basic::BasicError&) {
                if (tries == 1000) throw;
                usleep(1000);
            }
        }
        for (int i = 0; i < PerProcess; ++i) {
            fixtureIntoWorkingAnswers(SurveyBuilder::allTypesRespondent(process * 1000 + i), *s);
            if (!appendRespondent(*s).stored) {
                code = 2;
                break;
            }
        }
    } catch (...) {
        code = 3;
    }
    return code;
}

// The header held by other stations past the reader's silent tries: the station is asked, goes on,
// and reads the header once the lock is gone.
TEST(ConcurrentAppendTest, AStationAskedToTryTheHeaderAgainGoesOn) {
    TempDir dir;
    const std::string path = SurveyBuilder::allTypes().write(dir.path());
    FakeHost host;
    waitLikeAStation(host);
    auto s = openSession(host, path);
    files::RecordFile other;
    other.open(path, SurveyRecordLength);
    other.lockRecord(1);
    host.setWhileMsgBoxOpen([&](const forms::MsgBoxRecord&) { other.unlockRecord(1); });

    EXPECT_EQ(loadQuestion(*s, 0, true), ReadStatus::Read) << s->lastProblem;
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "Shall I try to access it again?");
}

struct TextRange {
    long long start, length;
};

TEST(ConcurrentAppendTest, FourProcessesAppendTwoHundredFiftyEach) {
    TempDir dir;
    const std::string path = SurveyBuilder::allTypes().write(dir.path());
    ASSERT_NO_FATAL_FAILURE(
        survey_testing::runInChildProcesses(1, Processes, [&](int p) { return appendInChild(path, p); }));

    const auto back = survey_testing::readSurvey(path);
    const int total = Processes * PerProcess;
    ASSERT_EQ(back.header.respondentCount, total);
    ASSERT_EQ(back.rdb.size(), static_cast<std::size_t>(total) * 98u);

    std::set<int> seeds;
    std::vector<TextRange> ranges;
    long long textBytes = 0;
    for (int r = 1; r <= total; ++r) {
        const auto got = back.respondent(r);
        const std::string& remark = got.answers.at(8).text;
        const int seed = std::stoi(remark.substr(std::string("Remark number ").size()));
        EXPECT_TRUE(seeds.insert(seed).second) << "seed " << seed << " stored twice";
        const auto want = SurveyBuilder::allTypesRespondent(seed);
        EXPECT_EQ(got.answers, want.answers) << "respondent " << r;
        EXPECT_EQ(got.comment, want.comment);

        const auto rec = back.response(r);
        auto marked = [&](int32_t position) {
            const std::size_t end = back.tdb.find('\xff', static_cast<std::size_t>(position - 1));
            ranges.push_back({position, static_cast<long long>(end) - position + 2});
        };
        marked(rec.textRefs[2]);
        marked(rec.values[3]);
        marked(rec.textRefs[3]);
        for (int q : {6, 7, 8}) ranges.push_back({rec.values[static_cast<std::size_t>(q)], rec.textRefs[static_cast<std::size_t>(q)]});
        const std::size_t first = back.tdb.find('\xff', static_cast<std::size_t>(rec.textRefs[9] - 1));
        ranges.push_back({rec.textRefs[9],
                          static_cast<long long>(back.tdb.find('\xff', first + 1)) - rec.textRefs[9] + 2});
        ranges.push_back({rec.commentPosition, rec.commentLength});
    }
    EXPECT_EQ(seeds.size(), static_cast<std::size_t>(total));
    // Every text has a place of its own and nothing else is in the store.
    std::sort(ranges.begin(), ranges.end(), [](const TextRange& a, const TextRange& b) { return a.start < b.start; });
    long long next = 161;
    for (const TextRange& t : ranges) {
        EXPECT_EQ(t.start, next);
        next = t.start + t.length;
        textBytes += t.length;
    }
    EXPECT_EQ(static_cast<long long>(back.tdb.size()), 160 + textBytes);
}

}  // namespace
