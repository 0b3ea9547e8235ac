// A pass over all respondents in blocks gives, respondent by respondent, the same outcomes and
// working answers as reading them one at a time: sound and damaged records, records the file
// does not hold, and blocks that cannot be read whole.
#include <gtest/gtest.h>

#include <numeric>
#include <random>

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

// ---- blocks for several threads ---------------------------------------------------------------

// The answers 1..limit a choice list names by the general rule, as bits.
std::pair<uint64_t, uint64_t> byRule(const std::string& list, int answerCount, int limit) {
    uint64_t bits[2] = {0, 0};
    forEachChoice(list, answerCount, [&](int a) {
        if (a <= limit) bits[(a - 1) / 64] |= uint64_t{1} << ((a - 1) % 64);
    });
    return {bits[0], bits[1]};
}

// The same list as it lies in the text store (nibble-swapped, then a segment mark and whatever
// follows), decoded where it lies.
std::pair<uint64_t, uint64_t> asStored(const std::string& list, int answerCount, int limit, const std::string& after) {
    uint64_t bits[2];
    storedChoiceBits(swappedCopy(list + SegmentEnd + after), answerCount, limit, bits);
    return {bits[0], bits[1]};
}

// The same list through a pass's ChoiceListMemo, lying in a block's texts; `storeEnds` puts
// the text store's end right after the list (no mark), else the mark and `after` follow.
std::pair<uint64_t, uint64_t> inBlock(const std::string& list, int answerCount, int limit, const std::string& after,
                                      bool storeEnds = false) {
    RecordBlock block;
    block.textStart = 1;
    block.texts = swappedCopy(storeEnds ? list : list + SegmentEnd + after);
    if (block.texts.empty()) return {0, 0};
    block.textsHeld = block.texts.size();
    block.storeLength = static_cast<long long>(block.textsHeld);
    block.texts.append(BlockTextPadding, static_cast<char>(0x02));
    ChoiceListMemo memo(answerCount, limit);
    uint64_t bits[2];
    memo.choiceBits(block, 1, bits);
    return {bits[0], bits[1]};
}

TEST(StoredChoiceLists, ShortListsInABlockReadThroughAPassMemoAsTheGeneralRuleReadsThem) {
    struct Case {
        std::string list;
        int answerCount;
        int limit;
    };
    const std::vector<Case> cases = {
        {"1  3  ", 5, 5},           {"5  1  2  3  4  5  ", 5, 5},   {"2  10 1  ", 10, 10},
        {"10 1  2  3  4  5  6  7  8  9  10 ", 10, 10},             {"3  1  9  10 ", 10, 8},
        {"2  5  1  ", 5, 3},        {"2  05 1  ", 5, 5},            {"01 4  ", 5, 5},
        {"2  11 1  ", 10, 10},      {"11 1  ", 10, 10},             {"6  1  2  3  4  5  6  ", 5, 5},
        {"2  1 2 3  ", 5, 5},       {"2  1  3", 5, 5},              {"2  1  3 ", 5, 5},
        {"2  1  ", 5, 5},           {"0  1  ", 5, 5},               {"1  0  ", 5, 5},
        {"1  7  ", 7, 0},           {"1  7  ", 7, -3},              {"1  1  ", 0, 0},
        {"3  3  3  3  ", 4, 4},     {"1 ", 5, 5},                   {"1", 5, 5},
        {" 1 1  ", 5, 5},           {"1  12 ", 11, 11},
    };
    for (const Case& c : cases) {
        for (const std::string& after : {std::string(), std::string("9  9  9  "), std::string(80, '7')}) {
            SCOPED_TRACE("\"" + c.list + "\" then \"" + after + "\"");
            EXPECT_EQ(inBlock(c.list, c.answerCount, c.limit, after), byRule(c.list, c.answerCount, c.limit));
        }
        SCOPED_TRACE("\"" + c.list + "\" at the store's end");
        EXPECT_EQ(inBlock(c.list, c.answerCount, c.limit, "", true), byRule(c.list, c.answerCount, c.limit));
    }
}

