#include "data/data_set_store.h"

#include <sqlite3.h>

#include <optional>

#include "data/database.h"
#include "data/event_log.h"

namespace qr {

namespace {

constexpr const char* kJoinSelect =
    "SELECT Quietreaper_SKName, Quietreaper_SKFreq, Quietreaper_SKType, Quietreaper_SKProcName "
    "FROM Quietreaper_ScanKill INNER JOIN Quietreaper_SKProc ";
constexpr const char* kJoinOn = "ON Quietreaper_ScanKill.Quietreaper_SKId = Quietreaper_SKProc.Quietreaper_SKId ";
constexpr const char* kJoinOrder = "ORDER BY Quietreaper_SKName, Quietreaper_SKProcName ";

std::string Text(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    return text ? reinterpret_cast<const char*>(text) : std::string();
}

std::string DeleteStatements(const std::string& quotedName) {
    return "DELETE FROM Quietreaper_SKProc WHERE Quietreaper_SKProc.Quietreaper_SKId = "
           "(SELECT Quietreaper_SKId FROM Quietreaper_ScanKill WHERE Quietreaper_SKName = '" + quotedName + "'); "
           "DELETE FROM Quietreaper_ScanKill WHERE Quietreaper_SKName = '" + quotedName + "'; ";
}

}  // namespace

int ListDataSetNames(ListBoxSink& listBox) {
    BusyScope busy;
    if (!OpenDatabase()) return 0;
    int rows = FillListBoxFromQuery(
        "SELECT Quietreaper_SKId, Quietreaper_SKName FROM Quietreaper_ScanKill ORDER BY Quietreaper_SKName", listBox,
        2, "%s");
    CloseDatabase();
    return rows;
}

DataSetListing ListDataSets() {
    DataSetListing listing;
    listing.count = CountRows("Quietreaper_ScanKill", true, false);
    if (!SharedConnection()) return listing;  // the database could not be opened

    sqlite3_stmt* statement = nullptr;
    std::string sql = std::string(kJoinSelect) + kJoinOn + kJoinOrder;
    if (sqlite3_prepare_v2(SharedConnection(), sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
        // Rows come one per process name, grouped by data set name. The
        // first row always starts a data set, whatever its name.
        std::optional<std::string> previous;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            std::string name = Text(statement, 0);
            if (!previous || name != *previous) {
                ScanKillDataSet dataSet;
                dataSet.name = name;
                dataSet.frequency = sqlite3_column_int(statement, 1);
                listing.dataSets.push_back(std::move(dataSet));
                previous = name;
            }
            listing.dataSets.back().processNames.push_back(Text(statement, 3));
        }
    }
    sqlite3_finalize(statement);
    CloseDatabase();
    return listing;
}

std::string BuildLoadDataSetStatement(const std::string& name) {
    return std::string(kJoinSelect) + kJoinOn + "WHERE Quietreaper_ScanKill.Quietreaper_SKName = '" + SqlQuote(name) +
           "' " + kJoinOrder;
}

DataSetLoad LoadDataSet(const std::string& name) {
    DataSetLoad load;
    if (!OpenDatabase()) return load;
    sqlite3_stmt* statement = nullptr;
    std::string sql = BuildLoadDataSetStatement(name);
    if (sqlite3_prepare_v2(SharedConnection(), sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
        load.prepared = true;
        // Stops at the first step error and keeps the names read so far.
        while (sqlite3_step(statement) == SQLITE_ROW) {
            if (load.rowsRead == 0) {
                load.dataSet.name = Text(statement, 0);
                load.dataSet.frequency = sqlite3_column_int(statement, 1);
                load.dataSet.startupType = sqlite3_column_int(statement, 2) != 0 ? 1 : 0;
            }
            if (load.dataSet.processNames.size() < kMaxDataSetNames)
                load.dataSet.processNames.push_back(Text(statement, 3));
            ++load.rowsRead;
        }
    }
    sqlite3_finalize(statement);
    CloseDatabase();
    return load;
}

std::string BuildSaveDataSetBatch(const ScanKillDataSet& dataSet, bool alreadyStored) {
    const std::string name = SqlQuote(dataSet.name);
    const int type = dataSet.startupType != 0 ? 1 : 0;
    std::string batch = "BEGIN IMMEDIATE TRANSACTION; ";
    if (alreadyStored) batch += DeleteStatements(name);
    if (type == 1) batch += "UPDATE Quietreaper_ScanKill Set Quietreaper_SKType = 0;";
    batch += "INSERT Into Quietreaper_ScanKill( Quietreaper_SKName, Quietreaper_SKFreq, Quietreaper_SKType) "
             "VALUES('" + name + "', " + std::to_string(dataSet.frequency) + ", " + std::to_string(type) + "); ";
    for (const std::string& processName : dataSet.processNames) {
        batch += "INSERT Into Quietreaper_SKProc( Quietreaper_SKId, Quietreaper_SKProcName) "
                 "VALUES(( SELECT Max( Quietreaper_SKId) FROM Quietreaper_ScanKill), '" + SqlQuote(processName) +
                 "'); ";
    }
    batch += "COMMIT;";
    return batch;
}

bool SaveDataSet(const ScanKillDataSet& dataSet, bool alreadyStored) {
    if (!ExecuteSql(BuildSaveDataSetBatch(dataSet, alreadyStored), true, true)) return false;
    const std::string text = "Scan and Kill Data Set Saved to Database under the Name " + dataSet.name;
    WriteDatabaseOutputLine(text);
    EventLogWriter(text);
    return true;
}

bool DeleteDataSet(const std::string& name) {
    std::string batch = "BEGIN IMMEDIATE TRANSACTION; " + DeleteStatements(SqlQuote(name)) + "COMMIT;";
    if (!ExecuteSql(batch, true, true)) return false;
    EventLogWriter("Scan and Kill Settings '" + name + "' Deleted from Velmor Quietreaper Database");
    return true;
}

}  // namespace qr
