// The snapshot on a machine with thousands of extra processes: the quick
// snapshot against `pgrep -c .` and against a bare reader of /proc (readdir
// and one readlink of exe per process), the full snapshot against
// `ps -e -o pid,user,comm,args` and against a bare reader that opens the same
// /proc files the full snapshot needs. Ratios against the references of the
// same run are printed at the end with their targets. QR_BENCH_HELPERS sets
// the number of extra processes (default 3000); they live for the whole run
// and end with it. A snapshot that misses one of them fails the run.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench_processes.h"
#include "engine/process_engine.h"

namespace {

constexpr const char* kHelperName = "qr_bench_sleep";  // the helper program's file name

// Mean time per iteration of every benchmark, printed as ratios at exit.
struct Figures {
    std::map<std::string, double> seconds;
    std::vector<std::string> failures;
    ~Figures() {
        // target 0: for information only.
        auto ratio = [&](const char* a, const char* b, double target) {
            if (seconds.count(a) == 0 || seconds.count(b) == 0 || seconds[b] <= 0) return;
            const double value = seconds[a] / seconds[b];
            std::fprintf(stderr, "  %-20s / %-20s = %.3f", a, b, value);
            if (target > 0) std::fprintf(stderr, "   (target %s %.2f: %s)", target < 1 ? "<=" : "<", target,
                                         value <= target ? "met" : "MISSED");
            std::fputc('\n', stderr);
        };
        if (!seconds.empty()) {
            std::fprintf(stderr, "\nRatios (this run):\n");
            ratio("BareQuickReader", "PgrepCount", 0);
            ratio("QuickSnapshot", "PgrepCount", 0.2);
            ratio("QuickSnapshot", "BareQuickReader", 0);
            ratio("BareFullReader", "PsArgs", 0);
            ratio("FullSnapshot", "PsArgs", 1.0);
            ratio("FullSnapshot", "BareFullReader", 0);
            ratio("FullSnapshot", "QuickSnapshot", 0);
        }
        if (failures.empty()) return;
        for (const std::string& failure : failures) std::fprintf(stderr, "\nSNAPSHOT BENCHMARK FAILED: %s\n", failure.c_str());
        // The helpers (a later static) are reaped by now; the run must not
        // pass for a table that lost processes.
        std::_Exit(1);
    }
} figures;

void Record(benchmark::State& state, const char* name, std::chrono::steady_clock::duration total) {
    if (state.iterations() == 0) return;
    figures.seconds[name] = std::chrono::duration<double>(total).count() / static_cast<double>(state.iterations());
}

// The extra processes, started on first use and killed and reaped at exit
// (each also ends with this process).
struct Helpers : qr::bench::ExtraProcesses {
    Helpers() : ExtraProcesses("QR_BENCH_HELPERS", 3000) {
        if (static_cast<int>(count()) < wanted())
            figures.failures.push_back("started " + std::to_string(count()) + " of " + std::to_string(wanted()) +
                                       " helpers");
    }
};

Helpers& TheHelpers() {
    static Helpers helpers;
    return helpers;
}

// Fails the benchmark (and the run) when the table lacks one of the helpers.
void CheckEveryHelperListed(benchmark::State& state, const qr::ProcessEngine& engine, const char* which) {
    std::size_t listed = 0;
    for (int i = 0; i < engine.table().count; ++i) listed += engine.table()[i].name == kHelperName;
    state.counters["entries"] = engine.table().count;
    state.counters["helpers"] = static_cast<double>(TheHelpers().count());
    if (listed >= TheHelpers().count()) return;
    const std::string failure = std::string(which) + " listed " + std::to_string(listed) + " of the " +
                                std::to_string(TheHelpers().count()) + " helpers it started";
    figures.failures.push_back(failure);
    state.SkipWithError(failure.c_str());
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
    TheHelpers();
    const auto platform = qr::platform::CreateSystemPlatform();
    qr::ProcessEngine engine(qr::EngineRolesOf(platform->roles()));
    engine.TakeSnapshot(false);  // the table grows once, before the timing
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        engine.TakeSnapshot(false);
        int matches = 0;
        for (int i = 0; i < engine.table().count; ++i) matches += engine.table()[i].name == kHelperName;
        benchmark::DoNotOptimize(matches);
    }
    Record(state, "QuickSnapshot", std::chrono::steady_clock::now() - start);
    CheckEveryHelperListed(state, engine, "the quick snapshot");
}

void BM_PgrepCount(benchmark::State& state) {
    TheHelpers();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) qr::bench::RunTool({"pgrep", "-c", "."});
    Record(state, "PgrepCount", std::chrono::steady_clock::now() - start);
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
    qr::ProcessEngine engine(qr::EngineRolesOf(platform->roles()));
    engine.TakeSnapshot(true);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) benchmark::DoNotOptimize(engine.TakeSnapshot(true));
    Record(state, "FullSnapshot", std::chrono::steady_clock::now() - start);
    CheckEveryHelperListed(state, engine, "the full snapshot");
}

void BM_PsArgs(benchmark::State& state) {
    TheHelpers();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) qr::bench::RunTool({"ps", "-e", "-o", "pid,user,comm,args"});
    Record(state, "PsArgs", std::chrono::steady_clock::now() - start);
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
BENCHMARK(BM_PgrepCount)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareQuickReader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullSnapshot)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PsArgs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareFullReader)->Unit(benchmark::kMillisecond);

}  // namespace
