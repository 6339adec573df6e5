#include "scankill/database_editor_store.h"

#include "data/data_set_store.h"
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

void ShowLines(const UserNotices& notices, OutputTarget& output) {
    for (const std::string& line : notices.outputLines) output.AddOutputLine(line, false);
}

}  // namespace

std::vector<std::string> DatabaseEditorStore::StoredNameLines() {
    LineCollector collector;
    ShowLines(ListDataSetNames(database_, collector).notices, output_);
    return collector.lines;
}

// The confirmation line comes back among the notices on success.
bool DatabaseEditorStore::SaveDataSet(const ScanKillDataSet& dataSet, bool alreadyStored) {
    const DataSetChange change = qr::SaveDataSet(database_, events_, dataSet, alreadyStored);
    ShowLines(change.notices, output_);
    return change.status.ok();
}

}  // namespace qr
