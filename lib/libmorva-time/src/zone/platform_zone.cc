// SPDX-License-Identifier: MIT
// The C library's local zone: conversions through localtime_r, for the TZ values that only the
// platform reads.
#include "zone/platform_zone.h"

#include <cstdint>
#include <ctime>
#include <utility>

#include "civil/civil.h"

namespace morva::detail {

bool platform_local_tm(int64_t t, std::tm* out) {
  const auto tt = static_cast<std::time_t>(t);
  return localtime_r(&tt, out) != nullptr;
}

// On failure *offset is left untouched, so platform_resolve_local's preset zeros stand as the
// offsets.
bool platform_offset_at(int64_t t, int32_t* offset) {
  std::tm tm{};
  if (!platform_local_tm(t, &tm)) return false;
  *offset = static_cast<int32_t>(tm.tm_gmtoff);
  return true;
}

LocalResolution platform_resolve_local(int64_t wall) {
  LocalResolution r{};
  int32_t before = 0;
  int32_t after = 0;
  platform_offset_at(wall - kSecondsPerDay, &before);
  platform_offset_at(wall + kSecondsPerDay, &after);
  for (const int32_t o : {before, after}) {
    const int64_t t = wall - o;
    int32_t there = 0;
    if (!platform_offset_at(t, &there)) there = 0;
    // In a gap from -18000 to -14400, wall 2:30 tried with -18000 lands where -14400 is in force,
    // and the reverse, so neither passes and count stays 0.
    if (there != o) continue;
    // Away from a change both offsets are equal and give the same t, which must count once or it
    // would look like a fold.
    if (r.count == 1 && r.instant[0] == t) continue;
    r.instant[r.count] = t;
    r.offset[r.count] = o;
    ++r.count;
  }
  // Instants are returned earliest first, each offset moving with its instant.
  if (r.count == 2 && r.instant[0] > r.instant[1]) {
    std::swap(r.instant[0], r.instant[1]);
    std::swap(r.offset[0], r.offset[1]);
  }
  r.gap_offset_before = before;
  r.gap_offset_after = after;
  return r;
}

}  // namespace morva::detail
