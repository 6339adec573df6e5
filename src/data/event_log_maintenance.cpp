#include <sqlite3.h>

#include "data/database.h"
#include "data/event_log.h"
#include "data/event_log_query.h"
#include "data/user_prompts.h"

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

bool Compress() {
    char* error = nullptr;
    bool ok = sqlite3_exec(SharedConnection(), "VACUUM;", nullptr, nullptr, &error) == SQLITE_OK;
    sqlite3_free(error);
    if (ok)
        CurrentPrompts().ShowMessage("Database Compressed Successfully ...", MessageIcon::Information);
    else
        CurrentPrompts().ShowMessage("Error occured while compacting Database !!!", MessageIcon::Exclamation);
    return ok;
}

bool IsMaintenanceAction(int commandId) {
    if (commandId == ID_COMPRESS_DATABASE) return true;
    for (const DeleteAction& action : kDeleteActions)
        if (action.commandId == commandId) return true;
    return false;
}

}  // namespace

MaintenanceResult RunMaintenance(int commandId) {
    MaintenanceResult result;
    if (IsMaintenanceAction(commandId)) {
        if (!OpenDatabase()) {
            CurrentPrompts().ShowMessage("Error Opening Database: " + LastOpenError(), MessageIcon::Error);
            return result;
        }
        result.opened = true;
        {
            BusyScope busy;
            if (commandId == ID_COMPRESS_DATABASE) {
                result.eventText = kCompressEventText;
                result.succeeded = Compress();
            }
            for (const DeleteAction& action : kDeleteActions) {
                if (action.commandId != commandId) continue;
                result.eventText = action.eventText;
                result.succeeded = ExecuteSql(action.statement, false, false);
            }
        }
        // Closed before the event row: the writer opens the shared slot itself.
        CloseDatabase();
        if (result.succeeded) EventLogWriter(result.eventText);
    }
    result.total = CountEventRecords();
    return result;
}

}  // namespace qr
