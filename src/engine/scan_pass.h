#pragma once
// One scan-and-kill pass: a quick snapshot, the processes of the listed
// names, all of them killed as one batch without confirmation, then a full
// snapshot so that the table shows what survived. The steps are separate
// so that a window can run the kill beside its user-interface thread; the
// headless scan and the tests run them in one call with RunScanPass.

#include <chrono>
#include <string>
#include <vector>

#include "engine/kill_outcome.h"

namespace qr {

class ProcessEngine;
class ScanKillEngine;
struct ProcessEntry;

struct ScanPassResult {
    int killed = 0;        // the matches the pass tried to kill, whatever each kill's outcome
    double seconds = 0.0;  // quick snapshot plus kills
    // "Process %s (Id: %d) Restarted by %s (Id: %d)" for each process of a
    // name scanning killed that came back, the first time for its parent.
    std::vector<std::string> restarts;
};

class ScanPass {
public:
    // Starts the clock and takes the quick snapshot; the targets are the
    // matches in list order, each named with the start time it was listed
    // with, so that a process that exits meanwhile is never mistaken for
    // a later one of the same id.
    // A match of a name killed shortly before is noted as having come back.
    // A match whose kill has begun at its exec is left to that kill.
    ScanPass(ProcessEngine& engine, ScanKillEngine& scan);

    const std::vector<KillTarget>& targets() const { return targets_; }

    // Once the kills have ended: stops the clock, records the kills and takes
    // the full snapshot, in which a process relaunched at once shows.
    ScanPassResult Finish();

private:
    using Time = std::chrono::steady_clock::duration;
    void NoteIfRestarted(const ProcessEntry& entry, Time now);

    ProcessEngine& engine_;
    ScanKillEngine& scan_;
    Time start_;
    std::vector<KillTarget> targets_;
    std::vector<std::string> targetNames_;  // beside targets_
    std::vector<std::string> restarts_;
};

// The whole pass in one call; each kill's outcome goes to onOutcome in the
// order of the targets.
ScanPassResult RunScanPass(ProcessEngine& engine, ScanKillEngine& scan, const KillOutcomeCallback& onOutcome);

}  // namespace qr
