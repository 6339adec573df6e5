#include "engine/scan_pass.h"

#include "engine/pass_names.h"
#include "engine/process_engine.h"
#include "engine/scan_kill_engine.h"

namespace qr {

ScanPass::ScanPass(ProcessEngine& engine, PassNames& names, const ScanKillEngine& dataSet, ScanRunState& run)
    : engine_(engine), names_(names), run_(run), start_(engine.facts().monotonicNow()) {
    if (!names_.Read()) return;
    ProcessEntry slot;
    for (int position : dataSet.MatchesIn(names_.processes())) {
        const PassProcess& match = names_.processes()[static_cast<std::size_t>(position)];
        // Opened now, which names the instance the kill acts on; one that
        // has ended or runs another program since is no match any more.
        if (!engine_.ReadProcessAttributes(match.id, false, slot) || slot.name != match.name) continue;
        // One whose kill at its exec runs already is left to that kill.
        if (!run_.beingKilled.insert({match.id, slot.startTime}).second) continue;
        targets_.push_back({match.id, slot.startTime, slot.name, slot.path});
        NoteIfRestarted(targets_.back(), match.parentId, start_);
    }
}

ScanPassResult ScanPass::Finish() {
    const auto end = engine_.facts().monotonicNow();
    for (const KillTarget& target : targets_) {
        run_.respawns.Killed(target.name, target.processId, target.startTime, end);
        run_.beingKilled.erase({target.processId, target.startTime});
    }
    if (!targets_.empty() && names_.Read()) {
        ProcessEntry slot;
        for (const PassProcess& process : names_.processes()) {
            if (!run_.respawns.Watches(process.name)) continue;
            if (!engine_.ReadProcessAttributes(process.id, false, slot) || slot.name != process.name) continue;
            NoteIfRestarted({process.id, slot.startTime, slot.name, slot.path}, process.parentId, end);
        }
    }
    return {static_cast<int>(targets_.size()), std::chrono::duration<double>(end - start_).count(),
            std::move(restarts_)};
}

void ScanPass::NoteIfRestarted(const KillTarget& process, std::uint32_t parentId, Time now) {
    if (!run_.respawns.Watches(process.name)) return;
    SeenProcess seen{process.name, process.processId, process.startTime, kUnknownProcessName, 0};
    if (parentId == 0) {
        // The listing did not say; asked of the process itself.
        if (const auto parent = engine_.processes().parentProcessId(process.processId)) parentId = *parent;
    }
    if (parentId != 0) {
        seen.parentId = parentId;
        if (const PassProcess* parent = names_.Find(parentId)) seen.parentName = parent->name;
    }
    if (auto line = run_.respawns.Seen(seen, now)) restarts_.push_back(std::move(*line));
}

}  // namespace qr
