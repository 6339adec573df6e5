#pragma once
// The active data set read from the database at start: the one named by the
// setting "ScanKillAutoStartName" (the scan engine's data set name). No
// database, or no stored data set of that name, leaves frequency 60, manual
// start, an empty list and the name "Undefined".

#include <optional>
#include <vector>

#include "data/data_set_store.h"
#include "data/database.h"
#include "data/user_notices.h"
#include "engine/scan_kill_engine.h"

namespace qr {

struct ActiveDataSetLoad {
    int rowsRead = 0;
    // Said in the output pane: a stored frequency that had to be clamped.
    std::optional<ScanReport> note;
    // What the database work has to tell (an open failure).
    UserNotices notices;
};

ActiveDataSetLoad LoadActiveDataSet(ScanKillEngine& scan, Database& database);

// A data set the user picked in the loader becomes the scan list, started
// manually whatever its stored type. The lines to report: "Scan and Kill
// Data Loaded from Data Set %s" (logged), each name past the list's limit
// (not scanned for), then a clamped frequency's note.
std::vector<ScanReport> TakePickedDataSet(ScanKillEngine& scan, const ScanKillDataSet& picked);

}  // namespace qr
