#pragma once
// The data set loader's logic: the stored data sets as rows of four cells,
// which row a click or a refill picks, and deleting the selected one. The
// dialog (scankill/load_sk_dlg.h) puts the rows into its list and shows
// what is picked.

#include <array>
#include <string>
#include <vector>

#include "data/data_set_store.h"
#include "scankill/data_set_catalog.h"

namespace qr {

struct LoaderColumnDesign {
    const char* heading;
    int width;  // pixels
};
inline constexpr int kLoaderColumnCount = 4;
inline constexpr std::array<LoaderColumnDesign, kLoaderColumnCount> kLoaderColumns{{
    {"Scan and Kill Settings", 200},
    {"Frequency (Sec.)", 100},
    {"Process Nbr", 100},
    {"Scan and Kill Processes", 300},
}};

// A data set's row: its name, its frequency, its number of process names and
// the names one per line, so that the row is as tall as its list of names.
std::array<std::string, kLoaderColumnCount> LoaderRowCells(const ScanKillDataSet& dataSet);

class DataSetLoader {
public:
    explicit DataSetLoader(DataSetCatalog& catalog) : catalog_(catalog) {}

    // Reads the database path and the stored data sets again.
    void Refill();
    const std::string& DatabasePath() const { return databasePath_; }
    // The number of stored data sets (0 when the database cannot be read).
    int StoredCount() const { return storedCount_; }
    // One row per data set, in name order.
    const std::vector<ScanKillDataSet>& Rows() const { return rows_; }

    // Given the list's selected row (-1 for none), picks that row's data set,
    // or the last row's when the selection lies beyond the rows, and returns
    // the row the list should select. With no selection the pick stays as it
    // was; with no rows at all nothing is picked any more (a deleted data set
    // is never handed out).
    int Pick(int selectedRow);
    // Deletes the data set of a row; true when the catalog deleted it. The
    // caller refills and picks again.
    bool DeleteRow(int row);

    // The picked data set (startup type 0) with every name stored for it,
    // also past the scan list's limit; before any pick an empty name,
    // frequency 60 and no process names.
    const ScanKillDataSet& Picked() const { return picked_; }

private:
    DataSetCatalog& catalog_;
    std::string databasePath_;
    int storedCount_ = 0;
    std::vector<ScanKillDataSet> rows_;
    ScanKillDataSet picked_;
};

}  // namespace qr
