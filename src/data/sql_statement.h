#pragma once
// One prepared statement with its values bound as parameters (?1, ?2, ...),
// finalized on destruction. Values never become part of the SQL text.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace qr {

using SqlValue = std::variant<std::int64_t, std::string>;
using SqlValues = std::vector<SqlValue>;

class SqlStatement {
public:
    SqlStatement() = default;
    SqlStatement(sqlite3_stmt* statement) : statement_(statement) {}
    ~SqlStatement();
    SqlStatement(SqlStatement&& other) noexcept : statement_(other.statement_) { other.statement_ = nullptr; }
    SqlStatement& operator=(SqlStatement&& other) noexcept;
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    // Resets the statement and binds values to ?1.. in order; an SQLite code.
    int Bind(const SqlValues& values);
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step();

    int ColumnType(int column) const;
    int ColumnInt(int column) const;
    std::int64_t ColumnInt64(int column) const;
    double ColumnDouble(int column) const;
    // The column's bytes exactly; NULL reads as an empty text.
    std::string ColumnText(int column) const;

private:
    sqlite3_stmt* statement_ = nullptr;
};

}  // namespace qr
