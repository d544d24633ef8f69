// The per-call cache of local conversions: within a scope a repeated instant comes back exactly
// as the platform converted it, and no entry outlives its scope, so a zone change between
// exported calls is always seen.
#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>

#include "local_time_cache.h"
#include "parse_state.h"
#include "scoped_tz.h"

namespace {

using namespace morva::detail;

bool same_tm(const std::tm& a, const std::tm& b) {
  return a.tm_sec == b.tm_sec && a.tm_min == b.tm_min && a.tm_hour == b.tm_hour &&
         a.tm_mday == b.tm_mday && a.tm_mon == b.tm_mon && a.tm_year == b.tm_year &&
         a.tm_wday == b.tm_wday && a.tm_yday == b.tm_yday && a.tm_isdst == b.tm_isdst &&
         a.tm_gmtoff == b.tm_gmtoff;
}

std::tm platform_local(int64_t t) {
  const std::time_t tt = static_cast<std::time_t>(t);
  std::tm out{};
  localtime_r(&tt, &out);
  return out;
}

// More instants than the cache holds, each converted twice in turn, so that entries are
// replaced and looked up again; every result must equal the platform's own conversion.
TEST(LocalTimeCache, RepeatsMatchThePlatform) {
  ScopedTz tz("EST5EDT,M3.2.0,M11.1.0");
  const int64_t instants[] = {1741503600, 1741572000, 0,          2147483646, 1741503600,
                              1762063200, 1762059600, 1741572000, 946684800,  1762063200};
  const LocalTimeScope scope;
  for (int round = 0; round < 2; ++round) {
    for (const int64_t t : instants) {
      std::tm got{};
      ASSERT_TRUE(local_tm(t, &got)) << t;
      EXPECT_TRUE(same_tm(got, platform_local(t))) << t << " round " << round;
    }
  }
}

// A conversion cached under one zone must not answer after the zone has changed: outside a
// scope nothing is cached, and each scope starts empty.
TEST(LocalTimeCache, NoEntrySurvivesItsScope) {
  const int64_t t = 1741572000;  // 2025-03-10 02:00 UTC
  int hour_in_new_york = 0;
  {
    ScopedTz tz("EST5EDT,M3.2.0,M11.1.0");
    const LocalTimeScope scope;
    std::tm got{};
    ASSERT_TRUE(local_tm(t, &got));
    hour_in_new_york = got.tm_hour;
  }
  ScopedTz tz("IST-5:30");
  std::tm outside{};
  ASSERT_TRUE(local_tm(t, &outside));
  EXPECT_NE(outside.tm_hour, hour_in_new_york);
  EXPECT_TRUE(same_tm(outside, platform_local(t)));
  const LocalTimeScope scope;
  std::tm inside{};
  ASSERT_TRUE(local_tm(t, &inside));
  EXPECT_TRUE(same_tm(inside, platform_local(t)));
}

// The same through the entry point: one parse in one zone, then the same text and now in
// another, must give that zone's answer.
TEST(LocalTimeCache, ParsesSeeAZoneChangeBetweenCalls) {
  const int64_t now = 1741572000;
  int32_t first = 0;
  {
    ScopedTz tz("UTC0");
    first = getdate_at("10:30", now);
  }
  ScopedTz tz("IST-5:30");
  const int32_t second = getdate_at("10:30", now);
  // 10:30 on 2025-03-10 in UTC, and the same wall clock in India, 5 h 30 min earlier.
  EXPECT_EQ(first, 1741602600);
  EXPECT_EQ(second, 1741602600 - 19800);
}

}  // namespace
