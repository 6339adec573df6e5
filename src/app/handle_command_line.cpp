#include "app/handle_command_line.h"

namespace qr {

std::vector<KillTarget> TargetsNamed(const ProcessTable& table, int count, const std::string& name) {
    std::vector<KillTarget> targets;
    for (int i = 0; i < count; ++i) {
        const ProcessEntry& entry = table[i];
        if (entry.name == name) targets.push_back({entry.processId, entry.startTime});
    }
    return targets;
}

bool HandleCommandLine(ProcessEngine& engine, const CQuietreaperCmdLineInfo& info,
                       const KillOutcomeCallback& onOutcome, const std::function<void()>& showSplash) {
    if (!info.noSplash && showSplash) showSplash();
    if (info.nameCount == 0) return false;

    engine.TakeSnapshot(true);
    // The count is read once: the kills below do not refill the table, and
    // a name given twice passes over the same entries again.
    const int count = engine.table().count;
    for (int n = 0; n < info.nameCount; ++n) {
        const auto targets = TargetsNamed(engine.table(), count, info.processNames[static_cast<std::size_t>(n)]);
        if (!targets.empty()) engine.KillProcesses(targets, nullptr, onOutcome);
    }
    return true;
}

}  // namespace qr
