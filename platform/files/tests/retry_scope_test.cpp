/*
 * Checks how RetryScope runs a failing statement again, when it stops to ask the user, and what
 * each answer leads to. A Flaky statement throws a set number of errors into scope.run(), the
 * scope pauses through a FakeEnvironment that only logs, and at the limit it calls an Asker that
 * replays prepared answers. The tests then compare attempts, questions and logged calls. The
 * fixture's environment and asker are shared by the scopes of one test, so logs and counts add up
 * across them.
 */
#include "platform/files/retry_scope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace files {
namespace {

// Records every call in order, so tests see what happened and when.
class FakeEnvironment : public RetryEnvironment {
public:
    // Nothing really sleeps, so a test with a thousand tries finishes at once. The length is part
    // of the entry, which lets tests check the pause.
    void sleepMs(int ms) override {
        log.push_back("sleep " + std::to_string(ms));
        ++sleeps;
    }
    void pointerDefault() override { log.push_back("arrow"); }
    void pointerHourglass() override { log.push_back("hourglass"); }
    void doEvents() override { log.push_back("events"); }
    // Matches whole entries: "sleep 2" does not count "sleep 20".
    int count(const std::string& entry) const { return static_cast<int>(std::count(log.begin(), log.end(), entry)); }

    std::vector<std::string> log;
    int sleeps = 0;
};

// A statement that fails `failures` times with `number`, then succeeds.
struct Flaky {
    // The order of the fields matters, since tests fill them by position: Flaky{1000, 56} fails
    // 1000 times with error 56.
    int failures;
    int number = 70;
    int calls = 0;
    void operator()() {
        // Counted before the throw, so calls includes failed attempts: 19 failures and a success
        // give 20.
        ++calls;
        if (failures > 0) {
            --failures;
            throw basic::BasicError(number, "Permission denied");
        }
    }
};

// Answers are used from the front. Once they run out the answer is Cancel, so a question a test
// did not expect ends the run instead of retrying for ever.
struct Asker {
    std::vector<RetryAnswer> answers;
    std::vector<int> asked;   // error numbers asked about
    FakeEnvironment* env = nullptr;
    std::vector<std::size_t> logSizeWhenAsked;
    RetryAnswer operator()(const basic::BasicError& e) {
        asked.push_back(e.number());
        if (env) logSizeWhenAsked.push_back(env->log.size());
        const RetryAnswer a = answers.empty() ? RetryAnswer::Cancel : answers.front();
        if (!answers.empty()) answers.erase(answers.begin());
        return a;
    }
};

class RetryScopeTest : public ::testing::Test {
protected:
    FakeEnvironment env;
    Asker asker;
    RetryScope::Ask ask() {
        asker.env = &env;
        // The lambda refers to the fixture's asker and does not copy it. Tests can therefore set
        // the answers after building the scope and read what was asked afterwards.
        return [this](const basic::BasicError& e) { return asker(e); };
    }
};

TEST_F(RetryScopeTest, NineteenSilentFailuresThenSuccessShowNothing) {
    RetryScope scope(env, 20, ask());
    Flaky f{19};
    // The statement is wrapped by reference, so the failures and calls are counted in the test's
    // own object.
    EXPECT_TRUE(scope.run([&] { f(); }));
    EXPECT_EQ(f.calls, 20);
    EXPECT_TRUE(asker.asked.empty());
    EXPECT_EQ(env.count("sleep 20"), 19);   // default pause
    EXPECT_EQ(env.count("arrow"), 0);
    EXPECT_EQ(scope.errorCount(), 19);
}

TEST_F(RetryScopeTest, TwentiethFailureResetsThePointerAndAsks) {
    RetryScope scope(env, 20, ask());
    asker.answers = {RetryAnswer::Cancel};
    Flaky f{1000};
    EXPECT_FALSE(scope.run([&] { f(); }));
    EXPECT_EQ(f.calls, 20);
    ASSERT_EQ(asker.asked, std::vector<int>{70});
    // Twenty failures give 19 pauses, because the twentieth leads to the question instead of a
    // pause.
    EXPECT_EQ(env.sleeps, 19);
    ASSERT_EQ(asker.logSizeWhenAsked.size(), 1u);
    EXPECT_EQ(env.log.back(), "arrow");   // the arrow comes back before the question
}

TEST_F(RetryScopeTest, RetryAllowsAnotherFullSeries) {
    RetryScope scope(env, 20, ask());
    asker.answers = {RetryAnswer::Retry, RetryAnswer::Cancel};
    Flaky f{1000};
    EXPECT_FALSE(scope.run([&] { f(); }));
    // Two series of 20 attempts, each with 19 pauses, which makes the 38 below.
    EXPECT_EQ(f.calls, 40);
    EXPECT_EQ(asker.asked.size(), 2u);
    EXPECT_EQ(env.sleeps, 38);   // no pause right after Retry
    EXPECT_EQ(env.count("hourglass"), 0);

    Flaky g{25};
    RetryScope second(env, 20, ask());
    asker.answers = {RetryAnswer::Retry};
    EXPECT_TRUE(second.run([&] { g(); }));
    EXPECT_EQ(g.calls, 26);
    // Of the 25 failures, 20 lead to the question; Retry starts the count again, so the last 5
    // remain when the 26th call succeeds.
    EXPECT_EQ(second.errorCount(), 5);
}

// The count belongs to the scope, not to one statement: 30 errors of the first and 20 of the
// second together reach the limit of 50.
TEST_F(RetryScopeTest, SuccessDoesNotResetTheCounter) {
    RetryScope scope(env, 50, ask());
    asker.answers = {RetryAnswer::Cancel};
    Flaky first{30}, second{20};
    EXPECT_TRUE(scope.run([&] { first(); }));
    EXPECT_TRUE(asker.asked.empty());
    EXPECT_FALSE(scope.run([&] { second(); }));
    EXPECT_EQ(second.calls, 20);   // the 50th error of the call is the 20th of this statement
    EXPECT_EQ(asker.asked.size(), 1u);
}

TEST_F(RetryScopeTest, InARowVariantRestartsTheCountAfterASuccess) {
    RetryScope scope(env, 50, ask());
    scope.setResetOnSuccess(true);
    // Together these make 99 failures, yet no question comes, since each success sets the count
    // back to 0 and even 49 stays below 50. The fourth statement reaches 50 on its own.
    Flaky first{30}, second{20}, third{49};
    EXPECT_TRUE(scope.run([&] { first(); }));
    EXPECT_EQ(scope.errorCount(), 0);
    EXPECT_TRUE(scope.run([&] { second(); }));
    EXPECT_TRUE(scope.run([&] { third(); }));
    EXPECT_TRUE(asker.asked.empty());
    Flaky fourth{50};
    asker.answers = {RetryAnswer::Cancel};
    EXPECT_FALSE(scope.run([&] { fourth(); }));
    EXPECT_EQ(asker.asked.size(), 1u);
}

TEST_F(RetryScopeTest, UnknownAnswerRethrowsTheSameError) {
    RetryScope scope(env, 3, ask());
    // The question still comes at the limit, here the third failure. An answer that is neither
    // Retry nor Cancel ends the run by throwing, where Cancel makes run() return false.
    asker.answers = {RetryAnswer::Unknown};
    Flaky f{1000, 56};
    try {
        scope.run([&] { f(); });
        FAIL() << "expected the error again";
    } catch (const basic::BasicError& e) {
        EXPECT_EQ(e.number(), 56);
        EXPECT_EQ(e.description(), "Permission denied");
    }
    EXPECT_EQ(f.calls, 3);
}

TEST_F(RetryScopeTest, OtherExceptionsPassUntouched) {
    RetryScope scope(env, 20, ask());
    int calls = 0;
    // Only BASIC errors are retried. Another exception leaves on the first attempt, with no count,
    // pause or question.
    EXPECT_THROW(scope.run([&] {
        ++calls;
        throw std::logic_error("bug");
    }),
                 std::logic_error);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(scope.errorCount(), 0);
    EXPECT_TRUE(env.log.empty());
}

TEST_F(RetryScopeTest, ThousandTrySaveSleepsTwoMsPumpsEventsAndShowsTheHourglassAfterRetry) {
    RetryScope scope(env, 1000, ask());
    scope.setPauseMs(2);
    scope.setPumpEvents(true);
    scope.setHourglassAfterRetry(true);
    asker.answers = {RetryAnswer::Retry};
    // The first 1000 failures give 999 pauses and a question, and the 3 after Retry give 3 more
    // pauses. Events are pumped once for each pause.
    Flaky f{1003};
    EXPECT_TRUE(scope.run([&] { f(); }));
    EXPECT_EQ(env.count("sleep 2"), 999 + 3);
    EXPECT_EQ(env.count("events"), 999 + 3);
    EXPECT_EQ(env.count("arrow"), 1);
    ASSERT_EQ(env.count("hourglass"), 1);
    const auto arrow = std::find(env.log.begin(), env.log.end(), "arrow");
    // With the hourglass next to the arrow in the log, there is no pause or event pump between the
    // answer and the new series.
    EXPECT_EQ(*(arrow + 1), "hourglass");   // Retry answered right after the arrow
}

TEST_F(RetryScopeTest, OwnYesNoBoxLeavesThePointerAlone) {
    RetryScope scope(env, 20, ask());
    // Turns off just the pointer change: the question is still asked at the limit.
    scope.setPointerAtLimit(false);
    asker.answers = {RetryAnswer::Cancel};
    Flaky f{1000};
    EXPECT_FALSE(scope.run([&] { f(); }));
    EXPECT_EQ(env.count("arrow"), 0);
    EXPECT_EQ(asker.asked.size(), 1u);
}

TEST_F(RetryScopeTest, DialogAtTheFirstError) {
    // With a limit of 1 each failure is already at the limit, so both go straight to the question
    // and there is no failure left to pause after.
    RetryScope scope(env, 1, ask());
    scope.setPauseMs(0);
    asker.answers = {RetryAnswer::Retry, RetryAnswer::Cancel};
    Flaky f{1000};
    EXPECT_FALSE(scope.run([&] { f(); }));
    EXPECT_EQ(f.calls, 2);
    EXPECT_EQ(asker.asked.size(), 2u);
    EXPECT_EQ(env.sleeps, 0);
}

// The repair hook runs only after a Retry the user asked for, with the error that was shown, and
// before the statement's next attempt; a repair that fails counts as a failure of the statement
// and is run again after the next Retry.
TEST_F(RetryScopeTest, BeforeRetryRunsOnlyAfterTheUsersRetry) {
    RetryScope scope(env, 3, ask());
    scope.setPauseMs(0);
    asker.answers = {RetryAnswer::Retry, RetryAnswer::Retry};
    std::vector<std::string> order;
    int repairs = 0;
    scope.setBeforeRetry([&](const basic::BasicError& e) {
        order.push_back("repair " + std::to_string(e.number()));
        // The first repair fails itself.
        if (++repairs == 1) throw basic::BasicError(75, "Path/File access error");
    });
    // Failures 1 to 3 bring the first question. The failed repair counts as 1 and failures 4 and 5
    // make it 3 again, so the second question comes after five statement errors, and the sixth
    // attempt succeeds.
    Flaky f{5, 75};
    EXPECT_TRUE(scope.run([&] {
        order.push_back("statement");
        f();
    }));
    // Three failures and the question; the failed repair and two more failures reach the limit
    // again; the second Retry repairs, and the statement then succeeds.
    EXPECT_EQ(asker.asked, (std::vector<int>{75, 75}));
    EXPECT_EQ(repairs, 2);
    EXPECT_EQ(order, (std::vector<std::string>{"statement", "statement", "statement", "repair 75", "statement",
                                               "statement", "repair 75", "statement"}));
}

}  // namespace
}  // namespace files
