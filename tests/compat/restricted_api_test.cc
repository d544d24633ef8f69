// SPDX-License-Identifier: MIT
// The exported restricted and formatted entry points, as a program linked to the library calls
// them: absolute texts only, since they read the clock, and the zone looked up at each call.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "morva-time.h"
#include "scoped_tz.h"

namespace {

struct ZoneCase {
  const char* tz;
  int32_t midnight;       // 2021-02-25 00:00 local
  const char* formatted;  // "feb 25 2021 07:45 utc" with "%F %T %Z"
};

constexpr ZoneCase kZones[] = {
    {kUtc, 1614211200, "2021-02-25 07:45:00 UTC"},
    {kNewYork, 1614211200 + 5 * 3600, "2021-02-25 02:45:00 EST"},
    {kKolkata, 1614211200 - (5 * 3600 + 30 * 60), "2021-02-25 13:15:00 IST"},
    {kStJohns, 1614211200 + 3 * 3600 + 30 * 60, "2021-02-25 04:15:00 NST"},
};

TEST(ExportedEntryPoints, ReadTextsInTheProcesssZone) {
  for (const auto& c : kZones) {
    ScopedTz tz(c.tz);
    EXPECT_EQ(c.midnight, morva_getdate_restricted("2021-02-25", 1, 0)) << c.tz;
    EXPECT_EQ(c.midnight, morva_getdate_restricted("2021-02-25", 0, 0)) << c.tz;
    EXPECT_EQ(-1, morva_getdate_restricted("2021-02-25", 0, 1)) << c.tz;
    EXPECT_EQ(-1, morva_getdate_restricted("feb 25 2021 utc", 1, 0)) << c.tz;
    EXPECT_EQ(-1, morva_getdate_restricted("2021-02-25", 1, 1)) << c.tz;
    EXPECT_EQ(-1, morva_getdate_restricted(nullptr, 0, 0)) << c.tz;

    char buf[64];
    ASSERT_EQ(0, morva_getdate_formatted(buf, sizeof buf, "feb 25 2021 07:45 utc", "%F %T %Z"))
        << c.tz;
    EXPECT_STREQ(c.formatted, buf) << c.tz;
  }
}

// TZ changed without tzset(): only a call that looks the zone up itself sees the change.
TEST(ExportedEntryPoints, LookTheZoneUpAtEachCall) {
  ScopedTz tz(kUtc);
  ASSERT_EQ(1614211200, morva_getdate_restricted("2021-02-25", 1, 0));
  setenv("TZ", kNewYork, 1);
  EXPECT_EQ(1614211200 + 5 * 3600, morva_getdate_restricted("2021-02-25", 1, 0));
  setenv("TZ", kKolkata, 1);
  char buf[64];
  ASSERT_EQ(0, morva_getdate_formatted(buf, sizeof buf, "feb 25 2021 07:45 utc", "%F %T %Z"));
  EXPECT_STREQ("2021-02-25 13:15:00 IST", buf);
}

TEST(ExportedEntryPoints, FormattedFailuresAndNullArguments) {
  ScopedTz tz(kNewYork);
  char buf[64];
  EXPECT_EQ(-1, morva_getdate_formatted(buf, sizeof buf, "2021-02-25 2021-02-26", "%F"));
  EXPECT_STREQ("invalid time value: 2021-02-25 2021-02-26", buf);
  EXPECT_EQ(-1, morva_getdate_formatted(buf, 8, "2021-02-25", "%F %T"));
  EXPECT_STREQ("time fo", buf);

  std::memset(buf, '#', sizeof buf);
  EXPECT_EQ(-1, morva_getdate_formatted(nullptr, 0, "2021-02-25", "%F"));
  EXPECT_EQ(-1, morva_getdate_formatted(nullptr, sizeof buf, "2021-02-25", "%F"));
  EXPECT_EQ(-1, morva_getdate_formatted(buf, sizeof buf, nullptr, "%F"));
  EXPECT_EQ(-1, morva_getdate_formatted(buf, sizeof buf, "2021-02-25", nullptr));
  EXPECT_EQ(-1, morva_getdate_formatted(buf, 0, "2021-02-25", "%F"));
  for (const char byte : buf) ASSERT_EQ('#', byte);
}

// The forms with "now" given: the same demands and messages, judged at that instant, so that
// relative texts and dates without a year are reproducible.
TEST(ExportedEntryPoints, FormsAtAGivenNow) {
  ScopedTz tz(kNewYork);
  constexpr time_t kLeapDay = 1582977600;   // 2020-02-29 12:00 UTC
  constexpr time_t kThursday = 1614272400;  // 2021-02-25 17:00 UTC, 12:00 EST
  const struct {
    const char* text;
    int date_only, time_only;
    time_t now;
    int32_t want;
  } cases[] = {
      {"feb 29", 1, 0, kLeapDay, 1582952400},
      {"feb 29", 1, 0, kThursday, -1},  // 2021 has no February 29
      {"10:30pm tomorrow", 0, 1, kThursday, 1614396600},
      {"tomorrow", 0, 1, kThursday, -1},
      {"3 days ago", 0, 0, kThursday, 1614013200},
      {"2021-02-25", 1, 1, kThursday, -1},
      {nullptr, 0, 0, kThursday, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(morva_getdate_restricted_at(c.text, c.date_only, c.time_only, c.now), c.want)
        << (c.text ? c.text : "(null)");

  char buf[64];
  ASSERT_EQ(0, morva_getdate_formatted_at(buf, sizeof buf, "next friday", "%A %d %B", kThursday));
  EXPECT_STREQ("Friday 05 March", buf);
  EXPECT_EQ(-1, morva_getdate_formatted_at(buf, sizeof buf, "feb 29", "%F", kThursday));
  EXPECT_STREQ("invalid time value: feb 29", buf);
  ASSERT_EQ(0, morva_getdate_formatted_at(buf, sizeof buf, "feb 29", "%F", kLeapDay));
  EXPECT_STREQ("2020-02-29", buf);

  // With the clock's own reading as now, each equals its clock-reading form.
  const time_t now = time(nullptr);
  EXPECT_EQ(morva_getdate_restricted_at("2021-02-25", 1, 0, now),
            morva_getdate_restricted("2021-02-25", 1, 0));
}

// The cause of a failure, as the explaining verdict gives it, and nothing on success.
TEST(ExportedEntryPoints, CauseOfAFailure) {
  ScopedTz tz(kNewYork);
  constexpr time_t kThursday = 1614272400;
  char buf[256];
  EXPECT_EQ(-1, morva_getdate_cause_at(buf, sizeof buf, "feb 30", kThursday));
  EXPECT_STREQ("no February 30 in 2021 (the date 'feb 30' at column 1)", buf);
  EXPECT_EQ(-1, morva_getdate_cause_at(buf, sizeof buf, "10am tomorow", kThursday));
  EXPECT_STREQ("unknown word 'tomorow' at column 6", buf);
  EXPECT_EQ(morva_getdate_at("tomorrow 10am", kThursday),
            morva_getdate_cause_at(buf, sizeof buf, "tomorrow 10am", kThursday));
  EXPECT_STREQ("", buf);
  EXPECT_EQ(-1, morva_getdate_cause_at(buf, sizeof buf, nullptr, kThursday));
  EXPECT_STREQ("no text (a null pointer)", buf);
  // Cut like snprintf, and nothing written with size 0.
  EXPECT_EQ(-1, morva_getdate_cause_at(buf, 8, "feb 30", kThursday));
  EXPECT_STREQ("no Febr", buf);
  EXPECT_EQ(-1, morva_getdate_cause_at(nullptr, 0, "feb 30", kThursday));
}

// The conversions that the library writes itself rather than let strftime ask the C library's
// zone (%s and the %Z of a nameless zone), read as strftime reads a conversion: flags, width and
// modifier included, and a padded '%' followed by a letter s not taken for %s. Each must give
// exactly what strftime gives from the same broken-down time, before and after the epoch.
TEST(ExportedEntryPoints, FormattedConversionsAsStrftimeWritesThem) {
  ScopedTz tz("America/New_York");
  constexpr const char* kFormats[] = {
      "%s",    "%1%s",  "%5%s", "%%s", "%5s",  "%_5s", "%-5s", "%05s",  "%012s",
      "%_12s", "%^5s",  "%#5s", "%Es", "%Os",  "%5Es", "%E5s", "%+5s",  "%E%s",
      "%0_8s", "%_08s", "%Z",   "%5Z", "%05Z", "%#Z",  "%s%",  "%s %5", "[%-s|%3s]",
  };
  const struct {
    const char* text;
    time_t at;
  } texts[] = {{"2021-02-25 07:45 utc", 1614239100}, {"1970-01-01 00:00:05 utc -10 seconds", -5}};
  for (const auto& text : texts) {
    std::tm local{};
    ASSERT_NE(nullptr, localtime_r(&text.at, &local));
    for (const char* fmt : kFormats) {
      char want[128];
      char got[128];
      ASSERT_NE(0u, std::strftime(want, sizeof want, fmt, &local)) << fmt;
      EXPECT_EQ(0, morva_getdate_formatted_at(got, sizeof got, text.text, fmt, 0)) << fmt;
      EXPECT_STREQ(want, got) << text.text << " with " << fmt;
    }
  }
}

}  // namespace
