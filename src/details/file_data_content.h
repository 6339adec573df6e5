#pragma once
// What the "File Data" page's grid shows: the group "File Attributes" with
// the size, the creation time and the attribute flags of the process's
// file, and the rows of a multiple selection or of a file that could not be
// read.

#include <string>

#include "details/grid_groups.h"
#include "engine/process_entry.h"
#include "format/time_zone.h"
#include "platform/file_attributes.h"

namespace qr {

// Each fact that holds, as its flag's name followed by "; ", in the page's
// fixed order.
std::string FileAttributeList(platform::FileAttributes attributes);

// The process entry's record of what the platform read.
FileAttributeCache ToAttributeCache(const platform::FileAttributeData& data);

// The three rows of a fetched record, times in zone.
GridContent FileDataContent(const FileAttributeCache& cache, const TimeZone& zone);

// The three rows with "Multiple Values".
GridContent MultipleFileDataContent();

// The three rows with "Error Getting File Attributes".
GridContent FileAttributesErrorContent();

// The output-pane line for a file whose attributes cannot be read.
std::string FileAttributesFailureLine(const std::string& path, const std::string& reason);

}  // namespace qr
