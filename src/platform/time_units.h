#pragma once
// Times as the platform gives them on every system: durations in 100-ns
// ticks, the finest unit the systems give them in, and instants counted in
// them from 1970-01-01 UTC (before it, negative).

#include <chrono>
#include <cstdint>
#include <ratio>

namespace qr::platform {

using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
using Instant = std::chrono::time_point<std::chrono::system_clock, Ticks>;

}  // namespace qr::platform
