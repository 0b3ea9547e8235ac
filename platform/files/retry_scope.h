#pragma once
// The retry contract: one error counter for the whole call of a procedure, never reset by a
// success. Below the limit a failing statement runs again silently after a short pause; at the
// limit (at once for a name that is not a plain file, which no repeat changes) the pointer goes
// back to the arrow and `ask` decides: Retry (0) restarts the count,
// Cancel (2) gives up, Unknown (3) throws the error again. A procedure that must repair something
// before a retry the user asked for (reopen a file) sets `beforeRetry`.
#include <functional>

#include "platform/basic/basic_error.h"
#include "retry_environment.h"

namespace files {

enum class RetryAnswer { Retry = 0, Cancel = 2, Unknown = 3 };

class RetryScope {
public:
    using Ask = std::function<RetryAnswer(const basic::BasicError&)>;

    // core::RetryScope binds core's showFileError as `ask`, so procedures there write
    // `RetryScope retry(host, 50)`.
    RetryScope(RetryEnvironment& env, int limit, Ask ask);

    // Runs `statement` until it succeeds (true) or the user gives up (false).
    bool run(const std::function<void()>& statement);

    int errorCount() const { return errors_; }
    void setPauseMs(int ms) { pauseMs_ = ms; }
    void setPumpEvents(bool on) { pumpEvents_ = on; }   // DoEvents before each repeat (the 1000-try save)
    void setResetOnSuccess(bool on) { resetOnSuccess_ = on; }   // "failures in a row" variant
    void setHourglassAfterRetry(bool on) { hourglassAfterRetry_ = on; }
    // Whether the pointer goes back to the arrow before `ask` (off for the record reader's own
    // Yes/No box, which leaves the pointer alone).
    void setPointerAtLimit(bool on) { pointerAtLimit_ = on; }
    // Runs after the user answered Retry, with the error that was shown, before the statement
    // runs again. It runs inside the retried attempt: an error it throws counts as a failure of
    // the statement (silent repeats, then the question again, which runs it again on Retry).
    void setBeforeRetry(std::function<void(const basic::BasicError&)> f) { beforeRetry_ = std::move(f); }
    int limit() const { return limit_; }
    int pauseMs() const { return pauseMs_; }

private:
    RetryEnvironment& env_;
    int limit_;
    Ask ask_;
    std::function<void(const basic::BasicError&)> beforeRetry_;
    int errors_ = 0;
    int pauseMs_ = 20;
    bool pumpEvents_ = false;
    bool resetOnSuccess_ = false;
    bool hourglassAfterRetry_ = false;
    bool pointerAtLimit_ = true;
};

}  // namespace files
