// Another program gives a survey's response file or text store a new file while this program holds
// the old one open (a reset that replaced it before this program's share lock took hold, a copy
// put back in its place): whatever stores or edits a respondent finds out under the lock on
// record 1 and writes into the files the survey names, never into the ones taken off their names.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/formats/byte_order.h"
#include "core/respondent_store.h"
#include "core/tests/answers_view.h"
#include "core/tests/test_support.h"
#include "platform/files/files.h"
#include "testing/child_processes.h"

using namespace core;
using namespace core_test;
using forms::MsgResult;
using survey_testing::SurveyBuilder;

namespace {

// Each store ends with the survey on disk holding `respondents`, respondent `changed` as `want`.
struct Stored {
    int32_t respondents;
    int32_t changed;
    survey_testing::FixtureRespondent want;
};

// The three ways a respondent is written: the analysis program's append (imports, merges), the
// interviewing program's save, and a reviewed respondent written back.
Stored appendTheRespondent(SurveySession& s, FakeHost&) {
    fixtureIntoWorkingAnswers(SurveyBuilder::allTypesRespondent(7), s);
    const StoreOutcome out = appendRespondent(s);
    EXPECT_TRUE(out.stored) << s.lastProblem;
    EXPECT_EQ(out.respondent, 4);
    return {4, 4, SurveyBuilder::allTypesRespondent(7)};
}

Stored saveTheInterview(SurveySession& s, FakeHost& host) {
    s.answers.verbatimTexts[8] = "Interview remark";
    s.answers.responseRecord.answerValues[4] = 3;
    s.answers.respondentComment = "Interview comment";
    files::RetryScope retry(host, 1000, [](const basic::BasicError&) { return files::RetryAnswer::Cancel; });
    retry.setPauseMs(2);
    const StoreOutcome out = saveInterviewResponse(s, retry);
    EXPECT_TRUE(out.stored) << s.lastProblem;
    EXPECT_EQ(out.respondent, 4);
    survey_testing::FixtureRespondent want;
    want.answers[8].text = "Interview remark";
    want.answers[4].choice = 3;
    want.comment = "Interview comment";
    return {4, 4, want};
}

Stored editTheRespondent(SurveySession& s, FakeHost& host) {
    WorkingAnswers& w = s.answers;
    w.reviewRespondent = w.loadedRespondent = 2;
    EXPECT_EQ(readRespondentRecord(s, s.files.rdb, 2), ReadStatus::Read);
    EXPECT_EQ(loadRespondentAnswers(s), ReadStatus::Read);
    w.verbatimTexts[8] = "Edited remark";
    w.answerModified[8] = -1;
    w.respondentModified = -1;
    host.answers = {MsgResult::Yes};
    EXPECT_EQ(saveEditedRespondent(s), EditOutcome::Saved) << s.lastProblem;
    survey_testing::FixtureRespondent want = SurveyBuilder::allTypesRespondent(102);
    want.answers[8].text = "Edited remark";
    return {3, 2, want};
}

TEST(ReplacedAnswerFilesTest, EveryStoreLandsInTheFilesTheSurveyNames) {
    struct Replaced {
        const char* name;
        bool rdb, tdb;
    };
    struct Path {
        const char* name;
        Stored (*store)(SurveySession&, FakeHost&);
    };
    const Replaced replacements[] = {{"response file", true, false}, {"text store", false, true}, {"both", true, true}};
    const Path paths[] = {{"append", appendTheRespondent}, {"interview save", saveTheInterview},
                          {"edited respondent", editTheRespondent}};
    for (const Replaced& r : replacements) {
        for (const Path& p : paths) {
            SCOPED_TRACE(std::string(r.name) + " replaced, " + p.name);
            TempDir dir;
            FakeHost host;
            SurveyBuilder b = SurveyBuilder::allTypes();
            for (int i = 1; i <= 3; ++i) b.addRespondent(SurveyBuilder::allTypesRespondent(100 + i));
            const std::string path = b.write(dir.path(), "Poll");
            auto s = openSession(host, path, Program::Vantrel);
            // Another program puts a copy of each file in its place; this one still holds the old.
            const int replaced = survey_testing::exitCodeOfChild([&] {
                namespace fs = std::filesystem;
                for (const auto& [take, extension] : {std::pair{r.rdb, ".rdb"}, std::pair{r.tdb, ".tdb"}}) {
                    if (!take) continue;
                    const std::string name = siblingPath(path, extension);
                    fs::copy_file(name, name + ".new");
                    fs::rename(name + ".new", name);
                }
                return 0;
            });
            ASSERT_EQ(replaced, 0);
            ASSERT_EQ(s->files.rdb.isFileAtItsName(), !r.rdb);
            ASSERT_EQ(s->files.tdb.isFileAtItsName(), !r.tdb);

            const Stored want = p.store(*s, host);
            EXPECT_TRUE(s->files.rdb.isFileAtItsName());
            EXPECT_TRUE(s->files.tdb.isFileAtItsName());
            const auto back = survey_testing::readSurvey(path);
            ASSERT_EQ(back.header.respondentCount, want.respondents);
            ASSERT_EQ(back.rdb.size(), static_cast<std::size_t>(want.respondents) * 98u);
            const auto got = back.respondent(want.changed);
            for (const auto& [q, answer] : want.want.answers) EXPECT_EQ(got.answers.at(q), answer) << "question " << q;
            EXPECT_EQ(got.comment, want.want.comment);
            for (int other = 1; other <= 3; ++other) {
                if (other == want.changed) continue;
                EXPECT_EQ(back.respondent(other).answers, SurveyBuilder::allTypesRespondent(100 + other).answers);
            }
        }
    }
}

// A store that meets a file it cannot open again lets record 1 go before it waits, so that the
// program holding that file can take record 1 meanwhile; once the file can be opened the store
// goes on.
TEST(ReplacedAnswerFilesTest, AReopenThatFailsWaitsWithoutTheLockOnRecordOne) {
    TempDir dir;
    FakeHost host;
    SurveyBuilder b = SurveyBuilder::allTypes();
    b.addRespondent(SurveyBuilder::allTypesRespondent(101));
    const std::string path = b.write(dir.path(), "Poll");
    auto s = openSession(host, path, Program::Vantrel);
    const std::string rdb = siblingPath(path, ".rdb");
    std::filesystem::copy_file(rdb, rdb + ".new");
    std::filesystem::rename(rdb + ".new", rdb);
    files::ByteFile holder;   // the program that put the new file there holds it exclusively
    holder.open(rdb, files::Share::Exclusive);

    bool lockFreeWhileWaiting = true;
    int waits = 0;
    files::RetryScope retry(host, 1000, [](const basic::BasicError&) { return files::RetryAnswer::Cancel; });
    host.onSleep = [&] {
        files::RecordFile other;
        other.open(path, SurveyRecordLength);
        try {
            other.lockRecord(1);
            other.unlockRecord(1);
        } catch (const basic::BasicError&) {
            lockFreeWhileWaiting = false;
        }
        if (++waits == 3) holder.close();
    };
    fixtureIntoWorkingAnswers(SurveyBuilder::allTypesRespondent(7), *s);
    const StoreOutcome out = storeRespondentUnderLock(
        *s, retry, [](TextAppender&) {}, [&] { storeRespondentAnswers(*s); });
    host.onSleep = nullptr;
    EXPECT_TRUE(out.stored) << s->lastProblem;
    EXPECT_EQ(waits, 3);
    EXPECT_TRUE(lockFreeWhileWaiting);
    EXPECT_EQ(survey_testing::readSurvey(path).header.respondentCount, 2);
    EXPECT_EQ(survey_testing::readSurvey(path).rdb.size(), 2u * 98u);
}

}  // namespace

