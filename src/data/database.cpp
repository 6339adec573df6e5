#include "data/database.h"

#include <sqlite3.h>

#include <algorithm>
#include <iostream>
#include <utility>

#include "data/user_prompts.h"
#include "engine/kill_reporting.h"

namespace qr {

namespace {

std::string& PathSlot() {
    static std::string path = kNoDatabasePath;
    return path;
}

OutputTarget*& OutputSlot() {
    static OutputTarget* target = nullptr;
    return target;
}

std::string& LastOpenErrorSlot() {
    static std::string message;
    return message;
}

int& BusyTimeoutSlot() {
    static int milliseconds = kDatabaseBusyTimeoutMs;
    return milliseconds;
}

std::function<void(bool)>& BusyHookSlot() {
    static std::function<void(bool)> hook;
    return hook;
}

// SQLite's message for the shared connection; a closed slot has none.
std::string ConnectionError() {
    return SharedConnection() ? sqlite3_errmsg(SharedConnection()) : "no database is open";
}

// Prepares on the shared connection; false (and no statement) while closed.
bool Prepare(const std::string& sql, sqlite3_stmt** statement) {
    *statement = nullptr;
    if (!SharedConnection()) return false;
    return sqlite3_prepare_v2(SharedConnection(), sql.c_str(), -1, statement, nullptr) == SQLITE_OK;
}

// Column text with NULL read as an empty text.
std::string ColumnText(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    return text ? reinterpret_cast<const char*>(text) : std::string();
}

// A cell of a list box line, formatted by its storage class.
std::string CellText(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER:
            return std::to_string(sqlite3_column_int(statement, column));
        case SQLITE_FLOAT: {
            char* text = sqlite3_mprintf("%f", sqlite3_column_double(statement, column));
            std::string result = text ? text : "";
            sqlite3_free(text);
            return result;
        }
        case SQLITE_TEXT:
            return ColumnText(statement, column);
        default:  // NULL and BLOB have no defined form: shown empty
            return std::string();
    }
}

// Applies a line format: each "%s" takes the next cell, "%%" is a percent
// sign. The format is never handed to printf, so no cell can act on it.
std::string ApplyLineFormat(const std::string& format, const std::string* cells, int cellCount) {
    std::string line;
    int next = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size()) {
            if (format[i + 1] == 's') {
                if (next < cellCount) line += cells[next++];
                ++i;
                continue;
            }
            if (format[i + 1] == '%') {
                line += '%';
                ++i;
                continue;
            }
        }
        line += format[i];
    }
    return line;
}

}  // namespace

void SetDatabaseBusyTimeoutMs(int milliseconds) { BusyTimeoutSlot() = milliseconds; }

const std::string& DatabasePath() { return PathSlot(); }
void SetDatabasePath(const std::string& path) { PathSlot() = path; }

sqlite3*& SharedConnection() {
    static sqlite3* connection = nullptr;
    return connection;
}

void ConfigureSharedConnection() {
    if (SharedConnection()) sqlite3_busy_timeout(SharedConnection(), BusyTimeoutSlot());
}

void SetDatabaseOutputTarget(OutputTarget* target) { OutputSlot() = target; }
OutputTarget* DatabaseOutputTarget() { return OutputSlot(); }

void WriteDatabaseOutputLine(const std::string& text) {
    if (OutputTarget* target = OutputSlot()) {
        target->AddOutputLine(text, false);
    } else {
        std::cerr << text << '\n';
    }
}

void SetBusyCursorHook(std::function<void(bool)> hook) { BusyHookSlot() = std::move(hook); }

BusyScope::BusyScope() {
    if (BusyHookSlot()) BusyHookSlot()(true);
}
BusyScope::~BusyScope() {
    if (BusyHookSlot()) BusyHookSlot()(false);
}

std::string SqlQuote(const std::string& value) {
    char* quoted = sqlite3_mprintf("%q", value.c_str());
    std::string result = quoted ? quoted : "";
    sqlite3_free(quoted);
    return result;
}

