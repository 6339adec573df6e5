// The window's live list and its scanning over thousands of processes, in
// one run under X (run it with tests/with_xvfb.sh): the process list view of
// the program in a frame, driven by the same calls its two timers make.
//
// 1. Live list, 200 extra processes: resident memory after 600 timed
//    refreshes against after 10 (target within 2 %).
// 2. The same with 3000 extra processes (QR_BENCH_LIVE_HELPERS sets the
//    number): after 600 against after 10, and against the figure with 200
//    (target <= 1.5x).
// 3. Scanning at frequency 1 with a listed name that never runs, beside the
//    live list refreshed every second, for 60 s of real time: the CPU of the
//    scan clock's ticks and passes, of the live refreshes and the drawing,
//    and of everything else the process did, each as a share of one core
//    (target for scanning <= 3 %, the live list counted apart), beside the
//    least a pass can cost: a bare reading of every /proc/PID/stat.
// 4. An hour of that at full speed: 3600 ticks of each clock one after the
//    other without waiting (the window's clock ticks once a second, and a
//    tick's work does not depend on the time between ticks); resident
//    memory after 3600 ticks against after 60 (target within 2 %).
//    QR_BENCH_HOUR_TICKS sets another number of ticks.
//
// The frame holds the output pane below the view, which keeps every line
// written to it (a pass writes one).
//
// Beside resident memory the allocator's bytes in use are printed, which
// tells the program's own data from what the allocator keeps; a last line
// gives resident memory once malloc_trim has given free pages back.
#include <dirent.h>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include "app/app_state.h"
#include "bench_processes.h"
#include "data/database.h"
#include "data/event_log_queue.h"
#include "data/user_prompts.h"
#include "engine/process_engine.h"
#include "engine/scan_kill_engine.h"
#include "frame/output_line.h"
#include "frame/output_wnd.h"
#include "frame/standard_view_host.h"
#include "platform/http_client.h"
#include "platform/platform.h"
#include "platform/process_names.h"
#include "report/reporting.h"
#include "settings/settings_store.h"
#include "ui/dialog_answerer.h"
#include "view/quietreaper_view.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

class BenchApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

// The main window's output pane, written as the main window writes it:
// every pass adds its summary line, and the pane keeps every line.
class PaneOutput : public qr::OutputTarget {
public:
    explicit PaneOutput(qr::COutputWnd& pane) : pane_(pane) {}
    void AddOutputLine(const std::string& text, bool indent) override {
        pane_.InsertLine(qr::FormatOutputLine(qr::CurrentOutputTimestamp(), text, indent));
    }

private:
    qr::COutputWnd& pane_;
};

struct Memory {
    double residentKiB = 0;
    double heapKiB = 0;
};

Memory MemoryNow() {
    Memory memory;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        unsigned long size = 0, resident = 0;
        if (std::fscanf(statm, "%lu %lu", &size, &resident) == 2)
            memory.residentKiB = static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1024;
        std::fclose(statm);
    }
    const struct mallinfo2 info = mallinfo2();
    memory.heapKiB = static_cast<double>(info.uordblks + info.hblkhd) / 1024;
    return memory;
}

double CpuSeconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}
// The window's thread: passes that kill nothing, the refreshes and the
// drawing all run on it.
double CpuSeconds() { return CpuSeconds(CLOCK_THREAD_CPUTIME_ID); }
double ProcessCpuSeconds() { return CpuSeconds(CLOCK_PROCESS_CPUTIME_ID); }

