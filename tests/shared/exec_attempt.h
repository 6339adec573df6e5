#pragma once
// One exec of a file in a child process, as a program's start meets it:
// the errno the exec failed with, or 0 and the child's exit code when it
// ran. Every wait is bounded; a child that outlives the bound is killed.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace qr::test {

struct ExecAttempt {
    int execError = 0;  // errno of the failed exec; 0 when the program ran
    std::optional<int> exitCode;  // when it ran and exited within the bound
    pid_t pid = 0;
};

// Starts path with environment entries env ("NAME=value") in a child.
// The child's id is given to started before the exec is tried.
inline ExecAttempt TryExec(const std::string& path, const std::vector<std::string>& env = {},
                           std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return {errno, std::nullopt, 0};
    std::vector<char*> envp;
    for (const std::string& entry : env) envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
    const pid_t child = fork();
    if (child == 0) {
        const int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 1);
        execve(path.c_str(), argv, envp.data());
        const int error = errno;
        [[maybe_unused]] auto written = write(report[1], &error, sizeof error);
        _exit(127);
    }
    close(report[1]);
    ExecAttempt attempt;
    attempt.pid = child;
    pollfd wait{report[0], POLLIN, 0};
    if (poll(&wait, 1, static_cast<int>(limit.count())) == 1) {
        int error = 0;
        if (read(report[0], &error, sizeof error) == static_cast<ssize_t>(sizeof error)) attempt.execError = error;
    } else {
        attempt.execError = ETIMEDOUT;  // the exec was still waiting at the bound
    }
    close(report[0]);
    const auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= end) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return attempt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (WIFEXITED(status) && attempt.execError == 0) attempt.exitCode = WEXITSTATUS(status);
    return attempt;
}

}  // namespace qr::test
