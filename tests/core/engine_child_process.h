#pragma once
// Real processes for the engine's and the program's tests: started without a
// shell from an argument vector, watched through their standard output,
// waited for with a bound, and killed and reaped when the test ends.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace qr::test {

namespace fs = std::filesystem;

inline std::string HelperPath(const std::string& name) { return std::string(QR_HELPER_DIR) + "/" + name; }

// A folder below the system's temporary folder, removed with its content.
class ScratchFolder {
public:
    ScratchFolder() {
        std::random_device random;
        path_ = fs::temp_directory_path() / ("qr-test-" + std::to_string(random()) + std::to_string(random()));
        fs::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

// The environment of this process with some variables set (empty value:
// removed).
inline std::vector<std::string> EnvironmentWith(const std::map<std::string, std::string>& changes) {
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

class ChildProcess {
public:
    // Starts program with args; stdout (and stderr when captureErr) go to
    // pipes this object reads. env empty: this process's environment.
    ChildProcess(const std::string& program, const std::vector<std::string>& args,
                 const std::vector<std::string>& env = {}) {
        int out[2], err[2];
        if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_adddup2(&actions, err[1], 2);
        std::vector<std::string> argvText{program};
        argvText.insert(argvText.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : argvText) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> envText = env;
        std::vector<char*> envp;
        for (auto& e : envText) envp.push_back(e.data());
        envp.push_back(nullptr);
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), env.empty() ? environ : envp.data()) !=
            0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        close(err[1]);
        outFd_ = out[0];
        errFd_ = err[0];
    }
    ~ChildProcess() {
        if (pid_ > 0 && !status_) {
            kill(pid_, SIGKILL);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
        if (outFd_ >= 0) close(outFd_);
        if (errFd_ >= 0) close(errFd_);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    bool started() const { return pid_ > 0; }

    // Reads until the output holds line, at most limit; true when it does.
    bool WaitForLine(const std::string& line, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        return WaitForText(line + "\n", limit);
    }
    // Reads until the output holds text anywhere, at most limit.
    bool WaitForText(const std::string& text, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (out.find(text) == std::string::npos) {
            if (std::chrono::steady_clock::now() >= end || !ReadSome(end)) return false;
        }
        return true;
    }

    // Waits at most limit for the child to end, reading its output; the raw
    // wait status, or nothing while it still runs.
    std::optional<int> WaitForExit(std::chrono::milliseconds limit = std::chrono::seconds(20)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!status_) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                status_ = status;
                break;
            }
            if (std::chrono::steady_clock::now() >= end) break;
            if (!ReadSome(std::min(end, std::chrono::steady_clock::now() + std::chrono::milliseconds(10))))
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (status_) DrainOutput();
        return status_;
    }

    // True while it has not ended (it is not reaped by this call).
    bool Running() {
        if (status_) return false;
        siginfo_t info{};
        return waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
    }

    std::string out, err;

private:
    // Reads what is available on either pipe before deadline; false when
    // nothing more will come.
    bool ReadSome(std::chrono::steady_clock::time_point deadline) {
        pollfd fds[2] = {{outFd_, POLLIN, 0}, {errFd_, POLLIN, 0}};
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
    void DrainOutput() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (std::chrono::steady_clock::now() < end && ReadSome(end)) {
        }
    }

    pid_t pid_ = -1;
    int outFd_ = -1, errFd_ = -1;
    std::optional<int> status_;
};

// Runs a program to its end (at most limit) and returns it with its output.
inline std::unique_ptr<ChildProcess> RunToEnd(const std::string& program, const std::vector<std::string>& args,
                                              const std::vector<std::string>& env = {},
                                              std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    auto child = std::make_unique<ChildProcess>(program, args, env);
    child->WaitForExit(limit);
    return child;
}

}  // namespace qr::test
