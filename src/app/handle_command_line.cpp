#include "app/handle_command_line.h"

#include <cstddef>
#include <optional>
#include <unordered_map>

#include "engine/process_tree.h"

namespace qr {
namespace {

// Hands the outcomes on in command-line order, each as soon as it and
// every one before it are known, whichever kill settled it.
class OrderedOutcomes {
public:
    OrderedOutcomes(std::size_t count, const KillOutcomeCallback& onOutcome) : outcomes_(count), onOutcome_(onOutcome) {}
    // One more outcome to come, after every one known of so far; its position.
    std::size_t Add() {
        outcomes_.emplace_back();
        return outcomes_.size() - 1;
    }
    void Settle(std::size_t position, const KillOutcome& outcome) {
        outcomes_[position] = outcome;
        while (delivered_ < outcomes_.size() && outcomes_[delivered_]) {
            if (onOutcome_) onOutcome_(*outcomes_[delivered_]);
            ++delivered_;
        }
    }

private:
    std::vector<std::optional<KillOutcome>> outcomes_;
    const KillOutcomeCallback& onOutcome_;
    std::size_t delivered_ = 0;
};

}  // namespace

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
    // The count is read once: the kills below do not refill the table.
    const int count = engine.table().count;
    // Every process of every name, in command-line order. A name given again
    // is tried again once the kills before it are over, as a second run
    // would: its n-th mention goes in the n-th kill.
    std::vector<KillTarget> targets;
    std::vector<std::size_t> round;
    std::unordered_map<std::string, std::size_t> mentions;
    std::size_t rounds = 0;
    for (int n = 0; n < info.nameCount; ++n) {
        const std::string& name = info.processNames[static_cast<std::size_t>(n)];
        const std::size_t mention = mentions[name]++;
        for (const KillTarget& target : TargetsNamed(engine.table(), count, name)) {
            targets.push_back(target);
            round.push_back(mention);
            if (mention + 1 > rounds) rounds = mention + 1;
        }
    }
    // One kill, with one grace period, for all names given once.
    OrderedOutcomes ordered(targets.size(), onOutcome);
    for (std::size_t r = 0; r < rounds; ++r) {
        std::vector<KillTarget> batch;
        std::vector<std::size_t> positions;
        for (std::size_t i = 0; i < targets.size(); ++i) {
            if (round[i] != r) continue;
            batch.push_back(targets[i]);
            positions.push_back(i);
        }
        std::size_t next = 0;
        if (info.tree) {
            // The descendants as they are now, each reported after the named ones.
            const auto links = platform::ReadProcessLinks();
            const std::size_t named = batch.size();
            if (links) batch = ProcessTreeTargets(engine, batch, *links);
            for (std::size_t i = named; i < batch.size(); ++i) positions.push_back(ordered.Add());
        }
        engine.KillProcesses(batch, nullptr,
                             [&](const KillOutcome& outcome) { ordered.Settle(positions[next++], outcome); });
    }
    return true;
}

}  // namespace qr
