// Time of day, file date, running time and CPU time texts.
#include <gtest/gtest.h>

#include <string>

#include "format/time_zone.h"
#include "format/value_format.h"
#include "format_time_support.h"

namespace qr {
namespace {

TEST(InstantToCalendar, KnownInstants) {
    constexpr Ticks kTick{1};
    const struct {
        Instant instant;
        CalendarFields fields;
    } cases[] = {
        // Where the Windows count begins, 134,774 days before 1970.
        {Utc(-134'774, 0, 0, 0), {1601, 1, 1, 0, 0, 0, 0}},
        {Utc(-134'774, 0, 0, 0) - kTick, {1600, 12, 31, 23, 59, 59, 999}},
        {Instant{}, {1970, 1, 1, 0, 0, 0, 0}},
        // Around 1970: the fraction of an instant before it counts forward.
        {Instant{} - kTick, {1969, 12, 31, 23, 59, 59, 999}},
        {Instant{} - kSecond - kMillisecond, {1969, 12, 31, 23, 59, 58, 999}},
        {Instant{} + kMillisecond - kTick, {1970, 1, 1, 0, 0, 0, 0}},
        {Instant{} + kMillisecond, {1970, 1, 1, 0, 0, 0, 1}},
        {Utc(k2020_03_05, 14, 3, 9) + 250 * kMillisecond, {2020, 3, 5, 14, 3, 9, 250}},
        {Utc(k1969_07_20, 20, 17, 40) + 999 * kMillisecond, {1969, 7, 20, 20, 17, 40, 999}},
        {Utc(11016, 23, 59, 59), {2000, 2, 29, 23, 59, 59, 0}},  // leap day
        {Utc(24'855, 3, 14, 8), {2038, 1, 19, 3, 14, 8, 0}},     // past a 32-bit time_t
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.instant.time_since_epoch().count());
        const CalendarFields f = InstantToCalendar(c.instant);
        EXPECT_EQ(f.year, c.fields.year);
        EXPECT_EQ(f.month, c.fields.month);
        EXPECT_EQ(f.day, c.fields.day);
        EXPECT_EQ(f.hour, c.fields.hour);
        EXPECT_EQ(f.minute, c.fields.minute);
        EXPECT_EQ(f.second, c.fields.second);
        EXPECT_EQ(f.millisecond, c.fields.millisecond);
    }
}

TEST(FormatTimeOfDay, LocalClockTimeWithoutDate) {
    const TimeZone cet = TimeZone::FixedOffset(60);
    EXPECT_EQ(FormatTimeOfDay(Utc(k2020_03_05, 13, 3, 9), cet), "14:03:09");
    // Created before local midnight: only the clock time shows.
    EXPECT_EQ(FormatTimeOfDay(Utc(k2020_03_05, 22, 59, 59), cet), "23:59:59");
    // UTC evening, local morning of the next day.
    EXPECT_EQ(FormatTimeOfDay(Utc(k2020_03_05, 23, 30, 0), cet), "00:30:00");
    EXPECT_EQ(FormatTimeOfDay(Utc(k2020_03_05, 2, 5, 0), TimeZone::FixedOffset(-5 * 60)), "21:05:00");
}

TEST(FormatFileDate, DayMonthAbbreviationYearAndTime) {
    const TimeZone utc = TimeZone::FixedOffset(0);
    EXPECT_EQ(FormatFileDate(Utc(k2020_03_05, 14, 3, 9), utc), "05-Mar-2020  14:03:09");
    EXPECT_EQ(FormatFileDate(Utc(k1999_12_31, 23, 59, 59), utc), "31-Dec-1999  23:59:59");
    EXPECT_EQ(FormatFileDate(Utc(k1999_12_31, 23, 59, 59), TimeZone::FixedOffset(1)), "01-Jan-2000  00:00:59");
    EXPECT_EQ(FormatFileDate(Utc(k1969_07_20, 20, 17, 40), utc), "20-Jul-1969  20:17:40");
}

TEST(MonthAbbreviationTable, ThirteenEntriesWithAnUnusedFirst) {
    ASSERT_EQ(kMonthAbbreviationTable.size(), 13u);
    EXPECT_EQ(kMonthAbbreviationTable[0], "Dum");
    EXPECT_EQ(kMonthAbbreviationTable[1], "Jan");
    EXPECT_EQ(kMonthAbbreviationTable[6], "Jun");
    EXPECT_EQ(kMonthAbbreviationTable[12], "Dec");
}

TEST(FormatElapsedTime, SplitsMillisecondsIntoHoursMinutesSeconds) {
    const Instant now = Utc(k2020_03_05, 12, 0, 0);
    const struct {
        Ticks ago;
        const char* text;
    } cases[] = {
        {Ticks::zero(), "0 H. 0 Min. 0 Sec. 0 mSec."},
        {kMillisecond - Ticks(1), "0 H. 0 Min. 0 Sec. 0 mSec."},
        {kHour + 2 * kMinute + 3 * kSecond + 500 * kMillisecond, "1 H. 2 Min. 3 Sec. 500 mSec."},
        {59 * kMinute + 59 * kSecond + 999 * kMillisecond, "0 H. 59 Min. 59 Sec. 999 mSec."},
        {kDay + kHour, "25 H. 0 Min. 0 Sec. 0 mSec."},  // whole days stay in the hours
        {30 * kDay, "720 H. 0 Min. 0 Sec. 0 mSec."},    // beyond 2^31 milliseconds
    };
    for (const auto& c : cases) EXPECT_EQ(FormatElapsedTime(now - c.ago, now), c.text);
}

TEST(FormatElapsedTime, CreationAfterNowCountsAsNoTime) {
    const Instant now = Utc(k2020_03_05, 12, 0, 0);
    EXPECT_EQ(FormatElapsedTime(now + 5 * kSecond, now), "0 H. 0 Min. 0 Sec. 0 mSec.");
}

TEST(FormatCpuTime, DropsWholeDays) {
    const struct {
        Ticks duration;
        const char* text;
    } cases[] = {
        {Ticks::zero(), "0 H. 0 Min. 0 Sec."},
        {3 * kSecond + 999 * kMillisecond, "0 H. 0 Min. 3 Sec."},
        {23 * kHour + 59 * kMinute + 59 * kSecond, "23 H. 59 Min. 59 Sec."},
        {kDay, "0 H. 0 Min. 0 Sec."},
        {25 * kHour + 3 * kMinute, "1 H. 3 Min. 0 Sec."},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatCpuTime(c.duration), c.text);
}

}  // namespace
}  // namespace qr
