// SPDX-License-Identifier: MIT
// The cache of local conversions: a repeated instant comes back exactly as the platform
// converted it, and an entry outlives its exported call only while the zone setting stays the
// same, so a zone change between calls is always seen.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "local_time_cache.h"
#include "morva-time.h"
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
      ASSERT_TRUE(local_tm(local_time_cache, t, &got)) << t;
      EXPECT_TRUE(same_tm(got, platform_local(t))) << t << " round " << round;
    }
  }
}

// Runs `body` until it has run wholly within one clock second, since the cache keeps its entries
// only within one; returns false if no attempt managed to.
template <typename Body>
bool within_one_second(Body body) {
  for (int attempt = 0; attempt < 5; ++attempt) {
    const std::time_t before = std::time(nullptr);
    body();
    if (std::time(nullptr) == before) return true;
  }
  return false;
}

// Scope after scope under changing zones: an entry answers a later scope only while TZ holds
// the same text, and what it answers is always the platform's own conversion. The two New York
// rules share their names and offsets and differ only in the dates of the change, so nothing but
// the text of TZ tells them apart.
TEST(LocalTimeCache, EntriesLastWhileTheZoneTextStays) {
  const int64_t t = 1741572000;  // 2025-03-10 02:00 UTC: daylight saving under the first rule
  struct Step {
    const char* tz;
    bool converts;  // whether the scope must ask the platform
  };
  const Step steps[] = {
      {"EST5EDT,M3.2.0,M11.1.0", true},
      {"EST5EDT,M3.2.0,M11.1.0", false},
      {"EST5EDT,M4.1.0,M10.5.0", true},
      {"EST5EDT,M3.2.0,M11.1.0", true},
      {kKolkata, true},
      {kKolkata, false},
  };
  const bool settled = within_one_second([&] {
    for (const Step& step : steps) {
      ScopedTz tz(step.tz);
      const uint64_t before = local_time_cache.platform_conversions;
      const LocalTimeScope scope;
      std::tm got{};
      ASSERT_TRUE(local_tm(local_time_cache, t, &got));
      EXPECT_TRUE(same_tm(got, platform_local(t))) << step.tz;
      std::tm again{};
      ASSERT_TRUE(local_tm(local_time_cache, t, &again));
      EXPECT_TRUE(same_tm(again, got)) << step.tz;
      EXPECT_EQ(local_time_cache.platform_conversions - before, step.converts ? 1u : 0u) << step.tz;
    }
  });
  if (!settled) GTEST_SKIP() << "the clock moved on during every attempt";
}

// With TZ unset the platform may load another zone at any lookup without a sign, and a TZ text
// too long to keep a copy of cannot be compared, so then each exported call starts afresh;
// outside a scope nothing is cached at all.
TEST(LocalTimeCache, EntriesServeOnlyTheirCallWhenTheZoneTextCannotBeCompared) {
  const int64_t t = 1741572000;
  std::string too_long = ":/usr/share/zoneinfo/";
  while (too_long.size() < LocalTimeCache::kZoneTextCapacity + 40) too_long += "./";
  too_long += "UTC";
  const std::optional<std::string> settings[] = {std::nullopt, too_long};
  std::optional<std::string> saved;
  if (const char* old = std::getenv("TZ")) saved = old;
  const auto apply = [](const std::optional<std::string>& tz) {
    if (tz) {
      setenv("TZ", tz->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  };
  for (const auto& setting : settings) {
    apply(setting);
    for (int call = 0; call < 2; ++call) {
      const uint64_t before = local_time_cache.platform_conversions;
      const LocalTimeScope scope;
      std::tm got{};
      ASSERT_TRUE(local_tm(local_time_cache, t, &got));
      ASSERT_TRUE(local_tm(local_time_cache, t, &got));
      EXPECT_TRUE(same_tm(got, platform_local(t)));
      EXPECT_EQ(local_time_cache.platform_conversions - before, 1u)
          << (setting ? "long TZ" : "TZ unset") << ", call " << call;
    }
  }
  apply(saved);

  ScopedTz tz(kKolkata);
  const uint64_t before = local_time_cache.platform_conversions;
  std::tm outside{};
  ASSERT_TRUE(local_tm(local_time_cache, t, &outside));
  EXPECT_TRUE(same_tm(outside, platform_local(t)));
  EXPECT_EQ(local_time_cache.platform_conversions, before);
}

// The same through the entry point: one parse in one zone, then the same text and now in
// another, must give that zone's answer.
TEST(LocalTimeCache, ParsesSeeAZoneChangeBetweenCalls) {
  const int64_t now = 1741572000;
  int32_t first = 0;
  {
    ScopedTz tz("UTC0");
    first = morva_getdate_at("10:30", now);
  }
  ScopedTz tz("IST-5:30");
  const int32_t second = morva_getdate_at("10:30", now);
  // 10:30 on 2025-03-10 in UTC, and the same wall clock in India, 5 h 30 min earlier.
  EXPECT_EQ(first, 1741602600);
  EXPECT_EQ(second, 1741602600 - 19800);
}

// The exported calls look TZ up themselves: a change made without tzset() is seen, and so is
// one that some other code made and undid behind the library's back, which leaves the platform
// holding another zone than the one that TZ names.
TEST(LocalTimeCache, ExportedCallsFollowTzWithoutATzsetOfTheirOwn) {
  const int64_t now = 1741572000;  // 2025-03-10 02:00 UTC
  ScopedTz restore(kUtc);
  setenv("TZ", kUtc, 1);
  EXPECT_EQ(morva_getdate_at("10:30", now), 1741602600);
  setenv("TZ", kKolkata, 1);  // no tzset()
  EXPECT_EQ(morva_getdate_at("10:30", now), 1741602600 - 19800);

  setenv("TZ", kNewYork, 1);
  tzset();
  setenv("TZ", kKolkata, 1);  // back, again without tzset(): the platform still holds New York
  EXPECT_EQ(morva_getdate_at("11:30", now), 1741602600 - 19800 + 3600);
  std::tm local{};
  const std::time_t t = 1741602600 - 19800 + 3600;
  localtime_r(&t, &local);
  EXPECT_EQ(local.tm_hour, 11);  // the call left the platform in India's zone
}

// "Now" is converted only for a parse that reads a field seeded from it: a relative expression
// and a whole date with its zone convert nothing, and so never even look the zone up.
TEST(LocalTimeCache, ParsesThatReadNothingFromNowConvertNothing) {
  const int64_t now = 1741572000;
  const struct {
    const char* text;
    bool converts;
  } cases[] = {
      {"+2 hours", false},
      {"3 weeks ago", false},
      {"1 day 3 hours ago", false},
      {"feb 25 2021 07:45:12 utc", false},
      {"2021-02-25.10:30:00+05:30", false},
      {"10:30 -0500", true},  // the date is today's
      {"2021-02-25", true},   // the zone is the local one
      {"", true},             // the start of today
  };
  char zone[] = "MTA-1";
  for (const auto& c : cases) {
    // A zone text of its own for each case, which no other test uses, so that no entry made
    // earlier can answer and every local conversion goes to the platform.
    ++zone[2];
    ScopedTz tz(zone);
    const uint64_t before = local_time_cache.platform_conversions;
    EXPECT_NE(morva_getdate_at(c.text, now), -1) << c.text;
    EXPECT_EQ(local_time_cache.platform_conversions != before, c.converts) << c.text;
  }
}

}  // namespace
