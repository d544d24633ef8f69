// SPDX-License-Identifier: MIT
// The zones of machine-written timestamps, through the exported morva_parse: an abbreviation
// means the offset it had in the zone in use at the date the text names (when the zone used it
// then, or within a year of it), else its standard meaning; the North American names of
// RFC 5322 in a mail date always have their standard meaning; an offset and the abbreviation
// written after it (Go's Time.String) are one zone when they agree and a fault otherwise; an
// offset of whole minutes off the quarter hour from a writer that cuts seconds is read only
// where the zone in use confirms it. Expected instants are hand-worked from the offsets that
// Python's zoneinfo gives for those dates, or come from glibc's localtime_r under TZ.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

#include "civil_time.h"
#include "hundred_zones.h"
#include "modern_parse.h"
#include "morva-time.h"
#include "scoped_tz.h"

namespace {

// 2026-03-04 15:30:00 UTC.
constexpr int64_t kNow = 1772638200;

struct Case {
  const char* zone;  // the zone in use
  const char* text;
  int64_t seconds;
};

TEST(StampZones, AnAbbreviationMeansWhatItMeantAtItsDate) {
  const Case cases[] = {
      // The zone used it then: Honolulu's HST was -10:30 until 1947, Dublin's IST +00:34:39 in
      // 1916, Apia's LMT +12:33:04 before 1892, Shanghai's CDT +09:00 in 1986..1991.
      {"Pacific/Honolulu", "1947-07-02 23:46:40 HST", utc(1947, 7, 3, 9, 46, 40)},
      {"Pacific/Honolulu", "1916-02-17 15:16:40 HST", utc(1916, 2, 18, 1, 46, 40)},
      {"Europe/Dublin", "1916-06-18 01:21:19 IST", utc(1916, 6, 18, 1, 21, 19) - 2079},
      {"Pacific/Apia", "1874-12-08 07:13:04 LMT", utc(1874, 12, 8, 7, 13, 4) - 45184},
      {"America/New_York", "1850-03-06 15:30:00 LMT", utc(1850, 3, 6, 15, 30) + 17762},
      {"Asia/Shanghai", "1988-06-05 04:40:30 CDT", utc(1988, 6, 4, 19, 40, 30)},
      // A daylight name out of its season keeps the zone's meaning of it: Dublin's IST in March.
      {"Europe/Dublin", "2026-03-04 17:00 IST", utc(2026, 3, 4, 16, 0)},
      // Moscow used MST (+03:31:19) until May 1919.
      {"Europe/Moscow", "1919-06-17 03:31 MST", utc(1919, 6, 17, 3, 31) - 12679},
      // A fold: the abbreviation says which of the two.
      {"America/New_York", "2024-11-03 01:30 EDT", utc(2024, 11, 3, 5, 30)},
      {"America/New_York", "2024-11-03 01:30 EST", utc(2024, 11, 3, 6, 30)},
      // Not used then, nor within a year: the standard meaning. Shanghai's CDT ended in 1991,
      // Havana's CST began in 1925, Moscow's MST ended in 1919.
      {"Asia/Shanghai", "2057-09-05 04:40:30 CDT", utc(2057, 9, 5, 9, 40, 30)},
      {"America/Havana", "1909-06-28 11:09:01 CST", utc(1909, 6, 28, 17, 9, 1)},
      {"Europe/Moscow", "2078-06-17 03:31 MST", utc(2078, 6, 17, 10, 31)},
      // The zone in use's own name at that date.
      {"Asia/Shanghai", "2024-03-06 10:00 CST", utc(2024, 3, 6, 2, 0)},
      // UT, UTC and GMT are UTC in every zone.
      {"Europe/Dublin", "1916-06-18 01:21:19 GMT", utc(1916, 6, 18, 1, 21, 19)},
      {"Africa/Accra", "1930-06-18 12:00 GMT", utc(1930, 6, 18, 12, 0)},
      // Mail dates: EST .. PDT as RFC 5322 defines them, whatever the zone in use.
      {"Asia/Shanghai", "05 Sep 2057 04:40:30 CDT", utc(2057, 9, 5, 9, 40, 30)},
      {"Asia/Shanghai", "Wed, 06 Mar 2024 10:00:00 CST", utc(2024, 3, 6, 16, 0)},
      {"America/Havana", "28 Jun 1909 11:09:01 CST", utc(1909, 6, 28, 17, 9, 1)},
      {"America/Havana", "Wed, 06 Mar 2024 10:00:00 CST", utc(2024, 3, 6, 16, 0)},
      {"Europe/Moscow", "Fri, 17 Jun 2078 03:31 MST", utc(2078, 6, 17, 10, 31)},
      {"Europe/Moscow", "Tue, 17 Jun 1919 03:31 MST", utc(1919, 6, 17, 10, 31)},
      {"Australia/Sydney", "Tue, 17 Jun 2025 03:31 EST", utc(2025, 6, 17, 8, 31)},
      {"Asia/Manila", "Tue, 17 Jun 2025 03:31 PST", utc(2025, 6, 17, 11, 31)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " in " + c.zone);
    const ModernRun r = modern_parse(c.text, c.zone, kNow);
    ASSERT_EQ(r.status, 0) << r.message;
    EXPECT_EQ(r.result.seconds, c.seconds);
  }
}

struct Refused {
  const char* zone;
  const char* text;
  int error;
  const char* message;  // a part of the message
};

TEST(StampZones, DoubtfulZonesAreRefused) {
  const Refused cases[] = {
      // New York has not used LMT since 1883, and LMT has no standard meaning.
      {"America/New_York", "2024-03-06 15:30 LMT", MORVA_ERROR_UNKNOWN_ZONE,
       "'LMT' at column 18 has no standard meaning"},
      // Go's offset and abbreviation, disagreeing.
      {"UTC", "2024-03-06 15:30:00 +0100 EST", MORVA_ERROR_INVALID_DATE,
       "the offset '+0100' (column 21) and 'EST' (column 27) name different zones: 'EST' is "
       "-05:00 there, not +01:00"},
      {"UTC", "2024-03-06 15:30:00 -0300 -04", MORVA_ERROR_INVALID_DATE,
       "'-04' is -04:00 there, not -03:00"},
      {"UTC", "2024-03-06 15:30:00 +0100 GMT", MORVA_ERROR_INVALID_DATE, "name different zones"},
      // A local mean time whose seconds the written minutes lack, with no zone to give them.
      {"UTC", "1850-03-06 15:30:00 -0456 LMT", MORVA_ERROR_UNKNOWN_ZONE,
       "'LMT' at column 27 is a local mean time"},
      // JavaScript and strftime cut New York's -04:56:02 of 1874 to -0456.
      {"UTC", "Mon Dec 07 1874 13:43:58 GMT-0456 (Eastern Standard Time)", MORVA_ERROR_UNKNOWN_ZONE,
       "the offset 'GMT-0456' at column 26 is in doubt"},
      {"Asia/Tokyo", "Mon, 07 Dec 1874 13:43:58 -0456", MORVA_ERROR_UNKNOWN_ZONE,
       "the offset '-0456' at column 27 is in doubt"},
      // Casablanca's -00:30:20 of before 1913 cuts to a quarter hour, which is in doubt too
      // while some zone had an offset with seconds that cuts to it.
      {"UTC", "Wed Jan 29 1890 06:02:53 GMT-0030 (GMT+01:00)", MORVA_ERROR_UNKNOWN_ZONE,
       "the offset 'GMT-0030' at column 26 is in doubt"},
      {"UTC", "[29/Jan/1890:06:02:53 -0030]", MORVA_ERROR_UNKNOWN_ZONE, "is in doubt"},
      // strftime writes Accra's -00:00:52 of before 1915 as -0000, which RFC 5322 leaves
      // without an offset; St. John's NST was -03:30:52 until 1935 and -03:30 since.
      {"UTC", "Wed, 16 Aug 1826 02:58:37 -0000", MORVA_ERROR_UNKNOWN_ZONE, "is in doubt"},
      {"UTC", "1898-01-31 01:39:37 -0330 NST", MORVA_ERROR_UNKNOWN_ZONE, "is in doubt"},
      // GMT+5 is five hours west in a TZ value and five east to most readers.
      {"UTC", "Wed Mar 06 2024 15:30:00 GMT+5", MORVA_ERROR_SYNTAX,
       "an offset from UTC is written with its minutes"},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " in " + c.zone);
    const ModernRun r = modern_parse(c.text, c.zone, kNow);
    ASSERT_NE(r.status, 0);
    EXPECT_EQ(r.result.error, c.error);
    EXPECT_NE(r.message.find(c.message), std::string::npos) << r.message;
  }
}

