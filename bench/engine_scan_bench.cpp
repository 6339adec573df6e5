// Scan-and-kill passes with a list of 1024 names: over 3000 extra processes
// none of which is listed, the matching against the quick snapshot it
// follows; and a pass that kills 200 listed processes that ignore the close
// request, against the grace period. Ratios of the same run are printed at
// the end. QR_BENCH_SCAN_FILLERS sets the number of extra processes; every
// process of this benchmark is killed and reaped at its end.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>

#include "bench_processes.h"
#include "quiet_scan_effects.h"
#include "engine/process_engine.h"
#include "engine/scan_kill_engine.h"
#include "engine/scan_session.h"

namespace {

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

// The extra processes none of the names lists, for the whole run.
struct Fillers : qr::bench::ExtraProcesses {
    Fillers() : ExtraProcesses("QR_BENCH_SCAN_FILLERS", 3000) {
        if (static_cast<int>(count()) < wanted())
            std::fprintf(stderr, "only %zu of %d scan fillers started\n", count(), wanted());
    }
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
    qr::ProcessEngine engine(qr::EngineRolesOf(platform->roles()));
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


void BM_ScanPassKillsTwoHundredStubborn(benchmark::State& state) {
    TheFillers();
    qr::bench::HelperCopies copies("qr-scan-bench-");
    if (const std::string error = copies.Copy("qr_helper_stubborn", kStubbornName); !error.empty()) {
        state.SkipWithError(("no stubborn helper: " + error).c_str());
        return;
    }
    const auto platform = qr::platform::CreateSystemPlatform();
    qr::ProcessEngine engine(qr::EngineRolesOf(platform->roles()));
    qr::ScanKillEngine scan = ListOfNames(kStubbornName);
    qr::bench::QuietEffects effects;
    qr::ScanSession session(engine, scan, effects);
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        qr::bench::ProcessSet group(copies.Path(kStubbornName), {}, kStubbornCount,
                                    qr::bench::StartedOutput::ReadyLines);
        state.ResumeTiming();
        int ended = 0;
        const auto running = session.BeginPass();
        engine.KillProcesses(running->targets(), nullptr, [&](const qr::KillOutcome& outcome) {
            ended += outcome.kind == qr::KillOutcomeKind::Terminated || outcome.kind == qr::KillOutcomeKind::Closed;
        });
        const qr::ScanPassResult pass = running->Finish();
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
}

}  // namespace

BENCHMARK(BM_ScanMatchingOverThousands)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanPassKillsTwoHundredStubborn)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
