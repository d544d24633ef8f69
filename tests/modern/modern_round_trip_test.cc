// SPDX-License-Identifier: MIT
// The property that joins morva_format and morva_parse: for seeded random instants over the
// whole range 0001..9999 and seeded random zones of the machine's zone database, the instant
// written as RFC 3339 with nanoseconds reads back as itself, in any zone; and its wall time
// written without a zone reads back in the zone it was written in, away from the days on which
// that zone changes its offset (where a wall time may occur twice).
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "civil_time.h"
#include "morva-time.h"
#include "zone_files.h"

namespace {

constexpr const char* kZoneDir = "/usr/share/zoneinfo";

// The names of the zone database's files, sorted so that a seed always picks the same ones.
// The posix/ and right/ trees repeat the others (right/ with leap seconds, which no text of
// seconds since the epoch counts).
std::vector<std::string> zone_names() {
  std::vector<std::string> names;
  for (std::string& n : zone_files(kZoneDir, {"posix", "right"})) {
    const std::string base = n.substr(n.rfind('/') + 1);
    if (base != "localtime" && base != "posixrules") names.push_back(std::move(n));
  }
  return names;
}

struct Zones {
  std::vector<const morva_zone*> handles;
  std::vector<std::string> names;
};

Zones load_zones() {
  std::vector<std::string> names = zone_names();
  std::sort(names.begin(), names.end());
  Zones z;
  for (const std::string& n : names) {
    // The registry refuses names it cannot read as zones; they are skipped.
    if (const morva_zone* h = morva_zone_get(n.c_str())) {
      z.handles.push_back(h);
      z.names.push_back(n);
    }
  }
  return z;
}

const int64_t kFirst = utc(1, 1, 1);
const int64_t kLast = utc(9999, 12, 31, 23, 59, 59);

// Whether the zone's offset is the same two days either side of t: then no change of the clock
// is near, and the wall time of t occurs once.
bool steady_offset(int64_t t, const morva_zone* zone) {
  char before[16];
  char after[16];
  const int64_t margin = int64_t{2} * 86400;
  if (t - margin < kFirst || t + margin > kLast) return false;
  if (morva_format(before, sizeof before, "%z", t - margin, 0, zone) == 0) return false;
  if (morva_format(after, sizeof after, "%z", t + margin, 0, zone) == 0) return false;
  return std::strcmp(before, after) == 0;
}

TEST(ModernRoundTrip, FormattedInstantsParseBackInEveryZone) {
  const Zones zones = load_zones();
  if (zones.handles.size() < 10) GTEST_SKIP() << "no zone database in " << kZoneDir;
  std::mt19937_64 random(20260304);  // NOLINT(cert-msc32-c,cert-msc51-cpp): reproducible on purpose
  std::uniform_int_distribution<int64_t> whole_range(kFirst, kLast);
  // Half the instants fall where zones change their clocks most, 1900..2100.
  std::uniform_int_distribution<int64_t> busy_years(utc(1900, 1, 1), utc(2100, 1, 1));
  std::uniform_int_distribution<int32_t> nanos(0, 999999999);
  std::uniform_int_distribution<std::size_t> pick(0, zones.handles.size() - 1);
  const morva_zone* utc_zone = morva_zone_get("UTC");

  constexpr int kInstants = 100000;
  long written = 0;
  long wall_checked = 0;
  for (int i = 0; i < kInstants; ++i) {
    const int64_t t = i % 2 == 0 ? whole_range(random) : busy_years(random);
    const int32_t ns = nanos(random);
    const std::size_t z = pick(random);
    const morva_zone* zone = zones.handles[z];
    const morva_zone* reader = zones.handles[pick(random)];
    char text[64];
    // The wall time of an instant near either end may lie outside the years 0001..9999.
    if (morva_format(text, sizeof text, "%Y-%m-%dT%H:%M:%S.%N%:z", t, ns, zone) == 0) continue;
    ++written;
    SCOPED_TRACE(std::string(text) + " written in " + zones.names[z]);
    morva_options o;
    morva_options_init(&o);
    o.has_now = 1;
    o.now_seconds = 0;
    o.zone = reader;
    morva_result r;
    ASSERT_EQ(morva_parse(text, &o, &r), 0) << text;
    ASSERT_EQ(r.seconds, t);
    ASSERT_EQ(r.nanoseconds, ns);
    // Through UTC too, as RFC 3339 writes it with Z.
    char in_utc[64];
    ASSERT_NE(morva_format(in_utc, sizeof in_utc, "%Y-%m-%dT%H:%M:%S.%NZ", t, ns, utc_zone), 0u);
    ASSERT_EQ(morva_parse(in_utc, &o, &r), 0) << in_utc;
    ASSERT_EQ(r.seconds, t);
    ASSERT_EQ(r.nanoseconds, ns);

    // The wall time alone, read in its own zone.
    if (!steady_offset(t, zone)) continue;
    char wall[64];
    ASSERT_NE(morva_format(wall, sizeof wall, "%Y-%m-%dT%H:%M:%S.%N", t, ns, zone), 0u);
    o.zone = zone;
    ASSERT_EQ(morva_parse(wall, &o, &r), 0) << wall;
    ASSERT_EQ(r.seconds, t) << wall;
    ASSERT_EQ(r.nanoseconds, ns);
    ++wall_checked;
  }
  std::printf("round trip: %zu zones, %ld instants written and read back, %ld wall times\n",
              zones.handles.size(), written, wall_checked);
  // Nearly every instant has a wall time inside the range, and nearly every wall time lies
  // away from a change of the clock: the checks above ran, not their skips.
  EXPECT_GT(written, kInstants * 95 / 100);
  EXPECT_GT(wall_checked, kInstants * 90 / 100);
}

}  // namespace
