#pragma once
// The data set catalog over the program's database and its event log; a
// database that cannot be opened is reported on the output target.

#include "data/database.h"
#include "report/reporting.h"
#include "scankill/data_set_catalog.h"

namespace qr {

class StoredDataSetCatalog : public DataSetCatalog {
public:
    StoredDataSetCatalog(Database& database, EventWriter& events, OutputTarget& output)
        : database_(database), events_(events), output_(output) {}
    std::string DatabasePath() override;
    DataSetListing ListDataSets() override;
    bool DeleteDataSet(const std::string& name) override;

private:
    Database& database_;
    EventWriter& events_;
    OutputTarget& output_;
};

}  // namespace qr
