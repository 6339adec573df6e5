#include "data/database.h"
#include "data/event_log_query.h"

namespace qr {

namespace {

struct DeleteAction {
    int commandId;
    const char* statement;
    const char* eventText;
};

constexpr DeleteAction kDeleteActions[] = {
    {ID_DELETE_OLDEST_1000_EVENTS,
     "DELETE FROM Quietreaper_EventLog WHERE Quietreaper_EventId IN "
     "(SELECT Quietreaper_EventId FROM Quietreaper_EventLog ORDER BY Quietreaper_EventId ASC LIMIT 1000)",
     "1000 Event Records Deleted from Velmor Quietreaper Database"},
    {ID_DELETE_OLDEST_5000_EVENTS,
     "DELETE FROM Quietreaper_EventLog WHERE Quietreaper_EventId IN "
     "(SELECT Quietreaper_EventId FROM Quietreaper_EventLog ORDER BY Quietreaper_EventId ASC LIMIT 5000)",
     "5000 Event Records Deleted from Velmor Quietreaper Database"},
    {ID_DELETE_ALL_EVENTS, "DELETE FROM Quietreaper_EventLog ",
     "All Event Records Deleted from Velmor Quietreaper Database"},
};

constexpr const char* kCompressEventText = "Velmor Quietreaper Database Compressed ";

bool Compress(Database& database, UserNotices& notices) {
    const bool ok = database.ExecuteScript("VACUUM;").ok();
    if (ok)
        notices.messages.push_back({"Database Compressed Successfully ...", MessageIcon::Information});
    else
        notices.messages.push_back({"Error occured while compacting Database !!!", MessageIcon::Exclamation});
    return ok;
}

// Enough for the event row to wait out another program's lock once.
std::chrono::milliseconds EventRowWait(const Database& database) {
    return database.busyTimeout() + std::chrono::seconds(1);
}

bool IsMaintenanceAction(int commandId) {
    if (commandId == ID_COMPRESS_DATABASE) return true;
    for (const DeleteAction& action : kDeleteActions)
        if (action.commandId == commandId) return true;
    return false;
}

}  // namespace

MaintenanceResult RunMaintenance(Database& database, EventLogQueue& events, int commandId) {
    MaintenanceResult result;
    if (IsMaintenanceAction(commandId)) {
        if (DbStatus opened = database.Open(); !opened) {
            result.notices.outputLines.push_back(OpenErrorText(database.path(), opened));
            result.notices.messages.push_back({"Error Opening Database: " + opened.message, MessageIcon::Error});
            return result;
        }
        result.opened = true;
        if (commandId == ID_COMPRESS_DATABASE) {
            result.eventText = kCompressEventText;
            result.succeeded = Compress(database, result.notices);
        }
        for (const DeleteAction& action : kDeleteActions) {
            if (action.commandId != commandId) continue;
            result.eventText = action.eventText;
            result.succeeded = database.ExecuteScript(action.statement).ok();
        }
        // Closed before the event row, which the queue writes on its own
        // connection; the recount below includes it.
        database.Close();
        if (result.succeeded) {
            events.Post(result.eventText);
            events.WaitUntilWritten(EventRowWait(database));
        }
    }
    RecordCount count = CountEventRecords(database);
    result.notices.Append(count.notices);
    result.total = count.total;
    return result;
}

}  // namespace qr
