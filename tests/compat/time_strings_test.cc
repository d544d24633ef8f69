// SPDX-License-Identifier: MIT
// Duration and timestamp text through the exported functions: the forms, negative spans, the
// ends of the 32-bit range, the zones, and which buffer each function writes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ctime>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "morva-time.h"
#include "scoped_tz.h"

namespace {

struct DurationCase {
  int32_t seconds;
  const char* want;
};

constexpr DurationCase kDurations[] = {
    {0, "00:00:00"},
    {59, "00:00:59"},
    {60, "00:01:00"},
    {3661, "01:01:01"},
    {86399, "23:59:59"},
    {86400, "1d 00:00"},  // from a day on, the seconds are left out
    {86459, "1d 00:00"},
    {90061, "1d 01:01"},
    {604799, "6d 23:59"},
    {604800, "1w0d 00:00"},
    {694861, "1w1d 01:01"},
    {10 * 604800 + 3 * 86400 + 7 * 3600 + 5 * 60 + 9, "10w3d 07:05"},
    {std::numeric_limits<int32_t>::max(), "3550w5d 03:14"},
    // Negative spans: truncating division leaves every component zero or negative, so they
    // never take the week or day form and show only the part below a day.
    {-1, "00:00:-1"},
    {-59, "00:00:-59"},
    {-90, "00:-1:-30"},
    {-600, "00:-10:00"},
    {-3661, "-1:-1:-1"},
    {-86399, "-23:-59:-59"},
    {-86400, "00:00:00"},
    {-694861, "-1:-1:-1"},
    // INT32_MIN = -(3550 weeks 5 days 3:14:08).
    {std::numeric_limits<int32_t>::min(), "-3:-14:-8"},
    {std::numeric_limits<int32_t>::min() + 1, "-3:-14:-7"},
};

TEST(DurationText, EveryFormAndSign) {
  for (const auto& c : kDurations) {
    EXPECT_STREQ(c.want, morva_time_diffstr(&c.seconds)) << c.seconds;
    EXPECT_STREQ(c.want, morva_time_valstr(c.seconds)) << c.seconds;
  }
}

TEST(DurationText, NullPointerReadsAsZero) {
  const char* text = morva_time_diffstr(nullptr);
  ASSERT_NE(nullptr, text);
  EXPECT_STREQ("00:00:00", text);
}

TEST(DurationText, DiffstrAndValstrShareOneBuffer) {
  const int32_t week = 604800;
  const char* first = morva_time_diffstr(&week);
  ASSERT_STREQ("1w0d 00:00", first);
  const char* second = morva_time_valstr(59);
  EXPECT_EQ(first, second);
  EXPECT_STREQ("00:00:59", first);
  const int32_t day = 86400;
  EXPECT_EQ(first, morva_time_diffstr(&day));
  EXPECT_STREQ("1d 00:00", second);
}

// The platform's abbreviation for UTC in a broken-down time from gmtime_r.
std::string platform_utc_name() {
  const time_t zero = 0;
  std::tm tm{};
  char name[16] = "";
  if (gmtime_r(&zero, &tm) == nullptr || std::strftime(name, sizeof name, "%Z", &tm) == 0)
    return "?";
  return name;
}

struct TimestampCase {
  const char* tz;
  time_t instant;
  const char* local;  // morva_time_isostr
  const char* utc;    // morva_time_isostr_utc; morva_time_isostr_nolocal adds " " and the zone
};

constexpr TimestampCase kTimestamps[] = {
    {kUtc, 0, "1970-01-01 00:00:00 UTC", "1970-01-01-00:00:00"},
    {kUtc, 1000000000, "2001-09-09 01:46:40 UTC", "2001-09-09-01:46:40"},
    {kUtc, 2147483647, "2038-01-19 03:14:07 UTC", "2038-01-19-03:14:07"},
    {kNewYork, 0, "1969-12-31 19:00:00 EST", "1970-01-01-00:00:00"},
    {kNewYork, 1000000000, "2001-09-08 21:46:40 EDT", "2001-09-09-01:46:40"},
    {kNewYork, 2147483647, "2038-01-18 22:14:07 EST", "2038-01-19-03:14:07"},
    {kKolkata, 1000000000, "2001-09-09 07:16:40 IST", "2001-09-09-01:46:40"},
    // time_t is wider than the parser's time values; these pass through unchanged.
    {kUtc, -1, "1969-12-31 23:59:59 UTC", "1969-12-31-23:59:59"},
    {kNewYork, 4102444800, "2099-12-31 19:00:00 EST", "2100-01-01-00:00:00"},
};

TEST(TimestampText, LocalUtcAndUtcWithZone) {
  const std::string utc_name = platform_utc_name();
  for (const auto& c : kTimestamps) {
    ScopedTz tz(c.tz);
    const char* local = morva_time_isostr(&c.instant);
    const char* utc = morva_time_isostr_utc(&c.instant);
    const char* nolocal = morva_time_isostr_nolocal(&c.instant);
    ASSERT_NE(nullptr, local) << c.tz << " " << c.instant;
    ASSERT_NE(nullptr, utc) << c.tz << " " << c.instant;
    ASSERT_NE(nullptr, nolocal) << c.tz << " " << c.instant;
    EXPECT_STREQ(c.local, local) << c.tz << " " << c.instant;
    EXPECT_STREQ(c.utc, utc) << c.tz << " " << c.instant;
    std::string want_nolocal = c.utc;
    want_nolocal[10] = ' ';
    want_nolocal += " " + utc_name;
    EXPECT_EQ(want_nolocal, nolocal) << c.tz << " " << c.instant;
  }
}

TEST(TimestampText, EachFunctionKeepsItsOwnBuffer) {
  ScopedTz tz(kNewYork);
  const time_t first = 0;
  const time_t second = 1000000000;
  const char* local = morva_time_isostr(&first);
  const char* utc = morva_time_isostr_utc(&first);
  const char* nolocal = morva_time_isostr_nolocal(&first);
  const char* duration = morva_time_valstr(59);
  ASSERT_NE(nullptr, local);
  ASSERT_NE(nullptr, utc);
  ASSERT_NE(nullptr, nolocal);
  EXPECT_NE(local, utc);
  EXPECT_NE(local, nolocal);
  EXPECT_NE(utc, nolocal);

  // Rewriting one buffer leaves the others as they were.
  EXPECT_EQ(utc, morva_time_isostr_utc(&second));
  EXPECT_STREQ("2001-09-09-01:46:40", utc);
  EXPECT_STREQ("1969-12-31 19:00:00 EST", local);
  EXPECT_EQ(0, std::string(nolocal).rfind("1970-01-01 00:00:00 ", 0)) << nolocal;
  EXPECT_STREQ("00:00:59", duration);

  EXPECT_EQ(local, morva_time_isostr(&second));
  EXPECT_STREQ("2001-09-08 21:46:40 EDT", local);
  EXPECT_STREQ("2001-09-09-01:46:40", utc);
  EXPECT_EQ(0, std::string(nolocal).rfind("1970-01-01 00:00:00 ", 0)) << nolocal;
}

TEST(TimestampText, NullOrUnconvertibleInstantsGiveNull) {
  ScopedTz tz(kNewYork);
  EXPECT_EQ(nullptr, morva_time_isostr(nullptr));
  EXPECT_EQ(nullptr, morva_time_isostr_utc(nullptr));
  EXPECT_EQ(nullptr, morva_time_isostr_nolocal(nullptr));
  // The year of the largest time_t does not fit a broken-down time.
  const time_t huge = std::numeric_limits<time_t>::max();
  EXPECT_EQ(nullptr, morva_time_isostr(&huge));
  EXPECT_EQ(nullptr, morva_time_isostr_utc(&huge));
  EXPECT_EQ(nullptr, morva_time_isostr_nolocal(&huge));
}

// The instant of a UTC wall-clock time whose year may be far outside the 32-bit range, by the
// platform's own conversion.
time_t utc_instant(int64_t year, int month, int day, int hour, int minute, int second) {
  std::tm tm{};
  tm.tm_year = static_cast<int>(year - 1900);
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  return timegm(&tm);
}

// Only years that fit an int are shown: one second further, %Y would wrap to a negative year
// (67768036191676799, the last second whose broken-down year still fits, printed as
// "-2147481749-12-31-23:59:59").
TEST(TimestampText, YearsThatDoNotFitAnIntGiveNull) {
  ScopedTz tz(kUtc);
  const int64_t last_year = std::numeric_limits<int>::max();
  const int64_t first_year = int64_t{std::numeric_limits<int>::min()} + 1900;
  const time_t last = utc_instant(last_year, 12, 31, 23, 59, 59);
  const time_t first = utc_instant(first_year, 1, 1, 0, 0, 0);
  struct Case {
    time_t instant;
    const char* utc;  // null: every form gives null
  };
  const Case cases[] = {
      {last, "2147483647-12-31-23:59:59"},   {last + 1, nullptr},  {67768036191676799, nullptr},
      {first, "-2147481748-01-01-00:00:00"}, {first - 1, nullptr},
  };
  for (const auto& c : cases) {
    const char* utc = morva_time_isostr_utc(&c.instant);
    const char* nolocal = morva_time_isostr_nolocal(&c.instant);
    const char* local = morva_time_isostr(&c.instant);
    if (c.utc == nullptr) {
      EXPECT_EQ(nullptr, utc) << c.instant << ": " << utc;
      EXPECT_EQ(nullptr, nolocal) << c.instant << ": " << nolocal;
      EXPECT_EQ(nullptr, local) << c.instant << ": " << local;
      continue;
    }
    ASSERT_NE(nullptr, utc) << c.instant;
    ASSERT_NE(nullptr, nolocal) << c.instant;
    ASSERT_NE(nullptr, local) << c.instant;
    EXPECT_STREQ(c.utc, utc) << c.instant;
    std::string want = c.utc;
    want[want.size() - 9] = ' ';
    EXPECT_EQ(want + " GMT", nolocal) << c.instant;
    EXPECT_EQ(want + " UTC", local) << c.instant;
  }
  // East of UTC the local year passes INT_MAX a few hours before the UTC year does.
  ScopedTz east(kKolkata);
  EXPECT_EQ(nullptr, morva_time_isostr(&last));
  EXPECT_STREQ("2147483647-12-31-23:59:59", morva_time_isostr_utc(&last));
}

// The UTC forms give what gmtime_r and strftime give, wherever those are right: instants
// spread over the whole range of years, both sides of every era and leap-year rule.
TEST(TimestampText, UtcFormsAgreeWithThePlatformsConversion) {
  ScopedTz tz(kNewYork);
  const time_t step = time_t{86400} * 146097 / 7 + 3607;  // not a whole number of days or eras
  const time_t top = utc_instant(std::numeric_limits<int>::max(), 12, 31, 23, 59, 59);
  std::vector<time_t> instants;
  for (time_t t = -top; t <= top - step; t += step * 99991) instants.push_back(t);
  for (time_t t = -4 * step; t <= 4 * step; t += 999983) instants.push_back(t);
  for (int64_t year : {-401, -400, -101, -100, -4, -1, 0, 1, 4, 100, 400, 1900, 2000, 2100}) {
    for (int month : {1, 2, 3, 12}) instants.push_back(utc_instant(year, month, 1, 0, 0, 0) - 1);
  }
  for (const time_t t : instants) {
    std::tm tm{};
    ASSERT_NE(nullptr, gmtime_r(&t, &tm)) << t;
    char want_utc[80];
    char want_nolocal[80];
    ASSERT_NE(0U, std::strftime(want_utc, sizeof want_utc, "%Y-%m-%d-%T", &tm)) << t;
    ASSERT_NE(0U, std::strftime(want_nolocal, sizeof want_nolocal, "%Y-%m-%d %T %Z", &tm)) << t;
    const char* utc = morva_time_isostr_utc(&t);
    const char* nolocal = morva_time_isostr_nolocal(&t);
    ASSERT_NE(nullptr, utc) << t;
    ASSERT_NE(nullptr, nolocal) << t;
    EXPECT_STREQ(want_utc, utc) << t;
    EXPECT_STREQ(want_nolocal, nolocal) << t;
  }
}

TEST(TimestampText, LocalZoneIsReadAtEachCall) {
  const time_t instant = 1000000000;
  {
    ScopedTz tz(kUtc);
    EXPECT_STREQ("2001-09-09 01:46:40 UTC", morva_time_isostr(&instant));
  }
  {
    ScopedTz tz(kStJohns);
    EXPECT_STREQ("2001-09-08 23:16:40 NDT", morva_time_isostr(&instant));
  }
}

TEST(TextBuffers, AreKeptPerThread) {
  ScopedTz tz(kUtc);
  const time_t instant = 0;
  const char* duration = morva_time_valstr(3661);
  const char* local = morva_time_isostr(&instant);
  ASSERT_NE(nullptr, local);
  const char* other_duration = nullptr;
  std::string other_text;
  std::thread other([&] {
    other_duration = morva_time_valstr(-90);
    other_text = other_duration;
    const time_t later = 2147483647;
    morva_time_isostr(&later);
  });
  other.join();
  EXPECT_NE(duration, other_duration);
  EXPECT_EQ("00:-1:-30", other_text);
  EXPECT_STREQ("01:01:01", duration);
  EXPECT_STREQ("1970-01-01 00:00:00 UTC", local);
}

}  // namespace
