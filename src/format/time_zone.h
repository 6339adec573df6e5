#pragma once
// Instants as the system counts them (100-ns units since 1601-01-01 UTC)
// turned into calendar fields, in UTC or in a local time zone.

#include <cstdint>

namespace qr {

using FileTime = std::uint64_t;  // 100-ns units since 1601-01-01 UTC

struct CalendarFields {
    int year = 1601;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

// 100-ns units between 1601-01-01 and 1970-01-01.
inline constexpr FileTime kUnixEpochAsFileTime = 116444736000000000ULL;

// The calendar fields of a UTC instant.
CalendarFields FileTimeToCalendar(FileTime utcInstant);

// The current instant, read from the system clock.
FileTime CurrentFileTime();

// A time zone, taken once per page update and used for all its conversions.
class TimeZone {
public:
    // The zone the program runs in (the C library's local time).
    static TimeZone Local();
    // A zone at a fixed distance from UTC, without daylight saving.
    static TimeZone FixedOffset(int minutesEastOfUtc);

    CalendarFields ToLocal(FileTime utcInstant) const;

private:
    TimeZone(bool local, int offsetMinutes) : local_(local), offsetMinutes_(offsetMinutes) {}
    bool local_;
    int offsetMinutes_;
};

}  // namespace qr
