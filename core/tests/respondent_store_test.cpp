/*
 * Checks how respondents are appended, edited and counted, by comparing a session's working
 * answers with what lands in the survey files. A typical test writes a survey to a temporary
 * folder, fills or loads the working answers, runs a save and reads the files again through a
 * separate fixture reader, so that a mistake shared by the program's own writer and reader still
 * shows. Injected failures are addressed by the number of the file operation counted from the
 * injection, so those tests depend on the exact order of statements in a save. Message boxes and
 * pauses go through the fake host, and several tests try record 1 afterwards, because a lock left
 * behind would keep other programs out.
 */
#include "core/respondent_store.h"

#include <gtest/gtest.h>

#include "core/file_error.h"
#include "core/tests/answers_view.h"
#include "core/tests/test_support.h"
#include "platform/files/files.h"

using namespace core;
using namespace core_test;
using forms::MsgResult;
using survey_testing::FixtureRespondent;
using survey_testing::SurveyBuilder;

namespace {

// Gives each test its own folder, fake host and survey path. A session made by open() is a local
// of the test or a member of a derived fixture, so it is destroyed before the host and the folder
// it works with.
class RespondentStoreTest : public ::testing::Test {
protected:
    // Injected failures are global state. They are cleared on both sides of a test, because a
    // failed ASSERT leaves the body early and would otherwise pass its injection on to the next
    // test.
    void SetUp() override { files::clearInjectedFailures(); }
    void TearDown() override { files::clearInjectedFailures(); }

    // Takes the builder by value since it adds respondents to it. Existing respondent i gets the
    // answers of seed 100 + i (number 2 has seed 102), well away from the seeds 1 to 10 that the
    // tests append, so a mixed-up record can't compare equal by chance. Sets path as a side
    // effect, which recordOneFree() and stored() then use.
    std::unique_ptr<SurveySession> open(SurveyBuilder b, int existing = 0, bool textStore = true,
                                        const std::string& folder = {}) {
        for (int i = 1; i <= existing; ++i) b.addRespondent(SurveyBuilder::allTypesRespondent(100 + i));
        path = b.write(folder.empty() ? dir.path() : folder, "Poll", textStore);
        return openSession(host, path);
    }
    // True when another program could take the lock on record 1 now.
    bool recordOneFree() {
        // A separate handle stands in for the other program. The open is outside the try, so a
        // survey that can't be opened fails the test instead of passing for a held lock.
        files::RecordFile other;
        other.open(path, SurveyRecordLength);
        try {
            other.lockRecord(1);
        } catch (const basic::BasicError&) {
            return false;
        }
        // The probe must give the lock back, or the test's next append would find record 1 taken.
        other.unlockRecord(1);
        return true;
    }
    // Reads the files anew on each call, so it shows what was really written and nothing that the
    // session only holds in memory.
    survey_testing::StoredSurvey stored() { return survey_testing::readSurvey(path); }

