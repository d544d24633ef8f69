// SPDX-License-Identifier: MIT
// POSIX TZ texts: offsets, daylight flags and names at chosen instants, worked out by hand
// from the rules (and, for the lenient readings of broken texts, as glibc was measured to read
// them), and the texts that are handed to the platform.
#include <cstdint>
#include <ctime>

#include <gtest/gtest.h>

#include "zone/posix_rule.h"
#include "zone/zone.h"

namespace {

using morva::detail::ZoneError;
using morva::detail::ZonePtr;

struct Case {
  const char* text;
  int64_t instant;
  long offset;
  int isdst;
  const char* abbr;
};

// Instants are UTC; the comment gives the local reading.
constexpr Case kCases[] = {
    {"UTC0", 0, 0, 0, "UTC"},
    {"<+0330>-3:30", 1719792000, 12600, 0, "+0330"},
    {"NPT-5:45", 1719792000, 20700, 0, "NPT"},
    // New York: daylight time from the second Sunday of March, 2:00 EST, to the first Sunday
    // of November, 2:00 EDT.
    {"EST5EDT,M3.2.0,M11.1.0", 1710053999, -18000, 0, "EST"},  // 2024-03-10 01:59:59 EST
    {"EST5EDT,M3.2.0,M11.1.0", 1710054000, -14400, 1, "EDT"},  // 03:00:00 EDT
    {"EST5EDT,M3.2.0,M11.1.0", 1730613599, -14400, 1, "EDT"},  // 2024-11-03 01:59:59 EDT
    {"EST5EDT,M3.2.0,M11.1.0", 1730613600, -18000, 0, "EST"},  // 01:00:00 EST
    // Sydney: daylight time across the new year, ending at 3:00 daylight time.
    {"AEST-10AEDT,M10.1.0,M4.1.0/3", 1712419199, 39600, 1, "AEDT"},  // 2024-04-07 02:59:59
    {"AEST-10AEDT,M10.1.0,M4.1.0/3", 1712419200, 36000, 0, "AEST"},
    {"AEST-10AEDT,M10.1.0,M4.1.0/3", 1728143999, 36000, 0, "AEST"},  // 2024-10-06 01:59:59
    {"AEST-10AEDT,M10.1.0,M4.1.0/3", 1728144000, 39600, 1, "AEDT"},
    // Daylight time all year but the first four UTC hours: each year's rule is judged in the
    // UTC year, and it starts on January 1st at 0:00 at -4.
    {"WART4WARST,J1/0,J365/25", 1704081599, -14400, 0, "WART"},  // 2024-01-01 03:59:59 UTC
    {"WART4WARST,J1/0,J365/25", 1704081600, -10800, 1, "WARST"},
    // Before 1970 every year's changes are computed as if in 1970: a southern rule is then
    // daylight time all the time.
    {"AAA-13BBB,M10.1.0,M3.1.0", -299980800, 50400, 1, "BBB"},  // 1960-06-30
    // Offsets are clamped to 24 hours; an unreadable offset is 0 with the name kept.
    {"AAA99999", 0, -86400, 0, "AAA"},
    {"AAA+-5", 0, -86400, 0, "AAA"},  // sscanf reads -5 as 65531
    {"Nowhere/Zone", 1719792000, 0, 0, "Nowhere"},
    {"12", 0, 0, 0, ""},
    // A text that stops after the standard offset leaves daylight time with an empty name at
    // offset 0 from January 1st, 0:00 UTC, to the standard time's midnight.
    {"EST5/", 1719792000, 0, 1, ""},
    {"EST5/", 1704067200, -18000, 0, "EST"},  // 2024-01-01 00:00 UTC
};

TEST(PosixRule, OffsetsFlagsAndNames) {
  for (const Case& c : kCases) {
    ZoneError error = ZoneError::kNone;
    const ZonePtr z = morva::detail::zone_from_posix(c.text, &error);
    ASSERT_TRUE(z) << c.text;
    std::tm tm{};
    ASSERT_TRUE(morva::detail::zone_local_tm(*z, c.instant, &tm)) << c.text;
    EXPECT_EQ(tm.tm_gmtoff, c.offset) << c.text << " at " << c.instant;
    EXPECT_EQ(tm.tm_isdst, c.isdst) << c.text << " at " << c.instant;
    EXPECT_STREQ(tm.tm_zone, c.abbr) << c.text << " at " << c.instant;
  }
}

TEST(PosixRule, TextsHandedToThePlatform) {
  // A daylight name without rules is completed from glibc's posixrules file; a month outside
  // 1..12 is read outside glibc's tables.
  for (const char* text :
       {"ABC5DEF", "ABC5DEF4", "ABC5DEF,", "EST5EDT,M13.1.0,M11.1.0", "EST5EDT,M3.2.0,M0.1.0"}) {
    ZoneError error = ZoneError::kNone;
    EXPECT_FALSE(morva::detail::zone_from_posix(text, &error)) << text;
    EXPECT_EQ(error, ZoneError::kBadRule) << text;
  }
}

TEST(PosixRule, StrictFormOnlyForCleanTexts) {
  struct Strictness {
    const char* text;
    bool strict;
  };
  constexpr Strictness kTexts[] = {
      {"EST5EDT,M3.2.0,M11.1.0", true},
      {"<+1245>-12:45<+1345>,M9.5.0/2:45,M4.1.0/3:45", true},
      {"<-02>2<-01>,M3.5.0/-1,M10.5.0/0", true},
      {"EST5EDT,J60/167,300/-167", true},
      {"EST5", true},
      {"EST5EDT,M3.2.0", false},         // the second rule is made up
      {"EST5EDTM3.2.0,M11.1.0", false},  // no comma before the first rule
      {"EST5EDT,M3.2.0/168,M11.1.0", false},
      {"EST25", false},
      {"EST5:60", false},
      {"EST 5", false},
      {"EST5EDT,M 3.2.0,M11.1.0", false},
      {"EST5EDT,M3.2.0,M11.1.0 ", false},
      {"EST5EDT+,M3.2.0,M11.1.0", false},
      {"ES5", false},
  };
  for (const Strictness& s : kTexts) {
    morva::detail::PosixText text;
    morva::detail::posix_read(s.text, &text);
    EXPECT_EQ(text.strict, s.strict) << s.text;
  }
}

TEST(PosixRule, LenientNumbersWrapAsSscanfDoes) {
  // "M-65533" is month 3 once cut to 16 bits; spaces before numbers are skipped.
  for (const char* text : {"EST5EDT,M-65533.2.0,M11.1.0", "EST5EDT,M 3. 2. 0,M11.1.0"}) {
    morva::detail::PosixText t;
    morva::detail::posix_read(text, &t);
    EXPECT_EQ(t.rule.half[0].month, 3) << text;
    EXPECT_EQ(t.rule.half[0].week, 2) << text;
    EXPECT_EQ(t.rule.half[1].month, 11) << text;
  }
  // A rule that stops halfway keeps the numbers read so far and no time of day.
  morva::detail::PosixText t;
  morva::detail::posix_read("EST5EDT,M3.2.0,M11.1.0 ", &t);
  EXPECT_EQ(t.rule.half[1].month, 11);
  EXPECT_EQ(t.rule.half[1].time, 0);
  EXPECT_EQ(t.rule.half[0].time, 7200);
}

}  // namespace
