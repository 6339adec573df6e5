#pragma once
// The rows the kill command acts on, read once before the kill starts so
// that nothing that happens meanwhile changes which processes are killed.

#include <cstdint>
#include <vector>

#include "engine/kill_outcome.h"

namespace qr {

struct SelectedRow {
    long row = 0;
    std::uint32_t processId = 0;  // the process the row was filled from
    std::uint64_t startTime = 0;
};

// One target per selected row, top to bottom; a row without a process (id
// 0) is left out.
std::vector<KillTarget> KillTargetsFrom(const std::vector<SelectedRow>& rows);

// Where the selection lands after the kill's refresh: the row of the last
// selected process, 0 when none was selected.
long RowAfterKill(const std::vector<SelectedRow>& rows);

}  // namespace qr
