// Scan-and-kill passes with a list of 1024 names: over 3000 extra processes
// none of which is listed, the matching against the quick snapshot it
// follows; and a pass that kills 200 listed processes that ignore the close
// request, against the grace period. Ratios of the same run are printed at
// the end. QR_BENCH_SCAN_FILLERS sets the number of extra processes; every
// process of this benchmark is killed and reaped at its end.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/process_engine.h"
#include "engine/scan_kill_engine.h"
#include "engine/scan_pass.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kStubbornName = "qr_bench_scan";
constexpr int kStubbornCount = 200;
constexpr int kListedNames = 1024;

struct ScanFigures {
    std::map<std::string, double> seconds;
    ~ScanFigures() {
        if (seconds.empty()) return;
        std::fprintf(stderr, "\nScan ratios (this run):\n");
        if (seconds.count("Matching") && seconds.count("QuickSnapshot"))
            std::fprintf(stderr, "  matching / quick snapshot            = %.4f  (target at most 0.05)\n",
                         seconds["Matching"] / seconds["QuickSnapshot"]);
        if (seconds.count("StubbornPass"))
            std::fprintf(stderr, "  pass of 200 stubborn / grace period  = %.2f  (target under 1.5)\n",
                         seconds["StubbornPass"] / (qr::kKillGraceMilliseconds / 1000.0));
    }
} figures;

fs::path HelperDir() {
    if (const char* dir = std::getenv("QR_HELPER_DIR")) return dir;
    return fs::canonical("/proc/self/exe").parent_path().parent_path() / "tests/helpers";
}

// The extra processes none of the names lists, for the whole run.
class Fillers {
public:
    Fillers() {
        const char* wanted = std::getenv("QR_BENCH_SCAN_FILLERS");
        const int count = wanted != nullptr ? std::atoi(wanted) : 3000;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        std::string path = QR_BENCH_HELPER;
        std::string parent = std::to_string(getpid());
        char* argv[] = {path.data(), parent.data(), nullptr};
        for (int i = 0; i < count; ++i) {
            pid_t pid = -1;
            if (posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ) != 0) break;
            pids_.push_back(pid);
        }
        posix_spawn_file_actions_destroy(&actions);
        if (static_cast<int>(pids_.size()) < count)
            std::fprintf(stderr, "only %zu of %d scan fillers started\n", pids_.size(), count);
    }
    ~Fillers() {
        for (pid_t pid : pids_) kill(pid, SIGKILL);
        for (pid_t pid : pids_) waitpid(pid, nullptr, 0);
    }
    std::size_t count() const { return pids_.size(); }

private:
    std::vector<pid_t> pids_;
};

Fillers& TheFillers() {
    static Fillers fillers;
    return fillers;
}

// 1024 names that no running process has (the last is name when given).
qr::ScanKillEngine ListOfNames(const std::string& name = {}) {
    qr::ScanKillEngine scan;
    for (int i = 0; static_cast<int>(scan.scanKillList.count()) < kListedNames - (name.empty() ? 0 : 1); ++i)
        scan.AddToScanList("qr-not-running-" + std::to_string(i) + ".bin");
    if (!name.empty()) scan.AddToScanList(name);
    return scan;
}

void BM_ScanMatchingOverThousands(benchmark::State& state) {
    TheFillers();
    const auto platform = qr::platform::CreateSystemPlatform();
    qr::ProcessEngine engine(*platform);
    const qr::ScanKillEngine scan = ListOfNames();
    engine.TakeSnapshot(false);  // the table grows once, before the timing
    Clock::duration snapshots{}, matching{};
    std::size_t matches = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        engine.TakeSnapshot(false);
        const auto snapshotEnd = Clock::now();
        matches += scan.MatchesIn(engine.table()).size();
        matching += Clock::now() - snapshotEnd;
        snapshots += snapshotEnd - start;
    }
    state.counters["entries"] = engine.table().count;
    state.counters["fillers"] = static_cast<double>(TheFillers().count());
    if (matches != 0) state.SkipWithError("a name of the list matched");
    const double n = static_cast<double>(state.iterations());
    figures.seconds["QuickSnapshot"] = std::chrono::duration<double>(snapshots).count() / n;
    figures.seconds["Matching"] = std::chrono::duration<double>(matching).count() / n;
    state.counters["matching_us"] = figures.seconds["Matching"] * 1e6;
}

// Processes started together, each saying "ready" into one shared pipe;
// killed and reaped when the group goes.
class Group {
public:
    Group(const std::string& program, int count) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        std::string path = program;
        char* argv[] = {path.data(), nullptr};
        for (int i = 0; i < count; ++i) {
            pid_t pid = -1;
            if (posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ) != 0) break;
            pids_.push_back(pid);
        }
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        std::size_t ready = 0;  // bounded: every one has set up its signal handling
        const auto end = Clock::now() + std::chrono::seconds(30);
        char buffer[4096];
        while (ready < pids_.size() && Clock::now() < end) {
            pollfd p{fds[0], POLLIN, 0};
            if (poll(&p, 1, 1000) <= 0) continue;
            const ssize_t n = read(fds[0], buffer, sizeof buffer);
            if (n <= 0) break;
            for (ssize_t i = 0; i < n; ++i) ready += buffer[i] == '\n';
        }
        close(fds[0]);
    }
    ~Group() {
        for (pid_t pid : pids_) kill(pid, SIGKILL);
        for (pid_t pid : pids_) waitpid(pid, nullptr, 0);
    }
    Group(const Group&) = delete;
    Group& operator=(const Group&) = delete;

private:
    std::vector<pid_t> pids_;
};

void BM_ScanPassKillsTwoHundredStubborn(benchmark::State& state) {
    TheFillers();
    const fs::path folder = fs::temp_directory_path() / ("qr-scan-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const fs::path program = folder / kStubbornName;
    std::error_code error;
    fs::copy_file(HelperDir() / "qr_helper_stubborn", program, fs::copy_options::overwrite_existing, error);
    if (error) {
        state.SkipWithError(("no stubborn helper: " + error.message()).c_str());
        return;
    }
    const auto platform = qr::platform::CreateSystemPlatform();
    qr::ProcessEngine engine(*platform);
    qr::ScanKillEngine scan = ListOfNames(kStubbornName);
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Group group(program.string(), kStubbornCount);
        state.ResumeTiming();
        int ended = 0;
        const qr::ScanPassResult pass = qr::RunScanPass(engine, scan, [&](const qr::KillOutcome& outcome) {
            ended += outcome.kind == qr::KillOutcomeKind::Terminated || outcome.kind == qr::KillOutcomeKind::Closed;
        });
        state.SetIterationTime(pass.seconds);
        total += pass.seconds;
        if (pass.killed != kStubbornCount || ended != kStubbornCount) {
            state.SkipWithError(("killed " + std::to_string(ended) + " of " + std::to_string(pass.killed) +
                                 " matches, " + std::to_string(kStubbornCount) + " started")
                                    .c_str());
            break;
        }
    }
    if (state.iterations() > 0) figures.seconds["StubbornPass"] = total / static_cast<double>(state.iterations());
    fs::remove_all(folder, error);
}

}  // namespace

BENCHMARK(BM_ScanMatchingOverThousands)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanPassKillsTwoHundredStubborn)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
