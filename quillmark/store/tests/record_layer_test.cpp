#include "quillmark/store/record_layer.h"

#include "platform/basic/basic.h"
#include "store_test_support.h"

namespace {

using namespace quillmark;
using quillmark_test::StoreFixture;
using survey_testing::FixtureQuestion;
using survey_testing::SurveyBuilder;

const std::string End(1, static_cast<char>(255));

struct RecordLayerTest : StoreFixture {};

TEST_F(RecordLayerTest, EveryQuestionTypeReadsAndPacksToTheStoredBlock) {
    const auto path = SurveyBuilder::allTypes().write(dir.path());
    openForRecords(path);
    const auto stored = survey_testing::readSurvey(path);
    ASSERT_EQ(getSurveyRecord(designer, 0), core::ReadStatus::Read);
    for (int q = 1; q <= designer.surveyHeader.questionCount; ++q) {
        SCOPED_TRACE(q);
        ASSERT_EQ(getSurveyRecord(designer, q), core::ReadStatus::Read);
        EXPECT_EQ(designer.keywordList.at(static_cast<std::size_t>(q - 1)),
                  basic::rtrim(stored.questions[static_cast<std::size_t>(q)].keyword));
        const std::string before = designer.questionRecord().textBlock;
        ASSERT_EQ(packQuestionText(designer).status, PackResult::Packed);
        EXPECT_EQ(designer.questionRecord().textBlock, before);
    }
}

TEST_F(RecordLayerTest, RatingScaleLabelsFollowTheAnswers) {
    SurveyBuilder b;
    b.addQuestion(FixtureQuestion::rating("Rate", "How good?", {{"1", 0}, {"2", 0}, {"3", 7}, {"4", 0}, {"5", 0}},
                                          "Poor", "Great", ""));
    openForRecords(b.write(dir.path()));
    ASSERT_EQ(getSurveyRecord(designer, 1), core::ReadStatus::Read);
    EXPECT_EQ(designer.questionText(), "How good?");
    EXPECT_EQ(designer.answerLabels()[3], "3");
    EXPECT_EQ(designer.skipTargets()[3], 7);
    EXPECT_EQ(designer.answerLabels()[6], "Poor");
    EXPECT_EQ(designer.answerLabels()[7], "Great");
    EXPECT_EQ(designer.answerLabels()[8], "");
    EXPECT_EQ(designer.answerKind(), 2);
    EXPECT_EQ(designer.defaultCountByType[3], 5);
}

struct SegmentCase {
    const char* name;
    std::string block;
    int16_t answerCount;
    int16_t target0;
    std::string text;
    int16_t target1;
    std::string answer1;
};

TEST_F(RecordLayerTest, SegmentsOfEveryLength) {
    const std::vector<SegmentCase> cases = {
        {"three characters give a target and no text", "7  " + End, 0, 7, "", 0, ""},
        {"two characters give nothing", "7 " + End, 0, 0, "", 0, ""},
        {"an empty segment leaves the slot empty", End + End, 1, 0, "", 0, ""},
        {"target and text", "12 Hello" + End + "3  Yes" + End, 1, 12, "Hello", 3, "Yes"},
        {"a block cut before its last end mark", "0  Q" + End + "4  Cut off", 1, 0, "Q", 0, ""},
    };
    SurveyBuilder b;
    for (const auto& c : cases) {
        FixtureQuestion q = FixtureQuestion::info("K", "");
        q.type = core::singleChoice;
        q.answerCount = c.answerCount;
        q.rawTextBlock = c.block;
        b.addQuestion(q);
    }
    openForRecords(b.write(dir.path()));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        ASSERT_EQ(getSurveyRecord(designer, static_cast<int32_t>(i + 1)), core::ReadStatus::Read);
        EXPECT_EQ(designer.skipTargets()[0], c.target0);
        EXPECT_EQ(designer.questionText(), c.text);
        EXPECT_EQ(designer.skipTargets()[1], c.target1);
        EXPECT_EQ(designer.answerLabels()[1], c.answer1);
    }
}

TEST_F(RecordLayerTest, HeaderReadLeavesQuestionBuffersAlone) {
    openForRecords(threeQuestionSurvey(0));
    ASSERT_EQ(getSurveyRecord(designer, 2), core::ReadStatus::Read);
    const auto record = designer.questionRecord();
    const auto keywords = designer.keywordList;
    ASSERT_EQ(getSurveyRecord(designer, 0), core::ReadStatus::Read);
    EXPECT_EQ(designer.surveyHeader.questionCount, 3);
    EXPECT_EQ(designer.questionRecord(), record);
    EXPECT_EQ(designer.keywordList, keywords);
    EXPECT_EQ(designer.questionText(), "Question 2");
}

TEST_F(RecordLayerTest, ReadingTheNextQuestionAppendsItsKeyword) {
    openForRecords(threeQuestionSurvey(0));
    designer.keywordList = {"Q1", "Q2"};
    ASSERT_EQ(getSurveyRecord(designer, 3), core::ReadStatus::Read);
    EXPECT_EQ(designer.keywordList, (std::vector<std::string>{"Q1", "Q2", "Q3"}));
}

