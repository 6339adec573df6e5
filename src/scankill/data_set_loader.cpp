#include "scankill/data_set_loader.h"

#include <algorithm>

namespace qr {

std::array<std::string, kLoaderColumnCount> LoaderRowCells(const ScanKillDataSet& dataSet) {
    std::string names;
    for (std::size_t i = 0; i < dataSet.processNames.size(); ++i) {
        if (i > 0) names += '\n';
        names += dataSet.processNames[i];
    }
    return {dataSet.name, std::to_string(dataSet.frequency), std::to_string(dataSet.processNames.size()), names};
}

void DataSetLoader::Refill() {
    databasePath_ = catalog_.DatabasePath();
    DataSetListing listing = catalog_.ListDataSets();
    // A missing table counts as no data sets rather than as a negative number.
    storedCount_ = std::max(listing.count, 0);
    rows_ = std::move(listing.dataSets);
}

int DataSetLoader::Pick(int selectedRow) {
    if (selectedRow < 0) return -1;
    const int row = std::min(selectedRow, static_cast<int>(rows_.size()) - 1);
    if (row < 0) {
        picked_ = ScanKillDataSet{};
        return -1;
    }
    picked_ = rows_[static_cast<std::size_t>(row)];
    picked_.startupType = 0;
    // Every stored name is handed on: the caller's list takes what it can
    // and tells the user of the names it leaves out.
    return row;
}

bool DataSetLoader::DeleteRow(int row) {
    if (row < 0 || row >= static_cast<int>(rows_.size())) return false;
    return catalog_.DeleteDataSet(rows_[static_cast<std::size_t>(row)].name);
}

}  // namespace qr
