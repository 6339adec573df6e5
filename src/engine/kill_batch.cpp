#include "engine/kill_batch.h"

#include "engine/critical_process.h"
#include "engine/kill_outcome_text.h"
#include "engine/process_engine.h"
#include "platform/process_suspension.h"

namespace qr {

KillBatch::KillBatch(ProcessEngine& engine, const std::vector<KillTarget>& targets, KillOutcomeCallback onOutcome)
    : processes_(engine.processes()),
      facts_(engine.facts()),
      batch_(engine.control().newBatch()),
      control_(engine.control()),
      onOutcome_(std::move(onOutcome)) {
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
    if (confirmation == nullptr || !facts_.asksCriticalBeforeClose()) return;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        Item& item = items_[i];
        const std::uint32_t id = item.target.processId;
        // Never signalled anyway: nothing to ask.
        if (item.outcome || id == processes_.ownProcessId()) continue;
        if (!IsCriticalTarget(facts_, id, item.name)) continue;
        const ConfirmResult answer =
            confirmation->ConfirmKillCritical(static_cast<std::int32_t>(id), item.name, item.path);
        if (answer == ConfirmResult::Ok)
            item.criticalConfirmed = true;
        else
            Settle(i, Made(item, KillOutcomeKind::Declined));
    }
}

void KillBatch::RequestClose() {
    bool anyOpened = false;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].outcome) continue;  // kept by the user's answer
        Open(i);
        anyOpened = anyOpened || items_[i].member != nullptr;
    }
    if (anyOpened) batch_->requestCloseAll();
    // An unlisted process is asked to close, but there is nothing to wait with.
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].member == nullptr || items_[i].listed) continue;
        Settle(i, Made(items_[i], KillOutcomeKind::UnableToRetrieve));
        Release(items_[i]);
    }
}

void KillBatch::Open(std::size_t index) {
    Item& item = items_[index];
    item.start = facts_.monotonicNow();
    const std::uint32_t id = item.target.processId;
    if (id == processes_.ownProcessId()) {
        KillOutcome outcome = Made(item, KillOutcomeKind::UnableToKill);
        outcome.reason = kOwnProcessReason;
        Settle(index, std::move(outcome));
        return;
    }
    // The batch opens the process running now. When its start time is not
    // the one listed, the id was reused: the listed process is gone (and
    // told so) and the newcomer is not touched.
    const std::uint64_t expected = item.target.startTime != 0 ? item.target.startTime : item.listedStartTime;
    auto opened = batch_->add(id, expected);
    if (!opened) {
        // Asked to close all the same, without waiting; never a newcomer's windows.
        if (expected == 0 || opened.error().kind != platform::ProcessFailure::Gone) control_.requestWindowsClose(id);
        Settle(index, Failed(item, KillOutcomeKind::UnableToKill, opened.error()));
        return;
    }
    const std::uint64_t running = (*opened)->startTime();
    if (item.startTime == 0) item.startTime = running;
    // A table entry of another instance of this id tells nothing about it.
    if (item.listed && item.listedStartTime != running) {
        item.listed = false;
        item.name.clear();
        item.path.clear();
    }
    item.member = *opened;
    // A stopped process never sees its close request: it goes on first, so
    // that it can close. Where the system does not show the state, resuming
    // one that runs changes nothing.
    if (platform::IsProcessSuspended(id).value_or(true)) static_cast<void>(platform::ResumeProcess(id, running));
}

void KillBatch::Release(Item& item) {
    if (item.member == nullptr) return;
    batch_->release(item.member);
    item.member = nullptr;
}

void KillBatch::WaitForExit() {
    // The batch waits for its open members, which are the items without an
    // outcome yet, in the order given.
    std::vector<std::size_t> indexOf;
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].member != nullptr) indexOf.push_back(i);
    if (indexOf.empty()) return;
    const auto closed = [&](std::size_t n) {
        const std::size_t i = indexOf[n];
        if (items_[i].outcome) return;
        KillOutcome outcome = Made(items_[i], KillOutcomeKind::Closed);
        outcome.durationMs = MillisecondsSinceStart(items_[i]);
        Settle(i, std::move(outcome));
    };
    const std::vector<bool> exited =
        batch_->waitForAllExit(std::chrono::milliseconds(kKillGraceMilliseconds), closed);
    // Each exit is normally told as it is seen; one that was not is still closed.
    for (std::size_t n = 0; n < exited.size() && n < indexOf.size(); ++n)
        if (exited[n]) closed(n);
    // Closed only now: the wait holds on to every member until it returns.
    for (std::size_t i : indexOf)
        if (items_[i].outcome) Release(items_[i]);
}

void KillBatch::TerminateSurvivors(KillConfirmation* confirmation) {
    std::vector<std::size_t> terminated;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].outcome) continue;
        TerminateOne(i, confirmation);
        if (items_[i].outcome && items_[i].outcome->kind == KillOutcomeKind::Terminated) terminated.push_back(i);
        else Release(items_[i]);
    }
    if (terminated.empty()) return;
    // Termination only starts the end: a loaded machine may take a moment to
    // tear a process down, and a refresh right after the kill would still
    // list it. The batch waits, within a bound, for the terminated ones.
    static_cast<void>(batch_->waitForAllExit(std::chrono::milliseconds(kTerminatedEndMilliseconds)));
    for (std::size_t i : terminated) Release(items_[i]);
}

void KillBatch::TerminateOne(std::size_t index, KillConfirmation* confirmation) {
    Item& item = items_[index];
    platform::ControlledProcess& process = *item.member;
    // Earlier questions may have taken a while: one that has closed since
    // is reported as closed, and never terminated or asked about.
    if (process.waitForExit(std::chrono::milliseconds(0)) == platform::WaitOutcome::Exited) {
        KillOutcome outcome = Made(item, KillOutcomeKind::Closed);
        outcome.durationMs = MillisecondsSinceStart(item);
        Settle(index, std::move(outcome));
        return;
    }
    if (!Confirmed(item, confirmation)) {
        Settle(index, Made(item, KillOutcomeKind::Declined));
        return;
    }
    const platform::ProcessStatus terminated = process.terminate();
    if (!terminated) {
        Settle(index, Failed(item, KillOutcomeKind::NotKilled, *terminated.error));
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
    const ConfirmResult answer = IsCriticalTarget(facts_, item.target.processId, item.name)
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

KillOutcome KillBatch::Failed(const Item& item, KillOutcomeKind kind, const platform::ProcessError& error) const {
    KillOutcome outcome = Made(item, kind);
    outcome.error = error.code;
    outcome.reason = error.text;
    return outcome;
}

int KillBatch::MillisecondsSinceStart(const Item& item) const {
    return KillDurationMilliseconds(facts_.monotonicNow() - item.start);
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
