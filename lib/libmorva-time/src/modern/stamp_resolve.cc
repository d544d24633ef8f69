// SPDX-License-Identifier: MIT
// The resolution of the fast readers' timestamps: one count of days, one subtraction or one
// lookup in the zone, and the checks that the general resolver makes, in the same order of
// precedence; whatever the general resolver would answer in another way is handed to it.
#include "modern/stamp_resolve.h"

#include <cstdint>

#include "civil/civil.h"
#include "modern/zone_agreement.h"
#include "zone/zone.h"

namespace morva::detail {

namespace {

// The instants of the years 0001..9999.
constexpr int64_t kFirstInstant = days_from_civil(1, 1, 1) * kSecondsPerDay;
constexpr int64_t kLastInstant = days_from_civil(10000, 1, 1) * kSecondsPerDay - 1;

constexpr int32_t kMonthLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// The offset of the zone the text is read in at t; false for the platform's zone.
bool reading_offset(const ModernOptions& o, int64_t t, int32_t* offset) {
  if (o.platform_local) return false;
  *offset = o.zone != nullptr ? zone_offset_at(*o.zone, t).offset : 0;
  return true;
}

}  // namespace

bool resolve_stamp(const ModernFields& f, const ModernOptions& o, ModernInstant* out) {
  out->warnings = 0;
  if (f.have_epoch) {
    if (f.epoch_seconds < kFirstInstant || f.epoch_seconds > kLastInstant) return false;
    out->seconds = f.epoch_seconds;
    out->nanos = f.epoch_nanos;
    return reading_offset(o, f.epoch_seconds, &out->utc_offset);
  }
  const int64_t y = f.year;
  const int32_t m = f.month;
  const int32_t d = f.day;
  if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || f.hour > 23 || f.minute > 59 ||
      f.second > 60)
    return false;
  if (d > kMonthLengths[m - 1] + (m == 2 && is_leap_year(y) ? 1 : 0)) return false;
  // Days from 1970-01-01, the year starting in March so that the leap day ends it; every
  // quantity is positive for the years 0001..9999.
  const auto ym = static_cast<uint32_t>(y) - (m <= 2 ? 1u : 0u);
  const uint32_t era = ym / 400;
  const uint32_t yoe = ym - era * 400;
  const uint32_t doy =
      (153 * static_cast<uint32_t>(m > 2 ? m - 3 : m + 9) + 2) / 5 + static_cast<uint32_t>(d) - 1;
  int64_t days = int64_t{era} * 146097 + (yoe * 365 + yoe / 4 - yoe / 100 + doy) - 719468;
  // A weekday written beside a date that falls on another: the date wins, and the reading
  // warns. 1970-01-01 was a Thursday.
  if (f.have_weekday && floor_mod(days + 4, 7) != f.weekday) out->warnings |= kWarnWeekdayMismatch;
  if (f.end_of_day) {
    if (y == 9999 && m == 12 && d == 31) return false;  // the day after lies past the range
    days += 1;
  }
  const int64_t wall =
      days * kSecondsPerDay + int64_t{f.hour} * 3600 + int64_t{f.minute} * 60 + f.second;
  int64_t instant = 0;
  int32_t offset = 0;
  // An offset that must agree with a zone or an abbreviation, or whose minutes may be a local
  // mean time's cut short, is checked by the general resolver.
  if (stamp_zone(f)) return false;
  if (f.zone_kind == ZoneGiven::kOffset) {
    offset = f.zone_offset;
    instant = wall - offset;
  } else if (f.zone_kind != ZoneGiven::kNone || o.platform_local) {
    return false;
  } else if (o.zone == nullptr) {
    instant = wall;
  } else {
    // One instant reads this wall time; a gap or a fold is the general resolver's, with the
    // choice of the options. Leap seconds move the offsets that the zone reports.
    if (o.zone->leap_count != 0) return false;
    const LocalResolution r = zone_resolve_local(*o.zone, wall);
    if (r.count != 1) return false;
    instant = r.instant[0];
    offset = r.offset[0];
  }
  if (instant < kFirstInstant || instant > kLastInstant) return false;
  out->seconds = instant;
  out->nanos = f.nanos;
  out->utc_offset = offset;
  return true;
}

}  // namespace morva::detail
