#pragma once
// The event log viewer's logic without windows. CShowEventLogDlg only shows
// what these functions return:
//
//   opening:   total = CountEventRecords(db); show db.path() and total;
//              after the fill timer: RunEventLogQuery(db, today, today, 0, total, list)
//   "Update" or another limit entry:
//              r = RunEventLogQuery(db, start, end, limitIndex, total, list);
//              show r.statusText; set the pickers to r.newStart / r.newEnd when set
//   a picker changed:
//              c = CheckDateRange(start, end); show c.statusText;
//              enable "Update" exactly when c.consistent
//   a maintenance entry (commandId 0 when nothing was chosen: recount only):
//              m = RunMaintenance(db, events, commandId); show *m.total when set. The
//              list is not queried again.
//
// What the user must be told (the output pane's open failure line, message
// boxes) comes back in each result's notices; the dialog shows them. Each
// function opens the database for its work and closes it again. The dialog
// stops redrawing its list around RunEventLogQuery and sizes the columns
// afterwards.

#include <compare>
#include <optional>
#include <string>
#include <string_view>

#include "data/database.h"
#include "data/event_log_queue.h"
#include "data/list_sinks.h"
#include "data/user_notices.h"

namespace qr {

// The maintenance menu's command ids.
inline constexpr int ID_DELETE_OLDEST_1000_EVENTS = 32803;
inline constexpr int ID_DELETE_OLDEST_5000_EVENTS = 32807;
inline constexpr int ID_DELETE_ALL_EVENTS = 32804;
inline constexpr int ID_COMPRESS_DATABASE = 32805;

// A calendar date as the date pickers hold it.
struct EventDate {
    int year = 1970;
    int month = 1;
    int day = 1;
    auto operator<=>(const EventDate&) const = default;
};

// "%Y-%m-%d", the form the event log stores.
std::string FormatEventDate(const EventDate& date);
// The date at the start of a list item's first column ("2021-03-07 09:05:03"):
// year from characters 1-4, month 6-7, day 9-10. Empty when those are not digits.
std::optional<EventDate> ParseEventDate(std::string_view dateTime);

// Limit list entry -> number of rows: 0 (and no selection, -1) 100, 1 200,
// 2 500, 3 "All" (returns 0: no limit).
int LimitForIndex(int limitIndex);

// A statement with the values of its parameters.
struct BoundQuery {
    std::string sql;
    SqlValues values;
};

// The viewer's statement for a date range, newest first; limit 0 = no limit.
BoundQuery BuildEventLogStatement(const EventDate& start, const EventDate& end, int limit);

// "%d Event%sListed (out of %d in Database)", or the no-data text for 0 rows.
std::string EventListStatusText(int listed, int total);

inline constexpr const char* kNoEventLogDataText = "There is No Event Log Data to Show ...";
inline constexpr const char* kDateInconsistencyText =
    "Date Inconsistency !!! Please Check Start and End Dates before Querying Data ..";

struct EventLogQueryResult {
    int listed = 0;             // rows put into the list
    std::string statusText;     // the status line
    // The pickers' new values: the oldest and the newest listed date.
    // Empty when nothing was listed (the pickers keep their values).
    std::optional<EventDate> newStart;
    std::optional<EventDate> newEnd;
    UserNotices notices;        // an open failure, a query that cannot be prepared
};

// Opens the database, fills the list with the range's rows (newest first,
// at most the limit of limitIndex), closes it. total is the dialog's count,
// used in the status line. When the database cannot be opened the list is
// emptied and the status line shows the no-data text.
EventLogQueryResult RunEventLogQuery(Database& database, const EventDate& start, const EventDate& end, int limitIndex, int total,
                                     EventListSink& list);

struct DateRangeCheck {
    bool consistent = true;   // "Update" enabled
    std::string statusText;   // empty, or the inconsistency text
};
DateRangeCheck CheckDateRange(const EventDate& start, const EventDate& end);

struct RecordCount {
    // Rows in Quietreaper_EventLog: 0 when the database cannot be opened,
    // -1 when the table is missing.
    int total = 0;
    UserNotices notices;
};
RecordCount CountEventRecords(Database& database);

struct MaintenanceResult {
    bool opened = false;       // the database could be opened
    bool succeeded = false;    // the action ran; its event row was written
    std::string eventText;     // the action's event text (empty for a recount)
    // The recount for the total field; empty when the database could not be
    // opened (the field keeps its value).
    std::optional<int> total;
    UserNotices notices;       // the action's message boxes, open failures
};

// Runs one maintenance action (or only recounts for any other id), posts
// its event row on success and recounts once the row is written.
MaintenanceResult RunMaintenance(Database& database, EventLogQueue& events, int commandId);

}  // namespace qr
