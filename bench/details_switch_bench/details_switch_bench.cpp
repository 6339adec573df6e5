// Switching the selection between two processes with the details pages
// filled: the version page answered from its cache (target: at most 1 ms)
// and the modules page of a process with about 300 mappings (target: at
// most 5 ms). References of the same run: the version lookup without its
// cache, a bare read of the process's maps file, and the grid filled with
// the same module groups made beforehand. Ratios are printed at the end.
// Runs under its own X server (tests/with_xvfb.sh).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/utils.h>

#include "details/details_grid.h"
#include "details/details_page.h"
#include "details/details_tabs.h"
#include "details/modules_content.h"
#include "details/show_mod_data_dlg.h"
#include "details/show_version_data_dlg.h"
#include "details/web_engine.h"
#include "report/reporting.h"
#include "engine/process_engine.h"
#include "platform/linux/package_version_reader.h"
#include "platform/http_client.h"
#include "platform/platform.h"
#include "settings/settings_store.h"
#include "view/ext_tab_ctrl.h"
#include "windowed_bench.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kTargetMappings = 300;

struct Setup {
    qr::platform::SystemPlatform* platform = nullptr;
    qr::CShowVersionDataDlg* versionPage = nullptr;
    qr::CShowModDataDlg* modulesPage = nullptr;
    qr::DetailsSelection big, small;  // the process with many mappings, and /usr/bin/sleep
    std::string smallPath;
    long bigPid = 0;
} setup;

std::map<std::string, double> figures;  // mean seconds per switch

// Times only the second of two updates: the switch to "to" from "from".
template <typename Show>
void MeasureSwitch(benchmark::State& state, const char* name, Show show, const qr::DetailsSelection& from,
                   const qr::DetailsSelection& to) {
    double total = 0;
    std::int64_t n = 0;
    for (auto _ : state) {
        show(from);
        const auto start = Clock::now();
        show(to);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
        ++n;
    }
    if (n > 0) figures[name] = total / static_cast<double>(n);
}

void BM_VersionPageFromItsCache(benchmark::State& state) {
    auto show = [](const qr::DetailsSelection& s) { setup.versionPage->DisplayProcess(s); };
    MeasureSwitch(state, "VersionPageFromItsCache", show, setup.big, setup.small);
}

void BM_VersionLookupWithoutCache(benchmark::State& state) {
    double total = 0;
    std::int64_t n = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        qr::platform::linux_impl::PackageVersionReader fresh;
        benchmark::DoNotOptimize(fresh.read(setup.smallPath));
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
        ++n;
    }
    if (n > 0) figures["VersionLookupWithoutCache"] = total / static_cast<double>(n);
}

void BM_ModulesPageOfManyMappings(benchmark::State& state) {
    auto show = [](const qr::DetailsSelection& s) { setup.modulesPage->DisplayProcess(s); };
    MeasureSwitch(state, "ModulesPageOfManyMappings", show, setup.small, setup.big);
}

void BM_MapsFileReadOnly(benchmark::State& state) {
    const std::string path = "/proc/" + std::to_string(setup.bigPid) + "/maps";
    double total = 0;
    std::int64_t n = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        char buffer[8192];
        while (fd >= 0 && read(fd, buffer, sizeof buffer) > 0) {
        }
        if (fd >= 0) close(fd);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
        ++n;
    }
    if (n > 0) figures["MapsFileReadOnly"] = total / static_cast<double>(n);
}

void BM_GridFillOfTheSameGroups(benchmark::State& state) {
    auto modules = setup.platform->roles().details.readModules(static_cast<std::uint32_t>(setup.bigPid));
    const qr::GridContent content = qr::ModulesContent(modules ? *modules : std::vector<qr::platform::ModuleEntry>{});
    const qr::GridContent other = qr::ModulesContent({{"sleep", "/usr/bin/sleep"}});
    double total = 0;
    std::int64_t n = 0;
    for (auto _ : state) {
        qr::ShowGridContent(*setup.modulesPage->grid(), other);
        const auto start = Clock::now();
        qr::ShowGridContent(*setup.modulesPage->grid(), content);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
        ++n;
    }
    state.counters["groups"] = static_cast<double>(content.size());
    if (n > 0) figures["GridFillOfTheSameGroups"] = total / static_cast<double>(n);
}

BENCHMARK(BM_VersionPageFromItsCache)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(0.5);
BENCHMARK(BM_VersionLookupWithoutCache)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(0.5);
BENCHMARK(BM_ModulesPageOfManyMappings)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(0.5);
BENCHMARK(BM_MapsFileReadOnly)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(0.5);
BENCHMARK(BM_GridFillOfTheSameGroups)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(0.5);

int CountLines(const std::string& path) {
    std::ifstream in(path);
    int lines = 0;
    for (std::string line; std::getline(in, line);) ++lines;
    return lines;
}

// Copies of a small shared object, each mapped in four or five parts, so
// that the process has about kTargetMappings mappings.
std::vector<std::string> PrepareCopies(const fs::path& folder, int count) {
    fs::create_directories(folder);
    std::vector<std::string> copies;
    for (int i = 0; i < count; ++i) {
        const fs::path copy = folder / ("module_" + std::to_string(i) + ".so");
        fs::copy_file(QR_LOADABLE_MODULE, copy, fs::copy_options::overwrite_existing);
        copies.push_back(copy.string());
    }
    return copies;
}