TEST_F(RecordLayerTest, WrittenQuestionReadsBackThroughTheFixtureReader) {
    const auto path = threeQuestionSurvey(0);
    openForRecords(path);
    ASSERT_EQ(getSurveyRecord(designer, 2), core::ReadStatus::Read);
    designer.questionRecord().keyword = "Changed";
    designer.questionText() = "New text";
    designer.answerLabels()[2] = "Never";
    designer.skipTargets()[2] = 999;
    designer.skipTargets()[0] = -1;
    ASSERT_EQ(packQuestionText(designer).status, PackResult::Packed);
    ASSERT_TRUE(putSurveyRecord(designer, 2));
    const auto stored = survey_testing::readSurvey(path);
    const auto& q = stored.questions[2];
    EXPECT_EQ(q.keyword, "Changed" + std::string(25, ' '));
    EXPECT_EQ(q.segments, (std::vector<std::string>{"-1 New text", "3  Yes", "999Never"}));
    EXPECT_EQ(q.textBlock.size(), 1980u);
    EXPECT_EQ(stored.questions[1].segments[0], "0  Question 1");   // neighbours untouched
    EXPECT_EQ(stored.questions[3].segments[0], "0  Question 3");
}

TEST_F(RecordLayerTest, OverlongBlockIsRefusedWithItsLength) {
    openForRecords(threeQuestionSurvey(0));
    ASSERT_EQ(getSurveyRecord(designer, 1), core::ReadStatus::Read);
    const std::string before = designer.questionRecord().textBlock;
    // 3 + 1000 + 1, then two answers of 3 + n + 1.
    designer.questionText() = std::string(1000, 'q');
    designer.answerLabels()[1] = std::string(480, 'a');
    designer.answerLabels()[2] = std::string(488, 'b');
    EXPECT_EQ(packedQuestionLength(designer), 1004u + 484u + 492u);   // exactly 1980: fits
    EXPECT_EQ(packQuestionText(designer).status, PackResult::Packed);
    designer.answerLabels()[2] += "x";
    designer.questionRecord().textBlock = before;
    const PackResult r = packQuestionText(designer);
    EXPECT_EQ(r.status, PackResult::TooLong);
    EXPECT_EQ(r.length, 1981u);
    EXPECT_NE(r.message.find("1981"), std::string::npos);
    EXPECT_NE(r.message.find("by 1 characters"), std::string::npos);
    EXPECT_EQ(designer.questionRecord().textBlock, before);
}

TEST_F(RecordLayerTest, SkipTargetsThatDoNotFitTheirFieldAreRefused) {
    openForRecords(threeQuestionSurvey(0));
    ASSERT_EQ(getSurveyRecord(designer, 1), core::ReadStatus::Read);
    const std::string before = designer.questionRecord().textBlock;
    for (int target : {1000, 2000, -100}) {
        SCOPED_TRACE(target);
        designer.skipTargets()[2] = static_cast<int16_t>(target);
        const PackResult r = packQuestionText(designer);
        EXPECT_EQ(r.status, PackResult::TargetTooLarge);
        EXPECT_EQ(r.slot, 2);
        EXPECT_NE(r.message.find(std::to_string(target)), std::string::npos);
        EXPECT_EQ(designer.questionRecord().textBlock, before);
    }
    EXPECT_EQ(skipFieldText(5), "5  ");
    EXPECT_EQ(skipFieldText(0), "0  ");
    EXPECT_EQ(skipFieldText(999), "999");
    EXPECT_EQ(skipFieldText(1000), "");
}

TEST_F(RecordLayerTest, NineteenFailuresAreSilentTheTwentiethAsks) {
    openForRecords(threeQuestionSurvey(0));
    files::injectFailure(1, 70, 19);
    EXPECT_EQ(getSurveyRecord(designer, 1), core::ReadStatus::Read);
    EXPECT_TRUE(host.msgBoxes().empty());

    // 20 failures ask; Yes starts the count again, so 20 more ask again; then No.
    files::injectFailure(1, 70, 40);
    host.expectMsgBox("Record locked by another user.", "Shall I try to access it again?", forms::MsgResult::Yes);
    host.expectMsgBox("Record locked by another user.", "Shall I try to access it again?", forms::MsgResult::No);
    designer.defaultCountByType[1] = 42;
    EXPECT_EQ(getSurveyRecord(designer, 2), core::ReadStatus::GaveUp);
    EXPECT_EQ(basic::rtrim(designer.questionRecord().keyword), LockedKeyword);
    EXPECT_EQ(designer.questionRecord().questionType, 0);
    EXPECT_EQ(designer.keywordList.at(1), LockedKeyword);
    EXPECT_EQ(designer.defaultCountByType[1], 42);
}

