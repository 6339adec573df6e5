#pragma once
// The ten processes Windows cannot do without, by lower-case name.

#include <vector>

#include "platform/platform.h"

namespace qr::platform::windows_impl {

std::vector<CriticalProcess> windowsCriticalProcesses();

}  // namespace qr::platform::windows_impl
