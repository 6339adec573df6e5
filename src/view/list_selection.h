#pragma once
// The process list's selection and the rows behind it: which rows are
// selected, which process a row was filled from, and selecting rows again
// by their processes after the list was refilled.

#include <cstdint>
#include <string>
#include <vector>

#include "view/kill_selection.h"

namespace qr {

class ProcessListCtrl;

class ListSelection {
public:
    explicit ListSelection(ProcessListCtrl& list) : list_(list) {}

    // The selected rows, top to bottom.
    std::vector<long> SelectedRows() const;
    // The selected rows' processes, top to bottom.
    std::vector<SelectedRow> SelectedTopDown() const;
    // The selected rows' processes, the focused one last.
    std::vector<SelectedRow> SelectedProcesses() const;
    // The row of that process (same id and start time), or -1.
    long RowOfProcess(const SelectedRow& process) const;
    // The first row of that process id, or -1.
    long RowOfId(std::uint32_t processId) const;
    // Selects the rows of those processes still listed (the last one
    // focused); false when none is.
    bool SelectProcesses(const std::vector<SelectedRow>& processes);
    // Selects and focuses that row alone; false when there is no such row
    // (the last row's process was killed), and then nothing is selected.
    bool SelectRow(int row);
    // A cell as the snapshot gave it, byte for byte (the list shows a
    // converted copy); row must be a row of the list.
    const std::string& CellText(long row, int column) const;
    std::uint32_t RowProcessId(long row) const;
    // The "Process Name" texts in row order.
    std::vector<std::string> Names() const;

private:
    ProcessListCtrl& list_;
};

}  // namespace qr
