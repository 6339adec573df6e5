#include "data/sql_statement.h"

#include <sqlite3.h>

namespace qr {

SqlStatement::~SqlStatement() { sqlite3_finalize(statement_); }

SqlStatement& SqlStatement::operator=(SqlStatement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(statement_);
        statement_ = other.statement_;
        other.statement_ = nullptr;
    }
    return *this;
}

int SqlStatement::Bind(const SqlValues& values) {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
    int index = 1;
    for (const SqlValue& value : values) {
        int rc = SQLITE_OK;
        if (const auto* number = std::get_if<std::int64_t>(&value)) {
            rc = sqlite3_bind_int64(statement_, index, *number);
        } else {
            const std::string& text = std::get<std::string>(value);
            rc = sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        }
        if (rc != SQLITE_OK) return rc;
        ++index;
    }
    return SQLITE_OK;
}

int SqlStatement::Step() { return sqlite3_step(statement_); }

int SqlStatement::ColumnType(int column) const { return sqlite3_column_type(statement_, column); }
int SqlStatement::ColumnInt(int column) const { return sqlite3_column_int(statement_, column); }
std::int64_t SqlStatement::ColumnInt64(int column) const { return sqlite3_column_int64(statement_, column); }
double SqlStatement::ColumnDouble(int column) const { return sqlite3_column_double(statement_, column); }

std::string SqlStatement::ColumnText(int column) const {
    const unsigned char* text = sqlite3_column_text(statement_, column);
    if (!text) return std::string();
    const auto length = static_cast<std::size_t>(sqlite3_column_bytes(statement_, column));
    return std::string(reinterpret_cast<const char*>(text), length);
}

}  // namespace qr
