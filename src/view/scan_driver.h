#pragma once
// Scan-and-kill in the window: the session, the one-second clock that ticks
// it, the passes (each kills its matches beside the user-interface thread,
// or waits for a manual kill whose question may be on screen), the kills of
// what the exec events found, and the next-scan bar.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/kill_outcome.h"
#include "engine/scan_session.h"
#include "view/background_kill.h"
#include "view/callback_timer.h"
#include "view/instant_kills.h"

class wxGauge;
class wxStaticText;

namespace qr {

class ProcessEngine;
class ScanKillEngine;
class ViewHost;

class ScanDriver final : private ScanEffects {
public:
    // What the driver asks of the window.
    struct Hooks {
        std::function<bool()> manualKillRunning;
        // The list is refreshed a moment later (after scanning stops).
        std::function<void()> refreshSoon;
        // A pass killed something: the list shows what survived.
        std::function<void()> passKilled;
        // Every kill outcome, for the output pane and the event log.
        KillOutcomeCallback reportOutcome;
    };

    // scan is the active data set; reports go to host; label and bar are
    // the next-scan line.
    ScanDriver(ProcessEngine& engine, ScanKillEngine& scan, ViewHost& host, BackgroundKill::Post post,
               wxStaticText& label, wxGauge& bar, Hooks hooks);
    ~ScanDriver() override;

    // Starts the clock; false when the timer could not be started.
    bool StartClock();
    void StartScan() { session_->StartScan(); }
    void StopScan() { session_->StopScan(); }
    // One tick of the scan clock, as the one-second timer gives it.
    void OnScanTick() { session_->OnScanTick(); }
    // A manual kill has ended: a pass that came meanwhile goes now.
    void ManualKillEnded();

    void LoadActiveDataSet();
    // The loader's data set, when the user picked one.
    void LoadPickedDataSet();
    // AddToScanList or RemoveFromScanList for each name.
    void ChangeScanList(bool add, const std::vector<std::string>& names);

    // Whether scanning runs, its ticks and totals.
    const ScanSession& Session() const { return *session_; }
    // A pass has started and not ended (it may wait for a manual kill).
    bool PassRunning() const { return pass_ != nullptr || passWaiting_; }
    bool PassKillRunning() const { return passKill_ != nullptr; }
    // A pass or an exec event's kill works on processes now.
    bool Busy() const { return pass_ != nullptr || passKill_ != nullptr || !instant_.Empty(); }
    bool ClockReady() const { return clockReady_; }
    // Listed processes are being killed at their exec.
    bool InstantRunning() const { return session_->InstantRunning(); }

private:
    // ScanEffects: what the scan session makes the window do.
    void Report(const ScanReport& report) override;
    void ShowNextScan(bool visible, int range) override;
    void SetNextScanPosition(int position) override;
    void StartPass() override;
    void RefreshSoon() override { hooks_.refreshSoon(); }
    void KillInstantly(const std::vector<KillTarget>& targets, std::function<void()> ended) override;
    void BeginPass();
    void EndPass();
    void KillOutcomeSeen(const KillOutcome& outcome);

    ProcessEngine& engine_;
    ScanKillEngine& scan_;
    ViewHost& host_;
    BackgroundKill::Post post_;
    wxStaticText& label_;
    wxGauge& bar_;
    Hooks hooks_;
    std::unique_ptr<ScanSession> session_;
    InstantKills instant_;
    CallbackTimer timer_;
    bool clockReady_ = false;
    // The pass that runs (its kill, when it has matches), and a pass held
    // back until a manual kill has ended.
    std::unique_ptr<ScanPass> pass_;
    std::unique_ptr<BackgroundKill> passKill_;
    bool passWaiting_ = false;
};

}  // namespace qr
