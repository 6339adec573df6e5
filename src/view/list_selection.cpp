#include "view/list_selection.h"

#include "ui/process_list_ctrl.h"
#include "ui/process_sort.h"

namespace qr {

std::vector<long> ListSelection::SelectedRows() const {
    std::vector<long> rows;
    for (long item = list_.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); item != -1;
         item = list_.GetNextItem(item, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        rows.push_back(item);
    return rows;
}

std::vector<SelectedRow> ListSelection::SelectedTopDown() const {
    std::vector<SelectedRow> selected;
    for (long item : SelectedRows()) {
        const ProcessRow& row = list_.Row(item);
        selected.push_back({item, row.processId, row.startTime});
    }
    return selected;
}

std::vector<SelectedRow> ListSelection::SelectedProcesses() const {
    std::vector<SelectedRow> selected;
    const long focused = list_.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
    for (long item : SelectedRows()) {
        const ProcessRow& row = list_.Row(item);
        // The focused row goes last: it keeps the focus.
        selected.insert(item == focused ? selected.end() : selected.begin(), {item, row.processId, row.startTime});
    }
    return selected;
}

long ListSelection::RowOfProcess(const SelectedRow& process) const {
    for (long item = 0; item < list_.RowCount(); ++item) {
        const ProcessRow& row = list_.Row(item);
        if (row.processId == process.processId && row.startTime == process.startTime) return item;
    }
    return -1;
}

long ListSelection::RowOfId(std::uint32_t processId) const {
    for (long item = 0; item < list_.RowCount(); ++item)
        if (list_.Row(item).processId == processId) return item;
    return -1;
}

bool ListSelection::SelectProcesses(const std::vector<SelectedRow>& processes) {
    std::vector<long> found;
    for (const SelectedRow& process : processes) {
        const long item = RowOfProcess(process);
        if (item >= 0) found.push_back(item);
    }
    if (found.empty()) return false;
    list_.SetItemState(-1, 0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    for (long item : found) list_.SetItemState(item, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    list_.SetItemState(found.back(), wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
    list_.EnsureVisible(found.back());
    return true;
}

bool ListSelection::SelectRow(int row) {
    list_.SetItemState(-1, 0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    if (row < 0 || row >= list_.GetItemCount()) return false;
    list_.SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                       wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    list_.EnsureVisible(row);
    return true;
}

const std::string& ListSelection::CellText(long row, int column) const {
    return list_.Row(row).texts[static_cast<std::size_t>(column)];
}

std::uint32_t ListSelection::RowProcessId(long row) const { return list_.Row(row).processId; }

std::vector<std::string> ListSelection::Names() const {
    std::vector<std::string> names;
    const int count = list_.GetItemCount();
    names.reserve(static_cast<std::size_t>(count));
    for (int row = 0; row < count; ++row) names.push_back(CellText(row, kNameColumn));
    return names;
}

}  // namespace qr
