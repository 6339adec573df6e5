#include "engine/scan_pass.h"

#include "engine/process_engine.h"
#include "engine/scan_kill_engine.h"

namespace qr {

ScanPass::ScanPass(ProcessEngine& engine, const ScanKillEngine& scan)
    : engine_(engine), start_(engine.platform().monotonicNow()) {
    engine_.TakeSnapshot(false);
    const ProcessTable& table = engine_.table();
    for (int position : scan.MatchesIn(table))
        targets_.push_back({table[position].processId, table[position].startTime});
}

ScanPassResult ScanPass::Finish() {
    const auto end = engine_.platform().monotonicNow();
    engine_.TakeSnapshot(true);
    return {static_cast<int>(targets_.size()), std::chrono::duration<double>(end - start_).count()};
}

ScanPassResult RunScanPass(ProcessEngine& engine, const ScanKillEngine& scan, const KillOutcomeCallback& onOutcome) {
    ScanPass pass(engine, scan);
    if (!pass.targets().empty()) engine.KillProcesses(pass.targets(), nullptr, onOutcome);
    return pass.Finish();
}

}  // namespace qr
