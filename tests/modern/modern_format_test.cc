// SPDX-License-Identifier: MIT
// morva_format: strftime's conversions in the zone given (not the process's), with the
// fraction of a second, the offset with a colon and four-digit years added; and the cases in
// which it writes nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "morva-time.h"
#include "scoped_tz.h"

namespace {

struct Case {
  const char* format;
  int64_t seconds;
  int32_t nanos;
  const char* zone;
  const char* want;
};

// The expected texts are worked out by hand: 1710080521 is 2024-03-10 14:22:01 UTC, a
// Sunday, 09:22:01 in New York after that morning's change to EDT (UTC-04:00).
constexpr Case kCases[] = {
    {"%Y-%m-%dT%H:%M:%S.%N%:z", 1710080521, 123456789, "UTC",
     "2024-03-10T14:22:01.123456789+00:00"},
    {"%Y-%m-%dT%H:%M:%S.%3N%:z", 1710080521, 123456789, "America/New_York",
     "2024-03-10T10:22:01.123-04:00"},
    {"%6N %9N %N", 1710080521, 5, "UTC", "000000 000000005 000000005"},
    {"%H:%M %Z %z", 1710080521, 0, "America/New_York", "10:22 EDT -0400"},
    {"%H:%M %Z", 1710080521, 0, "UTC", "14:22 UTC"},
    {"%H:%M %Z %:z", 1710080521, 0, "+05:30", "19:52 +0530 +05:30"},
    // %s is the instant itself, whatever the zone and the process's TZ.
    {"%s", -1, 0, "America/New_York", "-1"},
    {"%s", 1710080521, 0, "Asia/Kolkata", "1710080521"},
    // Year 1 and 9999 with four digits; %F as well.
    {"%Y %F", -62135596800, 0, "UTC", "0001 0001-01-01"},
    {"%F %T", 253402300799, 999999999, "UTC", "9999-12-31 23:59:59"},
    // A local mean time keeps its seconds: Amsterdam before 1835 is 00:19:32 east.
    {"%:z", -5000000000, 0, "Europe/Amsterdam", "+00:19:32"},
    {"%A %d %B %Y", 1710080521, 0, "UTC", "Sunday 10 March 2024"},
    {"100%%", 0, 0, "UTC", "100%"},
    {"", 0, 0, "UTC", ""},
};

TEST(ModernFormat, ConversionsInTheZoneGiven) {
  // The process's zone differs from every zone above, so that a conversion that reads it shows.
  ScopedTz tz("Pacific/Chatham");
  for (const Case& c : kCases) {
    const morva_zone* zone = morva_zone_get(c.zone);
    ASSERT_NE(zone, nullptr) << c.zone;
    char buf[128];
    const std::size_t n = morva_format(buf, sizeof buf, c.format, c.seconds, c.nanos, zone);
    EXPECT_EQ(std::string(c.want), std::string(buf, n)) << c.format << " " << c.seconds;
    EXPECT_EQ(std::string(c.want).size(), n) << c.format;
  }
}

TEST(ModernFormat, NothingIsWrittenWhenTheTextCannotBeRight) {
  const morva_zone* utc = morva_zone_get("UTC");
  char buf[64] = "untouched";
  char tiny[8] = "x";
  const struct {
    char* buf;
    std::size_t size;
    const char* format;
    int64_t seconds;
    int32_t nanos;
  } cases[] = {
      {tiny, sizeof tiny, "%Y-%m-%d", 0, 0},     // does not fit
      {buf, sizeof buf, "%F", 253402300800, 0},  // the year 10000
      {buf, sizeof buf, "%F", -62135596801, 0},  // the year 0
      {buf, sizeof buf, "%N", 0, 1000000000},    // nanoseconds out of range
      {buf, sizeof buf, "%N", 0, -1},           {buf, sizeof buf, nullptr, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(0u, morva_format(c.buf, c.size, c.format, c.seconds, c.nanos, utc))
        << (c.format != nullptr ? c.format : "(null)") << " " << c.seconds << " " << c.nanos;
  }
  EXPECT_EQ(0u, morva_format(nullptr, 10, "%F", 0, 0, utc));
  EXPECT_EQ(0u, morva_format(buf, 0, "%F", 0, 0, utc));
}

// A null zone is the process's zone as TZ names it at the call.
TEST(ModernFormat, NullZoneIsTheProcessZoneOfTheCall) {
  char buf[64];
  {
    ScopedTz tz(kNewYork);
    ASSERT_NE(0u, morva_format(buf, sizeof buf, "%H:%M %Z", 1710080521, 0, nullptr));
    EXPECT_STREQ("10:22 EDT", buf);
  }
  {
    ScopedTz tz("UTC0");
    ASSERT_NE(0u, morva_format(buf, sizeof buf, "%H:%M %Z", 1710080521, 0, nullptr));
    EXPECT_STREQ("14:22 UTC", buf);
  }
}

}  // namespace
