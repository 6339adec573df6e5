#pragma once
// What a row of the process list shows of a table entry, every column's
// text and sort key. No toolkit.

#include <cstdint>
#include <string>

#include "engine/process_entry.h"
#include "format/time_zone.h"
#include "ui/process_row.h"

namespace qr {

// The path column of a process whose path could not be read.
inline constexpr const char* kAccessDeniedPath = "Access Denied";

// A CPU time (100-ns units) as "H:MM:SS"; the hours are not wrapped.
std::string FormatCpuClock(std::uint64_t duration);
// A share in tenths of a percent as "12.5"; empty while unknown (negative).
std::string FormatCpuShare(int tenths);

// The row of an entry (its image left at the default icon).
ProcessRow RowFromEntry(const ProcessEntry& entry, bool osIs64Bit, const TimeZone& zone);

}  // namespace qr
