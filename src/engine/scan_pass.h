#pragma once
// One scan-and-kill pass: the running processes' names, the processes of
// the listed names, all of them killed as one batch without confirmation.
// Only the matches are opened; the process table (what a list shows) is
// left alone. The steps are separate so that a window can run the kill
// beside its user-interface thread; a scan session starts and ends it.

#include <chrono>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/kill_outcome.h"
#include "engine/respawn_watch.h"

namespace qr {

class PassNames;
class ProcessEngine;
class ScanKillEngine;

struct ScanPassResult {
    int killed = 0;        // the matches the pass tried to kill, whatever each kill's outcome
    double seconds = 0.0;  // names read plus kills
    // "Process %s (Id: %d) Restarted by %s (Id: %d)" for each process of a
    // name scanning killed that came back, the first time for its parent.
    std::vector<std::string> restarts;
};

// What a scan run keeps between its passes and its kills at exec.
struct ScanRunState {
    // What scanning killed in this run, to tell a process that came back.
    RespawnWatch respawns;
    // The instances (id, start time) whose kill by a pass or at their exec
    // has begun and not ended, so that the other never kills them again.
    std::set<std::pair<std::uint32_t, std::uint64_t>> beingKilled;
};

class ScanPass {
public:
    // Starts the clock and reads the names; the targets are the matches in
    // list order, each opened and named with the start time it has then,
    // so that a process that exits meanwhile is never mistaken for a later
    // one of the same id. A match of a name killed shortly before is noted
    // as having come back. A match whose kill has begun at its exec is left
    // to that kill.
    ScanPass(ProcessEngine& engine, PassNames& names, const ScanKillEngine& dataSet, ScanRunState& run);

    const std::vector<KillTarget>& targets() const { return targets_; }

    // Once the kills have ended: stops the clock, records the kills and,
    // when there were any, reads the names again, in which a process
    // relaunched at once shows.
    ScanPassResult Finish();

private:
    using Time = std::chrono::steady_clock::duration;
    void NoteIfRestarted(const KillTarget& process, std::uint32_t parentId, Time now);

    ProcessEngine& engine_;
    PassNames& names_;
    ScanRunState& run_;
    Time start_;
    std::vector<KillTarget> targets_;
    std::vector<std::string> restarts_;
};

}  // namespace qr
