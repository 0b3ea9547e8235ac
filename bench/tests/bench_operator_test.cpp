// The bench's operator answers every box with one of its own buttons, as a person at the machine
// would, and a run whose work throws is reported, never ended through std::terminate.
#include "bench/bench_operator.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/question_reader.h"
#include "core/survey_session.h"
#include "platform/basic/basic_error.h"
#include "platform/files/files.h"
#include "testing/survey_builder.h"
#include "testing/temp_folder.h"

using forms::MsgButtons;
using forms::MsgResult;

namespace bench {
namespace {

TEST(BenchOperatorTest, EveryBoxGetsOneOfItsOwnButtons) {
    struct Case {
        MsgButtons buttons;
        const char* text;
        MsgResult answer;
        int lockedRecord, fileError, unexpected;
    };
    // The wanted answer depends on the buttons and the text together: two rows share Yes/No
    // buttons, yet only the locked-record question earns a Yes. An unexpected box gets the
    // declining button, No or Cancel, or OK where that is the only one.
    const Case cases[] = {
        {MsgButtons::YesNo, "Shall I try to access it again?", MsgResult::Yes, 1, 0, 0},
        {MsgButtons::RetryCancel, "Internal disk error.", MsgResult::Retry, 0, 1, 0},
        // A Yes/No box that asks something else is not a retry question.
        {MsgButtons::YesNo, "Shall I Continue?", MsgResult::No, 0, 0, 1},
        {MsgButtons::OKCancel, "File Poll.sdb does not exist!", MsgResult::Cancel, 0, 0, 1},
        {MsgButtons::OK, "The survey's text store is not open", MsgResult::OK, 0, 0, 1},
    };
    // Counts and operator are made anew for each row, so the expected numbers are those of a
    // single box and not running totals.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        BoxCounts counts;
        BenchOperator op(counts);
        EXPECT_EQ(op.answer(c.buttons, c.text), c.answer);
        EXPECT_EQ(counts.lockedRecord, c.lockedRecord);
        EXPECT_EQ(counts.fileError, c.fileError);
        EXPECT_EQ(counts.unexpected, c.unexpected);
        EXPECT_EQ(counts.gaveUp, 0);
        EXPECT_STREQ(counts.firstUnexpected, c.unexpected ? c.text : "");
    }
}

// One patience is shared by both kinds of retry question. With 3, the answers Yes, Retry, Yes use
// it up, and the fourth and fifth boxes get No and Cancel. Those two count only as gaveUp, so
// lockedRecord stays at 2 and fileError at 1.
TEST(BenchOperatorTest, GivesUpOnceItsPatienceRanOut) {
    BoxCounts counts;
    BenchOperator op(counts, 3);
    EXPECT_EQ(op.answer(MsgButtons::YesNo, LockedRecordQuestion), MsgResult::Yes);
    EXPECT_EQ(op.answer(MsgButtons::RetryCancel, "Internal disk error."), MsgResult::Retry);
    EXPECT_EQ(op.answer(MsgButtons::YesNo, LockedRecordQuestion), MsgResult::Yes);
    EXPECT_EQ(op.answer(MsgButtons::YesNo, LockedRecordQuestion), MsgResult::No);
    EXPECT_EQ(op.answer(MsgButtons::RetryCancel, "Internal disk error."), MsgResult::Cancel);
    EXPECT_EQ(counts.lockedRecord, 2);
    EXPECT_EQ(counts.fileError, 1);
    EXPECT_EQ(counts.gaveUp, 2);
}

// The survey header held locked by another user past the reader's silent tries: the question comes,
// the operator answers Yes, and once the lock is gone the header is read.
TEST(BenchOperatorTest, AnOpenThatMeetsAHeldHeaderGoesOnAfterTheQuestion) {
    survey_testing::TempFolder folder;
    const std::string path = survey_testing::SurveyBuilder::allTypes().write(folder.path());
    BoxCounts counts;
    BenchHost host(counts);
    host.setVerifyOnDestruction(false);
    core::SurveySession s(host, core::Program::Tabulon);
    core::openSurveyFiles(s.files, path);

    // A second handle on the same file plays the other user. It takes its lock before the load
    // starts and keeps it until a message box is open.
    files::RecordFile other;
    other.open(path, core::SurveyRecordLength);
    other.lockRecord(1);
    // This has to be set before loadQuestion, which does not return while the box is up. Releasing
    // the lock from inside the box lets the try that follows the Yes succeed, hence exactly one
    // lockedRecord below.
    host.setWhileMsgBoxOpen([&](const forms::MsgBoxRecord&) { other.unlockRecord(1); });

    EXPECT_EQ(core::loadQuestion(s, 0, true), core::ReadStatus::Read) << s.lastProblem;
    EXPECT_EQ(s.surveyHeader.questionCount, 9);
    EXPECT_EQ(counts.lockedRecord, 1);
    EXPECT_EQ(counts.unexpected, 0);
    s.files.close();
}

TEST(BenchOperatorTest, AnEscapingExceptionIsReportedWithWhatWasDone) {
    struct Case {
        const char* name;
        std::function<void()> thrower;
        const char* failure;
    };
    // The rows cover a standard exception, one whose error number goes in front of its text, and a
    // thrown int, which carries no text at all. A null failure marks the row whose expected text
    // is worked out from the buffer's size.
    const Case cases[] = {
        {"standard", [] { throw std::runtime_error("The survey header could not be read."); },
         "The survey header could not be read."},
        {"file error", [] { throw basic::BasicError(70, "Permission denied"); }, "error 70: Permission denied"},
        {"unknown", [] { throw 42; }, "an exception of no known type"},
        {"too long to keep", [] { throw std::runtime_error(std::string(500, 'x')); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunReport report;
        // The count is set before the throw, so the checks below show that progress made up to the
        // exception stays in the report.
        EXPECT_FALSE(runGuarded(report, [&] {
            report.appended = 7;
            c.thrower();
        }));
        EXPECT_FALSE(report.finished);
        // A message too long for the array is cut to its size less one, which leaves room for the
        // terminator. This expectation needs an array of at most 501 bytes; a larger one calls for
        // a longer message than 500 characters.
        if (c.failure) EXPECT_STREQ(report.failure, c.failure);
        else EXPECT_EQ(std::string(report.failure), std::string(sizeof report.failure - 1, 'x'));
        EXPECT_EQ(report.appended, 7);
        // Asked for 7 with 7 appended, the count alone would pass, so it is the unfinished run
        // that makes this unclean.
        EXPECT_FALSE(runClean(report, 7));
        EXPECT_NE(describeRun(report, 10).find("7 of 10 appended"), std::string::npos) << describeRun(report, 10);
    }
}

TEST(BenchOperatorTest, AReportSaysHowOftenTheRunWasAskedAndWhetherItIsClean) {
    struct Case {
        const char* name;
        RunReport report;
        bool clean;
        const char* line;
    };
    auto made = [](int appended, int locked, int fileError, int gaveUp, bool finished) {
        RunReport r;
        r.appended = appended;
        r.boxes.lockedRecord = locked;
        r.boxes.fileError = fileError;
        r.boxes.gaveUp = gaveUp;
        r.finished = finished;
        return r;
    };
    // Retried questions leave a run clean, as the first row shows. The third row appended all 10
    // and finished, so giving up once is enough to spoil it. The lines are compared whole,
    // including "1 time" against "0 times" and "2 times".
    const Case cases[] = {
        {"asked and went on", made(10, 1, 2, 0, true), true,
         "10 of 10 appended; asked \"Shall I try to access it again?\" 1 time (Yes), a file error 2 times (Retry)"},
        {"short", made(9, 0, 0, 0, true), false,
         "9 of 10 appended; asked \"Shall I try to access it again?\" 0 times (Yes), a file error 0 times (Retry)"},
        {"gave up", made(10, 3, 0, 1, true), false,
         "10 of 10 appended; asked \"Shall I try to access it again?\" 3 times (Yes), a file error 0 times (Retry); "
         "gave up 1 time when patience ran out"},
        {"never returned", made(4, 0, 0, 0, false), false,
         "4 of 10 appended; asked \"Shall I try to access it again?\" 0 times (Yes), a file error 0 times (Retry); "
         "ended without finishing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(runClean(c.report, 10), c.clean);
        EXPECT_EQ(describeRun(c.report, 10), c.line);
    }
    // Finished with 10 of 10, this report would be clean; the one unexpected box, counted into its
    // own boxes by a temporary operator, is all that changes the verdict.
    RunReport odd = made(10, 0, 0, 0, true);
    BenchOperator(odd.boxes).answer(MsgButtons::OK, "Disk is full!");
    EXPECT_FALSE(runClean(odd, 10));
    EXPECT_NE(describeRun(odd, 10).find("1 unexpected box(es), the first \"Disk is full!\""), std::string::npos);
}

}  // namespace
}  // namespace bench
