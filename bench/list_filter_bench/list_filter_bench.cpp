// The process list's filter, one keystroke at a time, and the switch of its
// process tree on and off, with 3000 extra processes, each against one timed
// refresh of the same list in the same run (target: 0.5 of it at most).
// Every step ends with the list drawn. Runs under its own X server
// (tests/with_xvfb.sh); QR_BENCH_LIST_HELPERS sets the number of extra
// processes (default 3000).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <wx/frame.h>
#include <wx/imaglist.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include "bench_processes.h"
#include "engine/process_engine.h"
#include "platform/platform.h"
#include "ui/process_icons.h"
#include "ui/process_list_ctrl.h"
#include "view/list_columns_setting.h"
#include "view/live_process_list.h"
#include "view/process_filter_field.h"
#include "windowed_bench.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Parts {
    qr::ProcessListCtrl* list = nullptr;
    qr::ProcessFilterField* field = nullptr;
    qr::LiveProcessList* live = nullptr;
    qr::ProcessEngine* engine = nullptr;
};
Parts gParts;

// Mean seconds per step of each measure.
std::map<std::string, double> gSeconds;

// The reference is measured twice; the lower figure is kept, which makes
// the ratios the larger.
void Record(const char* name, Clock::duration total, std::int64_t steps) {
    if (steps == 0) return;
    const double mean = std::chrono::duration<double>(total).count() / static_cast<double>(steps);
    const auto known = gSeconds.find(name);
    if (known == gSeconds.end() || mean < known->second) gSeconds[name] = mean;
}

void Drawn() { gParts.list->Update(); }

void BM_TimedRefresh(benchmark::State& state) {
    auto total = Clock::duration::zero();
    std::int64_t steps = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(gParts.live->Tick());
        Drawn();
        total += Clock::now() - start;
        ++steps;
    }
    state.counters["rows"] = gParts.list->RowCount();
    Record("TimedRefresh", total, steps);
}

// What a user types: a name all the extra processes share, one that few
// processes have, and one that none has, each emptied again after it.
std::vector<std::string> Keystrokes() {
    std::vector<std::string> texts;
    for (const std::string word : {"qr_bench_sleep", "systemd", "zzqx"}) {
        for (std::size_t n = 1; n <= word.size(); ++n) texts.push_back(word.substr(0, n));
        texts.push_back("");
    }
    return texts;
}

void MeasureKeystrokes(benchmark::State& state, const char* name) {
    const std::vector<std::string> texts = Keystrokes();
    std::size_t next = 0;
    auto total = Clock::duration::zero();
    std::int64_t steps = 0;
    for (auto _ : state) {
        const wxString text = wxString::FromUTF8(texts[next]);
        next = (next + 1) % texts.size();
        const auto start = Clock::now();
        gParts.field->SetValue(text);  // the field's text event filters the list
        Drawn();
        total += Clock::now() - start;
        ++steps;
    }
    gParts.field->SetValue("");
    Record(name, total, steps);
}

void BM_FilterKeystroke(benchmark::State& state) { MeasureKeystrokes(state, "FilterKeystroke"); }

void BM_FilterKeystrokeInTree(benchmark::State& state) {
    gParts.list->SetTree(true);
    MeasureKeystrokes(state, "FilterKeystrokeInTree");
    gParts.list->SetTree(false);
}

void BM_TreeOnAndOff(benchmark::State& state) {
    auto on = Clock::duration::zero();
    auto off = Clock::duration::zero();
    std::int64_t steps = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        gParts.list->SetTree(true);
        Drawn();
        on += Clock::now() - start;
        start = Clock::now();
        gParts.list->SetTree(false);
        Drawn();
        off += Clock::now() - start;
        ++steps;
    }
    Record("TreeOn", on, steps);
    Record("TreeOff", off, steps);
}

BENCHMARK(BM_TimedRefresh)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FilterKeystroke)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FilterKeystrokeInTree)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_TreeOnAndOff)->Unit(benchmark::kMillisecond)->MinTime(2.0);
// Once more, so that the reference is taken on both sides of the others.
BENCHMARK(BM_TimedRefresh)->Name("BM_TimedRefresh_again")->Unit(benchmark::kMillisecond)->MinTime(2.0);

void PrintRatios() {
    const double refresh = gSeconds["TimedRefresh"];
    if (refresh <= 0) return;
    std::printf("\nRatios (this run; one timed refresh = %.2f ms, %d rows):\n", refresh * 1000,
                gParts.list->RowCount());
    for (const char* name : {"FilterKeystroke", "FilterKeystrokeInTree", "TreeOn", "TreeOff"}) {
        const double value = gSeconds[name] / refresh;
        std::printf("  %-22s / TimedRefresh = %.3f   (%.2f ms; target <= 0.50: %s)\n", name, value,
                    gSeconds[name] * 1000, value <= 0.5 ? "met" : "MISSED");
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (!qr::bench::StartWindowedBench(argc, argv, "list_filter_bench")) return 1;
    {
        qr::bench::ExtraProcesses helpers("QR_BENCH_LIST_HELPERS", 3000);
        const auto platform = qr::platform::CreateSystemPlatform();
        qr::ProcessEngine engine(qr::EngineRolesOf(platform->roles()));
        const bool osIs64Bit = true;

        auto* frame = new wxFrame(nullptr, wxID_ANY, "list filter bench", wxDefaultPosition, wxSize(1200, 800));
        auto* panel = new wxPanel(frame);
        auto* list = new qr::ProcessListCtrl(panel, wxID_ANY);
        auto* field = new qr::ProcessFilterField(panel, wxID_ANY, [list](const std::string& text) { list->SetFilter(text); });
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(field, 0, wxEXPAND | wxALL, 4);
        sizer->Add(list, 1, wxEXPAND);
        panel->SetSizer(sizer);
        wxImageList images(qr::kProcessIconSize, qr::kProcessIconSize, false, 1);
        images.Add(qr::DefaultProcessIcon());
        list->SetImageList(&images, wxIMAGE_LIST_SMALL);
        // Icons are not what is measured: every row has the default one.
        qr::LiveProcessList live(engine, *list, osIs64Bit, [](const std::string&) { return 0; });
        const qr::ListColumns columns = qr::DefaultListColumns();
        list->SetShownColumns(columns.shown, columns.widths);
        frame->Show();

        live.FullSnapshot();
        list->SetRows(live.RowsOfTable());
        list->SizeColumnsToContent();
        list->SortRows(qr::kNameColumn, true);
        list->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        wxTheApp->ProcessPendingEvents();
        wxYield();
        gParts = {list, field, &live, &engine};
        std::printf("extra processes: %zu of %d, rows: %d\n", helpers.count(), helpers.wanted(), list->RowCount());

        benchmark::RunSpecifiedBenchmarks();
        PrintRatios();
        list->SetImageList(nullptr, wxIMAGE_LIST_SMALL);
        frame->Destroy();
        wxTheApp->ProcessPendingEvents();
    }
    qr::bench::EndWindowedBench();
    return 0;
}
