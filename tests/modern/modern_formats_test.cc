// SPDX-License-Identifier: MIT
// The modern reading's standard formats, through the exported morva_parse: ISO 8601 and
// RFC 3339 dates and times, week and ordinal dates, RFC 5322 mail dates, epoch seconds, zone
// names and offsets, read under several zones; the ends of the range of years; months and years
// that clamp; the gaps and folds of a northern and a southern zone under each daylight-saving
// choice. Expected instants come from timegm and offsets worked out by hand.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "civil_time.h"
#include "modern_parse.h"
#include "morva-time.h"

namespace {

// 2026-03-04 15:30:00 UTC, a Wednesday: 10:30 in New York (EST), 21:00 in Kolkata.
constexpr int64_t kNow = 1772638200;
constexpr const char* kZones[] = {"UTC", "America/New_York", "Asia/Kolkata"};

// Texts that name their own zone or offset: one instant whatever zone they are read in.
struct Fixed {
  const char* text;
  int64_t seconds;
  int32_t nanoseconds;
  int32_t utc_offset;
};

TEST(ModernFormats, TextsWithTheirOwnZoneGiveOneInstantInEveryZone) {
  const Fixed cases[] = {
      {"2024-03-10T14:22:01Z", utc(2024, 3, 10, 14, 22, 1), 0, 0},
      {"2024-03-10t14:22:01z", utc(2024, 3, 10, 14, 22, 1), 0, 0},
      // 14:22:01.123456789 at +05:30 is 08:52:01 UTC.
      {"2024-03-10 14:22:01.123456789+05:30", utc(2024, 3, 10, 8, 52, 1), 123456789, 19800},
      {"2024-03-10T14:22:01+05", utc(2024, 3, 10, 9, 22, 1), 0, 18000},
      {"2024-03-10T14:22:01+0530", utc(2024, 3, 10, 8, 52, 1), 0, 19800},
      {"2024-03-10T14:22:01-00:30", utc(2024, 3, 10, 14, 52, 1), 0, -1800},
      {"2024-03-10T14:22:01,5Z", utc(2024, 3, 10, 14, 22, 1), 500000000, 0},
      {"2024-03-10T14:22:01.1Z", utc(2024, 3, 10, 14, 22, 1), 100000000, 0},
      {"20240310T142201Z", utc(2024, 3, 10, 14, 22, 1), 0, 0},
      {"20240310T142201.5+0100", utc(2024, 3, 10, 13, 22, 1), 500000000, 3600},
      {"2024-03-10 10:30 -05:00", utc(2024, 3, 10, 15, 30), 0, -18000},
      // The compatible reading's date, '.' and clock time.
      {"2021-02-25.10:30:00+05:30", utc(2021, 2, 25, 5, 0), 0, 19800},
      // After a clock time +05 is five hours.
      {"2024-03-10 10:30 +05", utc(2024, 3, 10, 5, 30), 0, 18000},
      // RFC 5322, with the obsolete zone names and a comment.
      {"Sun, 10 Mar 2024 14:22:01 -0500", utc(2024, 3, 10, 19, 22, 1), 0, -18000},
      {"Sun, 10 Mar 2024 14:22:01 -0500 (EST)", utc(2024, 3, 10, 19, 22, 1), 0, -18000},
      {"Sun, 10 Mar 2024 14:22:01 UT", utc(2024, 3, 10, 14, 22, 1), 0, 0},
      {"Sun, 10 Mar 2024 14:22:01 GMT", utc(2024, 3, 10, 14, 22, 1), 0, 0},
      {"Sun, 10 Mar 2024 14:22:01 EST", utc(2024, 3, 10, 19, 22, 1), 0, -18000},
      {"Sun, 10 Mar 2024 14:22:01 EDT", utc(2024, 3, 10, 18, 22, 1), 0, -14400},
      {"Sun, 10 Mar 2024 14:22:01 MST", utc(2024, 3, 10, 21, 22, 1), 0, -25200},
      {"Sun, 10 Mar 2024 14:22:01 MDT", utc(2024, 3, 10, 20, 22, 1), 0, -21600},
      {"Sun, 10 Mar 2024 14:22:01 PST", utc(2024, 3, 10, 22, 22, 1), 0, -28800},
      {"Sun, 10 Mar 2024 14:22:01 PDT", utc(2024, 3, 10, 21, 22, 1), 0, -25200},
      {"10 Mar 2024 14:22 +0000", utc(2024, 3, 10, 14, 22), 0, 0},
      {"Sun, 10 Mar 24 14:22:01 -0500", utc(2024, 3, 10, 19, 22, 1), 0, -18000},
      // Epoch seconds.
      {"@1700000000", 1700000000, 0, -1},
      {"@-1", -1, 0, -1},
      {"@1700000000.5", 1700000000, 500000000, -1},
      {"@-1.5", -2, 500000000, -1},
      {"@253402300799", utc(9999, 12, 31, 23, 59, 59), 0, -1},
      {"@-62135596800", utc(1, 1, 1), 0, -1},
      // Zones of the zone database: Paris is +01:00 in March and +02:00 in July.
      {"2024-03-10 14:22 Europe/Paris", utc(2024, 3, 10, 13, 22), 0, 3600},
      {"2024-07-10 14:22 Europe/Paris", utc(2024, 7, 10, 12, 22), 0, 7200},
      {"2024-03-10 14:22 America/Argentina/Buenos_Aires", utc(2024, 3, 10, 17, 22), 0, -10800},
      // A relative item after a zone: -1 is an instant like any other.
      {"1970-01-01 00:00:00 utc -1 second", -1, 0, 0},
      // The leap second counts as the next minute's first second, as POSIX's formula has it.
      {"2016-12-31T23:59:60Z", utc(2017, 1, 1), 0, 0},
      // The ends of the range.
      {"0001-01-01T00:00:00Z", utc(1, 1, 1), 0, 0},
      {"9999-12-31T23:59:59.999999999Z", utc(9999, 12, 31, 23, 59, 59), 999999999, 0},
  };
  for (const char* zone : kZones) {
    for (const Fixed& c : cases) {
      SCOPED_TRACE(std::string(c.text) + " in " + zone);
      const ModernRun r = modern_parse(c.text, zone, kNow);
      ASSERT_EQ(r.status, 0) << r.message;
      EXPECT_EQ(r.result.seconds, c.seconds);
      EXPECT_EQ(r.result.nanoseconds, c.nanoseconds);
      // Epoch seconds give no zone: the offset is the reading zone's.
      if (c.utc_offset != -1) {
        EXPECT_EQ(r.result.utc_offset, c.utc_offset);
      }
      EXPECT_NE(r.result.fields & (MORVA_GAVE_ZONE | MORVA_GAVE_EPOCH), 0u);
    }
  }
}

// Texts without a zone: a wall time read in the zone in use. The offsets of the three zones at
// that wall time, in minutes east: UTC, New York (EST -300 or EDT -240), Kolkata (+330).
struct Wall {
  const char* text;
  int year, month, day, hour, minute, second;
  int32_t nanoseconds;
  int new_york_offset;
};

TEST(ModernFormats, TextsWithoutAZoneAreReadInTheZoneInUse) {
  const Wall cases[] = {
      // 'T' is a separator, never a zone.
      {"2024-03-10T14:22:01", 2024, 3, 10, 14, 22, 1, 0, -240},
      {"2024-03-10 14:22:01", 2024, 3, 10, 14, 22, 1, 0, -240},
      {"2024-03-10 14:22:01.000000001", 2024, 3, 10, 14, 22, 1, 1, -240},
      {"20240310T142201", 2024, 3, 10, 14, 22, 1, 0, -240},
      {"2024-03-10T14", 2024, 3, 10, 14, 0, 0, 0, -240},
      {"2024-03-10T1422", 2024, 3, 10, 14, 22, 0, 0, -240},
      // Week and ordinal dates: the 10th week's Sunday and the 70th day of 2024 are March 10.
      {"2024-W10-7", 2024, 3, 10, 0, 0, 0, 0, -300},
      {"2024W107", 2024, 3, 10, 0, 0, 0, 0, -300},
      {"2024-070", 2024, 3, 10, 0, 0, 0, 0, -300},
      {"2024-366", 2024, 12, 31, 0, 0, 0, 0, -300},
      // Years with 53 weeks: 2020 (a leap year from a Wednesday), 2015 and 2026 (from a
      // Thursday). Week 1 of 2026 begins on Monday 2025-12-29.
      {"2020-W53-5", 2021, 1, 1, 0, 0, 0, 0, -300},
      {"2015-W53-7", 2016, 1, 3, 0, 0, 0, 0, -300},
      {"2026-W53-1", 2026, 12, 28, 0, 0, 0, 0, -300},
      {"2026-W01-1", 2025, 12, 29, 0, 0, 0, 0, -300},
      // 24:00 is the end of the day, the next day's start.
      {"2024-03-10T24:00", 2024, 3, 11, 0, 0, 0, 0, -240},
      {"2024-03-10 24:00:00", 2024, 3, 11, 0, 0, 0, 0, -240},
      // Past 2038.
      {"2038-01-20", 2038, 1, 20, 0, 0, 0, 0, -300},
      {"2038-01-19 03:14:08", 2038, 1, 19, 3, 14, 8, 0, -300},
      // Two-digit years as POSIX's %y: 69..99 in the 1900s, 00..68 in the 2000s.
      {"10/11/12", 2012, 10, 11, 0, 0, 0, 0, -240},
      {"1/2/69", 1969, 1, 2, 0, 0, 0, 0, -300},
      {"1/2/68", 2068, 1, 2, 0, 0, 0, 0, -300},
      {"1/2/00", 2000, 1, 2, 0, 0, 0, 0, -300},
      // Other dates people write.
      {"2026/12/25", 2026, 12, 25, 0, 0, 0, 0, -300},
      {"25.12.2026", 2026, 12, 25, 0, 0, 0, 0, -300},
      {"2026.12.25", 2026, 12, 25, 0, 0, 0, 0, -300},
      {"25 December 2026", 2026, 12, 25, 0, 0, 0, 0, -300},
      {"December 2026", 2026, 12, 1, 0, 0, 0, 0, -300},
      {"12/25/2026", 2026, 12, 25, 0, 0, 0, 0, -300},
      {"25/12/2026", 2026, 12, 25, 0, 0, 0, 0, -300},
      {"25-feb-2021", 2021, 2, 25, 0, 0, 0, 0, -300},
      {"Thu Mar 5 10:00:00 2026", 2026, 3, 5, 10, 0, 0, 0, -300},
      // A signed count with a unit is a relative item, not an offset.
      {"2024-03-10 10:30 +1 day", 2024, 3, 11, 10, 30, 0, 0, -240},
      {"2024-03-10 10:30 - 1 day", 2024, 3, 9, 10, 30, 0, 0, -300},
      // Letters fold as ASCII.
      {"FRIDAY", 2026, 3, 6, 0, 0, 0, 0, -300},
      {"DEC 25 2026 3PM", 2026, 12, 25, 15, 0, 0, 0, -300},
  };
  const int offsets[] = {0, 0, 330};
  for (int z = 0; z < 3; ++z) {
    for (const Wall& c : cases) {
      SCOPED_TRACE(std::string(c.text) + " in " + kZones[z]);
      const int offset = z == 1 ? c.new_york_offset : offsets[z];
      const ModernRun r = modern_parse(c.text, kZones[z], kNow);
      ASSERT_EQ(r.status, 0) << r.message;
      EXPECT_EQ(r.result.seconds,
                at_offset(c.year, c.month, c.day, c.hour, c.minute, c.second, offset));
      EXPECT_EQ(r.result.nanoseconds, c.nanoseconds);
      EXPECT_EQ(r.result.utc_offset, offset * 60);
      EXPECT_EQ(r.result.fields & MORVA_GAVE_ZONE, 0u);
    }
  }
}

TEST(ModernFormats, TheDayFirstFlagReadsSlashDatesDayFirst) {
  // 10 November 2012 in New York is EST; 11 October EDT.
  EXPECT_EQ(
      modern_parse("10/11/12", "America/New_York", kNow, MORVA_PARSE_DAY_FIRST).result.seconds,
      at_offset(2012, 11, 10, 0, 0, 0, -300));
  EXPECT_EQ(modern_parse("10/11/12", "America/New_York", kNow).result.seconds,
            at_offset(2012, 10, 11, 0, 0, 0, -240));
  // Only one order makes a date of these, whatever the flag says.
  EXPECT_EQ(modern_parse("12/25/2026", "UTC", kNow, MORVA_PARSE_DAY_FIRST).result.seconds,
            utc(2026, 12, 25));
  EXPECT_EQ(modern_parse("25/12/2026", "UTC", kNow).result.seconds, utc(2026, 12, 25));
}

TEST(ModernFormats, WhatTheTextGaveIsReported) {
  struct Case {
    const char* text;
    uint32_t fields;
  } cases[] = {
      {"2024-03-10", MORVA_GAVE_DATE},
      {"14:22", MORVA_GAVE_TIME},
      {"2024-03-10T14:22:01Z", MORVA_GAVE_DATE | MORVA_GAVE_TIME | MORVA_GAVE_ZONE},
      {"Sun, 10 Mar 2024 14:22:01 -0500",
       MORVA_GAVE_DATE | MORVA_GAVE_TIME | MORVA_GAVE_ZONE | MORVA_GAVE_WEEKDAY},
      {"friday", MORVA_GAVE_WEEKDAY},
      {"3 days ago", MORVA_GAVE_RELATIVE},
      {"@5", MORVA_GAVE_EPOCH},
      {"tomorrow 5pm", MORVA_GAVE_DATE | MORVA_GAVE_TIME},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const ModernRun r = modern_parse(c.text, "UTC", kNow);
    ASSERT_EQ(r.status, 0) << r.message;
    EXPECT_EQ(r.result.fields, c.fields);
  }
}

// ---- Range --------------------------------------------------------------------------------

TEST(ModernRange, OneSecondBeyondEachEndIsRefused) {
  const char* beyond[] = {
      "0000-12-31T23:59:59Z",
      "10000-01-01T00:00:00Z",
      "9999-12-31T23:59:59Z 1 second",
      "0001-01-01T00:00:00Z -1 second",
      "9999-12-31T23:59:59.999999999Z 1 second",
      "@253402300800",
      "@-62135596801",
      "9999-12-31 1 day",
      "0001-01-01 1 day ago",
      "9999-12-01 1 month",
      "2000000000 years",
      "3000000 days",
      "@99999999999999999999999",
  };
  for (const char* text : beyond) {
    SCOPED_TRACE(text);
    const ModernRun r = modern_parse(text, "UTC", kNow);
    EXPECT_EQ(r.status, -1);
    EXPECT_EQ(r.result.error, MORVA_ERROR_RANGE) << r.message;
    EXPECT_GE(r.result.error_column, 1);
    EXPECT_NE(r.message.find("0001..9999"), std::string::npos) << r.message;
  }
  // A wall time of the range names its instant, which an offset west of UTC puts an hour past
  // the last second of 9999 (a writer meant that one instant).
  const ModernRun west = modern_parse("9999-12-31T23:59:59-01:00", "UTC", kNow);
  EXPECT_EQ(west.status, 0) << west.message;
  EXPECT_EQ(west.result.seconds, utc(9999, 12, 31, 23, 59, 59) + 3600);
  // And within the range, the shift that comes back inside is fine.
  EXPECT_EQ(modern_parse("9999-12-31T23:59:58Z 1 second", "UTC", kNow).result.seconds,
            utc(9999, 12, 31, 23, 59, 59));
  EXPECT_EQ(modern_parse("0001-01-01T00:00:01Z -1 second", "UTC", kNow).result.seconds,
            utc(1, 1, 1));
}

TEST(ModernRange, HugeCountsAreCleanFaults) {
  const char* texts[] = {
      "2147483646 years 2147483646 years 2147483646 years 2147483646 years",
      "2147483646 weeks ago",
      "2147483646 hours 2147483646 hours",
      "999999999999999999999 seconds",
      "@-999999999999999999999",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    const ModernRun r = modern_parse(text, "UTC", kNow);
    EXPECT_EQ(r.status, -1);
    EXPECT_TRUE(r.result.error == MORVA_ERROR_RANGE || r.result.error == MORVA_ERROR_NUMBER)
        << r.message;
  }
}

// ---- Calendar shifts -------------------------------------------------------------------------

TEST(ModernShifts, MonthsAndYearsClampToTheLastDayOfTheMonth) {
  struct Case {
    const char* text;
    int year, month, day;
  } cases[] = {
      {"2026-01-31 1 month", 2026, 2, 28},
      {"2024-01-31 1 month", 2024, 2, 29},
      {"2024-01-31 +1 month", 2024, 2, 29},
      {"2024-03-31 1 month ago", 2024, 2, 29},
      {"2026-03-31 -1 month", 2026, 2, 28},
      {"2026-05-31 1 month", 2026, 6, 30},
      {"2026-01-31 2 months", 2026, 3, 31},
      {"2026-01-31 13 months", 2027, 2, 28},
      {"2024-02-29 1 year", 2025, 2, 28},
      {"2024-02-29 -1 year", 2023, 2, 28},
      {"2024-02-29 4 years", 2028, 2, 29},
      {"2024-02-29 100 years", 2124, 2, 29},
      {"2000-02-29 100 years", 2100, 2, 28},
      {"2026-12-31 1 month", 2027, 1, 31},
      // Months first, then days.
      {"2026-01-31 1 month 1 day", 2026, 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const ModernRun r = modern_parse(c.text, "UTC", kNow);
    ASSERT_EQ(r.status, 0) << r.message;
    EXPECT_EQ(r.result.seconds, utc(c.year, c.month, c.day));
  }
}

// ---- Daylight saving ----------------------------------------------------------------------

struct DstCase {
  const char* zone;
  const char* text;
  // The instants of the four choices, as UTC wall times; the last is 0 for a refusal.
  int64_t compatible, earlier, later;
  int reject_error;
};

TEST(ModernDaylightSaving, GapsAndFoldsUnderEachChoice) {
  // New York: 2026-03-08 02:00 EST becomes 03:00 EDT; 2026-11-01 02:00 EDT becomes 01:00 EST.
  // Sydney: 2026-10-04 02:00 AEST (+10) becomes 03:00 AEDT (+11); 2026-04-05 03:00 AEDT
  // becomes 02:00 AEST.
  const int64_t ny_gap_later = utc(2026, 3, 8, 7, 30);       // 03:30 EDT
  const int64_t ny_gap_earlier = utc(2026, 3, 8, 6, 30);     // 01:30 EST
  const int64_t ny_fold_first = utc(2026, 11, 1, 5, 30);     // 01:30 EDT
  const int64_t ny_fold_second = utc(2026, 11, 1, 6, 30);    // 01:30 EST
  const int64_t syd_gap_later = utc(2026, 10, 3, 16, 30);    // 03:30 AEDT
  const int64_t syd_gap_earlier = utc(2026, 10, 3, 15, 30);  // 01:30 AEST
  const int64_t syd_fold_first = utc(2026, 4, 4, 15, 30);    // 02:30 AEDT
  const int64_t syd_fold_second = utc(2026, 4, 4, 16, 30);   // 02:30 AEST
  const DstCase cases[] = {
      {"America/New_York", "mar 8 2026 2:30am", ny_gap_later, ny_gap_earlier, ny_gap_later,
       MORVA_ERROR_SKIPPED_TIME},
      {"America/New_York", "mar 7 2026 2:30am 1 day", ny_gap_later, ny_gap_earlier, ny_gap_later,
       MORVA_ERROR_SKIPPED_TIME},
      {"America/New_York", "2026-11-01 01:30", ny_fold_first, ny_fold_first, ny_fold_second,
       MORVA_ERROR_REPEATED_TIME},
      {"America/New_York", "2026-10-31 01:30 1 day", ny_fold_first, ny_fold_first, ny_fold_second,
       MORVA_ERROR_REPEATED_TIME},
      {"America/New_York", "2026-10-01 01:30 1 month", ny_fold_first, ny_fold_first, ny_fold_second,
       MORVA_ERROR_REPEATED_TIME},
      {"Australia/Sydney", "2026-10-04 02:30", syd_gap_later, syd_gap_earlier, syd_gap_later,
       MORVA_ERROR_SKIPPED_TIME},
      {"Australia/Sydney", "2026-10-03 02:30 +1 day", syd_gap_later, syd_gap_earlier, syd_gap_later,
       MORVA_ERROR_SKIPPED_TIME},
      {"Australia/Sydney", "2026-04-05 02:30", syd_fold_first, syd_fold_first, syd_fold_second,
       MORVA_ERROR_REPEATED_TIME},
      {"Australia/Sydney", "2026-04-04 02:30 1 day", syd_fold_first, syd_fold_first,
       syd_fold_second, MORVA_ERROR_REPEATED_TIME},
      // Exact shifts count real seconds: an hour after 01:30 EST on the day of the gap.
      {"America/New_York", "mar 8 2026 1:30am 1 hour", ny_gap_later, ny_gap_later, ny_gap_later, 0},
  };
  for (const DstCase& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " in " + c.zone);
    EXPECT_EQ(modern_parse(c.text, c.zone, kNow, 0, MORVA_DST_COMPATIBLE).result.seconds,
              c.compatible);
    EXPECT_EQ(modern_parse(c.text, c.zone, kNow, 0, MORVA_DST_EARLIER).result.seconds, c.earlier);
    EXPECT_EQ(modern_parse(c.text, c.zone, kNow, 0, MORVA_DST_LATER).result.seconds, c.later);
    const ModernRun reject = modern_parse(c.text, c.zone, kNow, 0, MORVA_DST_REJECT);
    if (c.reject_error == 0) {
      EXPECT_EQ(reject.status, 0) << reject.message;
      EXPECT_EQ(reject.result.seconds, c.compatible);
    } else {
      EXPECT_EQ(reject.status, -1);
      EXPECT_EQ(reject.result.error, c.reject_error);
      EXPECT_NE(reject.message.find("reject"), std::string::npos) << reject.message;
    }
  }
}

TEST(ModernDaylightSaving, TheOffsetIsTheOneInForceAtTheInstant) {
  const ModernRun a =
      modern_parse("2026-11-01 01:30", "America/New_York", kNow, 0, MORVA_DST_EARLIER);
  const ModernRun b =
      modern_parse("2026-11-01 01:30", "America/New_York", kNow, 0, MORVA_DST_LATER);
  EXPECT_EQ(a.result.utc_offset, -4 * 3600);
  EXPECT_EQ(b.result.utc_offset, -5 * 3600);
}

}  // namespace
