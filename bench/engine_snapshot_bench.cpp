// The snapshot on this machine with about a thousand extra processes: the
// quick snapshot against pgrep and against a bare reader of /proc (readdir
// and one readlink of exe per process), the full snapshot against ps and
// against a bare reader that opens the same /proc files the full snapshot
// needs. Ratios against the references of the same run are printed at the
// end. QR_BENCH_HELPERS sets the number of extra processes (default 1000);
// they end by themselves after a minute, so keep a run within that.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/process_engine.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr const char* kHelperName = "qr_bench_sleep";  // within the 15 characters pgrep matches

// Mean time per iteration of every benchmark, printed as ratios at exit.
struct Figures {
    std::map<std::string, double> seconds;
    ~Figures() {
        auto ratio = [&](const char* a, const char* b) {
            if (seconds.count(a) == 0 || seconds.count(b) == 0 || seconds[b] <= 0) return;
            std::fprintf(stderr, "  %-20s / %-20s = %.2f\n", a, b, seconds[a] / seconds[b]);
        };
        if (seconds.empty()) return;
        std::fprintf(stderr, "\nRatios (this run):\n");
        ratio("BareQuickReader", "Pgrep");
        ratio("QuickSnapshot", "Pgrep");
        ratio("QuickSnapshot", "BareQuickReader");
        ratio("BareFullReader", "Ps");
        ratio("FullSnapshot", "Ps");
        ratio("FullSnapshot", "BareFullReader");
        ratio("FullSnapshot", "QuickSnapshot");
    }
} figures;

void Record(benchmark::State& state, const char* name, std::chrono::steady_clock::duration total) {
    if (state.iterations() == 0) return;
    figures.seconds[name] = std::chrono::duration<double>(total).count() / static_cast<double>(state.iterations());
}

std::string HelperSource() {
    if (const char* dir = std::getenv("QR_HELPER_DIR")) return std::string(dir) + "/qr_helper_sleeper";
    return (fs::canonical("/proc/self/exe").parent_path().parent_path() / "tests/helpers/qr_helper_sleeper").string();
}

// The extra processes, started on first use under one name of their own and
// killed and reaped at exit (each also ends by itself after a minute).
class Helpers {
public:
    Helpers() {
        const char* wanted = std::getenv("QR_BENCH_HELPERS");
        const int count = wanted != nullptr ? std::atoi(wanted) : 1000;
        folder_ = fs::temp_directory_path() / ("qr-bench-" + std::to_string(getpid()));
        fs::create_directories(folder_);
        const fs::path program = folder_ / kHelperName;
        std::error_code error;
        fs::copy_file(HelperSource(), program, error);
        if (error) {
            std::fprintf(stderr, "no helper program at %s: %s\n", HelperSource().c_str(), error.message().c_str());
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        std::string path = program.string();
        char* argv[] = {path.data(), nullptr};
        for (int i = 0; i < count; ++i) {
            pid_t pid = -1;
            if (posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ) != 0) break;
            pids_.push_back(pid);
        }
        posix_spawn_file_actions_destroy(&actions);
        // Wait (bounded) until each has replaced its image with the helper.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (pid_t pid : pids_) {
            const std::string exe = "/proc/" + std::to_string(pid) + "/exe";
            while (std::chrono::steady_clock::now() < end) {
                std::error_code e;
                if (fs::read_symlink(exe, e).filename() == kHelperName) break;
                usleep(1000);
            }
        }
    }
    ~Helpers() {
        for (pid_t pid : pids_) kill(pid, SIGKILL);
        for (pid_t pid : pids_) waitpid(pid, nullptr, 0);
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    std::size_t count() const { return pids_.size(); }

private:
    fs::path folder_;
    std::vector<pid_t> pids_;
};

Helpers& TheHelpers() {
    static Helpers helpers;
    return helpers;
}

// Runs a program to its end, reading and discarding its standard output.
void RunTool(std::vector<std::string> args) {
    int out[2];
    if (pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    char buffer[65536];
    std::size_t total = 0;
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) total += static_cast<std::size_t>(n);
    close(out[0]);
    if (spawned == 0) waitpid(pid, nullptr, 0);
    benchmark::DoNotOptimize(total);
}

bool IsNumber(const char* name) {
    if (*name == '\0') return false;
    for (; *name != '\0'; ++name)
        if (*name < '0' || *name > '9') return false;
    return true;
}

