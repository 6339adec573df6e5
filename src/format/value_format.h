#pragma once
// Texts the details pages show for counts, byte sizes and times. No toolkit:
// these are plain functions over numbers.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "format/time_zone.h"

namespace qr {

// Indexed by month number; index 0 is never used.
inline constexpr std::array<std::string_view, 13> kMonthAbbreviationTable = {
    "Dum", "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// "%d" with "." between groups of three from 1,000 to 999,999,999; plain
// digits below (negative values included) and from 1,000,000,000 up.
std::string FormatGroupedNumber(std::int32_t value);

// The same rule for counts that may not fit a signed 32-bit value (the page
// fault count is the system's size width): above 999,999,999 plain digits.
std::string FormatGroupedCount(std::uint64_t value);

// "%u bytes" below 1,024, else the value scaled in single precision to KB,
// MB or GB with the exact count grouped by "." in parentheses, e.g.
// 1048575 gives "1024 KB (1.048.575 Bytes)".
std::string FormatByteSize(std::uint32_t bytes);
std::string FormatByteSize(std::uint64_t bytes);

// Local clock time of an instant: "%02d:%02d:%02d" (no date).
std::string FormatTimeOfDay(Instant utcInstant, const TimeZone& zone);

// Local date and time of an instant: "05-Mar-2020  14:03:09".
std::string FormatFileDate(Instant utcInstant, const TimeZone& zone);

// Time from creation to now: "%ld H. %ld Min. %ld Sec. %ld mSec.". A creation
// instant after now (clock steps) counts as no time at all.
std::string FormatElapsedTime(Instant creation, Instant now);

// A CPU time read as a time of day: "%u H. %u Min. %u Sec."; whole days are
// dropped, so the hours stay below 24.
std::string FormatCpuTime(Ticks duration);

}  // namespace qr
