// SPDX-License-Identifier: MIT
// The zone of one exported call, and the standard-time offset of the zone around an instant.
#include "zone/local_time.h"

#include <cstdint>
#include <ctime>

#include "zone/local_zone.h"

namespace morva::detail {

void LocalTime::resolve() const {
  // The clock second paces the checks of the system zone file when TZ is unset; the "now" of a
  // parse may be any instant, so it is not the one to use.
  zone_ = local_zone();
  // The platform looks the zone up once per call, before the call's first conversion.
  if (zone_ == nullptr) tzset();
  resolved_ = true;
}

int32_t LocalTime::standard_minutes_west(int64_t t, const std::tm& at) const {
  return standard_minutes_west(t, static_cast<int32_t>(at.tm_gmtoff), at.tm_isdst != 0);
}

int32_t LocalTime::standard_minutes_west(int64_t t, int32_t offset, bool isdst) const {
  if (!isdst) return -offset / 60;
  if (zone() != nullptr) return static_cast<int32_t>(-zone_standard_offset_at(*zone_, t) / 60);
  // The platform's zone: daylight saving lasts months, not years, so the standard time before
  // it lies within a year back. Half a year back finds it at once in most zones, north or
  // south; else one probe a month finds it, even in a zone that saves for one month only.
  constexpr int64_t kMonth = 30 * int64_t{86400};
  std::tm probe{};
  if (to_local(t - 6 * kMonth, &probe) && probe.tm_isdst == 0) return minutes_west(probe);
  for (int i = 1; i <= 13; ++i) {
    if (!to_local(t - i * kMonth, &probe)) break;
    if (probe.tm_isdst == 0) return minutes_west(probe);
  }
  // A zone that is always in daylight saving: take its daylight time as one hour ahead.
  return -offset / 60 + 60;
}

}  // namespace morva::detail