// Reads one small /proc file whole into buffer; its length or -1.
ssize_t ReadAt(int dirFd, const char* name, char* buffer, std::size_t size) {
    const int fd = openat(dirFd, name, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    const ssize_t n = read(fd, buffer, size);
    close(fd);
    return n;
}

std::size_t CountEntries(int dirFd, const char* name) {
    const int fd = openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return 0;
    DIR* dir = fdopendir(fd);
    std::size_t count = 0;
    if (dir == nullptr) {
        close(fd);
        return 0;
    }
    while (readdir(dir) != nullptr) ++count;
    closedir(dir);
    return count - 2;
}

void BM_QuickSnapshot(benchmark::State& state) {
    state.counters["helpers"] = static_cast<double>(TheHelpers().count());
    const auto platform = qr::platform::CreateSystemPlatform();
    qr::ProcessEngine engine(*platform);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        engine.TakeSnapshot(false);
        int matches = 0;
        for (int i = 0; i < engine.table().count; ++i) matches += engine.table()[i].name == kHelperName;
        benchmark::DoNotOptimize(matches);
    }
    Record(state, "QuickSnapshot", std::chrono::steady_clock::now() - start);
    state.counters["entries"] = engine.table().count;
}

void BM_Pgrep(benchmark::State& state) {
    TheHelpers();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) RunTool({"pgrep", "-x", kHelperName});
    Record(state, "Pgrep", std::chrono::steady_clock::now() - start);
}

void BM_BareQuickReader(benchmark::State& state) {
    TheHelpers();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        int matches = 0;
        DIR* proc = opendir("/proc");
        const int procFd = dirfd(proc);
        char target[4096];
        while (dirent* entry = readdir(proc)) {
            if (!IsNumber(entry->d_name)) continue;
            const std::string link = std::string(entry->d_name) + "/exe";
            const ssize_t n = readlinkat(procFd, link.c_str(), target, sizeof target);
            if (n <= 0) continue;
            const char* slash = static_cast<const char*>(memrchr(target, '/', static_cast<std::size_t>(n)));
            const char* file = slash != nullptr ? slash + 1 : target;
            matches += std::strncmp(file, kHelperName, static_cast<std::size_t>(target + n - file)) == 0;
        }
        closedir(proc);
        benchmark::DoNotOptimize(matches);
    }
    Record(state, "BareQuickReader", std::chrono::steady_clock::now() - start);
}

void BM_FullSnapshot(benchmark::State& state) {
    TheHelpers();
    const auto platform = qr::platform::CreateSystemPlatform();
    qr::ProcessEngine engine(*platform);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) benchmark::DoNotOptimize(engine.TakeSnapshot(true));
    Record(state, "FullSnapshot", std::chrono::steady_clock::now() - start);
    state.counters["entries"] = engine.table().count;
}

void BM_Ps(benchmark::State& state) {
    TheHelpers();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) RunTool({"ps", "-e", "-o", "pid,user,rss,vsz,maj_flt,min_flt,etimes,time,comm"});
    Record(state, "Ps", std::chrono::steady_clock::now() - start);
}

void BM_BareFullReader(benchmark::State& state) {
    TheHelpers();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        std::size_t bytes = 0;
        DIR* proc = opendir("/proc");
        const int procFd = dirfd(proc);
        char buffer[8192];
        while (dirent* entry = readdir(proc)) {
            if (!IsNumber(entry->d_name)) continue;
            const int dirFd = openat(procFd, entry->d_name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (dirFd < 0) continue;
            const ssize_t n = readlinkat(dirFd, "exe", buffer, sizeof buffer);
            if (n > 0) {
                bytes += static_cast<std::size_t>(std::max<ssize_t>(0, ReadAt(dirFd, "stat", buffer, sizeof buffer)));
                bytes += static_cast<std::size_t>(std::max<ssize_t>(0, ReadAt(dirFd, "status", buffer, sizeof buffer)));
                bytes += CountEntries(dirFd, "fd");
            }
            close(dirFd);
        }
        closedir(proc);
        benchmark::DoNotOptimize(bytes);
    }
    Record(state, "BareFullReader", std::chrono::steady_clock::now() - start);
}

BENCHMARK(BM_QuickSnapshot)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pgrep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareQuickReader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullSnapshot)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ps)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareFullReader)->Unit(benchmark::kMillisecond);

}  // namespace
