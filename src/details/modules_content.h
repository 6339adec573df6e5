#pragma once
// What the "Modules Data" page shows: one group per module, numbered from 1
// in the order the platform lists them, or the reason the list could not
// be read.

#include <string>
#include <vector>

#include "details/grid_groups.h"
#include "platform/process_details.h"

namespace qr {

// Groups "1. name" with one row "Module Path".
GridContent ModulesContent(const std::vector<platform::ModuleEntry>& modules);

// The group "Process Modules" with the reason the list could not be read.
GridContent ModulesFailureContent(const std::string& reason);

// The output-pane line for a module list that could not be read.
std::string ModulesFailureLine(const std::string& path, const std::string& reason);

GridContent MultipleModulesContent();

}  // namespace qr
