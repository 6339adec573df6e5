#pragma once
// What the "Process Data" page shows: identity, times and memory counters of
// one process in three groups, or the same rows with "Multiple Values".

#include "details/grid_groups.h"
#include "format/time_zone.h"
#include "engine/process_entry.h"

namespace qr {

// The groups for one process; zone and now are taken once for the update.
GridContent ProcessDataContent(const ProcessEntry& entry, const TimeZone& zone, Instant now);

// The groups for two or more processes: no field is read.
GridContent MultipleProcessDataContent();

}  // namespace qr
