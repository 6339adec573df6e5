#pragma once
// What the "Services Data" page shows: one group per service with its seven
// fields, and the output-pane line for a query that failed.

#include <string>
#include <vector>

#include "details/grid_groups.h"
#include "platform/process_details.h"

namespace qr {

// Groups "Service: name" with the rows "Service Name" to "Description".
GridContent ServicesContent(const std::vector<platform::ServiceRecord>& services);

GridContent MultipleServicesContent();

// The text of the step that failed ("Unable to Connect to CIM Object Manager").
std::string ServiceQueryStepText(platform::ServiceQueryStep step);

// The line for a failed query. With the system's code of the failed call:
// "%s - WPD Error: 0x%lx (%s) - Reason: %s (%ld)", or without " - Reason:
// ..." when the last error is 0. Without a code: the step's text, followed
// by " - Reason: " and the reason when there is one.
std::string ServiceFailureLine(const platform::ServiceQueryFailure& failure);

}  // namespace qr
