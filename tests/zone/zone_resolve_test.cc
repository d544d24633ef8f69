// SPDX-License-Identifier: MIT
// Wall times to instants (gaps, folds, leap seconds) and the standard offset around an instant,
// in POSIX zones worked out by hand and in zones of the zone database whose daylight time is
// not one hour ahead.
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "tzif_bytes.h"
#include "zone/zone.h"

namespace {

using morva::detail::LocalResolution;
using morva::detail::ZonePtr;

ZonePtr posix(const char* text) { return morva::detail::zone_from_posix(text, nullptr); }

ZonePtr system_zone(const std::string& name) {
  return morva::detail::zone_from_file(("/usr/share/zoneinfo/" + name).c_str(), nullptr);
}

constexpr const char* kNewYork = "EST5EDT,M3.2.0,M11.1.0";

TEST(ZoneResolve, GapFoldAndOrdinaryTime) {
  const ZonePtr z = posix(kNewYork);
  ASSERT_TRUE(z);
  // 2024-03-10 02:30 never happened: the clock went from 01:59:59 EST to 03:00 EDT.
  LocalResolution r = morva::detail::zone_resolve_local(*z, 1710037800);
  EXPECT_EQ(r.count, 0);
  EXPECT_EQ(r.gap_offset_before, -18000);
  EXPECT_EQ(r.gap_offset_after, -14400);
  EXPECT_EQ(r.gap_transition, 1710054000);
  // 2024-11-03 01:30 happened twice: at 05:30 UTC (EDT) and at 06:30 UTC (EST).
  r = morva::detail::zone_resolve_local(*z, 1730597400);
  ASSERT_EQ(r.count, 2);
  EXPECT_EQ(r.instant[0], 1730611800);
  EXPECT_EQ(r.offset[0], -14400);
  EXPECT_EQ(r.instant[1], 1730615400);
  EXPECT_EQ(r.offset[1], -18000);
  // 2024-07-01 12:00 EDT is 16:00 UTC.
  r = morva::detail::zone_resolve_local(*z, 1719835200);
  ASSERT_EQ(r.count, 1);
  EXPECT_EQ(r.instant[0], 1719849600);
  EXPECT_EQ(r.offset[0], -14400);
}

TEST(ZoneResolve, HalfHourFoldOnLordHowe) {
  const ZonePtr z = system_zone("Australia/Lord_Howe");
  ASSERT_TRUE(z);
  // 2024-04-07 01:45 local: once at +11 (14:45 UTC the day before), once at +10:30.
  const LocalResolution r = morva::detail::zone_resolve_local(*z, 1712454300);
  ASSERT_EQ(r.count, 2);
  EXPECT_EQ(r.instant[0], 1712414700);
  EXPECT_EQ(r.offset[0], 39600);
  EXPECT_EQ(r.instant[1], 1712416500);
  EXPECT_EQ(r.offset[1], 37800);
}

TEST(ZoneResolve, TheInsertedLeapSecondIsNotAnAnswer) {
  const ZonePtr z = system_zone("right/UTC");
  ASSERT_TRUE(z);
  // 2016-12-31 23:59:59 UTC comes 26 inserted seconds late; the second after it reads :60.
  LocalResolution r = morva::detail::zone_resolve_local(*z, 1483228799);
  ASSERT_EQ(r.count, 1);
  EXPECT_EQ(r.instant[0], 1483228799 + 26);
  r = morva::detail::zone_resolve_local(*z, 1483228800);
  ASSERT_EQ(r.count, 1);
  EXPECT_EQ(r.instant[0], 1483228800 + 27);
}

// The quick answer far from every change of the offset: the instant and offset of Python's
// zoneinfo for the wall times it gives, none near a change (where zone_resolve_local decides),
// in a gap or a fold, or in a zone with leap seconds.
TEST(ZoneResolve, TheSingleInstantFarFromAChange) {
  struct Case {
    const char* zone;
    int64_t wall;
    bool found;
    int64_t instant;
    int32_t offset;
  };
  constexpr Case kCases[] = {
      {"America/New_York", 1719835200, true, 1719849600, -14400},    // 2024-07-01 12:00 EDT
      {"Australia/Lord_Howe", 1705320000, true, 1705280400, 39600},  // 2024-01-15 12:00 +11
      {"Asia/Kathmandu", 1717200000, true, 1717179300, 20700},       // +05:45
      {"Africa/Casablanca", 1704879000, true, 1704875400, 3600},     // 2024-01-10 09:30 +01
      {"Europe/Dublin", 1704879000, true, 1704879000, 0},            // winter: GMT
      {"UTC", -62135596800, true, -62135596800, 0},                  // 0001-01-01 00:00
      {"America/New_York", 1710037800, false, 0, 0},                 // 2024-03-10 02:30, in the gap
      // 01:00 EST is 06:00 UTC, more than the largest offset before the change at 07:00 UTC.
      {"America/New_York", 1710032400, true, 1710050400, -18000},
      {"America/New_York", 1710043200, false, 0, 0},     // 04:00 EDT, just after the gap
      {"America/New_York", 1730597400, false, 0, 0},     // 2024-11-03 01:30, in the fold
      {"Australia/Lord_Howe", 1712454300, false, 0, 0},  // 2024-04-07 01:45, a half-hour fold
      {"right/UTC", 1704879000, false, 0, 0},            // leap seconds
  };
  for (const Case& c : kCases) {
    const ZonePtr z = system_zone(c.zone);
    ASSERT_TRUE(z) << c.zone;
    const morva::detail::SingleInstant one = morva::detail::zone_resolve_single(*z, c.wall);
    EXPECT_EQ(one.ok, c.found) << c.zone << " " << c.wall;
    if (!one.ok || !c.found) continue;
    EXPECT_EQ(one.instant, c.instant) << c.zone << " " << c.wall;
    EXPECT_EQ(one.offset, c.offset) << c.zone << " " << c.wall;
    // The general answer agrees.
    const LocalResolution r = morva::detail::zone_resolve_local(*z, c.wall);
    EXPECT_EQ(r.count, 1) << c.zone;
    EXPECT_EQ(r.instant[0], one.instant) << c.zone;
  }
}

TEST(ZoneResolve, StandardOffsetAroundAnInstant) {
  struct Case {
    const char* zone;  // a file of the zone database, or a POSIX text when it has a digit
    int64_t instant;
    int32_t standard;
  };
  const Case cases[] = {
      {kNewYork, 1719792000, -18000},              // July: EDT, standard EST
      {kNewYork, 1705276800, -18000},              // January: EST itself
      {"America/New_York", -617760000, -18000},    // 1950-06-01, before the footer
      {"Europe/Dublin", 1705276800, 3600},         // January: GMT is the daylight type
      {"Europe/Dublin", 1719792000, 3600},         // July: IST is standard time
      {"Europe/Dublin", 1500000000, 3600},         // 2017, among the transitions
      {"Australia/Lord_Howe", 1705276800, 37800},  // January: +11 daylight, +10:30
      {"Antarctica/Troll", 1719792000, 0},         // July: +02 daylight, +00 standard
      {"Antarctica/Troll", 1500000000, 0},
  };
  for (const Case& c : cases) {
    const std::string name = c.zone;
    const ZonePtr z =
        name.find_first_of("0123456789") != std::string::npos ? posix(c.zone) : system_zone(name);
    ASSERT_TRUE(z) << c.zone;
    EXPECT_EQ(morva::detail::zone_standard_offset_at(*z, c.instant), c.standard)
        << c.zone << " at " << c.instant;
  }
}

TEST(ZoneResolve, StandardOffsetWithoutAnEarlierStandardType) {
  // Daylight time first, standard time from 1000 on: before it the later one counts.
  TzifSpec s;
  s.types = {{7200, 1, 0}, {3600, 0, 4}, {9000, 1, 0}};
  s.chars = std::string("DST\0STD\0", 8);
  s.transitions = {0, 1000, 2000};
  s.transition_types = {0, 1, 2};
  s.footer = "";
  std::string bytes = tzif_bytes(s);
  ZonePtr z = morva::detail::zone_from_tzif(reinterpret_cast<const unsigned char*>(bytes.data()),
                                            bytes.size(), nullptr);
  ASSERT_TRUE(z);
  EXPECT_EQ(morva::detail::zone_standard_offset_at(*z, 500), 3600);
  EXPECT_EQ(morva::detail::zone_standard_offset_at(*z, 1500), 3600);
  EXPECT_EQ(morva::detail::zone_standard_offset_at(*z, 2500), 3600);
  // No standard type at all: an hour less than the daylight offset.
  s.types = {{7200, 1, 0}};
  s.transitions = {0};
  s.transition_types = {0};
  bytes = tzif_bytes(s);
  z = morva::detail::zone_from_tzif(reinterpret_cast<const unsigned char*>(bytes.data()),
                                    bytes.size(), nullptr);
  ASSERT_TRUE(z);
  EXPECT_EQ(morva::detail::zone_standard_offset_at(*z, 500), 3600);
}

}  // namespace
