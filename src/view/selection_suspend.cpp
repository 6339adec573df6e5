#include "view/selection_suspend.h"

#include <vector>

#include "engine/process_entry.h"
#include "ui/process_sort.h"
#include "view/list_selection.h"
#include "view/suspend_selection.h"

namespace qr {

SelectionSuspend::SelectionSuspend(platform::Processes& processes, ListSelection& selection,
                                   std::function<void(const std::string&)> report)
    : processes_(processes), selection_(selection), report_(std::move(report)) {}

void SelectionSuspend::Run(SuspendAction action) {
    std::vector<SuspendTarget> targets;
    for (const SelectedRow& row : selection_.SelectedTopDown())
        targets.push_back({row.processId, row.startTime, selection_.CellText(row.row, kNameColumn)});
    SuspendOrResume(processes_, action, targets, suspended_, report_);
}

bool SelectionSuspend::Shown(const ProcessEntry& entry) const {
    return suspended_.Shown(entry.suspended, entry.processId, entry.startTime);
}

}  // namespace qr
