// SPDX-License-Identifier: MIT
// Whole expressions through the exported entry point, with "now" and the zone pinned; expected
// instants come from the platform's timegm and hand-worked offsets.
#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <string>

#include "civil_time.h"
#include "morva-time.h"
#include "scoped_tz.h"

namespace {

constexpr int64_t kHour = 3600;
constexpr int64_t kDay = 86400;

struct Case {
  const char* text;
  int64_t want;  // -1: the expression fails
};

void expect_cases(const char* tz, int64_t now, const Case* begin, const Case* end) {
  ScopedTz zone(tz);
  for (const Case* c = begin; c != end; ++c)
    EXPECT_EQ(morva_getdate_at(c->text, static_cast<time_t>(now)), c->want)
        << "'" << c->text << "' in " << tz;
}

template <size_t N>
void expect_cases(const char* tz, int64_t now, const Case (&cases)[N]) {
  expect_cases(tz, now, cases, cases + N);
}

// Sunday 2025-06-15 12:34:56 UTC.
const int64_t kNow = utc(2025, 6, 15, 12, 34, 56);

TEST(Getdate, Utc) {
  const Case cases[] = {
      // Nothing but blanks, comments or a zone: the start of the current local day.
      {"", utc(2025, 6, 15)},
      {"   ", utc(2025, 6, 15)},
      {"(just a comment)", utc(2025, 6, 15)},
      {"utc", utc(2025, 6, 15)},
      {"est", utc(2025, 6, 15)},
      {"pdt", utc(2025, 6, 15)},
      // Relative items alone start from now.
      {"now", kNow},
      {"today", kNow},
      {"this", kNow},
      {"tomorrow", kNow + kDay},
      {"yesterday", kNow - kDay},
      {"3 weeks ago", kNow - 21 * kDay},
      {"+2 hours", kNow + 2 * kHour},
      {"1 day 2 days", kNow + 3 * kDay},
      {"1 day 3 hours ago", kNow - 27 * kHour},
      {"3 hours ago 1 day ago", kNow - 21 * kHour},
      {"next week", kNow + 14 * kDay},
      {"last month", utc(2025, 5, 15, 12, 34, 56)},
      {"1 month", utc(2025, 7, 15, 12, 34, 56)},
      {"-12 months", utc(2024, 6, 15, 12, 34, 56)},
      {"12 months ago", utc(2024, 6, 15, 12, 34, 56)},
      {"2 years", utc(2027, 6, 15, 12, 34, 56)},
      {"1 month 1 day", utc(2025, 7, 16, 12, 34, 56)},
      // Clock times today.
      {"10:30", utc(2025, 6, 15, 10, 30)},
      {"10am", utc(2025, 6, 15, 10)},
      {"12am", utc(2025, 6, 15)},
      {"12pm", utc(2025, 6, 15, 12)},
      {"10:30:15 pm", utc(2025, 6, 15, 22, 30, 15)},
      {"1030", utc(2025, 6, 15, 10, 30)},
      {"7", utc(2025, 6, 15, 7)},
      {"tomorrow 10am", utc(2025, 6, 16, 10)},
      {"10am tomorrow", utc(2025, 6, 16, 10)},
      {"10:30 est", utc(2025, 6, 15, 15, 30)},
      {"10:30 edt", utc(2025, 6, 15, 14, 30)},
      {"10:30 est dst", utc(2025, 6, 15, 14, 30)},
      {"10:30 -0500", utc(2025, 6, 15, 15, 30)},
      {"10:30 +0530", utc(2025, 6, 15, 5)},
      {"10:30:00+05:30", utc(2025, 6, 15, 5)},
      {"10:30:15.250-03:30", utc(2025, 6, 15, 14, 0, 15)},
      {"10:30 -2 hours", utc(2025, 6, 15, 10, 32) + kHour},
      {"10:30 -0500 pst", utc(2025, 6, 15, 18, 30)},
      // Dates.
      {"feb 25 2021 07:45 utc", 1614239100},
      {"2021-02-25.10:30:00+05:30", 1614229200},
      {"2/25/2021", utc(2021, 2, 25)},
      {"2/25/99", utc(1999, 2, 25)},
      {"2/25", utc(2025, 2, 25)},
      {"25 feb", utc(2025, 2, 25)},
      {"25-feb-2021", utc(2021, 2, 25)},
      {"feb 25, 2021 10pm", utc(2021, 2, 25, 22)},
      {"20210225", utc(2021, 2, 25)},
      {"1 jan +2000", utc(2000, 1, 1)},
      {"2/29/2000", utc(2000, 2, 29)},
      {"2/29/2004", utc(2004, 2, 29)},
      {"1/1/70", 0},
      {"1/1/137", utc(2037, 1, 1)},
      {"1/1/2038", utc(2038, 1, 1)},
      {"jan 15 2025 1 month", utc(2025, 2, 15)},
      // Weekdays: from today's date at the clock time given, Sunday being today.
      {"sunday", utc(2025, 6, 15)},
      {"friday", utc(2025, 6, 20)},
      {"friday 10am", utc(2025, 6, 20, 10)},
      {"0 friday", utc(2025, 6, 20)},
      {"next sunday", utc(2025, 6, 22)},
      {"last sunday", utc(2025, 6, 8)},
      {"last friday", utc(2025, 6, 13)},
      {"3 friday", utc(2025, 7, 4)},
      {"monday, 9:00", utc(2025, 6, 16, 9)},
      // The weekday counts from the instant that already holds the relative seconds.
      {"friday 1 day", utc(2025, 6, 20)},
      {"saturday 1 week", utc(2025, 6, 28)},
      // With a date, the weekday is ignored.
      {"monday feb 26 2021", utc(2021, 2, 26)},
      {"friday, feb 24 2021 10am", utc(2021, 2, 24, 10)},
      // The ends of the range.
      {"1970-01-01 00:00:00", 0},
      {"1970-01-01 00:00:00 utc 1 second ago", 0},  // -1 is returned as 0
      {"1970-01-01 00:00:00 utc 2 seconds ago", -2},
      {"1970-01-01 utc 2147483646 seconds", 2147483646},
      {"1970-01-01 utc -2147483646 seconds -1 second", -2147483647},
      {"2038-01-19 03:14:06 utc", 2147483646},
      {"jan 19 2038 3:14:06am", 2147483646},
  };
  expect_cases(kUtc, kNow, cases);
}

// Every way in which an expression fails, in UTC.
TEST(Getdate, Failures) {
  const Case cases[] = {
      // Syntax errors.
      {"feb", -1},
      {"blah", -1},
      {"10:30 bogus", -1},
      {"1030 -0500", -1},
      {"2021 -1 day", -1},
      {"25 feb 10:30", -1},
      {"10.30", -1},
      {"10:30pm -0500", -1},
      {"pdt dst", -1},
      {"25 feb, 2021", -1},
      {"(unclosed 10am", utc(2025, 6, 15)},  // not a failure: the comment runs to the end
      // Two items of a kind that may occur once.
      {"10:30 11:30", -1},
      {"5 45", -1},
      {"feb 25 mar 3", -1},
      {"monday tuesday", -1},
      {"utc est", -1},
      {"2021-02-25.10:30 11am", -1},
      // A failure latched while the parse itself succeeds.
      {"2147483647", -1},
      {"10am 4294967296", -1},
      {"10am 99999999999", -1},
      {"70000 days", -1},
      {"2147483646 seconds 1 second", -1},
      {"1970-01-01 utc -2147483646 seconds -2 seconds", -1},
      // Impossible dates, years and clock times.
      {"feb 30", -1},
      {"2/29/2001", -1},
      {"13/1/2021", -1},
      {"0/1/2021", -1},
      {"4/31/2021", -1},
      {"1/0/2021", -1},
      {"1/1/69", -1},
      {"2/25/21", -1},  // two-digit years are 19xx: 1921
      {"1/1/1969", -1},
      {"1/1/138", -1},
      {"1/1/2039", -1},
      {"2021+02+25", -1},
      {"45", -1},
      {"24:00", -1},
      {"10:60", -1},
      {"10:30:60", -1},
      {"0am", -1},
      {"13pm", -1},
      {"10000", -1},
      {"10001", -1},
      // Absolute instants outside the range.
      {"2038-01-19 03:14:07 utc", -1},
      {"2038-01-19 03:14:06 utc 1 second", -1},
      {"jan 20 2038", -1},
      {"1970-01-01 00:00:00 +0100", -1},
      {"1969-12-31 23:59:59", -1},
      // Month shifts to days that do not exist or to years that do not fold.
      {"jan 31 2025 1 month", -1},
      {"2024-02-29 1 year", -1},
      {"1900 years", -1},
      {"-2653 months", -1},
      {"-2147483646 months", -1},
      {"dec 1 2037 1 month", -1},
      {"178956971 years", -1},
      // Shifts and offsets far beyond every time value.
      {"99999999 friday", -1},
      {"-99999999 friday", -1},
      {"4000 friday", -1},
      {"10:30:00+99999999:00", -1},
      {"10:30:00-99999999:59", -1},
      {"10:30 +99999999", -1},
      {"10:30 -2147483646", -1},
  };
  expect_cases(kUtc, kNow, cases);
}

// New York on a summer day (08:34:56 EDT) and across both changes of 2025.
TEST(Getdate, NewYork) {
  const Case summer[] = {
      {"", utc(2025, 6, 15, 4)},
      {"est", utc(2025, 6, 15, 4)},
      {"now", kNow},
      {"10am", utc(2025, 6, 15, 14)},
      {"10am est", utc(2025, 6, 15, 15)},
      {"10am edt", utc(2025, 6, 15, 14)},
      {"10am utc", utc(2025, 6, 15, 10)},
      {"jan 15 10am", utc(2025, 1, 15, 15)},
      {"jan 15 10am edt", utc(2025, 1, 15, 14)},
      {"10:30 -0500", utc(2025, 6, 15, 15, 30)},
      {"feb 25 2021 07:45 utc", 1614239100},
      {"tomorrow", kNow + kDay},
      {"1 month", utc(2025, 7, 15, 12, 34, 56)},
      // Five months back is January: the same local hour, one hour later in UTC.
      {"5 months ago", utc(2025, 1, 15, 13, 34, 56)},
      {"friday", utc(2025, 6, 20, 4)},
      // Relative seconds do not move with the clock; months and weekdays keep the local hour.
      {"mar 8 2025 10am 1 day", utc(2025, 3, 9, 15)},
      {"mar 8 2025 10am 1 month", utc(2025, 4, 8, 14)},
      {"nov 1 2025 10am 1 day", utc(2025, 11, 2, 14)},
      {"oct 15 2025 10am 1 month", utc(2025, 11, 15, 15)},
      // The skipped hour and the repeated hour.
      {"mar 9 2025 1:59:59", utc(2025, 3, 9, 6, 59, 59)},
      {"mar 9 2025 3:00", utc(2025, 3, 9, 7)},
      {"nov 2 2025 0:30", utc(2025, 11, 2, 4, 30)},
      {"nov 2 2025 1:30", utc(2025, 11, 2, 6, 30)},
      {"nov 2 2025 1:30 edt", utc(2025, 11, 2, 5, 30)},
      // Months shift the local wall clock, whichever zone the expression was read in.
      {"2025-06-15 10:30 jst 1 month", utc(2025, 7, 15, 1, 30)},
      {"2025-06-15 10:30 +0530 1 month", utc(2025, 7, 15, 5)},
      {"2025-01-15 10:30 utc 6 months", utc(2025, 7, 15, 9, 30)},
  };
  expect_cases(kNewYork, kNow, summer);

  // Friday 2025-03-07 12:00 EST: weekdays after the spring change keep the wall-clock hour.
  const Case spring[] = {
      {"monday 10am", utc(2025, 3, 10, 14)}, {"sunday 22:00", utc(2025, 3, 10, 2)},
      {"sunday 23:00", utc(2025, 3, 10, 3)}, {"saturday 22:00", utc(2025, 3, 9, 3)},
      {"next friday", utc(2025, 3, 14, 4)},  {"", utc(2025, 3, 7, 5)},
  };
  expect_cases(kNewYork, utc(2025, 3, 7, 17), spring);

  // Saturday 2025-11-01 12:00 EDT, the day before the autumn change.
  const Case autumn[] = {
      {"monday 10am", utc(2025, 11, 3, 15)},    {"sunday 23:00", utc(2025, 11, 3, 4)},
      {"sunday 0:30", utc(2025, 11, 2, 4, 30)}, {"sunday 22:00", utc(2025, 11, 3, 3)},
      {"1 month", utc(2025, 12, 1, 17)},
  };
  expect_cases(kNewYork, utc(2025, 11, 1, 16), autumn);
}

// Half-hour zones: Newfoundland (daylight time in June) and India (none).
TEST(Getdate, HalfHourZones) {
  const Case st_johns[] = {
      {"", utc(2025, 6, 15, 2, 30)},
      {"10:30", utc(2025, 6, 15, 13)},
      {"10:30 nst", utc(2025, 6, 15, 14)},
      {"10:30 ndt", utc(2025, 6, 15, 13)},
      {"jan 15 2025 10:30", utc(2025, 1, 15, 14)},
      {"10:30 -0330", utc(2025, 6, 15, 14)},
      {"tomorrow", kNow + kDay},
      {"10:30 utc", utc(2025, 6, 15, 10, 30)},
      {"2025-01-15 10:30 utc 6 months", utc(2025, 7, 15, 9, 30)},
      {"2025-06-15 10:30 est 1 month", utc(2025, 7, 15, 15, 30)},
  };
  expect_cases(kStJohns, kNow, st_johns);

  const Case kolkata[] = {
      {"", utc(2025, 6, 14, 18, 30)},
      {"10:30", utc(2025, 6, 15, 5)},
      {"10:30 utc", utc(2025, 6, 15, 10, 30)},
      {"2025-06-15 10:30 utc 1 month", utc(2025, 7, 15, 10, 30)},
      {"2025-06-15 10:30 utc 1 month ago", utc(2025, 5, 15, 10, 30)},
      {"1970-01-01 05:30", 0},
      {"1970-01-01 05:30:01", 1},
      // Before the epoch: an absolute instant may not be negative.
      {"1970-01-01 00:00", -1},
      {"1970-01-01 05:29:59", -1},
      {"jan 1 1970 5:29:59am 1 second", -1},
      {"jan 1 1970 5:30am 1 second ago", 0},
  };
  expect_cases(kKolkata, kNow, kolkata);
}

// While the local year is 2038 the default year lies outside the years that fold.
TEST(Getdate, DefaultYear2038) {
  const int64_t now = utc(2038, 1, 10, 12);
  const Case cases[] = {
      {"10am", -1},
      {"friday", -1},
      {"jan 15", -1},
      {"tomorrow 10am", -1},
      {"jan 15 2038", utc(2038, 1, 15)},
      {"jan 15 2038 10am", utc(2038, 1, 15, 10)},
      {"now", now},
      {"1 day", now + kDay},
      {"", utc(2038, 1, 10)},
      {"utc", utc(2038, 1, 10)},
  };
  expect_cases(kUtc, now, cases);
}

TEST(Getdate, NullTextAndNowOutsideTheRange) {
  ScopedTz tz(kUtc);
  EXPECT_EQ(morva_getdate(nullptr), -1);
  EXPECT_EQ(morva_getdate_at(nullptr, static_cast<time_t>(kNow)), -1);
  EXPECT_EQ(morva_getdate_at("now", static_cast<time_t>(2147483648LL)), -1);
  EXPECT_EQ(morva_getdate_at("", static_cast<time_t>(-2147483649LL)), -1);
  EXPECT_EQ(morva_getdate_at("now", static_cast<time_t>(2147483646)), 2147483646);
  // The largest now itself is no checked result.
  EXPECT_EQ(morva_getdate_at("now", static_cast<time_t>(2147483647)), -1);
}

// Once a call has returned, the state that it leaves for morva_getdate_yyparse refers to no
// text: a text overwritten after the call is not read again (the rest of a text refused in its
// middle would be a syntax error), and one freed is not touched (AddressSanitizer would report
// the read of its end).
TEST(Getdate, TheStateLeftForTheParseFunctionHoldsNoText) {
  ScopedTz tz(kUtc);
  for (const std::string text : {"10:30 ago tomorrow", "3 weeks ago", "feb 30",
                                 "2024-03-10 14:22:01", "Sun, 10 Mar 2024 14:22:01 -0500"}) {
    auto* copy = new std::string(text);
    morva_getdate_at(copy->c_str(), static_cast<time_t>(kNow));
    copy->assign(text.size(), 'x');
    EXPECT_EQ(morva_getdate_yyparse(), 0) << text;
    delete copy;
    EXPECT_EQ(morva_getdate_yyparse(), 0) << text;
  }
}

// The clock-reading entry point agrees with the seam at the current time.
TEST(Getdate, ClockEntryPointReadsTheClock) {
  ScopedTz tz(kUtc);
  const std::time_t before = std::time(nullptr);
  const int32_t got = morva_getdate("now");
  const std::time_t after = std::time(nullptr);
  EXPECT_GE(got, before);
  EXPECT_LE(got, after);
  EXPECT_EQ(morva_getdate("jan 1 2030 12:00"), utc(2030, 1, 1, 12));
}

}  // namespace
