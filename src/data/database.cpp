#include "data/database.h"

#include <sqlite3.h>

#include <thread>

namespace qr {

namespace {
// How often a wait for another connection's lock looks again.
constexpr std::chrono::milliseconds kBusyPollInterval{5};
}  // namespace

Database::Database(std::string path, std::chrono::milliseconds busyTimeout)
    : path_(std::move(path)), busyTimeout_(busyTimeout) {}

Database::~Database() { Close(); }

std::string OpenErrorText(const std::string& path, const DbStatus& status) {
    return "Error Opening Database " + path + ": " + status.message + " ";
}

DbStatus Database::Failure(int code) const {
    return DbStatus::Failure(code, connection_ ? sqlite3_errmsg(connection_) : sqlite3_errstr(code));
}

std::string Database::errorMessage() const {
    return connection_ ? sqlite3_errmsg(connection_) : "no database is open";
}

int Database::OnBusy(void* self, int attempt) {
    auto& database = *static_cast<Database*>(self);
    const auto now = std::chrono::steady_clock::now();
    if (attempt == 0) database.busySince_ = now;
    if (database.busyCancel_ != nullptr && database.busyCancel_->load()) return 0;
    if (now - database.busySince_ >= database.busyTimeout_) return 0;
    std::this_thread::sleep_for(kBusyPollInterval);
    return 1;
}

DbStatus Database::OpenWith(int flags) {
    Close();
    if (path_ == kNoDatabasePath) {
        // The placeholder is not a file: opening it would make a stray
        // empty database named "None" in the working folder.
        return DbStatus::Failure(SQLITE_CANTOPEN, sqlite3_errstr(SQLITE_CANTOPEN));
    }
    sqlite3* connection = nullptr;
    const int rc = sqlite3_open_v2(path_.c_str(), &connection, flags, nullptr);
    if (rc != SQLITE_OK) {
        DbStatus failure =
            DbStatus::Failure(rc, connection ? sqlite3_errmsg(connection) : sqlite3_errstr(SQLITE_NOMEM));
        sqlite3_close(connection);
        return failure;
    }
    connection_ = connection;
    sqlite3_busy_handler(connection_, &Database::OnBusy, this);
    return DbStatus::Success();
}

DbStatus Database::Open() { return OpenWith(SQLITE_OPEN_READWRITE); }

DbStatus Database::OpenCreating() { return OpenWith(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE); }

void Database::Close() {
    if (connection_ != nullptr) {
        sqlite3_close_v2(connection_);
        connection_ = nullptr;
    }
}

DbResult<SqlStatement> Database::Prepare(const std::string& sql, const SqlValues& values) {
    if (connection_ == nullptr) return DbStatus::Failure(SQLITE_MISUSE, "no database is open");
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v2(connection_, sql.c_str(), static_cast<int>(sql.size()), &raw, nullptr);
    SqlStatement statement(raw);
    if (rc != SQLITE_OK) return Failure(rc);
    if (const int bound = statement.Bind(values); bound != SQLITE_OK) return Failure(bound);
    return statement;
}

DbStatus Database::Execute(const std::string& sql, const SqlValues& values) {
    DbResult<SqlStatement> statement = Prepare(sql, values);
    if (!statement) return statement.status();
    int rc = SQLITE_ROW;
    while (rc == SQLITE_ROW) rc = statement->Step();
    if (rc != SQLITE_DONE) return Failure(rc);
    return DbStatus::Success();
}

DbStatus Database::ExecuteScript(const std::string& sql) {
    if (connection_ == nullptr) return DbStatus::Failure(SQLITE_MISUSE, "no database is open");
    char* error = nullptr;
    const int rc = sqlite3_exec(connection_, sql.c_str(), nullptr, nullptr, &error);
    std::string message = error ? error : (rc == SQLITE_OK ? "" : sqlite3_errmsg(connection_));
    sqlite3_free(error);
    if (rc != SQLITE_OK) return DbStatus::Failure(rc, message);
    return DbStatus::Success();
}

void Database::Rollback() {
    if (connection_ != nullptr && sqlite3_get_autocommit(connection_) == 0)
        sqlite3_exec(connection_, "ROLLBACK;", nullptr, nullptr, nullptr);
}

}  // namespace qr