// The reference: what reading every process's name costs at the least
// (readdir of /proc, then /proc/PID/stat of each), as a pass must.
void BareStatReading() {
    const int procFd = open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = opendir("/proc");
    char buffer[1024];
    char name[300];
    while (dirent* entry = dir != nullptr ? readdir(dir) : nullptr) {
        if (entry->d_name[0] < '1' || entry->d_name[0] > '9') continue;
        std::snprintf(name, sizeof name, "%s/stat", entry->d_name);
        const int fd = openat(procFd, name, O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        if (read(fd, buffer, sizeof buffer) < 0) buffer[0] = 0;
        close(fd);
    }
    if (dir != nullptr) closedir(dir);
    close(procFd);
}

// What the event loop would do between ticks: posted calls, then drawing.
void Settle() {
    wxTheApp->ProcessPendingEvents();
    wxYield();
}

// Settles, then goes on settling for a while: the toolkit draws at its
// frame clock's next beat, so what a tick made to be drawn is drawn within
// the time counted for that tick, not within the next one's.
void SettleAndDraw() {
    Settle();
    for (int i = 0; i < 5; ++i) {
        wxMilliSleep(10);
        Settle();
    }
}

class Bench {
public:
    explicit Bench(qr::CQuietreaperView& view) : view_(view) {}

    // One second of the live list's timer; its CPU is added to live. With
    // drawn, the drawing it caused is waited for and counted with it.
    void LiveTick(double& cpu, bool drawn = false) {
        const double before = CpuSeconds();
        view_.OnLiveTick();
        drawn ? SettleAndDraw() : Settle();
        cpu += CpuSeconds() - before;
    }
    // One second of the scan clock; at frequency 1 a pass comes every
    // second, the tick a pass ends with at once given by the view itself.
    // Its CPU is added to scan.
    void ScanTick(double& cpu, bool drawn = false) {
        const double before = CpuSeconds();
        view_.OnScanTick();
        drawn ? SettleAndDraw() : Settle();
        cpu += CpuSeconds() - before;
    }
    Memory LiveTicks(int count) {
        double ignored = 0;
        for (int i = 0; i < count; ++i) LiveTick(ignored);
        return MemoryNow();
    }

private:
    qr::CQuietreaperView& view_;
};

void PrintMemory(const char* what, const Memory& before, const Memory& after, double target) {
    const double ratio = after.residentKiB / before.residentKiB;
    std::printf("%-44s resident %.0f / %.0f KiB = %.4f (target <= %.2f: %s); heap in use %.0f / %.0f KiB = %.4f\n",
                what, after.residentKiB, before.residentKiB, ratio, target, ratio <= target ? "met" : "MISSED",
                after.heapKiB, before.heapKiB, after.heapKiB / before.heapKiB);
}

int CountFrom(const char* variable, int defaultCount) {
    const char* value = std::getenv(variable);
    return value != nullptr ? std::atoi(value) : defaultCount;
}

}  // namespace

