#pragma once
// What the "Version Data" page shows: the group "File Version Info" with the
// ten string values of a file's version resource, or the rows that are
// always shown with "Multiple Values" for a multiple selection.

#include <string>

#include "details/file_version_info.h"
#include "details/grid_groups.h"

namespace qr {

// The rows of an opened reader. A row marked in the table as shown only
// when its value differs is left out when the value is "Multiple Values".
GridContent VersionDataContent(const CFileVersionInfo& info);

// Two or more processes: every value "Multiple Values", so only the five
// rows that are always shown remain.
GridContent MultipleVersionDataContent();

// The output-pane line for a file whose version resource cannot be read.
std::string VersionFailureLine(const std::string& path, const std::string& reason);

}  // namespace qr