// Offsets from writers that cut seconds: as written once no zone has an offset with seconds that
// cuts to them (after 1972), and before that where the zone in use gives their seconds; +0000 is
// always UTC. The texts are node's and strftime's, the instants Python's zoneinfo's.
TEST(StampZones, OffsetsThatMayBeCutAreReadWhereTheyAreSure) {
  const Case cases[] = {
      {"Africa/Casablanca", "Wed Jan 29 1890 06:02:53 GMT-0030 (GMT+01:00)", -2522078807},
      {"Africa/Casablanca", "[29/Jan/1890:06:02:53 -0030]", -2522078807},
      {"Europe/Dublin", "Wed, 29 Jan 1890 06:07:52 -0025", -2522078807},
      {"UTC", "Fri, 29 Jan 1960 06:07:52 -0025", utc(1960, 1, 29, 6, 32, 52)},
      {"Asia/Tokyo", "Sun Jul 04 1965 09:05:03 GMT-0400 (Eastern Daylight Time)", -141821697},
      {"UTC", "Wed, 29 Jan 1890 06:07:52 +0000", utc(1890, 1, 29, 6, 7, 52)},
      {"Africa/Accra", "Wed, 16 Aug 1826 02:58:37 -0000", -4524584431},
      {"UTC", "Sun, 16 Aug 2026 02:58:37 -0000", utc(2026, 8, 16, 2, 58, 37)},
      {"America/St_Johns", "1898-01-31 01:39:37 -0330 NST", -2269450171},
      {"UTC", "2024-01-31 01:39:37 -0330 NST", utc(2024, 1, 31, 5, 9, 37)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " in " + c.zone);
    const ModernRun r = modern_parse(c.text, c.zone, kNow);
    ASSERT_EQ(r.status, 0) << r.message;
    EXPECT_EQ(r.result.seconds, c.seconds);
  }
}

