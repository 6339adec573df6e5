#pragma once
// The view's side of scan-and-kill, without the window: what each one-second
// tick does, starting and stopping, and the totals. The window (or the
// headless scan) supplies the effects and feeds the ticks.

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
    // Starts a pass; it ends with ScanClock::PassFinished, at once or later.
    virtual void StartPass() = 0;
    // The list's refresh after scanning stopped.
    virtual void RefreshSoon() = 0;
};

class ScanClock {
public:
    // Lines "Number of Process... Killed so far" come every 301 ticks.
    static constexpr int statusInterval = 300;

    ScanClock(ScanKillEngine& engine, ScanEffects& effects) : engine_(engine), effects_(effects) {}

    void OnScanTick();
    void StartScan();
    void StopScan();
    // A pass has ended after killing (trying to kill) killed processes in
    // the given seconds (quick snapshot plus kills). True when the list
    // should be refilled.
    bool PassFinished(int killed, double seconds);

    int totalKilled = 0;  // counted by passes since the last StartScan
    int statusTicks = 0;

private:
    ScanKillEngine& engine_;
    ScanEffects& effects_;
};

}  // namespace qr
