#include "data/event_log.h"

#include <sqlite3.h>

#include "data/database.h"

namespace qr {

namespace {
std::string FormatTm(const std::tm& local, const char* format) {
    char text[64];
    std::size_t length = std::strftime(text, sizeof text, format, &local);
    return std::string(text, length);
}
}  // namespace

std::string FormatEventLogDate(const std::tm& local) { return FormatTm(local, "%Y-%m-%d"); }
std::string FormatEventLogTime(const std::tm& local) { return FormatTm(local, "%H:%M:%S"); }

std::string BuildEventLogBatch(const std::string& date, const std::string& time, const std::string& text) {
    return "BEGIN IMMEDIATE TRANSACTION;"
           "INSERT INTO Quietreaper_EventLog( Quietreaper_Date, Quietreaper_Time, Quietreaper_Event) "
           "VALUES( '" + SqlQuote(date) + "', '" + SqlQuote(time) + "', '" + SqlQuote(text) + "'); "
           "COMMIT;";
}

bool EventLogWriter(const std::string& text) {
    std::time_t now = std::time(nullptr);
    // The writer runs on the user-interface thread only, so the shared
    // buffer of localtime is not contended.
    const std::tm* local = std::localtime(&now);
    if (!local) return false;
    std::tm copy = *local;
    return ExecuteSql(BuildEventLogBatch(FormatEventLogDate(copy), FormatEventLogTime(copy), text), true, true);
}

bool DatabaseEventWriter::EventLogWriter(const std::string& text) { return qr::EventLogWriter(text); }

}  // namespace qr
