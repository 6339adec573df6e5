#pragma once
// Instants for the time formatters' tests, in the platform's ticks.

#include "format/time_zone.h"

namespace qr {

inline constexpr Ticks kSecond{10'000'000};
inline constexpr Ticks kMillisecond{10'000};
inline constexpr Ticks kMinute = 60 * kSecond;
inline constexpr Ticks kHour = 60 * kMinute;
inline constexpr Ticks kDay = 24 * kHour;

// 1970-01-01 plus whole days (before it, fewer) and a clock time, UTC.
inline Instant Utc(long long daysSince1970, int hour, int minute, int second) {
    return Instant(daysSince1970 * kDay + hour * kHour + minute * kMinute + second * kSecond);
}

inline constexpr long long k2020_03_05 = 18326;  // days since 1970
inline constexpr long long k1999_12_31 = 10956;
inline constexpr long long k1969_07_20 = -165;

}  // namespace qr
