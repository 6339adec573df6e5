#include "scankill/stored_data_set_catalog.h"

#include "data/database.h"

namespace qr {

std::string StoredDataSetCatalog::DatabasePath() { return qr::DatabasePath(); }

DataSetListing StoredDataSetCatalog::ListDataSets() { return qr::ListDataSets(); }

bool StoredDataSetCatalog::DeleteDataSet(const std::string& name) { return qr::DeleteDataSet(name); }

}  // namespace qr
