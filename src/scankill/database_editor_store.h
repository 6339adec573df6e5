#pragma once
// The data set editor's store over the program's database and its event log;
// what the database work has to say goes to the output target.

#include "data/database.h"
#include "report/reporting.h"
#include "scankill/editor_data_set_store.h"

namespace qr {

class DatabaseEditorStore : public EditorDataSetStore {
public:
    DatabaseEditorStore(Database& database, EventWriter& events, OutputTarget& output)
        : database_(database), events_(events), output_(output) {}
    std::vector<std::string> StoredNameLines() override;
    bool SaveDataSet(const ScanKillDataSet& dataSet, bool alreadyStored) override;

private:
    Database& database_;
    EventWriter& events_;
    OutputTarget& output_;
};

}  // namespace qr
