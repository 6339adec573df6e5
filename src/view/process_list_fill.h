#pragma once
// The process list's rows from the engine's table: the full snapshot, the
// refill with the rows' icons (sorted by name, the selection kept by
// process where asked), and the live list's timed refresh.

#include <functional>

#include "view/live_process_list.h"
#include "view/row_icons.h"

namespace qr {

namespace platform {
class Desktop;
}
class ListSelection;
class ListSort;
class ProcessEngine;
class ProcessListCtrl;

class ProcessListFill {
public:
    ProcessListFill(ProcessEngine& engine, ProcessListCtrl& list, const bool& osIs64Bit, platform::Desktop& desktop,
                    ListSort& sort, ListSelection& selection);

    // The row images go to the list; the list lets go of them in Detach.
    void AttachIcons() { icons_.Attach(list_); }
    void DetachIcons() { icons_.Detach(list_); }
    void SetSuspendedBy(LiveProcessList::IsSuspended isSuspended) { live_.SetSuspendedBy(std::move(isSuspended)); }

    // The full snapshot the Refresh command takes.
    void FullSnapshot() { live_.FullSnapshot(); }
    // Rebuilds rows and icons from the engine's table without a snapshot;
    // row is the row to select afterwards (-1: the processes selected
    // before, by id and start time, while they live; else the first row).
    // False when no row could be selected (past the end: nothing is).
    bool Fill(int row);
    // One timed refresh of the table and the rows; false when the processes
    // could not be listed (the rows stay).
    bool Tick() { return live_.Tick(); }
    // Distinct icon images loaded by the last fill (the default one included).
    int LastFillIconCount() const { return lastFillIconCount_; }

private:
    ProcessListCtrl& list_;
    ListSort& sort_;
    ListSelection& selection_;
    RowIcons icons_;
    LiveProcessList live_;
    int lastFillIconCount_ = 0;
};

}  // namespace qr