    TempDir dir;
    FakeHost host;
    std::string path;
};

TEST_F(RespondentStoreTest, AppendedRespondentsReadBackThroughTheFixtureReader) {
    auto s = open(SurveyBuilder::allTypes(), 5);
    int refreshed = 0;
    // Expected to run once for each stored respondent, hence 3 after the three appends.
    s->refreshSurveyCounts = [&] { ++refreshed; };
    for (int k = 1; k <= 3; ++k) {
        FixtureRespondent r = SurveyBuilder::allTypesRespondent(k);
        fixtureIntoWorkingAnswers(r, *s);
        const StoreOutcome out = appendRespondent(*s);
        ASSERT_TRUE(out.stored) << s->lastProblem;
        EXPECT_EQ(out.respondent, 5 + k);
        EXPECT_EQ(s->surveyHeader.respondentCount, 5 + k);
        EXPECT_FALSE(out.textsDropped);
    }
    EXPECT_EQ(refreshed, 3);
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_TRUE(recordOneFree());
    const auto back = stored();
    EXPECT_EQ(back.header.respondentCount, 8);
    // A response record takes 26 bytes plus 8 for each question: 26 + 9 * 8 = 98 for the nine
    // questions here. An exact size also proves that no append left a gap or a partial record.
    EXPECT_EQ(back.rdb.size(), 8u * 98u);
    for (int r = 1; r <= 5; ++r)
        EXPECT_EQ(back.respondent(r).answers, SurveyBuilder::allTypesRespondent(100 + r).answers) << r;
    for (int k = 1; k <= 3; ++k) {
        const FixtureRespondent got = back.respondent(5 + k);
        const FixtureRespondent want = SurveyBuilder::allTypesRespondent(k);
        EXPECT_EQ(got.answers, want.answers) << k;
        EXPECT_EQ(got.comment, want.comment);
        EXPECT_EQ(got.stamp.substr(0, 19), "03-07-2024 14:05:09");
    }
    // And the readers under test agree.
    s->answers.currentRespondent = 5;
    s->answers.lastRespondent = 8;
    // Reading on from respondent 5 gives number 6, the first one appended, so the answers must be
    // those of seed 1.
    ASSERT_EQ(readNextRespondent(*s), ReadStatus::Read);
    EXPECT_EQ(workingAnswersAsFixture(*s).answers, SurveyBuilder::allTypesRespondent(1).answers);
}

TEST_F(RespondentStoreTest, AppendStoresOnlyTextsThatAreNotEmpty) {
    auto s = open(SurveyBuilder::allTypes(), 0);
    const long long before = s->files.tdb.length();
    FixtureRespondent r;
    r.answers[2].choice = 1;   // no Other text
    r.answers[4].choice = 3;
    r.answers[8].text = "";
    fixtureIntoWorkingAnswers(r, *s);
    s->answers.chosenAnswers[8] = 77;   // left over from an earlier respondent
    s->answers.textRefs[8] = 12;
    ASSERT_TRUE(appendRespondent(*s).stored);
    // An empty text must not even add a marker byte to the text store here; the interview save
    // below differs, as it writes byte 255 for an unanswered single choice.
    EXPECT_EQ(s->files.tdb.length(), before);
    const auto rec = stored().response(1);
    EXPECT_EQ(rec.values[2], 1);
    EXPECT_EQ(rec.textRefs[2], 0);
    EXPECT_EQ(rec.values[8], 0);
    EXPECT_EQ(rec.textRefs[8], 0);
    EXPECT_EQ(rec.commentLength, 0);
}

TEST_F(RespondentStoreTest, WithoutATextStoreReferencesAreClearedAndTheDropIsTold) {
    auto s = open(SurveyBuilder::allTypes(), 2, false);
    fixtureIntoWorkingAnswers(SurveyBuilder::allTypesRespondent(1), *s);
    s->answers.responseRecord.commentPosition = 500;   // stale values from an earlier respondent
    s->answers.responseRecord.commentLength = 20;
    const StoreOutcome out = appendRespondent(*s);
    ASSERT_TRUE(out.stored);
    EXPECT_TRUE(out.textsDropped);
    const auto rec = stored().response(3);
    // A choice lives in the value itself, so it survives without a text store; only the reference
    // to its Other text is cleared.
    EXPECT_EQ(rec.values[2], 4);
    EXPECT_EQ(rec.textRefs[2], 0);
    EXPECT_EQ(rec.values[3], 0);
    // For ranking, fields and open-ended questions the value is the text's position and the
    // reference its length. With no text stored both must be 0, or the record would point at bytes
    // that aren't there.
    for (int q : {6, 7, 8}) {
        EXPECT_EQ(rec.values[static_cast<std::size_t>(q)], 0);
        EXPECT_EQ(rec.textRefs[static_cast<std::size_t>(q)], 0);
    }
    // Both ratings of a dual scale are packed into the value, so they are kept while the text
    // reference goes.
    EXPECT_EQ(rec.values[9], packDualScale(3, 5));
    EXPECT_EQ(rec.textRefs[9], 0);
    EXPECT_EQ(rec.commentPosition, 0);
    EXPECT_EQ(rec.commentLength, 0);
}

// The statements of one append, in order: lock record 1, append the texts, read the header, write
// the response record, write the header, unlock.
TEST_F(RespondentStoreTest, EachStepGivesUpCleanlyAfterFiftyTries) {
    // One failing step: operation is the file statement at which the failures start, failures how
    // many tries in a row fail, and the rest is the state expected after giving up.
    struct Case {
        const char* step;
        int operation;
        int failures;
        bool stored;
        int32_t count;
        bool recordWritten;
    };
    // The header write decides whether a respondent counts. Failing before or at it leaves the
    // count at 2, even when the record itself is already in the file; failing at the unlock comes
    // too late to undo anything, so the respondent is stored and the count is 3.
    const Case cases[] = {
        {"lock", 1, 50, false, 2, false},         {"texts", 2, 50, false, 2, false},
        {"header read", 3, 50, false, 2, false},  {"record write", 4, 50, false, 2, false},
        {"header write", 5, 50, false, 2, true},  {"unlock", 6, 50, true, 3, true},
        {"unlock and its release", 6, 51, true, 3, true},   // released by closing the handle
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        // A folder for each case keeps the files of one failure from being seen by the next. It is
        // declared before the session, so the session is destroyed first.
        TempDir own;
        host.boxes.clear();
        host.sleeps = 0;
        auto s = open(SurveyBuilder::allTypes(), 2, true, own.path());
        const long long tdbBefore = s->files.tdb.length();
        fixtureIntoWorkingAnswers(SurveyBuilder::allTypesRespondent(9), *s);
        // Injected only after the session is open and the answers are filled, so that operation 1
        // is the append's own lock.
        files::injectFailure(c.operation, 70, c.failures);
        host.answers = {MsgResult::Cancel};
        const StoreOutcome out = appendRespondent(*s);
        files::clearInjectedFailures();
        EXPECT_EQ(out.stored, c.stored);
        // Fifty tries have 49 pauses between them; after the last one the user is asked instead.
        EXPECT_EQ(host.sleeps, 49);
        ASSERT_EQ(host.boxes.size(), 1u);
        EXPECT_EQ(host.boxes[0].text, "Access To File Denied!");
        EXPECT_TRUE(recordOneFree());
        const auto back = stored();
        EXPECT_EQ(back.header.respondentCount, c.count);
        // Three records take 3 * 98 = 294 bytes. A failed header write leaves the third one in the
        // file uncounted, and the next append writes over it as respondent 3.
        EXPECT_EQ(back.rdb.size() >= 3u * 98u, c.recordWritten);
        // Up to this step nothing may have reached the text store. From the header read on, the
        // texts are already appended, so its length isn't checked.
        if (c.operation <= 2) {
            EXPECT_EQ(static_cast<long long>(back.tdb.size()), tdbBefore);
        }
        // The survey takes the next respondent at the right number either way.
        fixtureIntoWorkingAnswers(SurveyBuilder::allTypesRespondent(10), *s);
        const StoreOutcome next = appendRespondent(*s);
        ASSERT_TRUE(next.stored);
        EXPECT_EQ(next.respondent, c.count + 1);
        EXPECT_EQ(stored().respondent(next.respondent).answers, SurveyBuilder::allTypesRespondent(10).answers);
    }
}

TEST_F(RespondentStoreTest, FortyNineFailuresAreSilentAndRetryStartsAnotherFifty) {
    auto s = open(SurveyBuilder::allTypes(), 0);
    fixtureIntoWorkingAnswers(SurveyBuilder::allTypesRespondent(1), *s);
    // 49 failures leave the fiftieth try to succeed, so the user never sees a box.
    files::injectFailure(1, 70, 49);
    ASSERT_TRUE(appendRespondent(*s).stored);
    EXPECT_TRUE(host.boxes.empty());

    // The first fifty tries fail and bring up the box. Retry starts a new round, in which the
    // other 49 failures are used up and the fiftieth try succeeds: 50 + 49 = 99, with a single
    // box.
    files::injectFailure(1, 70, 99);
    host.answers = {MsgResult::Retry};
    ASSERT_TRUE(appendRespondent(*s).stored);
    EXPECT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(stored().header.respondentCount, 2);
}

TEST_F(RespondentStoreTest, AnErrorWithoutAMessageIsShownAndGivenUpWithTheLockReleased) {
    auto s = open(SurveyBuilder::allTypes(), 1);
    fixtureIntoWorkingAnswers(SurveyBuilder::allTypesRespondent(1), *s);
    files::injectFailure(3, 56, 50);   // the header read, an error number without a message
    // No answer is queued for the box: the append gives up without a choice by the user, and still
    // has to release the lock it took two statements earlier.
    const StoreOutcome out = appendRespondent(*s);
    EXPECT_FALSE(out.stored);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_NE(host.boxes[0].text.find("Unexpected file error 56"), std::string::npos);
    EXPECT_TRUE(recordOneFree());
    EXPECT_EQ(stored().header.respondentCount, 1);
}

TEST_F(RespondentStoreTest, ALockHeldElsewhereIsWaitedFor) {
    auto s = open(SurveyBuilder::allTypes(), 0);
    files::RecordFile other;
    other.open(path, SurveyRecordLength);
    other.lockRecord(1);
    fixtureIntoWorkingAnswers(SurveyBuilder::allTypesRespondent(1), *s);
    host.answers = {MsgResult::Cancel};
    EXPECT_FALSE(appendRespondent(*s).stored);
    EXPECT_EQ(host.sleeps, 49);
    other.unlockRecord(1);
    // The working answers aren't filled again: giving up must leave them intact, so that the same
    // respondent can be stored once the lock is free.
    EXPECT_TRUE(appendRespondent(*s).stored);
}

TEST_F(RespondentStoreTest, InterviewSaveWritesTextsAsTheInterviewingProgramDoes) {
    auto s = open(SurveyBuilder::allTypes(), 5);
    // Positions in the text store count from 1, so the first byte appended lands at end + 1.
    const long long end = s->files.tdb.length();
    WorkingAnswers& w = s->answers;
    ResponseRecord& rec = w.responseRecord;
    // Single choice unanswered, multiple with Other text but nothing chosen, ranking never
    // reached, fields, open-ended with blanks around, dual scale with a short pair, a comment.
    w.verbatimTexts[3] = "ignored";
    w.verbatimTexts[7] = "12    5     ";
    // The length of a fields text is set beforehand and counts its blanks: all 12 characters come
    // back, whereas the open-ended text loses its trailing blanks.
    rec.answerTextRefs[7] = 12;
    w.verbatimTexts[8] = "  abc  ";
    w.verbatimTexts[9] = std::string("x\xff");
    rec.answerValues[4] = 3;
    w.respondentComment = "Thanks";
    // Here the caller supplies the retry rules. The handler answers Cancel to any error, so a
    // lasting failure ends the save instead of opening a box.
    files::RetryScope retry(host, 1000, [](const basic::BasicError&) { return files::RetryAnswer::Cancel; });
    retry.setPauseMs(2);
    const StoreOutcome out = saveInterviewResponse(*s, retry);
    ASSERT_TRUE(out.stored);
    EXPECT_EQ(out.respondent, 6);
    const auto back = stored();
    const auto r = back.response(6);
    EXPECT_EQ(r.textRefs[2], end + 1);                 // byte 255 alone
    EXPECT_EQ(back.text(r.textRefs[2]), "");
    EXPECT_EQ(r.values[3], 0);
    EXPECT_EQ(r.textRefs[3], 0);
    EXPECT_EQ(r.values[4], 3);
    EXPECT_EQ(r.textRefs[6], 0);                       // ranking: length 0 at the store's end
    // The ranking has no text but still records where one would start: byte 255 of question 2 took
    // end + 1, which leaves end + 2.
    EXPECT_EQ(r.values[6], end + 2);
    EXPECT_EQ(back.text(r.values[7], r.textRefs[7]), "12    5     ");
    // "  abc  " has 7 characters; the two trailing blanks are cut and the leading ones kept, which
    // leaves 5.
    EXPECT_EQ(r.textRefs[8], 5);
    EXPECT_EQ(back.text(r.values[8], 5), "  abc");
    EXPECT_EQ(r.textRefs[9], 0);
    EXPECT_EQ(back.text(r.commentPosition, r.commentLength), "Thanks");
    EXPECT_EQ(back.header.respondentCount, 6);
}

// Starts each test with respondent 2 of 3 loaded for editing. The neighbours on both sides let a
// test see whether a save touched a record other than its own.
class EditedRespondentTest : public RespondentStoreTest {
protected:
    void SetUp() override {
        RespondentStoreTest::SetUp();
        s = open(SurveyBuilder::allTypes(), 3);
        review(2);
    }
    // Loads a respondent as the reviewing program would: first the record, then the texts it
    // refers to. Called again after a save, it replaces the working answers with what the files
    // hold.
    void review(int32_t r) {
        WorkingAnswers& w = s->answers;
        w.reviewRespondent = w.loadedRespondent = r;
        ASSERT_EQ(readRespondentRecord(*s, s->files.rdb, r), ReadStatus::Read);
        ASSERT_EQ(loadRespondentAnswers(*s), ReadStatus::Read);
    }
    // Changes a text in memory and sets both flags, the question's and the respondent's. The flags
    // use -1 for true, and the tests expect 0 once they are cleared.
    void modify(int q, std::string text) {
        s->answers.verbatimTexts[static_cast<std::size_t>(q)] = std::move(text);
        s->answers.answerModified[static_cast<std::size_t>(q)] = -1;
        s->answers.respondentModified = -1;
    }
    std::unique_ptr<SurveySession> s;
};

TEST_F(EditedRespondentTest, NoWritesNothingAndClearsTheFlags) {
    // Taken before the edit, so the comparison below covers every byte of both files and not just
    // the edited answer.
    const std::string rdb = survey_testing::readFileBytes(s->files.rdb.path());
    const std::string tdb = survey_testing::readFileBytes(s->files.tdb.path());
    modify(8, "changed");
    s->answers.commentModified = -1;
    host.answers = {MsgResult::No};
    EXPECT_EQ(saveEditedRespondent(*s), EditOutcome::Declined);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "Response record 2 has been modified.\r\nDo you want to update the survey file?");
    EXPECT_EQ(host.boxes[0].title, "Respondent Record Information");
    EXPECT_EQ(host.msgBoxes()[0].enterAnswer(), MsgResult::No) << "Enter would write over the stored record";
    EXPECT_EQ(survey_testing::readFileBytes(s->files.rdb.path()), rdb);
    EXPECT_EQ(survey_testing::readFileBytes(s->files.tdb.path()), tdb);
    EXPECT_EQ(s->answers.respondentModified, 0);
    EXPECT_EQ(s->answers.commentModified, 0);
    EXPECT_EQ(s->answers.answerModified[8], 0);
}

