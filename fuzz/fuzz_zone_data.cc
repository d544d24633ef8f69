// SPDX-License-Identifier: MIT
// Fuzz target for the zone loaders: the input is TZif data (first byte even) or a POSIX TZ
// text (first byte odd), followed by nothing else. Whatever loads is looked up at its
// transitions and leap seconds (one second either side), at the extremes of int64 and of the
// calendar, and at instants taken from the input, and every result is checked for
// consistency: broken-down fields in range, tm_zone inside the zone's characters, the offset
// the same as zone_offset_at's, and zone_resolve_local giving back every instant that reads as
// a wall time, each of its answers reading back as that wall time.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "civil/civil.h"
#include "fuzz_check.h"
#include "zone/zone.h"

namespace {

using morva::detail::Zone;

int64_t reading_seconds(const std::tm& tm) {
  return morva::detail::days_from_civil(int64_t{tm.tm_year} + 1900, tm.tm_mon + 1, tm.tm_mday) *
             86400 +
         int64_t{tm.tm_hour} * 3600 + int64_t{tm.tm_min} * 60 + tm.tm_sec;
}

void check_instant(const Zone& z, int64_t t) {
  std::tm tm{};
  const morva::detail::ZoneOffset o = morva::detail::zone_offset_at(z, t);
  morva::detail::zone_standard_offset_at(z, t);
  if (!morva::detail::zone_local_tm(z, t, &tm)) return;
  FUZZ_CHECK(tm.tm_sec >= 0 && tm.tm_sec <= 60 + static_cast<int>(z.leap_count));
  FUZZ_CHECK(tm.tm_min >= 0 && tm.tm_min <= 59);
  FUZZ_CHECK(tm.tm_hour >= 0 && tm.tm_hour <= 23);
  FUZZ_CHECK(tm.tm_mday >= 1 && tm.tm_mday <= 31);
  FUZZ_CHECK(tm.tm_mon >= 0 && tm.tm_mon <= 11);
  FUZZ_CHECK(tm.tm_wday >= 0 && tm.tm_wday <= 6);
  FUZZ_CHECK(tm.tm_yday >= 0 && tm.tm_yday <= 365);
  FUZZ_CHECK(tm.tm_gmtoff == o.offset);
  FUZZ_CHECK(tm.tm_isdst == (o.isdst ? 1 : 0));
  FUZZ_CHECK(tm.tm_zone >= z.chars && tm.tm_zone < z.chars + z.char_count);
  FUZZ_CHECK(std::memchr(tm.tm_zone, '\0',
                         static_cast<std::size_t>(z.chars + z.char_count - tm.tm_zone)) != nullptr);
  // An inserted leap second repeats the reading of the second before it (with tm_sec one more,
  // :60 in real data) and is never an answer of zone_resolve_local.
  for (uint32_t i = 0; i < z.leap_count; ++i)
    if (z.leaps[i].transition == t) return;
  if (tm.tm_sec >= 60) return;
  // The instant reads as this wall time, so resolving the wall time must find it.
  const int64_t wall = reading_seconds(tm);
  const morva::detail::LocalResolution r = morva::detail::zone_resolve_local(z, wall);
  FUZZ_CHECK(r.count >= 1);
  FUZZ_CHECK(r.instant[0] <= t && t <= r.instant[r.count - 1]);
  for (int i = 0; i < r.count; ++i) {
    std::tm back{};
    FUZZ_CHECK(morva::detail::zone_local_tm(z, r.instant[i], &back));
    FUZZ_CHECK(back.tm_sec < 60 && reading_seconds(back) == wall);
    FUZZ_CHECK(back.tm_gmtoff == r.offset[i]);
  }
  if (r.count == 2) FUZZ_CHECK(r.instant[0] < r.instant[1]);
}

void check_zone(const Zone& z, const uint8_t* data, std::size_t size) {
  std::vector<int64_t> instants = {INT64_MIN, INT64_MIN + 1, -1, 0, 1, INT64_MAX - 1, INT64_MAX};
  // The first and last seconds of the years that tm_year can hold.
  for (int64_t year : {int64_t{INT_MIN} + 1900, int64_t{INT_MAX} + 1900 + 1}) {
    const int64_t edge = morva::detail::days_from_civil(year, 1, 1) * 86400;
    for (int64_t d : {-90000, -1, 0, 1, 90000}) instants.push_back(edge + d);
  }
  const uint32_t transitions = z.transition_count < 64 ? z.transition_count : 64;
  for (uint32_t i = 0; i < transitions; ++i) {
    for (int64_t d : {-1, 0, 1}) {
      int64_t t = 0;
      if (!__builtin_add_overflow(z.transitions[i], d, &t)) instants.push_back(t);
    }
  }
  const uint32_t leaps = z.leap_count < 64 ? z.leap_count : 64;
  for (uint32_t i = 0; i < leaps; ++i) {
    for (int64_t d : {-1, 0, 1}) {
      int64_t t = 0;
      if (!__builtin_add_overflow(z.leaps[i].transition, d, &t)) instants.push_back(t);
    }
  }
  // A few instants from the input itself, and a reading resolved near each.
  for (std::size_t at = 0; at + 8 <= size && instants.size() < 200; at += 8) {
    uint64_t v = 0;
    std::memcpy(&v, data + at, 8);
    instants.push_back(static_cast<int64_t>(v));
    instants.push_back(static_cast<int64_t>(v) >> 28);  // within a few hundred years of 1970
  }
  for (int64_t t : instants) check_instant(z, t);
  for (std::size_t at = 0; at + 8 <= size && at < 64; at += 8) {
    uint64_t v = 0;
    std::memcpy(&v, data + at, 8);
    const morva::detail::LocalResolution r =
        morva::detail::zone_resolve_local(z, static_cast<int64_t>(v) >> 28);
    FUZZ_CHECK(r.count >= 0 && r.count <= 2);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const uint8_t* const body = data + 1;
  const std::size_t length = size - 1;
  morva::detail::ZonePtr zone;
  if ((data[0] & 1) == 0) {
    morva::detail::ZoneError error = morva::detail::ZoneError::kNone;
    zone = morva::detail::zone_from_tzif(body, length, &error);
    FUZZ_CHECK((zone != nullptr) == (error == morva::detail::ZoneError::kNone));
  } else {
    const std::string text(reinterpret_cast<const char*>(body), length);
    zone = morva::detail::zone_from_posix(text.c_str(), nullptr);
  }
  if (zone) check_zone(*zone, body, length);
  return 0;
}
