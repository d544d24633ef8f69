// SPDX-License-Identifier: MIT
// Calendar arithmetic: civil fields to seconds, and the weekday and month shifts that keep the
// local wall-clock hour across a daylight-saving change. All local-time knowledge comes from
// the platform; the library holds no zone rules.
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>

#include "local_time_cache.h"
#include "parse_state.h"
#include "trace.h"

namespace morva::detail {

// Writable because the February slot is set to 28 or 29 by every conversion, before the day
// is validated; it holds the February of the last year converted.
constinit thread_local int32_t month_lengths[12] = {31, 0, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

namespace {

constexpr int32_t kSecondsPerHour = 3600;
constexpr int32_t kSecondsPerDay = 86400;
constexpr int32_t kSecondsPerWeek = 604800;
constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();

// The months other than February, and the days before each month in a common year: constant,
// so that a conversion adds one entry rather than summing the months before it.
constexpr int32_t kMonthLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr int32_t kDaysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
static_assert([] {
  int32_t sum = 0;
  for (int m = 0; m < 12; ++m) {
    if (kDaysBeforeMonth[m] != sum) return false;
    sum += kMonthLengths[m];
  }
  return sum == 365;
}());

constexpr bool fits_int32(int64_t v) { return v >= kInt32Min && v <= kInt32Max; }

constexpr bool is_leap(int64_t y) { return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0); }

int32_t invalid_date(ParseState& ps) {
  parse_fail(ps, "Invalid Date");
  return -1;
}

}  // namespace

int32_t tm_difference(const std::tm& a, const std::tm& b) {
  // The year before each broken-down year, so that the leap days of whole years are counted.
  const int64_t ya = int64_t{a.tm_year} + 1899;
  const int64_t yb = int64_t{b.tm_year} + 1899;
  const int64_t days = (a.tm_yday - b.tm_yday) + (ya / 4 - yb / 4) - (ya / 100 - yb / 100) +
                       ((ya / 100) / 4 - (yb / 100) / 4) + 365 * (ya - yb);
  const int64_t s =
      ((days * 24 + a.tm_hour - b.tm_hour) * 60 + a.tm_min - b.tm_min) * 60 + a.tm_sec - b.tm_sec;
  return static_cast<int32_t>(s);
}

int32_t clock_to_seconds(int32_t hour, int32_t minutes, int32_t seconds, int32_t meridian) {
  if (minutes < 0 || minutes > 59 || seconds < 0 || seconds > 59) return -1;
  switch (meridian) {
    case MERIDIAN_AM:
    case MERIDIAN_PM: {
      if (hour < 1 || hour > 12) return -1;
      // 12 am is midnight and 12 pm noon: hour 12 counts as 0 before the half-day is added.
      const int32_t h = (hour == 12 ? 0 : hour) + (meridian == MERIDIAN_PM ? 12 : 0);
      return (h * 60 + minutes) * 60 + seconds;
    }
    case MERIDIAN_24H:
      if (hour < 0 || hour > 23) return -1;
      return (hour * 60 + minutes) * 60 + seconds;
    default:
      // The scanner and grammar store only the three values; anything else is corruption.
      std::abort();
  }
}

int32_t calendar_to_time(int32_t month, int32_t day, int32_t year, int32_t hour, int32_t minutes,
                         int32_t seconds, int32_t meridian, int32_t dst_mode) {
  ParseContext ctx = current_parse_context();
  return calendar_to_time(ctx, month, day, year, hour, minutes, seconds, meridian, dst_mode);
}

int32_t calendar_to_time(ParseContext& ctx, int32_t month, int32_t day, int32_t year, int32_t hour,
                         int32_t minutes, int32_t seconds, int32_t meridian, int32_t dst_mode) {
  ParseState& ps = ctx.ps;
  // 0..137 are years since 1900 or two-digit years; larger values are taken as written. A
  // negative year comes from a dash read as a sign and counts by its absolute value.
  int64_t y = year < 0 ? -int64_t{year} : int64_t{year};
  if (y <= 137) y += 1900;
  // Tells an attached trace which check refused the fields.
  const auto refuse = [&](DateFault why, int64_t instant) {
    note_date_fault(ctx.trace, why, {month, day, y, hour, minutes, seconds, meridian, instant});
    parse_fail(ps, "Invalid Date");
    return -1;
  };

  const bool leap = is_leap(y);
  month_lengths[1] = leap ? 29 : 28;
  const int32_t days_in_month =
      month >= 1 && month <= 12 ? (month == 2 ? (leap ? 29 : 28) : kMonthLengths[month - 1]) : 0;
  if (y < 1970 || y > 2038 || month < 1 || month > 12 || day < 1 || day > days_in_month)
    return refuse(y < 1970 || y > 2038      ? DateFault::kYear
                  : month < 1 || month > 12 ? DateFault::kMonth
                                            : DateFault::kDay,
                  0);

  // Within 1970..2038 every fourth year is a leap year, 2000 included.
  int64_t days = day - 1 + kDaysBeforeMonth[month - 1] + (leap && month > 2 ? 1 : 0);
  // The years 1970 .. y - 1 in closed form: 365 days each, and one more for each multiple of
  // four among them, of which there are (y - 1) / 4 - 1969 / 4.
  days += 365 * (y - 1970) + (y - 1) / 4 - 1969 / 4;

  // Standard time of the zone in which the expression is read. The sums are formed in 64
  // bits: an instant past 2038-01-19 03:14:07 UTC, or a zone offset of millions of minutes,
  // must fail rather than wrap.
  int64_t t = days * kSecondsPerDay + int64_t{ps.zone_minutes} * 60;
  const int32_t c = clock_to_seconds(hour, minutes, seconds, meridian);
  if (c < 0) return refuse(DateFault::kClock, 0);
  t += c;

  if (dst_mode == DSTMODE_ON) {
    t -= kSecondsPerHour;
  } else if (dst_mode == DSTMODE_MAYBE) {
    std::tm tm{};
    if (!local_tm(ctx.cache, t, &tm)) return refuse(DateFault::kLocalTime, t);
    if (tm.tm_isdst != 0) t -= kSecondsPerHour;
  }
  if (!fits_int32(t)) return refuse(DateFault::kInstant, t);
  return static_cast<int32_t>(t);
}

int32_t DSTcorrect(int32_t start, int32_t future) {
  ParseContext ctx = current_parse_context();
  return DSTcorrect(ctx, start, future);
}

int32_t DSTcorrect(ParseContext& ctx, int32_t start, int32_t future) {
  ParseState& ps = ctx.ps;
  std::tm ts{};
  std::tm tf{};
  if (!local_tm(ctx.cache, start, &ts) || !local_tm(ctx.cache, future, &tf)) {
    parse_fail(ps, "DSTcorrect: invalid time");
    return -1;
  }
  // Local hours 23 and 0 count as 0 and 1, so that the wrap falls between 22 and 23.
  const int32_t hs = (ts.tm_hour + 1) % 24;
  const int32_t hf = (tf.tm_hour + 1) % 24;
  // A change of the clock moves the hour by one or two, never by half a day: a difference
  // of more than twelve hours is the same change seen across the wrap (22:00 EST to 23:00
  // EDT is -1, not +23), and is taken the short way round so that the day stays the same.
  int32_t hours = hs - hf;
  if (hours > 12) hours -= 24;
  if (hours < -12) hours += 24;
  const int64_t delta = int64_t{hours} * kSecondsPerHour;
  if (out_of_time_range(delta)) {
    parse_fail(ps, "DSTcorrect: invalid time");
    return -1;
  }
  const int64_t offset = (int64_t{future} - start) + delta;
  if (!fits_int32(offset)) {
    parse_fail(ps, "DSTcorrect: invalid time");
    return -1;
  }
  return static_cast<int32_t>(offset);
}

int32_t relative_weekday(int32_t start, int32_t ordinal, int32_t weekday) {
  ParseContext ctx = current_parse_context();
  return relative_weekday(ctx, start, ordinal, weekday);
}

int32_t relative_weekday(ParseContext& ctx, int32_t start, int32_t ordinal, int32_t weekday) {
  ParseState& ps = ctx.ps;
  std::tm tm{};
  if (!local_tm(ctx.cache, start, &tm)) {
    parse_fail(ps, "DSTcorrect: invalid time");
    return -1;
  }
  // 0 when start already falls on that weekday, else 1..6 days ahead.
  const int32_t days = (7 - tm.tm_wday + weekday) % 7;
  const int64_t weeks = ordinal > 0 ? int64_t{ordinal} - 1 : int64_t{ordinal};
  const int64_t target = int64_t{start} + int64_t{days} * kSecondsPerDay + weeks * kSecondsPerWeek;
  // A huge ordinal ("99999999 friday") moves the target out of the 32-bit range.
  if (!fits_int32(target)) {
    parse_fail(ps, "Invalid number");
    return -1;
  }
  return DSTcorrect(ctx, start, static_cast<int32_t>(target));
}

int32_t month_shift(int32_t start, int32_t months) {
  ParseContext ctx = current_parse_context();
  return month_shift(ctx, start, months);
}

int32_t month_shift(ParseContext& ctx, int32_t start, int32_t months) {
  if (months == 0) return 0;
  ParseState& ps = ctx.ps;
  std::tm tm{};
  if (!local_tm(ctx.cache, start, &tm)) return invalid_date(ps);
  const int64_t n = int64_t{tm.tm_year} * 12 + tm.tm_mon + months;
  if (out_of_time_range(n)) {
    parse_fail(ps, "Invalid number");
    return -1;
  }
  const auto month = static_cast<int32_t>(n % 12 + 1);
  const auto year = static_cast<int32_t>(n / 12);
  // The target is a year index (years since 1900). Only 70..137 fold to 1970..2037; any other
  // index would be read as a four-digit year or by its absolute value and land on a wrong date.
  if (year < 70 || year > 137) {
    note_date_fault(ctx.trace, DateFault::kShiftYear,
                    {month, tm.tm_mday, int64_t{year} + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec,
                     MERIDIAN_24H, 0});
    return invalid_date(ps);
  }
  // The target's fields are start's local wall clock, so they are read back in the local
  // zone's standard time, not in a zone that the expression named: read in "+0530" from New
  // York, or in "utc" from India, they would land half an hour or half a day away, which the
  // hour correction below cannot mend.
  const int32_t named_zone = ps.zone_minutes;
  ps.zone_minutes = standard_zone_minutes(tm);
  const int32_t t = calendar_to_time(ctx, month, tm.tm_mday, year, tm.tm_hour, tm.tm_min, tm.tm_sec,
                                     MERIDIAN_24H, DSTMODE_MAYBE);
  ps.zone_minutes = named_zone;
  // A failed conversion has latched; its -1 would only be discarded by the caller's sum.
  if (ps.failed) return -1;
  return DSTcorrect(ctx, start, t);
}

}  // namespace morva::detail
