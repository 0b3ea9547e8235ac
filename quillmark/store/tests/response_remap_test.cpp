#include "quillmark/store/response_remap.h"

#include "core/formats/survey_definition.h"
#include "store_test_support.h"

namespace {

using namespace quillmark;
using quillmark_test::fileExists;
using quillmark_test::StoreFixture;
using survey_testing::decodeResponse;
using survey_testing::readFileBytes;

struct ResponseRemapTest : StoreFixture {
    std::string sdb;
    void openPoll(int respondents) {
        sdb = threeQuestionSurvey(respondents);
        openForRecords(sdb);
    }
    void setMap(int rdbCount, int oldCount, std::vector<int16_t> map) {
        designer.rdbQuestionCount = static_cast<int16_t>(rdbCount);
        designer.oldQuestionCount = static_cast<int16_t>(oldCount);
        designer.newQuestionCount = static_cast<int16_t>(map.size());
        map.insert(map.begin(), 0);
        designer.questionMap = map;
    }
};

struct RemapCase {
    const char* change;
    int oldCount;
    std::vector<int16_t> map;
    std::vector<int> expectedFrom;   // per new question: the old question whose answers it holds (0 none)
};

TEST_F(ResponseRemapTest, AnswersMoveWithTheirQuestions) {
    const std::vector<RemapCase> cases = {
        {"delete question 2", 3, {1, 3}, {1, 3}},
        {"insert before question 1", 4, {0, 1, 2, 3}, {0, 1, 2, 3}},
        {"add a question", 3, {1, 2, 3, 0}, {1, 2, 3, 0}},
        {"reorder to 3, 1, 2", 3, {3, 1, 2}, {3, 1, 2}},
        {"reorder listing fewer questions", 3, {2}, {2}},
        {"a question listed twice", 3, {1, 2, 3, 2}, {1, 2, 3, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        designer.files.close();
        std::filesystem::remove_all(dir.path());
        std::filesystem::create_directories(dir.path());
        openPoll(2);
        const auto tdb = readFileBytes(dir.file("Poll.tdb"));
        const auto oldRdb = readFileBytes(dir.file("Poll.rdb"));
        ASSERT_TRUE(prepareResponseRemap(designer));
        setMap(3, c.oldCount, c.map);
        ASSERT_EQ(remapResponseFile(designer), RemapStatus::Done);
        const auto rdb = readFileBytes(dir.file("Poll.rdb"));
        const int n = static_cast<int>(c.map.size());
        ASSERT_EQ(rdb.size(), 2u * (26u + 8u * static_cast<unsigned>(n)));
        for (int r = 1; r <= 2; ++r) {
            const auto before = decodeResponse(oldRdb, 3, r);
            const auto after = decodeResponse(rdb, n, r);
            EXPECT_EQ(after.stamp, before.stamp);
            EXPECT_EQ(after.commentPosition, before.commentPosition);
            EXPECT_EQ(after.commentLength, before.commentLength);
            for (int i = 1; i <= n; ++i) {
                const int from = c.expectedFrom[static_cast<std::size_t>(i - 1)];
                EXPECT_EQ(after.values[static_cast<std::size_t>(i)], from ? 100 * r + from : 0) << "r" << r << " q" << i;
                EXPECT_EQ(after.textRefs[static_cast<std::size_t>(i)], from ? 1000 * r + from : 0) << "r" << r << " q" << i;
            }
        }
        EXPECT_EQ(readFileBytes(dir.file("Poll.tdb")), tdb);
        EXPECT_FALSE(fileExists(dir.file("Poll.rmp")));
        EXPECT_EQ(designer.questionMap, (std::vector<int16_t>{0}));
        EXPECT_EQ(survey_testing::readSurvey(sdb).header.respondentCount, 2);
    }
}

TEST_F(ResponseRemapTest, LeftOverWorkFileIsDeletedFirst) {
    openPoll(1);
    survey_testing::writeFileBytes(dir.file("Poll.rmp"), std::string(5000, 'x'));
    ASSERT_TRUE(prepareResponseRemap(designer));
    EXPECT_FALSE(fileExists(dir.file("Poll.rmp")));
    setMap(3, 3, {2});
    ASSERT_EQ(remapResponseFile(designer), RemapStatus::Done);
    EXPECT_EQ(readFileBytes(dir.file("Poll.rdb")).size(), 34u);
}

TEST_F(ResponseRemapTest, NoRespondentsNothingToDo) {
    openPoll(0);
    survey_testing::writeFileBytes(dir.file("Poll.rmp"), "x");
    ASSERT_TRUE(prepareResponseRemap(designer));
    EXPECT_TRUE(fileExists(dir.file("Poll.rmp")));   // left alone: no remap follows
    setMap(3, 3, {1, 2});
    EXPECT_EQ(remapResponseFile(designer), RemapStatus::NotNeeded);
}

// What lies in the response file beyond the respondents the header counts is nothing: the new
// file holds exactly the counted records in the new layout, so that it fits the new definition.
TEST_F(ResponseRemapTest, OnlyTheCountedResponsesReachTheNewFile) {
    struct Case {
        const char* name;
        int records;          // whole records of the old layout in the response file
        int counted;          // respondents in the header
        int cutBytes;         // a record cut off after them
        bool noResponseFile;
        bool staleWorkFile;   // a work file of an earlier attempt, still there when the remap writes
        RemapStatus status;
    };
    const Case cases[] = {
        {"none counted, three records", 3, 0, 0, false, false, RemapStatus::Done},
        {"none counted, three records and a cut-off one", 3, 0, 9, false, false, RemapStatus::Done},
        {"none counted, only a cut-off record", 0, 0, 9, false, false, RemapStatus::Done},
        {"none counted, three records, a stale work file", 3, 0, 0, false, true, RemapStatus::Done},
        {"two counted, three records and a cut-off one", 3, 2, 9, false, false, RemapStatus::Done},
        {"two counted, a stale work file", 2, 2, 0, false, true, RemapStatus::Done},
        {"none counted, an empty response file", 0, 0, 0, false, false, RemapStatus::NotNeeded},
        {"none counted, no response file", 0, 0, 0, true, false, RemapStatus::NotNeeded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        designer.files.close();
        std::filesystem::remove_all(dir.path());
        std::filesystem::create_directories(dir.path());
        sdb = threeQuestionSurvey(c.records);
        std::string definition = readFileBytes(sdb);
        core::SurveyHeader header = core::SurveyHeader::decode(definition.substr(0, 2048));
        header.respondentCount = c.counted;
        definition.replace(0, 2048, header.encode());
        survey_testing::writeFileBytes(sdb, definition);
        const std::string rdbPath = dir.file("Poll.rdb");
        const std::string old = readFileBytes(rdbPath) + std::string(static_cast<std::size_t>(c.cutBytes), 'x');
        survey_testing::writeFileBytes(rdbPath, old);
        if (c.noResponseFile) std::filesystem::remove(rdbPath);
        openForRecords(sdb);
        ASSERT_TRUE(prepareResponseRemap(designer));
        setMap(3, 3, {3, 1});
        if (c.staleWorkFile) survey_testing::writeFileBytes(dir.file("Poll.rmp"), std::string(5000, 'x'));

        const RemapStatus built = buildRemappedResponses(designer);
        EXPECT_EQ(built, c.status);
        if (built != c.status) {
            discardRemappedResponses(designer);
            continue;
        }
        if (c.status == RemapStatus::NotNeeded) {
            EXPECT_FALSE(fileExists(dir.file("Poll.rmp")));
            EXPECT_EQ(fileExists(rdbPath), !c.noResponseFile);
            continue;
        }
        EXPECT_EQ(commitRemappedResponses(designer), RemapStatus::Done);
        const std::string rdb = readFileBytes(rdbPath);
        const bool exact = rdb.size() == static_cast<std::size_t>(c.counted) * (26u + 8u * 2u);
        EXPECT_TRUE(exact) << rdb.size() << " bytes";
        for (int r = 1; exact && r <= c.counted; ++r) {
            const auto before = decodeResponse(old, 3, r);
            const auto after = decodeResponse(rdb, 2, r);
            EXPECT_EQ(after.stamp, before.stamp);
            EXPECT_EQ(after.values, (std::vector<int32_t>{0, 100 * r + 3, 100 * r + 1})) << "respondent " << r;
            EXPECT_EQ(after.textRefs, (std::vector<int32_t>{0, 1000 * r + 3, 1000 * r + 1})) << "respondent " << r;
        }
        EXPECT_FALSE(fileExists(dir.file("Poll.rmp")));
        EXPECT_EQ(survey_testing::readSurvey(sdb).header.respondentCount, c.counted);
    }
}

TEST_F(ResponseRemapTest, FailureAnywhereLeavesTheResponsesUntouched) {
    // Operations of the remap: open .rdb, open .rmp, then four reads and one write per
    // respondent, then the flush of the work file.
    for (int k : {1, 2, 3, 7, 8, 12, 13}) {
        SCOPED_TRACE(k);
        designer.files.close();
        std::filesystem::remove_all(dir.path());
        std::filesystem::create_directories(dir.path());
        openPoll(2);
        const auto before = readFileBytes(dir.file("Poll.rdb"));
        ASSERT_TRUE(prepareResponseRemap(designer));
        setMap(3, 3, {3, 1, 2});
        files::injectFailure(k, 61);
        EXPECT_EQ(remapResponseFile(designer), RemapStatus::Failed);
        files::clearInjectedFailures();
        EXPECT_EQ(readFileBytes(dir.file("Poll.rdb")), before);
        EXPECT_FALSE(fileExists(dir.file("Poll.rmp")));
        EXPECT_FALSE(designer.lastWarning.empty());
    }
}

TEST_F(ResponseRemapTest, FailedReplaceLeavesTheResponsesUntouched) {
    openPoll(2);
    const auto before = readFileBytes(dir.file("Poll.rdb"));
    ASSERT_TRUE(prepareResponseRemap(designer));
    setMap(3, 3, {3, 1, 2});
    ASSERT_EQ(buildRemappedResponses(designer), RemapStatus::Done);
    EXPECT_TRUE(fileExists(dir.file("Poll.rmp")));
    files::injectFailure(1, 75);
    EXPECT_EQ(commitRemappedResponses(designer), RemapStatus::Failed);
    EXPECT_EQ(readFileBytes(dir.file("Poll.rdb")), before);
    EXPECT_FALSE(fileExists(dir.file("Poll.rmp")));
}

TEST_F(ResponseRemapTest, ResponsesHeldOpenElsewhereAreNotRewritten) {
    openPoll(2);
    const auto before = readFileBytes(dir.file("Poll.rdb"));
    files::ByteFile other;
    other.open(dir.file("Poll.rdb"), files::Share::Shared);
    ASSERT_TRUE(prepareResponseRemap(designer));
    setMap(3, 3, {2, 1, 3});
    EXPECT_EQ(remapResponseFile(designer), RemapStatus::Failed);
    other.close();
    EXPECT_EQ(readFileBytes(dir.file("Poll.rdb")), before);
    EXPECT_FALSE(fileExists(dir.file("Poll.rmp")));
}

TEST_F(ResponseRemapTest, ShortResponseFileIsRefused) {
    openPoll(2);
    auto rdb = readFileBytes(dir.file("Poll.rdb"));
    rdb.resize(rdb.size() - 10);
    survey_testing::writeFileBytes(dir.file("Poll.rdb"), rdb);
    ASSERT_TRUE(prepareResponseRemap(designer));
    setMap(3, 3, {2, 1, 3});
    EXPECT_EQ(remapResponseFile(designer), RemapStatus::Failed);
    EXPECT_EQ(readFileBytes(dir.file("Poll.rdb")), rdb);
    EXPECT_NE(designer.lastWarning.find("fewer responses"), std::string::npos);
}

}  // namespace
