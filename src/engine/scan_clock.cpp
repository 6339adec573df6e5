#include "engine/scan_clock.h"

#include <utility>

#include "engine/instant_scan_kill.h"
#include "engine/scan_kill_texts.h"
#include "engine/start_denial.h"

namespace qr {

void ScanClock::OnScanTick() {
    if (engine_.autoStartPending) {
        engine_.autoStartPending = false;
        StartScan();
    }
    if (engine_.scanActive && !engine_.scanInProgress) {
        engine_.elapsedTicks += 1;
        effects_.SetNextScanPosition(engine_.elapsedTicks);
        if (engine_.elapsedTicks > engine_.frequency) {
            engine_.scanInProgress = true;
            effects_.StartPass();
        }
    } else {
        effects_.SetNextScanPosition(engine_.elapsedTicks);
    }
    statusTicks += 1;
    if (statusTicks > statusInterval) {
        effects_.Report({KilledSoFarText(totalKilled), false});
        statusTicks = 0;
    }
}

void ScanClock::StartScan() {
    engine_.respawns.Clear();
    engine_.scanActive = true;
    engine_.scanInProgress = false;
    totalKilled = 0;
    statusTicks = 0;
    effects_.ShowNextScan(true, engine_.frequency);
    effects_.SetNextScanPosition(0);
    effects_.Report({kScanStartText, true});
    StartInstant();
    BeginDenial(false);
}

void ScanClock::BeginDenial(bool listChanged) {
    if (denial_ == nullptr) return;
    if (!engine_.denyAtStart) return denial_->Stop();
    const auto& names = engine_.scanKillList.names();
    if (listChanged) return ReportAll(denial_->ListChanged(names));
    // A denied exec counts as a kill: the program never ran.
    ReportAll(denial_->Start(names, [this](const ScanReport& line) {
        if (!engine_.scanActive) return;
        totalKilled += 1;
        effects_.Report(line);
    }));
}

void ScanClock::ReportAll(const std::vector<ScanReport>& reports) {
    for (const ScanReport& report : reports) effects_.Report(report);
}

void ScanClock::StartInstant() {
    // An empty list has nothing to kill at exec time.
    if (instant_ == nullptr || !engine_.instantScanKill || engine_.scanKillList.count() == 0) return;
    const auto unavailable = instant_->Start(
        engine_.scanKillList.names(),
        [this](const InstantBatch& batch, std::chrono::steady_clock::duration now) { OnInstantBatch(batch, now); });
    if (unavailable) effects_.Report({InstantUnavailableText(*unavailable), false});
}

void ScanClock::ScanListChanged() {
    if (!engine_.scanActive) return;
    if (instant_ != nullptr) instant_->Stop();
    StartInstant();
    BeginDenial(true);
}

void ScanClock::StopScan() {
    if (instant_ != nullptr) instant_->Stop();
    if (denial_ != nullptr) denial_->Stop();
    engine_.scanActive = false;
    effects_.ShowNextScan(false, engine_.frequency);
    effects_.RefreshSoon();
    effects_.Report({kScanEndText, true});
}

bool ScanClock::PassFinished(int killed, double seconds) {
    effects_.Report({PassSummaryText(killed, seconds), false});
    engine_.scanInProgress = false;
    // Events lost while this pass ran may be of programs started after its
    // snapshot: the tick that follows a pass at once starts another.
    engine_.elapsedTicks = passAgain_ ? engine_.frequency : 0;
    passAgain_ = false;
    for (const auto& [name, path] : std::exchange(engine_.killedExecutables, {}))
        if (denial_ != nullptr) denial_->Seen(name, path);
    if (killed <= 0) return false;
    totalKilled += killed;
    return true;
}

void ScanClock::OnInstantBatch(const InstantBatch& batch, std::chrono::steady_clock::duration now) {
    if (!engine_.scanActive) return;
    KillMatches(batch.matches, now);
    if (batch.overrun) PassNow();
    if (batch.failure) {
        if (instant_ != nullptr) instant_->Stop();
        effects_.Report({InstantEndedText(batch.failureReason), false});
    }
}

void ScanClock::KillMatches(const std::vector<InstantMatch>& matches, std::chrono::steady_clock::duration now) {
    std::vector<KillTarget> targets;
    for (const InstantMatch& match : matches) {
        // A process a pass is killing now (or that execs twice) is killed once.
        if (!engine_.beingKilled.insert({match.processId, match.startTime}).second) continue;
        SeenProcess seen{match.name, match.processId, match.startTime, match.parentName, match.parentId};
        if (auto restarted = engine_.respawns.Seen(seen, now)) effects_.Report({*restarted, true});
        engine_.respawns.Killed(match.name, match.processId, match.startTime, now);
        targets.push_back({match.processId, match.startTime, match.name, match.path});
        if (denial_ != nullptr) denial_->Seen(match.name, match.path);
    }
    if (targets.empty()) return;
    totalKilled += static_cast<int>(targets.size());
    effects_.KillInstantly(targets, [this, targets] {
        for (const KillTarget& target : targets) engine_.beingKilled.erase({target.processId, target.startTime});
    });
}

void ScanClock::PassNow() {
    if (!engine_.scanActive) return;
    if (engine_.scanInProgress) {
        passAgain_ = true;
        return;
    }
    engine_.scanInProgress = true;
    effects_.StartPass();
}

}  // namespace qr
