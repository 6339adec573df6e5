// The kill of many processes with about a thousand others running: 500
// processes of one name that close on request, killed as the command line
// kills a name (snapshot, then one batch), against `pkill -x NAME` plus
// waiting until they are gone; and 300 processes that ignore the request,
// against the grace period they must be given; and 10 names of 30 such
// processes each on one command line, which share one grace period. Ratios of the same run are
// printed at the end. QR_BENCH_KILL_FILLERS sets the number of other
// processes (default 1000); every process of this benchmark is killed and
// reaped at its end.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/cmd_line_info.h"
#include "app/handle_command_line.h"
#include "bench_processes.h"
#include "engine/process_engine.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kCooperativeName = "qr_bench_coop";  // within the 15 characters pkill matches
constexpr const char* kStubbornName = "qr_bench_stub";
constexpr const char* kFillerName = "qr_bench_fill";
constexpr int kCooperativeCount = 500;
constexpr int kStubbornCount = 300;
constexpr int kCommandLineNames = 10;
constexpr int kPerCommandLineName = 30;

// "qr_bench_name0" to "qr_bench_name9".
std::string CommandLineName(int n) { return "qr_bench_name" + std::to_string(n); }

struct KillFigures {
    std::map<std::string, double> seconds;
    ~KillFigures() {
        if (seconds.empty()) return;
        std::fprintf(stderr, "\nKill ratios (this run):\n");
        if (seconds.count("KillCooperative") && seconds.count("PkillCooperative"))
            std::fprintf(stderr, "  KillCooperative / PkillCooperative = %.2f  (target at most 1.5)\n",
                         seconds["KillCooperative"] / seconds["PkillCooperative"]);
        if (seconds.count("KillStubborn"))
            std::fprintf(stderr, "  KillStubborn / grace period         = %.2f  (target under 1.5)\n",
                         seconds["KillStubborn"] / (qr::kKillGraceMilliseconds / 1000.0));
        if (seconds.count("KillTenNames"))
            std::fprintf(stderr, "  KillTenNames / grace period         = %.2f  (one grace period for all names)\n",
                         seconds["KillTenNames"] / (qr::kKillGraceMilliseconds / 1000.0));
    }
} figures;

// Copies of the helpers under this benchmark's names, in a folder of its own.
struct Programs {
    qr::bench::HelperCopies copies{"qr-kill-bench-"};
    Programs() {
        copies.Copy("qr_helper_sleeper", kCooperativeName);
        copies.Copy("qr_helper_stubborn", kStubbornName);
        copies.Copy("qr_helper_sleeper", kFillerName);
        for (int n = 0; n < kCommandLineNames; ++n) copies.Copy("qr_helper_stubborn", CommandLineName(n).c_str());
    }
    std::string Path(const char* name) const { return copies.Path(name); }
};

// Processes started together, each saying "ready" into one shared pipe;
// killed and reaped when the group goes.
struct Group : qr::bench::ProcessSet {
    Group(const std::string& program, int count)
        : ProcessSet(program, {}, count, qr::bench::StartedOutput::ReadyLines) {}
};

struct Setting {
    Programs programs;
    Group fillers{programs.Path(kFillerName), std::getenv("QR_BENCH_KILL_FILLERS")
                                                  ? std::atoi(std::getenv("QR_BENCH_KILL_FILLERS"))
                                                  : 1000};
};

Setting& TheSetting() {
    static Setting setting;
    return setting;
}

// What the command line does with a name: a full snapshot, then all
// processes of the name as one batch. The number killed.
std::size_t KillByName(qr::ProcessEngine& engine, const std::string& name) {
    engine.TakeSnapshot(true);
    std::vector<qr::KillTarget> targets;
    for (int i = 0; i < engine.table().count; ++i)
        if (engine.table()[i].name == name) targets.push_back({engine.table()[i].processId, engine.table()[i].startTime});
    std::size_t killed = 0;
    for (const qr::KillOutcome& outcome : engine.KillProcesses(targets, nullptr))
        killed += outcome.kind == qr::KillOutcomeKind::Closed || outcome.kind == qr::KillOutcomeKind::Terminated;
    return killed;
}

void Measure(benchmark::State& state, const char* figure, const char* program, int count,
             const std::function<std::size_t(Group&)>& kill) {
    Setting& setting = TheSetting();
    state.counters["fillers"] = static_cast<double>(setting.fillers.size());
    double total = 0;
    for (auto _ : state) {
        Group group(setting.programs.Path(program), count);
        const auto start = Clock::now();
        const std::size_t killed = kill(group);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
        if (killed != static_cast<std::size_t>(count)) {
            state.SkipWithError(("killed " + std::to_string(killed) + " of " + std::to_string(count)).c_str());
            return;
        }
    }
    if (state.iterations() > 0) figures.seconds[figure] = total / static_cast<double>(state.iterations());
}

void BM_KillCooperative(benchmark::State& state) {
    const auto platform = qr::platform::CreateSystemPlatform();
    qr::ProcessEngine engine(qr::EngineRolesOf(platform->roles()));
    Measure(state, "KillCooperative", kCooperativeName, kCooperativeCount,
            [&](Group&) { return KillByName(engine, kCooperativeName); });
}

void BM_PkillCooperative(benchmark::State& state) {
    Measure(state, "PkillCooperative", kCooperativeName, kCooperativeCount, [](Group& group) {
        const std::size_t count = group.size();
        if (qr::bench::RunTool({"pkill", "-x", kCooperativeName}) != 0) return std::size_t{0};
        group.ReapAll();
        return count;
    });
}

void BM_KillStubborn(benchmark::State& state) {
    const auto platform = qr::platform::CreateSystemPlatform();
    qr::ProcessEngine engine(qr::EngineRolesOf(platform->roles()));
    Measure(state, "KillStubborn", kStubbornName, kStubbornCount,
            [&](Group&) { return KillByName(engine, kStubbornName); });
}

// One command line naming 10 names of 30 processes that ignore the close
// request, killed as the program kills its command line's names.
void BM_KillTenNames(benchmark::State& state) {
    Setting& setting = TheSetting();
    const auto platform = qr::platform::CreateSystemPlatform();
    qr::ProcessEngine engine(qr::EngineRolesOf(platform->roles()));
    std::vector<std::string> args{"quietreaper"};
    for (int n = 0; n < kCommandLineNames; ++n) args.push_back(CommandLineName(n));
    std::vector<const char*> argv;
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    qr::CQuietreaperCmdLineInfo info;
    info.ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    double total = 0;
    for (auto _ : state) {
        std::vector<std::unique_ptr<Group>> groups;
        for (int n = 0; n < kCommandLineNames; ++n)
            groups.push_back(std::make_unique<Group>(setting.programs.Path(CommandLineName(n).c_str()),
                                                     kPerCommandLineName));
        std::size_t killed = 0;
        const auto start = Clock::now();
        qr::HandleCommandLine(engine, info, [&](const qr::KillOutcome& outcome) {
            killed += outcome.kind == qr::KillOutcomeKind::Terminated;
        });
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
        if (killed != static_cast<std::size_t>(kCommandLineNames * kPerCommandLineName)) {
            state.SkipWithError(("killed " + std::to_string(killed)).c_str());
            return;
        }
    }
    if (state.iterations() > 0) figures.seconds["KillTenNames"] = total / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(BM_KillTenNames)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KillCooperative)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PkillCooperative)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KillStubborn)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
