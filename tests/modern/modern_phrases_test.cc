// SPDX-License-Identifier: MIT
// The words people type, read by the modern reading at pinned "now" values (a Wednesday, a
// 31st, the day before a change of the clock, 29 February) in New York and Sydney. Each row
// gives the wall time a careful person expects; the platform's mktime turns it into the
// instant in each zone, so nothing expected comes from the library.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "civil_time.h"
#include "modern_parse.h"
#include "morva-time.h"

namespace {

constexpr const char* kNewYork = "America/New_York";
constexpr const char* kSydney = "Australia/Sydney";

struct Phrase {
  const char* text;
  int year, month, day, hour, minute, second;
};

// Reads each phrase at `now` (a wall time in the zone) and checks the wall time it gives.
void check_phrases(const char* zone, const Phrase& now, const Phrase* rows, std::size_t n) {
  const int64_t at = in_zone(zone, now.year, now.month, now.day, now.hour, now.minute, now.second);
  for (std::size_t i = 0; i < n; ++i) {
    const Phrase& c = rows[i];
    SCOPED_TRACE(std::string(c.text) + " in " + zone + " at " + now.text);
    const ModernRun r = modern_parse(c.text, zone, at);
    ASSERT_EQ(r.status, 0) << r.message;
    EXPECT_EQ(r.result.seconds, in_zone(zone, c.year, c.month, c.day, c.hour, c.minute, c.second));
    EXPECT_EQ(r.result.nanoseconds, 0);
  }
}

// ---- A Wednesday: 2026-03-04 10:30 ----------------------------------------------------------

constexpr Phrase kWednesday{"Wednesday 2026-03-04 10:30", 2026, 3, 4, 10, 30, 0};

constexpr Phrase kWednesdayPhrases[] = {
    // Day words name a date at 00:00; with a clock time the time applies.
    {"now", 2026, 3, 4, 10, 30, 0},
    {"today", 2026, 3, 4, 0, 0, 0},
    {"midnight", 2026, 3, 4, 0, 0, 0},
    {"tomorrow", 2026, 3, 5, 0, 0, 0},
    {"yesterday", 2026, 3, 3, 0, 0, 0},
    {"noon", 2026, 3, 4, 12, 0, 0},
    {"midday", 2026, 3, 4, 12, 0, 0},
    {"12 noon", 2026, 3, 4, 12, 0, 0},
    {"tomorrow 5pm", 2026, 3, 5, 17, 0, 0},
    {"tomorrow noon", 2026, 3, 5, 12, 0, 0},
    {"tmrw 5pm", 2026, 3, 5, 17, 0, 0},
    {"noon tomorrow", 2026, 3, 5, 12, 0, 0},
    {"tomorrow midnight", 2026, 3, 5, 0, 0, 0},  // 00:00 of that day
    {"3pm tomorrow", 2026, 3, 5, 15, 0, 0},
    {"yesterday at noon", 2026, 3, 3, 12, 0, 0},
    {"today 17:45", 2026, 3, 4, 17, 45, 0},
    {"the day after tomorrow", 2026, 3, 6, 0, 0, 0},
    {"day before yesterday", 2026, 3, 2, 0, 0, 0},
    {"the day after tomorrow at 5pm", 2026, 3, 6, 17, 0, 0},
    // next, last, this; Friday is 2026-03-06.
    {"friday", 2026, 3, 6, 0, 0, 0},
    {"this friday", 2026, 3, 6, 0, 0, 0},
    {"next friday", 2026, 3, 6, 0, 0, 0},
    {"last friday", 2026, 2, 27, 0, 0, 0},
    {"wednesday", 2026, 3, 4, 0, 0, 0},
    {"this wednesday", 2026, 3, 4, 0, 0, 0},   // on or after today
    {"next wednesday", 2026, 3, 11, 0, 0, 0},  // never today
    {"last wednesday", 2026, 2, 25, 0, 0, 0},  // before today
    {"next monday 9am", 2026, 3, 9, 9, 0, 0},
    {"next tuesday 10am", 2026, 3, 10, 10, 0, 0},
    {"third friday", 2026, 3, 20, 0, 0, 0},  // 6, 13, 20
    {"second friday", 2026, 3, 13, 0, 0, 0},
    // A weekday with next, last or this week names its day in that week, Monday to Sunday.
    {"monday next week", 2026, 3, 9, 0, 0, 0},
    {"friday next week", 2026, 3, 13, 0, 0, 0},
    {"next week friday", 2026, 3, 13, 0, 0, 0},
    {"monday last week", 2026, 2, 23, 0, 0, 0},
    {"monday this week", 2026, 3, 2, 0, 0, 0},
    {"sunday this week", 2026, 3, 8, 0, 0, 0},
    // The nth weekday of a month.
    {"first monday of next month", 2026, 4, 6, 0, 0, 0},
    {"last friday of the month", 2026, 3, 27, 0, 0, 0},
    {"second tuesday of april 2026", 2026, 4, 14, 0, 0, 0},
    {"2nd tuesday of april", 2026, 4, 14, 0, 0, 0},
    {"next week", 2026, 3, 11, 10, 30, 0},
    {"last week", 2026, 2, 25, 10, 30, 0},
    {"this week", 2026, 3, 4, 10, 30, 0},
    {"next month", 2026, 4, 4, 10, 30, 0},
    {"last month", 2026, 2, 4, 10, 30, 0},
    {"next year", 2027, 3, 4, 10, 30, 0},
    {"last year", 2025, 3, 4, 10, 30, 0},
    // Relative counts.
    {"in 3 days", 2026, 3, 7, 10, 30, 0},
    {"3 days from now", 2026, 3, 7, 10, 30, 0},
    {"3 days later", 2026, 3, 7, 10, 30, 0},
    {"3 days ago", 2026, 3, 1, 10, 30, 0},
    {"a day ago", 2026, 3, 3, 10, 30, 0},
    {"an hour", 2026, 3, 4, 11, 30, 0},
    {"an hour ago", 2026, 3, 4, 9, 30, 0},
    {"in an hour", 2026, 3, 4, 11, 30, 0},
    {"two days ago", 2026, 3, 2, 10, 30, 0},
    {"twelve hours", 2026, 3, 4, 22, 30, 0},
    {"a couple of days", 2026, 3, 6, 10, 30, 0},
    {"a couple of hours ago", 2026, 3, 4, 8, 30, 0},
    {"half an hour ago", 2026, 3, 4, 10, 0, 0},
    {"in half an hour", 2026, 3, 4, 11, 0, 0},
    {"in 2 weeks", 2026, 3, 18, 10, 30, 0},
    {"2 weeks from today", 2026, 3, 18, 0, 0, 0},
    {"a fortnight ago", 2026, 2, 18, 10, 30, 0},
    {"in 3 days at noon", 2026, 3, 7, 12, 0, 0},
    {"3 days ago at 5pm", 2026, 3, 1, 17, 0, 0},
    {"+3 days", 2026, 3, 7, 10, 30, 0},
    {"-3 days", 2026, 3, 1, 10, 30, 0},
    {"now - 1 day", 2026, 3, 3, 10, 30, 0},
    {"now + 2 hours", 2026, 3, 4, 12, 30, 0},
    {"today +3 days", 2026, 3, 7, 0, 0, 0},
    // Abbreviations and compact forms.
    {"1 hr", 2026, 3, 4, 11, 30, 0},
    {"2 hrs", 2026, 3, 4, 12, 30, 0},
    {"3h", 2026, 3, 4, 13, 30, 0},
    {"5m", 2026, 3, 4, 10, 35, 0},
    {"5 min", 2026, 3, 4, 10, 35, 0},
    {"10s", 2026, 3, 4, 10, 30, 10},
    {"2d", 2026, 3, 6, 10, 30, 0},
    {"1w", 2026, 3, 11, 10, 30, 0},
    {"1mo", 2026, 4, 4, 10, 30, 0},
    {"1y", 2027, 3, 4, 10, 30, 0},
    {"2yr", 2028, 3, 4, 10, 30, 0},
    {"1h30m", 2026, 3, 4, 12, 0, 0},
    {"90s", 2026, 3, 4, 10, 31, 30},
    {"1.5 hours", 2026, 3, 4, 12, 0, 0},
    {"1,5 hours", 2026, 3, 4, 12, 0, 0},
    {"2.25 hours", 2026, 3, 4, 12, 45, 0},
    {"0.5 minutes ago", 2026, 3, 4, 10, 29, 30},
    // "ago" negates its own phrase, never a day word.
    {"1 day 3 hours ago", 2026, 3, 3, 7, 30, 0},
    {"3 hours ago 1 day ago", 2026, 3, 3, 7, 30, 0},
    {"yesterday 1 hour ago", 2026, 3, 2, 23, 0, 0},
    {"2 days ago 3 hours", 2026, 3, 2, 13, 30, 0},
    // Calendar phrases.
    {"first day of next month", 2026, 4, 1, 0, 0, 0},
    {"first day of last month", 2026, 2, 1, 0, 0, 0},
    {"last day of this month", 2026, 3, 31, 0, 0, 0},
    {"last day of february 2028", 2028, 2, 29, 0, 0, 0},
    {"last day of february", 2026, 2, 28, 0, 0, 0},
    {"end of month", 2026, 3, 31, 0, 0, 0},
    {"end of the month", 2026, 3, 31, 0, 0, 0},
    {"end of month 5pm", 2026, 3, 31, 17, 0, 0},
    {"end of next month", 2026, 4, 30, 0, 0, 0},
    {"the 1st of next month", 2026, 4, 1, 0, 0, 0},
    {"the 15th of last month", 2026, 2, 15, 0, 0, 0},
    {"the 25th of this month at 5pm", 2026, 3, 25, 17, 0, 0},
    // Dates.
    {"Dec 25th", 2026, 12, 25, 0, 0, 0},
    {"Dec 25", 2026, 12, 25, 0, 0, 0},
    {"the 1st", 2026, 3, 1, 0, 0, 0},
    {"the 22nd", 2026, 3, 22, 0, 0, 0},
    {"25th of December", 2026, 12, 25, 0, 0, 0},
    {"the 25th of December", 2026, 12, 25, 0, 0, 0},
    {"25th dec", 2026, 12, 25, 0, 0, 0},
    {"December 25th 2026", 2026, 12, 25, 0, 0, 0},
    {"dec 25, 2026", 2026, 12, 25, 0, 0, 0},
    {"March 6th, 2026 at 3pm", 2026, 3, 6, 15, 0, 0},
    {"Friday, March 6, 2026", 2026, 3, 6, 0, 0, 0},
    {"2026/12/25", 2026, 12, 25, 0, 0, 0},
    {"25.12.2026", 2026, 12, 25, 0, 0, 0},
    {"25 December 2026", 2026, 12, 25, 0, 0, 0},
    {"December 2026", 2026, 12, 1, 0, 0, 0},
    {"1 jan 2027", 2027, 1, 1, 0, 0, 0},
    {"12/25", 2026, 12, 25, 0, 0, 0},
    // Fillers before a time or a date are not zones.
    {"tomorrow at 5pm", 2026, 3, 5, 17, 0, 0},
    {"on friday", 2026, 3, 6, 0, 0, 0},
    {"on friday at noon", 2026, 3, 6, 12, 0, 0},
    {"at 5pm", 2026, 3, 4, 17, 0, 0},
    {"at 17:30", 2026, 3, 4, 17, 30, 0},
    {"at 5", 2026, 3, 4, 5, 0, 0},  // an hour alone after "at" is on the 24-hour clock
    {"5 pm", 2026, 3, 4, 17, 0, 0},
    {"5 p.m.", 2026, 3, 4, 17, 0, 0},
    {"9.30am", 2026, 3, 4, 9, 30, 0},
    {"9.30 pm", 2026, 3, 4, 21, 30, 0},
    {"12am", 2026, 3, 4, 0, 0, 0},
    {"12pm", 2026, 3, 4, 12, 0, 0},
    {"FRIDAY", 2026, 3, 6, 0, 0, 0},
};

TEST(ModernPhrases, OnAWednesday) {
  for (const char* zone : {kNewYork, kSydney})
    check_phrases(zone, kWednesday, kWednesdayPhrases, std::size(kWednesdayPhrases));
}

// ---- A 31st: Tuesday 2026-03-31 12:00 -------------------------------------------------------

constexpr Phrase kThirtyFirst{"Tuesday 2026-03-31 12:00", 2026, 3, 31, 12, 0, 0};

constexpr Phrase kThirtyFirstPhrases[] = {
    // Month shifts clamp to the last day of the target month.
    {"1 month ago", 2026, 2, 28, 12, 0, 0},
    {"last month", 2026, 2, 28, 12, 0, 0},
    {"next month", 2026, 4, 30, 12, 0, 0},
    {"in 1 month", 2026, 4, 30, 12, 0, 0},
    {"in 2 months", 2026, 5, 31, 12, 0, 0},
    {"6 months ago", 2025, 9, 30, 12, 0, 0},
    {"1 year ago", 2025, 3, 31, 12, 0, 0},
    {"1 month 1 day", 2026, 5, 1, 12, 0, 0},
    {"the 31st", 2026, 3, 31, 0, 0, 0},
    {"last day of next month", 2026, 4, 30, 0, 0, 0},
    {"first day of next month", 2026, 4, 1, 0, 0, 0},
    {"end of month", 2026, 3, 31, 0, 0, 0},
    {"tomorrow", 2026, 4, 1, 0, 0, 0},
    {"next friday", 2026, 4, 3, 0, 0, 0},
    {"last friday", 2026, 3, 27, 0, 0, 0},
    {"tuesday", 2026, 3, 31, 0, 0, 0},
    {"next tuesday", 2026, 4, 7, 0, 0, 0},
    {"31 days", 2026, 5, 1, 12, 0, 0},
};

TEST(ModernPhrases, OnAThirtyFirst) {
  for (const char* zone : {kNewYork, kSydney})
    check_phrases(zone, kThirtyFirst, kThirtyFirstPhrases, std::size(kThirtyFirstPhrases));
}

// ---- 29 February: Tuesday 2028-02-29 09:15 --------------------------------------------------

constexpr Phrase kLeapDay{"Tuesday 2028-02-29 09:15", 2028, 2, 29, 9, 15, 0};

constexpr Phrase kLeapDayPhrases[] = {
    {"1 year ago", 2027, 2, 28, 9, 15, 0},
    {"next year", 2029, 2, 28, 9, 15, 0},
    {"in 4 years", 2032, 2, 29, 9, 15, 0},
    {"12 months ago", 2027, 2, 28, 9, 15, 0},
    {"1 month", 2028, 3, 29, 9, 15, 0},
    {"last month", 2028, 1, 29, 9, 15, 0},
    {"last day of this month", 2028, 2, 29, 0, 0, 0},
    {"end of month", 2028, 2, 29, 0, 0, 0},
    {"first day of next month", 2028, 3, 1, 0, 0, 0},
    {"tomorrow", 2028, 3, 1, 0, 0, 0},
    {"yesterday", 2028, 2, 28, 0, 0, 0},
    {"the 29th", 2028, 2, 29, 0, 0, 0},
    {"feb 29", 2028, 2, 29, 0, 0, 0},
    {"this tuesday", 2028, 2, 29, 0, 0, 0},
    {"next tuesday", 2028, 3, 7, 0, 0, 0},
    {"last tuesday", 2028, 2, 22, 0, 0, 0},
    {"in 1 week", 2028, 3, 7, 9, 15, 0},
};

TEST(ModernPhrases, OnTheTwentyNinthOfFebruary) {
  for (const char* zone : {kNewYork, kSydney})
    check_phrases(zone, kLeapDay, kLeapDayPhrases, std::size(kLeapDayPhrases));
}

// ---- The day before a change of the clock ---------------------------------------------------

struct Exact {
  const char* text;
  int64_t seconds;  // worked out by hand: the wall time and its offset
};

TEST(ModernPhrases, TheDayBeforeAChangeOfTheClock) {
  // New York, Saturday 2026-03-07 12:00 EST; the clock skips 02:00..03:00 on the 8th.
  const int64_t ny_now = at_offset(2026, 3, 7, 12, 0, 0, -300);
  const Exact new_york[] = {
      {"tomorrow", at_offset(2026, 3, 8, 0, 0, 0, -300)},
      {"tomorrow noon", at_offset(2026, 3, 8, 12, 0, 0, -240)},
      {"in 1 day", at_offset(2026, 3, 8, 12, 0, 0, -240)},  // a day keeps the wall clock
      {"24 hours", at_offset(2026, 3, 8, 13, 0, 0, -240)},  // hours are exact
      {"in 1 day 1 hour", at_offset(2026, 3, 8, 13, 0, 0, -240)},
      {"tomorrow 2:30am", at_offset(2026, 3, 8, 3, 30, 0, -240)},  // moved by the gap
      {"tomorrow 1:59:59am", at_offset(2026, 3, 8, 1, 59, 59, -300)},
      {"tomorrow 3am", at_offset(2026, 3, 8, 3, 0, 0, -240)},
      {"1 day ago", at_offset(2026, 3, 6, 12, 0, 0, -300)},
      {"next week", at_offset(2026, 3, 14, 12, 0, 0, -240)},
      {"5pm EST", at_offset(2026, 3, 7, 17, 0, 0, -300)},
      {"5pm EDT", at_offset(2026, 3, 7, 17, 0, 0, -240)},  // read as the zone's daylight time
  };
  for (const Exact& c : new_york) {
    SCOPED_TRACE(std::string(c.text) + " in New York");
    const ModernRun r = modern_parse(c.text, kNewYork, ny_now);
    ASSERT_EQ(r.status, 0) << r.message;
    EXPECT_EQ(r.result.seconds, c.seconds);
    EXPECT_EQ(r.result.warnings, 0u);
  }
  // Sydney, Saturday 2026-04-04 12:00 AEDT (+11); the clock goes back from 03:00 to 02:00 on
  // the 5th.
  const int64_t syd_now = at_offset(2026, 4, 4, 12, 0, 0, 660);
  const Exact sydney[] = {
      {"tomorrow", at_offset(2026, 4, 5, 0, 0, 0, 660)},
      {"tomorrow noon", at_offset(2026, 4, 5, 12, 0, 0, 600)},
      {"in 1 day", at_offset(2026, 4, 5, 12, 0, 0, 600)},
      {"24 hours", at_offset(2026, 4, 5, 11, 0, 0, 600)},
      {"tomorrow 2:30am", at_offset(2026, 4, 5, 2, 30, 0, 660)},  // the earlier of the two
      {"tomorrow 3:30am", at_offset(2026, 4, 5, 3, 30, 0, 600)},
      {"1 day ago", at_offset(2026, 4, 3, 12, 0, 0, 660)},
      {"5pm AEST", at_offset(2026, 4, 4, 17, 0, 0, 600)},
      {"5pm AEDT", at_offset(2026, 4, 4, 17, 0, 0, 660)},
  };
  for (const Exact& c : sydney) {
    SCOPED_TRACE(std::string(c.text) + " in Sydney");
    const ModernRun r = modern_parse(c.text, kSydney, syd_now);
    ASSERT_EQ(r.status, 0) << r.message;
    EXPECT_EQ(r.result.seconds, c.seconds);
  }
}

// ---- Zone abbreviations against the zone in use ---------------------------------------------

TEST(ModernPhrases, AbbreviationsAreReadAgainstTheZoneInUse) {
  const int64_t now = utc(2026, 3, 4, 15, 30);
  struct Case {
    const char* zone;
    const char* text;
    int64_t seconds;
    bool warns;
  } cases[] = {
      {"Asia/Kolkata", "tomorrow 5pm IST", at_offset(2026, 3, 5, 17, 0, 0, 330), false},
      {"Europe/Dublin", "tomorrow 5pm IST", at_offset(2026, 3, 5, 17, 0, 0, 60), false},
      {kNewYork, "tomorrow 5pm IST", at_offset(2026, 3, 5, 17, 0, 0, 330), true},
      {kNewYork, "tomorrow 5pm CST", at_offset(2026, 3, 5, 17, 0, 0, -360), true},
      {"America/Havana", "tomorrow 5pm CST", at_offset(2026, 3, 5, 17, 0, 0, -300), false},
      // The day is the reader's: in Sydney it is already 5 March (02:30 AEDT), so tomorrow is
      // 6 March, at 17:00 in the zone the text names.
      {kSydney, "tomorrow 5pm PST", at_offset(2026, 3, 6, 17, 0, 0, -480), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " in " + c.zone);
    const ModernRun r = modern_parse(c.text, c.zone, now);
    ASSERT_EQ(r.status, 0) << r.message;
    EXPECT_EQ(r.result.seconds, c.seconds);
    EXPECT_EQ(r.result.warnings != 0, c.warns);
  }
}

// A clock time with its own zone and no date falls on the reader's day, as the compatible
// reading and other tools have it: at 2024-01-31 20:00 UTC a reader in New York is still on the
// 31st, one in Kolkata already on 1 February.
TEST(ModernPhrases, AClockTimeWithItsOwnZoneFallsOnTheReadersDay) {
  const int64_t now = utc(2024, 1, 31, 20, 0);
  const struct {
    const char* zone;
    const char* text;
    int64_t seconds;
  } cases[] = {
      {kNewYork, "10:30 +05", 1706679000},           // 2024-01-31 10:30 +05:00
      {"UTC", "10:00 IST", 1706675400},              // 2024-01-31 10:00 +05:30
      {"Asia/Kolkata", "10:30 -05", 1706801400},     // 2024-02-01 10:30 -05:00
      {kNewYork, "tomorrow 10:30 +05", 1706765400},  // 2024-02-01 10:30 +05:00
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " in " + c.zone);
    const ModernRun r = modern_parse(c.text, c.zone, now);
    ASSERT_EQ(r.status, 0) << r.message;
    EXPECT_EQ(r.result.seconds, c.seconds);
  }
}