TEST(StoredChoiceLists, DecodedWhereTheyLieAsTheGeneralRuleReadsThem) {
    struct Case {
        std::string list;
        int answerCount;
        int limit;
    };
    const std::vector<Case> cases = {
        {"", 5, 5},                       {"1  3  ", 5, 5},           {"3  1  4  5  ", 5, 5},
        {"2  5  1  ", 5, 5},              {"3  2  2  2  ", 5, 5},     {"0  ", 5, 5},
        {"6  1  2  3  4  5  6  ", 5, 5},  {"2  9  1  ", 5, 5},        {"2  0  1  ", 5, 5},
        {"-1 1  ", 5, 5},                 {"2.51  2  ", 5, 5},        {"1  2.5", 5, 5},
        {"2  x  3  ", 5, 5},              {"2  1 2", 5, 5},           {" 2 1   3", 5, 5},
        {"2  1", 5, 5},                   {"2", 5, 5},                {"1  +3 ", 5, 5},
        {"2  &H3 4", 5, 5},               {"1  1E1", 20, 20},         {"2  120115", 120, 115},
        {"1  116", 120, 115},             {"3  1  64 65 ", 70, 70},   {"1  128", 130, 128},
        {"2  \xff" "1  ", 5, 5},
    };
    for (const Case& c : cases)
        for (const std::string& after : {std::string(), std::string("9  9  9  "), std::string(80, '7')}) {
            SCOPED_TRACE("\"" + c.list + "\" then \"" + after + "\"");
            EXPECT_EQ(asStored(c.list, c.answerCount, c.limit, after), byRule(c.list.substr(0, c.list.find(SegmentEnd)), c.answerCount, c.limit));
            EXPECT_EQ(inBlock(c.list, c.answerCount, c.limit, after), byRule(c.list.substr(0, c.list.find(SegmentEnd)), c.answerCount, c.limit));
        }
    // A long list (beyond what is decoded where it lies) and every answer of 115.
    std::vector<int> all(115);
    std::iota(all.begin(), all.end(), 1);
    const std::string longList = buildChoiceString(all);
    EXPECT_EQ(asStored(longList, 115, 115, ""), byRule(longList, 115, 115));
    EXPECT_EQ(asStored(longList, 115, 100, "5  "), byRule(longList, 115, 100));

    // Lists of digits, blanks and a few other characters, cut anywhere.
    std::mt19937 random(19);
    const std::string alphabet = "0123456789          -.+E&H";
    for (int round = 0; round < 20000; ++round) {
        std::string list;
        const int length = static_cast<int>(random() % 24);
        for (int i = 0; i < length; ++i) list += alphabet[random() % alphabet.size()];
        if (random() % 2) list = buildChoiceString({1, static_cast<int>(random() % 9)}) + list.substr(0, length / 3);
        const int answerCount = static_cast<int>(random() % 12);
        SCOPED_TRACE("\"" + list + "\" of " + std::to_string(answerCount));
        ASSERT_EQ(asStored(list, answerCount, answerCount, "4  "), byRule(list, answerCount, answerCount));
        ASSERT_EQ(inBlock(list, answerCount, answerCount, "4  "), byRule(list, answerCount, answerCount));
        ASSERT_EQ(inBlock(list, answerCount, answerCount, "", true), byRule(list, answerCount, answerCount));
    }
}

// One memo over many lists of one block, as a pass reads them: a list must never be taken for
// another it was remembered as, whatever bytes follow it (a mark where a longer count would end,
// another list, the store's end). Values naming no list are not answered.
TEST(StoredChoiceLists, OneMemoReadsEveryListOfABlockAsTheGeneralRuleReadsThem) {
    std::mt19937 random(23);
    const std::string alphabet = "0123456789      ";
    std::vector<std::string> lists = {"2  1  3  ", "2  1", "2  1  ", "1  2  ", "1  2  3  ", "0  ", "", "3  1  2  5  ",
                                      "5  1  2  3  4  5  ", "2  1" "\xff" "9  "};
    for (int round = 0; round < 3000; ++round) {
        std::string list;
        if (random() % 2) {
            std::vector<int> chosen;
            for (int a = 1; a <= 7; ++a)
                if (random() % 2) chosen.push_back(a);
            list = buildChoiceString(chosen);
        } else {
            const int length = static_cast<int>(random() % 22);
            for (int i = 0; i < length; ++i) list += alphabet[random() % alphabet.size()];
        }
        if (random() % 4 == 0) list = list.substr(0, random() % (list.size() + 1));
        lists.push_back(list);
    }
    for (const int answerCount : {5, 7}) {
        RecordBlock block;
        block.textStart = 1;
        std::vector<int32_t> positions;
        for (const std::string& list : lists) {
            positions.push_back(static_cast<int32_t>(block.texts.size()) + 1);
            block.texts += swappedCopy(list + SegmentEnd);
        }
        block.texts += swappedCopy("3  1  2  3  ");   // the last list: the store ends without a mark
        positions.push_back(static_cast<int32_t>(block.texts.size()) - 11);
        lists.push_back("3  1  2  3  ");
        block.textsHeld = block.texts.size();
        block.storeLength = static_cast<long long>(block.textsHeld);
        block.texts.append(BlockTextPadding, static_cast<char>(0x02));
        ChoiceListMemo memo(answerCount, answerCount);
        for (int pass = 0; pass < 2; ++pass)
            for (std::size_t k = 0; k < lists.size(); ++k) {
                const std::size_t i = pass == 0 ? k : lists.size() - 1 - k;
                SCOPED_TRACE("\"" + lists[i] + "\" of " + std::to_string(answerCount));
                const std::string list = lists[i].substr(0, lists[i].find(SegmentEnd));
                uint64_t bits[2];
                memo.choiceBits(block, positions[i], bits);
                ASSERT_EQ(std::make_pair(bits[0], bits[1]), byRule(list, answerCount, answerCount));
                ASSERT_EQ(memo.answeredChoiceSet(block, positions[i]), byRule(list, answerCount, answerCount).first);
            }
        lists.pop_back();
        for (const int32_t none : {0, -1, INT32_MIN, static_cast<int32_t>(block.storeLength) + 1, INT32_MAX}) {
            EXPECT_EQ(memo.answeredChoiceSet(block, none), ChoiceListMemo::NoList) << none;
        }
    }
}

