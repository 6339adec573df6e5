#pragma once
// Many helper processes at once, for the tests that need hundreds or more:
// all write their "ready" line into one shared pipe (so the test holds two
// descriptors, not two per process), and all are killed and reaped when the
// crowd goes.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

extern char** environ;

namespace qr::test {

class ProcessCrowd {
public:
    ProcessCrowd() {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) == 0) {
            readFd_ = fds[0];
            writeFd_ = fds[1];
        }
    }
    ~ProcessCrowd() {
        for (std::size_t i = 0; i < pids_.size(); ++i)
            if (!reaped_[i]) kill(pids_[i], SIGKILL);
        for (std::size_t i = 0; i < pids_.size(); ++i) {
            int status = 0;
            if (!reaped_[i]) waitpid(pids_[i], &status, 0);
        }
        if (readFd_ >= 0) close(readFd_);
        if (writeFd_ >= 0) close(writeFd_);
    }
    ProcessCrowd(const ProcessCrowd&) = delete;
    ProcessCrowd& operator=(const ProcessCrowd&) = delete;

    // Starts count instances of program; false when one could not start.
    bool Start(const std::string& program, int count, const std::vector<std::string>& args = {}) {
        std::vector<std::string> argvText{program};
        argvText.insert(argvText.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : argvText) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, writeFd_, 1);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        bool all = writeFd_ >= 0;
        for (int i = 0; all && i < count; ++i) {
            pid_t pid = -1;
            all = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0;
            if (all) {
                pids_.push_back(pid);
                reaped_.push_back(false);
            }
        }
        posix_spawn_file_actions_destroy(&actions);
        return all;
    }

    // Waits until every process started so far has said "ready", at most limit.
    bool WaitAllReady(std::chrono::milliseconds limit = std::chrono::seconds(60)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (readyLines_ < pids_.size()) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            pollfd p{readFd_, POLLIN, 0};
            if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
            char buffer[4096];
            const ssize_t n = read(readFd_, buffer, sizeof buffer);
            if (n <= 0) return false;
            for (ssize_t i = 0; i < n; ++i) readyLines_ += buffer[i] == '\n' ? 1 : 0;
        }
        return true;
    }

    // Reaps every process that has ended; the count of those still running.
    std::size_t Running() {
        std::size_t running = 0;
        for (std::size_t i = 0; i < pids_.size(); ++i) {
            if (reaped_[i]) continue;
            int status = 0;
            if (waitpid(pids_[i], &status, WNOHANG) == pids_[i]) {
                ended_.push_back(status);
                reaped_[i] = true;  // never signalled again: its id may be reused
            } else {
                ++running;
            }
        }
        return running;
    }
    // Waits at most limit for every process to end; true when all have.
    bool WaitAllEnded(std::chrono::milliseconds limit = std::chrono::seconds(20)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (Running() > 0) {
            if (std::chrono::steady_clock::now() >= end) return false;
            usleep(10000);
        }
        return true;
    }

    const std::vector<pid_t>& pids() const { return pids_; }
    // Wait statuses of the processes reaped by Running, in the order seen.
    const std::vector<int>& endStatuses() const { return ended_; }

private:
    int readFd_ = -1, writeFd_ = -1;
    std::vector<pid_t> pids_;
    std::vector<bool> reaped_;
    std::vector<int> ended_;
    std::size_t readyLines_ = 0;
};

}  // namespace qr::test
