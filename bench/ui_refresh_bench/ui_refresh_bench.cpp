// The process list's refresh with about 1000 processes running: the full
// snapshot alone, the list fill with icons alone, and Refresh (both). Runs
// under its own X server (tests/with_xvfb.sh). The fill should take no more
// than the snapshot; the ratio is printed at the end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include <wx/app.h>
#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/utils.h>

#include "app/app_state.h"
#include "data/database.h"
#include "data/event_log_queue.h"
#include "platform/http_client.h"
#include "data/user_prompts.h"
#include "report/reporting.h"
#include "engine/process_engine.h"
#include "engine/scan_kill_engine.h"
#include "frame/standard_view_host.h"
#include "platform/platform.h"
#include "settings/settings_store.h"
#include "ui/dialog_answerer.h"
#include "view/quietreaper_view.h"
#include "windowed_bench.h"

namespace {

constexpr int kTargetProcessCount = 1000;

qr::ProcessEngine* gEngine = nullptr;
qr::CQuietreaperView* gView = nullptr;

// Mean seconds per iteration of each benchmark, for the ratio.
double gSnapshotSeconds = 0, gFillSeconds = 0, gRefreshSeconds = 0;

template <typename F>
void Measure(benchmark::State& state, double& mean, F work) {
    const auto start = std::chrono::steady_clock::now();
    std::int64_t n = 0;
    for (auto _ : state) {
        work();
        ++n;
    }
    mean = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / static_cast<double>(n);
    state.counters["processes"] = gEngine->table().count;
    state.counters["rows"] = gView->GetProcessList()->GetItemCount();
}

void BM_FullSnapshot(benchmark::State& state) {
    Measure(state, gSnapshotSeconds, [] { benchmark::DoNotOptimize(gEngine->TakeSnapshot(true)); });
}

void BM_FillProcessListWithIcons(benchmark::State& state) {
    gEngine->TakeSnapshot(true);
    Measure(state, gFillSeconds, [] { gView->FillProcessList(-1); });
    state.counters["icons"] = gView->Rows().LastFillIconCount();
}

void BM_Refresh(benchmark::State& state) {
    Measure(state, gRefreshSeconds, [] { gView->Refresh(-1); });
}

BENCHMARK(BM_FullSnapshot)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_FillProcessListWithIcons)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Refresh)->Unit(benchmark::kMillisecond)->MinTime(1.0);

constexpr int kProgramsWithIcons = 20;

// Twenty copies of the sleeper, each with a desktop entry and an icon of its
// own (48 x 48, so every fill scales them), found through XDG_DATA_DIRS.
std::vector<wxString> PrepareProgramsWithIcons(const wxString& root) {
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxInitAllImageHandlers();
    wxFileName::Mkdir(root + "/bin", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    wxFileName::Mkdir(root + "/share/applications", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    wxFileName::Mkdir(root + "/icons", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    std::vector<wxString> programs;
    for (int i = 0; i < kProgramsWithIcons; ++i) {
        const wxString program = wxString::Format("%s/bin/qr_bench_sleeper_%d", root, i);
        const wxString icon = wxString::Format("%s/icons/qr_bench_%d.png", root, i);
        if (!wxCopyFile(wxString(QR_HELPER_DIR) + "/qr_helper_sleeper", program)) continue;
        wxImage image(48, 48);
        image.SetRGB(wxRect(0, 0, 48, 48), static_cast<unsigned char>(12 * i), 90, static_cast<unsigned char>(250 - 12 * i));
        image.SaveFile(icon, wxBITMAP_TYPE_PNG);
        wxFile entry(wxString::Format("%s/share/applications/qr-bench-%d.desktop", root, i), wxFile::write);
        entry.Write(wxString::Format("[Desktop Entry]\nType=Application\nName=Bench %d\nExec=%s\nIcon=%s\n", i,
                                     program, icon));
        programs.push_back(program);
    }
    wxSetEnv("XDG_DATA_HOME", root + "/share");
    wxString dirs;
    wxSetEnv("XDG_DATA_DIRS", root + "/share:" + (wxGetEnv("XDG_DATA_DIRS", &dirs) && !dirs.empty() ? dirs : wxString("/usr/share")));
    return programs;
}

// Sleepers that bring the system to about 1000 processes; each ends by
// itself after 60 s, and all are killed and reaped at the end.
std::vector<long> StartSleepers(int count, const std::vector<wxString>& programs) {
    std::vector<long> pids;
    const wxString plain = wxString(QR_HELPER_DIR) + "/qr_helper_sleeper";
    for (int i = 0; i < count; ++i) {
        const wxString& program = programs.empty() ? plain : programs[static_cast<std::size_t>(i) % programs.size()];
        const wchar_t* argv[] = {program.wc_str(), nullptr};
        const long pid = wxExecute(argv, wxEXEC_ASYNC | wxEXEC_HIDE_CONSOLE);
        if (pid <= 0) break;
        pids.push_back(pid);
    }
    return pids;
}

void StopSleepers(const std::vector<long>& pids) {
    for (long pid : pids) wxKill(pid, wxSIGKILL);
    qr::bench::AwaitChildExits();
}

}  // namespace

int main(int argc, char** argv) {
    if (!qr::bench::StartWindowedBench(argc, argv, "ui_refresh_bench")) return 1;

    const wxString root = wxFileName::CreateTempFileName("qr-ui-bench");
    wxRemoveFile(root);
    const std::vector<wxString> programs = PrepareProgramsWithIcons(root);

    const auto ownedPlatform = qr::platform::CreateSystemPlatform();
    const qr::platform::PlatformRoles platform = ownedPlatform->roles();
    qr::ProcessEngine engine(qr::EngineRolesOf(platform));
    gEngine = &engine;
    qr::AppState appState;
    appState.osIs64Bit = true;
    const int running = engine.TakeSnapshot(true);  // the processes the list shows (no kernel threads)
    const std::vector<long> sleepers = StartSleepers(std::max(0, kTargetProcessCount - running), programs);
    wxMilliSleep(300);  // let the last ones reach their wait

    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(1200, 800));
    qr::bench::DiscardOutput output;
    qr::UserAnswers answers;
    qr::SettingsStore settings(platform.settingsKey);
    qr::ConsolePrompts prompts;
    qr::Database database;
    qr::EventLogQueue eventLog;
    qr::ScanKillEngine scan;
    auto http = qr::platform::MakeHttpClient();
    qr::StandardViewHost host(*frame, output,
                              {platform, settings, appState, engine, scan, prompts, answers, database, eventLog, *http});
    gView = new qr::CQuietreaperView(frame, host, engine, platform.desktop, platform.details, scan, appState);
    frame->Show();
    gView->OnInitialUpdate();
    wxTheApp->ProcessPendingEvents();
    wxYield();

    benchmark::RunSpecifiedBenchmarks();
    std::printf("processes before: %d, sleepers started: %zu (%zu programs with icons), table count: %d\n", running,
                sleepers.size(), programs.size(), engine.table().count);
    if (gSnapshotSeconds > 0)
        std::printf("fill with icons / full snapshot = %.3f   refresh / full snapshot = %.3f\n",
                    gFillSeconds / gSnapshotSeconds, gRefreshSeconds / gSnapshotSeconds);

    frame->Destroy();
    StopSleepers(sleepers);
    wxFileName::Rmdir(root, wxPATH_RMDIR_RECURSIVE);
    qr::bench::EndWindowedBench();
    return 0;
}
