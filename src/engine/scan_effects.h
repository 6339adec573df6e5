#pragma once
// What a scan session makes its owner do: the window shows and runs it in
// its controls and beside its user-interface thread, the headless scan on
// standard output and in its loop.

#include <functional>
#include <vector>

#include "engine/kill_outcome.h"
#include "engine/scan_kill_engine.h"

namespace qr {

class ScanEffects {
public:
    virtual ~ScanEffects() = default;
    // Output pane line, and event row when the report is logged.
    virtual void Report(const ScanReport& report) = 0;
    // The "Next Scan and Kill: " label and its bar; range is the frequency.
    virtual void ShowNextScan(bool visible, int range) = 0;
    virtual void SetNextScanPosition(int position) = 0;
    // A pass is due: the owner calls ScanSession::BeginPass (or RunPass),
    // at once or later, and the pass ends with ScanSession::EndPass.
    virtual void StartPass() = 0;
    // The list's refresh after scanning stopped.
    virtual void RefreshSoon() = 0;
    // Kills processes seen at their exec as a pass kills its matches (no
    // question, outcome lines and rows); ended is called once the kill has
    // ended, on the thread that called this.
    virtual void KillInstantly(const std::vector<KillTarget>& targets, std::function<void()> ended) = 0;
};

}  // namespace qr
