/*
 * Checks how one respondent's stored record and texts become the working answers of a session, and
 * what is left there when a record is damaged, cut off or unreadable. Each test builds a survey
 * with SurveyBuilder, writes it to a temporary directory, opens a session on it and compares the
 * working answers with what was stored. Reading goes either through readNextRespondent, which
 * moves currentRespondent on by one before it reads, or through readRespondentRecord followed by
 * loadRespondentAnswers. The working answers are shared by successive reads of a session, so many
 * checks are about values of an earlier respondent that must not stay behind. The last tests cover
 * the choice strings and the lookup of a single answer code.
 */
#include "core/respondent_records.h"

#include <gtest/gtest.h>

#include "core/tests/answers_view.h"
#include "core/tests/test_support.h"
#include "platform/files/files.h"

using namespace core;
using namespace core_test;
using survey_testing::FixtureQuestion;
using survey_testing::FixtureRespondent;
using survey_testing::SurveyBuilder;

namespace {

// Injected file failures outlive a single call, so they are cleared before and after each test;
// one left armed would otherwise hit a file operation of the next test.
class RespondentRecordsTest : public ::testing::Test {
protected:
    void SetUp() override { files::clearInjectedFailures(); }
    void TearDown() override { files::clearInjectedFailures(); }
    // With textStore false the survey is opened without a text store, and tdbOpen() is then false.
    std::unique_ptr<SurveySession> open(const SurveyBuilder& b, bool textStore = true) {
        return openSession(host, b.write(dir.path(), "Poll", textStore));
    }
    TempDir dir;
    FakeHost host;
};

TEST_F(RespondentRecordsTest, EveryTypeReadsBackWhatTheFixtureStored) {
    SurveyBuilder b = SurveyBuilder::allTypes();
    for (int seed = 1; seed <= 3; ++seed) b.addRespondent(SurveyBuilder::allTypesRespondent(seed));
    // Follows a fully answered respondent on purpose: whatever the read of respondent 3 left in
    // the working answers would show up here as an extra answer.
    FixtureRespondent sparse;   // nothing but a rating and an empty dual-scale Other pair
    sparse.answers[4].choice = 2;
    sparse.answers[9].column2 = 6;
    b.addRespondent(sparse);
    auto s = open(b);
    // The read advances first, so 0 makes respondent 1 the next one; respondents count from 1, the
    // fixture's vector from 0.
    s->answers.currentRespondent = 0;
    for (int r = 1; r <= 4; ++r) {
        ASSERT_EQ(readNextRespondent(*s), ReadStatus::Read) << s->lastProblem;
        EXPECT_EQ(s->answers.currentRespondent, r);
        EXPECT_EQ(s->answers.noMoreRespondents, 0);
        const FixtureRespondent got = workingAnswersAsFixture(*s);
        const FixtureRespondent& want = b.respondents()[static_cast<std::size_t>(r - 1)];
        EXPECT_EQ(got.answers, want.answers) << "respondent " << r;
        EXPECT_EQ(got.comment, want.comment);
        EXPECT_EQ(got.stamp, want.stamp);
    }
    // The dual-scale Others are loaded with both marks.
    s->answers.currentRespondent = 2;
    ASSERT_EQ(readNextRespondent(*s), ReadStatus::Read);
    EXPECT_EQ(s->answers.verbatimTexts[9], std::string("Was 3\xff" "Is\xff"));
    // Respondent 4 is the last; the read after it finishes with currentRespondent at 5, one past
    // the count, and sets noMoreRespondents to -1.
    EXPECT_EQ(readNextRespondent(*s), ReadStatus::Read);
    EXPECT_EQ(readNextRespondent(*s), ReadStatus::Finished);
    EXPECT_EQ(s->answers.noMoreRespondents, -1);
    EXPECT_EQ(s->answers.currentRespondent, 5);
}

TEST_F(RespondentRecordsTest, ScanOfASurveyWithoutRespondents) {
    auto s = open(SurveyBuilder::allTypes());
    s->answers.currentRespondent = 0;
    EXPECT_EQ(readNextRespondent(*s), ReadStatus::Finished);
    EXPECT_EQ(s->answers.noMoreRespondents, -1);
    // The finished scan has moved the position on, so it is set back for advanceToNextRespondent
    // to meet the same empty survey.
    s->answers.currentRespondent = 0;
    EXPECT_EQ(advanceToNextRespondent(*s), ReadStatus::Finished);
}

TEST_F(RespondentRecordsTest, OtherTextsAreBoundedByTheirFieldLength) {
    SurveyBuilder b = SurveyBuilder::allTypes();
    FixtureRespondent r;
    r.answers[2].choice = 4;
    r.answers[2].otherText = std::string(30, 'o');           // field length 20
    r.answers[3].chosen = {1};
    r.answers[1].choice = 0;
    b.addRespondent(r);
    FixtureRespondent noOther;
    noOther.answers[2].choice = 1;
    b.addRespondent(noOther);
    auto s = open(b);
    ASSERT_EQ(readRespondentRecord(*s, s->files.rdb, 1), ReadStatus::Read);
    ASSERT_EQ(loadRespondentAnswers(*s), ReadStatus::Read);
    EXPECT_EQ(s->answers.verbatimTexts[2], std::string(20, 'o'));
    // A choice string holds the count and then the answer numbers, each padded to three
    // characters: one choice, answer 1.
    EXPECT_EQ(s->answers.choiceLists[3], "1  1  ");
    // Respondent 2 is loaded over respondent 1 in the same session, so the 20 letters just loaded
    // for question 2 have to be cleared.
    ASSERT_EQ(readRespondentRecord(*s, s->files.rdb, 2), ReadStatus::Read);
    ASSERT_EQ(loadRespondentAnswers(*s), ReadStatus::Read);
    EXPECT_EQ(s->answers.textRefs[2], 0);
    EXPECT_EQ(s->answers.verbatimTexts[2], "");
}

// One bad position or length costs only the text it belongs to: the read reports Damaged and names
// the question or the comment, and all other answers still equal those of an undamaged respondent.
TEST_F(RespondentRecordsTest, DamagedPositionsAndLengthsReadAsEmpty) {
    SurveyBuilder b = SurveyBuilder::allTypes();
    struct Case {
        const char* what;
        std::function<void(FixtureRespondent&)> damage;
        int question;   // 0: the comment
    };
    // What a raw field means depends on the question: for the open-ended question 8 the value is
    // the position and the text ref the length, while for question 2 the ref is the position of
    // the Other text. A length of 2147483647 added to a positive position no longer fits in 32
    // bits.
    const std::vector<Case> cases = {
        {"open-ended length 2^31-1", [](FixtureRespondent& r) { r.rawTextRefs[8] = 2147483647; }, 8},
        {"open-ended position past the end", [](FixtureRespondent& r) { r.rawValues[8] = 9000000; }, 8},
        {"open-ended negative length", [](FixtureRespondent& r) { r.rawTextRefs[8] = -5; }, 8},
        {"ranking longer than its items", [](FixtureRespondent& r) { r.rawTextRefs[6] = 7; }, 6},
        {"fields past the end", [](FixtureRespondent& r) { r.rawValues[7] = -40; }, 7},
        {"Other position past the end", [](FixtureRespondent& r) { r.rawTextRefs[2] = 5000000; }, 2},
        {"choice string position negative", [](FixtureRespondent& r) { r.rawValues[3] = -1; }, 3},
        {"dual-scale pair past the end", [](FixtureRespondent& r) { r.rawTextRefs[9] = 123456789; }, 9},
        {"comment negative length", [](FixtureRespondent& r) { r.rawCommentLength = -3; }, 0},
        {"comment past the end", [](FixtureRespondent& r) { r.rawCommentPosition = 99999999; }, 0},
    };
    // Respondents are added in case order, so case k is respondent k + 1, and setting
    // currentRespondent to k below reads exactly that one.
    for (const Case& c : cases) {
        FixtureRespondent r = SurveyBuilder::allTypesRespondent(7);
        c.damage(r);
        b.addRespondent(r);
    }
    auto s = open(b);
    const FixtureRespondent sound = SurveyBuilder::allTypesRespondent(7);
    for (std::size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(cases[k].what);
        s->answers.currentRespondent = static_cast<int32_t>(k);
        ASSERT_EQ(readNextRespondent(*s), ReadStatus::Damaged);
        EXPECT_NE(s->lastProblem.find(cases[k].question == 0 ? std::string("the comment")
                                                              : "question " + std::to_string(cases[k].question)),
                  std::string::npos)
            << s->lastProblem;
        const FixtureRespondent got = workingAnswersAsFixture(*s);
        for (const auto& [q, a] : sound.answers) {
            // Question 3 keeps its choice string and its Other text at separate positions, so
            // losing the first must not take the second with it.
            if (q == cases[k].question && q == 3) {   // the choice string is lost, the Other text kept
                EXPECT_EQ(s->answers.chosenAnswers[3], 0);
                EXPECT_EQ(s->answers.choiceLists[3], "");
                EXPECT_EQ(s->answers.verbatimTexts[3], a.otherText);
                continue;
            }
            if (q == cases[k].question) {
                EXPECT_EQ(s->answers.textRefs[static_cast<std::size_t>(q)], 0);
                EXPECT_EQ(s->answers.verbatimTexts[static_cast<std::size_t>(q)], "");
                continue;
            }
            EXPECT_EQ(got.answers.at(q), a) << "question " << q;
        }
        EXPECT_EQ(got.comment, cases[k].question == 0 ? "" : sound.comment);
    }
}

TEST_F(RespondentRecordsTest, RecordOutsideTheFileAndReadFailuresWriteNothing) {
    SurveyBuilder b = SurveyBuilder::allTypes();
    b.addRespondent(SurveyBuilder::allTypesRespondent(1));
    // Set after the respondent is added, so that the count in the header is one more than the
    // records in the response file.
    b.header().respondentCount = 2;   // counts a record the file does not hold
    auto s = open(b);
    const std::string rdbBefore = survey_testing::readFileBytes(s->files.rdb.path());
    // All three marks are set beforehand to show which ones a read resets: those of the answers
    // and the comment go back to 0 even for a missing record, while respondentModified keeps its
    // -1.
    s->answers.answerModified[3] = -1;
    s->answers.commentModified = -1;
    s->answers.respondentModified = -1;
    s->answers.currentRespondent = 1;
    EXPECT_EQ(readNextRespondent(*s), ReadStatus::Damaged);
    EXPECT_NE(s->lastProblem.find("Respondent 2"), std::string::npos);
    EXPECT_EQ(s->answers.chosenAnswers[2], 0);
    EXPECT_EQ(s->answers.respondentComment, "");
    EXPECT_EQ(s->answers.answerModified[3], 0);
    EXPECT_EQ(s->answers.commentModified, 0);
    EXPECT_EQ(s->answers.respondentModified, -1);

    files::injectFailure(1, 57);
    EXPECT_EQ(readRespondentRecord(*s, s->files.rdb, 1), ReadStatus::Failed);
    EXPECT_TRUE(host.boxes.empty());   // not repeated, nothing asked, nothing written
    EXPECT_EQ(survey_testing::readFileBytes(s->files.rdb.path()), rdbBefore);

    // The record has to be read successfully first, so that the failure armed next falls on the
    // texts and not on the record.
    ASSERT_EQ(readRespondentRecord(*s, s->files.rdb, 1), ReadStatus::Read);
    files::injectFailure(1, 57);   // the first text read fails
    EXPECT_EQ(loadRespondentAnswers(*s), ReadStatus::Failed);
    EXPECT_EQ(s->answers.verbatimTexts[8], "");
    // The rating is checked too: after a failed text read the respondent must not look partly
    // loaded.
    EXPECT_EQ(s->answers.chosenAnswers[4], 0);
}

// The record still refers to texts, but without a text store the read counts as Read, not Damaged:
// texts come back empty and choices held in the record itself are loaded.
TEST_F(RespondentRecordsTest, WithoutATextStoreNoTextOfAnotherRespondentStays) {
    SurveyBuilder b = SurveyBuilder::allTypes();
    b.addRespondent(SurveyBuilder::allTypesRespondent(1));
    auto s = open(b, false);
    ASSERT_FALSE(s->files.tdbOpen());
    s->answers.verbatimTexts[8] = "left over";
    s->answers.respondentComment = "left over";
    s->answers.currentRespondent = 0;
    ASSERT_EQ(readNextRespondent(*s), ReadStatus::Read);
    EXPECT_EQ(s->answers.verbatimTexts[8], "");
    EXPECT_EQ(s->answers.respondentComment, "");
    EXPECT_EQ(s->answers.chosenAnswers[4], SurveyBuilder::allTypesRespondent(1).answers.at(4).choice);
}

TEST_F(RespondentRecordsTest, ChoiceFlags) {
    SurveyBuilder b;
    b.addQuestion(FixtureQuestion::multipleChoice("m", "m", std::vector<survey_testing::FixtureAnswer>(12)));
    b.addQuestion(FixtureQuestion::multipleChoice("m5", "m5", std::vector<survey_testing::FixtureAnswer>(5)));
    auto s = open(b);
    // Answers are set as 10, then 3, yet the list comes out ascending with its count in front: "2
    // ", "3  ", "10 ". Once the last answer is taken out the list is empty, not a count of 0.
    setChoiceFlag(*s, 1, 10, -1);
    setChoiceFlag(*s, 1, 3, -1);
    EXPECT_EQ(s->answers.choiceLists[1], "2  3  10 ");
    setChoiceFlag(*s, 1, 3, 0);
    setChoiceFlag(*s, 1, 10, 0);
    EXPECT_EQ(s->answers.choiceLists[1], "");
    setChoiceFlag(*s, 1, 13, -1);   // outside the answers: ignored
    setChoiceFlag(*s, 1, -2, -1);
    EXPECT_EQ(s->answers.choiceLists[1], "");

    // The count 7 is more than the five answers of question 2, so the whole list is refused and no
    // flag is set, not even for the valid numbers. The flags have six entries because index 0 is
    // there besides answers 1 to 5.
    s->answers.choiceLists[2] = "7  1  2  3  4  5  6  7  ";
    parseMultiChoice(*s, 2);
    EXPECT_EQ(s->answers.choiceFlags, std::vector<int16_t>(6, 0));
    // Cut into fields of three characters this is 3, 2, 900 and -7: the count is acceptable, and
    // only the numbers outside 1 to 5 are skipped, which leaves the flag of answer 2.
    s->answers.choiceLists[2] = "3  2  900-7 ";
    parseMultiChoice(*s, 2);
    EXPECT_EQ(s->answers.choiceFlags, (std::vector<int16_t>{0, 0, -1, 0, 0, 0}));
}

TEST_F(RespondentRecordsTest, AnswerIsChosen) {
    SurveyBuilder b = SurveyBuilder::allTypes();
    FixtureRespondent r = SurveyBuilder::allTypesRespondent(1);
    r.answers[9].column1 = 3;
    r.answers[9].column2 = 5;
    b.addRespondent(r);
    auto s = open(b);
    s->answers.currentRespondent = 0;
    ASSERT_EQ(readNextRespondent(*s), ReadStatus::Read);
    struct Case {
        int question;
        std::vector<int> chosen;
    };
    // For the dual-scale question 9 a code counts as chosen if either column holds it, hence 3 and
    // 5. The open-ended question 8 and the ranking question 6 have no chosen codes.
    const Case cases[] = {{2, {4}}, {3, {1, 3, 4}}, {4, {2}}, {9, {3, 5}}, {8, {}}, {6, {}}};
    for (const Case& c : cases) {
        ASSERT_EQ(loadQuestion(*s, c.question, false), ReadStatus::Read);
        // The range starts at 0 and goes beyond the expected codes, so that 0, which stands in no
        // list above, is shown not to count as a choice.
        for (int code = 0; code <= 7; ++code) {
            const bool want = std::find(c.chosen.begin(), c.chosen.end(), code) != c.chosen.end();
            EXPECT_EQ(answerIsChosen(*s, c.question, code), want ? 1 : 0) << c.question << "/" << code;
        }
    }
}

}  // namespace
