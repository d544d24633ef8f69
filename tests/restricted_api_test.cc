// SPDX-License-Identifier: MIT
// The exported restricted and formatted entry points, as a program linked to the library calls
// them: absolute texts only, since they read the clock, and the zone looked up at each call.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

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

}  // namespace
