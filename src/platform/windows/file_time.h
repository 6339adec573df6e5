#pragma once
// The system's FILETIME, a count of 100-ns units (from 1601-01-01 UTC for
// an instant), as the platform's ticks and instants.

#include <windows.h>

#include <cstdint>

#include "platform/time_units.h"

namespace qr::platform::windows_impl {

// FILETIME's count at 1970-01-01 00:00 UTC.
inline constexpr std::int64_t kFileTimeAtUnixEpoch = 116444736000000000LL;

// The count as it stands: the process's instance stamp, or a duration.
inline std::uint64_t fileTimeCount(const FILETIME& time) {
    return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

inline Ticks ticksOf(const FILETIME& time) { return Ticks(static_cast<std::int64_t>(fileTimeCount(time))); }

// An instant given as a FILETIME; those before 1970 come out negative.
inline Instant instantOf(const FILETIME& time) {
    return Instant(Ticks(static_cast<std::int64_t>(fileTimeCount(time)) - kFileTimeAtUnixEpoch));
}

}  // namespace qr::platform::windows_impl
