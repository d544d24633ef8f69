// SPDX-License-Identifier: MIT
// The spoken phrases of the modern reading (parts of the day, "half past three", "a week from
// tuesday", "2 fridays ago"), the choice of year for a date written without one, and the traps
// that used to give an answer without an error, at pinned "now" values (a Wednesday, a 31st,
// the day before a change of the clock, 29 February, 1 January) in New York, Dublin and Lord
// Howe. Each row is the wall time a careful person expects, turned into an instant by the
// platform's mktime in each zone (or, in a gap or a fold, worked out by hand from the offset).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "civil_time.h"
#include "modern_parse.h"
#include "morva-time.h"
#include "scoped_tz.h"

namespace {

constexpr const char* kZones[] = {"America/New_York", "Europe/Dublin", "Australia/Lord_Howe"};

struct Wall {
  const char* text;
  int year, month, day, hour, minute;
};

// Reads each row at `now` (a wall time in the zone) and checks the wall time it gives.
void check_walls(const char* zone, const Wall& now, const Wall* rows, std::size_t n,
                 uint32_t flags = 0) {
  const int64_t at = in_zone(zone, now.year, now.month, now.day, now.hour, now.minute);
  for (std::size_t i = 0; i < n; ++i) {
    const Wall& c = rows[i];
    SCOPED_TRACE(std::string(c.text) + " in " + zone + " at " + now.text);
    const ModernRun r = modern_parse(c.text, zone, at, flags);
    ASSERT_EQ(r.status, 0) << r.message;
    EXPECT_EQ(r.result.seconds, in_zone(zone, c.year, c.month, c.day, c.hour, c.minute));
  }
}

// ---- A Wednesday: 2026-03-04 10:30 ----------------------------------------------------------

constexpr Wall kWednesday{"Wednesday 2026-03-04 10:30", 2026, 3, 4, 10, 30};

constexpr Wall kWednesdayRows[] = {
    // Parts of the day: morning 09:00, afternoon 15:00, evening 19:00, night 20:00.
    {"tonight", 2026, 3, 4, 20, 0},
    {"this morning", 2026, 3, 4, 9, 0},  // already past: still this morning's
    {"this afternoon", 2026, 3, 4, 15, 0},
    {"this evening", 2026, 3, 4, 19, 0},
    {"tomorrow morning", 2026, 3, 5, 9, 0},
    {"tomorrow night", 2026, 3, 5, 20, 0},
    {"yesterday afternoon", 2026, 3, 3, 15, 0},
    {"last night", 2026, 3, 3, 20, 0},
    {"friday evening", 2026, 3, 6, 19, 0},
    {"next monday morning", 2026, 3, 9, 9, 0},
    {"the day after tomorrow in the evening", 2026, 3, 6, 19, 0},
    // A part of the day places an hour written without am or pm.
    {"tonight at 8", 2026, 3, 4, 20, 0},
    {"tonight at 11:30", 2026, 3, 4, 23, 30},
    {"8pm tonight", 2026, 3, 4, 20, 0},
    {"8 tonight", 2026, 3, 4, 20, 0},
    {"this morning at 7", 2026, 3, 4, 7, 0},
    {"this afternoon at 3", 2026, 3, 4, 15, 0},
    {"this afternoon at 12:30", 2026, 3, 4, 12, 30},
    {"this evening at 6:45", 2026, 3, 4, 18, 45},
    {"3 in the afternoon", 2026, 3, 4, 15, 0},
    {"at 5 in the morning", 2026, 3, 4, 5, 0},
    {"at 10 at night", 2026, 3, 4, 22, 0},
    {"tomorrow at 9 in the morning", 2026, 3, 5, 9, 0},
    {"friday at 21:00 tonight", 2026, 3, 6, 21, 0},
    {"9 this morning", 2026, 3, 4, 9, 0},
    // Clock phrases: the hour as "at 3" reads it (the 24-hour clock), unless am, pm or a part
    // of the day says otherwise.
    {"half past three", 2026, 3, 4, 3, 30},
    {"half past three pm", 2026, 3, 4, 15, 30},
    {"half past three in the afternoon", 2026, 3, 4, 15, 30},
    {"half past seven this evening", 2026, 3, 4, 19, 30},
    {"quarter to five", 2026, 3, 4, 4, 45},
    {"quarter past nine", 2026, 3, 4, 9, 15},
    {"a quarter to ten", 2026, 3, 4, 9, 45},
    {"twenty past four", 2026, 3, 4, 4, 20},
    {"twenty-five to six", 2026, 3, 4, 5, 35},
    {"twenty five past 4", 2026, 3, 4, 4, 25},
    {"ten to twelve", 2026, 3, 4, 11, 50},
    {"10 to 12", 2026, 3, 4, 11, 50},
    {"5 minutes past 3", 2026, 3, 4, 3, 5},
    {"twenty minutes to four", 2026, 3, 4, 3, 40},
    {"five past midnight", 2026, 3, 4, 0, 5},
    {"quarter to midnight", 2026, 3, 4, 23, 45},
    {"half past noon", 2026, 3, 4, 12, 30},
    {"quarter to one pm", 2026, 3, 4, 12, 45},
    {"quarter to twelve tonight", 2026, 3, 4, 23, 45},
    {"tomorrow at half past ten", 2026, 3, 5, 10, 30},
    {"at quarter past 2 tomorrow", 2026, 3, 5, 2, 15},
    {"friday at half past six in the evening", 2026, 3, 6, 18, 30},
    // Counted from a weekday, the day after tomorrow.
    {"a week from tuesday", 2026, 3, 17, 0, 0},
    {"a week from friday", 2026, 3, 13, 0, 0},
    {"two weeks from monday", 2026, 3, 23, 0, 0},
    {"a week from next tuesday", 2026, 3, 17, 0, 0},
    {"a week from next wednesday", 2026, 3, 18, 0, 0},
    {"3 days from friday at noon", 2026, 3, 9, 12, 0},
    {"a week from tomorrow", 2026, 3, 12, 0, 0},
    {"the day after tomorrow", 2026, 3, 6, 0, 0},
    // Counted weekdays: the first is the nearest before (or after) today, never today.
    {"2 fridays ago", 2026, 2, 20, 0, 0},
    {"two fridays ago", 2026, 2, 20, 0, 0},
    {"one wednesdays ago", 2026, 2, 25, 0, 0},
    {"in 2 fridays", 2026, 3, 13, 0, 0},
    {"3 mondays from now", 2026, 3, 23, 0, 0},
    // A year before a month and a day.
    {"2026 Dec 25", 2026, 12, 25, 0, 0},
    {"2026 December 25th", 2026, 12, 25, 0, 0},
    {"2026 Dec 25 10:30", 2026, 12, 25, 10, 30},
    {"2027 jan 3", 2027, 1, 3, 0, 0},
    // Number words past twelve.
    {"twenty days ago", 2026, 2, 12, 10, 30},
    {"twenty-five minutes ago", 2026, 3, 4, 10, 5},
    {"thirty minutes", 2026, 3, 4, 11, 0},
};

TEST(ModernSpoken, OnAWednesday) {
  for (const char* zone : kZones)
    check_walls(zone, kWednesday, kWednesdayRows, std::size(kWednesdayRows));
}

// ---- A 31st: Tuesday 2026-03-31 12:00 -------------------------------------------------------

constexpr Wall kThirtyFirst{"Tuesday 2026-03-31 12:00", 2026, 3, 31, 12, 0};

constexpr Wall kThirtyFirstRows[] = {
    {"this morning", 2026, 3, 31, 9, 0},
    {"tomorrow evening", 2026, 4, 1, 19, 0},
    {"a week from friday", 2026, 4, 10, 0, 0},
    {"2 tuesdays ago", 2026, 3, 17, 0, 0},
    {"in 2 tuesdays", 2026, 4, 14, 0, 0},
    {"tonight at quarter past nine", 2026, 3, 31, 21, 15},
};

TEST(ModernSpoken, OnAThirtyFirst) {
  for (const char* zone : kZones)
    check_walls(zone, kThirtyFirst, kThirtyFirstRows, std::size(kThirtyFirstRows));
}

// ---- 29 February: Tuesday 2028-02-29 09:15 --------------------------------------------------

constexpr Wall kLeapDay{"Tuesday 2028-02-29 09:15", 2028, 2, 29, 9, 15};

constexpr Wall kLeapDayRows[] = {
    {"tonight", 2028, 2, 29, 20, 0},           {"tomorrow morning", 2028, 3, 1, 9, 0},
    {"2 tuesdays ago", 2028, 2, 15, 0, 0},     {"in 2 tuesdays", 2028, 3, 14, 0, 0},
    {"a week from friday", 2028, 3, 10, 0, 0}, {"last night", 2028, 2, 28, 20, 0},
};

TEST(ModernSpoken, OnTheTwentyNinthOfFebruary) {
  for (const char* zone : kZones)
    check_walls(zone, kLeapDay, kLeapDayRows, std::size(kLeapDayRows));
}

// ---- The day before a change of the clock ---------------------------------------------------

struct Exact {
  const char* zone;
  const char* text;
  int64_t seconds;  // worked out by hand: the wall time and its offset
};

TEST(ModernSpoken, TheDayBeforeAChangeOfTheClock) {
  // New York, Saturday 2026-03-07 12:00 EST: 02:00..03:00 of the 8th is skipped. Dublin,
  // Saturday 2026-03-28 12:00 GMT: 01:00..02:00 of the 29th is skipped. Lord Howe, Saturday
  // 2026-04-04 12:00 +11:00: 01:30..02:00 of the 5th is repeated, then +10:30.
  const struct {
    const char* zone;
    int64_t now;
  } nows[] = {
      {"America/New_York", at_offset(2026, 3, 7, 12, 0, 0, -300)},
      {"Europe/Dublin", at_offset(2026, 3, 28, 12, 0, 0, 0)},
      {"Australia/Lord_Howe", at_offset(2026, 4, 4, 12, 0, 0, 660)},
  };
  const Exact rows[] = {
      {"America/New_York", "tomorrow morning", at_offset(2026, 3, 8, 9, 0, 0, -240)},
      {"America/New_York", "tonight", at_offset(2026, 3, 7, 20, 0, 0, -300)},
      // In the gap: moved past it by its length, as every wall time is by default.
      {"America/New_York", "tomorrow at half past two in the morning",
       at_offset(2026, 3, 8, 3, 30, 0, -240)},
      {"Europe/Dublin", "tomorrow morning", at_offset(2026, 3, 29, 9, 0, 0, 60)},
      {"Europe/Dublin", "tomorrow at quarter past one in the morning",
       at_offset(2026, 3, 29, 2, 15, 0, 60)},
      {"Europe/Dublin", "a week from sunday", at_offset(2026, 4, 5, 0, 0, 0, 60)},
      {"Australia/Lord_Howe", "tomorrow evening", at_offset(2026, 4, 5, 19, 0, 0, 630)},
      // In the fold: the earlier of the two, at +11:00.
      {"Australia/Lord_Howe", "tomorrow at quarter to two in the morning",
       at_offset(2026, 4, 5, 1, 45, 0, 660)},
      {"Australia/Lord_Howe", "tonight", at_offset(2026, 4, 4, 20, 0, 0, 660)},
  };
  for (const Exact& c : rows) {
    SCOPED_TRACE(std::string(c.text) + " in " + c.zone);
    int64_t now = 0;
    for (const auto& n : nows)
      if (std::string(n.zone) == c.zone) now = n.now;
    const ModernRun r = modern_parse(c.text, c.zone, now);
    ASSERT_EQ(r.status, 0) << r.message;
    EXPECT_EQ(r.result.seconds, c.seconds);
  }
}

// ---- A date without its year, read on 1 January ---------------------------------------------

constexpr Wall kNewYear{"Friday 2027-01-01 00:10", 2027, 1, 1, 0, 10};

struct Preferred {
  const char* text;
  uint32_t flags;
  int year, month, day, hour, minute;
};

constexpr uint32_t kPast = MORVA_PARSE_PREFER_PAST;
constexpr uint32_t kFuture = MORVA_PARSE_PREFER_FUTURE;
constexpr uint32_t kNearest = MORVA_PARSE_PREFER_NEAREST;

constexpr Preferred kNewYearRows[] = {
    // As ls -l and syslog write a time: the default is the current year, as documented.
    {"Dec 31 19:55", 0, 2027, 12, 31, 19, 55},
    {"Dec 31 19:55", kPast, 2026, 12, 31, 19, 55},
    {"Dec 31 19:55", kFuture, 2027, 12, 31, 19, 55},
    {"Dec 31 19:55", kNearest, 2026, 12, 31, 19, 55},
    // Five minutes ago is past; the future one is a year on.
    {"Jan 1 00:05", kPast, 2027, 1, 1, 0, 5},
    {"Jan 1 00:05", kFuture, 2028, 1, 1, 0, 5},
    {"Jan 1 00:05", kNearest, 2027, 1, 1, 0, 5},
    // Without a clock time today is both past and future.
    {"Jan 1", kPast, 2027, 1, 1, 0, 0},
    {"Jan 1", kFuture, 2027, 1, 1, 0, 0},
    // 181 days on against 184 back, and 181 back against 184 on.
    {"Jul 1", kNearest, 2027, 7, 1, 0, 0},
    {"Jul 4", kNearest, 2026, 7, 4, 0, 0},
    {"12/31", kPast, 2026, 12, 31, 0, 0},
    {"31st of December", kNearest, 2026, 12, 31, 0, 0},
    // February 29 in the nearest leap year on that side.
    {"Feb 29", kPast, 2024, 2, 29, 0, 0},
    {"Feb 29", kFuture, 2028, 2, 29, 0, 0},
    {"Feb 29", kNearest, 2028, 2, 29, 0, 0},
    // A day without its month moves by months.
    {"the 31st", 0, 2027, 1, 31, 0, 0},
    {"the 31st", kPast, 2026, 12, 31, 0, 0},
    {"the 31st", kFuture, 2027, 1, 31, 0, 0},
    {"the 31st", kNearest, 2026, 12, 31, 0, 0},
    // A date with its year is never moved.
    {"Dec 31 2027", kPast, 2027, 12, 31, 0, 0},
};

TEST(ModernPrefer, ADateWithoutItsYearReadOnTheFirstOfJanuary) {
  for (const char* zone : kZones) {
    const int64_t now =
        in_zone(zone, kNewYear.year, kNewYear.month, kNewYear.day, kNewYear.hour, kNewYear.minute);
    for (const Preferred& c : kNewYearRows) {
      SCOPED_TRACE(std::string(c.text) + " with flags " + std::to_string(c.flags) + " in " + zone);
      const ModernRun r = modern_parse(c.text, zone, now, c.flags);
      ASSERT_EQ(r.status, 0) << r.message;
      EXPECT_EQ(r.result.seconds, in_zone(zone, c.year, c.month, c.day, c.hour, c.minute));
    }
  }
}

TEST(ModernPrefer, ATieGoesToThePast) {
  // 2026-07-02 12:00: 2026-01-01 00:00 and 2027-01-01 00:00 are each 182.5 days of wall time
  // away; a minute earlier, on the 31st of December, the one ahead is nearer.
  const char* zone = "America/New_York";
  const int64_t now = in_zone(zone, 2026, 7, 2, 12, 0);
  const ModernRun tie = modern_parse("Jan 1 00:00", zone, now, kNearest);
  ASSERT_EQ(tie.status, 0) << tie.message;
  EXPECT_EQ(tie.result.seconds, in_zone(zone, 2026, 1, 1, 0, 0));
  const ModernRun ahead = modern_parse("Dec 31 23:59", zone, now, kNearest);
  ASSERT_EQ(ahead.status, 0) << ahead.message;
  EXPECT_EQ(ahead.result.seconds, in_zone(zone, 2026, 12, 31, 23, 59));
}

TEST(ModernPrefer, TwoPreferencesAreRefused) {
  const ModernRun r = modern_parse("Dec 31", "UTC", utc(2027, 1, 1), kPast | kFuture);
  EXPECT_EQ(r.status, -1);
  EXPECT_EQ(r.result.error, MORVA_ERROR_ARGUMENT);
  // February 29 has no year near a century that skips it: refused, as without the flag.
  const ModernRun none = modern_parse("Feb 29", "UTC", utc(2100, 6, 1), kPast);
  EXPECT_EQ(none.status, 0) << none.message;  // 2096-02-29
  EXPECT_EQ(none.result.seconds, utc(2096, 2, 29));
}

// ---- Traps and messages ---------------------------------------------------------------------

struct Refusal {
  const char* text;
  int error;
  int column;
  int length;
  const char* message;  // a part of morva_error_message
};

TEST(ModernSpoken, WhatIsInDoubtIsRefusedAndNamed) {
  const Refusal rows[] = {
      // A unit with no count: "-I seconds" gave the date twice, "seconds" reading one second.
      {"seconds", MORVA_ERROR_SYNTAX, 1, 7, "the unit 'seconds' at column 1 has no count"},
      {"hours", MORVA_ERROR_SYNTAX, 1, 5, "the unit 'hours' at column 1 has no count"},
      {"week", MORVA_ERROR_SYNTAX, 1, 4, "has no count: write one before it"},
      {"hour ago", MORVA_ERROR_SYNTAX, 1, 4, "the unit 'hour'"},
      {"in week", MORVA_ERROR_SYNTAX, 4, 4, "the unit 'week' at column 4"},
      {"1 hour and minutes", MORVA_ERROR_SYNTAX, 12, 7, "the unit 'minutes' at column 12"},
      // The word, not the number before it.
      {"3 blah", MORVA_ERROR_UNKNOWN_WORD, 3, 4, "unknown word 'blah' at column 3"},
      {"2 fridays", MORVA_ERROR_SYNTAX, 10, 0, "'2 fridays ago', 'in 2 fridays'"},
      {"fridays", MORVA_ERROR_SYNTAX, 1, 7, "a count of weekdays is written"},
      // A part of the day with no day, or a clock time it leaves in doubt.
      {"morning", MORVA_ERROR_SYNTAX, 1, 7, "'morning' at column 1 names no day"},
      {"in the evening", MORVA_ERROR_SYNTAX, 8, 7, "'evening' at column 8 names no day"},
      {"tonight at 2", MORVA_ERROR_SYNTAX, 12, 1, "the hour of '2' at column 12 is in doubt"},
      {"12 in the evening", MORVA_ERROR_SYNTAX, 1, 2, "is in doubt in the evening"},
      {"this morning at 3pm", MORVA_ERROR_SYNTAX, 17, 3,
       "the clock time '3pm' at column 17 is not in the morning"},
      {"tonight at 12:30am", MORVA_ERROR_SYNTAX, 12, 7, "is not in the night"},
      {"next morning", MORVA_ERROR_SYNTAX, 6, 7, "write 'tomorrow morning'"},
      {"last morning", MORVA_ERROR_SYNTAX, 6, 7, "only 'last night'"},
      {"morning evening", MORVA_ERROR_SYNTAX, 9, 7, "names a part of the day already"},
      {"tomorrow tonight", MORVA_ERROR_REPEATED_ITEM, 1, 8, "two dates"},
      // Clock phrases.
      {"half to five", MORVA_ERROR_SYNTAX, 6, 2, "'half to' is not read"},
      {"half past 13", MORVA_ERROR_SYNTAX, 11, 2, "an hour from 1 to 12"},
      {"60 past 3", MORVA_ERROR_SYNTAX, 4, 4, "run from 1 to 59"},
      {"quarter", MORVA_ERROR_SYNTAX, 8, 0, "'quarter' must be followed by 'past' or 'to'"},
      {"past five", MORVA_ERROR_SYNTAX, 1, 4, "'past' and 'to' follow minutes"},
      // A weekday to count from that is today: today, or the coming one?
      {"a week from wednesday", MORVA_ERROR_SYNTAX, 1, 21,
       "today is a Wednesday, so 'a week from wednesday' at column 1 may count from today"},
  };
  const int64_t now = in_zone("America/New_York", 2026, 3, 4, 10, 30);  // a Wednesday
  for (const Refusal& c : rows) {
    SCOPED_TRACE(c.text);
    const ModernRun r = modern_parse(c.text, "America/New_York", now);
    ASSERT_EQ(r.status, -1);
    EXPECT_EQ(r.result.error, c.error) << r.message;
    EXPECT_EQ(r.result.error_column, c.column) << r.message;
    EXPECT_EQ(r.result.error_length, c.length) << r.message;
    EXPECT_NE(r.message.find(c.message), std::string::npos) << r.message;
  }
}

// A wall time that the daylight-saving choice rejects names the zone it was read in.
TEST(ModernSpoken, ARejectedWallTimeNamesItsZone) {
  const int64_t now = utc(2026, 3, 4, 15, 30);
  const struct {
    const char* zone;  // the options' zone; nullptr: the process's, as TZ names it
    const char* tz;
    const char* text;
    const char* message;
  } rows[] = {
      {"America/New_York", nullptr, "2026-03-08 02:30",
       "2026-03-08 02:30:00 does not exist (the clock skips it) in America/New_York, and"},
      {"Europe/Dublin", nullptr, "2026-03-29 01:30", "skips it) in Europe/Dublin, and"},
      {"Australia/Lord_Howe", nullptr, "2026-04-05 01:45",
       "occurs twice (the clock is set back over it) in Australia/Lord_Howe, and"},
      {"UTC", nullptr, "2026-03-08 02:30 America/New_York", "skips it) in America/New_York, and"},
      {nullptr, "Europe/Dublin", "2026-03-29 01:30",
       "skips it) in Europe/Dublin (the local zone), and"},
      {nullptr, "EST5EDT,M3.2.0,M11.1.0", "2026-03-08 02:30",
       "skips it) in the local zone (TZ=EST5EDT,M3.2.0,M11.1.0), and"},
  };
  for (const auto& c : rows) {
    SCOPED_TRACE(c.text);
    const ScopedTz tz(c.tz != nullptr ? c.tz : "UTC0");
    morva_options o;
    morva_options_init(&o);
    o.zone = c.zone != nullptr ? morva_zone_get(c.zone) : nullptr;
    o.has_now = 1;
    o.now_seconds = now;
    o.dst = MORVA_DST_REJECT;
    morva_result r;
    ASSERT_EQ(morva_parse(c.text, &o, &r), -1);
    char buf[512];
    morva_error_message(buf, sizeof buf, c.text, &r);
    EXPECT_NE(std::string(buf).find(c.message), std::string::npos) << buf;
  }
}

TEST(ModernSpoken, AMisspeltZoneNameGetsTheNearestName) {
  const struct {
    const char* text;
    const char* suggestion;  // "" for none
  } rows[] = {
      {"10:00 Europe/Pariss", "Europe/Paris"},
      {"10:00 europe/paris", "Europe/Paris"},
      {"10:00 America/New_Yrok", "America/New_York"},
      {"10:00 Australia/LordHowe", "Australia/Lord_Howe"},
      {"10:00 Mars/Olympus", ""},
  };
  for (const auto& c : rows) {
    SCOPED_TRACE(c.text);
    const ModernRun r = modern_parse(c.text, "UTC", utc(2026, 3, 4));
    ASSERT_EQ(r.status, -1);
    EXPECT_EQ(r.result.error, MORVA_ERROR_UNKNOWN_ZONE);
    const std::string near = std::string("did you mean '") + c.suggestion + "'?";
    if (*c.suggestion != '\0')
      EXPECT_NE(r.message.find(near), std::string::npos) << r.message;
    else
      EXPECT_EQ(r.message.find("did you mean"), std::string::npos) << r.message;
  }
}

// ---- A zone by name, with the reason it was not found --------------------------------------

TEST(ModernZoneFind, ANameThatNamesNoZoneNeverReadsInAnother) {
  const morva_zone* paris = nullptr;
  ASSERT_EQ(morva_zone_find("Europe/Paris", &paris), MORVA_OK);
  EXPECT_EQ(paris, morva_zone_get("Europe/Paris"));
  char why[256] = "unchanged";
  EXPECT_EQ(morva_zone_error(why, sizeof why, "Europe/Paris"), 0u);
  EXPECT_STREQ(why, "");

  // The obvious code: look the zone up, put it in the options, parse.
  morva_options o;
  morva_options_init(&o);
  o.has_now = 1;
  o.now_seconds = utc(2026, 3, 4, 15, 30);
  EXPECT_EQ(morva_zone_find("Europe/Pariss", &o.zone), MORVA_ERROR_UNKNOWN_ZONE);
  ASSERT_NE(o.zone, nullptr);  // never the process's zone
  morva_result r;
  ASSERT_EQ(morva_parse("10:30", &o, &r), -1);
  EXPECT_EQ(r.error, MORVA_ERROR_UNKNOWN_ZONE);
  morva_error_message(why, sizeof why, "10:30", &r);
  EXPECT_NE(std::string(why).find("the options' zone names no zone"), std::string::npos) << why;
  ASSERT_EQ(morva_parse_n("2024-03-10T14:22:01Z", 20, &o, &r), -1);  // even with its own zone
  EXPECT_EQ(r.error, MORVA_ERROR_UNKNOWN_ZONE);
  const char* texts[] = {"now", "tomorrow"};
  int32_t errors[2] = {0, 0};
  EXPECT_EQ(morva_parse_batch(texts, nullptr, 2, &o, nullptr, nullptr, errors), 2u);
  EXPECT_EQ(errors[0], MORVA_ERROR_UNKNOWN_ZONE);
  EXPECT_EQ(errors[1], MORVA_ERROR_UNKNOWN_ZONE);
  std::size_t start = 0;
  std::size_t end = 0;
  EXPECT_EQ(morva_find("lunch tomorrow at noon", 22, 0, &o, &start, &end, &r), -1);
  EXPECT_EQ(r.error, MORVA_ERROR_UNKNOWN_ZONE);
  char out[64];
  EXPECT_EQ(morva_format(out, sizeof out, "%F", 0, 0, o.zone), 0u);

  const std::size_t n = morva_zone_error(why, sizeof why, "Europe/Pariss");
  EXPECT_STREQ(why,
               "no zone named 'Europe/Pariss' in the zone database; did you mean "
               "'Europe/Paris'?");
  EXPECT_EQ(n, std::strlen(why));
  // Cut as snprintf cuts, with the whole length returned.
  char small[8];
  EXPECT_EQ(morva_zone_error(small, sizeof small, "Europe/Pariss"), n);
  EXPECT_STREQ(small, "no zone");
  EXPECT_EQ(morva_zone_error(nullptr, 0, "Mars/Olympus"),
            std::strlen("no zone named 'Mars/Olympus' in the zone database"));
  EXPECT_EQ(morva_zone_find(nullptr, &o.zone), MORVA_ERROR_ARGUMENT);
  EXPECT_EQ(morva_zone_find("UTC", nullptr), MORVA_ERROR_ARGUMENT);
  EXPECT_EQ(morva_zone_error(why, sizeof why, nullptr), 0u);
}

TEST(ModernZoneFind, AZoneFileThatIsThereButCannotBeUsedIsNamedAsSuch) {
  char dir[] = "/tmp/morva-zone-find-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string bad = std::string(dir) + "/Broken";
  ASSERT_EQ(mkdir(bad.c_str(), 0700), 0);
  // A zone file cut after its first 100 bytes: a TZif header whose data is missing.
  char head[100];
  std::FILE* utc_file = std::fopen("/usr/share/zoneinfo/UTC", "rb");
  ASSERT_NE(utc_file, nullptr);
  ASSERT_EQ(std::fread(head, 1, sizeof head, utc_file), sizeof head);
  std::fclose(utc_file);
  std::FILE* f = std::fopen((bad + "/Zone").c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(head, 1, sizeof head, f);
  std::fclose(f);
  const char* old = std::getenv("TZDIR");
  const std::string saved = old != nullptr ? old : "";
  setenv("TZDIR", dir, 1);
  const morva_zone* z = nullptr;
  EXPECT_EQ(morva_zone_find("Broken/Zone", &z), MORVA_ERROR_UNKNOWN_ZONE);
  char why[256];
  morva_zone_error(why, sizeof why, "Broken/Zone");
  EXPECT_STREQ(why, "the zone file of 'Broken/Zone' cannot be used: malformed TZif data");
  if (old != nullptr)
    setenv("TZDIR", saved.c_str(), 1);
  else
    unsetenv("TZDIR");
  std::remove((bad + "/Zone").c_str());
  rmdir(bad.c_str());
  rmdir(dir);
}

}  // namespace