TEST(StampZones, GoOffsetsAndTheirAbbreviationsAreOneZone) {
  const Case cases[] = {
      {"UTC", "2024-03-06 15:30:00.123456789 +0100 CET", utc(2024, 3, 6, 14, 30)},
      {"America/New_York", "2024-03-06 15:30:00 +0100 CET", utc(2024, 3, 6, 14, 30)},
      {"UTC", "2024-07-06 15:30:00 +0100 IST", utc(2024, 7, 6, 14, 30)},
      {"UTC", "2024-07-06 15:30:00 +0530 IST", utc(2024, 7, 6, 10, 0)},
      {"UTC", "2024-07-06 15:30:00 +0800 PST", utc(2024, 7, 6, 7, 30)},
      {"UTC", "2024-07-06 15:30:00 -0700 PDT", utc(2024, 7, 6, 22, 30)},
      {"UTC", "2024-03-06 15:30:00 +0000 UTC", utc(2024, 3, 6, 15, 30)},
      {"UTC", "2024-03-06 15:30:00 -0300 -03", utc(2024, 3, 6, 18, 30)},
      {"UTC", "2024-03-06 15:30:00 +0545 +0545", utc(2024, 3, 6, 9, 45)},
      // A name of no table, which the offset explains.
      {"UTC", "2024-03-06 15:30:00 +0800 WITA", utc(2024, 3, 6, 7, 30)},
      {"UTC", "2024-03-06 15:30:00 +1000 ChST", utc(2024, 3, 6, 5, 30)},
      // The offset cut to minutes, and the abbreviation that gives its seconds: Dublin's IST
      // of 1916, and New York's LMT where New York is the zone in use.
      {"UTC", "1916-06-18 01:21:19 +0034 IST", utc(1916, 6, 18, 1, 21, 19) - 2079},
      {"America/New_York", "1850-03-06 15:30:00 -0456 LMT", utc(1850, 3, 6, 15, 30) + 17762},
      // The monotonic clock's reading that Go adds to time.Now() is passed over.
      {"UTC", "2024-03-06 15:30:00 +0000 UTC m=+0.000123456", utc(2024, 3, 6, 15, 30)},
      {"UTC", "2024-03-06 15:30:00 -0300 -03 m=-12.5", utc(2024, 3, 6, 18, 30)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " in " + c.zone);
    const ModernRun r = modern_parse(c.text, c.zone, kNow);
    ASSERT_EQ(r.status, 0) << r.message;
    EXPECT_EQ(r.result.seconds, c.seconds);
  }
  // A signed number after an offset names it with two or four digits; any other run is
  // refused, however large.
  for (const char* text : {"2024-03-06 15:30:00 -0300 -030", "2024-03-06 15:30:00 -0300 -939990000",
                           "10:00 -0300 -2147483646"})
    EXPECT_NE(modern_parse(text, "UTC", kNow).status, 0) << text;
  // The monotonic reading only at the end, and only after Go's zone.
  for (const char* text : {"2024-03-06 15:30:00 +0000 UTC m=+0.5 x", "2024-03-06 15:30:00 m=+0.5"})
    EXPECT_NE(modern_parse(text, "UTC", kNow).status, 0) << text;
}

