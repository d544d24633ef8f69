// SPDX-License-Identifier: MIT
// Calendar arithmetic: civil fields to seconds, the clock and its meridian, daylight saving at
// both changes of a year, and the weekday and month shifts that keep the local hour.
#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>

#include "civil_time.h"
#include "compat/calendar.h"
#include "morva-time.h"
#include "scoped_tz.h"
#include "zone/local_time.h"

namespace {

using namespace morva::detail;

constexpr int64_t kHour = 3600;
constexpr int64_t kDay = 86400;
constexpr int64_t kWeek = 7 * kDay;

// The local conversions of one call, as a parse has them.
struct Local {
  LocalTime local;
};

// The instant of the fields read in `zone_minutes`, or -1 when the conversion refuses them.
int64_t convert(int32_t month, int32_t day, int32_t year, int32_t hour, int32_t minutes,
                int32_t seconds, int32_t meridian, int32_t dst_mode, int32_t zone_minutes) {
  const Local l;
  const Conversion c = calendar_to_time({month, day, year, hour, minutes, seconds, meridian},
                                        dst_mode, zone_minutes, l.local);
  return c.fault == FaultKind::kNone ? c.instant : -1;
}

TEST(ClockToSeconds, MeridianAndRanges) {
  const struct {
    int32_t hour, minutes, seconds, meridian;
    int32_t want;
  } cases[] = {
      {12, 0, 0, MERIDIAN_AM, 0},           {12, 0, 0, MERIDIAN_PM, 43200},
      {12, 30, 5, MERIDIAN_AM, 1805},       {1, 0, 0, MERIDIAN_PM, 46800},
      {11, 59, 59, MERIDIAN_AM, 43199},     {11, 59, 59, MERIDIAN_PM, 86399},
      {0, 0, 0, MERIDIAN_AM, -1},           {0, 0, 0, MERIDIAN_PM, -1},
      {13, 0, 0, MERIDIAN_PM, -1},          {13, 0, 0, MERIDIAN_AM, -1},
      {0, 0, 0, MERIDIAN_24H, 0},           {23, 59, 59, MERIDIAN_24H, 86399},
      {12, 0, 0, MERIDIAN_24H, 43200},      {24, 0, 0, MERIDIAN_24H, -1},
      {-1, 0, 0, MERIDIAN_24H, -1},         {0, 60, 0, MERIDIAN_24H, -1},
      {0, 0, 60, MERIDIAN_24H, -1},         {0, -1, 0, MERIDIAN_24H, -1},
      {0, 0, -1, MERIDIAN_24H, -1},         {10, 60, 0, MERIDIAN_AM, -1},
      {2147483646, 0, 0, MERIDIAN_24H, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(clock_to_seconds(c.hour, c.minutes, c.seconds, c.meridian), c.want)
        << c.hour << ":" << c.minutes << ":" << c.seconds << " meridian " << c.meridian;
}

TEST(ClockToSecondsDeathTest, ImpossibleMeridianAborts) {
  EXPECT_DEATH(clock_to_seconds(10, 0, 0, 3), "");
}

struct DateCase {
  int32_t month, day, year;
  int64_t want;  // -1: "Invalid Date"
};

// Dates at midnight in UTC with no daylight saving: leap years, validation, year folding.
TEST(CalendarToTime, DatesAndYears) {
  ScopedTz tz(kUtc);
  const DateCase cases[] = {
      {2, 29, 2000, utc(2000, 2, 29)},
      {2, 29, 2001, -1},
      {2, 29, 2004, utc(2004, 2, 29)},
      {2, 28, 2001, utc(2001, 2, 28)},
      {3, 1, 2001, utc(2001, 3, 1)},
      {2, 30, 2000, -1},
      {0, 1, 2021, -1},
      {13, 1, 2021, -1},
      {1, 0, 2021, -1},
      {4, 31, 2021, -1},
      {4, 30, 2021, utc(2021, 4, 30)},
      {12, 31, 2021, utc(2021, 12, 31)},
      {1, 32, 2021, -1},
      {6, -3, 2021, -1},
      {-2, 25, 2021, -1},
      // Years: 0..137 count from 1900, larger are as written, a sign is dropped.
      {1, 1, 1969, -1},
      {1, 1, 69, -1},
      {1, 1, 70, 0},
      {1, 1, 1970, 0},
      {1, 1, 137, utc(2037, 1, 1)},
      {1, 1, 138, -1},
      {1, 1, 125, utc(2025, 1, 1)},
      {1, 1, 25, -1},
      {1, 1, -2000, utc(2000, 1, 1)},
      {1, 1, -70, 0},
      {1, 1, 2038, utc(2038, 1, 1)},
      {1, 19, 2038, utc(2038, 1, 19)},
      {1, 20, 2038, -1},  // past 2038-01-19 03:14:07 UTC: refused, never wrapped
      {12, 31, 2038, -1},
      {1, 1, 2039, -1},
      {1, 1, 1900, -1},
      {1, 1, -2147483647 - 1, -1},
  };
  for (const DateCase& c : cases) {
    const int64_t got = convert(c.month, c.day, c.year, 0, 0, 0, MERIDIAN_24H, DSTMODE_MAYBE, 0);
    EXPECT_EQ(got, c.want) << c.year << "-" << c.month << "-" << c.day;
  }
}

TEST(CalendarToTime, ClockZoneAndTheEndsOfTheRange) {
  ScopedTz tz(kUtc);
  const struct {
    int32_t month, day, year, hour, minutes, seconds, meridian, zone_minutes;
    int64_t want;
  } cases[] = {
      {1, 1, 1970, 0, 0, 0, MERIDIAN_24H, 0, 0},
      {1, 19, 2038, 3, 14, 7, MERIDIAN_24H, 0, 2147483647},
      {1, 19, 2038, 3, 14, 8, MERIDIAN_24H, 0, -1},
      {1, 19, 2038, 3, 14, 7, MERIDIAN_24H, -1, 2147483647 - 60},
      {1, 19, 2038, 3, 14, 7, MERIDIAN_24H, 1, -1},
      {1, 1, 1970, 0, 0, 0, MERIDIAN_24H, -60, -3600},
      {2, 25, 2021, 10, 30, 0, MERIDIAN_24H, 300, utc(2021, 2, 25, 15, 30)},
      {2, 25, 2021, 10, 30, 0, MERIDIAN_24H, -330, utc(2021, 2, 25, 5)},
      {2, 25, 2021, 10, 30, 0, MERIDIAN_PM, 0, utc(2021, 2, 25, 22, 30)},
      {2, 25, 2021, 12, 0, 0, MERIDIAN_AM, 0, utc(2021, 2, 25)},
      {2, 25, 2021, 0, 0, 0, MERIDIAN_PM, 0, -1},
      {2, 25, 2021, 24, 0, 0, MERIDIAN_24H, 0, -1},
      {2, 25, 2021, 10, 60, 0, MERIDIAN_24H, 0, -1},
      // A zone offset of millions of minutes may still land inside the range; beyond that,
      // it is refused rather than wrapped.
      {2, 25, 2021, 10, 30, 0, MERIDIAN_24H, -40000000, utc(2021, 2, 25, 10, 30) - 2400000000},
      {2, 25, 2021, 10, 30, 0, MERIDIAN_24H, 80000000, -1},
      {2, 25, 2021, 10, 30, 0, MERIDIAN_24H, -80000000, -1},
  };
  for (const auto& c : cases) {
    const Local l;
    const Conversion got =
        calendar_to_time({c.month, c.day, c.year, c.hour, c.minutes, c.seconds, c.meridian},
                         DSTMODE_OFF, c.zone_minutes, l.local);
    // -3600 is a valid instant; only a refusal is a fault.
    EXPECT_EQ(got.fault == FaultKind::kNone ? int64_t{got.instant} : -1, c.want)
        << c.year << "-" << c.month << "-" << c.day << " " << c.hour << ":" << c.minutes << ":"
        << c.seconds << " zone " << c.zone_minutes;
    EXPECT_EQ(got.fault != FaultKind::kNone, c.want == -1) << c.year << " zone " << c.zone_minutes;
  }
}

// New York, 2025: daylight saving from 2025-03-09 02:00 EST to 2025-11-02 02:00 EDT. A named
// daylight zone is always one hour earlier; with no zone named the local rules decide.
TEST(CalendarToTime, DaylightSavingModesAtBothChanges) {
  ScopedTz tz(kNewYork);
  const struct {
    int32_t month, day, hour, minutes, seconds, dst_mode;
    int64_t want;
  } cases[] = {
      {1, 15, 10, 0, 0, DSTMODE_OFF, utc(2025, 1, 15, 15)},
      {1, 15, 10, 0, 0, DSTMODE_ON, utc(2025, 1, 15, 14)},
      {1, 15, 10, 0, 0, DSTMODE_MAYBE, utc(2025, 1, 15, 15)},
      {7, 15, 10, 0, 0, DSTMODE_OFF, utc(2025, 7, 15, 15)},
      {7, 15, 10, 0, 0, DSTMODE_ON, utc(2025, 7, 15, 14)},
      {7, 15, 10, 0, 0, DSTMODE_MAYBE, utc(2025, 7, 15, 14)},
      // Spring change.
      {3, 9, 1, 59, 59, DSTMODE_MAYBE, utc(2025, 3, 9, 6, 59, 59)},
      {3, 9, 3, 0, 0, DSTMODE_MAYBE, utc(2025, 3, 9, 7)},
      {3, 9, 3, 0, 0, DSTMODE_OFF, utc(2025, 3, 9, 8)},
      {3, 8, 23, 0, 0, DSTMODE_MAYBE, utc(2025, 3, 9, 4)},
      {3, 10, 0, 0, 0, DSTMODE_MAYBE, utc(2025, 3, 10, 4)},
      // The hour that the clock skips is read as standard time, then found to be daylight.
      {3, 9, 2, 30, 0, DSTMODE_MAYBE, utc(2025, 3, 9, 6, 30)},
      // Autumn change: before it daylight time, after it standard time.
      {11, 2, 0, 59, 59, DSTMODE_MAYBE, utc(2025, 11, 2, 4, 59, 59)},
      {11, 2, 0, 30, 0, DSTMODE_MAYBE, utc(2025, 11, 2, 4, 30)},
      {11, 2, 1, 0, 0, DSTMODE_MAYBE, utc(2025, 11, 2, 6)},
      {11, 2, 1, 30, 0, DSTMODE_MAYBE, utc(2025, 11, 2, 6, 30)},
      {11, 2, 3, 0, 0, DSTMODE_MAYBE, utc(2025, 11, 2, 8)},
      {11, 2, 3, 0, 0, DSTMODE_ON, utc(2025, 11, 2, 7)},
  };
  for (const auto& c : cases) {
    const int64_t got =
        convert(c.month, c.day, 2025, c.hour, c.minutes, c.seconds, MERIDIAN_24H, c.dst_mode, 300);
    EXPECT_EQ(got, c.want) << c.month << "-" << c.day << " " << c.hour << ":" << c.minutes
                           << " mode " << c.dst_mode;
  }
}

// The offset between two instants, corrected by the change of the local hour between them.
TEST(DstCorrect, RestoresTheLocalHour) {
  const struct {
    const char* tz;
    int64_t start, future;
    int64_t want;
  } cases[] = {
      {kUtc, utc(2025, 6, 15, 10), utc(2025, 6, 18, 10), 3 * kDay},
      {kUtc, utc(2025, 6, 15, 10), utc(2025, 6, 15, 10), 0},
      // Local hour 23 to local hour 0: one hour later on the clock, so one hour back.
      {kUtc, utc(2025, 6, 15, 23), utc(2025, 6, 16, 0), 0},
      {kUtc, utc(2025, 6, 15, 23, 30), utc(2025, 6, 17, 0, 30), kDay},
      // The other way round, and the neighbours of the wrap: always the nearest correction.
      {kUtc, utc(2025, 6, 15, 0), utc(2025, 6, 15, 23), kDay},
      {kUtc, utc(2025, 6, 15, 22), utc(2025, 6, 15, 23), 0},
      {kUtc, utc(2025, 6, 15, 23), utc(2025, 6, 16, 22), kDay},
      {kUtc, utc(2025, 6, 15, 11), utc(2025, 6, 15, 12), 0},
      // New York: a day across the spring change is 23 hours, across the autumn one 25.
      {kNewYork, utc(2025, 3, 8, 15), utc(2025, 3, 9, 15), 23 * kHour},
      {kNewYork, utc(2025, 11, 1, 14), utc(2025, 11, 2, 14), 25 * kHour},
      {kNewYork, utc(2025, 3, 8, 15), utc(2025, 3, 15, 15), kWeek - kHour},
      // The same changes late in the evening, where the local hour passes midnight's wrap.
      {kNewYork, utc(2025, 3, 9, 3), utc(2025, 3, 10, 3), 23 * kHour},   // 22:00 EST, 23:00 EDT
      {kNewYork, utc(2025, 3, 8, 4), utc(2025, 3, 10, 4), 47 * kHour},   // 23:00 EST, 00:00 EDT
      {kNewYork, utc(2025, 11, 2, 3), utc(2025, 11, 3, 3), 25 * kHour},  // 23:00 EDT, 22:00 EST
      {kNewYork, utc(2025, 11, 1, 4), utc(2025, 11, 3, 4), 49 * kHour},  // 00:00 EDT, 23:00 EST
  };
  for (const auto& c : cases) {
    ScopedTz tz(c.tz);
    const Local l;
    std::tm start_local{};
    ASSERT_TRUE(l.local.to_local(c.start, &start_local));
    const Offset got = dst_correct(static_cast<int32_t>(c.start), start_local,
                                   static_cast<int32_t>(c.future), l.local);
    EXPECT_TRUE(got.ok) << c.tz << " " << c.start << " -> " << c.future;
    EXPECT_EQ(got.seconds, c.want) << c.tz << " " << c.start << " -> " << c.future;
  }
}

TEST(RelativeWeekday, OrdinalsFromASunday) {
  ScopedTz tz(kUtc);
  const int64_t sunday = utc(2025, 6, 15, 12, 34, 56);
  const struct {
    int32_t ordinal, weekday;
    int64_t want;
  } cases[] = {
      {1, 0, 0},
      {0, 0, 0},
      {2, 0, kWeek},
      {3, 0, 2 * kWeek},
      {-1, 0, -kWeek},
      {-2, 0, -2 * kWeek},
      {1, 5, 5 * kDay},
      {0, 5, 5 * kDay},
      {2, 5, 5 * kDay + kWeek},
      {-1, 5, 5 * kDay - kWeek},
      {1, 6, 6 * kDay},
      {-1, 1, kDay - kWeek},
  };
  for (const auto& c : cases) {
    const Local l;
    const Offset got =
        relative_weekday(static_cast<int32_t>(sunday), c.ordinal, c.weekday, l.local);
    EXPECT_TRUE(got.ok) << c.ordinal << " " << c.weekday;
    EXPECT_EQ(got.seconds, c.want) << c.ordinal << " " << c.weekday;
  }
}

TEST(RelativeWeekday, HugeOrdinalsFail) {
  ScopedTz tz(kUtc);
  for (const int32_t ordinal : {4000, -4000, 99999999, -99999999, 2147483646, -2147483646}) {
    const Local l;
    EXPECT_FALSE(relative_weekday(static_cast<int32_t>(utc(2025, 6, 15)), ordinal, 5, l.local).ok)
        << ordinal;
  }
}

TEST(RelativeWeekday, KeepsTheLocalHourAcrossAChange) {
  ScopedTz tz(kNewYork);
  const Local l;
  // Friday 2025-03-07 10:00 EST to Monday 10:00 EDT.
  const int64_t start = utc(2025, 3, 7, 15);
  EXPECT_EQ(relative_weekday(static_cast<int32_t>(start), 1, 1, l.local).seconds,
            utc(2025, 3, 10, 14) - start);
  // Friday 22:00 EST to Sunday 22:00 EDT, the evening that the clock moved forward.
  const int64_t evening = utc(2025, 3, 8, 3);
  EXPECT_EQ(relative_weekday(static_cast<int32_t>(evening), 1, 0, l.local).seconds,
            utc(2025, 3, 10, 2) - evening);
}

TEST(MonthShift, WholeMonthsKeepDayAndLocalTime) {
  const struct {
    const char* tz;
    int32_t zone_minutes;
    int64_t start;
    int32_t months;
    int64_t want;  // the shifted instant; -1: the shift fails
  } cases[] = {
      {kUtc, 0, utc(2025, 1, 15, 10, 30), 0, utc(2025, 1, 15, 10, 30)},
      {kUtc, 0, utc(2025, 1, 15, 10, 30), 1, utc(2025, 2, 15, 10, 30)},
      {kUtc, 0, utc(2025, 1, 15, 10, 30), -12, utc(2024, 1, 15, 10, 30)},
      {kUtc, 0, utc(2025, 1, 15, 10, 30), 12, utc(2026, 1, 15, 10, 30)},
      {kUtc, 0, utc(2025, 1, 15, 10, 30), -1, utc(2024, 12, 15, 10, 30)},
      {kUtc, 0, utc(2025, 1, 15, 10, 30), 23, utc(2026, 12, 15, 10, 30)},
      {kUtc, 0, utc(2024, 2, 29), 12, -1},
      {kUtc, 0, utc(2024, 2, 29), 48, utc(2028, 2, 29)},
      {kUtc, 0, utc(2025, 1, 31), 1, -1},
      {kUtc, 0, utc(2025, 1, 31), 2, utc(2025, 3, 31)},
      {kUtc, 0, utc(2025, 3, 31), 1, -1},
      {kUtc, 0, utc(1970, 2, 1), -1, 0},
      {kUtc, 0, utc(1970, 1, 1), -1, -1},
      {kUtc, 0, utc(2037, 12, 1), 1, -1},
      {kUtc, 0, utc(2037, 1, 1), 11, utc(2037, 12, 1)},
      // Far beyond the years that fold: refused, never landed on a wrong date.
      {kUtc, 0, utc(2025, 6, 15), 1900 * 12, -1},
      {kUtc, 0, utc(2025, 6, 15), -2653, -1},
      {kUtc, 0, utc(2025, 6, 15), -2147483647, -1},
      {kUtc, 0, utc(2025, 6, 15), 2147483646, -1},
      // New York: from standard time into daylight time, the local hour is kept.
      {kNewYork, 300, utc(2025, 2, 15, 15), 1, utc(2025, 3, 15, 14)},
      {kNewYork, 300, utc(2025, 10, 15, 14), 1, utc(2025, 11, 15, 15)},
      // The target is read in the local zone's standard time, whatever the season of the start.
      {kKolkata, -330, utc(2025, 6, 15, 10, 30), 1, utc(2025, 7, 15, 10, 30)},
      {kStJohns, 210, utc(2025, 1, 15, 10, 30), 6, utc(2025, 7, 15, 9, 30)},
      // Daylight time that is not one hour ahead: the wall clock is kept to the minute.
      {kLordHowe, -630, utc(2025, 1, 14, 23), 6, utc(2025, 7, 14, 23, 30)},
      {kLordHowe, -630, utc(2025, 7, 14, 23, 30), 6, utc(2026, 1, 14, 23)},
      {kDublin, -60, utc(2025, 1, 15, 10), 6, utc(2025, 7, 15, 9)},
      {kTroll, 0, utc(2025, 1, 15, 10), 6, utc(2025, 7, 15, 8)},
  };
  for (const auto& c : cases) {
    ScopedTz tz(c.tz);
    const Local l;
    const MonthShift got =
        month_shift(static_cast<int32_t>(c.start), c.months, c.zone_minutes, l.local);
    if (c.want == -1) {
      EXPECT_FALSE(got.ok) << c.start << " " << c.months;
    } else {
      EXPECT_TRUE(got.ok) << c.start << " " << c.months;
      EXPECT_EQ(got.seconds, c.want - c.start) << c.tz << " " << c.start << " " << c.months;
    }
  }
}

// A zone named in the expression does not move the local wall clock of a month shift's target:
// the target keeps the start's local wall clock, read in the local zone.
TEST(MonthShift, ANamedZoneDoesNotMoveTheTarget) {
  const struct {
    const char* tz;
    const char* text;
    int64_t want;
  } cases[] = {
      // 01:30 UTC is 21:30 EDT the day before; a month later 21:30 EDT again.
      {kNewYork, "2025-06-15 10:30 +0900 1 month", utc(2025, 7, 15, 1, 30)},
      {kNewYork, "2025-06-15 10:30:00 +05:30 1 month", utc(2025, 7, 15, 5)},
      {kKolkata, "2025-06-15 10:30 utc 1 month", utc(2025, 7, 15, 10, 30)},
      {kStJohns, "2025-01-15 10:30 utc 6 months", utc(2025, 7, 15, 9, 30)},
      {kLordHowe, "2025-01-14 23:00 utc 6 months", utc(2025, 7, 14, 23, 30)},
  };
  for (const auto& c : cases) {
    ScopedTz tz(c.tz);
    EXPECT_EQ(morva_getdate_at(c.text, static_cast<time_t>(utc(2025, 6, 1))), c.want)
        << c.tz << " " << c.text;
  }
}

}  // namespace