// A changed ranking or field text is appended whatever its length: the stored one is never
// written over, so the record names either all the old texts or all the new ones.
TEST_F(EditedRespondentTest, ChangedRankingAndFieldTextsAreAppendedAndTheOldOnesKept) {
    const auto before = stored();
    const long long end = s->files.tdb.length();
    modify(6, "1 3 2 ");                       // the stored length
    modify(7, "123456789012345678");           // longer than the 12 stored
    host.answers = {MsgResult::Yes};
    ASSERT_EQ(saveEditedRespondent(*s), EditOutcome::Saved);
    // Only the two new texts are added: 6 characters for the ranking and 18 for the fields. The
    // ranking starts at end + 1 and the fields follow at end + 1 + 6 = end + 7.
    EXPECT_EQ(s->files.tdb.length(), end + 6 + 18);
    const auto back = stored();
    const auto r = back.response(2);
    EXPECT_EQ(r.values[6], end + 1);
    EXPECT_EQ(r.textRefs[6], 6);
    EXPECT_EQ(back.text(r.values[6], 6), "1 3 2 ");
    EXPECT_EQ(r.values[7], end + 7);
    EXPECT_EQ(r.textRefs[7], 18);
    EXPECT_EQ(back.tdb.substr(0, before.tdb.size()), before.tdb) << "every stored text stays as it was";
    EXPECT_EQ(back.respondent(3).answers, SurveyBuilder::allTypesRespondent(103).answers);
    EXPECT_TRUE(recordOneFree());
    EXPECT_EQ(s->answers.respondentModified, 0);
}

