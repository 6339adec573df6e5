#include "engine/respawn_watch.h"

#include <algorithm>

#include "engine/scan_kill_texts.h"

namespace qr {

void RespawnWatch::Clear() {
    kills_.clear();
    reported_.clear();
}

void RespawnWatch::Killed(const std::string& name, std::uint32_t id, std::uint64_t startTime, Time at) {
    LastKill& kill = kills_[name];
    kill.at = std::max(kill.at, at);
    // Instances older than the window can no longer be mistaken for a comeback.
    std::erase_if(kill.instances, [&](const auto& instance) { return kill.at - instance.first > kWindow; });
    kill.instances.push_back({at, {id, startTime}});
}

std::optional<std::string> RespawnWatch::Seen(const SeenProcess& process, Time now) {
    const auto found = kills_.find(process.name);
    if (found == kills_.end()) return std::nullopt;
    const LastKill& kill = found->second;
    if (now < kill.at || now - kill.at > kWindow) return std::nullopt;
    const std::pair<std::uint32_t, std::uint64_t> identity{process.id, process.startTime};
    for (const auto& instance : kill.instances)
        if (instance.second == identity) return std::nullopt;
    if (!reported_.insert({process.name, process.parentId}).second) return std::nullopt;
    return RestartedText(process.name, process.id, process.parentName, process.parentId);
}

}  // namespace qr
