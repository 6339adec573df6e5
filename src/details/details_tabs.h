#pragma once
// The details pages in tab order. A new page is one new file and one line
// in details_tabs.cpp.

#include <vector>

#include "details/details_page.h"
#include "details/details_parts.h"

namespace qr {

std::vector<DetailsTab> DetailsTabs(const DetailsParts& parts);

}  // namespace qr
