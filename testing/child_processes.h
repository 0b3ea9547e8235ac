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

// Starts `work` in a child process of its own, which ends with the code `work` answers (3 when it
// threw) and never runs the parent's tests or exit handlers. Answers the child's process id (-1
// when none could be started).
inline pid_t startChildProcess(const std::function<int()>& work) {
    const pid_t child = fork();
    if (child == 0) {
        int code = 3;
        try {
            code = work();
        } catch (...) {
            code = 3;
        }
        _exit(code);
    }
    return child;
}

// For crash tests: runs `work` in a child process of its own and answers how the child ended: the
// code `work` answered, 3 when it threw, -1 when it did not end normally. The work stops itself
// at a chosen file operation (files::stopBeforeOperation), as a kill there would.
inline int exitCodeOfChild(const std::function<int()>& work) {
    const pid_t child = startChildProcess(work);
    if (child < 0) return -1;
    int status = 0;
    if (waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace survey_testing