class RecordBlockTest : public RespondentScanTest {};

TEST_F(RecordBlockTest, RecordsAndTextsOfABlockAreReadInOnePieceOrNotAtAll) {
    SurveyBuilder b = SurveyBuilder::allTypes();
    for (int seed = 1; seed <= 6; ++seed) b.addRespondent(SurveyBuilder::allTypesRespondent(seed));
    auto s = openSession(host, b.write(dir.path(), "Poll"));
    const int n = s->answers.questionCount();
    const std::size_t choiceOffset = ResponseRecordFixedLength + 4 * (3 - 1);   // question 3: multiple choice
    RecordBlock block;

    // Respondents 5 to 8: the file holds two of them; the others have no record.
    ASSERT_TRUE(readRecordBlock(s->files, n, 5, 4, block));
    EXPECT_EQ(block.covered, 4);
    EXPECT_EQ(block.held, 2);
    EXPECT_EQ(block.storeLength, s->files.tdb.length());
    ASSERT_TRUE(readBlockTexts(s->files, block, {choiceOffset}, 3 * 4 + 3));
    for (int32_t i = 0; i < block.held; ++i) {
        const FixtureRespondent want = SurveyBuilder::allTypesRespondent(5 + i);
        uint64_t bits[2];
        block.choiceBits(block.valueAt(i, choiceOffset), 4, 4, bits);
        uint64_t expected = 0;
        for (int a : want.answers.at(3).chosen) expected |= uint64_t{1} << (a - 1);
        EXPECT_EQ(bits[0], expected) << "respondent " << 5 + i;
        EXPECT_EQ(bits[1], 0u);
    }
    // The last list of the store lies at the end of what the block holds.
    const int32_t lastList = block.valueAt(1, choiceOffset);
    EXPECT_FALSE(block.storedText(lastList, 15).empty());
    EXPECT_TRUE(block.inStore(static_cast<int32_t>(block.storeLength)));
    EXPECT_FALSE(block.inStore(static_cast<int32_t>(block.storeLength + 1)));
    EXPECT_FALSE(block.inStore(0));

    // Another program's lock on a record in the block, or on a text it needs: not read.
    files::ByteFile other;
    other.open(s->files.rdb.path());
    other.lockRange(responseRecordPosition(n, 2), 1);
    EXPECT_FALSE(readRecordBlock(s->files, n, 1, 3, block));
    EXPECT_TRUE(readRecordBlock(s->files, n, 3, 3, block));
    other.close();
    other.open(s->files.tdb.path());
    other.lockRange(block.valueAt(0, choiceOffset), 1);
    EXPECT_FALSE(readBlockTexts(s->files, block, {choiceOffset}, 15));
    other.close();
    EXPECT_TRUE(readBlockTexts(s->files, block, {choiceOffset}, 15));

    // Texts farther apart than one read takes: a list written far beyond the others.
    const std::string tdbPath = s->files.tdb.path();
    s->files.close();
    std::string store = survey_testing::readFileBytes(tdbPath);
    const auto farList = static_cast<int32_t>(store.size() + BlockTextSpan + 1);
    store.resize(static_cast<std::size_t>(farList - 1), ' ');
    store += swappedCopy("1  2  " + std::string(1, SegmentEnd));
    survey_testing::writeFileBytes(tdbPath, store);
    std::string records = survey_testing::readFileBytes(s->files.rdb.path());
    const auto at = static_cast<std::size_t>(responseRecordPosition(n, 4) - 1) + choiceOffset;
    for (int k = 0; k < 4; ++k) records[at + static_cast<std::size_t>(k)] = static_cast<char>((farList >> (8 * k)) & 0xFF);
    survey_testing::writeFileBytes(s->files.rdb.path(), records);
    s = openSession(host, dir.path() + "/Poll.sdb");
    ASSERT_TRUE(readRecordBlock(s->files, n, 4, 1, block));
    ASSERT_TRUE(readBlockTexts(s->files, block, {choiceOffset}, 15));        // respondent 4 alone
    uint64_t bits[2];
    block.choiceBits(farList, 4, 4, bits);
    EXPECT_EQ(bits[0], 2u);   // one answer: 2
    ASSERT_TRUE(readRecordBlock(s->files, n, 3, 3, block));
    EXPECT_FALSE(readBlockTexts(s->files, block, {choiceOffset}, 15));       // 3 and 4: too far apart
}

}  // namespace
