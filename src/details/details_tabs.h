#pragma once
// The details pages in tab order. A new page is one new file and one line
// in details_tabs.cpp.

#include <vector>

#include "details/details_page.h"

namespace qr {

class OutputTarget;
namespace platform {
class Platform;
}

// The pages report the system's failures to output (may be null).
std::vector<DetailsTab> DetailsTabs(platform::Platform& platform, OutputTarget* output);

}  // namespace qr
