#pragma once
// What the benchmarks that show windows share: the toolkit and the
// benchmark library started on the display DISPLAY names (tests/with_xvfb.sh
// gives them one) and ended after the run, an output pane that keeps nothing,
// and the wait for the ends of the processes they started.

#include <benchmark/benchmark.h>

#include <cstdio>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/utils.h>

#include "report/reporting.h"

namespace qr::bench {

class BenchApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

// The output pane's lines are not part of what is measured.
class DiscardOutput : public OutputTarget {
public:
    void AddOutputLine(const std::string&, bool) override {}
};

// False, after saying so, when there is no display to show windows on.
inline bool StartWindowedBench(int& argc, char** argv, const char* name) {
    wxApp::SetInstance(new BenchApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "%s: no display (run it under tests/with_xvfb.sh)\n", name);
        return false;
    }
    benchmark::Initialize(&argc, argv);
    return true;
}

inline void EndWindowedBench() {
    benchmark::Shutdown();
    wxTheApp->OnExit();
    wxEntryCleanup();
}

// Runs the event loop for 1 s, so the toolkit takes the exit notices of the
// processes it started (and reaps them).
inline void AwaitChildExits() {
    for (int i = 0; i < 100; ++i) {
        wxTheApp->ProcessPendingEvents();
        wxYield();
        wxMilliSleep(10);
    }
}

}  // namespace qr::bench