// An instant written by glibc's strftime in its zone as "%Y-%m-%d %H:%M:%S %Z" reads back,
// in that zone, as itself; where the same wall time and abbreviation occur twice (a fold that
// keeps the name), as one of the two, each of which glibc writes as that text.
TEST(StampZones, GlibcsWallTimeAndAbbreviationReadBackInTheirZone) {
  const int64_t first = utc(1800, 1, 1);
  const int64_t last = utc(2100, 12, 31);
  uint64_t seed = 24;
  for (const char* zone : kHundredZones) {
    const ScopedTz tz(zone);
    for (int i = 0; i < 120; ++i) {
      seed = seed * 6364136223846793005u + 1442695040888963407u;
      const int64_t t =
          first + static_cast<int64_t>((seed >> 11) % static_cast<uint64_t>(last - first));
      const auto tt = static_cast<std::time_t>(t);
      std::tm tm{};
      ASSERT_NE(localtime_r(&tt, &tm), nullptr);
      char text[64];
      ASSERT_NE(std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S %Z", &tm), 0u);
      const ModernRun r = modern_parse(text, zone, kNow);
      ASSERT_EQ(r.status, 0) << text << " in " << zone << ": " << r.message;
      if (r.result.seconds == t) continue;
      // The other instant of a fold must be written the same.
      const auto back = static_cast<std::time_t>(r.result.seconds);
      std::tm other{};
      ASSERT_NE(localtime_r(&back, &other), nullptr);
      char again[64];
      ASSERT_NE(std::strftime(again, sizeof again, "%Y-%m-%d %H:%M:%S %Z", &other), 0u);
      EXPECT_STREQ(again, text) << zone << ": read as " << r.result.seconds << ", not " << t;
    }
  }
}

}  // namespace
