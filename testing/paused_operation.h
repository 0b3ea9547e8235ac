#pragma once
// For tests of two programs at one moment: this process is held at a chosen point of its file
// operations while another program, a child process of its own, works to its end.
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

#include "platform/files/files.h"
#include "testing/child_processes.h"

namespace survey_testing {

// Runs `work` here. The first time it is about to run a file operation while `when()` holds,
// `other` runs to its end in a child process (which runs no hook of this one) while this process
// waits at that operation. Answers the child's exit code (3 when it threw, -1 when it did not end
// normally, -2 when `when()` never held).
inline int exitCodeOfChildAtPause(const std::function<bool()>& when, const std::function<int()>& other,
                                  const std::function<void()>& work) {
    int code = -2;
    bool ran = false;
    struct Unhook {
        ~Unhook() { files::beforeEachOperation({}); }
    } unhook;
    files::beforeEachOperation([&] {
        if (ran || !when()) return;
        ran = true;
        code = exitCodeOfChild([&] {
            files::beforeEachOperation({});
            return other();
        });
    });
    work();
    return code;
}

// The size of the file at `path`, -1 when there is none.
inline long long sizeOfFile(const std::string& path) {
    std::error_code e;
    const auto size = std::filesystem::file_size(path, e);
    return e ? -1 : static_cast<long long>(size);
}

}  // namespace survey_testing
