// SPDX-License-Identifier: MIT
// Calendar arithmetic of the compatible reading: civil fields to seconds, and the weekday and
// month shifts that keep the local wall-clock time across a change of the zone's offset. Every
// input is an argument: the fields, the meridian, the daylight-saving mode, the zone in which
// the fields are read, and the local conversions of the call; an instant or a fault comes out.
#ifndef MORVA_TIME_CALENDAR_H
#define MORVA_TIME_CALENDAR_H

#include <cstdint>
#include <ctime>

#include "grammar/fault.h"
#include "text/tokens.h"
#include "zone/local_time.h"

namespace morva::detail {

// The clock and calendar fields of an expression, as the grammar wrote them.
struct DateTimeFields {
  int32_t month;
  int32_t day;
  int32_t year;  // as written (perhaps with a sign), or years since 1900
  int32_t hour;
  int32_t minutes;
  int32_t seconds;
  int32_t meridian;
};

// 0..137 are years since 1900 or two-digit years; larger values are taken as written. A
// negative year comes from a dash read as a sign and counts by its absolute value.
constexpr int64_t fold_year(int32_t year) {
  const int64_t y = year < 0 ? -int64_t{year} : int64_t{year};
  return y <= 137 ? y + 1900 : y;
}

// The hour of a clock time on the 24-hour clock (12 am is 0, 12 pm is 12). Wide, because
// reports also name hours that no clock has, such as 2147483646 pm.
constexpr int64_t hour_24(int32_t hour, int32_t meridian) {
  if (meridian == MERIDIAN_24H) return hour;
  const int64_t h = hour == 12 ? 0 : hour;
  return meridian == MERIDIAN_PM ? h + 12 : h;
}
static_assert(hour_24(12, MERIDIAN_AM) == 0 && hour_24(INT32_MAX, MERIDIAN_PM) == 2147483659LL);

// The weekday of a valid civil date, 0 = Sunday.
constexpr int civil_weekday(int64_t y, int64_t m, int64_t d) {
  constexpr int kShift[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  if (m < 3) --y;
  return static_cast<int>((y + y / 4 - y / 100 + y / 400 + kShift[m - 1] + d) % 7);
}
static_assert(civil_weekday(2021, 2, 26) == 5 && civil_weekday(2000, 1, 1) == 6);

// Seconds since midnight of a clock time, or -1 when no such time exists.
int32_t clock_to_seconds(int32_t hour, int32_t minutes, int32_t seconds, int32_t meridian);

// The instant of the fields, or why there is none; `formed` is the instant that was formed
// when it does not fit 32 bits (kInstant) or has no local time (kLocalTime).
struct Conversion {
  FaultKind fault;  // kNone: `instant` holds the result
  int32_t instant;
  int64_t formed;
  int64_t wall_offset;  // DSTMODE_MAYBE: the offset, seconds east, that read the fields
};

// The fields of a conversion as it sees them, for the fault that names them: the year folded.
constexpr CalendarFields seen_fields(const DateTimeFields& f, int32_t zone_minutes) {
  return {f.month,   f.day,     fold_year(f.year), f.hour,
          f.minutes, f.seconds, f.meridian,        zone_minutes};
}

// The fields read in the zone `zone_minutes` (minutes west of UTC): as standard time
// (DSTMODE_OFF), as that zone's daylight time one hour ahead (DSTMODE_ON), or by the local
// rules (DSTMODE_MAYBE), where the fields are read with the offset that the zone really has at
// the instant first formed from zone_minutes, so that they read back as the same wall time.
Conversion calendar_to_time(const DateTimeFields& f, int32_t dst_mode, int32_t zone_minutes,
                            const LocalTime& local);

// An offset in seconds between two instants, or none.
struct Offset {
  bool ok;
  int32_t seconds;
};

// future - start, corrected by the change of the local wall-clock time of day between the two,
// so that a shift across a change of the zone's offset lands on the same wall-clock time;
// start_local is start's local time, already converted.
Offset dst_correct(int32_t start, const std::tm& start_local, int32_t future,
                   const LocalTime& local);

// The offset from start to the weekday given by ordinal (1 and 0: on or after the start day,
// 2: a week later, -1: the last one strictly before it), at start's local time of day.
Offset relative_weekday(int32_t start, int32_t ordinal, int32_t weekday, const LocalTime& local);

// The offset from start by whole months, at start's local day and wall-clock time, with the
// target read in `zone_minutes` (a wall time that the target month skips moves forward by the
// length of the gap); or the fault that prevents it. `fault` kNone with !ok means
// that the month count leaves the calendar.
struct MonthShift {
  bool ok;
  int32_t seconds;
  FaultKind fault;
  CalendarFields fields;
  int64_t formed;
};
MonthShift month_shift(int32_t start, int32_t months, int32_t zone_minutes, const LocalTime& local);

}  // namespace morva::detail

#endif  // MORVA_TIME_CALENDAR_H
