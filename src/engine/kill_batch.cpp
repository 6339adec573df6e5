#include "engine/kill_batch.h"

#include "engine/critical_process.h"
#include "engine/kill_outcome_text.h"
#include "engine/process_engine.h"

namespace qr {

KillBatch::KillBatch(ProcessEngine& engine, const std::vector<KillTarget>& targets, KillOutcomeCallback onOutcome)
    : platform_(engine.platform()), onOutcome_(std::move(onOutcome)) {
    items_.reserve(targets.size());
    for (const KillTarget& target : targets) {
        Item item;
        item.target = target;
        // Copied: a question on screen may let a refresh refill the table.
        if (!target.name.empty() && target.startTime != 0) {
            item.listed = true;
            item.listedStartTime = target.startTime;
            item.name = target.name;
            item.path = target.path;
        } else if (const int listed = engine.FindEntry(target.processId); listed >= 0) {
            const ProcessEntry& entry = engine.table()[listed];
            item.listed = true;
            item.listedStartTime = entry.startTime;
            item.name = entry.name;
            item.path = entry.path;
        }
        item.startTime = target.startTime != 0 ? target.startTime : item.listedStartTime;
        items_.push_back(std::move(item));
    }
}

void KillBatch::ConfirmCriticalFirst(KillConfirmation* confirmation) {
    if (confirmation == nullptr || !platform_.asksCriticalBeforeClose()) return;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        Item& item = items_[i];
        const std::uint32_t id = item.target.processId;
        // Never signalled anyway: nothing to ask.
        if (item.outcome || id == platform_.ownProcessId()) continue;
        if (!IsCriticalTarget(platform_, id, item.name)) continue;
        const ConfirmResult answer =
            confirmation->ConfirmKillCritical(static_cast<std::int32_t>(id), item.name, item.path);
        if (answer == ConfirmResult::Ok)
            item.criticalConfirmed = true;
        else
            Settle(i, Made(item, KillOutcomeKind::Declined));
    }
}

void KillBatch::RequestClose() {
    std::vector<platform::ProcessHandle*> asked;
    asked.reserve(items_.size());
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].outcome) continue;  // kept by the user's answer
        Open(i);
        if (items_[i].handle) asked.push_back(items_[i].handle.get());
    }
    if (!asked.empty()) platform_.requestCloseAll(asked);
    // An unlisted process is asked to close, but there is nothing to wait with.
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (!items_[i].handle || items_[i].listed) continue;
        Settle(i, Made(items_[i], KillOutcomeKind::UnableToRetrieve));
        items_[i].handle.reset();
    }
}

void KillBatch::Open(std::size_t index) {
    Item& item = items_[index];
    item.start = platform_.monotonicNow();
    const std::uint32_t id = item.target.processId;
    if (id == platform_.ownProcessId()) {
        KillOutcome outcome = Made(item, KillOutcomeKind::UnableToKill);
        outcome.reason = kOwnProcessReason;
        Settle(index, std::move(outcome));
        return;
    }
    auto opened = platform_.OpenProcessWithDebugPrivilege(id, platform::ProcessAccess::Kill);
    if (!opened) {
        platform_.requestWindowsClose(id);  // asked to close all the same, without waiting
        Settle(index, Failed(item, KillOutcomeKind::UnableToKill, opened.error()));
        return;
    }
    // The handle names the process running now. When its start time is not
    // the one listed, the id was reused: the listed process is gone and the
    // newcomer must not be touched.
    const std::uint64_t running = (*opened)->startTime();
    const std::uint64_t expected = item.target.startTime != 0 ? item.target.startTime : item.listedStartTime;
    if (item.startTime == 0) item.startTime = running;
    if (expected != 0 && expected != running) {
        Settle(index, Failed(item, KillOutcomeKind::UnableToKill, platform_.processGoneError()));
        return;
    }
    // A table entry of another instance of this id tells nothing about it.
    if (item.listed && item.listedStartTime != running) {
        item.listed = false;
        item.name.clear();
        item.path.clear();
    }
    item.handle = std::move(*opened);
}

