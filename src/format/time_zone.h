#pragma once
// Instants as the platform gives them (100-ns ticks from 1970-01-01 UTC)
// turned into calendar fields, in UTC or in a local time zone.

#include "platform/time_units.h"

namespace qr {

using Ticks = platform::Ticks;
using Instant = platform::Instant;

struct CalendarFields {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

// The calendar fields of a UTC instant.
CalendarFields InstantToCalendar(Instant utcInstant);

// The current instant, read from the system clock.
Instant CurrentInstant();

// A time zone, taken once per page update and used for all its conversions.
class TimeZone {
public:
    // The zone the program runs in (the C library's local time).
    static TimeZone Local();
    // A zone at a fixed distance from UTC, without daylight saving.
    static TimeZone FixedOffset(int minutesEastOfUtc);

    CalendarFields ToLocal(Instant utcInstant) const;

private:
    TimeZone(bool local, int offsetMinutes) : local_(local), offsetMinutes_(offsetMinutes) {}
    bool local_;
    int offsetMinutes_;
};

}  // namespace qr
