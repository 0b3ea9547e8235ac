#pragma once
// The places where a BasicError is dropped on purpose. Each helper names one reason why an error
// changes nothing at its call sites, so the reason is written once and a call site reads as what
// it does. Errors of any other type pass through untouched.
#include "platform/basic/basic_error.h"

#include <utility>

namespace basic {

// Tidies up after work that is finished or already given up: closing a handle, removing a work
// file that holds no user data. What the caller reports was settled before this step, and a
// failure here cannot unsettle it: the system closes a handle that would not close when the
// program ends, and a work file left behind is replaced or removed by the next run of the same
// procedure. So a failure here is dropped.
template <class Step>
void tidyUp(Step&& step) {
    try {
        std::forward<Step>(step)();
    } catch (const BasicError&) {
        // Dropped: see above.
    }
}

// Tries a step that the system may refuse and that the caller can do without: showing a picture
// that turns out damaged, following a folder or drive that has gone, resizing a preview. A
// refused step changes nothing, so what it would have changed keeps its earlier, valid state.
// Answers whether the step went through, for callers that take another way when it did not.
template <class Step>
bool tryOptional(Step&& step) {
    try {
        std::forward<Step>(step)();
        return true;
    } catch (const BasicError&) {
        return false;
    }
}

}  // namespace basic
