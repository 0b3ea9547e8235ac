#pragma once
// For tests: the error number a step raises, 0 when it raises none. `inspect`, when given, sees the
// error first (to check its description, say).
#include <functional>

#include "platform/basic/basic_error.h"

namespace test_support {

inline int errorOf(const std::function<void()>& step,
                   const std::function<void(const basic::BasicError&)>& inspect = {}) {
    try {
        step();
    } catch (const basic::BasicError& e) {
        if (inspect) inspect(e);
        return e.number();
    }
    return 0;
}

}  // namespace test_support
