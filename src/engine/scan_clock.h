#pragma once
// The view's side of scan-and-kill, without the window: what each one-second
// tick does, starting and stopping, and the totals. The window (or the
// headless scan) supplies the effects and feeds the ticks.

#include <functional>
#include <vector>

#include "engine/instant_scan_reader.h"
#include "engine/kill_outcome.h"
#include "engine/scan_kill_engine.h"

namespace qr {

class InstantScanKill;
class StartDenial;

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
    // Kills processes seen at their exec as a pass kills its matches (no
    // question, outcome lines and rows); ended is called once the kill has
    // ended, on the thread that called this.
    virtual void KillInstantly(const std::vector<KillTarget>& targets, std::function<void()> ended) = 0;
};

class ScanClock {
public:
    // Lines "Number of Process... Killed so far" come every 301 ticks.
    static constexpr int statusInterval = 300;

    // instant, when given, kills listed processes at their exec while
    // scanning runs and the data set's setting allows it.
    // denial, when given, refuses the execs of listed files while scanning
    // runs and the data set's setting allows it.
    ScanClock(ScanKillEngine& engine, ScanEffects& effects, InstantScanKill* instant = nullptr,
              StartDenial* denial = nullptr)
        : engine_(engine), effects_(effects), instant_(instant), denial_(denial) {}

    void OnScanTick();
    void StartScan();
    void StopScan();
    // The list changed while scanning runs (its data set was read again):
    // the exec events are watched for the names it now holds.
    void ScanListChanged();
    // A pass has ended after killing (trying to kill) killed processes in
    // the given seconds (quick snapshot plus kills). True when the list
    // should be refilled.
    bool PassFinished(int killed, double seconds);
    // What the exec events brought, on the thread the clock runs on: the
    // matches are killed at once and counted, lost events bring a pass at
    // once (or right after the pass that runs), and events that can no
    // longer be read leave the passes alone.
    void OnInstantBatch(const InstantBatch& batch, std::chrono::steady_clock::duration now);

    int totalKilled = 0;  // counted by passes since the last StartScan
    int statusTicks = 0;

private:
    void StartInstant();
    void BeginDenial(bool listChanged);
    void ReportAll(const std::vector<ScanReport>& reports);
    void KillMatches(const std::vector<InstantMatch>& matches, std::chrono::steady_clock::duration now);
    // A pass now, or right after the one that runs.
    void PassNow();

    ScanKillEngine& engine_;
    ScanEffects& effects_;
    InstantScanKill* instant_;
    StartDenial* denial_;
    bool passAgain_ = false;  // events were lost while a pass ran
};

}  // namespace qr
