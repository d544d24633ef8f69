// SPDX-License-Identifier: MIT
// Fuzz target comparing the zone engine with glibc's localtime_r. The input picks what TZ
// holds: with the first byte even, one of the machine's zone files (bytes 1-2 choose it from
// the sorted list under /usr/share/zoneinfo); with it odd, a POSIX TZ text of byte 1's length
// (at most 64) that follows. The rest of the input gives instants, 8 bytes each, each tried as
// it is and scaled down to within a few centuries of 1970. Every std::tm field must agree,
// tm_zone's text included, and both must fail alike. TZ values the engine hands to the
// platform are skipped.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "fuzz_check.h"
#include "zone/tz_resolution.h"
#include "zone/zone.h"
#include "zone_files.h"

namespace {

std::vector<std::string> zone_names;

void compare(const morva::detail::Zone& zone, int64_t t) {
  std::tm expected{};
  std::tm actual{};
  const std::time_t tt = static_cast<std::time_t>(t);
  const bool platform_ok = localtime_r(&tt, &expected) != nullptr;
  const bool engine_ok = morva::detail::zone_local_tm(zone, t, &actual);
  if (platform_ok != engine_ok) {
    std::fprintf(stderr, "TZ=%s at %lld: platform %s, engine %s\n", std::getenv("TZ"),
                 static_cast<long long>(t), platform_ok ? "converts" : "fails",
                 engine_ok ? "converts" : "fails");
  }
  FUZZ_CHECK(platform_ok == engine_ok);
  if (!platform_ok) return;
  const bool same = expected.tm_sec == actual.tm_sec && expected.tm_min == actual.tm_min &&
                    expected.tm_hour == actual.tm_hour && expected.tm_mday == actual.tm_mday &&
                    expected.tm_mon == actual.tm_mon && expected.tm_year == actual.tm_year &&
                    expected.tm_wday == actual.tm_wday && expected.tm_yday == actual.tm_yday &&
                    expected.tm_isdst == actual.tm_isdst &&
                    expected.tm_gmtoff == actual.tm_gmtoff &&
                    std::strcmp(expected.tm_zone, actual.tm_zone) == 0;
  if (!same) {
    std::fprintf(stderr,
                 "TZ=%s at %lld: platform %d-%d-%d %d:%d:%d dst %d off %ld [%s], engine "
                 "%d-%d-%d %d:%d:%d dst %d off %ld [%s]\n",
                 std::getenv("TZ"), static_cast<long long>(t), expected.tm_year, expected.tm_mon,
                 expected.tm_mday, expected.tm_hour, expected.tm_min, expected.tm_sec,
                 expected.tm_isdst, expected.tm_gmtoff, expected.tm_zone, actual.tm_year,
                 actual.tm_mon, actual.tm_mday, actual.tm_hour, actual.tm_min, actual.tm_sec,
                 actual.tm_isdst, actual.tm_gmtoff, actual.tm_zone);
  }
  FUZZ_CHECK(same);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  unsetenv("TZDIR");
  zone_names = zone_files(morva::detail::kSystemZoneDirectory);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  std::string tz;
  std::size_t at = 0;
  if ((data[0] & 1) == 0) {
    if (zone_names.empty()) return 0;
    const std::size_t pick = (std::size_t{data[1]} << 8 | data[2]) % zone_names.size();
    tz = zone_names[pick];
    at = 3;
  } else {
    const std::size_t length = std::min<std::size_t>(data[1] % 65, size - 2);
    tz.assign(reinterpret_cast<const char*>(data + 2), length);
    // TZ cannot hold a NUL; a colon would make the text a file name.
    if (tz.find('\0') != std::string::npos || (!tz.empty() && tz[0] == ':')) return 0;
    // A text naming a file is not a rule; leave files to the other mode.
    if (tz.find('/') != std::string::npos || tz.empty()) return 0;
    at = 2 + length;
  }
  morva::detail::TzEnvironment env;
  env.tz = tz.c_str();
  morva::detail::TzZone loaded = morva::detail::tz_load(env);
  if (loaded.source == morva::detail::TzSource::kPlatform) return 0;
  FUZZ_CHECK(loaded.zone != nullptr);
  setenv("TZ", tz.c_str(), 1);
  tzset();
  for (; at + 8 <= size; at += 8) {
    uint64_t v = 0;
    std::memcpy(&v, data + at, 8);
    compare(*loaded.zone, static_cast<int64_t>(v));
    compare(*loaded.zone, static_cast<int64_t>(v) >> 28);
  }
  compare(*loaded.zone, 1700000000);
  return 0;
}
