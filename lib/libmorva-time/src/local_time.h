// SPDX-License-Identifier: MIT
// The local conversions of one exported call: an instant to local broken-down time, and the
// standard-time offset of the zone around an instant, taken from the zone's own offsets.
#ifndef MORVA_TIME_LOCAL_TIME_H
#define MORVA_TIME_LOCAL_TIME_H

#include <cstdint>
#include <ctime>

#include "local_time_cache.h"

namespace morva::detail {

class LocalTime {
 public:
  explicit LocalTime(LocalTimeCache& cache) : cache_(&cache) {}

  // Local broken-down time of t; false when the platform cannot convert it.
  bool to_local(int64_t t, std::tm* out) const { return local_tm(*cache_, t, out); }

  // The offset, in minutes west of UTC, of standard time in the zone around t, whose local
  // conversion is `at`: at's own offset outside daylight saving, else the offset of the
  // standard time before it. Daylight time need not be one hour ahead of it (Europe/Dublin
  // saves minus one hour in winter, Lord Howe half an hour, Troll two).
  int32_t standard_minutes_west(int64_t t, const std::tm& at) const;

 private:
  LocalTimeCache* cache_;
};

// Minutes west of UTC of a local broken-down time's own offset, truncated toward zero.
inline int32_t minutes_west(const std::tm& local) {
  return static_cast<int32_t>(-local.tm_gmtoff / 60);
}

}  // namespace morva::detail

#endif  // MORVA_TIME_LOCAL_TIME_H
