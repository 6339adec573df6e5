#pragma once
// One SQLite database file and this object's own connection to it. The
// connection is opened for one piece of work and closed again (user actions
// hold no connection between them); nobody else sees the handle. Every value
// goes into a statement as a bound parameter. Failures come back as values,
// never as exceptions, and nothing here talks to the user.

#include <atomic>
#include <chrono>
#include <string>

#include "data/db_status.h"
#include "data/sql_statement.h"

struct sqlite3;

namespace qr {

// Name of the database path while no database is known.
inline constexpr const char* kNoDatabasePath = "None";
// How long a statement waits for another connection's lock before it fails.
inline constexpr std::chrono::milliseconds kDatabaseBusyTimeout{5000};

class Database {
public:
    explicit Database(std::string path = kNoDatabasePath, std::chrono::milliseconds busyTimeout = kDatabaseBusyTimeout);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // The full path of the file ("None" while unknown).
    const std::string& path() const { return path_; }
    void setPath(std::string path) { path_ = std::move(path); }
    std::chrono::milliseconds busyTimeout() const { return busyTimeout_; }
    void setBusyTimeout(std::chrono::milliseconds timeout) { busyTimeout_ = timeout; }
    // While the flag is set, a wait for another connection's lock gives up
    // at once (the flag's owner wants the connection back now).
    void setBusyCancel(const std::atomic<bool>* cancel) { busyCancel_ = cancel; }

    // Opens the file read-write. It never creates one: a missing file, and
    // the path "None", fail (an empty new file would be taken for the real
    // database by the next start). A connection still open is closed first.
    DbStatus Open();
    // Opens, creating the file when missing: creation and installation only.
    DbStatus OpenCreating();
    // Closing rolls back a transaction left unfinished.
    void Close();
    bool isOpen() const { return connection_ != nullptr; }

    // Prepares one statement with its values bound.
    DbResult<SqlStatement> Prepare(const std::string& sql, const SqlValues& values = {});
    // Prepares and steps one statement to its end.
    DbStatus Execute(const std::string& sql, const SqlValues& values = {});
    // Runs statements that take no values (the schema, a fixed delete).
    DbStatus ExecuteScript(const std::string& sql);

    DbStatus BeginImmediate() { return ExecuteScript("BEGIN IMMEDIATE TRANSACTION;"); }
    DbStatus Commit() { return ExecuteScript("COMMIT;"); }
    // Ends an unfinished transaction; harmless when none is open.
    void Rollback();

    // SQLite's message for the connection's last failure.
    std::string errorMessage() const;

private:
    DbStatus OpenWith(int flags);
    DbStatus Failure(int code) const;
    static int OnBusy(void* self, int attempt);

    std::string path_;
    std::chrono::milliseconds busyTimeout_;
    const std::atomic<bool>* busyCancel_ = nullptr;
    std::chrono::steady_clock::time_point busySince_{};
    sqlite3* connection_ = nullptr;
};

// "Error Opening Database %s: %s " with the path and SQLite's message.
std::string OpenErrorText(const std::string& path, const DbStatus& status);

}  // namespace qr
