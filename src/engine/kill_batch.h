#pragma once
// One kill of many processes with one grace period: every close request
// first, then one wait for all of them together, then the survivors are
// terminated (after the user's answer, where one is asked) in the order
// they were given. Outcomes come per process, in that order, each with its
// own duration.
//
// The steps are separate so that a window can run the wait beside its
// user-interface thread: the constructor and RequestClose read the engine's
// table and run where it is refilled; WaitForExit touches only the opened
// processes and may run on another thread, as long as nothing else uses the
// batch meanwhile; TerminateSurvivors runs where the questions are asked.

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/kill_outcome.h"
#include "report/reporting.h"
#include "platform/process_control.h"
#include "platform/processes.h"
#include "platform/system_facts.h"

namespace qr {

class ProcessEngine;

// The reason given when the program is asked to kill its own process.
inline constexpr const char* kOwnProcessReason = "Velmor Quietreaper does not kill its own process";

class KillBatch {
public:
    // Looks every target up in the engine's table and copies its name and
    // path; a target that brings its own name and path is taken as it is. onOutcome is called with each outcome once it and all before it
    // are known, on the thread of the step that settled it.
    KillBatch(ProcessEngine& engine, const std::vector<KillTarget>& targets, KillOutcomeCallback onOutcome = {});
    KillBatch(const KillBatch&) = delete;
    KillBatch& operator=(const KillBatch&) = delete;

    // Where the platform wants the critical question before the close
    // request, asks it (when confirmation is given) for every critical
    // target; one the user keeps is settled as declined and never signalled.
    // Runs where the questions are asked, before RequestClose.
    void ConfirmCriticalFirst(KillConfirmation* confirmation);
    // Opens every target and asks all opened ones to close, with one close
    // request for the whole batch. Never waits for them.
    void RequestClose();
    // One wait of at most the grace period for every listed process that was
    // asked to close.
    void WaitForExit();
    // Each process still running, in the given order: asks confirmation
    // (when given; null asks nobody) and terminates it.
    void TerminateSurvivors(KillConfirmation* confirmation);

    // Every outcome in the given order; complete after TerminateSurvivors.
    std::vector<KillOutcome> Outcomes() const;

private:
    struct Item {
        KillTarget target;
        std::chrono::steady_clock::duration start{};  // the clock when its kill began
        bool listed = false;
        std::uint64_t listedStartTime = 0;
        std::uint64_t startTime = 0;  // of the instance meant, once known
        std::string name, path;
        bool criticalConfirmed = false;  // the critical question was answered yes before the close
        platform::ControlledProcess* member = nullptr;  // in batch_ while it is open
        std::optional<KillOutcome> outcome;
    };

    void Open(std::size_t index);
    void TerminateOne(std::size_t index, KillConfirmation* confirmation);
    bool Confirmed(const Item& item, KillConfirmation* confirmation);
    KillOutcome Made(const Item& item, KillOutcomeKind kind) const;
    KillOutcome Failed(const Item& item, KillOutcomeKind kind, const platform::ProcessError& error) const;
    void Release(Item& item);
    int MillisecondsSinceStart(const Item& item) const;
    // Stores an outcome and hands on what is in order.
    void Settle(std::size_t index, KillOutcome outcome);

    platform::Processes& processes_;
    platform::SystemFacts& facts_;
    std::unique_ptr<platform::ProcessBatch> batch_;
    platform::ProcessControl& control_;
    KillOutcomeCallback onOutcome_;
    std::vector<Item> items_;
    std::size_t delivered_ = 0;
};

}  // namespace qr
