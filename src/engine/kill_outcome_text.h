#pragma once
// The texts the kill engine reports, one per outcome. Ids are shown as
// signed numbers, names and reasons as given.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/kill_outcome.h"

namespace qr {

// The line an outcome is reported with in the output pane and the event
// log; nothing for a declined kill, which is not reported.
std::optional<std::string> KillOutcomeLine(const KillOutcome& outcome);

std::string UnableToKillText(std::uint32_t processId, const std::string& reason);
std::string UnableToRetrieveText(std::uint32_t processId);
std::string KilledByCloseText(const std::string& name, std::uint32_t processId, int durationMs);
std::string KilledByTerminateText(const std::string& name, std::uint32_t processId, int durationMs);
std::string NotKilledText(const std::string& name, std::uint32_t processId, const std::string& reason);

// Whole milliseconds of an elapsed counter interval: the microseconds are
// truncated first, then divided by 1000 with truncation.
int KillDurationMilliseconds(std::chrono::steady_clock::duration elapsed);

}  // namespace qr