TEST_F(EditedRespondentTest, EmptiedDualScaleOthersAndCommentAreStoredEmpty) {
    // Two 255 bytes make a pair of empty texts. It is stored as reference 0 and comes back as an
    // empty string, unlike the emptied Other of question 2, which keeps a reference.
    modify(9, std::string("\xff\xff"));
    modify(2, "");
    s->answers.respondentComment.clear();
    s->answers.commentModified = -1;
    host.answers = {MsgResult::Yes};
    ASSERT_EQ(saveEditedRespondent(*s), EditOutcome::Saved);
    // Reloads from the files; without this the checks would only see the values the test itself
    // put into memory.
    review(2);
    EXPECT_EQ(s->answers.textRefs[9], 0);
    EXPECT_EQ(s->answers.verbatimTexts[9], "");
    EXPECT_NE(s->answers.textRefs[2], 0);   // an empty Other is still written (byte 255 alone)
    EXPECT_EQ(s->answers.verbatimTexts[2], "");
    EXPECT_EQ(s->answers.responseRecord.commentLength, 0);
    EXPECT_EQ(s->answers.respondentComment, "");
}

TEST_F(EditedRespondentTest, GiveUpKeepsTheFlagsAndReleasesTheLock) {
    modify(8, "new remark");
    files::injectFailure(2, 70, 50);   // the first statement after the lock
    // Yes answers the question whether to update, Cancel the box that follows the fifty failed
    // tries.
    host.answers = {MsgResult::Yes, MsgResult::Cancel};
    EXPECT_EQ(saveEditedRespondent(*s), EditOutcome::GaveUp);
    EXPECT_TRUE(recordOneFree());
    // The flags stay set because the edit exists only in memory; clearing them would lose track of
    // a change that was never stored.
    EXPECT_EQ(s->answers.respondentModified, -1);
    EXPECT_EQ(s->answers.answerModified[8], -1);
    EXPECT_EQ(stored().respondent(2).answers.at(8).text, SurveyBuilder::allTypesRespondent(102).answers.at(8).text);
}

