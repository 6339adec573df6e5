#pragma once
// The processes a Linux system cannot do without, by lower-case name.

#include <vector>

#include "platform/platform.h"

namespace qr::platform::linux_impl {

std::vector<CriticalProcess> linuxCriticalProcesses();

}  // namespace qr::platform::linux_impl
