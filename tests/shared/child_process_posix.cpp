// The POSIX form of the tests' child processes: posix_spawn, pipes read
// with poll, waitpid.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <thread>

#include "child_process.h"

extern char** environ;

namespace qr::test {

bool EndedByForce(const std::optional<ExitStatus>& status) { return status && status->signal == SIGKILL; }

std::string Describe(const std::optional<ExitStatus>& status) {
    if (!status) return "still running";
    if (status->signal != 0) return "killed by signal " + std::to_string(status->signal);
    return "exit " + std::to_string(status->code);
}

std::string ExecutableSuffix() { return ""; }

std::string CommandLineOf(const std::vector<std::string>& command) {
    std::string line;
    for (const std::string& part : command) line += (line.empty() ? "" : " ") + part;
    return line;
}

std::string HelperPath(const std::string& name) { return std::string(QR_HELPER_DIR) + "/" + name; }

std::string ProgramPath() { return QR_PROGRAM_PATH; }

std::string LoadableModulePath() { return QR_LOADABLE_MODULE; }

std::vector<std::string> EnvironmentWith(const std::map<std::string, std::string>& changes) {
    std::vector<std::string> result;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        if (changes.count(name) == 0) result.push_back(text);
    }
    for (const auto& [name, value] : changes)
        if (!value.empty()) result.push_back(name + "=" + value);
    return result;
}

void PutEnvironment(const std::string& name, const std::optional<std::string>& value) {
    if (value)
        setenv(name.c_str(), value->c_str(), 1);
    else
        unsetenv(name.c_str());
}

std::optional<std::string> ReadEnvironment(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

std::uint32_t OwnProcessId() { return static_cast<std::uint32_t>(getpid()); }

bool RunsUnderWine() { return false; }

struct ChildProcess::State {
    pid_t pid = -1;
    int outFd = -1, errFd = -1;
    std::optional<ExitStatus> status;
};

namespace {

ExitStatus FromWaitStatus(int status) {
    ExitStatus result;
    result.exited = WIFEXITED(status);
    result.code = result.exited ? WEXITSTATUS(status) : 0;
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return result;
}

}  // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args,
                           const std::vector<std::string>& env)
    : state_(std::make_unique<State>()) {
    int outPipe[2], errPipe[2];
    if (pipe2(outPipe, O_CLOEXEC) != 0) return;
    if (pipe2(errPipe, O_CLOEXEC) != 0) {
        close(outPipe[0]);
        close(outPipe[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    std::vector<std::string> argvText{program};
    argvText.insert(argvText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argvText) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envText = env;
    std::vector<char*> envp;
    for (auto& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);
    if (posix_spawn(&state_->pid, program.c_str(), &actions, nullptr, argv.data(),
                    env.empty() ? environ : envp.data()) != 0)
        state_->pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(outPipe[1]);
    close(errPipe[1]);
    state_->outFd = outPipe[0];
    state_->errFd = errPipe[0];
}

ChildProcess::~ChildProcess() {
    if (state_->pid > 0 && !state_->status) {
        kill(state_->pid, SIGKILL);
        int status = 0;
        waitpid(state_->pid, &status, 0);  // SIGKILL cannot be caught: this returns
    }
    if (state_->outFd >= 0) close(state_->outFd);
    if (state_->errFd >= 0) close(state_->errFd);
}

std::uint32_t ChildProcess::pid() const { return state_->pid > 0 ? static_cast<std::uint32_t>(state_->pid) : 0; }

bool ChildProcess::started() const { return state_->pid > 0; }

std::optional<ExitStatus> ChildProcess::WaitForExit(std::chrono::milliseconds limit) {
    if (!started()) return std::nullopt;
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!state_->status) {
        int status = 0;
        if (waitpid(state_->pid, &status, WNOHANG) == state_->pid) {
            state_->status = FromWaitStatus(status);
            break;
        }
        if (std::chrono::steady_clock::now() >= end) break;
        if (!ReadSome(std::min(end, std::chrono::steady_clock::now() + std::chrono::milliseconds(10))))
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (state_->status) DrainOutput();
    return state_->status;
}

bool ChildProcess::Running() {
    if (state_->status || !started()) return false;
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(state_->pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == 0;
}

void ChildProcess::Kill() {
    if (started() && !state_->status) kill(state_->pid, SIGKILL);  // not reaped yet: the id is still its own
}

bool ChildProcess::ReadSome(std::chrono::steady_clock::time_point deadline) {
    pollfd fds[2] = {{state_->outFd, POLLIN, 0}, {state_->errFd, POLLIN, 0}};
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (poll(fds, 2, static_cast<int>(std::max<long long>(0, left.count()))) <= 0) return false;
    bool any = false;
    char buffer[4096];
    for (int i = 0; i < 2; ++i) {
        if ((fds[i].revents & (POLLIN | POLLHUP)) == 0) continue;
        const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
        if (n > 0) {
            (i == 0 ? out : err).append(buffer, static_cast<std::size_t>(n));
            any = true;
        }
    }
    return any;
}

void ChildProcess::DrainOutput() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < end && ReadSome(end)) {
    }
}

}  // namespace qr::test
