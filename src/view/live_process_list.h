#pragma once
// The process list kept live: the rows of the engine's table, refreshed in
// place at the chosen interval. A process that came since the last refresh
// is marked green and one that ended red, for one interval; the ended one
// then goes.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/live_refresh.h"
#include "format/time_zone.h"
#include "ui/process_row.h"

namespace qr {

class ProcessEngine;
class ProcessListCtrl;
struct ProcessEntry;

// The update speeds offered, in milliseconds (0: paused).
inline constexpr std::uint32_t kDefaultRefreshMs = 1000;
inline constexpr const char* kRefreshIntervalSetting = "RefreshInterval";

class LiveProcessList {
public:
    // iconFor gives the image index of an executable path in the list's
    // image list.
    using IconFor = std::function<int(const std::string& path)>;
    // osIs64Bit is read at every fill (the run's value may be set later).
    LiveProcessList(ProcessEngine& engine, ProcessListCtrl& list, const bool& osIs64Bit, IconFor iconFor);

    // Whether a row shows its process as suspended (none does until set).
    using IsSuspended = std::function<bool(const ProcessEntry& entry)>;
    void SetSuspendedBy(IsSuspended isSuspended) { isSuspended_ = std::move(isSuspended); }

    // The full snapshot the Refresh command takes.
    void FullSnapshot() { refresh_.FullSnapshot(); }
    // Every row of the table as it stands, none marked as new or ended.
    std::vector<ProcessRow> RowsOfTable();
    // One timed refresh of the table and the rows; false when the processes
    // could not be listed (the rows stay).
    bool Tick();

private:
    using Instance = std::pair<std::uint32_t, std::uint64_t>;

    ProcessEngine& engine_;
    ProcessListCtrl& list_;
    const bool& osIs64Bit_;
    IconFor iconFor_;
    IsSuspended isSuspended_;
    LiveRefresh refresh_;
    TimeZone zone_;
};

}  // namespace qr
