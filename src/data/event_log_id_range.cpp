#include "data/event_log_id_range.h"

#include <sqlite3.h>

#include <algorithm>

namespace qr {

namespace {

// Enough for every day of more than a century; a stranger date column
// falls back to the plain query rather than a long walk.
constexpr int kMaxDistinctDates = 50000;

}  // namespace

std::optional<EventIdRange> FindEventIdRange(Database& database, const std::string& start, const std::string& end) {
    if (!database.isOpen()) return std::nullopt;
    const std::string from = std::string("FROM Quietreaper_EventLog INDEXED BY ") + kEventLogDateIndex + " ";
    // Each statement is one seek into the date index (which ends in the id).
    // INDEXED BY makes a database without the index fail to prepare.
    auto firstOfNextDate = database.Prepare("SELECT Quietreaper_Date, Quietreaper_EventId " + from +
                                            "WHERE Quietreaper_Date > ?1 AND Quietreaper_Date <= ?2 "
                                            "ORDER BY Quietreaper_Date, Quietreaper_EventId LIMIT 1");
    auto firstOfStartDate = database.Prepare("SELECT Quietreaper_Date, Quietreaper_EventId " + from +
                                             "WHERE Quietreaper_Date >= ?1 AND Quietreaper_Date <= ?2 "
                                             "ORDER BY Quietreaper_Date, Quietreaper_EventId LIMIT 1");
    auto lastOfDate = database.Prepare("SELECT Quietreaper_EventId " + from +
                                       "WHERE Quietreaper_Date = ?1 ORDER BY Quietreaper_EventId DESC LIMIT 1");
    if (!firstOfNextDate || !firstOfStartDate || !lastOfDate) return std::nullopt;

    EventIdRange range;
    bool any = false;
    SqlStatement* step = &*firstOfStartDate;
    step->Bind({start, end});
    int rc = step->Step();
    for (int dates = 0; rc == SQLITE_ROW; ++dates) {
        if (dates == kMaxDistinctDates) return std::nullopt;
        // The column's exact bytes, so that the next seek starts after this very value.
        const std::string date = step->ColumnText(0);
        const std::int64_t lowest = step->ColumnInt64(1);
        lastOfDate->Bind({date});
        if (lastOfDate->Step() != SQLITE_ROW) return std::nullopt;
        const std::int64_t highest = lastOfDate->ColumnInt64(0);
        range.lowest = any ? std::min(range.lowest, lowest) : lowest;
        range.highest = any ? std::max(range.highest, highest) : highest;
        any = true;
        step = &*firstOfNextDate;
        step->Bind({date, end});
        rc = step->Step();
    }
    if (rc != SQLITE_DONE) return std::nullopt;
    return range;
}

}  // namespace qr
