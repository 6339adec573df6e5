#include "data/event_log_id_range.h"

#include <sqlite3.h>

#include <algorithm>

#include "data/database.h"

namespace qr {

namespace {

// Enough for every day of more than a century; a stranger date column
// falls back to the plain query rather than a long walk.
constexpr int kMaxDistinctDates = 50000;

class Statement {
public:
    Statement(sqlite3* db, const std::string& sql) {
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement_, nullptr) != SQLITE_OK) {
            sqlite3_finalize(statement_);
            statement_ = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    explicit operator bool() const { return statement_ != nullptr; }
    sqlite3_stmt* get() const { return statement_; }

    // Binds the texts, steps once. SQLITE_ROW, SQLITE_DONE or an error.
    int Run(const std::string& first, const std::string* second = nullptr) {
        sqlite3_reset(statement_);
        sqlite3_bind_text(statement_, 1, first.c_str(), static_cast<int>(first.size()), SQLITE_TRANSIENT);
        if (second)
            sqlite3_bind_text(statement_, 2, second->c_str(), static_cast<int>(second->size()), SQLITE_TRANSIENT);
        return sqlite3_step(statement_);
    }

private:
    sqlite3_stmt* statement_ = nullptr;
};

// The column's exact bytes, so that the next seek starts after this very value.
std::string Text(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    if (!text) return std::string();
    const auto length = static_cast<std::size_t>(sqlite3_column_bytes(statement, column));
    return std::string(reinterpret_cast<const char*>(text), length);
}

}  // namespace

std::optional<EventIdRange> FindEventIdRange(const std::string& start, const std::string& end) {
    sqlite3* db = SharedConnection();
    if (!db) return std::nullopt;
    const std::string from = std::string("FROM Quietreaper_EventLog INDEXED BY ") + kEventLogDateIndex + " ";
    // Each statement is one seek into the date index (which ends in the id).
    // INDEXED BY makes a database without the index fail to prepare.
    Statement firstOfNextDate(db, "SELECT Quietreaper_Date, Quietreaper_EventId " + from +
                                      "WHERE Quietreaper_Date > ?1 AND Quietreaper_Date <= ?2 "
                                      "ORDER BY Quietreaper_Date, Quietreaper_EventId LIMIT 1");
    Statement firstOfStartDate(db, "SELECT Quietreaper_Date, Quietreaper_EventId " + from +
                                       "WHERE Quietreaper_Date >= ?1 AND Quietreaper_Date <= ?2 "
                                       "ORDER BY Quietreaper_Date, Quietreaper_EventId LIMIT 1");
    Statement lastOfDate(db, "SELECT Quietreaper_EventId " + from +
                                 "WHERE Quietreaper_Date = ?1 ORDER BY Quietreaper_EventId DESC LIMIT 1");
    if (!firstOfNextDate || !firstOfStartDate || !lastOfDate) return std::nullopt;

    EventIdRange range;
    bool any = false;
    int rc = firstOfStartDate.Run(start, &end);
    Statement* step = &firstOfStartDate;
    for (int dates = 0; rc == SQLITE_ROW; ++dates) {
        if (dates == kMaxDistinctDates) return std::nullopt;
        std::string date = Text(step->get(), 0);
        std::int64_t lowest = sqlite3_column_int64(step->get(), 1);
        if (lastOfDate.Run(date) != SQLITE_ROW) return std::nullopt;
        std::int64_t highest = sqlite3_column_int64(lastOfDate.get(), 0);
        range.lowest = any ? std::min(range.lowest, lowest) : lowest;
        range.highest = any ? std::max(range.highest, highest) : highest;
        any = true;
        rc = firstOfNextDate.Run(date, &end);
        step = &firstOfNextDate;
    }
    if (rc != SQLITE_DONE) return std::nullopt;
    return range;
}

}  // namespace qr
