// SPDX-License-Identifier: MIT
// Duration and timestamp text through the exported functions: the forms, negative spans, the
// ends of the 32-bit range, the zones, and which buffer each function writes.
#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <limits>
#include <string>
#include <thread>

#include "morva-time.h"
#include "scoped_tz.h"

namespace {

// A span and the text both duration functions must give for it. The span is a plain field, so that
// its address can go to morva_time_diffstr and its value to morva_time_valstr.
struct DurationCase {
  int32_t seconds;
  const char* want;
};

// Neighbouring entries pin each change of form: 86399 is the last span with seconds, 86400 the
// first with days, 604800 the first with weeks. 694861 is 604800 + 86400 + 3661, hence "1w1d
// 01:01" with the last second dropped. In negative texts the minus sign counts towards the two
// characters of a component, so -90 splits into -1 minute and -30 seconds and reads "00:-1:-30".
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
    // The text is compared before the next call, which overwrites it.
    EXPECT_STREQ(c.want, morva_time_diffstr(&c.seconds)) << c.seconds;
    EXPECT_STREQ(c.want, morva_time_valstr(c.seconds)) << c.seconds;
  }
}

TEST(DurationText, NullPointerReadsAsZero) {
  const char* text = morva_time_diffstr(nullptr);
  ASSERT_NE(nullptr, text);
  EXPECT_STREQ("00:00:00", text);
}

// A caller that keeps the pointer from one function sees its text change at the next call of
// either.
TEST(DurationText, DiffstrAndValstrShareOneBuffer) {
  const int32_t week = 604800;
  const char* first = morva_time_diffstr(&week);
  ASSERT_STREQ("1w0d 00:00", first);
  const char* second = morva_time_valstr(59);
  // EXPECT_EQ on two char pointers compares addresses, EXPECT_STREQ the characters. The same
  // address means that the week's text is gone and `first` now reads as 59 seconds.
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
  // strftime returns 0 when the name is empty or does not fit, and the array's contents cannot
  // then be relied on.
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

// The local texts follow from each zone's offset: at 1000000000 New York is 4 hours behind UTC, so
// 01:46:40 becomes 21:46:40 of the day before, and Kolkata, 5:30 ahead, shows 07:16:40. 4102444800
// lies beyond the 32-bit maximum of 2147483647.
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
    // All three texts are made before any is compared, so a buffer shared between them would show
    // up as a wrong text.
    const char* local = morva_time_isostr(&c.instant);
    const char* utc = morva_time_isostr_utc(&c.instant);
    const char* nolocal = morva_time_isostr_nolocal(&c.instant);
    ASSERT_NE(nullptr, local) << c.tz << " " << c.instant;
    ASSERT_NE(nullptr, utc) << c.tz << " " << c.instant;
    ASSERT_NE(nullptr, nolocal) << c.tz << " " << c.instant;
    EXPECT_STREQ(c.local, local) << c.tz << " " << c.instant;
    EXPECT_STREQ(c.utc, utc) << c.tz << " " << c.instant;
    std::string want_nolocal = c.utc;
    // Index 10 is the hyphen between date and time: "2001-09-09-01:46:40" becomes "2001-09-09
    // 01:46:40" before the zone is added.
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
  // rfind with position 0 matches only at the start, which leaves the zone name, different between
  // platforms, out of the comparison.
  EXPECT_EQ(0, std::string(nolocal).rfind("1970-01-01 00:00:00 ", 0)) << nolocal;
  EXPECT_STREQ("00:00:59", duration);

  EXPECT_EQ(local, morva_time_isostr(&second));
  EXPECT_STREQ("2001-09-08 21:46:40 EDT", local);
  EXPECT_STREQ("2001-09-09-01:46:40", utc);
  EXPECT_EQ(0, std::string(nolocal).rfind("1970-01-01 00:00:00 ", 0)) << nolocal;
}

// Unlike a null span, which reads as zero, a null instant gives no text at all.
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

// One instant is converted under two zones in turn, so a zone remembered from the first call would
// fail the second. St. John's is 2:30 behind UTC in summer: 01:46:40 becomes 23:16:40 of the day
// before.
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
    // The text is copied inside the thread, because its buffer need not outlive it; afterwards
    // only the address is compared.
    other_text = other_duration;
    const time_t later = 2147483647;
    // The result is not needed: the call is there to write a 2038 date, which would replace the
    // 1970 text in `local` if the threads shared a buffer.
    morva_time_isostr(&later);
  });
  // The join must come before the checks, which read variables that the other thread writes.
  other.join();
  EXPECT_NE(duration, other_duration);
  EXPECT_EQ("00:-1:-30", other_text);
  EXPECT_STREQ("01:01:01", duration);
  EXPECT_STREQ("1970-01-01 00:00:00 UTC", local);
}

}  // namespace
