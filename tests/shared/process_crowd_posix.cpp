// The POSIX form of the process crowd: posix_spawn into one shared pipe,
// waitpid.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "process_crowd.h"

extern char** environ;

namespace qr::test {

struct ProcessCrowd::State {
    int readFd = -1, writeFd = -1;
};

ProcessCrowd::ProcessCrowd() : state_(std::make_unique<State>()) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) == 0) {
        state_->readFd = fds[0];
        state_->writeFd = fds[1];
    }
}

ProcessCrowd::~ProcessCrowd() {
    for (std::size_t i = 0; i < pids_.size(); ++i)
        if (!reaped_[i]) kill(static_cast<pid_t>(pids_[i]), SIGKILL);
    for (std::size_t i = 0; i < pids_.size(); ++i) {
        int status = 0;
        if (!reaped_[i]) waitpid(static_cast<pid_t>(pids_[i]), &status, 0);
    }
    if (state_->readFd >= 0) close(state_->readFd);
    if (state_->writeFd >= 0) close(state_->writeFd);
}

bool ProcessCrowd::Start(const std::string& program, int count, const std::vector<std::string>& args) {
    std::vector<std::string> argvText{program};
    argvText.insert(argvText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argvText) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, state_->writeFd, 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    bool all = state_->writeFd >= 0;
    for (int i = 0; all && i < count; ++i) {
        pid_t pid = -1;
        const int error = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
        all = error == 0;
        if (!all) startError_ = "posix_spawn error " + std::to_string(error) + " after " +
                                std::to_string(pids_.size()) + " processes";
        if (all) {
            pids_.push_back(static_cast<std::uint32_t>(pid));
            reaped_.push_back(false);
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    return all;
}

bool ProcessCrowd::ReadReadyLines(std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd p{state_->readFd, POLLIN, 0};
    if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
    char buffer[4096];
    const ssize_t n = read(state_->readFd, buffer, sizeof buffer);
    if (n <= 0) return false;
    for (ssize_t i = 0; i < n; ++i) readyLines_ += buffer[i] == '\n' ? 1 : 0;
    return true;
}

std::size_t ProcessCrowd::Running() {
    std::size_t running = 0;
    for (std::size_t i = 0; i < pids_.size(); ++i) {
        if (reaped_[i]) continue;
        int status = 0;
        if (waitpid(static_cast<pid_t>(pids_[i]), &status, WNOHANG) == static_cast<pid_t>(pids_[i])) {
            ExitStatus ended;
            ended.exited = WIFEXITED(status);
            ended.code = ended.exited ? WEXITSTATUS(status) : 0;
            ended.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
            ended_.push_back(ended);
            reaped_[i] = true;  // never signalled again: its id may be reused
        } else {
            ++running;
        }
    }
    return running;
}

}  // namespace qr::test
