#include "platform/files/retry_scope.h"

#include <utility>

namespace files {

RetryScope::RetryScope(RetryEnvironment& env, int limit, Ask ask)
    : env_(env), limit_(limit < 1 ? 1 : limit), ask_(std::move(ask)) {}

bool RetryScope::run(const std::function<void()>& statement) {
    for (;;) {
        try {
            statement();
            if (resetOnSuccess_) errors_ = 0;
            return true;
        } catch (const basic::BasicError& error) {
            ++errors_;
            if (errors_ < limit_) {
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
                continue;
            }
            if (answer == RetryAnswer::Cancel) return false;
            throw;
        }
    }
}

}  // namespace files
