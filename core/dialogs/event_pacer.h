#pragma once
// Paces a long loop's visits to the event loop: a loop over many records updates its progress
// window and lets events run (so that Cancel is seen) at most once per interval, not once per
// record, and yet at once on its first turn. The clock is the host's monotonic clock.
//
//   core::EventPacer pacer(host);
//   for (...) {
//       if (pacer.due()) {
//           status.labelProcessingQuestion.setCaption(...);
//           host.doEvents();
//           if (progress.cancelRequested == -1) break;
//       }
//       ...
//   }
#include "platform/forms/host.h"

namespace core {

// Milliseconds between two visits of a paced loop: short enough that Cancel answers at once,
// long enough that the window system costs nothing next to the work.
inline constexpr long long PacedEventIntervalMs = 40;

class EventPacer {
public:
    explicit EventPacer(forms::Host& host, long long intervalMs = PacedEventIntervalMs)
        : host_(host), intervalMs_(intervalMs) {}

    // True on the first call and then whenever the interval has passed since the last true.
    bool due() {
        const long long now = host_.tickMs();
        if (started_ && now - last_ < intervalMs_) return false;
        started_ = true;
        last_ = now;
        return true;
    }
    // Lets events run when due; true when they ran.
    bool yield() {
        if (!due()) return false;
        host_.doEvents();
        return true;
    }

private:
    forms::Host& host_;
    long long intervalMs_;
    long long last_ = 0;
    bool started_ = false;
};

}  // namespace core
