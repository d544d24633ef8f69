// SPDX-License-Identifier: MIT
// The resolution of the fast readers' timestamps: one count of days, one subtraction or one
// lookup in the zone, and the checks that the general resolver makes; whatever the general
// resolver would answer in another way, or refuse, is handed to it.
#include "modern/stamp_resolve.h"

#include <cstdint>
#include <ctime>

#include "civil/civil.h"
#include "modern/iso_stamp.h"
#include "modern/result_zone.h"
#include "modern/stamp_bytes.h"
#include "modern/zone_agreement.h"
#include "modern/zone_record.h"
#include "zone/local_zone.h"
#include "zone/zone.h"

namespace morva::detail {

namespace {

// The instants of the years 0001..9999.
constexpr int64_t kFirstInstant = days_from_civil(1, 1, 1) * kSecondsPerDay;
constexpr int64_t kLastInstant = days_from_civil(10000, 1, 1) * kSecondsPerDay - 1;

// The zone of the reading, looked up now if it was left for later; false for the platform's.
bool reading_zone(StampReading* r) {
  if (r->zone_pending) {
    // The platform's zone is the general path's, which looks it up with tzset.
    r->zone = local_zone();
    r->platform = r->zone == nullptr;
    r->zone_pending = false;
  }
  return !r->platform;
}

// The one instant of a wall time in a zone without leap seconds (which move the offsets that
// the zone reports); not found for a gap or a fold, which are the general resolver's, with the
// choice of the options.
[[gnu::noinline]] SingleInstant wall_instant_near_change(const Zone& zone, int64_t wall) {
  if (zone.leap_count != 0) return {};
  const LocalResolution r = zone_resolve_local(zone, wall);
  if (r.count != 1) return {};
  return {r.instant[0], r.offset[0], true};
}
// The one instant of a wall time in the reading's zone, UTC where there is none.
inline SingleInstant wall_instant(const Zone* zone, int64_t wall) {
  if (zone == nullptr) return {wall, 0, true};
  const SingleInstant one = zone_resolve_single(*zone, wall);
  return one.ok ? one : wall_instant_near_change(*zone, wall);
}

// Days from 1970-01-01 of a valid date of the years 0001..9999, the year starting in March so
// that the leap day ends it; every quantity is positive.
constexpr int64_t days_of(int32_t y, int32_t m, int32_t d) {
  const auto ym = static_cast<uint32_t>(y) - (m <= 2 ? 1u : 0u);
  const uint32_t era = ym / 400;
  const uint32_t yoe = ym - era * 400;
  const uint32_t doy =
      (153 * static_cast<uint32_t>(m > 2 ? m - 3 : m + 9) + 2) / 5 + static_cast<uint32_t>(d) - 1;
  return int64_t{era} * 146097 + (yoe * 365 + yoe / 4 - yoe / 100 + doy) - 719468;
}
static_assert(days_of(1970, 1, 1) == 0 && days_of(2000, 3, 1) == days_from_civil(2000, 3, 1) &&
              days_of(1, 1, 1) == days_from_civil(1, 1, 1) &&
              days_of(9999, 12, 31) == days_from_civil(9999, 12, 31));

// The instant of a date and its clock time (kWall, kOffset), as resolve_stamp gives it.
[[gnu::always_inline]] inline bool resolve_date(const Stamp& s, StampReading* reading,
                                                ModernInstant* out) {
  out->warnings = Warnings();
  const int32_t y = s.year;
  const int32_t m = s.month;
  const int32_t d = s.day;
  // The readers take two digits for each of these, so none is negative.
  if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || s.hour > 23 || s.minute > 59 ||
      s.second > 60)
    return false;
  if (d > days_in_month(y, m)) return false;
  int64_t days = days_of(y, m, d);
  // A weekday written beside a date that falls on another: the date wins, and the reading
  // warns. 1970-01-01 was a Thursday.
  if (s.weekday >= 0 && floor_mod(days + 4, 7) != s.weekday)
    out->warnings.add(Warning::kWeekdayMismatch);
  if (s.end_of_day) {
    if (y == 9999 && m == 12 && d == 31) return false;  // the day after lies past the range
    days += 1;
  }
  // Second 60 is read as the next minute's first, as POSIX counts seconds.
  const int64_t wall =
      days * kSecondsPerDay + int64_t{s.hour} * 3600 + int64_t{s.minute} * 60 + s.second;
  int64_t instant = 0;
  int32_t offset = 0;
  if (s.kind == Stamp::kOffset) {
    // An offset after a mail date may be a local mean time's cut short (before 1973), which the
    // general resolver checks against the zone.
    if (s.mail && cut_offset_in_doubt(s.offset, wall - s.offset, s.minus_zero)) return false;
    offset = s.offset;
    instant = wall - offset;
  } else {
    // One instant reads this wall time; a gap or a fold is the general resolver's, with the
    // choice of the options.
    if (!reading_zone(reading)) return false;
    const SingleInstant one = wall_instant(reading->zone, wall);
    if (!one.ok) return false;
    instant = one.instant;
    offset = one.offset;
  }
  if (instant < kFirstInstant || instant > kLastInstant) return false;
  out->seconds = instant;
  out->nanos = s.nanos;
  out->utc_offset = offset;
  return true;
}

// What a parse that a fast reader took writes: every field before the detail area, and the zone
// of the result with keep_detail.
[[gnu::always_inline]] inline void write_stamp_result(const char* text, const Stamp& s,
                                                      const ModernInstant& at,
                                                      const morva_zone* handle, bool keep_detail,
                                                      morva_result* result) {
  result->seconds = at.seconds;
  result->nanoseconds = at.nanos;
  result->utc_offset = at.utc_offset;
  result->fields = s.kind == Stamp::kEpoch ? MORVA_GAVE_EPOCH
                   : s.kind == Stamp::kRelative
                       ? MORVA_GAVE_RELATIVE
                       : MORVA_GAVE_DATE | MORVA_GAVE_TIME |
                             (s.kind == Stamp::kOffset ? MORVA_GAVE_ZONE : 0u) |
                             (s.weekday >= 0 ? MORVA_GAVE_WEEKDAY : 0u);
  result->warnings = static_cast<uint32_t>(at.warnings.count());
  result->error = MORVA_OK;
  result->error_column = 0;
  result->error_length = 0;
  result->reserved = 0;
  if (!keep_detail) return;
  if (s.kind == Stamp::kOffset) {
    write_plain_zone_record<ZoneKind::kOffset>(result);
  } else if (handle == nullptr || handle->local) {
    write_plain_zone_record<ZoneKind::kLocal>(result);
  } else {
    write_result_zone(text, ZoneGiven::kNone, {}, handle, result);
  }
}

}  // namespace

