// SPDX-License-Identifier: MIT
// morva_format: strftime's conversions in the zone given (not the process's), with the
// fraction of a second, the offset with a colon and four-digit years added; and the cases in
// which it writes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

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

// A text longer than the buffer is never cut: the whole text when it fits with its NUL, else
// 0, at every size; also where one run of strftime's conversions expands past any buffer of
// a fixed size, and where a conversion's width or the zone's abbreviation alone does.
TEST(ModernFormat, ALongTextIsWholeOrNothing) {
  // The expected texts come from the platform's strftime in UTC and from the digits by hand.
  const std::time_t at = 1710080521;
  std::tm utc_tm{};
  ASSERT_NE(gmtime_r(&at, &utc_tm), nullptr);
  char c_text[128];
  ASSERT_NE(std::strftime(c_text, sizeof c_text, "%c ", &utc_tm), 0u);
  std::string format = "%Y|";
  std::string want = "2024|";
  for (int i = 0; i < 30; ++i) {
    format += "%c ";
    want += c_text;
  }
  format += "|%N";
  want += "|000000005";
  const struct {
    std::string format;
    std::string want;
  } cases[] = {
      {format, want},
      {"%2000Y!", std::string(1996, '0') + "2024!"},
      {"[%-3000H]", "[" + std::string(2998, ' ') + "14]"},
  };
  const morva_zone* utc = morva_zone_get("UTC");
  for (const auto& c : cases) {
    std::vector<char> buf(c.want.size() + 8);
    for (std::size_t size = 0; size <= buf.size(); ++size) {
      SCOPED_TRACE(::testing::Message() << c.format.substr(0, 12) << " in " << size);
      std::fill(buf.begin(), buf.end(), '#');
      const std::size_t n = morva_format(buf.data(), size, c.format.c_str(), at, 5, utc);
      if (size > c.want.size()) {
        ASSERT_EQ(n, c.want.size());
        ASSERT_EQ(std::string(buf.data()), c.want);
      } else {
        ASSERT_EQ(n, 0u);
      }
    }
  }
}

TEST(ModernFormat, AHugeZoneAbbreviationIsWholeOrNothing) {
  const std::string abbreviation(100000, 'A');
  ScopedTz tz(("<" + abbreviation + ">0").c_str());
  const std::string want = "2024 " + abbreviation + " +00:00";
  std::vector<char> buf(want.size() + 1);
  EXPECT_EQ(morva_format(buf.data(), buf.size(), "%Y %Z %:z", 1710080521, 0, nullptr), want.size());
  EXPECT_EQ(std::string(buf.data()), want);
  for (const std::size_t size : {std::size_t{512}, std::size_t{65536}, want.size()}) {
    SCOPED_TRACE(size);
    EXPECT_EQ(morva_format(buf.data(), size, "%Y %Z %:z", 1710080521, 0, nullptr), 0u);
  }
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

// The numeric conversions that morva_format writes itself give what glibc's strftime gives for
// the broken-down time that localtime_r makes in the same zone, with and without text and other
// conversions around them, over instants of the years 0001..9999 (years below 1000 included).
TEST(ModernFormat, NumericConversionsAsStrftimeWritesThem) {
  constexpr const char* kFormats[] = {
      "%4Y-%m-%d %H:%M:%S", "%4Y-%m-%dT%T", "%w %m %d %4Y %H:%M:%S", "%d.%m. %a %H%M%S", "[%T]",
      "%A %4Y %B %e %w",    "%m%d%H%M%S%w",
  };
  constexpr const char* kZones[] = {"UTC", "America/New_York", "Australia/Lord_Howe",
                                    "Africa/Casablanca"};
  constexpr int64_t kInstants[] = {-62135424000, -30000000000, -5000000000, 0,
                                   951782400,    1710080521,   1730611800,  253402000000};
  for (const char* zone_name : kZones) {
    ScopedTz tz(zone_name);
    const morva_zone* zone = morva_zone_get(zone_name);
    ASSERT_NE(zone, nullptr);
    for (const int64_t t : kInstants) {
      const auto tt = static_cast<std::time_t>(t);
      std::tm tm{};
      ASSERT_NE(localtime_r(&tt, &tm), nullptr);
      for (const char* f : kFormats) {
        char want[128];
        const std::size_t wn = std::strftime(want, sizeof want, f, &tm);
        char got[128];
        const std::size_t gn = morva_format(got, sizeof got, f, t, 0, zone);
        EXPECT_EQ(std::string(want, wn), std::string(got, gn))
            << f << " at " << t << " in " << zone_name;
      }
    }
  }
}
