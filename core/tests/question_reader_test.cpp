/*
 * Checks how a question is read from the survey file and unpacked into the session. Question 0
 * stands for the header and has to be read before the others. A question's text block is a row of
 * segments, each closed by character 255 and starting with a skip target three characters wide:
 * first the question text, then the answers, then any scale labels. The tests cover the unpacking,
 * the variant that leaves the labels alone, damaged records, and locked records that are retried;
 * after damage or giving up, the previous question must still be in place.
 */
#include "core/question_reader.h"

#include <gtest/gtest.h>

#include "core/tests/test_support.h"
#include "platform/files/files.h"

using namespace core;
using namespace core_test;
using survey_testing::FixtureQuestion;
using survey_testing::SurveyBuilder;

namespace {

// Injected failures belong to no session or file object, so they are cleared on both sides of a
// test; one left over would make the next test's reads fail.
class QuestionReaderTest : public ::testing::Test {
protected:
    void SetUp() override { files::clearInjectedFailures(); }
    void TearDown() override { files::clearInjectedFailures(); }

    // Follows the order a session needs: open the files, read the header, then prepare for
    // questions. The check inside is an EXPECT because gtest's ASSERT macros work only in
    // functions returning void.
    std::unique_ptr<SurveySession> open(const SurveyBuilder& b) {
        const std::string path = b.write(dir.path());
        auto s = std::make_unique<SurveySession>(host, Program::Tabulon);
        openSurveyFiles(s->files, path);
        EXPECT_EQ(loadQuestion(*s, 0, true), ReadStatus::Read);
        s->prepareForQuestions();
        return s;
    }

