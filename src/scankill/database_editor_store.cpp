#include "scankill/database_editor_store.h"

#include "data/database.h"
#include "data/list_sinks.h"

namespace qr {

namespace {

class LineCollector : public ListBoxSink {
public:
    void Clear() override { lines.clear(); }
    int AddLine(const std::string& text) override {
        lines.push_back(text);
        return static_cast<int>(lines.size()) - 1;
    }
    void SetItemData(int, long) override {}
    std::vector<std::string> lines;
};

}  // namespace

std::vector<std::string> DatabaseEditorStore::StoredNameLines() {
    LineCollector collector;
    ListDataSetNames(collector);
    return collector.lines;
}

// The editor reports the save itself, so the batch is run without the
// store's own report.
bool DatabaseEditorStore::SaveDataSet(const ScanKillDataSet& dataSet, bool alreadyStored) {
    return ExecuteSql(BuildSaveDataSetBatch(dataSet, alreadyStored), true, true);
}

}  // namespace qr
