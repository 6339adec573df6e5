#pragma once
// Exact event id bounds of a date range, found through the date index in a
// few index seeks per distinct date. Event ids grow with time, so the rows
// of a date range lie between these bounds and the viewer's query can walk
// the primary key backwards from the highest instead of sorting the range.

#include <cstdint>
#include <optional>
#include <string>

#include "data/database.h"
#include "data/event_log_query.h"

namespace qr {

// The event log's date index; the schema creates it.
inline constexpr const char* kEventLogDateIndex = "Quietreaper_EventLog_Date";

struct EventIdRange {
    std::int64_t lowest = 1;   // smallest id of a row in the range
    std::int64_t highest = 0;  // largest; below lowest when no row matches
};

// On the open database: the smallest and largest id among rows
// with start <= date <= end (dates as "%Y-%m-%d"). Empty when the date
// index is missing, a step fails, or the range holds more distinct dates
// than a bounded walk should visit; the caller then runs the plain query.
std::optional<EventIdRange> FindEventIdRange(Database& database, const std::string& start, const std::string& end);

// The viewer's statement restricted to the id bounds (same rows, same order).
BoundQuery BuildBoundedEventLogStatement(const EventDate& start, const EventDate& end, int limit,
                                         const EventIdRange& ids);

}  // namespace qr
