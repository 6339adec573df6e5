#include "data/event_log.h"

#include <sqlite3.h>

namespace qr {

namespace {

constexpr const char* kInsertEvent =
    "INSERT INTO Quietreaper_EventLog( Quietreaper_Date, Quietreaper_Time, Quietreaper_Event) "
    "VALUES( ?1, ?2, ?3); ";

std::string FormatTm(const std::tm& local, const char* format) {
    char text[64];
    const std::size_t length = std::strftime(text, sizeof text, format, &local);
    return std::string(text, length);
}

}  // namespace

std::string FormatEventLogDate(const std::tm& local) { return FormatTm(local, "%Y-%m-%d"); }
std::string FormatEventLogTime(const std::tm& local) { return FormatTm(local, "%H:%M:%S"); }

LoggedEvent StampEvent(const std::tm& local, std::string text) {
    return {FormatEventLogDate(local), FormatEventLogTime(local), std::move(text)};
}

DbStatus StoreEventRows(Database& database, const std::vector<LoggedEvent>& events) {
    if (DbStatus begun = database.BeginImmediate(); !begun) return begun;
    DbResult<SqlStatement> insert = database.Prepare(kInsertEvent);
    DbStatus status = insert ? DbStatus::Success() : insert.status();
    for (std::size_t i = 0; status && i < events.size(); ++i) {
        const LoggedEvent& event = events[i];
        insert->Bind({event.date, event.time, event.text});
        if (const int rc = insert->Step(); rc != SQLITE_DONE)
            status = DbStatus::Failure(rc, database.errorMessage());
    }
    insert = DbStatus();  // finalized before the transaction ends
    if (status) status = database.Commit();
    if (!status) database.Rollback();
    return status;
}

}  // namespace qr
