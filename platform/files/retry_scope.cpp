#include "platform/files/retry_scope.h"

#include "platform/files/files.h"

#include <optional>
#include <utility>

namespace files {

RetryScope::RetryScope(RetryEnvironment& env, int limit, Ask ask)
    : env_(env), limit_(limit < 1 ? 1 : limit), ask_(std::move(ask)) {}

bool RetryScope::run(const std::function<void()>& statement) {
    std::optional<basic::BasicError> retryAsked;   // the error the user answered Retry to
    for (;;) {
        try {
            if (retryAsked) {
                const basic::BasicError shown = *retryAsked;
                retryAsked.reset();
                beforeRetry_(shown);
            }
            statement();
            if (resetOnSuccess_) errors_ = 0;
            return true;
        } catch (const basic::BasicError& error) {
            ++errors_;
            // A name that is not a plain file stays so: it goes to the question at once.
            if (errors_ < limit_ && error.number() != NotAPlainFile) {
                // Silent repeat after a short pause, so that a lock held briefly elsewhere clears.
                if (pauseMs_ > 0) env_.sleepMs(pauseMs_);
                if (pumpEvents_) env_.doEvents();
                continue;
            }
            if (pointerAtLimit_) env_.pointerDefault();
            const RetryAnswer answer = ask_ ? ask_(error) : RetryAnswer::Unknown;
            if (answer == RetryAnswer::Retry) {
                errors_ = 0;
                if (hourglassAfterRetry_) env_.pointerHourglass();
                if (beforeRetry_) retryAsked = error;
                continue;
            }
            if (answer == RetryAnswer::Cancel) return false;
            throw;
        }
    }
}

}  // namespace files
