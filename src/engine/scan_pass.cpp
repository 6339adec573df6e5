#include "engine/scan_pass.h"

#include "engine/process_engine.h"
#include "engine/scan_kill_engine.h"

namespace qr {

ScanPass::ScanPass(ProcessEngine& engine, ScanKillEngine& scan)
    : engine_(engine), scan_(scan), start_(engine.platform().monotonicNow()) {
    engine_.TakeSnapshot(false);
    const ProcessTable& table = engine_.table();
    for (int position : scan.MatchesIn(table)) {
        // One whose kill at its exec runs already is left to that kill.
        const std::pair<std::uint32_t, std::uint64_t> instance{table[position].processId, table[position].startTime};
        if (!scan.beingKilled.insert(instance).second) continue;
        targets_.push_back({table[position].processId, table[position].startTime});
        targetNames_.push_back(table[position].name);
        scan.killedExecutables.emplace_back(table[position].name, table[position].path);
        NoteIfRestarted(table[position], start_);
    }
}

ScanPassResult ScanPass::Finish() {
    const auto end = engine_.platform().monotonicNow();
    for (std::size_t i = 0; i < targets_.size(); ++i) {
        scan_.respawns.Killed(targetNames_[i], targets_[i].processId, targets_[i].startTime, end);
        scan_.beingKilled.erase({targets_[i].processId, targets_[i].startTime});
    }
    engine_.TakeSnapshot(true);
    if (!targets_.empty()) {
        const ProcessTable& table = engine_.table();
        for (int i = 0; i < table.count; ++i) NoteIfRestarted(table[i], end);
    }
    return {static_cast<int>(targets_.size()), std::chrono::duration<double>(end - start_).count(),
            std::move(restarts_)};
}

void ScanPass::NoteIfRestarted(const ProcessEntry& entry, Time now) {
    if (!scan_.respawns.Watches(entry.name)) return;
    SeenProcess seen{entry.name, entry.processId, entry.startTime, kUnknownProcessName, 0};
    if (const auto parent = engine_.platform().parentProcessId(entry.processId)) {
        seen.parentId = *parent;
        if (const int at = engine_.FindEntry(*parent); at >= 0) seen.parentName = engine_.table()[at].name;
    }
    if (auto line = scan_.respawns.Seen(seen, now)) restarts_.push_back(std::move(*line));
}

ScanPassResult RunScanPass(ProcessEngine& engine, ScanKillEngine& scan, const KillOutcomeCallback& onOutcome) {
    ScanPass pass(engine, scan);
    if (!pass.targets().empty()) engine.KillProcesses(pass.targets(), nullptr, onOutcome);
    return pass.Finish();
}

}  // namespace qr
