#pragma once
// The stored scan-and-kill data sets: one row per data set in
// Quietreaper_ScanKill, one row per process name in Quietreaper_SKProc.
// Every operation opens the database, works and closes it; saving and
// deleting are one transaction each. Names are compared exactly and always
// bound as parameters. What the user must be told comes back in notices.

#include <cstdint>
#include <string>
#include <vector>

#include "data/database.h"
#include "data/list_sinks.h"
#include "data/user_notices.h"
#include "report/reporting.h"

namespace qr {

inline constexpr std::size_t kMaxDataSetNames = 1024;
inline constexpr std::int32_t kDefaultScanFrequency = 60;

struct ScanKillDataSet {
    std::string name;
    std::int32_t frequency = kDefaultScanFrequency;  // seconds between scans
    int startupType = 0;                             // 1 automatic, 0 manual
    std::vector<std::string> processNames;           // at most 1024, no duplicates
};

struct DataSetNames {
    // The data sets listed (0 and an untouched list when the database
    // cannot be opened).
    int count = 0;
    UserNotices notices;
};
// The names in name order, each line's item data its Quietreaper_SKId; the
// single line "There is No Data to Show ..." when none is stored.
DataSetNames ListDataSetNames(Database& database, ListBoxSink& listBox);

struct DataSetListing {
    // Quietreaper_ScanKill's row count: 0 when the database cannot be
    // opened, -1 when the table is missing.
    int count = 0;
    // In name order, each with its frequency and its process names in name
    // order (the startup type is not read here).
    std::vector<ScanKillDataSet> dataSets;
    UserNotices notices;
};
DataSetListing ListDataSets(Database& database);

// The line that names a process name a data set holds past its
// kMaxDataSetNames-th, which is not scanned for.
std::string NameBeyondLimitText(const std::string& dataSetName, const std::string& processName);

struct DataSetLoad {
    int rowsRead = 0;          // the rows of the statement that were read
    bool prepared = false;     // the database opened and the statement ran
    // From the first row: name, frequency, startup type (non-zero is 1); the
    // process names of all rows in name order, at most 1024 (each further
    // one named in notices). Without a row: empty name, frequency 60, type
    // 0, no names.
    ScanKillDataSet dataSet;
    UserNotices notices;
};
// The data set load of the scan-and-kill engine's LoadActiveDataSet.
DataSetLoad LoadDataSet(Database& database, const std::string& name);

struct DataSetChange {
    DbStatus status;       // ok when the transaction was committed
    UserNotices notices;   // an open failure, or the saved confirmation line
};

// Stores a data set in one transaction, replacing the stored one of that
// name when alreadyStored; type 1 first sets every other data set to 0. On
// success "Scan and Kill Data Set Saved to Database under the Name %s" is
// posted to the event log and comes back as an output line.
DataSetChange SaveDataSet(Database& database, EventWriter& events, const ScanKillDataSet& dataSet,
                          bool alreadyStored);

// Removes a data set and its process rows; on success posts
// "Scan and Kill Settings '%s' Deleted from Velmor Quietreaper Database"
// to the event log.
DataSetChange DeleteDataSet(Database& database, EventWriter& events, const std::string& name);

}  // namespace qr
