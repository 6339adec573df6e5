#pragma once
// The event log's rows: local date "%Y-%m-%d", local time "%H:%M:%S" and
// the event text, one row per event, appended in the order of the events.

#include <ctime>
#include <string>
#include <vector>

#include "data/database.h"

namespace qr {

struct LoggedEvent {
    std::string date;  // "%Y-%m-%d", local
    std::string time;  // "%H:%M:%S", local
    std::string text;
    bool operator==(const LoggedEvent&) const = default;
};

// The row's date and time texts from a broken-down local time.
std::string FormatEventLogDate(const std::tm& local);  // "%Y-%m-%d"
std::string FormatEventLogTime(const std::tm& local);  // "%H:%M:%S"
LoggedEvent StampEvent(const std::tm& local, std::string text);

// Appends the rows in one immediate transaction on the open database; on
// failure the transaction is rolled back and no row of them is stored.
DbStatus StoreEventRows(Database& database, const std::vector<LoggedEvent>& events);

}  // namespace qr