TEST_F(RecordLayerTest, RecordLockedByAnotherHandleIsGivenUpAsPlaceholder) {
    const auto path = threeQuestionSurvey(0);
    openForRecords(path);
    files::RecordFile other;
    other.open(path, 2048, files::Share::Shared);
    other.lockRecord(3);
    host.expectMsgBox("Record locked by another user.", "Shall I try to access it again?", forms::MsgResult::No);
    EXPECT_EQ(getSurveyRecord(designer, 2), core::ReadStatus::GaveUp);
    other.unlockRecord(3);
    EXPECT_EQ(getSurveyRecord(designer, 2), core::ReadStatus::Read);
    EXPECT_EQ(designer.keywordList.at(1), "Q2");
}

TEST_F(RecordLayerTest, DamagedRecordTakesTheLockedRoad) {
    SurveyBuilder b;
    FixtureQuestion q = FixtureQuestion::info("Bad", "x");
    q.type = 12;
    b.addQuestion(q);
    FixtureQuestion many = FixtureQuestion::info("Many", "x");
    many.type = core::ratingScale;
    many.answerCount = 113;   // no room for the three scale labels
    b.addQuestion(many);
    openForRecords(b.write(dir.path()));
    host.allowMsgBox("Record locked by another user.", "Shall I try to access it again?", forms::MsgResult::No);
    EXPECT_EQ(getSurveyRecord(designer, 1), core::ReadStatus::GaveUp);
    EXPECT_EQ(getSurveyRecord(designer, 2), core::ReadStatus::GaveUp);
    EXPECT_EQ(designer.keywordList, (std::vector<std::string>{LockedKeyword, LockedKeyword}));
}

TEST_F(RecordLayerTest, HeaderReadGivenUpKeepsTheHeader) {
    openForRecords(threeQuestionSurvey(0));
    ASSERT_EQ(getSurveyRecord(designer, 0), core::ReadStatus::Read);
    files::injectFailure(1, 70, 20);
    host.expectMsgBox("Record locked by another user.", "Shall I try to access it again?", forms::MsgResult::No);
    designer.keywordList = {"Q1"};
    EXPECT_EQ(getSurveyRecord(designer, 0), core::ReadStatus::GaveUp);
    EXPECT_EQ(designer.surveyHeader.questionCount, 3);
    EXPECT_EQ(designer.keywordList, (std::vector<std::string>{"Q1"}));
}

TEST_F(RecordLayerTest, WriteGivenUpWritesNothing) {
    const auto path = threeQuestionSurvey(0);
    openForRecords(path);
    ASSERT_EQ(getSurveyRecord(designer, 1), core::ReadStatus::Read);
    const auto before = survey_testing::readFileBytes(path);
    designer.questionRecord().keyword = "Other";
    files::injectFailure(1, 70, 20);
    host.expectMsgBox("Record locked by another user.", "Shall I try to access it again?", forms::MsgResult::No);
    EXPECT_FALSE(putSurveyRecord(designer, 1));
    EXPECT_EQ(survey_testing::readFileBytes(path), before);
}

TEST_F(RecordLayerTest, HeaderUpdateKeepsACountRaisedByAnotherProgram) {
    const auto path = threeQuestionSurvey(0);
    openForRecords(path);
    ASSERT_EQ(getSurveyRecord(designer, 0), core::ReadStatus::Read);
    // Another program stores a respondent after this program read the header.
    {
        files::RecordFile other;
        other.open(path, 2048, files::Share::Shared);
        std::string header = other.get(1);
        header[8] = 7;
        other.put(1, header);
    }
    ASSERT_TRUE(updateHeaderFields(designer, [](core::SurveyHeader& h) { h.surveyOptions.textAlignment = 2; }));
    const auto stored = survey_testing::readSurvey(path);
    EXPECT_EQ(stored.header.respondentCount, 7);
    EXPECT_EQ(stored.header.options[6], 2);
    EXPECT_EQ(designer.surveyHeader.respondentCount, 7);
}

TEST_F(RecordLayerTest, HeaderUpdateWaitsForTheHeaderLock) {
    const auto path = threeQuestionSurvey(0);
    openForRecords(path);
    files::RecordFile other;
    other.open(path, 2048, files::Share::Shared);
    other.lockRecord(1);
    host.expectMsgBox("Record locked by another user.", "Shall I try to access it again?", forms::MsgResult::No);
    EXPECT_FALSE(updateHeaderFields(designer, [](core::SurveyHeader& h) { h.surveyOptions.textAlignment = 2; }));
    other.unlockRecord(1);
    EXPECT_EQ(survey_testing::readSurvey(path).header.options[6], 0);
    // The lock was released: the next update goes through.
    EXPECT_TRUE(updateHeaderFields(designer, [](core::SurveyHeader& h) { h.surveyOptions.textAlignment = 1; }));
    EXPECT_EQ(survey_testing::readSurvey(path).header.options[6], 1);
}

}  // namespace