// ---- Words the reading does not know --------------------------------------------------------

TEST(ModernPhrases, UnknownWordsAreNamedWithASuggestion) {
  const int64_t now = utc(2026, 3, 4, 15, 30);
  struct Case {
    const char* text;
    int column;
    const char* suggestion;  // "" for none
  } cases[] = {
      {"tomorow", 1, "tomorrow"},
      {"yesterdy", 1, "yesterday"},
      {"nxt friday", 1, "next"},
      {"next fridya", 6, "friday"},
      {"in 3 minuts", 6, "minute"},
      {"wendesday", 1, "wednesday"},
      {"3 days agoo", 8, "ago"},
      {"tommorrow 5pm", 1, "tomorrow"},
      {"this mornin", 6, "morning"},
      {"3 blah", 3, ""},  // the word is what is unknown, not the count before it
      {"in 3 dayz", 6, "days"},
      {"decmber 25", 1, "december"},
      {"5pm tomorow", 5, "tomorrow"},
      {"blorp", 1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const ModernRun r = modern_parse(c.text, kNewYork, now);
    ASSERT_EQ(r.status, -1);
    EXPECT_EQ(r.result.error, MORVA_ERROR_UNKNOWN_WORD);
    EXPECT_EQ(r.result.error_column, c.column);
    const std::string near = std::string("did you mean '") + c.suggestion + "'?";
    if (*c.suggestion != '\0')
      EXPECT_NE(r.message.find(near), std::string::npos) << r.message;
    else
      EXPECT_EQ(r.message.find("did you mean"), std::string::npos) << r.message;
  }
}

}  // namespace
