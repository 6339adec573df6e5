#include "engine/scan_session.h"

#include <algorithm>

#include "engine/process_engine.h"
#include "engine/scan_kill_texts.h"

namespace qr {

ScanSession::ScanSession(ProcessEngine& engine, ScanKillEngine& dataSet, ScanEffects& effects,
                         ScanSessionOptions options)
    : engine_(engine),
      dataSet_(dataSet),
      effects_(effects),
      spaceOut_(options.spaceOutPasses),
      instant_(options.post ? std::make_unique<InstantScanKill>(engine, std::move(options.post)) : nullptr),
      denial_(options.denial ? std::make_unique<StartDenial>(std::move(*options.denial)) : nullptr),
      notices_(options.notices ? std::make_unique<ScanKillNotices>(
                                     std::move(options.notices->wanted),
                                     [&engine] { return engine.facts().monotonicNow(); },
                                     std::move(options.notices->show))
                               : nullptr),
      names_(engine),
      interval_(dataSet.frequency) {}

ScanSession::~ScanSession() {
    StopInstant();
    if (denial_ != nullptr) denial_->Stop();
}

void ScanSession::DataSetLoaded() {
    active_ = false;
    autoStartPending_ = dataSet_.startupType == 1;
    elapsedTicks_ = 0;
    passRunning_ = false;
    interval_ = dataSet_.frequency;
}

void ScanSession::OnScanTick() {
    if (autoStartPending_) {
        autoStartPending_ = false;
        StartScan();
    }
    if (active_ && !passRunning_) {
        elapsedTicks_ += 1;
        ShowPosition();
        if (elapsedTicks_ > interval_) {
            passRunning_ = true;
            effects_.StartPass();
        }
    } else {
        ShowPosition();
    }
    if (active_ && notices_ != nullptr) notices_->Tick();
    statusTicks_ += 1;
    if (statusTicks_ > statusInterval) {
        effects_.Report({KilledSoFarText(totalKilled_), false});
        statusTicks_ = 0;
    }
}

void ScanSession::ShowPosition() {
    // The bar's range is the frequency: a spaced-out wait fills it as slowly.
    if (interval_ <= dataSet_.frequency || interval_ <= 0) {
        effects_.SetNextScanPosition(elapsedTicks_);
        return;
    }
    const long long scaled = static_cast<long long>(elapsedTicks_) * dataSet_.frequency / interval_;
    effects_.SetNextScanPosition(static_cast<int>(scaled));
}

void ScanSession::StartScan() {
    if (active_) return;
    run_.respawns.Clear();
    active_ = true;
    passRunning_ = false;
    totalKilled_ = 0;
    statusTicks_ = 0;
    interval_ = dataSet_.frequency;
    lostSincePass_ = false;
    effects_.ShowNextScan(true, dataSet_.frequency);
    effects_.SetNextScanPosition(0);
    effects_.Report({kScanStartText, true});
    if (notices_ != nullptr) notices_->Start();
    StartInstant();
    BeginDenial(false);
}

void ScanSession::BeginDenial(bool listChanged) {
    if (denial_ == nullptr) return;
    if (!dataSet_.denyAtStart) return denial_->Stop();
    const auto& names = dataSet_.scanKillList.names();
    if (listChanged) return ReportAll(denial_->ListChanged(names));
    // A denied exec counts as a kill: the program never ran.
    ReportAll(denial_->Start(names, [this](const ScanReport& line, const std::string& name) {
        if (!active_) return;
        totalKilled_ += 1;
        effects_.Report(line);
        if (notices_ != nullptr) notices_->Stopped(name);
    }));
}

void ScanSession::ReportAll(const std::vector<ScanReport>& reports) {
    for (const ScanReport& report : reports) effects_.Report(report);
}

void ScanSession::StartInstant() {
    // An empty list has nothing to kill at exec time.
    if (instant_ == nullptr || !dataSet_.instantScanKill || dataSet_.scanKillList.count() == 0) return;
    const auto unavailable = instant_->Start(
        dataSet_.scanKillList.names(),
        [this](const InstantBatch& batch, std::chrono::steady_clock::duration now) { OnInstantBatch(batch, now); });
    if (unavailable) effects_.Report({InstantUnavailableText(*unavailable), false});
}

void ScanSession::StopInstant() {
    if (instant_ != nullptr) instant_->Stop();
}

void ScanSession::ScanListChanged() {
    if (!active_) return;
    interval_ = dataSet_.frequency;
    StopInstant();
    StartInstant();
    BeginDenial(true);
}

void ScanSession::StopScan() {
    if (!active_) return;
    StopInstant();
    if (denial_ != nullptr) denial_->Stop();
    // What is left untold is told now.
    if (notices_ != nullptr) notices_->Stop();
    active_ = false;
    effects_.ShowNextScan(false, dataSet_.frequency);
    effects_.RefreshSoon();
    effects_.Report({kScanEndText, true});
}

std::unique_ptr<ScanPass> ScanSession::BeginPass() {
    return std::make_unique<ScanPass>(engine_, names_, dataSet_, run_);
}

bool ScanSession::EndPass(ScanPass& pass) {
    const ScanPassResult result = pass.Finish();
    for (const std::string& restart : result.restarts) effects_.Report({restart, true});
    // What the pass killed is marked too, wherever its file lies.
    if (denial_ != nullptr)
        for (const KillTarget& target : pass.targets()) denial_->Seen(target.name, target.path);
    return PassFinished(result.killed, result.seconds);
}

bool ScanSession::RunPass(const KillOutcomeCallback& onOutcome) {
    const std::unique_ptr<ScanPass> pass = BeginPass();
    if (!pass->targets().empty())
        engine_.KillProcesses(pass->targets(), nullptr, [this, &onOutcome](const KillOutcome& outcome) {
            KillOutcomeSeen(outcome);
            if (onOutcome) onOutcome(outcome);
        });
    return EndPass(*pass);
}

void ScanSession::KillOutcomeSeen(const KillOutcome& outcome) {
    if (notices_ != nullptr) notices_->Outcome(outcome);
}

bool ScanSession::PassFinished(int killed, double seconds) {
    effects_.Report({PassSummaryText(killed, seconds), false});
    passRunning_ = false;
    // Between passes that find nothing the exec events alone catch a
    // listed start, as long as none is lost: the wait doubles, up to ten
    // times the frequency. Anything else brings the frequency back.
    const int frequency = dataSet_.frequency;
    if (spaceOut_ && killed <= 0 && !lostSincePass_ && !passAgain_ && InstantRunning())
        interval_ = static_cast<int>(std::min<long long>(2LL * std::max(interval_, 1), 1LL * frequency * maxSpacing));
    else
        interval_ = frequency;
    lostSincePass_ = false;
    // Events lost while this pass ran may be of programs started after its
    // snapshot: the tick that follows a pass at once starts another.
    elapsedTicks_ = passAgain_ ? interval_ : 0;
    passAgain_ = false;
    if (killed <= 0) return false;
    totalKilled_ += killed;
    return true;
}

void ScanSession::OnInstantBatch(const InstantBatch& batch, std::chrono::steady_clock::duration now) {
    if (!active_) return;
    KillMatches(batch.matches, now);
    if (batch.overrun) {
        interval_ = dataSet_.frequency;
        lostSincePass_ = true;
        PassNow();
    }
    if (batch.failure) {
        StopInstant();
        interval_ = dataSet_.frequency;
        effects_.Report({InstantEndedText(batch.failure->text), false});
    }
}

void ScanSession::KillMatches(const std::vector<InstantMatch>& matches, std::chrono::steady_clock::duration now) {
    std::vector<KillTarget> targets;
    for (const InstantMatch& match : matches) {
        // A process a pass is killing now (or that execs twice) is killed once.
        if (!run_.beingKilled.insert({match.processId, match.startTime}).second) continue;
        SeenProcess seen{match.name, match.processId, match.startTime, match.parentName, match.parentId};
        if (auto restarted = run_.respawns.Seen(seen, now)) effects_.Report({*restarted, true});
        run_.respawns.Killed(match.name, match.processId, match.startTime, now);
        targets.push_back({match.processId, match.startTime, match.name, match.path});
        if (denial_ != nullptr) denial_->Seen(match.name, match.path);
    }
    if (targets.empty()) return;
    totalKilled_ += static_cast<int>(targets.size());
    effects_.KillInstantly(targets, [this, targets] {
        for (const KillTarget& target : targets) run_.beingKilled.erase({target.processId, target.startTime});
    });
}

void ScanSession::PassNow() {
    if (!active_) return;
    if (passRunning_) {
        passAgain_ = true;
        return;
    }
    passRunning_ = true;
    effects_.StartPass();
}

}  // namespace qr
