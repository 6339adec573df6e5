#include "format/time_zone.h"

#include <chrono>
#include <cstdint>
#include <ctime>

namespace qr {
namespace {

constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr std::int64_t kSecondsPerDay = 86'400;

// Whole seconds since 1970 (may be negative) and the milliseconds within.
void SplitUnixTime(Instant instant, std::int64_t& seconds, int& milliseconds) {
    const std::int64_t ticks = instant.time_since_epoch().count();
    seconds = ticks / kTicksPerSecond;
    std::int64_t rest = ticks % kTicksPerSecond;
    if (rest < 0) {  // floor, so that instants before 1970 keep a positive fraction
        rest += kTicksPerSecond;
        --seconds;
    }
    milliseconds = static_cast<int>(rest / 10'000);
}

CalendarFields FieldsFromUnixSeconds(std::int64_t seconds, int milliseconds) {
    std::int64_t days = seconds / kSecondsPerDay;
    std::int64_t secondOfDay = seconds % kSecondsPerDay;
    if (secondOfDay < 0) {
        secondOfDay += kSecondsPerDay;
        --days;
    }
    const std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::days{days}}};
    CalendarFields fields;
    fields.year = static_cast<int>(date.year());
    fields.month = static_cast<int>(static_cast<unsigned>(date.month()));
    fields.day = static_cast<int>(static_cast<unsigned>(date.day()));
    fields.hour = static_cast<int>(secondOfDay / 3600);
    fields.minute = static_cast<int>(secondOfDay % 3600 / 60);
    fields.second = static_cast<int>(secondOfDay % 60);
    fields.millisecond = milliseconds;
    return fields;
}

}  // namespace

CalendarFields InstantToCalendar(Instant utcInstant) {
    std::int64_t seconds = 0;
    int milliseconds = 0;
    SplitUnixTime(utcInstant, seconds, milliseconds);
    return FieldsFromUnixSeconds(seconds, milliseconds);
}

Instant CurrentInstant() { return std::chrono::time_point_cast<Ticks>(std::chrono::system_clock::now()); }

TimeZone TimeZone::Local() { return TimeZone(true, 0); }

TimeZone TimeZone::FixedOffset(int minutesEastOfUtc) { return TimeZone(false, minutesEastOfUtc); }

CalendarFields TimeZone::ToLocal(Instant utcInstant) const {
    std::int64_t seconds = 0;
    int milliseconds = 0;
    SplitUnixTime(utcInstant, seconds, milliseconds);
    if (!local_) return FieldsFromUnixSeconds(seconds + std::int64_t{offsetMinutes_} * 60, milliseconds);

    // The C library knows the local zone's rules, daylight saving included.
    const std::time_t t = static_cast<std::time_t>(seconds);
    const std::tm* tm = std::localtime(&t);
    if (tm == nullptr) return FieldsFromUnixSeconds(seconds, milliseconds);
    CalendarFields fields;
    fields.year = tm->tm_year + 1900;
    fields.month = tm->tm_mon + 1;
    fields.day = tm->tm_mday;
    fields.hour = tm->tm_hour;
    fields.minute = tm->tm_min;
    fields.second = tm->tm_sec;
    fields.millisecond = milliseconds;
    return fields;
}

}  // namespace qr
