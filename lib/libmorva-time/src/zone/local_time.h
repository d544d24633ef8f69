// SPDX-License-Identifier: MIT
// The local conversions of one exported call: an instant to local broken-down time, and the
// standard-time offset of the zone around an instant, taken from the zone's own offsets. The
// zone is the one that TZ names, looked up at the call's first conversion and kept for the
// rest of the call: the library's own zone engine, or the platform's conversions for the TZ
// values that only the platform reads exactly.
#ifndef MORVA_TIME_LOCAL_TIME_H
#define MORVA_TIME_LOCAL_TIME_H

#include <cstdint>
#include <ctime>

#include "zone/platform_zone.h"
#include "zone/zone.h"

namespace morva::detail {

class LocalTime {
 public:
  // Local broken-down time of t; false when it cannot be converted (a year beyond tm_year).
  bool to_local(int64_t t, std::tm* out) const {
    if (!resolved_) resolve();
    if (zone_ != nullptr) [[likely]]
      return zone_local_tm(*zone_, t, out);
    return platform_local_tm(t, out);
  }

  // The UTC offset (seconds east) and daylight flag at t, as to_local gives them, without the
  // calendar; false when t cannot be converted.
  bool offset_at(int64_t t, int32_t* offset, bool* isdst) const {
    if (!resolved_) resolve();
    if (zone_ != nullptr) [[likely]] {
      const ZoneOffset o = zone_offset_at(*zone_, t);
      *offset = o.offset;
      *isdst = o.isdst;
      return true;
    }
    std::tm tm{};
    if (!platform_local_tm(t, &tm)) return false;
    *offset = static_cast<int32_t>(tm.tm_gmtoff);
    *isdst = tm.tm_isdst != 0;
    return true;
  }

  // The offset, in minutes west of UTC, of standard time in the zone around t, whose local
  // conversion is `at`: at's own offset outside daylight saving, else the offset of the
  // standard time before it. Daylight time need not be one hour ahead of it (Europe/Dublin
  // saves minus one hour in winter, Lord Howe half an hour, Troll two).
  int32_t standard_minutes_west(int64_t t, const std::tm& at) const;
  // The same from the offset and daylight flag at t.
  int32_t standard_minutes_west(int64_t t, int32_t offset, bool isdst) const;

  // The zone of the call (null: the platform converts).
  const Zone* zone() const {
    if (!resolved_) resolve();
    return zone_;
  }

 private:
  void resolve() const;

  mutable bool resolved_ = false;
  mutable const Zone* zone_ = nullptr;
};

// Minutes west of UTC of a local broken-down time's own offset, truncated toward zero.
inline int32_t minutes_west(const std::tm& local) {
  return static_cast<int32_t>(-local.tm_gmtoff / 60);
}

}  // namespace morva::detail

#endif  // MORVA_TIME_LOCAL_TIME_H
