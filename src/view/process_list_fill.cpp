#include "view/process_list_fill.h"

#include "ui/process_list_ctrl.h"
#include "ui/process_sort.h"
#include "view/list_selection.h"
#include "view/list_sort.h"

namespace qr {

ProcessListFill::ProcessListFill(ProcessEngine& engine, ProcessListCtrl& list, const bool& osIs64Bit,
                                 platform::Desktop& desktop, ListSort& sort, ListSelection& selection)
    : list_(list),
      sort_(sort),
      selection_(selection),
      icons_(desktop),
      live_(engine, list, osIs64Bit, [this](const std::string& path) { return icons_.IndexFor(path); }) {}

bool ProcessListFill::Fill(int row) {
    // Before the first fill set the images up, there is nothing to fill.
    if (!icons_.Attached()) return true;
    list_.Freeze();
    icons_.StartFill();
    std::vector<ProcessRow> rows = live_.RowsOfTable();
    lastFillIconCount_ = icons_.Count();
    const std::vector<SelectedRow> before = row < 0 ? selection_.SelectedProcesses() : std::vector<SelectedRow>{};
    list_.SetRows(std::move(rows));
    list_.SizeColumnsToContent();
    sort_.Sort(kNameColumn);
    list_.Thaw();
    bool selected = true;
    if (row >= 0 || !selection_.SelectProcesses(before)) selected = selection_.SelectRow(row < 0 ? 0 : row);
    list_.SetFocus();
    return selected;
}

}  // namespace qr
