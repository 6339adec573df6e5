// The live list's timed refresh with thousands of extra processes, against
// a bare reader of the same files (readdir of /proc, then /proc/PID/stat
// and /proc/PID/statm of every process), and the engine's resident memory
// after 600 refreshes against after 10. Ratios of the same run are printed
// at the end with their targets. QR_BENCH_LIVE_HELPERS sets the number of
// extra processes (default 3000). Run alone:
//   quietreaper_bench --benchmark_filter=Live
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "bench_processes.h"
#include "engine/live_refresh.h"
#include "engine/process_engine.h"

namespace {

struct Figures {
    std::map<std::string, double> seconds;
    double residentAfter10 = 0;
    double residentAfter600 = 0;
    double heapAfter10 = 0;
    double heapAfter600 = 0;
    double residentTrimmed = 0;
    ~Figures() {
        if (seconds.count("LiveRefresh") != 0 && seconds.count("BareStatStatm") != 0 && seconds["BareStatStatm"] > 0) {
            const double value = seconds["LiveRefresh"] / seconds["BareStatStatm"];
            std::fprintf(stderr, "\nRatios (this run):\n  LiveRefresh / BareStatStatm = %.3f   (target <= 1.30: %s)\n",
                         value, value <= 1.3 ? "met" : "MISSED");
        }
        if (residentAfter10 > 0) {
            const double growth = residentAfter600 / residentAfter10 - 1.0;
            std::fprintf(stderr, "  resident after 600 refreshes / after 10 = %.4f (%.0f / %.0f KiB; target within 2%%: %s)\n",
                         residentAfter600 / residentAfter10, residentAfter600 / 1024, residentAfter10 / 1024,
                         growth <= 0.02 ? "met" : "MISSED");
            std::fprintf(stderr, "  heap in use after 600 / after 10 = %.4f (%.0f / %.0f KiB)\n",
                         heapAfter600 / heapAfter10, heapAfter600 / 1024, heapAfter10 / 1024);
            std::fprintf(stderr, "  resident after 600 once malloc_trim gave free pages back / after 10 = %.4f\n",
                         residentTrimmed / residentAfter10);
        }
    }
} figures;

qr::bench::ExtraProcesses& TheHelpers() {
    static qr::bench::ExtraProcesses helpers("QR_BENCH_LIVE_HELPERS", 3000);
    return helpers;
}

struct LiveParts {
    std::unique_ptr<qr::platform::SystemPlatform> platform = qr::platform::CreateSystemPlatform();
    qr::ProcessEngine engine{qr::EngineRolesOf(platform->roles())};
    qr::LiveRefresh live{engine};
    LiveParts() { live.FullSnapshot(); }
};

void Record(benchmark::State& state, const char* name, std::chrono::steady_clock::duration total) {
    if (state.iterations() == 0) return;
    figures.seconds[name] = std::chrono::duration<double>(total).count() / static_cast<double>(state.iterations());
}

// What the allocator has handed out and not had back: the program's own
// data, apart from what the allocator keeps free.
double HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

double ResidentBytes() {
    char buffer[128] = {};
    const int fd = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    const ssize_t n = read(fd, buffer, sizeof buffer - 1);
    close(fd);
    unsigned long size = 0, resident = 0;
    if (n <= 0 || std::sscanf(buffer, "%lu %lu", &size, &resident) != 2) return 0;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

void LiveRefresh(benchmark::State& state) {
    TheHelpers();
    LiveParts parts;
    auto total = std::chrono::steady_clock::duration::zero();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const qr::LiveChanges changes = parts.live.Refresh();
        total += std::chrono::steady_clock::now() - start;
        benchmark::DoNotOptimize(changes);
    }
    state.counters["entries"] = parts.engine.table().count;
    Record(state, "LiveRefresh", total);
}
BENCHMARK(LiveRefresh)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// What any refresh has to do: list the ids, read two small files of each.
void LiveBareStatStatm(benchmark::State& state) {
    TheHelpers();
    const int procFd = open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    auto total = std::chrono::steady_clock::duration::zero();
    char buffer[1024];
    char name[300];
    std::size_t read = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        DIR* dir = opendir("/proc");
        while (dirent* entry = dir != nullptr ? readdir(dir) : nullptr) {
            if (entry->d_name[0] < '1' || entry->d_name[0] > '9') continue;
            for (const char* file : {"stat", "statm"}) {
                std::snprintf(name, sizeof name, "%s/%s", entry->d_name, file);
                const int fd = openat(procFd, name, O_RDONLY | O_CLOEXEC);
                if (fd < 0) continue;
                read += static_cast<std::size_t>(::read(fd, buffer, sizeof buffer) > 0);
                close(fd);
            }
        }
        if (dir != nullptr) closedir(dir);
        total += std::chrono::steady_clock::now() - start;
    }
    benchmark::DoNotOptimize(read);
    close(procFd);
    Record(state, "BareStatStatm", total);
}
BENCHMARK(LiveBareStatStatm)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Nothing the engine keeps grows per refresh. Among the machine's own
// processes the figure follows what they do (each new one is read in full,
// and the peak count sets the table's slots); in a process namespace of its
// own (unshare --pid --fork --mount-proc) only the extra processes run.
void LiveRefreshMemory(benchmark::State& state) {
    TheHelpers();
    for (auto _ : state) {
        LiveParts parts;
        for (int i = 0; i < 10; ++i) parts.live.Refresh();
        figures.residentAfter10 = ResidentBytes();
        figures.heapAfter10 = HeapInUse();
        for (int i = 10; i < 600; ++i) parts.live.Refresh();
        figures.residentAfter600 = ResidentBytes();
        figures.heapAfter600 = HeapInUse();
        malloc_trim(0);
        figures.residentTrimmed = ResidentBytes();
    }
}
BENCHMARK(LiveRefreshMemory)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