bool resolve_stamp(const Stamp& s, StampReading* reading, ModernInstant* out) {
  out->warnings = Warnings();
  // Day words and weekdays are the general resolver's: the grammar only is skipped for them.
  if (s.kind == Stamp::kDayPhrase) return false;
  if (s.kind == Stamp::kRelative) {
    // Exact shifts of now, and shifts by days that keep its wall clock; a shift by months,
    // which the month's length may clamp, is the general resolver's.
    if (s.rel_months != 0 || !reading_zone(reading)) return false;
    if (reading->now_pending) {
      timespec ts{};
      clock_gettime(CLOCK_REALTIME, &ts);
      reading->now_seconds = static_cast<int64_t>(ts.tv_sec);
      reading->now_nanoseconds = static_cast<int32_t>(ts.tv_nsec);
      reading->now_pending = false;
    }
    // Now may be any instant: its sum with the shift is taken only inside the range.
    const int64_t now = reading->now_seconds;
    if (now < kFirstInstant || now > kLastInstant) return false;
    int64_t instant = now + s.rel_seconds;
    int32_t offset = 0;
    if (s.rel_days != 0) {
      // The same wall clock that many days away, read in the zone: one instant, or the general
      // resolver's choice for a gap or a fold.
      if (reading->zone != nullptr && reading->zone->leap_count != 0) return false;
      const int32_t now_offset =
          reading->zone != nullptr ? zone_offset_at(*reading->zone, now).offset : 0;
      // Now's own wall clock must lie inside the years too: the general resolver reads its
      // date, and refuses a now whose zone puts it in the year 0 or 10000.
      const int64_t now_wall = now + now_offset;
      const int64_t wall = now_wall + s.rel_days * kSecondsPerDay;
      if (now_wall < kFirstInstant || now_wall > kLastInstant || wall < kFirstInstant ||
          wall > kLastInstant)
        return false;
      const SingleInstant one = wall_instant(reading->zone, wall);
      if (!one.ok) return false;
      instant = one.instant;
      offset = one.offset;
      // The exact shifts after the calendar's, at the offset of where they land.
      if (s.rel_seconds != 0) {
        instant += s.rel_seconds;
        if (reading->zone != nullptr) offset = zone_offset_at(*reading->zone, instant).offset;
      }
    } else if (reading->zone != nullptr) {
      offset = zone_offset_at(*reading->zone, instant).offset;
    }
    if (instant < kFirstInstant || instant > kLastInstant) return false;
    out->seconds = instant;
    out->nanos = reading->now_nanoseconds;
    out->utc_offset = offset;
    return true;
  }
  if (s.kind == Stamp::kEpoch) {
    if (s.epoch_seconds < kFirstInstant || s.epoch_seconds > kLastInstant || !reading_zone(reading))
      return false;
    out->seconds = s.epoch_seconds;
    out->nanos = s.nanos;
    out->utc_offset =
        reading->zone != nullptr ? zone_offset_at(*reading->zone, s.epoch_seconds).offset : 0;
    return true;
  }
  return resolve_date(s, reading, out);
}