    TempDir dir;
    FakeHost host;
};

TEST_F(QuestionReaderTest, EveryTypeUnpacksItsTextBlock) {
    auto s = open(SurveyBuilder::allTypes());
    struct Expect {
        int question;
        int16_t kind;
        std::string text;
        std::vector<std::string> labels;   // 1..answerCount, then the label segments
        std::vector<int16_t> targets;      // 0..answerCount
    };
    // Label slots count from 1 and run on past the answers: question 4 has its five points in 1 to
    // 5 and "Poor", "Good", "Fair" in 6 to 8. Target slot 0 belongs to the question itself and
    // slot n to answer n, so question 2 has 2 of its own, 3 for "Red" and 5 for "Blue".
    const Expect cases[] = {
        {1, 0, "Welcome to the survey.", {}, {0}},
        {2, 1, "Which colour?", {"Red", "Green", "Blue", "Other"}, {2, 3, 0, 5, 0}},
        {3, 1, "Which fruit do you like?", {"Apple", "Pear", "Plum", "Other"}, {0, 4, 0, 0, 0}},
        {4, 2, "Rate our service.", {"1", "2", "3", "4", "5", "Poor", "Good", "Fair"}, {0, 0, 0, 6, 0, 0}},
        {5, 2, "How loud?", {"a", "b", "c", "d", "Quiet", "Loud", "Middle"}, {0, 0, 0, 0, 0}},
        {6, 1, "Rank these.", {"Tea", "Coffee", "Juice"}, {0, 0, 0, 0}},
        {7, 1, "Split 100 points.", {"Work", "Play"}, {0, 0, 0}},
        {9, 4, "Now and then.", {"Low", "High", "Other", "Low", "High", "Other", "Now", "Then"}, {0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Expect& e : cases) {
        ASSERT_EQ(loadQuestion(*s, e.question, true), ReadStatus::Read) << e.question;
        const CurrentQuestion& q = s->question;
        EXPECT_EQ(q.answerKind, e.kind) << e.question;
        EXPECT_EQ(q.questionText, e.text);
        for (std::size_t i = 0; i < e.labels.size(); ++i) EXPECT_EQ(q.answerLabels[i + 1], e.labels[i]) << e.question;
        // The slot after the last label must have been emptied. Question 4 puts "Fair" into slot
        // 8, and question 5, read next with seven labels, must not still show it.
        EXPECT_EQ(q.answerLabels[e.labels.size() + 1], "");
        for (std::size_t i = 0; i < e.targets.size(); ++i) EXPECT_EQ(q.skipTargets[i], e.targets[i]) << e.question;
    }
    // Kept out of the table because its answer count of 100 comes with no labels at all.
    ASSERT_EQ(loadQuestion(*s, 8, true), ReadStatus::Read);
    EXPECT_EQ(s->question.answerKind, 3);
    EXPECT_EQ(s->question.questionRecord.answerCount, 100);
    for (int i = 1; i <= 100; ++i) EXPECT_EQ(s->question.answerLabels[static_cast<std::size_t>(i)], "");
}

TEST_F(QuestionReaderTest, HeaderReadChangesOnlyTheHeader) {
    auto s = open(SurveyBuilder::allTypes());
    ASSERT_EQ(loadQuestion(*s, 4, true), ReadStatus::Read);
    const CurrentQuestion before = s->question;
    // Wiped first, so that the question count of 9 below can only come from the new read.
    s->surveyHeader = SurveyHeader{};
    ASSERT_EQ(loadQuestion(*s, 0, false), ReadStatus::Read);
    EXPECT_EQ(s->surveyHeader.questionCount, 9);
    EXPECT_EQ(s->question.questionText, before.questionText);
    EXPECT_EQ(s->question.answerLabels, before.answerLabels);
    EXPECT_EQ(s->question.answerKind, before.answerKind);
}

// The third argument of loadQuestion decides whether the answer segments are split. Without it the
// question text is still replaced, but the labels are those of the question read before, so a
// caller must not take them for the current ones.
TEST_F(QuestionReaderTest, WithoutSplitLabelsStayAndTargetsAreCleared) {
    auto s = open(SurveyBuilder::allTypes());
    ASSERT_EQ(loadQuestion(*s, 2, true), ReadStatus::Read);
    ASSERT_EQ(loadQuestion(*s, 3, false), ReadStatus::Read);
    EXPECT_EQ(s->question.questionText, "Which fruit do you like?");
    EXPECT_EQ(s->question.answerLabels[1], "Red");   // still question 2's
    EXPECT_EQ(s->question.skipTargets[0], 0);
    // Question 3 has a target of 4 for its first answer, so a 0 in slot 1 shows that the targets
    // were cleared and not unpacked.
    for (int i = 1; i < AnswerTableSize; ++i) EXPECT_EQ(s->question.skipTargets[static_cast<std::size_t>(i)], 0);

    // selectQuestion picks the variant by analysisSource: with 2 the labels stay as they were,
    // with 1 they are split.
    s->analysisSource = 2;
    ASSERT_EQ(selectQuestion(*s, 7), ReadStatus::Read);
    EXPECT_EQ(s->question.currentQuestion, 7);
    EXPECT_EQ(s->question.answerLabels[1], "Red");
    s->analysisSource = 1;
    ASSERT_EQ(selectQuestion(*s, 7), ReadStatus::Read);
    EXPECT_EQ(s->question.answerLabels[1], "Work");
}

TEST_F(QuestionReaderTest, InterviewingFormEmptiesLabelsFirst) {
    auto s = open(SurveyBuilder::allTypes());
    ASSERT_EQ(loadQuestion(*s, 4), ReadStatus::Read);   // 5 points and 3 labels
    ASSERT_EQ(loadQuestion(*s, 7), ReadStatus::Read);   // 2 fields
    EXPECT_EQ(s->question.answerLabels[2], "Play");
    // Slot 6 held "Poor" from question 4. Question 7 fills only two slots, so the old label goes
    // away only if the labels are emptied before the unpacking.
    EXPECT_EQ(s->question.answerLabels[6], "");
}

TEST_F(QuestionReaderTest, ShortSegmentsAndMissingSegments) {
    SurveyBuilder b;
    FixtureQuestion exact = FixtureQuestion::singleChoice("k", "", {{"x", 0}});
    // The literals are joined with + because a hex escape takes in every hex digit after it:
    // "\xff7" would be read as one escape and not as the mark followed by 7.
    exact.rawTextBlock = std::string("12 \xff") + "7  \xff";                 // three characters each
    b.addQuestion(exact);
    FixtureQuestion shortSkip = FixtureQuestion::singleChoice("k", "", {{"x", 0}, {"y", 0}});
    // A segment below three characters counts as empty with target 0, yet still uses up its place,
    // so "5  Yes" goes to answer 2 and not to answer 1.
    shortSkip.rawTextBlock = std::string("0  Q\xff") + "7\xff" + "5  Yes\xff";   // "7" alone: no target
    b.addQuestion(shortSkip);
    // A block cut short: answers 3 and 4 are missing and must not repeat earlier segments.
    FixtureQuestion cut = FixtureQuestion::singleChoice("k", "", {{"a", 0}, {"b", 0}, {"c", 0}, {"d", 0}});
    // Only a closed segment counts: "9  C-with-no-end" has no mark, so answer 3 gets neither the
    // text nor target 9, and answer 4 has nothing left to read.
    cut.rawTextBlock = std::string("4  Cut\xff") + "2  A\xff" + "3  B\xff" + "9  C-with-no-end";
    b.addQuestion(cut);
    FixtureQuestion noMarks = FixtureQuestion::rating("k", "", {{"1", 0}}, "", "", "");
    // Without a single mark even the question text comes out empty.
    noMarks.rawTextBlock = "no marks at all";
    b.addQuestion(noMarks);
    auto s = open(b);

    ASSERT_EQ(loadQuestion(*s, 1, true), ReadStatus::Read);
    EXPECT_EQ(s->question.skipTargets[0], 12);
    EXPECT_EQ(s->question.questionText, "");
    EXPECT_EQ(s->question.skipTargets[1], 7);
    EXPECT_EQ(s->question.answerLabels[1], "");

    ASSERT_EQ(loadQuestion(*s, 2, true), ReadStatus::Read);
    EXPECT_EQ(s->question.skipTargets[1], 0);
    EXPECT_EQ(s->question.skipTargets[2], 5);
    EXPECT_EQ(s->question.answerLabels[2], "Yes");

    ASSERT_EQ(loadQuestion(*s, 3, true), ReadStatus::Read);
    EXPECT_EQ(s->question.questionText, "Cut");
    EXPECT_EQ(s->question.answerLabels[2], "B");
    EXPECT_EQ(s->question.answerLabels[3], "");
    EXPECT_EQ(s->question.skipTargets[3], 0);
    EXPECT_EQ(s->question.answerLabels[4], "");
    EXPECT_EQ(s->question.skipTargets[4], 0);

    ASSERT_EQ(loadQuestion(*s, 4, true), ReadStatus::Read);
    EXPECT_EQ(s->question.questionText, "");
    EXPECT_EQ(s->question.answerLabels[1], "");
    EXPECT_EQ(s->question.answerLabels[2], "");
}

TEST_F(QuestionReaderTest, DamagedQuestionIsReportedAndNotTaken) {
    SurveyBuilder b = SurveyBuilder::allTypes();
    FixtureQuestion wild = FixtureQuestion::singleChoice("Wild", "Too many answers", {{"a", 0}});
    wild.answerCount = 500;
    b.addQuestion(wild);
    FixtureQuestion badType = FixtureQuestion::info("Bad", "type");
    badType.type = 12;
    b.addQuestion(badType);
    // The nine standard questions and the two added here make eleven, so question 12 is within the
    // header's count but has no record.
    b.header().questionCount = 12;   // one question more than the file holds
    auto s = open(b);
    ASSERT_EQ(loadQuestion(*s, 2, true), ReadStatus::Read);
    // Taken before the bad reads and compared after all four, so a record must be checked in full
    // before anything of it reaches the session.
    const CurrentQuestion before = s->question;
    EXPECT_EQ(loadQuestion(*s, 10, true), ReadStatus::Damaged);
    EXPECT_NE(s->lastProblem.find("Question 10"), std::string::npos);
    EXPECT_NE(s->lastProblem.find("answer count 500"), std::string::npos);
    EXPECT_EQ(loadQuestion(*s, 11, true), ReadStatus::Damaged);
    EXPECT_EQ(loadQuestion(*s, 12, true), ReadStatus::Damaged);
    EXPECT_NE(s->lastProblem.find("missing"), std::string::npos);
    EXPECT_EQ(loadQuestion(*s, -1, true), ReadStatus::Damaged);
    EXPECT_EQ(s->question.questionText, before.questionText);
    EXPECT_EQ(s->question.questionRecord, before.questionRecord);
    EXPECT_EQ(s->question.answerLabels, before.answerLabels);
    // One damaged question is enough to refuse the tables of the whole survey.
    EXPECT_EQ(loadQuestionTables(*s), ReadStatus::Damaged);
}

TEST_F(QuestionReaderTest, AnswerCountsBeyondTheTablesOrControlsOfTheirTypeAreDamage) {
    struct Case {
        const char* name;
        FixtureQuestion question;
        int16_t answerCount;
        bool damaged;
    };
    // The information text with 200 answers once wrote past the 116-entry tables (a fuzz find);
    // a rating, ranking or multi-field question has 24 answer controls.
    const std::vector<Case> cases = {
        {"info 200", FixtureQuestion::info("I", "Text"), 200, true},
        {"info 115", FixtureQuestion::info("I", "Text"), 115, false},
        {"rating 25", FixtureQuestion::rating("R", "Rate", {{"1"}, {"2"}}, "L", "R", "C"), 25, true},
        {"rating 24", FixtureQuestion::rating("R", "Rate", {{"1"}, {"2"}}, "L", "R", "C"), 24, false},
        {"ranking 115", FixtureQuestion::ranking("K", "Rank", {"a", "b"}), 115, true},
        {"multi-field 30", FixtureQuestion::multiField("M", "Fields", {"a"}, 4), 30, true},
        {"dual scale 26", FixtureQuestion::dualScale("D", "Dual", {"a"}, {"b"}, "L", "R"), 26, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir folder;
        SurveyBuilder b;
        FixtureQuestion q = c.question;
        q.answerCount = c.answerCount;
        std::string block;
        // Writes 201 closed segments, one for the question text and 200 for answers, so that a
        // refusal comes from the count and not from a block that is too short.
        for (int i = 0; i <= 200; ++i) block += "1  x" + std::string(1, static_cast<char>(255));
        q.rawTextBlock = block;
        b.addQuestion(q);
        const std::string path = b.write(folder.path());
        SurveySession s(host, Program::Tabulon);
        openSurveyFiles(s.files, path);
        ASSERT_EQ(loadQuestion(s, 0, true), ReadStatus::Read);
        s.prepareForQuestions();
        EXPECT_EQ(loadQuestion(s, 1, true), c.damaged ? ReadStatus::Damaged : ReadStatus::Read);
        if (c.damaged) {
            EXPECT_NE(s.lastProblem.find("answer count"), std::string::npos) << s.lastProblem;
        }
        s.files.close();
    }
}

TEST_F(QuestionReaderTest, TwentyTriesThenTheRecordLockedQuestion) {
    auto s = open(SurveyBuilder::allTypes());
    ASSERT_EQ(loadQuestion(*s, 2, true), ReadStatus::Read);

    files::injectFailure(1, 70, 19);   // 19 failures, then a good read: no message
    EXPECT_EQ(loadQuestion(*s, 3, true), ReadStatus::Read);
    EXPECT_TRUE(host.boxes.empty());
    // One pause for each failed try.
    EXPECT_EQ(host.sleeps, 19);

    // The 20th failure asks; No leaves the previous question in place and says so.
    files::injectFailure(1, 70, 20);
    // After the 20th failure the question comes at once, so the single answer has to be queued
    // before the read.
    host.answers = {forms::MsgResult::No};
    EXPECT_EQ(loadQuestion(*s, 4, true), ReadStatus::GaveUp);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "Shall I try to access it again?");
    EXPECT_EQ(host.boxes[0].title, "Record locked by another user.");
    EXPECT_EQ(s->question.questionText, "Which fruit do you like?");
    EXPECT_EQ(s->question.answerLabels[1], "Apple");

    // Yes allows another 19 silent tries.
    host.boxes.clear();
    files::injectFailure(1, 70, 39);
    // Yes starts the count again: failures 1 to 20 lead to the box, 21 to 39 stay silent and try
    // 40 succeeds. One more failure would bring a second box.
    host.answers = {forms::MsgResult::Yes};
    EXPECT_EQ(loadQuestion(*s, 4, true), ReadStatus::Read);
    EXPECT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(s->question.answerLabels[6], "Poor");

    // The header read is retried alike; given up it keeps the header.
    host.boxes.clear();
    files::injectFailure(1, 70, 20);
    host.answers = {forms::MsgResult::No};
    EXPECT_EQ(loadQuestion(*s, 0, true), ReadStatus::GaveUp);
    EXPECT_EQ(s->surveyHeader.questionCount, 9);
}

TEST_F(QuestionReaderTest, ALockHeldByAnotherHandleIsTheRecordLockedCase) {
    SurveyBuilder b = SurveyBuilder::allTypes();
    auto s = open(b);
    files::RecordFile other;
    other.open(s->files.surveyPath, SurveyRecordLength);
    // The header is record 1, so question n lies in record n + 1.
    other.lockRecord(3);   // question 2 being modified elsewhere
    host.answers = {forms::MsgResult::No};
    EXPECT_EQ(loadQuestion(*s, 2, true), ReadStatus::GaveUp);
    // Twenty tries have 19 pauses between them; none follows the last, because the box is shown
    // instead.
    EXPECT_EQ(host.sleeps, 19);
    other.unlockRecord(3);
    EXPECT_EQ(loadQuestion(*s, 2, true), ReadStatus::Read);
}

TEST_F(QuestionReaderTest, TablesOfEveryQuestion) {
    auto s = open(SurveyBuilder::allTypes());
    ASSERT_EQ(loadQuestionTables(*s), ReadStatus::Read);
    // Entry 0 is a filler that lets the tables be indexed by question number, so nine questions
    // give ten entries. The field length is 2 for the ranking question, the width of one rank
    // cell, and 6 for the multi-field one.
    EXPECT_EQ(s->tables.questionTypes, (std::vector<int16_t>{0, 0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(s->tables.answerCounts, (std::vector<int16_t>{0, 0, 4, 4, 5, 4, 3, 2, 100, 6}));
    EXPECT_EQ(s->tables.fieldLengths, (std::vector<int16_t>{0, 0, 20, 15, 0, 0, 2, 6, 0, 10}));
    EXPECT_EQ(s->tables.questionLabels[2], "2 - Colour");
}

}  // namespace
