#pragma once
// Processes that come back after scan-and-kill killed them: when each name
// was last killed and which instances that killed, and the (name, parent)
// pairs already reported in this scan run, so that a parent that keeps
// relaunching a listed program is named once, not at every kill.

#include <chrono>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace qr {

// A running process of a listed name, with the process that started it.
struct SeenProcess {
    std::string name;
    std::uint32_t id = 0;
    std::uint64_t startTime = 0;  // the instance's identity, as the snapshot reads it
    std::string parentName;
    std::uint32_t parentId = 0;
};

class RespawnWatch {
public:
    // A process of a killed name seen this long after the kill has come back.
    static constexpr std::chrono::seconds kWindow{10};
    using Time = std::chrono::steady_clock::duration;  // the platform's monotonic clock

    // A new scan run: nothing killed, nothing reported.
    void Clear();
    // Scanning killed (tried to kill) this instance of name at the time given.
    void Killed(const std::string& name, std::uint32_t id, std::uint64_t startTime, Time at);
    // Whether name was killed in this run; only such processes need Seen.
    bool Watches(const std::string& name) const { return kills_.contains(name); }
    // The line "Process %s (Id: %d) Restarted by %s (Id: %d)" when process is
    // another instance of a name killed at most kWindow before now, the first
    // time in this run for its name and parent.
    std::optional<std::string> Seen(const SeenProcess& process, Time now);

private:
    struct LastKill {
        Time at{};
        // Instances killed at most kWindow before the last kill: those are
        // not comebacks (a kill that failed leaves the process running).
        std::vector<std::pair<Time, std::pair<std::uint32_t, std::uint64_t>>> instances;
    };
    std::unordered_map<std::string, LastKill> kills_;
    std::set<std::pair<std::string, std::uint32_t>> reported_;
};

}  // namespace qr