TEST_F(EditedRespondentTest, WithoutATextStoreTheUserIsToldAndNoStaleReferenceIsWritten) {
    // Closed after the respondent was loaded, so the working answers still hold the position and
    // length of the old remark. Both must be written as 0, or the record would go on naming the
    // old text as if it were the new one.
    s->files.tdb.close();
    modify(8, "new remark");
    host.answers = {MsgResult::Yes, MsgResult::OK};
    ASSERT_EQ(saveEditedRespondent(*s), EditOutcome::Saved);
    ASSERT_EQ(host.boxes.size(), 2u);
    EXPECT_NE(host.boxes[1].text.find("not kept"), std::string::npos);
    const auto r = stored().response(2);
    EXPECT_EQ(r.values[8], 0);
    EXPECT_EQ(r.textRefs[8], 0);
}

}  // namespace

namespace {

TEST_F(RespondentStoreTest, HeaderUpdatesReadTheCountAgainUnderTheLock) {
    auto s = open(SurveyBuilder::allTypes(), 4);
    // The update must apply the change to a header read under the lock. Writing the session's copy
    // back would set the count to 1 and drop three respondents from the survey.
    s->surveyHeader.respondentCount = 1;   // stale: others stored meanwhile
    RetryScope retry(host, 50, Program::Tabulon);
    ASSERT_TRUE(updateSurveyHeader(*s, retry, [](SurveyHeader& h) { h.surveyOptions.timerDuration = 9; }));
    const auto back = stored();
    EXPECT_EQ(back.header.respondentCount, 4);
    EXPECT_EQ(back.header.options[12], 9);
    // The session takes over the header that was read, so its stale count is corrected as well.
    EXPECT_EQ(s->surveyHeader.respondentCount, 4);
    EXPECT_TRUE(recordOneFree());

    // This update has fewer statements than an append: lock, read the header, write it. The write
    // is therefore operation 3.
    files::injectFailure(3, 57, 50);   // the header write
    host.answers = {MsgResult::Cancel};
    EXPECT_FALSE(updateSurveyHeader(*s, retry, [](SurveyHeader& h) { h.respondentCount = 0; }));
    EXPECT_TRUE(recordOneFree());
    // The change to 0 was made to a header that never reached the file, so the stored count is
    // still 4.
    EXPECT_EQ(stored().header.respondentCount, 4);
}

}  // namespace
