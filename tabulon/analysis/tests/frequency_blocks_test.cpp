// A frequency counted in whole blocks on several threads gives the counts of counting respondent
// by respondent: damaged values and choice lists, blocks that end inside a respondent's texts,
// records and texts another program holds locked, respondents without a record, Cancel and the
// progress window.
#include "tabulon/analysis/frequency_blocks.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "analysis_test_support.h"
#include "core/dialogs/event_pacer.h"
#include "core/respondent_records.h"
#include "core/formats/response_file.h"
#include "tabulon/analysis/analysis_run.h"

namespace {

using analysis_testing::OpenSurvey;
using survey_testing::FixtureAnswerValue;
using survey_testing::FixtureQuestion;
using survey_testing::FixtureRespondent;
using survey_testing::SurveyBuilder;
using tabulon::RunResult;

constexpr int Respondents = 40;
constexpr int Stored = 38;   // the header counts two respondents more than the file holds

// 1 single choice (3), 2 multiple choice (4), 3 rating (5), 4 dual scale (2 + 2), 5 slider (4),
// 6 open-ended, 7 multiple choice (6), 8 multiple choice (12: too many answers to count by the
// set of answers a list names). Answers vary by respondent; a few are left unanswered.
SurveyBuilder blockSurvey() {
    SurveyBuilder b;
    b.addQuestion(FixtureQuestion::singleChoice("Colour", "Colour?", {{"Red"}, {"Green"}, {"Blue"}}));
    b.addQuestion(FixtureQuestion::multipleChoice("Fruit", "Fruit?", {{"Apple"}, {"Pear"}, {"Plum"}, {"Fig"}}));
    b.addQuestion(FixtureQuestion::rating("Service", "Rate.", {{"1"}, {"2"}, {"3"}, {"4"}, {"5"}}, "Poor", "Good", "Fair"));
    b.addQuestion(FixtureQuestion::dualScale("Compare", "Now and then.", {"Low", "High"}, {"Low", "High"}, "Now", "Then"));
    b.addQuestion(FixtureQuestion::slider("Volume", "Loud?", {{"a"}, {"b"}, {"c"}, {"d"}}, "Quiet", "Loud", "Mid"));
    b.addQuestion(FixtureQuestion::openEnded("Remarks", "Remarks?", 100));
    b.addQuestion(FixtureQuestion::multipleChoice("Sport", "Sport?",
                                                  {{"Run"}, {"Swim"}, {"Ride"}, {"Row"}, {"Ski"}, {"Golf"}}));
    std::vector<survey_testing::FixtureAnswer> months;
    for (const char* m : {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"})
        months.push_back({m});
    b.addQuestion(FixtureQuestion::multipleChoice("Months", "Months?", months));
    for (int r = 1; r <= Stored; ++r) {
        FixtureRespondent x;
        const auto choice = [](int c) { FixtureAnswerValue v; v.choice = c; return v; };
        const auto chosen = [](std::vector<int> c) { FixtureAnswerValue v; v.chosen = std::move(c); return v; };
        if (r % 5 != 0) x.answers[1] = choice(r % 3 + 1);
        if (r % 4 != 0) x.answers[2] = chosen(r % 2 ? std::vector<int>{1, r % 4 + 1} : std::vector<int>{r % 4 + 1});
        x.answers[3] = choice(r % 5 + 1);
        FixtureAnswerValue dual;
        dual.column1 = r % 2 + 1;
        dual.column2 = r % 3 == 0 ? 0 : r % 2 + 3;
        x.answers[4] = dual;
        if (r % 6 != 0) x.answers[5] = choice(r % 4 + 1);
        FixtureAnswerValue text;
        text.text = "Said " + std::to_string(r);
        x.answers[6] = text;
        std::vector<int> sports;
        for (int a = 1; a <= 6; ++a)
            if ((r >> (a - 1)) & 1) sports.push_back(a);
        if (!sports.empty()) x.answers[7] = chosen(sports);
        if (r % 7 != 0) x.answers[8] = chosen(r % 3 ? std::vector<int>{r % 12 + 1} : std::vector<int>{2, 10, 12});
        // Damaged values: out of range, choice lists before the start and past the end of the store.
        if (r == 5) x.rawValues = {{1, 9}, {3, -2}, {5, 70000}};
        if (r == 9) x.rawValues = {{2, -1}, {4, 5 * 65536 + 3}, {8, -40}};
        if (r == 13) x.rawValues = {{2, 99999999}, {7, 2000000000}};
        b.addRespondent(x);
    }
    b.header().respondentCount = Respondents;
    return b;
}

// Points question `question` of `respondent` at `position` in the stored record.
void storeValue(const std::string& rdbPath, int questions, int respondent, int question, int32_t position) {
    std::string records = survey_testing::readFileBytes(rdbPath);
    const auto at = static_cast<std::size_t>(core::responseRecordPosition(questions, respondent) - 1) +
                    core::ResponseRecordFixedLength + 4 * static_cast<std::size_t>(question - 1);
    for (int k = 0; k < 4; ++k) records[at + static_cast<std::size_t>(k)] = static_cast<char>((position >> (8 * k)) & 0xFF);
    survey_testing::writeFileBytes(rdbPath, records);
}

// The survey with choice lists of rubbish appended to the text store, each named by a
// respondent in the middle of the pass.
struct BlockSurvey : OpenSurvey {
    BlockSurvey() : OpenSurvey(blockSurvey()) {
        state.outputs.previewAnalysisReport = [this] { ++previews; };
        select(tabulon::KindFrequency, {1, 2, 3, 4, 5, 6, 7, 8});
    }

    // Writes the rubbish after the survey is open: closes, patches and opens again.
    void addRubbish() {
        const std::string sdb = survey.files.sdb.path();
        const std::string base = sdb.substr(0, sdb.size() - 4);
        survey.files.close();
        std::string store = survey_testing::readFileBytes(base + ".tdb");
        const std::vector<std::pair<int, std::string>> lists = {
            {17, "2  x  3  "}, {18, "-1 2  "}, {19, "3  1  1  2  "}, {20, "9  1  "},
            {21, "2.51  2  "}, {22, "2  4  "},   // respondent 22: no segment mark, the store ends
        };
        for (const auto& [respondent, list] : lists) {
            storeValue(base + ".rdb", 8, respondent, 2, static_cast<int32_t>(store.size() + 1));
            store += core::swappedCopy(list);
            if (respondent != 22) store += core::SegmentEnd;
        }
        survey_testing::writeFileBytes(base + ".tdb", store);
        core::openSurveyFiles(survey.files, sdb);
    }

    int previews = 0;
};

// Every cell of a frequency of `count` positions, the eligible count and the skipped values.
struct Counts {
    std::vector<int32_t> cells;
    int32_t skipped = 0;
    bool operator==(const Counts&) const = default;
};

Counts countsOf(const tabulon::AnalysisState& s) {
    Counts c;
    c.cells.push_back(s.crossCounts.at(0, 0, 0));
    for (int p = 1; p <= s.selectedCount; ++p) {
        c.cells.push_back(s.baseCounts.at(p, 0));
        for (int a = 0; a <= tabulon::MaxAnswerNumber; ++a) c.cells.push_back(s.crossCounts.at(0, p, a));
    }
    c.skipped = s.skippedValues;
    return c;
}

// Counted respondent by respondent, as before blocks.
Counts oneByOne(BlockSurvey& t) {
    t.state.pass = {1, 0, INT32_MAX};
    EXPECT_FALSE(tabulon::countsInBlocks(t.state));
    EXPECT_EQ(tabulon::runAnalysis(t.state), RunResult::Completed);
    return countsOf(t.state);
}

Counts inBlocks(BlockSurvey& t, int threads, int32_t blockRecords) {
    t.state.pass = {threads, blockRecords, 1};
    EXPECT_TRUE(tabulon::countsInBlocks(t.state));
    EXPECT_EQ(tabulon::runAnalysis(t.state), RunResult::Completed);
    EXPECT_EQ(t.survey.answers.currentRespondent, Respondents + 1);
    return countsOf(t.state);
}

class FrequencyBlocksTest : public ::testing::Test {
protected:
    void SetUp() override { t.addRubbish(); }
    BlockSurvey t;
};

TEST_F(FrequencyBlocksTest, EveryBlockSizeAndThreadCountGivesTheCountsOfOneByOne) {
    const Counts want = oneByOne(t);
    EXPECT_EQ(want.cells[0], Respondents);
    EXPECT_EQ(want.skipped, 4);   // respondent 5's three values, respondent 9's dual-scale pair
    EXPECT_EQ(t.previews, 1);
    // Block sizes that end blocks inside a respondent's texts, on one thread and several.
    for (int threads : {1, 2, 4})
        for (int32_t records : {1, 3, 7, 16, 40}) {
            SCOPED_TRACE(std::to_string(threads) + " threads, blocks of " + std::to_string(records));
            EXPECT_EQ(inBlocks(t, threads, records), want);
        }
    EXPECT_EQ(t.previews, 16);
}

TEST_F(FrequencyBlocksTest, RubbishChoiceListsCountAsTheGeneralRuleReadsThem) {
    t.select(tabulon::KindFrequency, {2});
    const Counts want = oneByOne(t);
    EXPECT_EQ(inBlocks(t, 1, 4), want);
    // Respondents 17-22 of question 2 are all answered: 3; nothing (a count of -1); 1 and 2 once
    // each; nothing (9 choices of 4); 1 and 2 (a count of 2.5 reads as 2); 4 (the store's end).
    int32_t answered = 0;
    for (int r = 1; r <= Stored; ++r)
        if (r % 4 != 0 && r != 9 && r != 13) ++answered;
    for (int r = 17; r <= 22; ++r)
        if (r % 4 == 0) ++answered;   // a respondent that had not answered now names a list
    EXPECT_EQ(t.state.baseCounts.at(1, 0), answered);
}

TEST_F(FrequencyBlocksTest, LockedRecordsAndTextsAreCountedRespondentByRespondent) {
    const int n = t.survey.answers.questionCount();
    files::ByteFile other;
    other.open(t.survey.files.rdb.path());
    other.lockRange(core::responseRecordPosition(n, 10), 1);
    const Counts recordLocked = oneByOne(t);
    EXPECT_EQ(inBlocks(t, 1, 4), recordLocked);
    EXPECT_EQ(inBlocks(t, 3, 4), recordLocked);
    other.close();

    // The mark ending respondent 26's list of question 8 ("1  3  ") is locked: that respondent
    // alone reads as failed, whole (counted as read, with no answers). A byte further up would
    // also fail respondent 25, whose last list is read one by one up to the longest a list of 12
    // answers can be, which reaches into respondent 26's texts.
    const Counts sound = oneByOne(t);
    core::RecordBlock block;
    ASSERT_TRUE(core::readRecordBlock(t.survey.files, n, 26, 1, block));
    const int32_t list = block.valueAt(0, core::ResponseRecordFixedLength + 4 * 7);
    ASSERT_GT(list, 0);
    other.open(t.survey.files.tdb.path());
    other.lockRange(list + 6, 1);
    Counts want = sound;
    const auto cell = [](int position, int answer) {
        return 1 + static_cast<std::size_t>(position - 1) * (tabulon::MaxAnswerNumber + 2) + 1 +
               static_cast<std::size_t>(answer);
    };
    const auto base = [&](int position) { return cell(position, 0) - 1; };
    for (int p : {1, 2, 3, 4, 5, 7, 8}) --want.cells[base(p)];
    for (auto [p, a] : std::vector<std::pair<int, int>>{
             {1, 3}, {2, 3}, {3, 2}, {4, 1}, {4, 3}, {5, 3}, {7, 2}, {7, 4}, {7, 5}, {8, 3}})
        --want.cells[cell(p, a)];
    EXPECT_EQ(inBlocks(t, 1, 5), want);
    EXPECT_EQ(inBlocks(t, 4, 2), want);
    other.close();
    EXPECT_EQ(inBlocks(t, 2, 5), sound);
}

TEST_F(FrequencyBlocksTest, CancelStopsBetweenBlocksAndTheNextRunCountsEverything) {
    const Counts want = oneByOne(t);
    const int previews = t.previews;
    // One thread, blocks of 4: visits before blocks 1, 2 and 3; Cancel at the third.
    const int before = t.host.doEventsCalls();
    t.host.onDoEvents = [&](int turn) {
        if (turn == before + 3) t.Status->buttonCancelPrint.click();
    };
    t.state.pass = {1, 4, 1};
    EXPECT_EQ(tabulon::runAnalysis(t.state), RunResult::Cancelled);
    EXPECT_EQ(t.state.crossCounts.at(0, 0, 0), 8);
    EXPECT_EQ(t.survey.answers.currentRespondent, 8);
    EXPECT_FALSE(t.Status.isLoaded());
    EXPECT_FALSE(t.state.passRunning);

    // Several threads, Cancel at the first visit: the other threads may have counted blocks by
    // then; the tables hold whole blocks, no more than there are.
    const int again = t.host.doEventsCalls();
    t.host.onDoEvents = [&](int turn) {
        if (turn == again + 1) t.Status->buttonCancelPrint.click();
    };
    t.state.pass = {4, 4, 1};
    EXPECT_EQ(tabulon::runAnalysis(t.state), RunResult::Cancelled);
    const int32_t counted = t.state.crossCounts.at(0, 0, 0);
    EXPECT_EQ(counted % 4, 0);
    EXPECT_LE(counted, Respondents);
    EXPECT_LE(t.state.skippedValues, want.skipped);
    EXPECT_EQ(t.survey.answers.currentRespondent, counted);
    EXPECT_EQ(t.previews, previews);

    t.host.onDoEvents = nullptr;
    EXPECT_EQ(inBlocks(t, 4, 4), want);
    EXPECT_EQ(t.previews, previews + 1);
}

// The progress window of a pass in blocks shows what the pass of single reads shows.
TEST(FrequencyBlocksProgress, TheWindowCountsToAHundredPercent) {
    SurveyBuilder b;
    b.addQuestion(FixtureQuestion::singleChoice("Gender", "Gender?", {{"Male"}, {"Female"}}));
    for (int r = 1; r <= 256; ++r) {
        FixtureRespondent x;
        FixtureAnswerValue v;
        v.choice = r % 3 == 0 ? 0 : r % 2 + 1;
        x.answers = {{1, v}};
        b.addRespondent(x);
    }
    OpenSurvey t(b);
    t.host.msPerTick = core::PacedEventIntervalMs;
    t.select(tabulon::KindFrequency, {1});
    t.state.pass = {1, 64, 1};
    ASSERT_TRUE(tabulon::countsInBlocks(t.state));
    std::vector<std::string> shown;
    std::string atEnd;
    t.progress.setMainMenus = [&](int16_t show) {
        t.menuCalls.push_back(show);
        if (core::Status* s = t.Status.ifLoaded(); s && show == -1) atEnd = s->labelProcessingQuestion.caption();
    };
    t.host.onDoEvents = [&](int) {
        if (core::Status* s = t.Status.ifLoaded()) shown.push_back(s->labelProcessingQuestion.caption());
    };
    ASSERT_EQ(tabulon::runAnalysis(t.state), RunResult::Completed);
    EXPECT_EQ(shown, (std::vector<std::string>{"0%", " 0%", " 25%", " 50%", " 75%"}));
    EXPECT_EQ(atEnd, " 100%");
    EXPECT_EQ(t.menuCalls, (std::vector<int16_t>{0, -1}));
    EXPECT_EQ(t.state.crossCounts.at(0, 0, 0), 256);
    EXPECT_EQ(t.state.baseCounts.at(1, 0), 171);
}

// Blocks of the size a pass takes by itself: records of 826 bytes, 317 to a block, the 318th
// lying across the block's byte size; two whole blocks and part of a third, on one thread and four.
TEST(FrequencyBlocksProgress, BlocksOfTheirOwnSizeCountEveryRespondentOnce) {
    constexpr int Questions = 100, Stored = 700;
    SurveyBuilder b;
    for (int q = 1; q <= Questions; ++q)
        b.addQuestion(FixtureQuestion::singleChoice("Q" + std::to_string(q), "Which?", {{"A"}, {"B"}, {"C"}}));
    const auto answerOf = [](int r, int q) { return (r * 7 + q) % 4; };   // 0: unanswered
    for (int r = 1; r <= Stored; ++r) {
        FixtureRespondent x;
        for (int q : {1, 50, Questions}) {
            FixtureAnswerValue v;
            v.choice = answerOf(r, q);
            if (v.choice != 0) x.answers[q] = v;
        }
        b.addRespondent(x);
    }
    OpenSurvey t(b);
    std::vector<int16_t> all;
    for (int16_t q = 1; q <= Questions; ++q) all.push_back(q);
    t.select(tabulon::KindFrequency, all);
    const int32_t records = tabulon::blockPassRecords(0, core::responseRecordLength(Questions));
    ASSERT_EQ(records, 317);

    t.state.pass = {1, 0, INT32_MAX};
    ASSERT_FALSE(tabulon::countsInBlocks(t.state));
    ASSERT_EQ(tabulon::runAnalysis(t.state), RunResult::Completed);
    const Counts want = countsOf(t.state);
    for (int threads : {1, 4}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        t.state.pass = {threads, 0, 1};
        ASSERT_TRUE(tabulon::countsInBlocks(t.state));
        ASSERT_EQ(tabulon::runAnalysis(t.state), RunResult::Completed);
        EXPECT_EQ(countsOf(t.state), want);
        EXPECT_EQ(t.state.crossCounts.at(0, 0, 0), Stored);
        for (int q : {1, 50, Questions})
            for (int a = 1; a <= 3; ++a) {
                int32_t chosen = 0;
                for (int r = 1; r <= Stored; ++r) chosen += answerOf(r, q) == a;
                EXPECT_EQ(t.state.crossCounts.at(0, q, a), chosen) << "question " << q << " answer " << a;
            }
    }
}

TEST(FrequencyBlocksTuning, ThreadsAndBlockSizes) {
    EXPECT_EQ(tabulon::blockPassThreads(1, 100), 1);
    EXPECT_EQ(tabulon::blockPassThreads(9, 100), 4);
    EXPECT_EQ(tabulon::blockPassThreads(4, 2), 2);
    EXPECT_GE(tabulon::blockPassThreads(0, 100), 1);
    EXPECT_EQ(tabulon::blockPassRecords(0, core::responseRecordLength(2)), 2048);
    EXPECT_EQ(tabulon::blockPassRecords(0, core::responseRecordLength(50)), 615);
    EXPECT_EQ(tabulon::blockPassRecords(0, core::responseRecordLength(2000)), 16);
    EXPECT_EQ(tabulon::blockPassRecords(0, core::responseRecordLength(30000)), 16);
    EXPECT_EQ(tabulon::blockPassRecords(7, 400), 7);
}

}  // namespace
