// SPDX-License-Identifier: MIT
// Round trips: random instants written as text in the common forms must parse back to the
// very same instant, in every zone the process may be in, and relative items must move a
// zoned instant by exactly their length. The generator is seeded, so a failure reproduces.
#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "morva-time.h"
#include "scoped_tz.h"

namespace {

constexpr int64_t kLargest = 2147483646;  // 2038-01-19 03:14:06 UTC, the largest result
constexpr int64_t kSmallest = -2147483647;

// Any fixed "now": the texts below name a full date, so it must not matter.
constexpr std::time_t kNow = 1623767025;  // 2021-06-15 14:23:45 UTC

// Random instants in 1970..2038, with the two ends of the range well represented.
std::vector<std::time_t> random_instants(uint32_t seed, size_t n) {
  std::mt19937 gen(seed);
  std::uniform_int_distribution<int64_t> any(0, kLargest);
  std::uniform_int_distribution<int64_t> near_edge(0, 200000);
  std::vector<std::time_t> out;
  out.reserve(n + 4);
  for (const int64_t fixed : {int64_t{0}, int64_t{1}, kLargest - 1, kLargest})
    out.push_back(static_cast<std::time_t>(fixed));
  for (size_t i = 0; i < n; ++i) {
    switch (i % 8) {
      case 0:
        out.push_back(static_cast<std::time_t>(near_edge(gen)));
        break;
      case 1:
        out.push_back(static_cast<std::time_t>(kLargest - near_edge(gen)));
        break;
      default:
        out.push_back(static_cast<std::time_t>(any(gen)));
        break;
    }
  }
  return out;
}

std::string format(const char* fmt, const std::tm& tm) {
  char buf[128];
  const size_t n = std::strftime(buf, sizeof buf, fmt, &tm);
  return std::string(buf, n);
}

std::tm utc(std::time_t t) {
  std::tm tm{};
  gmtime_r(&t, &tm);
  return tm;
}

std::tm local(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

// What a successful parse landing on v returns: the failure value -1 is never a result.
int32_t as_result(int64_t v) {
  if (v < kSmallest || v > kLargest) return -1;
  return v == -1 ? 0 : static_cast<int32_t>(v);
}

constexpr const char* kZoneFormats[] = {
    "%Y-%m-%d %H:%M:%S utc", "%m/%d/%Y %H:%M:%S +0000", "%d %B %Y %H:%M:%S gmt",
    "%B %d, %Y %H:%M:%S z",  "%Y-%m-%d.%H:%M:%S+00:00",
};

constexpr const char* kZones[] = {kUtc, kNewYork, kStJohns, kKolkata, "CET-1CEST,M3.5.0,M10.5.0/3"};

TEST(RoundTrip, ZonedTextParsesBackInEveryLocalZone) {
  const std::vector<std::time_t> instants = random_instants(20210615, 2000);
  for (const char* zone : kZones) {
    ScopedTz tz(zone);
    for (const std::time_t t : instants) {
      const std::tm tm = utc(t);
      for (const char* fmt : kZoneFormats) {
        const std::string text = format(fmt, tm);
        ASSERT_EQ(morva_getdate_at(text.c_str(), kNow), as_result(t))
            << text << " in " << zone << " (" << fmt << ")";
      }
    }
  }
}

// A wall-clock text without a zone is read by the local rules; only within reach of a change
// of daylight saving is a local time missing or doubled, so an instant there is moved six
// hours away from the change before it is used.
bool near_dst_change(std::time_t t) { return local(t - 7200).tm_isdst != local(t + 7200).tm_isdst; }

TEST(RoundTrip, LocalWallClockTextParsesBack) {
  ScopedTz tz(kNewYork);
  for (std::time_t t : random_instants(1979, 3000)) {
    if (near_dst_change(t)) t += t > kLargest - 21600 ? -21600 : 21600;
    ASSERT_FALSE(near_dst_change(t)) << t;
    const std::tm tm = local(t);
    // A local date before 1970 (the first hours of the epoch in New York) is refused.
    const int32_t expected = tm.tm_year < 70 ? -1 : as_result(t);
    for (const char* fmt : {"%Y-%m-%d %H:%M:%S", "%m/%d/%Y %I:%M:%S %p", "%d %b %Y %H:%M:%S"}) {
      const std::string text = format(fmt, tm);
      ASSERT_EQ(morva_getdate_at(text.c_str(), kNow), expected) << text;
    }
  }
}

// The same in zones whose daylight time is not one hour ahead of standard time (Irish winter
// saves minus an hour, Lord Howe half an hour, Troll two hours), with "now" in summer and in
// winter: the offset that reads the wall time back comes from the zone's own offsets.
TEST(RoundTrip, LocalWallClockTextParsesBackWhateverTheDaylightSaving) {
  const std::time_t nows[] = {static_cast<std::time_t>(1736942400),   // 2025-01-15 12:00 UTC
                              static_cast<std::time_t>(1752580800)};  // 2025-07-15 12:00 UTC
  for (const char* zone : {kDublin, kLordHowe, kTroll, kNewYork, kStJohns, kKolkata}) {
    ScopedTz tz(zone);
    // A change of offset leaves at most two hours of wall times missing or doubled.
    const auto near_change = [](std::time_t t) {
      return local(t - std::time_t{3} * 3600).tm_gmtoff !=
             local(t + std::time_t{3} * 3600).tm_gmtoff;
    };
    for (std::time_t t : random_instants(2025, 3000)) {
      if (near_change(t)) t += t > kLargest - 43200 ? -43200 : 43200;
      ASSERT_FALSE(near_change(t)) << t;
      const std::tm tm = local(t);
      const int32_t expected = tm.tm_year < 70 ? -1 : as_result(t);
      const std::string text = format("%Y-%m-%d %H:%M:%S", tm);
      for (const std::time_t now : nows)
        ASSERT_EQ(morva_getdate_at(text.c_str(), now), expected)
            << text << " in " << zone << " at " << now;
    }
  }
}

// Readings that once came out an hour or half an hour off, each read as the wall time it names.
TEST(RoundTrip, WallTimesOfZonesWithUncommonDaylightSaving) {
  constexpr std::time_t kWinter = 1736942400;  // 2025-01-15 12:00 UTC
  constexpr std::time_t kSummer = 1752580800;  // 2025-07-15 12:00 UTC
  const struct {
    const char* zone;
    const char* text;
    std::time_t now;
    int64_t want;
  } cases[] = {
      {kDublin, "2025-01-15 10:00", kSummer, 1736935200},  // 10:00 GMT
      {kDublin, "2025-07-15 10:00", kWinter, 1752570000},  // 10:00 IST = 09:00 UTC
      {kDublin, "2025-01-15 10:00 6 months", kWinter, 1752570000},
      {kLordHowe, "2025-01-15 10:00", kSummer, 1736895600},  // 10:00 +11 = 23:00 UTC
      {kLordHowe, "2025-07-15 10:00", kWinter, 1752535800},  // 10:00 +10:30
      {kLordHowe, "2025-01-15 10:00 6 months", kSummer, 1752535800},
      {kTroll, "2025-07-15 10:00", kWinter, 1752566400},  // 10:00 +02 = 08:00 UTC
      {kTroll, "2025-01-15 10:00 1 week", kSummer, 1736935200 + 7 * 86400},
  };
  for (const auto& c : cases) {
    ScopedTz tz(c.zone);
    EXPECT_EQ(morva_getdate_at(c.text, c.now), c.want) << c.text << " in " << c.zone;
  }
}

TEST(RoundTrip, RelativeItemsMoveAZonedInstantExactly) {
  struct Shift {
    const char* suffix;
    int64_t seconds;
  };
  constexpr Shift kShifts[] = {
      {" 1 day", 86400},          {" 2 hours ago", -7200},   {" +90 minutes", 5400},
      {" 3 weeks ago", -1814400}, {" 59 seconds", 59},       {" tomorrow", 86400},
      {" yesterday", -86400},     {" 1 fortnight", 1209600},
  };
  for (const char* zone : {kUtc, kNewYork}) {
    ScopedTz tz(zone);
    for (const std::time_t t : random_instants(2038, 1000)) {
      const std::string base = format("%Y-%m-%d %H:%M:%S utc", utc(t));
      for (const Shift& s : kShifts) {
        const std::string text = base + s.suffix;
        ASSERT_EQ(morva_getdate_at(text.c_str(), kNow), as_result(int64_t{t} + s.seconds))
            << text << " in " << zone;
      }
    }
  }
}

}  // namespace
