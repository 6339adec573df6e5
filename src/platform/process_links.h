#pragma once
// Who started whom: every running process with its parent's id and its
// start, read in one pass, so that a process's descendants can be found at
// the moment they are acted on.

#include <cstdint>
#include <vector>

#include "platform/result.h"

namespace qr::platform {

struct ProcessLink {
    std::uint32_t id = 0;
    std::uint32_t parentId = 0;
    // When the process started, in a unit of the system's own that orders
    // processes by their start (clock ticks since boot on Linux, 100-ns
    // units since 1601 on Windows); 0 when it could not be read.
    std::uint64_t started = 0;
};

// Every process the system lists, in its order; fails only when the list
// itself cannot be read.
Result<std::vector<ProcessLink>> ReadProcessLinks();

}  // namespace qr::platform
