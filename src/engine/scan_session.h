#pragma once
// One scan-and-kill run over the active data set, without a window: the
// clock's ticks, starting and stopping, the passes, the kills at exec and
// the processes that come back. The window and the headless scan each own
// one, supply its effects and feed its ticks; what they show comes from it.

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "engine/instant_scan_kill.h"
#include "engine/pass_names.h"
#include "engine/scan_effects.h"
#include "engine/scan_kill_engine.h"
#include "engine/scan_kill_notices.h"
#include "engine/scan_pass.h"
#include "engine/start_denial.h"

namespace qr {

struct ScanSessionOptions {
    // Runs work later on the thread the session runs on, from any thread;
    // empty: listed processes are killed by the passes alone.
    InstantScanKill::Post post;
    // While exec events arrive without loss, passes that find nothing are
    // spaced out up to ten times the frequency (a lost event brings the
    // frequency back at once). Off where a bar shows the next pass.
    bool spaceOutPasses = false;
    // Given: the execs of listed files are refused while scanning runs and
    // the data set's setting allows it; each refusal counts as a kill.
    std::optional<StartDenial::Parts> denial = std::nullopt;
    // Given: the programs scanning stops are told, at most once a minute
    // per name (the kills' outcomes come through KillOutcomeSeen).
    std::optional<KillNoticeParts> notices = std::nullopt;
};

class ScanSession {
public:
    // Lines "Number of Process... Killed so far" come every 301 ticks.
    static constexpr int statusInterval = 300;
    // Passes are never spaced out beyond this many times the frequency.
    static constexpr int maxSpacing = 10;

    ScanSession(ProcessEngine& engine, ScanKillEngine& dataSet, ScanEffects& effects, ScanSessionOptions options = {});
    ~ScanSession();
    ScanSession(const ScanSession&) = delete;
    ScanSession& operator=(const ScanSession&) = delete;

    const ScanKillEngine& dataSet() const { return dataSet_; }
    std::optional<ScanReport> AddToScanList(const std::string& name) { return dataSet_.AddToScanList(name); }
    std::optional<ScanReport> RemoveFromScanList(const std::string& name) { return dataSet_.RemoveFromScanList(name); }
    // The data set was loaded anew: scanning is stopped, and an automatic
    // data set starts at the next tick.
    void DataSetLoaded();
    // The list changed while scanning runs (its data set was read again):
    // the exec events are watched for the names it now holds, and passes
    // come at its frequency.
    void ScanListChanged();

    bool Active() const { return active_; }
    // A pass was asked for and has not ended.
    bool PassRunning() const { return passRunning_; }
    bool AutoStartPending() const { return autoStartPending_; }
    int ElapsedTicks() const { return elapsedTicks_; }
    // Ticks a pass waits for: the frequency, or more while passes are spaced out.
    int PassInterval() const { return interval_; }
    int TotalKilled() const { return totalKilled_; }
    // Kills begun by a pass or at exec that have not ended yet.
    std::size_t KillsUnderway() const { return run_.beingKilled.size(); }
    bool InstantRunning() const { return instant_ != nullptr && instant_->Running(); }
    bool DenialRunning() const { return denial_ != nullptr && denial_->Running(); }

    // One tick of the clock (a second, as the window's timer gives it).
    void OnScanTick();
    // No-ops when scanning already runs, or does not.
    void StartScan();
    void StopScan();

    // The pass StartPass asked for; null when scanning stopped meanwhile.
    std::unique_ptr<ScanPass> BeginPass();
    // Ends it once its kills have ended: reports what came back and the
    // summary. True when something was killed (a list shows a new snapshot).
    bool EndPass(ScanPass& pass);
    // BeginPass, its kills (each outcome to onOutcome and KillOutcomeSeen)
    // and EndPass in one call.
    bool RunPass(const KillOutcomeCallback& onOutcome);
    // The outcome of a kill begun by a pass or at exec, on the thread the
    // session runs on: a listed program stopped is told to the desktop.
    void KillOutcomeSeen(const KillOutcome& outcome);
    // A pass has ended after killing (trying to kill) killed processes in
    // the given seconds. True when the list should be refilled.
    bool PassFinished(int killed, double seconds);

    // What the exec events brought, on the thread the session runs on: the
    // matches are killed at once and counted, lost events bring a pass at
    // once (or right after the pass that runs), and events that can no
    // longer be read leave the passes alone.
    void OnInstantBatch(const InstantBatch& batch, std::chrono::steady_clock::duration now);

private:
    void StartInstant();
    void StopInstant();
    // Marks the listed files (again, when the list changed), or none when
    // the setting is off.
    void BeginDenial(bool listChanged);
    void ReportAll(const std::vector<ScanReport>& reports);
    void KillMatches(const std::vector<InstantMatch>& matches, std::chrono::steady_clock::duration now);
    // A pass now, or right after the one that runs.
    void PassNow();
    void ShowPosition();

    ProcessEngine& engine_;
    ScanKillEngine& dataSet_;
    ScanEffects& effects_;
    bool spaceOut_;
    std::unique_ptr<InstantScanKill> instant_;
    std::unique_ptr<StartDenial> denial_;
    std::unique_ptr<ScanKillNotices> notices_;
    PassNames names_;
    ScanRunState run_;

    bool active_ = false;
    bool autoStartPending_ = false;
    bool passRunning_ = false;
    int elapsedTicks_ = 0;  // ticks since the last pass
    int interval_ = 0;      // ticks a pass waits for (see PassInterval)
    int totalKilled_ = 0;   // counted by passes and at exec since the last StartScan
    int statusTicks_ = 0;
    bool passAgain_ = false;   // events were lost while a pass ran
    bool lostSincePass_ = false;  // events were lost since the last pass ended
};

}  // namespace qr
