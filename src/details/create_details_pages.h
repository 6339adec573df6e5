#pragma once
// Builds the six details pages as children of the tab control, in tab order
// ("Process Data", "Version Data", "Modules Data", "Services Data",
// "File Data", "Web Data"), inserts their tabs and brings tab 0 forward.

#include <array>

namespace qr {

class CExtTabCtrl;
class DetailsPage;
class OutputTarget;
class ProcessEngine;

// The pages read the engine's table during DisplayProcess and report
// failures to output (may be null). Returns the pages in tab order; they
// are also reachable through tabs.GetDetailsPage(i).
std::array<DetailsPage*, 6> CreateDetailsPages(CExtTabCtrl& tabs, ProcessEngine& engine,
                                               OutputTarget* output);

}  // namespace qr
