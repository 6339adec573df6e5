#pragma once
// The kills of the processes scanning found at their exec: each runs beside
// any other kill (these processes are not in the table, so nothing a
// question on screen could let change is read), and is let go when it ends.

#include <functional>
#include <list>
#include <memory>
#include <vector>

#include "engine/kill_outcome.h"
#include "view/background_kill.h"

namespace qr {

class ProcessEngine;

class InstantKills {
public:
    InstantKills(ProcessEngine& engine, BackgroundKill::Post post, KillOutcomeCallback onOutcome);
    ~InstantKills();

    // Kills the targets without asking; ended is called, on this thread,
    // once the kill is let go.
    void Start(const std::vector<KillTarget>& targets, std::function<void()> ended);
    bool Empty() const { return kills_.empty(); }
    // Ends every wait; what the kills posted is dropped.
    void Clear() { kills_.clear(); }

private:
    ProcessEngine& engine_;
    BackgroundKill::Post post_;
    KillOutcomeCallback onOutcome_;
    std::list<std::unique_ptr<BackgroundKill>> kills_;
};

}  // namespace qr
