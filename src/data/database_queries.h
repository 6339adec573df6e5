#pragma once
// Reading helpers over an open Database: the row count of a table and the
// list fillers of the dialogs. Each reading loop stops at the first step
// error and keeps the rows read so far, so a damaged file cannot stall the
// user interface.

#include <string>

#include "data/database.h"
#include "data/list_sinks.h"

namespace qr {

inline constexpr const char* kNoDataText = "There is No Data to Show ...";

// "SELECT Count(0) from <table>" (a table name of the program's own, not a
// value). The count, or the failure to prepare (no such table).
DbResult<int> CountRows(Database& database, const std::string& table);

// Fills a list box: item data from column 0, the line from format applied
// to columns 1 .. columnCount-1 by their storage class ("%i", "%f", "%s").
// With no row, or when the query cannot be prepared, the list holds the
// single line "There is No Data to Show ...". The number of rows added.
DbResult<int> FillListBoxFromQuery(Database& database, const std::string& select, const SqlValues& values,
                                   ListBoxSink& listBox, int columnCount, const std::string& format);
// The message box text for a list box query that could not be prepared.
std::string ListQueryErrorText(const DbStatus& status);

// Fills the event list with "date time" and the event of each row of a
// SELECT of date, time and event. The number of rows added.
DbResult<int> FillEventListFromQuery(Database& database, const std::string& select, const SqlValues& values,
                                     EventListSink& list);
// The message box text for an event list query that could not be prepared.
std::string EventQueryErrorText(const DbStatus& status, const std::string& select);

}  // namespace qr