bool OpenDatabase() {
    // A handle still in the slot belongs to an operation that another one
    // interrupted (the event writer, say); close it so that no lock or
    // unfinished transaction stays behind. close_v2 waits for its statements.
    if (SharedConnection()) {
        sqlite3_close_v2(SharedConnection());
        SharedConnection() = nullptr;
    }
    const std::string& path = DatabasePath();
    if (path == kNoDatabasePath) {
        // The placeholder is not a file: opening it would create a stray
        // empty database named "None" in the working folder.
        LastOpenErrorSlot() = sqlite3_errstr(SQLITE_CANTOPEN);
        WriteDatabaseOutputLine("Error Opening Database " + path + ": " + LastOpenErrorSlot() + " ");
        return false;
    }
    // Read-write, but never created here: a missing file would otherwise come
    // back as an empty database without tables, which the next start would
    // take for the real one, losing every event from then on without a word.
    // Only creation and installation make database files.
    sqlite3* connection = nullptr;
    if (sqlite3_open_v2(path.c_str(), &connection, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::string message = connection ? sqlite3_errmsg(connection) : sqlite3_errstr(SQLITE_NOMEM);
        sqlite3_close(connection);
        LastOpenErrorSlot() = message;
        WriteDatabaseOutputLine("Error Opening Database " + path + ": " + message + " ");
        return false;
    }
    SharedConnection() = connection;
    ConfigureSharedConnection();
    return true;
}

const std::string& LastOpenError() { return LastOpenErrorSlot(); }

void CloseDatabase() {
    if (SharedConnection()) {
        sqlite3_close_v2(SharedConnection());
        SharedConnection() = nullptr;
    }
}

bool ExecuteSql(const std::string& batch, bool openFirst, bool closeAfter) {
    BusyScope busy;
    if (openFirst && !OpenDatabase()) return false;
    int rc = SQLITE_MISUSE;
    if (SharedConnection()) {
        char* error = nullptr;
        rc = sqlite3_exec(SharedConnection(), batch.c_str(), nullptr, nullptr, &error);
        sqlite3_free(error);
    }
    // A failed batch stops inside its transaction; closing rolls it back.
    if (closeAfter) CloseDatabase();
    return rc == SQLITE_OK;
}

int CountRows(const std::string& table, bool openFirst, bool closeAfter) {
    BusyScope busy;
    if (openFirst && !OpenDatabase()) return 0;
    int result = -1;
    sqlite3_stmt* statement = nullptr;
    std::string sql = "SELECT Count(0) from " + table;
    if (Prepare(sql, &statement)) {
        // A step error (busy, damaged file) ends the loop at once.
        while (sqlite3_step(statement) == SQLITE_ROW) result = sqlite3_column_int(statement, 0);
    }
    sqlite3_finalize(statement);
    if (closeAfter) CloseDatabase();
    return result;
}

int FillListBoxFromQuery(const std::string& select, ListBoxSink& listBox, int columnCount,
                         const std::string& format) {
    listBox.Clear();
    sqlite3_stmt* statement = nullptr;
    if (!Prepare(select, &statement)) {
        CurrentPrompts().ShowMessage("SQL Error " + ConnectionError(),
                                     MessageIcon::Error);
        sqlite3_finalize(statement);
        listBox.AddLine(kNoDataText);
        return 0;
    }
    constexpr int kMaxCells = 3;
    int cellCount = std::min(std::max(columnCount - 1, 0), kMaxCells);
    int rows = 0;
    // Stops at the first step error and keeps the rows read so far.
    while (sqlite3_step(statement) == SQLITE_ROW) {
        std::string cells[kMaxCells];
        for (int c = 0; c < cellCount; ++c) cells[c] = CellText(statement, c + 1);
        int line = listBox.AddLine(ApplyLineFormat(format, cells, cellCount));
        listBox.SetItemData(line, sqlite3_column_int(statement, 0));
        ++rows;
    }
    sqlite3_finalize(statement);
    if (rows == 0) listBox.AddLine(kNoDataText);
    return rows;
}

int FillEventListFromQuery(const std::string& select, EventListSink& list) {
    list.Clear();
    sqlite3_stmt* statement = nullptr;
    if (!Prepare(select, &statement)) {
        CurrentPrompts().ShowMessage("SQL Error:  " + ConnectionError() +
                                         "!!!! \nSQL Statement: " + select,
                                     MessageIcon::Error);
        sqlite3_finalize(statement);
        return 0;
    }
    int rows = 0;
    // Stops at the first step error and keeps the rows read so far.
    while (sqlite3_step(statement) == SQLITE_ROW) {
        list.AddRow(ColumnText(statement, 0) + " " + ColumnText(statement, 1), ColumnText(statement, 2));
        ++rows;
    }
    sqlite3_finalize(statement);
    return rows;
}

}  // namespace qr
