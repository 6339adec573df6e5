#pragma once
// The data set catalog over the program's database and its event log.

#include "scankill/data_set_catalog.h"

namespace qr {

class StoredDataSetCatalog : public DataSetCatalog {
public:
    std::string DatabasePath() override;
    DataSetListing ListDataSets() override;
    bool DeleteDataSet(const std::string& name) override;
};

}  // namespace qr
