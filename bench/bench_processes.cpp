#include "bench_processes.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

extern char** environ;

namespace qr::bench {

namespace fs = std::filesystem;

fs::path HelperDir() {
    if (const char* dir = std::getenv("QR_HELPER_DIR")) return dir;
    return fs::canonical("/proc/self/exe").parent_path().parent_path() / "tests/helpers";
}

HelperCopies::HelperCopies(const std::string& folderPrefix)
    : folder_(fs::temp_directory_path() / (folderPrefix + std::to_string(getpid()))) {
    fs::create_directories(folder_);
}

HelperCopies::~HelperCopies() {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

std::string HelperCopies::Copy(const char* helper, const char* name) {
    std::error_code error;
    fs::copy_file(HelperDir() / helper, folder_ / name, fs::copy_options::overwrite_existing, error);
    if (!error) return {};
    std::fprintf(stderr, "no helper %s: %s\n", helper, error.message().c_str());
    return error.message();
}

std::string HelperCopies::Path(const char* name) const { return (folder_ / name).string(); }

ProcessSet::ProcessSet(const std::string& program, const std::vector<std::string>& arguments, int count,
                       StartedOutput output) {
    int fds[2] = {-1, -1};
    if (output == StartedOutput::ReadyLines && pipe2(fds, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output == StartedOutput::ReadyLines)
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    for (int i = 0; i < count; ++i) {
        pid_t pid = -1;
        // Returns once the child runs the program.
        if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) break;
        pids_.push_back(pid);
    }
    posix_spawn_file_actions_destroy(&actions);
    if (output != StartedOutput::ReadyLines) return;
    close(fds[1]);
    WaitForReadyLines(fds[0]);
    close(fds[0]);
    if (ready_ < pids_.size()) std::fprintf(stderr, "only %zu of %zu helpers started\n", ready_, pids_.size());
}

// Bounded: a line from each says it has set up its signal handling.
void ProcessSet::WaitForReadyLines(int readEnd) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    char buffer[4096];
    while (ready_ < pids_.size() && std::chrono::steady_clock::now() < end) {
        pollfd p{readEnd, POLLIN, 0};
        if (poll(&p, 1, 1000) <= 0) continue;
        const ssize_t n = read(readEnd, buffer, sizeof buffer);
        if (n <= 0) break;
        for (ssize_t i = 0; i < n; ++i) ready_ += buffer[i] == '\n';
    }
}

ProcessSet::~ProcessSet() {
    for (pid_t pid : pids_) kill(pid, SIGKILL);
    for (pid_t pid : pids_) waitpid(pid, nullptr, 0);
}

void ProcessSet::ReapAll() {
    for (pid_t pid : pids_) waitpid(pid, nullptr, 0);
    pids_.clear();
}

int RunTool(std::vector<std::string> args) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    char buffer[65536];
    while (read(out[0], buffer, sizeof buffer) > 0) {
    }
    close(out[0]);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

namespace {

int CountFrom(const char* variable, int defaultCount) {
    const char* value = std::getenv(variable);
    return value != nullptr ? std::atoi(value) : defaultCount;
}

}  // namespace

ExtraProcesses::ExtraProcesses(const char* countVariable, int defaultCount)
    : wanted_(CountFrom(countVariable, defaultCount)),
      set_(QR_BENCH_HELPER, {std::to_string(getpid())}, wanted_, StartedOutput::Discarded) {}

}  // namespace qr::bench