long StartHost(const std::vector<std::string>& copies) {
    std::vector<std::string> args{QR_HELPER_DIR "/qr_helper_module_host"};
    for (const std::string& copy : copies) {
        args.push_back("--load");
        args.push_back(copy);
    }
    std::vector<wxString> texts(args.begin(), args.end());
    std::vector<const wchar_t*> argv;
    for (const wxString& text : texts) argv.push_back(text.wc_str());
    argv.push_back(nullptr);
    const long pid = wxExecute(argv.data(), wxEXEC_ASYNC);
    // Loaded when the last copy shows in its maps (at most 5 s).
    const std::string maps = "/proc/" + std::to_string(pid) + "/maps";
    for (int i = 0; pid > 0 && i < 500; ++i) {
        std::ifstream in(maps);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (text.find(copies.back()) != std::string::npos) break;
        wxMilliSleep(10);
    }
    return pid;
}

qr::ProcessEntry EntryOf(long pid, const std::string& path) {
    qr::ProcessEntry entry;
    entry.processId = static_cast<std::uint32_t>(pid);
    entry.path = path;
    entry.name = fs::path(path).filename().string();
    return entry;
}

void Print(const char* what, const char* a, const char* b) {
    if (figures.count(a) == 0 || figures.count(b) == 0 || figures[b] <= 0) return;
    std::printf("  %-52s %.4f\n", what, figures[a] / figures[b]);
}

}  // namespace

int main(int argc, char** argv) {
    if (!qr::bench::StartWindowedBench(argc, argv, "details_switch_bench")) return 1;

    const fs::path folder = fs::temp_directory_path() / ("qr-details-bench-" + std::to_string(getpid()));
    const auto platform = qr::platform::CreateSystemPlatform();
    setup.platform = platform.get();
    setup.smallPath = fs::canonical("/usr/bin/sleep").string();
    // About five mappings per copy besides the program's own twenty or so.
    const std::vector<std::string> copies = PrepareCopies(folder, (kTargetMappings - 20) / 5);
    setup.bigPid = StartHost(copies);
    const long smallPid = wxExecute(wxString::Format("%s 120", setup.smallPath), wxEXEC_ASYNC);
    const int mappings = CountLines("/proc/" + std::to_string(setup.bigPid) + "/maps");

    auto* frame = new wxFrame(nullptr, wxID_ANY, "details bench", wxDefaultPosition, wxSize(1100, 860));
    qr::bench::DiscardOutput output;
    auto* tabs = new qr::CExtTabCtrl(frame, wxID_ANY, wxPoint(0, 0), wxSize(480, 600));
    qr::SettingsStore settings(platform->roles().settingsKey);
    const auto http = qr::platform::MakeHttpClient();
    qr::WebEngine web(&qr_create_web_surface);
    qr::AddDetailsPages(*tabs, qr::DetailsTabs({platform->roles().details, platform->roles().facts, platform->roles().desktop, settings, *http, &output, nullptr, &web}));
    setup.big = qr::DetailsSelection(EntryOf(setup.bigPid, QR_HELPER_DIR "/qr_helper_module_host"));
    setup.small = qr::DetailsSelection(EntryOf(smallPid, setup.smallPath));
    frame->Show();
    // Every page filled once, as after a user has looked at each of them.
    for (int i = 0; i < tabs->GetTabCount(); ++i) {
        tabs->SetActiveTab(i);
        if (qr::DetailsPage* page = tabs->GetDetailsPage(i)) page->DisplayProcess(setup.small);
    }
    setup.versionPage = dynamic_cast<qr::CShowVersionDataDlg*>(tabs->GetPage(qr::kVersionDataTab));
    setup.modulesPage = dynamic_cast<qr::CShowModDataDlg*>(tabs->GetPage(qr::kModulesDataTab));
    tabs->SetActiveTab(qr::kModulesDataTab);
    wxTheApp->ProcessPendingEvents();
    wxYield();

    benchmark::RunSpecifiedBenchmarks();
    auto modules = platform->roles().details.readModules(static_cast<std::uint32_t>(setup.bigPid));
    std::printf("\nprocess with %d mappings in %zu modules\n", mappings, modules ? modules->size() : 0);
    std::printf("version page from its cache: %.3f ms (target at most 1 ms)\n",
                figures["VersionPageFromItsCache"] * 1e3);
    std::printf("modules page of that process: %.3f ms (target at most 5 ms)\n",
                figures["ModulesPageOfManyMappings"] * 1e3);
    std::printf("Ratios (this run):\n");
    Print("version page from cache / lookup without cache", "VersionPageFromItsCache", "VersionLookupWithoutCache");
    Print("modules page / grid fill of the same groups", "ModulesPageOfManyMappings", "GridFillOfTheSameGroups");
    Print("modules page / bare read of the maps file", "ModulesPageOfManyMappings", "MapsFileReadOnly");

    frame->Destroy();
    for (long pid : {setup.bigPid, smallPid})
        if (pid > 0) wxKill(pid, wxSIGKILL);
    qr::bench::AwaitChildExits();
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    qr::bench::EndWindowedBench();
    return 0;
}
