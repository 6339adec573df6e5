#pragma once
// What a kill did to one process, as a value: callers decide from its kind
// and make the user's line from it with KillOutcomeLine (kill_outcome_text.h).

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "platform/result.h"

namespace qr {

enum class KillOutcomeKind {
    Closed,            // ended on the close request within the grace period
    Terminated,        // still running after it, and terminated
    NotKilled,         // the termination failed (error, reason)
    UnableToKill,      // could not be opened, or is not the listed process any more (error, reason)
    UnableToRetrieve,  // opened and asked to close, but not in the table
    Declined,          // the user kept it running; nothing is reported
};

struct KillOutcome {
    KillOutcomeKind kind = KillOutcomeKind::UnableToKill;
    std::uint32_t processId = 0;
    std::uint64_t startTime = 0;  // the instance as opened (platform's unit); 0 when it was not opened
    std::string name;             // the listed name; empty when not listed
    int durationMs = 0;           // from the start of its kill to its end (Closed, Terminated)
    platform::ErrorCode error = 0;  // the system's code behind NotKilled and UnableToKill; 0 otherwise
    std::string reason;           // the reason text of NotKilled and UnableToKill
};

// One process to kill: its id and the start time it was listed with (0: the
// start time the table lists for the id).
struct KillTarget {
    KillTarget() = default;
    KillTarget(std::uint32_t id, std::uint64_t start, std::string knownName = {}, std::string knownPath = {})
        : processId(id), startTime(start), name(std::move(knownName)), path(std::move(knownPath)) {}

    std::uint32_t processId = 0;
    std::uint64_t startTime = 0;
    // Name and path when the caller read the process itself (one started
    // since the last snapshot); empty: as the table lists them.
    std::string name;
    std::string path;
};

// Handed each outcome as soon as it and every outcome before it are known.
using KillOutcomeCallback = std::function<void(const KillOutcome&)>;

}  // namespace qr
