// SPDX-License-Identifier: MIT
// The standard-time offset of the zone around an instant, from the zone's own offsets.
#include "local_time.h"

#include <cstdint>
#include <ctime>

namespace morva::detail {

int32_t LocalTime::standard_minutes_west(int64_t t, const std::tm& at) const {
  if (at.tm_isdst == 0) return minutes_west(at);
  // Daylight saving lasts months, not years: the standard time before it lies within a year
  // back. Half a year back finds it at once in most zones, north or south; else one probe a
  // month finds it, even in a zone that saves for one month only.
  constexpr int64_t kMonth = 30 * int64_t{86400};
  std::tm probe{};
  if (to_local(t - 6 * kMonth, &probe) && probe.tm_isdst == 0) return minutes_west(probe);
  for (int i = 1; i <= 13; ++i) {
    if (!to_local(t - i * kMonth, &probe)) break;
    if (probe.tm_isdst == 0) return minutes_west(probe);
  }
  // A zone that is always in daylight saving: take its daylight time as one hour ahead.
  return minutes_west(at) + 60;
}

}  // namespace morva::detail
