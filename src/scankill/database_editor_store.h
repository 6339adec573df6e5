#pragma once
// The data set editor's store over the program's database.

#include "scankill/editor_data_set_store.h"

namespace qr {

class DatabaseEditorStore : public EditorDataSetStore {
public:
    std::vector<std::string> StoredNameLines() override;
    bool SaveDataSet(const ScanKillDataSet& dataSet, bool alreadyStored) override;
};

}  // namespace qr
