#pragma once
// What the data set loader reads and changes in the database, handed to it
// by whoever opens it.

#include <string>

#include "data/data_set_store.h"

namespace qr {

class DataSetCatalog {
public:
    virtual ~DataSetCatalog() = default;
    // The database file's path as it is shown ("None" while unknown).
    virtual std::string DatabasePath() = 0;
    // The stored data sets in name order, with the number of stored ones.
    virtual DataSetListing ListDataSets() = 0;
    // Removes a data set; on success the deletion is recorded in the event log.
    virtual bool DeleteDataSet(const std::string& name) = 0;
};

}  // namespace qr
