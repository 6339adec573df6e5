#include "view/live_process_list.h"

#include <set>

#include "engine/process_engine.h"
#include "ui/process_list_ctrl.h"
#include "view/process_row_texts.h"

namespace qr {

LiveProcessList::LiveProcessList(ProcessEngine& engine, ProcessListCtrl& list, const bool& osIs64Bit,
                                 IconFor iconFor)
    : engine_(engine),
      list_(list),
      osIs64Bit_(osIs64Bit),
      iconFor_(std::move(iconFor)),
      refresh_(engine),
      zone_(TimeZone::Local()) {}

std::vector<ProcessRow> LiveProcessList::RowsOfTable() {
    const ProcessTable& table = engine_.table();
    std::vector<ProcessRow> rows;
    rows.reserve(static_cast<std::size_t>(table.count));
    for (int i = 0; i < table.count; ++i) {
        rows.push_back(RowFromEntry(table[i], osIs64Bit_, zone_));
        rows.back().image = iconFor_(table[i].path);
        if (isSuspended_) rows.back().suspended = isSuspended_(table[i]);
    }
    return rows;
}

bool LiveProcessList::Tick() {
    LiveChanges changes = refresh_.Refresh();
    if (!changes.listed) return false;

    // What a row keeps from before: its icon and its scan mark.
    std::map<Instance, std::pair<int, bool>> kept;
    for (const ProcessRow& row : list_.AllRows()) {
        if (row.change != RowChange::Ended) kept[{row.processId, row.startTime}] = {row.image, row.marked};
    }
    const std::set<Instance> added(changes.added.begin(), changes.added.end());

    const ProcessTable& table = engine_.table();
    std::vector<ProcessRow> rows;
    rows.reserve(static_cast<std::size_t>(table.count) + changes.ended.size());
    for (int i = 0; i < table.count; ++i) {
        ProcessRow row = RowFromEntry(table[i], osIs64Bit_, zone_);
        const Instance instance{row.processId, row.startTime};
        if (const auto before = kept.find(instance); before != kept.end()) {
            row.image = before->second.first;
            row.marked = before->second.second;
        } else {
            row.image = iconFor_(table[i].path);
        }
        if (added.count(instance) != 0) row.change = RowChange::Added;
        if (isSuspended_) row.suspended = isSuspended_(table[i]);
        rows.push_back(std::move(row));
    }
    for (const ProcessEntry& entry : changes.ended) {
        ProcessRow row = RowFromEntry(entry, osIs64Bit_, zone_);
        if (const auto before = kept.find({row.processId, row.startTime}); before != kept.end())
            row.image = before->second.first;
        row.change = RowChange::Ended;
        rows.push_back(std::move(row));
    }
    list_.UpdateRows(std::move(rows));
    return true;
}

}  // namespace qr
