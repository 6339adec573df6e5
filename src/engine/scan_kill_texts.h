#pragma once
// The lines scan-and-kill reports, made in one place.

#include <cstdint>
#include <string>

namespace qr {

inline constexpr const char* kScanStartText = "Velmor Quietreaper Scan and Kill Start";
inline constexpr const char* kScanEndText = "Velmor Quietreaper Scan and Kill End";
inline constexpr const char* kUndefinedDataSetName = "Undefined";

std::string AddedToScanListText(const std::string& name);
std::string RemovedFromScanListText(const std::string& name);
// The list holds kMaxScanKillNames names; a further one is refused.
std::string ScanListFullText(const std::string& name);
// The same refusal in two short lines, for a dialog's status line.
std::string ScanListFullNotice(const std::string& name);
// A loaded data set's names past the list's limit, for a dialog's status
// line: how many were left out, and that saving keeps only those listed.
std::string LoadedPastLimitNotice(int leftOut);
// "Last Scan Data - %d Process%sKilled - Duration: %.3f sec."
std::string PassSummaryText(int killed, double seconds);
// "Number of Process%sKilled so far: %d"
std::string KilledSoFarText(int totalKilled);
// "Process %s (Id: %d) Restarted by %s (Id: %d)": a killed name back, and
// the process that started it.
std::string RestartedText(const std::string& name, std::uint32_t id, const std::string& parentName,
                          std::uint32_t parentId);
// Scanning without kills at exec time: the system's exec events cannot be
// had (reason), or could no longer be read.
std::string InstantUnavailableText(const std::string& reason);
std::string InstantEndedText(const std::string& reason);
// A stored frequency outside the table's range, and what it became.
std::string FrequencyClampedText(const std::string& dataSetName, std::int32_t stored, std::int32_t used);

}  // namespace qr
