// SPDX-License-Identifier: MIT
// Compares the zone engine with glibc's localtime_r, field by field (tm_zone's text included),
// for every zone file under the zone directory (the main tree, right/ and posix/), for a table
// of POSIX TZ texts and for the special values of TZ, at every transition and leap second
// (each one, one second and one hour either side), at the rule's changes up to 2100 and at
// seeded random instants inside and far beyond the 32-bit range, up to the limits of the year.
// It also checks zone_resolve_local against the platform: for a wall time, every instant that
// could read as it (the wall time minus any offset the zone has, less any leap correction) is
// converted by localtime_r, and the instants found must be exactly those the engine gives.
//
//   zone_vs_platform --sample   a deterministic sample of zones and instants (the test suite)
//   zone_vs_platform --full     every zone file and every instant described above
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "civil/civil.h"
#include "zone/posix_rule.h"
#include "zone/rule_table.h"
#include "zone/tz_resolution.h"
#include "zone/zone.h"
#include "zone_files.h"

namespace {

using morva::detail::Zone;

struct Options {
  bool full = false;
  std::string zone_directory = morva::detail::kSystemZoneDirectory;
  uint64_t seed = 20260225;
};

struct Totals {
  uint64_t zones = 0;
  uint64_t instants = 0;
  uint64_t resolutions = 0;
  uint64_t mismatches = 0;
  uint64_t platform = 0;
  uint64_t file_zones = 0;
  uint64_t file_zone_bytes = 0;
};

Totals totals;
int reported = 0;

void report(const std::string& what) {
  ++totals.mismatches;
  if (reported++ < 40) std::printf("MISMATCH %s\n", what.c_str());
}

std::string describe(const std::tm& tm) {
  char out[200];
  std::snprintf(out, sizeof out, "%d-%02d-%02d %02d:%02d:%02d wday %d yday %d dst %d off %ld [%s]",
                tm.tm_year, tm.tm_mon, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_wday,
                tm.tm_yday, tm.tm_isdst, tm.tm_gmtoff, tm.tm_zone ? tm.tm_zone : "(null)");
  return out;
}

bool same_tm(const std::tm& a, const std::tm& b) {
  return a.tm_sec == b.tm_sec && a.tm_min == b.tm_min && a.tm_hour == b.tm_hour &&
         a.tm_mday == b.tm_mday && a.tm_mon == b.tm_mon && a.tm_year == b.tm_year &&
         a.tm_wday == b.tm_wday && a.tm_yday == b.tm_yday && a.tm_isdst == b.tm_isdst &&
         a.tm_gmtoff == b.tm_gmtoff && a.tm_zone != nullptr && b.tm_zone != nullptr &&
         std::strcmp(a.tm_zone, b.tm_zone) == 0;
}

void set_tz(const char* tz) {
  if (tz == nullptr) {
    unsetenv("TZ");
  } else {
    setenv("TZ", tz, 1);
  }
  tzset();
}

const char* label(const char* tz) { return tz == nullptr ? "(unset)" : tz; }

void compare_instant(const Zone& zone, const char* tz, int64_t t) {
  ++totals.instants;
  std::tm expected{};
  std::tm actual{};
  const std::time_t tt = static_cast<std::time_t>(t);
  const bool platform_ok = localtime_r(&tt, &expected) != nullptr;
  const bool engine_ok = morva::detail::zone_local_tm(zone, t, &actual);
  if (platform_ok != engine_ok) {
    report(std::string(label(tz)) + " at " + std::to_string(t) + ": platform " +
           (platform_ok ? describe(expected) : "fails") + ", engine " +
           (engine_ok ? describe(actual) : "fails"));
    return;
  }
  if (!platform_ok) return;
  if (!same_tm(expected, actual)) {
    report(std::string(label(tz)) + " at " + std::to_string(t) + ": platform " +
           describe(expected) + ", engine " + describe(actual));
    return;
  }
  const morva::detail::ZoneOffset o = morva::detail::zone_offset_at(zone, t);
  if (o.offset != expected.tm_gmtoff || o.isdst != (expected.tm_isdst != 0))
    report(std::string(label(tz)) + " at " + std::to_string(t) + ": zone_offset_at disagrees");
}

// The seconds of a broken-down reading counted as if it were UTC.
int64_t reading_seconds(const std::tm& tm) {
  return morva::detail::days_from_civil(int64_t{tm.tm_year} + 1900, tm.tm_mon + 1, tm.tm_mday) *
             86400 +
         int64_t{tm.tm_hour} * 3600 + int64_t{tm.tm_min} * 60 + tm.tm_sec;
}

// Every shift (offset less correction) that the zone can apply.
std::vector<int64_t> possible_shifts(const Zone& z) {
  std::set<int64_t> offsets;
  for (uint32_t i = 0; i < z.type_count; ++i) offsets.insert(z.types[i].offset);
  if (z.posix_only || z.has_rule)
    for (const auto& h : z.rule.half) offsets.insert(h.offset);
  std::set<int64_t> corrections{0};
  for (uint32_t i = 0; i < z.leap_count; ++i) corrections.insert(z.leaps[i].correction);
  std::vector<int64_t> shifts;
  for (int64_t o : offsets)
    for (int64_t c : corrections) shifts.push_back(o - c);
  return shifts;
}

void compare_resolution(const Zone& zone, const char* tz, const std::vector<int64_t>& shifts,
                        int64_t local) {
  ++totals.resolutions;
  std::vector<int64_t> expected;
  for (int64_t s : shifts) {
    const std::time_t t = static_cast<std::time_t>(local - s);
    std::tm tm{};
    if (localtime_r(&t, &tm) == nullptr || tm.tm_sec >= 60) continue;
    if (reading_seconds(tm) == local) expected.push_back(local - s);
  }
  std::sort(expected.begin(), expected.end());
  expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
  const morva::detail::LocalResolution r = morva::detail::zone_resolve_local(zone, local);
  const std::string where = std::string(label(tz)) + " wall " + std::to_string(local);
  const int want = static_cast<int>(std::min<std::size_t>(expected.size(), 2));
  // The quick answer far from a change, where it gives one, is the platform's one instant.
  const morva::detail::SingleInstant one = morva::detail::zone_resolve_single(zone, local);
  if (one.ok) {
    std::tm tm{};
    const std::time_t t = static_cast<std::time_t>(one.instant);
    if (expected.size() != 1 || one.instant != expected.front() ||
        localtime_r(&t, &tm) == nullptr || tm.tm_gmtoff != one.offset)
      report(where + ": the single instant " + std::to_string(one.instant));
  }
  if (r.count != want) {
    report(where + ": " + std::to_string(r.count) + " instants, platform has " +
           std::to_string(expected.size()));
    return;
  }
  if (want >= 1 && r.instant[0] != expected.front())
    report(where + ": first instant " + std::to_string(r.instant[0]));
  if (want == 2 && r.instant[1] != expected.back())
    report(where + ": last instant " + std::to_string(r.instant[1]));
  for (int i = 0; i < r.count; ++i) {
    const std::time_t t = static_cast<std::time_t>(r.instant[i]);
    std::tm tm{};
    localtime_r(&t, &tm);
    if (tm.tm_gmtoff != r.offset[i]) report(where + ": offset of an instant");
  }
  if (r.count == 0 && r.gap_transition != INT64_MIN) {
    // The offsets either side of the gap are those the platform has there.
    const std::time_t before = static_cast<std::time_t>(r.gap_transition - 1);
    const std::time_t after = static_cast<std::time_t>(r.gap_transition);
    std::tm a{};
    std::tm b{};
    if (localtime_r(&before, &a) == nullptr || localtime_r(&after, &b) == nullptr ||
        a.tm_gmtoff != r.gap_offset_before || b.tm_gmtoff != r.gap_offset_after ||
        reading_seconds(a) >= local || reading_seconds(b) <= local)
      report(where + ": gap described wrongly");
  }
}

// The instant of a UTC date, for choosing instants.
int64_t utc_instant(int64_t year, int month, int day) {
  return morva::detail::days_from_civil(year, month, day) * 86400;
}

std::vector<int64_t> instants_for(const Zone& z, const Options& o, std::mt19937_64& rng) {
  std::vector<int64_t> out;
  auto around = [&](int64_t t) {
    for (int64_t d : {-3600, -1, 0, 1, 3600}) {
      int64_t v = 0;
      if (!__builtin_add_overflow(t, d, &v)) out.push_back(v);
    }
  };
  for (uint32_t i = 0; i < z.transition_count; ++i) around(z.transitions[i]);
  for (uint32_t i = 0; i < z.leap_count; ++i) around(z.leaps[i].transition);
  if (z.posix_only || z.has_rule) {
    // The rule's changes from 1960 (years before 1970 count as 1970) to 2100.
    for (int32_t y = 1960; y <= 2100; ++y)
      for (const auto& h : z.rule.half) around(morva::detail::posix_change(h, y));
  }
  // Either side of where the zone's timeline stops deciding alone and the rule is evaluated
  // at each instant, and the years that straddle the end of the rule's table.
  around(z.fast_first);
  around(z.fast_last);
  for (int64_t year : {morva::detail::kRuleTableFirstYear, morva::detail::kRuleTableLastYear + 1})
    for (int64_t d = -2 * int64_t{86400}; d <= 2 * int64_t{86400}; d += 21600)
      around(utc_instant(year, 1, 1) + d);
  const int random = o.full ? 20000 : 1000;
  const int late = o.full ? 5000 : 100;
  const int far = o.full ? 2000 : 100;
  std::uniform_int_distribution<int64_t> in32(INT32_MIN, INT32_MAX);
  for (int i = 0; i < random; ++i) out.push_back(in32(rng));
  std::uniform_int_distribution<int64_t> late_range(utc_instant(2038, 1, 1),
                                                    utc_instant(2101, 1, 1));
  for (int i = 0; i < late; ++i) out.push_back(late_range(rng));
  std::uniform_int_distribution<int64_t> table_end(utc_instant(2190, 1, 1),
                                                   utc_instant(2300, 1, 1));
  for (int i = 0; i < late; ++i) out.push_back(table_end(rng));
  // Before 1900 and after 2100, up to about a million years, then anywhere in int64.
  std::uniform_int_distribution<int64_t> million(utc_instant(-1000000, 1, 1),
                                                 utc_instant(1000000, 1, 1));
  std::uniform_int_distribution<int64_t> any(INT64_MIN, INT64_MAX);
  for (int i = 0; i < far; ++i) {
    out.push_back(million(rng));
    out.push_back(any(rng));
  }
  // The limits of tm_year: the first and last days of the years that fit, a day either side.
  const int64_t top = utc_instant(int64_t{INT_MAX} + 1900 + 1, 1, 1);
  const int64_t bottom = utc_instant(int64_t{INT_MIN} + 1900, 1, 1);
  for (int64_t edge : {top, bottom}) {
    for (int64_t d = -2 * int64_t{86400}; d <= 2 * int64_t{86400}; d += 3600) around(edge + d);
  }
  for (int64_t t : {INT64_MIN, INT64_MIN + 1, INT64_MAX - 1, INT64_MAX, int64_t{0}})
    out.push_back(t);
  return out;
}

void check_zone(const char* tz, const Zone& zone, const Options& o, uint64_t salt) {
  ++totals.zones;
  std::mt19937_64 rng(o.seed ^ (salt * 0x9E3779B97F4A7C15u));
  for (int64_t t : instants_for(zone, o, rng)) compare_instant(zone, tz, t);
  const std::vector<int64_t> shifts = possible_shifts(zone);
  // Wall times at the transitions (where gaps and folds are), read by the platform on either
  // side of each, and at random.
  std::vector<int64_t> walls;
  for (uint32_t i = 0; i < zone.transition_count; ++i) {
    const int64_t t = zone.transitions[i];
    if (t < INT32_MIN || t > INT64_C(4102444800)) continue;
    const std::time_t before = static_cast<std::time_t>(t - 1);
    const std::time_t at = static_cast<std::time_t>(t);
    std::tm a{};
    std::tm b{};
    if (localtime_r(&before, &a) == nullptr || localtime_r(&at, &b) == nullptr) continue;
    for (int64_t reading : {reading_seconds(a), reading_seconds(b)})
      for (int64_t d : {-1800, -1, 0, 1, 2, 1800}) walls.push_back(reading + d);
  }
  std::uniform_int_distribution<int64_t> range(utc_instant(1800, 1, 1), utc_instant(2300, 1, 1));
  const int random = o.full ? 300 : 40;
  for (int i = 0; i < random; ++i) walls.push_back(range(rng));
  // The rule's changes in the last years of its table and the first after it, and the edges
  // of the fast range, where the lookup leaves the table.
  if (zone.posix_only || zone.has_rule) {
    for (int32_t y = static_cast<int32_t>(morva::detail::kRuleTableLastYear) - 1;
         y <= morva::detail::kRuleTableLastYear + 2; ++y) {
      for (const auto& h : zone.rule.half) {
        const int64_t c = morva::detail::posix_change(h, y);
        for (int64_t d : {-7200, -3600, -1, 0, 1, 3600, 7200}) walls.push_back(c + d);
      }
    }
  }
  for (int64_t edge : {zone.fast_first, zone.fast_last}) {
    if (edge < utc_instant(-100000, 1, 1) || edge > utc_instant(100000, 1, 1)) continue;
    for (int64_t d = -90000; d <= 90000; d += 1800) walls.push_back(edge + d);
  }
  // In sample mode only a slice of the transitions' wall times.
  const std::size_t step = o.full ? 1 : std::max<std::size_t>(1, walls.size() / 200);
  for (std::size_t i = 0; i < walls.size(); i += step)
    compare_resolution(zone, tz, shifts, walls[i]);
}

// Loads what glibc would use for this TZ value, and compares when the engine takes it.
// expect_platform: the engine must hand this value back to the platform.
void check_tz(const char* tz, const Options& o, uint64_t salt, bool expect_platform = false) {
  set_tz(tz);
  morva::detail::TzEnvironment env;
  env.tz = tz;
  env.tzdir = nullptr;
  env.zone_directory = o.zone_directory.c_str();
  morva::detail::TzZone r = morva::detail::tz_load(env);
  if (r.source == morva::detail::TzSource::kPlatform) {
    ++totals.platform;
    if (!expect_platform)
      report(std::string(label(tz)) + ": handed to the platform (" +
             morva::detail::zone_error_name(r.file_error) + ")");
    return;
  }
  if (expect_platform) {
    report(std::string(label(tz)) + ": taken, but the platform was expected");
    return;
  }
  if (r.source == morva::detail::TzSource::kFile) {
    ++totals.file_zones;
    totals.file_zone_bytes += r.zone->bytes;
  }
  check_zone(tz, *r.zone, o, salt);
}

// POSIX TZ texts: with and without rules, quoted names, J, n and M rules, the rule times glibc
// accepts, extreme offsets and the lenient readings of broken texts. true: the engine must
// hand the text to the platform.
struct PosixCase {
  const char* text;
  bool platform;
};
constexpr PosixCase kPosixCases[] = {
    {"UTC0", false},
    {"EST5", false},
    {"IST-5:30", false},
    {"NPT-5:45", false},
    {"<+0330>-3:30", false},
    {"<-03>3", false},
    {"<+1245>-12:45<+1345>,M9.5.0/2:45,M4.1.0/3:45", false},
    {"EST5EDT,M3.2.0,M11.1.0", false},
    {"PST8PDT,M3.2.0/2:00:00,M11.1.0/2:00:00", false},
    {"CET-1CEST,M3.5.0,M10.5.0/3", false},
    {"NZST-12NZDT,M9.5.0,M4.1.0/3", false},
    {"AEST-10AEDT,M10.1.0,M4.1.0/3", false},
    {"<+1030>-10:30<+11>-11,M10.1.0,M4.1.0", false},
    {"IST-1GMT0,M10.5.0,M3.5.0/1", false},
    {"<-02>2<-01>,M3.5.0/-1,M10.5.0/0", false},
    {"WART4WARST,J1/0,J365/25", false},
    {"EST5EDT,J60,J300", false},
    {"EST5EDT,59,300", false},
    {"EST5EDT,0/0,365/0", false},
    {"EST5EDT,M3.2.0/167,M11.1.0/-167", false},
    {"EST5EDT,M3.2.0/200,M11.1.0", false},
    {"EST5EDT,M3.2.0/-2:99:99,M11.1.0/99", false},
    {"AAA-13BBB,M10.1.0,M3.1.0", false},
    {"AAA24BBB,M3.5.0,M10.5.0", false},
    {"AAA-24BBB-24:59:59,M3.5.0,M10.5.0", false},
    {"AAA99999BBB,M3.5.0,M10.5.0", false},
    {"AAA+-5", false},
    {"AAA5:99:99", false},
    {"AAA5:", false},
    {"EST5EDT4,M3.2.0,M11.1.0", false},
    {"EST5EDT+,M3.2.0,M11.1.0", false},
    {"EST5EDT,M3.2.0", false},
    {"EST5EDT,M3.2.0/x,M11.1.0", false},
    {"EST5EDT,M3.2.0,M11.1.0 ", false},
    {"EST5EDT,M 3. 2. 0,M11.1.0", false},
    {"EST5EDT,M-65533.2.0,M11.1.0", false},
    {"EST5EDT,M3.9.0,M11.1.0", false},
    {"EST5EDT,M3.2.9,M11.1.0", false},
    {"EST5EDT,M3.0.0,M11.1.0", false},
    {"EST5EDT,J0,J300", false},
    {"EST5EDT,400,300", false},
    {"EST5EDTM3.2.0,M11.1.0", false},
    {"EST5/", false},
    {"EST5E", false},
    {"EST5,M3.2.0", false},
    {"EST", false},
    {"ES", false},
    {"<AB>5", false},
    {"<ABC", false},
    {"12", false},
    {"+5", false},
    {"Nowhere/Zone", false},
    {"ABC5DEF", true},
    {"ABC5DEF4", true},
    {"ABC5DEF,", true},
    {"EST5EDT,M13.1.0,M11.1.0", true},
    {"EST5EDT,M3.2.0,M0.1.0", true},
};

const char* const kSpecialValues[] = {"",
                                      ":",
                                      ":UTC",
                                      "UTC",
                                      "Europe/Berlin",
                                      ":Europe/Berlin",
                                      "/usr/share/zoneinfo/Europe/Berlin",
                                      "Nowhere/Zone",
                                      "../zoneinfo/Europe/Berlin",
                                      "Europe",
                                      "zone.tab",
                                      "/etc/localtime",
                                      "right/UTC",
                                      "::UTC"};

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--full") == 0) {
      o.full = true;
    } else if (std::strcmp(argv[i], "--sample") == 0) {
      o.full = false;
    } else if (std::strncmp(argv[i], "--zone-directory=", 17) == 0) {
      o.zone_directory = argv[i] + 17;
    } else {
      std::fprintf(stderr, "usage: %s [--sample|--full] [--zone-directory=DIR]\n", argv[0]);
      return 2;
    }
  }
  unsetenv("TZDIR");
  const std::vector<std::string> files = zone_files(o.zone_directory);
  if (files.empty()) {
    std::fprintf(stderr, "no zone files under %s\n", o.zone_directory.c_str());
    return 2;
  }
  // The sample: zones whose rules are unusual, and an even spread of the rest.
  const std::set<std::string> always = {
      "Europe/Berlin",           "America/New_York",   "Europe/Dublin",       "Australia/Lord_Howe",
      "Antarctica/Troll",        "Pacific/Apia",       "Asia/Kolkata",        "America/St_Johns",
      "Africa/Casablanca",       "Pacific/Kiritimati", "right/Europe/Berlin", "right/UTC",
      "posix/America/Sao_Paulo", "Asia/Tehran",        "America/Santiago"};
  uint64_t salt = 0;
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (!o.full && i % 8 != 0 && always.count(files[i]) == 0) continue;
    check_tz(files[i].c_str(), o, ++salt);
  }
  for (const PosixCase& c : kPosixCases) check_tz(c.text, o, ++salt, c.platform);
  check_tz(nullptr, o, ++salt);
  for (const char* tz : kSpecialValues) check_tz(tz, o, ++salt);
  std::printf(
      "%s: %llu zones, %llu instants and %llu wall times compared, %llu handed to the "
      "platform as expected, %llu mismatches\n",
      o.full ? "full" : "sample", static_cast<unsigned long long>(totals.zones),
      static_cast<unsigned long long>(totals.instants),
      static_cast<unsigned long long>(totals.resolutions),
      static_cast<unsigned long long>(totals.platform),
      static_cast<unsigned long long>(totals.mismatches));
  if (totals.file_zones > 0)
    std::printf("zone files loaded: %llu, %llu bytes each on average\n",
                static_cast<unsigned long long>(totals.file_zones),
                static_cast<unsigned long long>(totals.file_zone_bytes / totals.file_zones));
  return totals.mismatches == 0 ? 0 : 1;
}
