#include "engine/process_tree.h"

#include <cstdio>
#include <unordered_map>
#include <unordered_set>

#include "engine/process_engine.h"

namespace qr {

std::vector<std::uint32_t> DescendantsOf(const std::vector<platform::ProcessLink>& links,
                                         const std::vector<std::uint32_t>& roots) {
    std::unordered_map<std::uint32_t, std::vector<const platform::ProcessLink*>> children;
    std::unordered_map<std::uint32_t, std::uint64_t> started;
    for (const platform::ProcessLink& link : links) {
        started.emplace(link.id, link.started);
        if (link.id != link.parentId) children[link.parentId].push_back(&link);
    }
    std::unordered_set<std::uint32_t> seen(roots.begin(), roots.end());
    std::vector<std::uint32_t> queue(roots.begin(), roots.end());
    std::vector<std::uint32_t> descendants;
    for (std::size_t next = 0; next < queue.size(); ++next) {
        const std::uint32_t parent = queue[next];
        const auto start = started.find(parent);
        if (start == started.end() || start->second == 0) continue;
        const auto found = children.find(parent);
        if (found == children.end()) continue;
        for (const platform::ProcessLink* child : found->second) {
            // Started before the parent: the parent id was another process's.
            if (child->started == 0 || child->started < start->second) continue;
            if (!seen.insert(child->id).second) continue;
            descendants.push_back(child->id);
            queue.push_back(child->id);
        }
    }
    return descendants;
}

std::vector<KillTarget> ProcessTreeTargets(ProcessEngine& engine, const std::vector<KillTarget>& roots,
                                           const std::vector<platform::ProcessLink>& links) {
    std::vector<KillTarget> targets = roots;
    std::vector<std::uint32_t> followed;
    ProcessEntry slot;
    for (const KillTarget& root : roots) {
        std::uint64_t meant = root.startTime;
        if (meant == 0)
            if (const int listed = engine.FindEntry(root.processId); listed >= 0) meant = engine.table()[listed].startTime;
        if (!engine.ReadProcessAttributes(root.processId, false, slot)) continue;
        if (meant != 0 && slot.startTime != meant) continue;
        followed.push_back(root.processId);
    }
    for (const std::uint32_t id : DescendantsOf(links, followed)) {
        if (engine.ReadProcessAttributes(id, false, slot)) {
            targets.emplace_back(id, slot.startTime, slot.name, slot.path);
            continue;
        }
        // Not to be opened (another user's): the kill tells why. One that
        // has ended since is left out.
        auto opened = engine.processes().openProcess(id);
        if (!opened && opened.error().kind != platform::ProcessFailure::Gone) targets.emplace_back(id, 0);
    }
    return targets;
}

std::string KillTreeQuestion(const std::string& name, std::uint32_t processId, int count) {
    char tail[96];
    std::snprintf(tail, sizeof tail, " (Id: %u): %d Processes ?", static_cast<unsigned>(processId), count);
    return "Kill Process Tree of " + name + tail;
}

}  // namespace qr
