// SPDX-License-Identifier: MIT
// Calendar arithmetic: civil fields to seconds, and the weekday and month shifts that keep the
// local wall-clock time across a change of the zone's offset.
#include "compat/calendar.h"

#include <cstdint>
#include <cstdlib>
#include <ctime>

#include "civil/civil.h"
#include "compat/time_range.h"
#include "text/tokens.h"

namespace morva::detail {

namespace {

constexpr int32_t kSecondsPerHour = 3600;
constexpr int32_t kSecondsPerWeek = 604800;

// The days before each month in a common year (2001): constant, so that a conversion adds one
// entry rather than summing the months before it.
constexpr int32_t kDaysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
static_assert([] {
  int32_t sum = 0;
  for (int m = 0; m < 12; ++m) {
    if (kDaysBeforeMonth[m] != sum) return false;
    sum += days_in_month(2001, m + 1);
  }
  return sum == days_in_year(2001);
}());

// Local hours 23 and 0 count as 0 and 1, so that the wrap of the day falls between 22 and 23.
int32_t shifted_time_of_day(const std::tm& t) {
  return ((t.tm_hour + 1) % 24) * kSecondsPerHour + t.tm_min * 60 + t.tm_sec;
}

}  // namespace

int32_t clock_to_seconds(int32_t hour, int32_t minutes, int32_t seconds, int32_t meridian) {
  if (minutes < 0 || minutes > 59 || seconds < 0 || seconds > 59) return -1;
  switch (meridian) {
    case MERIDIAN_AM:
    case MERIDIAN_PM:
      if (hour < 1 || hour > 12) return -1;
      return static_cast<int32_t>((hour_24(hour, meridian) * 60 + minutes) * 60 + seconds);
    case MERIDIAN_24H:
      if (hour < 0 || hour > 23) return -1;
      return (hour * 60 + minutes) * 60 + seconds;
    default:
      // The scanner and grammar store only the three values; anything else is corruption.
      std::abort();
  }
}

Conversion calendar_to_time(const DateTimeFields& f, int32_t dst_mode, int32_t zone_minutes,
                            const LocalTime& local) {
  const int64_t y = fold_year(f.year);
  Conversion out{FaultKind::kNone, 0, 0, 0};
  const auto refuse = [&out](FaultKind why, int64_t formed) {
    out.fault = why;
    out.formed = formed;
    return out;
  };

  const bool leap = is_leap_year(y);
  if (y < 1970 || y > 2038) return refuse(FaultKind::kYear, 0);
  if (f.month < 1 || f.month > 12) return refuse(FaultKind::kMonth, 0);
  if (f.day < 1 || f.day > days_in_month(y, f.month)) return refuse(FaultKind::kDay, 0);

  // Within 1970..2038 every fourth year is a leap year, 2000 included. The years 1970 .. y - 1
  // in closed form: 365 days each, and one more for each multiple of four among them, of which
  // there are (y - 1) / 4 - 1969 / 4.
  int64_t days = f.day - 1 + kDaysBeforeMonth[f.month - 1] + (leap && f.month > 2 ? 1 : 0);
  days += 365 * (y - 1970) + (y - 1) / 4 - 1969 / 4;

  const int32_t c = clock_to_seconds(f.hour, f.minutes, f.seconds, f.meridian);
  if (c < 0) return refuse(FaultKind::kClock, 0);
  // The wall time taken as if it were UTC. The sums are formed in 64 bits: an instant past
  // 2038-01-19 03:14:07 UTC, or a zone offset of millions of minutes, must fail, not wrap.
  const int64_t wall = days * kSecondsPerDay + c;
  int64_t t = wall + int64_t{zone_minutes} * 60;
  if (dst_mode == DSTMODE_ON) {
    t -= kSecondsPerHour;
  } else if (dst_mode == DSTMODE_MAYBE) {
    // The offset in force at the instant read as standard time decides. Where daylight time is
    // one hour ahead this is that instant, an hour earlier in daylight saving; in any zone it
    // is an instant whose local wall time reads back as the fields.
    int32_t offset = 0;
    bool isdst = false;
    if (!local.offset_at(t, &offset, &isdst)) return refuse(FaultKind::kLocalTime, t);
    t = wall - offset;
    out.wall_offset = offset;
  }
  if (!fits_int32(t)) return refuse(FaultKind::kInstant, t);
  out.instant = static_cast<int32_t>(t);
  return out;
}

Offset dst_correct(int32_t start, const std::tm& ts, int32_t future, const LocalTime& local) {
  std::tm tf{};
  if (!local.to_local(future, &tf)) return {false, -1};
  // A change of the offset moves the wall clock by minutes or hours, never by half a day: a
  // difference of more than twelve hours is the same change seen across the wrap (22:00 EST
  // to 23:00 EDT is -1 hour, not +23), and is taken the short way round so that the day stays.
  int64_t delta = int64_t{shifted_time_of_day(ts)} - shifted_time_of_day(tf);
  if (delta > int64_t{12} * kSecondsPerHour) delta -= kSecondsPerDay;
  if (delta < int64_t{-12} * kSecondsPerHour) delta += kSecondsPerDay;
  const int64_t offset = (int64_t{future} - start) + delta;
  if (!fits_int32(offset)) return {false, -1};
  return {true, static_cast<int32_t>(offset)};
}

Offset relative_weekday(int32_t start, int32_t ordinal, int32_t weekday, const LocalTime& local) {
  std::tm tm{};
  if (!local.to_local(start, &tm)) return {false, -1};
  // 0 when start already falls on that weekday, else 1..6 days ahead.
  const int32_t days = (7 - tm.tm_wday + weekday) % 7;
  const int64_t weeks = ordinal > 0 ? int64_t{ordinal} - 1 : int64_t{ordinal};
  const int64_t target = int64_t{start} + int64_t{days} * kSecondsPerDay + weeks * kSecondsPerWeek;
  // A huge ordinal ("99999999 friday") moves the target out of the 32-bit range.
  if (!fits_int32(target)) return {false, -1};
  return dst_correct(start, tm, static_cast<int32_t>(target), local);
}

MonthShift month_shift(int32_t start, int32_t months, int32_t zone_minutes,
                       const LocalTime& local) {
  MonthShift out{true, 0, FaultKind::kNone, {}, 0};
  if (months == 0) return out;
  out.ok = false;
  out.seconds = -1;
  std::tm tm{};
  if (!local.to_local(start, &tm)) return out;
  const int64_t n = int64_t{tm.tm_year} * 12 + tm.tm_mon + months;
  if (!in_time_range(n)) return out;
  const auto month = static_cast<int32_t>(n % 12 + 1);
  const auto year = static_cast<int32_t>(n / 12);
  // The target is a year index (years since 1900). Only 70..137 fold to 1970..2037; any other
  // index would be read as a four-digit year or by its absolute value and land on a wrong date.
  if (year < 70 || year > 137) {
    out.fault = FaultKind::kShiftYear;
    out.fields = {month,     tm.tm_mday, int64_t{year} + 1900, tm.tm_hour,
                  tm.tm_min, tm.tm_sec,  MERIDIAN_24H,         zone_minutes};
    return out;
  }
  const Conversion target =
      calendar_to_time({month, tm.tm_mday, year, tm.tm_hour, tm.tm_min, tm.tm_sec, MERIDIAN_24H},
                       DSTMODE_MAYBE, zone_minutes, local);
  if (target.fault != FaultKind::kNone) {
    out.fault = target.fault;
    out.fields = seen_fields(
        {month, tm.tm_mday, year, tm.tm_hour, tm.tm_min, tm.tm_sec, MERIDIAN_24H}, zone_minutes);
    out.formed = target.formed;
    return out;
  }
  // The target reads back as start's wall clock, unless that wall time does not exist in the
  // target month (a change of the clock skipped it); then it moves forward by the length of
  // the gap, the later of the two instants that the offsets on either side of the gap give.
  int64_t t = target.instant;
  std::tm tt{};
  if (!local.to_local(t, &tt)) return out;
  if (tt.tm_year != year || tt.tm_mon != month - 1 || tt.tm_mday != tm.tm_mday ||
      tt.tm_hour != tm.tm_hour || tt.tm_min != tm.tm_min || tt.tm_sec != tm.tm_sec) {
    const int64_t other = t + (int64_t{target.wall_offset} - tt.tm_gmtoff);
    if (other > t) t = other;
  }
  const int64_t offset = t - start;
  if (!fits_int32(t) || !fits_int32(offset)) return out;
  out.ok = true;
  out.seconds = static_cast<int32_t>(offset);
  return out;
}

}  // namespace morva::detail
