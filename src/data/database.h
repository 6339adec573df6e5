#pragma once
// The database access operations over one SQLite file and one process-wide
// connection slot. Every operation opens and closes the file around its work
// (or leaves that to the caller through openFirst / closeAfter); nothing is
// cached between user actions. Failures are reported by result and text,
// never by exception.

#include <functional>
#include <string>

#include "data/list_sinks.h"

struct sqlite3;

namespace qr {

class OutputTarget;

// Name of the database path while no database is known.
inline constexpr const char* kNoDatabasePath = "None";
// How long a statement waits for another connection's lock before it fails.
inline constexpr int kDatabaseBusyTimeoutMs = 5000;

// The busy timeout given to every new connection (tests shorten it).
void SetDatabaseBusyTimeoutMs(int milliseconds);

// The full path of the database file ("None" while unknown).
const std::string& DatabasePath();
void SetDatabasePath(const std::string& path);

// The shared connection slot (null while closed). Database creation opens
// into it directly; everything else goes through OpenDatabase.
sqlite3*& SharedConnection();
// Sets the busy timeout on the connection in the slot.
void ConfigureSharedConnection();

// Where OpenDatabase's failure line goes: the main window's output pane once
// it exists. Null (the default) writes the line to standard error.
void SetDatabaseOutputTarget(OutputTarget* target);
OutputTarget* DatabaseOutputTarget();
// Writes one line to the database output target (standard error without one).
void WriteDatabaseOutputLine(const std::string& text);

// The wait cursor: the windows install a hook that is called with true when
// a long operation starts and false when it ends (calls nest). No-op by default.
void SetBusyCursorHook(std::function<void(bool busy)> hook);
class BusyScope {
public:
    BusyScope();
    ~BusyScope();
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
};

// Opens the file named by the database path into the shared connection,
// read-write. It never creates a file: a missing file, and the path "None",
// fail to open; only creation and installation make database files. On failure writes "Error Opening Database %s: %s "
// to the output target and leaves the slot closed.
bool OpenDatabase();
// SQLite's message for the last OpenDatabase that failed.
const std::string& LastOpenError();
// Closes the shared connection (no-op when closed).
void CloseDatabase();

// Runs a statement batch; true exactly when every statement succeeded. With
// closeAfter the connection is closed also after a failure, which rolls back
// an unfinished transaction.
bool ExecuteSql(const std::string& batch, bool openFirst, bool closeAfter);

// "SELECT Count(0) from <table>": 0 when opening failed, -1 when the
// statement could not be prepared.
int CountRows(const std::string& table, bool openFirst, bool closeAfter);

// Fills a list box from a SELECT on the open connection: item data from
// column 0, the line from format applied to columns 1.. columnCount-1.
// Returns the number of rows added.
int FillListBoxFromQuery(const std::string& select, ListBoxSink& listBox, int columnCount,
                         const std::string& format);

// Fills the event list from a SELECT of date, time and event on the open
// connection. Returns the number of rows added.
int FillEventListFromQuery(const std::string& select, EventListSink& list);

// A value placed between single quotes in SQL text, quoted by SQLite
// ("%q": every quote doubled).
std::string SqlQuote(const std::string& value);

inline constexpr const char* kNoDataText = "There is No Data to Show ...";

}  // namespace qr