bool parse_iso_text(const char* text, std::size_t length, const morva_options* options,
                    morva_result* result) {
  if (length < 16 || !stamp_digit(text[0]) || stamp_blank(text[length - 1])) return false;
  StampReading reading;
  if (!stamp_options(options, &reading)) return false;
  Stamp s;
  ModernInstant at;
  // A strict parse refuses what warns, with the general path's fault.
  if (!read_iso({text, length, 0}, &s) || !resolve_date(s, &reading, &at) ||
      (at.warnings.any() && reading.strict))
    return false;
  write_stamp_result(text, s, at, reading.handle, true, result);
  return true;
}

StampOutcome parse_stamp(const char* text, std::size_t length, StampReading* reading,
                         morva_result* result, bool keep_detail, Stamp* stamp) {
  // The shape that most texts have, with no blank around it, read, resolved and written in one
  // go, its record kept in registers; any other text starting with a digit goes the whole way.
  if (length >= 16 && stamp_digit(text[0]) && !stamp_blank(text[length - 1])) {
    Stamp s;
    if (read_iso({text, length, 0}, &s)) {
      ModernInstant at;
      // A strict parse refuses what warns, with the general path's fault.
      if (!resolve_date(s, reading, &at) || (at.warnings.any() && reading->strict)) {
        *stamp = s;
        return StampOutcome::kTaken;
      }
      write_stamp_result(text, s, at, reading->handle, keep_detail, result);
      return StampOutcome::kDone;
    }
  }
  if (!read_stamp(text, length, stamp)) return StampOutcome::kNotStamp;
  const Stamp& s = *stamp;
  ModernInstant at;
  if (!resolve_stamp(s, reading, &at)) return StampOutcome::kTaken;
  if (at.warnings.any() && reading->strict) return StampOutcome::kTaken;
  write_stamp_result(text, s, at, reading->handle, keep_detail, result);
  return StampOutcome::kDone;
}

}  // namespace morva::detail
