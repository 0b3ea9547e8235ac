#pragma once
// For tests of several programs working at once: each program a forked child process.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <vector>

namespace survey_testing {

// Runs work(i) for i = first .. first + count - 1, each in a child process of its own that ends
// with the code work answers, and waits for them all. Every child must end normally with 0.
inline void runInChildProcesses(int first, int count, const std::function<int(int)>& work) {
    std::vector<pid_t> children;
    for (int i = first; i < first + count; ++i) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) _exit(work(i));
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
}

}  // namespace survey_testing
