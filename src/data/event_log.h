#pragma once
// The one writer of the event log: each call opens the database, appends one
// dated row in its own immediate transaction and closes the database.

#include <ctime>
#include <string>

#include "engine/kill_reporting.h"

namespace qr {

// Local date "%Y-%m-%d", local time "%H:%M:%S" and the text. True when the
// row was stored; callers carry on either way. The caller's open shared
// connection, if any, is closed by this call.
bool EventLogWriter(const std::string& text);

// The row's date and time texts from a broken-down local time.
std::string FormatEventLogDate(const std::tm& local);  // "%Y-%m-%d"
std::string FormatEventLogTime(const std::tm& local);  // "%H:%M:%S"

// The writer's batch for one row, every value quoted by SQLite.
std::string BuildEventLogBatch(const std::string& date, const std::string& time, const std::string& text);

// The engine's EventWriter over the database's event log.
class DatabaseEventWriter : public EventWriter {
public:
    bool EventLogWriter(const std::string& text) override;
};

}  // namespace qr
