#pragma once
// Suspending and resuming processes: the lines the output pane and the
// event log show, and the processes this program suspended, for systems
// that do not show it themselves.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>

namespace qr {

enum class SuspendAction { Suspend, Resume };

// "Process NAME (Id: ID) Suspended" / "... Resumed".
std::string SuspendedLine(SuspendAction action, const std::string& name, std::uint32_t processId);
// "Unable to Suspend Process NAME (Id: ID) - Reason: REASON" (or Resume).
std::string SuspendFailedLine(SuspendAction action, const std::string& name, std::uint32_t processId,
                              const std::string& reason);
// The processes (id and identity) this program suspended and has not
// resumed since.
class SuspendedProcesses {
public:
    void Note(SuspendAction action, std::uint32_t id, std::uint64_t identity) {
        if (action == SuspendAction::Suspend) held_.insert({id, identity});
        else held_.erase({id, identity});
    }
    // What the system shows; where it does not tell, what this program did.
    bool Shown(std::optional<bool> systemShows, std::uint32_t id, std::uint64_t identity) const {
        return systemShows.value_or(held_.count({id, identity}) != 0);
    }

private:
    std::set<std::pair<std::uint32_t, std::uint64_t>> held_;
};

}  // namespace qr
