#include "scankill/stored_data_set_catalog.h"

namespace qr {

std::string StoredDataSetCatalog::DatabasePath() { return database_.path(); }

DataSetListing StoredDataSetCatalog::ListDataSets() {
    DataSetListing listing = qr::ListDataSets(database_);
    for (const std::string& line : listing.notices.outputLines) output_.AddOutputLine(line, false);
    return listing;
}

bool StoredDataSetCatalog::DeleteDataSet(const std::string& name) {
    const DataSetChange change = qr::DeleteDataSet(database_, events_, name);
    for (const std::string& line : change.notices.outputLines) output_.AddOutputLine(line, false);
    return change.status.ok();
}

}  // namespace qr
