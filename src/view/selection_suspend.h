#pragma once
// Suspend Process and Resume Process over the selected rows, and what this
// program suspended, where the system does not show it in the list.

#include <functional>
#include <string>

#include "engine/suspend_texts.h"

namespace qr {

namespace platform {
class Processes;
}
class ListSelection;
struct ProcessEntry;

class SelectionSuspend {
public:
    // report gets one line per process (the output pane's and the event log's).
    SelectionSuspend(platform::Processes& processes, ListSelection& selection,
                     std::function<void(const std::string&)> report);

    // Suspends or resumes every selected row's process, top to bottom.
    void Run(SuspendAction action);
    // Whether the list shows that process as suspended.
    bool Shown(const ProcessEntry& entry) const;

private:
    platform::Processes& processes_;
    ListSelection& selection_;
    std::function<void(const std::string&)> report_;
    SuspendedProcesses suspended_;
};

}  // namespace qr
