#include "data/database_queries.h"

#include <sqlite3.h>

#include <algorithm>

namespace qr {

namespace {

std::string FloatText(double value) {
    char* text = sqlite3_mprintf("%f", value);
    std::string result = text ? text : "";
    sqlite3_free(text);
    return result;
}

// A cell of a list box line, formatted by its storage class.
std::string CellText(const SqlStatement& statement, int column) {
    switch (statement.ColumnType(column)) {
        case SQLITE_INTEGER: return std::to_string(statement.ColumnInt(column));
        case SQLITE_FLOAT: return FloatText(statement.ColumnDouble(column));
        case SQLITE_TEXT: return statement.ColumnText(column);
        default: return std::string();  // NULL and BLOB have no defined form: shown empty
    }
}

// Applies a line format: each "%s" takes the next cell, "%%" is a percent
// sign. The format is never handed to printf, so no cell can act on it.
std::string ApplyLineFormat(const std::string& format, const std::string* cells, int cellCount) {
    std::string line;
    int next = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && (format[i + 1] == 's' || format[i + 1] == '%')) {
            if (format[i + 1] == '%') line += '%';
            else if (next < cellCount) line += cells[next++];
            ++i;
            continue;
        }
        line += format[i];
    }
    return line;
}

}  // namespace

DbResult<int> CountRows(Database& database, const std::string& table) {
    DbResult<SqlStatement> statement = database.Prepare("SELECT Count(0) from " + table);
    if (!statement) return statement.status();
    int count = -1;
    // A step error (busy, damaged file) ends the loop at once.
    while (statement->Step() == SQLITE_ROW) count = statement->ColumnInt(0);
    return count;
}

std::string ListQueryErrorText(const DbStatus& status) { return "SQL Error " + status.message; }

DbResult<int> FillListBoxFromQuery(Database& database, const std::string& select, const SqlValues& values,
                                   ListBoxSink& listBox, int columnCount, const std::string& format) {
    listBox.Clear();
    DbResult<SqlStatement> statement = database.Prepare(select, values);
    if (!statement) {
        listBox.AddLine(kNoDataText);
        return statement.status();
    }
    constexpr int kMaxCells = 3;
    const int cellCount = std::clamp(columnCount - 1, 0, kMaxCells);
    int rows = 0;
    while (statement->Step() == SQLITE_ROW) {
        std::string cells[kMaxCells];
        for (int c = 0; c < cellCount; ++c) cells[c] = CellText(*statement, c + 1);
        const int line = listBox.AddLine(ApplyLineFormat(format, cells, cellCount));
        listBox.SetItemData(line, statement->ColumnInt(0));
        ++rows;
    }
    if (rows == 0) listBox.AddLine(kNoDataText);
    return rows;
}

std::string EventQueryErrorText(const DbStatus& status, const std::string& select) {
    return "SQL Error:  " + status.message + "!!!! \nSQL Statement: " + select;
}

DbResult<int> FillEventListFromQuery(Database& database, const std::string& select, const SqlValues& values,
                                     EventListSink& list) {
    list.Clear();
    DbResult<SqlStatement> statement = database.Prepare(select, values);
    if (!statement) return statement.status();
    int rows = 0;
    while (statement->Step() == SQLITE_ROW) {
        list.AddRow(statement->ColumnText(0) + " " + statement->ColumnText(1), statement->ColumnText(2));
        ++rows;
    }
    return rows;
}

}  // namespace qr
