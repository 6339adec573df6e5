// What scanning costs the machine, in one run against references measured
// in the same run: the CPU time of one headless pass among the extra
// processes (QR_BENCH_SCAN_COST_FILLERS, 3000 unless set; 0 for a quiet
// machine) against the bare listing of every process's stat, which a shell
// loop of pgrep also pays, and against the two snapshots a pass took
// before; and the resident memory after 3600 passes against after 60.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <time.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>

#include "bench_processes.h"
#include "quiet_scan_effects.h"
#include "engine/process_engine.h"
#include "engine/scan_session.h"
#include "platform/process_names.h"

namespace {

struct CostFigures {
    std::map<std::string, double> values;
    ~CostFigures() {
        if (values.empty()) return;
        std::fprintf(stderr, "\nScan cost (this run, %g extra processes):\n", values["Fillers"]);
        if (values.count("Pass"))
            std::fprintf(stderr, "  one pass                       = %.3f ms CPU: %.3f %% of a core at 1 s (target <= 2 %% "
                                 "with 3000 extra, <= 0.3 %% quiet)\n",
                         values["Pass"] * 1e3, values["Pass"] * 100.0);
        if (values.count("Pass") && values.count("StatListing"))
            std::fprintf(stderr, "  pass / bare stat listing       = %.2f\n", values["Pass"] / values["StatListing"]);
        if (values.count("Pass") && values.count("TwoSnapshots"))
            std::fprintf(stderr, "  pass / quick + full snapshot   = %.3f (what a pass read before)\n",
                         values["Pass"] / values["TwoSnapshots"]);
        if (values.count("Rss60") && values.count("Rss3600"))
            std::fprintf(stderr, "  peak resident after 3600 / 60  = %.4f (target within 1 %%)\n",
                         values["Rss3600"] / values["Rss60"]);
    }
} figures;

struct CostFillers : qr::bench::ExtraProcesses {
    CostFillers() : ExtraProcesses("QR_BENCH_SCAN_COST_FILLERS", 3000) {
        figures.values["Fillers"] = static_cast<double>(count());
    }
};

CostFillers& TheFillers() {
    static CostFillers fillers;
    return fillers;
}

double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

double PeakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss);
}


// A few names nothing runs by, as a typical list.
qr::ScanKillEngine TypicalList() {
    qr::ScanKillEngine scan;
    for (int i = 0; i < 20; ++i) scan.AddToScanList("qr-cost-not-running-" + std::to_string(i));
    return scan;
}

struct Setup {
    std::unique_ptr<qr::platform::SystemPlatform> platform = qr::platform::CreateSystemPlatform();
    std::unique_ptr<qr::platform::ProcessNames> names = qr::platform::OpenProcessNames();
    qr::ProcessEngine engine{qr::EngineRolesOf(platform->roles()), {}, names.get()};
    qr::ScanKillEngine scan = TypicalList();
    qr::bench::QuietEffects effects;
    qr::ScanSession session{engine, scan, effects};
};

void BM_HeadlessPassCpu(benchmark::State& state) {
    TheFillers();
    Setup setup;
    setup.session.RunPass({});  // names made once, before the timing
    const double start = CpuSeconds();
    for (auto _ : state) setup.session.RunPass({});
    figures.values["Pass"] = (CpuSeconds() - start) / static_cast<double>(state.iterations());
}

void BM_BareStatListing(benchmark::State& state) {
    TheFillers();
    Setup setup;
    std::vector<qr::platform::NamedProcess> listed;
    const double start = CpuSeconds();
    for (auto _ : state) {
        if (!setup.names->list(listed)) state.SkipWithError("no listing");
        benchmark::DoNotOptimize(listed.data());
    }
    figures.values["StatListing"] = (CpuSeconds() - start) / static_cast<double>(state.iterations());
}

void BM_TwoSnapshotsAsBefore(benchmark::State& state) {
    TheFillers();
    Setup setup;
    setup.engine.TakeSnapshot(true);
    const double start = CpuSeconds();
    for (auto _ : state) {
        setup.engine.TakeSnapshot(false);
        setup.engine.TakeSnapshot(true);
    }
    figures.values["TwoSnapshots"] = (CpuSeconds() - start) / static_cast<double>(state.iterations());
}

void BM_ResidentOverThousandsOfPasses(benchmark::State& state) {
    TheFillers();
    for (auto _ : state) {
        Setup setup;
        for (int pass = 0; pass < 60; ++pass) setup.session.RunPass({});
        figures.values["Rss60"] = PeakResidentKiB();
        for (int pass = 60; pass < 3600; ++pass) setup.session.RunPass({});
        figures.values["Rss3600"] = PeakResidentKiB();
    }
}

}  // namespace

BENCHMARK(BM_HeadlessPassCpu)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareStatListing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwoSnapshotsAsBefore)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResidentOverThousandsOfPasses)->Iterations(1)->Unit(benchmark::kSecond);
