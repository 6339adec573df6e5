#pragma once
// One scan-and-kill pass: a quick snapshot, the processes of the listed
// names, all of them killed as one batch without confirmation, then a full
// snapshot so that the table shows what survived. The steps are separate
// so that a window can run the kill beside its user-interface thread; the
// headless scan and the tests run them in one call with RunScanPass.

#include <chrono>
#include <vector>

#include "engine/kill_outcome.h"

namespace qr {

class ProcessEngine;
class ScanKillEngine;

struct ScanPassResult {
    int killed = 0;        // the matches the pass tried to kill, whatever each kill's outcome
    double seconds = 0.0;  // quick snapshot plus kills
};

class ScanPass {
public:
    // Starts the clock and takes the quick snapshot; the targets are the
    // matches in list order, each named with the start time it was listed
    // with, so that a process that exits meanwhile is never mistaken for
    // a later one of the same id.
    ScanPass(ProcessEngine& engine, const ScanKillEngine& scan);

    const std::vector<KillTarget>& targets() const { return targets_; }

    // Once the kills have ended: stops the clock and takes the full snapshot.
    ScanPassResult Finish();

private:
    ProcessEngine& engine_;
    std::chrono::steady_clock::duration start_;
    std::vector<KillTarget> targets_;
};

// The whole pass in one call; each kill's outcome goes to onOutcome in the
// order of the targets.
ScanPassResult RunScanPass(ProcessEngine& engine, const ScanKillEngine& scan, const KillOutcomeCallback& onOutcome);

}  // namespace qr
