#include "data/data_set_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

#include "data/database_queries.h"

namespace qr {

namespace {

constexpr const char* kJoinSelect =
    "SELECT Quietreaper_SKName, Quietreaper_SKFreq, Quietreaper_SKType, Quietreaper_SKProcName "
    "FROM Quietreaper_ScanKill INNER JOIN Quietreaper_SKProc ";
constexpr const char* kJoinOn = "ON Quietreaper_ScanKill.Quietreaper_SKId = Quietreaper_SKProc.Quietreaper_SKId ";
constexpr const char* kJoinOrder = "ORDER BY Quietreaper_SKName, Quietreaper_SKProcName ";

constexpr const char* kDeleteProcesses =
    "DELETE FROM Quietreaper_SKProc WHERE Quietreaper_SKProc.Quietreaper_SKId = "
    "(SELECT Quietreaper_SKId FROM Quietreaper_ScanKill WHERE Quietreaper_SKName = ?1); ";
constexpr const char* kDeleteDataSet = "DELETE FROM Quietreaper_ScanKill WHERE Quietreaper_SKName = ?1; ";
constexpr const char* kClearAutomatic = "UPDATE Quietreaper_ScanKill Set Quietreaper_SKType = 0;";
constexpr const char* kInsertDataSet =
    "INSERT Into Quietreaper_ScanKill( Quietreaper_SKName, Quietreaper_SKFreq, Quietreaper_SKType) "
    "VALUES(?1, ?2, ?3); ";
constexpr const char* kInsertProcess =
    "INSERT Into Quietreaper_SKProc( Quietreaper_SKId, Quietreaper_SKProcName) "
    "VALUES(( SELECT Max( Quietreaper_SKId) FROM Quietreaper_ScanKill), ?1); ";

// Opens the database; on failure the output line goes into notices.
DbStatus OpenFor(Database& database, UserNotices& notices) {
    DbStatus opened = database.Open();
    if (!opened) notices.outputLines.push_back(OpenErrorText(database.path(), opened));
    return opened;
}

DbStatus DeleteStatements(Database& database, const std::string& name) {
    if (DbStatus done = database.Execute(kDeleteProcesses, {name}); !done) return done;
    return database.Execute(kDeleteDataSet, {name});
}

DbStatus SaveStatements(Database& database, const ScanKillDataSet& dataSet, bool alreadyStored) {
    const std::int64_t type = dataSet.startupType != 0 ? 1 : 0;
    if (alreadyStored)
        if (DbStatus done = DeleteStatements(database, dataSet.name); !done) return done;
    if (type == 1)
        if (DbStatus done = database.Execute(kClearAutomatic); !done) return done;
    if (DbStatus done = database.Execute(kInsertDataSet, {dataSet.name, std::int64_t{dataSet.frequency}, type}); !done)
        return done;
    DbResult<SqlStatement> insert = database.Prepare(kInsertProcess);
    if (!insert) return insert.status();
    for (const std::string& processName : dataSet.processNames) {
        insert->Bind({processName});
        if (const int rc = insert->Step(); rc != SQLITE_DONE) return DbStatus::Failure(rc, database.errorMessage());
    }
    return DbStatus::Success();
}

// Runs the statements in one immediate transaction; a failure rolls it back.
template <typename Statements>
DbStatus InTransaction(Database& database, Statements statements) {
    DbStatus status = database.BeginImmediate();
    if (status) status = statements();
    if (status) status = database.Commit();
    if (!status) database.Rollback();
    return status;
}

}  // namespace

std::string NameBeyondLimitText(const std::string& dataSetName, const std::string& processName) {
    return "Scan and Kill Data Set " + dataSetName + " Holds More than " + std::to_string(kMaxDataSetNames) +
           " Names - Not Scanned For: " + processName;
}

DataSetNames ListDataSetNames(Database& database, ListBoxSink& listBox) {
    DataSetNames names;
    if (!OpenFor(database, names.notices)) return names;
    DbResult<int> rows = FillListBoxFromQuery(
        database, "SELECT Quietreaper_SKId, Quietreaper_SKName FROM Quietreaper_ScanKill ORDER BY Quietreaper_SKName",
        {}, listBox, 2, "%s");
    if (rows) names.count = *rows;
    else names.notices.messages.push_back({ListQueryErrorText(rows.status()), MessageIcon::Error});
    database.Close();
    return names;
}

DataSetListing ListDataSets(Database& database) {
    DataSetListing listing;
    if (!OpenFor(database, listing.notices)) return listing;
    DbResult<int> count = CountRows(database, "Quietreaper_ScanKill");
    listing.count = count ? *count : -1;

    DbResult<SqlStatement> statement = database.Prepare(std::string(kJoinSelect) + kJoinOn + kJoinOrder);
    if (statement) {
        // Rows come one per process name, grouped by data set name. The
        // first row always starts a data set, whatever its name.
        std::optional<std::string> previous;
        while (statement->Step() == SQLITE_ROW) {
            std::string name = statement->ColumnText(0);
            if (!previous || name != *previous) {
                ScanKillDataSet dataSet;
                dataSet.name = name;
                dataSet.frequency = statement->ColumnInt(1);
                listing.dataSets.push_back(std::move(dataSet));
                previous = name;
            }
            listing.dataSets.back().processNames.push_back(statement->ColumnText(3));
        }
    }
    statement = DbStatus();
    database.Close();
    return listing;
}

DataSetLoad LoadDataSet(Database& database, const std::string& name) {
    DataSetLoad load;
    if (!OpenFor(database, load.notices)) return load;
    DbResult<SqlStatement> statement = database.Prepare(
        std::string(kJoinSelect) + kJoinOn + "WHERE Quietreaper_ScanKill.Quietreaper_SKName = ?1 " + kJoinOrder,
        {name});
    if (statement) {
        load.prepared = true;
        // Stops at the first step error and keeps the names read so far.
        while (statement->Step() == SQLITE_ROW) {
            if (load.rowsRead == 0) {
                load.dataSet.name = statement->ColumnText(0);
                // Read whole: a value beyond 32 bits would otherwise keep
                // only its low bits (2^32 + 1 seconds would scan every second).
                load.dataSet.frequency = static_cast<std::int32_t>(std::clamp<std::int64_t>(
                    statement->ColumnInt64(1), std::numeric_limits<std::int32_t>::min(),
                    std::numeric_limits<std::int32_t>::max()));
                load.dataSet.startupType = statement->ColumnInt(2) != 0 ? 1 : 0;
            }
            if (load.dataSet.processNames.size() < kMaxDataSetNames)
                load.dataSet.processNames.push_back(statement->ColumnText(3));
            else
                load.notices.outputLines.push_back(NameBeyondLimitText(load.dataSet.name, statement->ColumnText(3)));
            ++load.rowsRead;
        }
    }
    statement = DbStatus();
    database.Close();
    return load;
}

DataSetChange SaveDataSet(Database& database, EventWriter& events, const ScanKillDataSet& dataSet,
                          bool alreadyStored) {
    DataSetChange change;
    change.status = OpenFor(database, change.notices);
    if (!change.status) return change;
    change.status = InTransaction(database, [&] { return SaveStatements(database, dataSet, alreadyStored); });
    database.Close();
    if (!change.status) return change;
    const std::string text = "Scan and Kill Data Set Saved to Database under the Name " + dataSet.name;
    change.notices.outputLines.push_back(text);
    events.EventLogWriter(text);
    return change;
}

DataSetChange DeleteDataSet(Database& database, EventWriter& events, const std::string& name) {
    DataSetChange change;
    change.status = OpenFor(database, change.notices);
    if (!change.status) return change;
    change.status = InTransaction(database, [&] { return DeleteStatements(database, name); });
    database.Close();
    if (change.status)
        events.EventLogWriter("Scan and Kill Settings '" + name + "' Deleted from Velmor Quietreaper Database");
    return change;
}

}  // namespace qr