void KillBatch::WaitForExit() {
    std::vector<platform::ProcessHandle*> waited;
    std::vector<std::size_t> indexOf;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].outcome || !items_[i].handle) continue;
        waited.push_back(items_[i].handle.get());
        indexOf.push_back(i);
    }
    if (waited.empty()) return;
    const auto closed = [&](std::size_t n) {
        const std::size_t i = indexOf[n];
        if (items_[i].outcome) return;
        KillOutcome outcome = Made(items_[i], KillOutcomeKind::Closed);
        outcome.durationMs = MillisecondsSinceStart(items_[i]);
        Settle(i, std::move(outcome));
    };
    const std::vector<bool> exited =
        platform_.waitForAllExit(waited, std::chrono::milliseconds(kKillGraceMilliseconds), closed);
    // Each exit is normally told as it is seen; one that was not is still closed.
    for (std::size_t n = 0; n < exited.size() && n < waited.size(); ++n)
        if (exited[n]) closed(n);
    // Closed only now: the wait holds on to every handle until it returns.
    for (std::size_t i : indexOf)
        if (items_[i].outcome) items_[i].handle.reset();
}

void KillBatch::TerminateSurvivors(KillConfirmation* confirmation) {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].outcome) continue;
        TerminateOne(i, confirmation);
        items_[i].handle.reset();
    }
}

void KillBatch::TerminateOne(std::size_t index, KillConfirmation* confirmation) {
    Item& item = items_[index];
    platform::ProcessHandle& handle = *item.handle;
    // Earlier questions may have taken a while: one that has closed since
    // is reported as closed, and never terminated or asked about.
    if (handle.waitForExit(std::chrono::milliseconds(0)) == platform::WaitOutcome::Exited) {
        KillOutcome outcome = Made(item, KillOutcomeKind::Closed);
        outcome.durationMs = MillisecondsSinceStart(item);
        Settle(index, std::move(outcome));
        return;
    }
    // Terminated with the process's own exit code.
    auto code = handle.exitCode();
    const std::uint32_t exitCode = code ? *code : platform::kStillActive;
    if (!Confirmed(item, confirmation)) {
        Settle(index, Made(item, KillOutcomeKind::Declined));
        return;
    }
    const platform::Status terminated = handle.terminate(exitCode);
    if (!terminated) {
        Settle(index, Failed(item, KillOutcomeKind::NotKilled, terminated.error));
        return;
    }
    KillOutcome outcome = Made(item, KillOutcomeKind::Terminated);
    outcome.durationMs = MillisecondsSinceStart(item);
    Settle(index, std::move(outcome));
}

bool KillBatch::Confirmed(const Item& item, KillConfirmation* confirmation) {
    // Asked already, before its close request: one question per process.
    if (confirmation == nullptr || item.criticalConfirmed) return true;
    const auto id = static_cast<std::int32_t>(item.target.processId);
    const ConfirmResult answer = IsCriticalTarget(platform_, item.target.processId, item.name)
                                     ? confirmation->ConfirmKillCritical(id, item.name, item.path)
                                     : confirmation->ConfirmTerminate(id, item.name, item.path);
    return answer == ConfirmResult::Ok;
}

KillOutcome KillBatch::Made(const Item& item, KillOutcomeKind kind) const {
    KillOutcome outcome;
    outcome.kind = kind;
    outcome.processId = item.target.processId;
    outcome.startTime = item.startTime;
    outcome.name = item.name;
    return outcome;
}

KillOutcome KillBatch::Failed(const Item& item, KillOutcomeKind kind, platform::ErrorCode error) const {
    KillOutcome outcome = Made(item, kind);
    outcome.error = error;
    outcome.reason = platform_.errorText(error);
    return outcome;
}

int KillBatch::MillisecondsSinceStart(const Item& item) const {
    return KillDurationMilliseconds(platform_.monotonicNow() - item.start);
}

void KillBatch::Settle(std::size_t index, KillOutcome outcome) {
    items_[index].outcome = std::move(outcome);
    for (; delivered_ < items_.size() && items_[delivered_].outcome; ++delivered_)
        if (onOutcome_) onOutcome_(*items_[delivered_].outcome);
}

std::vector<KillOutcome> KillBatch::Outcomes() const {
    std::vector<KillOutcome> outcomes;
    outcomes.reserve(items_.size());
    for (const Item& item : items_)
        if (item.outcome) outcomes.push_back(*item.outcome);
    return outcomes;
}

}  // namespace qr