int main(int argc, char** argv) {
    // Settings of its own: the view keeps its update speed there.
    // Made unique by the system: the process id repeats in a namespace.
    std::string pattern = (fs::temp_directory_path() / "qr_live_window_bench_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return 1;
    const fs::path folder = pattern;
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    wxApp::SetInstance(new BenchApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "live_window_bench: no display (run it under tests/with_xvfb.sh)\n");
        return 1;
    }
    const int many = CountFrom("QR_BENCH_LIVE_HELPERS", 3000);
    constexpr int kFew = 200;

    const auto ownedPlatform = qr::platform::CreateSystemPlatform();
    const qr::platform::PlatformRoles platform = ownedPlatform->roles();
    // As the program makes it: passes read names alone through these.
    const std::unique_ptr<qr::platform::ProcessNames> names = qr::platform::OpenProcessNames();
    qr::ProcessEngine engine(qr::EngineRolesOf(platform), {}, names.get());
    qr::AppState appState;
    appState.osIs64Bit = true;
    auto few = std::make_unique<qr::bench::ProcessSet>(QR_BENCH_HELPER, std::vector<std::string>{std::to_string(getpid())},
                                                       kFew, qr::bench::StartedOutput::Discarded);

    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(1200, 800));
    auto* pane = new qr::COutputWnd(frame);
    PaneOutput output(*pane);
    qr::UserAnswers answers;
    qr::SettingsStore settings(platform.settingsKey);
    qr::ConsolePrompts prompts;
    qr::Database database;
    qr::EventLogQueue eventLog;
    qr::ScanKillEngine scan;
    auto http = qr::platform::MakeHttpClient();
    qr::StandardViewHost host(*frame, output,
                              {platform, settings, appState, engine, scan, prompts, answers, database, eventLog, *http});
    auto* view = new qr::CQuietreaperView(frame, host, engine, platform.desktop, platform.details, scan, appState);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(view, 1, wxEXPAND);
    sizer->Add(pane, 0, wxEXPAND);
    pane->SetMinSize(wxSize(-1, 150));
    frame->SetSizer(sizer);
    frame->Show();
    view->OnInitialUpdate();
    for (int i = 0; i < 500 && view->SoonRefresh().Pending(); ++i) {
        Settle();
        wxMilliSleep(10);
    }
    // The bench gives the ticks itself.
    view->SetRefreshInterval(0);
    Bench bench(*view);

    // 1 and 2: the live list alone.
    bench.LiveTicks(10);  // the first refreshes read every process in full
    const Memory few10 = bench.LiveTicks(10);
    const Memory few600 = bench.LiveTicks(590);
    const int fewCount = engine.table().count;
    qr::bench::ProcessSet more(QR_BENCH_HELPER, {std::to_string(getpid())}, many - kFew,
                               qr::bench::StartedOutput::Discarded);
    const Memory many10 = bench.LiveTicks(10);
    const Memory many600 = bench.LiveTicks(590);
    const int manyCount = engine.table().count;

    // 3: scanning and the live list, each clock once a second.
    const std::string listed = "qr-never-runs-" + std::to_string(getpid());
    static_cast<void>(scan.AddToScanList(listed));
    scan.frequency = 1;
    view->StartScan();
    double scanCpu = 0, liveCpu = 0, bareCpu = 0;
    const double cpuStart = ProcessCpuSeconds();
    const Clock::time_point start = Clock::now();
    constexpr int kRealSeconds = 60;
    for (int second = 1; second <= kRealSeconds; ++second) {
        bench.ScanTick(scanCpu, true);
        bench.LiveTick(liveCpu, true);
        // Once a second, as the passes come at frequency 1: a pass ends
        // with a tick at once and the next comes at the timer's next tick.
        const double before = CpuSeconds();
        BareStatReading();
        bareCpu += CpuSeconds() - before;
        std::this_thread::sleep_until(start + std::chrono::seconds(second));
    }
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    const double totalCpu = ProcessCpuSeconds() - cpuStart - bareCpu;
    const Memory hour60 = MemoryNow();

    // 4: the rest of an hour without waiting.
    const Clock::time_point hourStart = Clock::now();
    double ignored = 0;
    const int hourTicks = CountFrom("QR_BENCH_HOUR_TICKS", 3600);
    for (int second = kRealSeconds; second < hourTicks; ++second) {
        bench.ScanTick(ignored);
        bench.LiveTick(ignored);
    }
    const double hourWall = std::chrono::duration<double>(Clock::now() - hourStart).count();
    const Memory hour3600 = MemoryNow();
    const bool scanning = view->GetScanSession().Active();
    view->StopScan();
    malloc_trim(0);
    const Memory trimmed = MemoryNow();

    std::printf("processes listed: %d with %d extra, %d with %d extra; %u lines in the output pane\n", fewCount,
                kFew, manyCount, many, pane->GetOutputList()->GetCount());
    PrintMemory("live list, 200 extra: 600 / 10 refreshes", few10, few600, 1.02);
    PrintMemory("live list, 3000 extra: 600 / 10 refreshes", many10, many600, 1.02);
    PrintMemory("live list after 600: 3000 / 200 extra", few600, many600, 1.5);
    std::printf("scanning at 1 s beside the live list, %.1f s: scan %.2f %%, live list %.2f %%, the rest (other "
                "threads, exec events) %.2f %% of a core (scan target <= 3 %%: %s)\n",
                wall, 100 * scanCpu / wall, 100 * liveCpu / wall, 100 * (totalCpu - scanCpu - liveCpu) / wall,
                100 * scanCpu / wall <= 3 ? "met" : "MISSED");
    std::printf("  reference, a bare reading of every /proc/PID/stat once a second: %.2f %% of a core; scan / "
                "reference = %.2f\n",
                100 * bareCpu / wall, scanCpu / bareCpu);
    std::printf("%d ticks of scanning: ", hourTicks);
    PrintMemory("after all / after 60 ticks", hour60, hour3600, 1.02);
    std::printf("the remaining %d ticks took %.0f s; scanning still on: %s; after malloc_trim: resident "
                "%.0f KiB, heap in use %.0f KiB\n",
                hourTicks - kRealSeconds, hourWall, scanning ? "yes" : "NO", trimmed.residentKiB, trimmed.heapKiB);

    frame->Destroy();
    Settle();
    few.reset();
    wxTheApp->OnExit();
    wxEntryCleanup();
    std::error_code ignoredError;
    fs::remove_all(folder, ignoredError);
    return 0;
}