namespace {

// A respondent under review when another program resets the survey is no longer stored: writing
// it back reports that, and writes nothing (no record beyond the count, no texts).
TEST(ReplacedAnswerFilesTest, AnEditedRespondentIsNotWrittenBackOnceAResetNoLongerCountsIt) {
    TempDir dir;
    FakeHost host;
    SurveyBuilder b = SurveyBuilder::allTypes();
    for (int i = 1; i <= 3; ++i) b.addRespondent(SurveyBuilder::allTypesRespondent(100 + i));
    const std::string path = b.write(dir.path(), "Poll");
    auto s = openSession(host, path);
    WorkingAnswers& w = s->answers;
    w.reviewRespondent = w.loadedRespondent = 2;
    ASSERT_EQ(readRespondentRecord(*s, s->files.rdb, 2), ReadStatus::Read);
    ASSERT_EQ(loadRespondentAnswers(*s), ReadStatus::Read);
    w.verbatimTexts[8] = "Edited remark";
    w.answerModified[8] = -1;
    w.respondentModified = -1;

    // Another program resets the survey: the count 0, the response file emptied in place.
    ASSERT_EQ(survey_testing::exitCodeOfChild([&] {
                  files::RecordFile sdb;
                  sdb.open(path, SurveyRecordLength);
                  std::string header = sdb.get(1);
                  bytes::put<int32_t>(header, headerOffset::RespondentCount, 0);
                  sdb.put(1, header);
                  files::ByteFile rdb;
                  rdb.open(siblingPath(path, ".rdb"));
                  rdb.truncate(0);
                  return 0;
              }),
              0);
    const std::string tdbBefore = survey_testing::readFileBytes(siblingPath(path, ".tdb"));
    host.answers = {MsgResult::Yes};
    EXPECT_EQ(saveEditedRespondent(*s), EditOutcome::NotStored);
    EXPECT_EQ(survey_testing::readFileBytes(siblingPath(path, ".rdb")), "");
    EXPECT_EQ(survey_testing::readFileBytes(siblingPath(path, ".tdb")), tdbBefore);
    EXPECT_EQ(survey_testing::readSurvey(path).header.respondentCount, 0);
    files::RecordFile other;
    other.open(path, SurveyRecordLength);
    EXPECT_NO_THROW(other.lockRecord(1)) << "the lock on record 1 is let go";
}

}  // namespace
