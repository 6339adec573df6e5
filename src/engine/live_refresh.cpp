#include "engine/live_refresh.h"

#include <algorithm>
#include <utility>

#include "engine/process_engine.h"
#include "format/time_zone.h"

namespace qr {

namespace {

// In 100-ns units, as the samples count it.
std::uint64_t CpuTime(const ProcessEntry& entry) {
    return static_cast<std::uint64_t>((entry.kernelTime + entry.userTime).count());
}

// A sample's duration in 100-ns units.
Ticks SampledTicks(std::uint64_t units) { return Ticks(static_cast<std::int64_t>(units)); }

// How long a process has run, from its creation time; at least 1 ms so a
// share can be taken of it. Without a creation time, longer than any
// interval.
std::chrono::steady_clock::duration LifetimeOf(const ProcessEntry& entry) {
    using Duration = std::chrono::steady_clock::duration;
    if (!entry.creationTime) return Duration::max();
    const Ticks age = std::max(CurrentInstant() - *entry.creationTime, Ticks::zero());
    return std::max<Duration>(std::chrono::duration_cast<Duration>(age), std::chrono::milliseconds(1));
}

}  // namespace

LiveRefresh::LiveRefresh(ProcessEngine& engine) : engine_(engine) {}

bool LiveRefresh::Complete(ProcessEntry& slot) {
    platform::ProcessSampler* sampler = engine_.processes().processSampler();
    if (sampler != nullptr) {
        auto sample = sampler->Sample(slot.processId, true);
        if (!sample) return false;
        slot.sampleInstance = sample->instance;
        slot.kernelTime = SampledTicks(sample->kernelTime);
        slot.userTime = SampledTicks(sample->userTime);
        slot.workingSet = sample->workingSet;
        slot.swappedBytes = sample->swapped;
        slot.privateBytes = sample->privateBytes + sample->swapped;
        slot.threads = sample->threads;
        slot.parentId = sample->parentId;
        slot.cpuSampledAt = Clock::now();
    } else {
        slot.workingSet = slot.memory.workingSetSize;
        slot.privateBytes = slot.memory.pagefileUsage;
    }
    auto commandLine = sampler != nullptr ? sampler->CommandLine(slot.processId)
                                          : platform::Result<std::string>::Failure(0);
    // Taken over rather than copied: a slot that held a longer line does
    // not keep its storage for the shorter one.
    if (commandLine)
        slot.commandLine = std::move(*commandLine);
    else
        slot.commandLine.clear();
    slot.cpuTenths = -1;
    return true;
}

void LiveRefresh::SetCpuShare(ProcessEntry& entry, std::uint64_t cpuBefore, Clock::duration elapsed) const {
    platform::ProcessSampler* sampler = engine_.processes().processSampler();
    const unsigned processors = sampler != nullptr ? std::max(1u, sampler->ProcessorCount()) : 1u;
    const auto wall100ns = std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count() / 100;
    const std::uint64_t now = CpuTime(entry);
    if (wall100ns <= 0 || now < cpuBefore) {
        entry.cpuTenths = 0;
        return;
    }
    const double share = static_cast<double>(now - cpuBefore) * 1000.0 /
                         (static_cast<double>(wall100ns) * static_cast<double>(processors));
    entry.cpuTenths = static_cast<int>(std::min(1000.0, share + 0.5));
}

void LiveRefresh::FullSnapshot() {
    // Each instance's share so far, carried over to its new slot.
    std::unordered_map<std::uint32_t, std::pair<std::uint64_t, int>> shares;
    ProcessTable& table = engine_.table();
    for (int i = 0; i < table.count; ++i)
        shares.emplace(table[i].processId, std::make_pair(table[i].sampleInstance, table[i].cpuTenths));
    engine_.TakeSnapshot(true);
    if (platform::ProcessSampler* sampler = engine_.processes().processSampler()) sampler->BeginPass();
    int kept = 0;
    for (int i = 0; i < table.count; ++i) {
        if (!Complete(table[i])) continue;  // ended since the snapshot
        if (const auto before = shares.find(table[i].processId);
            before != shares.end() && before->second.first == table[i].sampleInstance)
            table[i].cpuTenths = before->second.second;
        if (kept != i) std::swap(table[kept], table[i]);
        ++kept;
    }
    table.count = kept;
    lastSample_ = Clock::now();
}

LiveChanges LiveRefresh::Refresh() {
    LiveChanges changes;
    platform::Processes& platform = engine_.processes();
    auto ids = platform.enumerateProcessIds();
    if (!ids) {
        changes.listed = false;
        return changes;
    }
    ProcessTable& table = engine_.table();
    positions_.clear();
    for (int i = 0; i < table.count; ++i) positions_.emplace(table[i].processId, i);
    seen_.assign(static_cast<std::size_t>(table.count), 0);

    platform::ProcessSampler* sampler = platform.processSampler();
    if (sampler != nullptr) sampler->BeginPass();
    const Clock::time_point now = Clock::now();
    const Clock::duration elapsed = now - lastSample_;
    const int known = table.count;
    for (std::uint32_t id : *ids) {
        if (id == 0) continue;  // the idle process
        const auto at = positions_.find(id);
        if (at != positions_.end() && sampler != nullptr) {
            ProcessEntry& entry = table[at->second];
            if (entry.sampleInstance == 0) {
                // Listed by a snapshot other than this list's own (a scan
                // pass, the editor): completed once, not taken for new.
                if (Complete(entry)) seen_[static_cast<std::size_t>(at->second)] = 1;
                continue;
            }
            auto sample = sampler->Sample(id, false);
            if (!sample) continue;  // ended: not seen
            if (sample->instance == entry.sampleInstance) {
                const Clock::time_point sampledAt = Clock::now();
                const Clock::duration since =
                    entry.cpuSampledAt == Clock::time_point{} ? elapsed : sampledAt - entry.cpuSampledAt;
                entry.cpuSampledAt = sampledAt;
                const std::uint64_t cpuBefore = CpuTime(entry);
                entry.kernelTime = SampledTicks(sample->kernelTime);
                entry.userTime = SampledTicks(sample->userTime);
                entry.workingSet = sample->workingSet;
                entry.privateBytes = sample->privateBytes + entry.swappedBytes;
                entry.threads = sample->threads;
                entry.parentId = sample->parentId;
                SetCpuShare(entry, cpuBefore, since);
                seen_[static_cast<std::size_t>(at->second)] = 1;
                continue;
            }
            // Another process has the id: the old one ended, this one is new.
        } else if (at != positions_.end()) {
            seen_[static_cast<std::size_t>(at->second)] = 1;  // nothing to sample with
            continue;
        }
        ProcessEntry& slot = table.nextSlot();
        if (!engine_.ReadProcessAttributes(id, true, slot) || slot.name == kUnknownProcessName || !Complete(slot))
            continue;
        // Its share since it started, which lies within this interval or
        // nearly so for a process not seen at the refresh before.
        SetCpuShare(slot, 0, std::min<Clock::duration>(elapsed, LifetimeOf(slot)));
        changes.added.emplace_back(slot.processId, slot.startTime);
        ++table.count;
    }

    // Ended ones leave; the others keep their order, new ones after them.
    int kept = 0;
    for (int i = 0; i < table.count; ++i) {
        const bool stays = i >= known || seen_[static_cast<std::size_t>(i)] != 0;
        if (!stays) {
            // Moved out: the slot left behind holds no strings of the
            // ended process for the next one to inherit.
            changes.ended.push_back(std::move(table[i]));
            continue;
        }
        if (kept != i) std::swap(table[kept], table[i]);
        ++kept;
    }
    table.count = kept;
    lastSample_ = now;
    return changes;
}

}  // namespace qr
