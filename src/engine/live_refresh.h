#pragma once
// Keeps the engine's table current between full snapshots: a timed refresh
// reads again only what changes for a process already listed (its
// platform sample), reads a new process in full, and drops one that ended.
// A process is known by its id and the start stamp of its sample, so a
// reused id is read as the new process it is.

#include <chrono>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/process_entry.h"

namespace qr {

class ProcessEngine;

struct LiveChanges {
    // Instances (id, start time) that entered the table.
    std::vector<std::pair<std::uint32_t, std::uint64_t>> added;
    // Entries that left it, as they were last seen.
    std::vector<ProcessEntry> ended;
    bool listed = true;  // false when the ids could not be listed (nothing changed)
};

class LiveRefresh {
public:
    explicit LiveRefresh(ProcessEngine& engine);

    // A full snapshot of the engine's table, completed with samples and
    // command lines; each process keeps the CPU share it had when it was
    // listed before. The next Refresh measures from its previous one.
    void FullSnapshot();
    // Updates the table in place; what entered and left is returned.
    LiveChanges Refresh();

private:
    using Clock = std::chrono::steady_clock;
    // Reads the sample of a slot the snapshot filled; false when it is gone.
    bool Complete(ProcessEntry& slot);
    void SetCpuShare(ProcessEntry& entry, std::uint64_t cpuBefore, Clock::duration elapsed) const;

    ProcessEngine& engine_;
    Clock::time_point lastSample_{};
    // id -> position in the table, kept between refreshes to spare allocations.
    std::unordered_map<std::uint32_t, int> positions_;
    std::vector<char> seen_;
    ProcessEntry scratch_;
};

}  // namespace qr
