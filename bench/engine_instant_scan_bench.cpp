// Scan and kill at exec time over the kernel's exec events: how long a
// listed program lives after its exec (median over 100, against a program
// that ends by itself right after its exec, started and reaped the same
// way), and what reading the events costs while 1000 unlisted programs a
// second are started with 1024 names listed (the handling's processor time
// against the wall time it covers). Ratios of the same run are printed at
// the end; every process of this benchmark is killed and reaped.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "bench_processes.h"
#include "engine/instant_scan_kill.h"
#include "engine/instant_scan_reader.h"
#include "engine/process_engine.h"
#include "engine/scan_session.h"
#include "engine/scan_kill_engine.h"
#include "engine/work_queue.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kLatencyHelpers = 100;
constexpr int kListedNames = 1024;
constexpr int kExecsPerSecond = 1000;
constexpr std::chrono::seconds kCostSpan{3};

struct InstantFigures {
    std::map<std::string, double> values;
    ~InstantFigures() {
        if (values.empty()) return;
        std::fprintf(stderr, "\nInstant scan and kill (this run):\n");
        if (values.count("KillMedian") && values.count("ExitMedian"))
            std::fprintf(stderr,
                         "  exec to death, listed and killed: median %.2f ms (target at most 20 ms)\n"
                         "  exec to death, ending by itself:  median %.2f ms\n"
                         "  killed / ending by itself        = %.2f\n",
                         values["KillMedian"] * 1e3, values["ExitMedian"] * 1e3,
                         values["KillMedian"] / values["ExitMedian"]);
        if (values.count("HandlingCpu") && values.count("HandlingWall"))
            std::fprintf(stderr,
                         "  event handling at %.0f execs/s, 1024 names: processor / wall = %.4f of one core "
                         "(target at most 0.05)\n",
                         values["ExecRate"], values["HandlingCpu"] / values["HandlingWall"]);
    }
} figures;

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// Starts program with args, output dropped; -1 when it could not be started.
// posix_spawn returns once the child has run its exec.
pid_t Spawn(const std::string& program, const std::vector<std::string>& args) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> texts{program};
    texts.insert(texts.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& text : texts) argv.push_back(text.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Waits at most limit for the child to end, then kills it; reaps it either
// way. True when it ended within the limit.
bool ReapWithin(pid_t pid, std::chrono::milliseconds limit) {
    const int pidFd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    bool ended = false;
    if (pidFd >= 0) {
        pollfd ready{pidFd, POLLIN, 0};
        ended = poll(&ready, 1, static_cast<int>(limit.count())) > 0;
        close(pidFd);
    }
    if (!ended) kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return ended;
}

// 1024 names, the last one name (when given); none of the others runs.
qr::ScanKillEngine ListOfNames(const std::string& name = {}) {
    qr::ScanKillEngine scan;
    for (int i = 0; scan.scanKillList.count() < kListedNames - (name.empty() ? 0 : 1); ++i)
        scan.AddToScanList("qr-instant-not-running-" + std::to_string(i) + ".bin");
    if (!name.empty()) scan.AddToScanList(name);
    return scan;
}

// The headless scan's arrangement: a loop thread runs what the reader hands
// over and kills the matches as a pass would.
class KillLoop : public qr::ScanEffects {
public:
    KillLoop(qr::ProcessEngine& engine, qr::ScanKillEngine& scan)
        : engine_(engine),
          session_(engine, scan, *this,
                   qr::ScanSessionOptions{[this](std::function<void()> work) { queue_.Post(std::move(work)); }}) {}
    ~KillLoop() { Stop(); }

    // The reason when the exec events cannot be had.
    std::string Start() {
        session_.StartScan();
        if (!session_.InstantRunning()) return unavailable_.empty() ? "not started" : unavailable_;
        thread_ = std::thread([this] {
            while (!stopping_) queue_.RunFor(std::chrono::milliseconds(20));
        });
        return {};
    }
    void Stop() {
        stopping_ = true;
        if (thread_.joinable()) thread_.join();
        session_.StopScan();
    }

    void Report(const qr::ScanReport& report) override {
        if (report.text.starts_with("Instant")) unavailable_ = report.text;
    }
    void ShowNextScan(bool, int) override {}
    void SetNextScanPosition(int) override {}
    void StartPass() override {}
    void RefreshSoon() override {}
    void KillInstantly(const std::vector<qr::KillTarget>& targets, std::function<void()> ended) override {
        engine_.KillProcesses(targets, nullptr);
        ended();
    }

private:
    qr::ProcessEngine& engine_;
    qr::WorkQueue queue_;
    qr::ScanSession session_;
    std::string unavailable_;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

void BM_InstantKillExecToDeath(benchmark::State& state) {
    qr::bench::HelperCopies copies("qr-instant-bench-");
    if (const std::string error = copies.Copy("qr_helper_sleeper", "qr-instant-listed"); !error.empty()) {
        state.SkipWithError(("no sleeper helper: " + error).c_str());
        return;
    }
    const fs::path listed = copies.Path("qr-instant-listed");
    const auto platform = qr::platform::CreateSystemPlatform();
    qr::ProcessEngine engine(qr::EngineRolesOf(platform->roles()));
    qr::ScanKillEngine scan = ListOfNames(listed.filename().string());
    scan.frequency = 3600;
    KillLoop loop(engine, scan);
    if (const std::string unavailable = loop.Start(); !unavailable.empty()) {
        state.SkipWithError(unavailable.c_str());
        return;
    }
    // The reference: a program that ends by itself right after its exec.
    const std::string selfEnding = QR_BENCH_HELPER;
    std::vector<double> killed, selfEnded;
    int survivors = 0;
    for (auto _ : state) {
        for (int i = 0; i < kLatencyHelpers; ++i) {
            auto start = Clock::now();
            const pid_t own = Spawn(selfEnding, {"0"});  // a wrong parent id: it ends at once
            if (own > 0 && ReapWithin(own, std::chrono::seconds(5)))
                selfEnded.push_back(std::chrono::duration<double>(Clock::now() - start).count());
            start = Clock::now();
            const pid_t pid = Spawn(listed.string(), {});
            if (pid <= 0) continue;
            if (ReapWithin(pid, std::chrono::seconds(5)))
                killed.push_back(std::chrono::duration<double>(Clock::now() - start).count());
            else
                ++survivors;
        }
        state.SetIterationTime(Median(killed));
    }
    loop.Stop();
    if (survivors != 0) state.SkipWithError((std::to_string(survivors) + " listed helpers were not killed").c_str());
    figures.values["KillMedian"] = Median(killed);
    figures.values["ExitMedian"] = Median(selfEnded);
    state.counters["median_ms"] = Median(killed) * 1e3;
    state.counters["reference_ms"] = Median(selfEnded) * 1e3;
}

double ProcessorSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void BM_InstantEventHandlingCost(benchmark::State& state) {
    const auto platform = qr::platform::CreateSystemPlatform();
    qr::ProcessEngine engine(qr::EngineRolesOf(platform->roles()));
    qr::ScanKillEngine scan = ListOfNames();
    KillLoop loop(engine, scan);
    if (const std::string unavailable = loop.Start(); !unavailable.empty()) {
        state.SkipWithError(unavailable.c_str());
        return;
    }
    const std::string unlisted = QR_BENCH_HELPER;
    const std::string parent = std::to_string(getpid());
    for (auto _ : state) {
        std::vector<pid_t> started;
        // This thread starts the programs; the rest of this process's
        // processor time is the reader's and the loop's.
        const double processBefore = ProcessorSeconds(RUSAGE_SELF);
        const double starterBefore = ProcessorSeconds(RUSAGE_THREAD);
        const auto begin = Clock::now();
        auto next = begin;
        while (Clock::now() - begin < kCostSpan) {
            if (const pid_t pid = Spawn(unlisted, {parent}); pid > 0) started.push_back(pid);
            next += std::chrono::microseconds(1'000'000 / kExecsPerSecond);
            std::this_thread::sleep_until(next);
        }
        // The reader is given the time to read what is left.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const double wall = std::chrono::duration<double>(Clock::now() - begin).count();
        const double handling =
            (ProcessorSeconds(RUSAGE_SELF) - processBefore) - (ProcessorSeconds(RUSAGE_THREAD) - starterBefore);
        state.SetIterationTime(handling);
        figures.values["HandlingCpu"] = handling;
        figures.values["HandlingWall"] = wall;
        figures.values["ExecRate"] = static_cast<double>(started.size()) / std::chrono::duration<double>(kCostSpan).count();
        for (pid_t pid : started) kill(pid, SIGKILL);
        for (pid_t pid : started) waitpid(pid, nullptr, 0);
    }
    loop.Stop();
}

}  // namespace

BENCHMARK(BM_InstantKillExecToDeath)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InstantEventHandlingCost)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
