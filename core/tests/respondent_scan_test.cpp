// A pass over all respondents in blocks gives, respondent by respondent, the same outcomes and
// working answers as reading them one at a time: sound and damaged records, records the file
// does not hold, and blocks that cannot be read whole.
#include <gtest/gtest.h>

#include <numeric>

#include "core/respondent_records.h"
#include "core/tests/answers_view.h"
#include "core/tests/test_support.h"
#include "platform/files/files.h"

using namespace core;
using namespace core_test;
using survey_testing::FixtureRespondent;
using survey_testing::SurveyBuilder;

namespace {

struct Step {
    ReadStatus status;
    std::string problem;
    FixtureRespondent answers;
    std::vector<int32_t> chosen, refs;
};

Step stepOf(SurveySession& s, ReadStatus status) {
    Step st{status, status == ReadStatus::Read ? "" : s.lastProblem, {}, {}, {}};
    if (status != ReadStatus::Finished) {
        st.answers = workingAnswersAsFixture(s);
        st.chosen = s.answers.chosenAnswers;
        st.refs = s.answers.textRefs;
    }
    return st;
}

void expectSame(const Step& one, const Step& block, int respondent) {
    SCOPED_TRACE("respondent " + std::to_string(respondent));
    EXPECT_EQ(block.status, one.status);
    EXPECT_EQ(block.problem, one.problem);
    EXPECT_EQ(block.answers.answers, one.answers.answers);
    EXPECT_EQ(block.answers.comment, one.answers.comment);
    EXPECT_EQ(block.chosen, one.chosen);
    EXPECT_EQ(block.refs, one.refs);
}

class RespondentScanTest : public ::testing::Test {
protected:
    void SetUp() override { files::clearInjectedFailures(); }
    void TearDown() override { files::clearInjectedFailures(); }

    // Sound respondents with every type, damaged texts in between, and a count two records
    // beyond what the response file holds.
    SurveyBuilder mixedSurvey() {
        SurveyBuilder b = SurveyBuilder::allTypes();
        for (int seed = 1; seed <= 9; ++seed) {
            FixtureRespondent r = SurveyBuilder::allTypesRespondent(seed);
            if (seed == 4) r.rawTextRefs[2] = 5000000;       // Other text past the end
            if (seed == 6) r.rawValues[3] = -1;              // choice string before the start
            if (seed == 7) r.rawCommentPosition = 99999999;  // comment past the end
            b.addRespondent(r);
        }
        b.header().respondentCount = 11;
        return b;
    }

    std::vector<Step> oneByOne(SurveySession& s) {
        std::vector<Step> steps;
        s.answers.currentRespondent = 0;
        for (;;) {
            const ReadStatus st = readNextRespondent(s);
            steps.push_back(stepOf(s, st));
            if (st == ReadStatus::Finished) return steps;
        }
    }

    std::vector<Step> inBlocks(SurveySession& s, int32_t blockRecords, std::vector<const char*>* records = nullptr) {
        std::vector<int> all(static_cast<std::size_t>(s.answers.questionCount()));
        std::iota(all.begin(), all.end(), 1);
        std::vector<Step> steps;
        s.answers.currentRespondent = 0;
        RespondentScan scan(s, all, true, blockRecords);
        for (;;) {
            const ReadStatus st = scan.next();
            steps.push_back(stepOf(s, st));
            if (records) records->push_back(scan.record());
            if (st == ReadStatus::Finished) return steps;
        }
    }

    TempDir dir;
    FakeHost host;
};

TEST_F(RespondentScanTest, EveryBlockSizeGivesWhatReadingOneByOneGives) {
    auto s = openSession(host, mixedSurvey().write(dir.path(), "Poll"));
    s->answers.lastRespondent = 11;
    const std::vector<Step> want = oneByOne(*s);
    ASSERT_EQ(want.size(), 12u);
    EXPECT_EQ(want[3].status, ReadStatus::Damaged);
    EXPECT_EQ(want[9].status, ReadStatus::Damaged);   // respondent 10 has no record
    for (int32_t block : {1, 2, 4, 9, 2048}) {
        SCOPED_TRACE("block of " + std::to_string(block));
        const std::vector<Step> got = inBlocks(*s, block);
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t r = 0; r < want.size(); ++r) expectSame(want[r], got[r], static_cast<int>(r + 1));
        EXPECT_EQ(s->answers.noMoreRespondents, -1);
    }
}

TEST_F(RespondentScanTest, ABlockThatCannotBeReadIsReadRecordByRecord) {
    auto s = openSession(host, mixedSurvey().write(dir.path(), "Poll"));
    s->answers.lastRespondent = 11;
    const std::vector<Step> sound = oneByOne(*s);
    // Another program holds a lock on respondent 5's record: the block around it cannot be read,
    // its other respondents still are, and respondent 5 fails as it fails on its own.
    files::ByteFile other;
    other.open(s->files.rdb.path());
    const long long length = responseRecordLength(s->answers.questionCount());
    other.lockRange(responseRecordPosition(s->answers.questionCount(), 5), length);
    const std::vector<Step> want = oneByOne(*s);
    EXPECT_EQ(want[4].status, ReadStatus::Failed);
    std::vector<const char*> records;
    const std::vector<Step> got = inBlocks(*s, 4, &records);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t r = 0; r < want.size(); ++r) expectSame(want[r], got[r], static_cast<int>(r + 1));
    expectSame(sound[5], got[5], 6);
    // Respondents 5 to 8 came from single reads: their values are in the working answers only.
    for (std::size_t r : {4u, 5u, 6u, 7u}) EXPECT_EQ(records[r], nullptr) << "respondent " << r + 1;
    EXPECT_NE(records[0], nullptr);
    EXPECT_EQ(records[9], nullptr);   // no record in the file
    other.close();
}

TEST_F(RespondentScanTest, DirectQuestionsAreLeftInTheRecordAndTheOthersLoaded) {
    SurveyBuilder b = SurveyBuilder::allTypes();
    for (int seed = 1; seed <= 3; ++seed) b.addRespondent(SurveyBuilder::allTypesRespondent(seed));
    auto s = openSession(host, b.write(dir.path(), "Poll"));
    s->answers.lastRespondent = 3;
    s->answers.currentRespondent = 0;
    RespondentScan scan(*s, {2, 3}, false);
    scan.setDirectQuestions({2});
    for (int r = 1; r <= 3; ++r) {
        ASSERT_EQ(scan.next(), ReadStatus::Read) << s->lastProblem;
        const FixtureRespondent want = SurveyBuilder::allTypesRespondent(r);
        ASSERT_NE(scan.record(), nullptr);
        const ResponseRecord stored =
            ResponseRecord::decode(std::string_view(scan.record(), static_cast<std::size_t>(responseRecordLength(9))), 9);
        EXPECT_EQ(stored.answerValues[2], want.answers.at(2).choice);
        EXPECT_EQ(s->answers.chosenAnswers[2], 0);                       // not loaded
        EXPECT_EQ(s->answers.choiceLists[3], buildChoiceString(want.answers.at(3).chosen));
        EXPECT_EQ(s->answers.respondentComment, "");                     // not asked for
    }
    EXPECT_EQ(scan.next(), ReadStatus::Finished);
}

}  // namespace
