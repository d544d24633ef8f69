// SPDX-License-Identifier: MIT
// Calendar arithmetic of the zone engine: days to and from civil dates in the proleptic
// Gregorian calendar over the whole int64 range of instants, and the broken-down time of an
// instant at an offset, with the C library's rule that the year must fit tm_year.
#ifndef MORVA_TIME_ZONE_CIVIL_H
#define MORVA_TIME_ZONE_CIVIL_H

#include <cstdint>
#include <ctime>

namespace morva::detail {

inline constexpr int64_t kSecondsPerDay = 86400;

// Division and remainder rounding toward negative infinity.
constexpr int64_t floor_div(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}
constexpr int64_t floor_mod(int64_t a, int64_t b) {
  const int64_t r = a % b;
  return (r != 0 && ((r < 0) != (b < 0))) ? r + b : r;
}

constexpr bool is_leap_year(int64_t y) { return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0); }

// Days from 1970-01-01 to the given date (month 1..12). Exact for |year| up to about 2^50.
constexpr int64_t days_from_civil(int64_t y, int64_t m, int64_t d) {
  y -= m <= 2 ? 1 : 0;
  const int64_t era = floor_div(y, 400);
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

struct CivilDate {
  int64_t year;
  int32_t month;  // 1..12
  int32_t day;    // 1..31
  int32_t yday;   // 0..365, days since January 1st
};

// The date of a day number counted from 1970-01-01; any int64 day number of an instant.
constexpr CivilDate civil_from_days(int64_t z) {
  z += 719468;
  const int64_t era = floor_div(z, 146097);
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);  // from March 1st
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const int64_t m = mp < 10 ? mp + 3 : mp - 9;
  const int64_t year = yoe + era * 400 + (m <= 2 ? 1 : 0);
  // March 1st is day 59 of a common year, 60 of a leap year; January and February close the
  // March-based year.
  const int64_t yday = doy >= 306 ? doy - 306 : doy + 59 + (is_leap_year(year) ? 1 : 0);
  return {year, static_cast<int32_t>(m), static_cast<int32_t>(d), static_cast<int32_t>(yday)};
}

// The days of a month (1..12) of year y, and of the year.
inline constexpr int32_t kCommonMonthLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr int32_t days_in_month(int64_t y, int32_t m) {
  return m == 2 && is_leap_year(y) ? 29 : kCommonMonthLengths[m - 1];
}
constexpr int32_t days_in_year(int64_t y) { return is_leap_year(y) ? 366 : 365; }

// The day of the week of a day number counted from 1970-01-01 (a Thursday): 0 = Sunday .. 6.
constexpr int32_t weekday_of_days(int64_t days) {
  return static_cast<int32_t>(floor_mod(days + 4, 7));
}

// ISO 8601 weeks: the day number of the Monday of week 1 of year y (the week with the year's
// first Thursday), and the weeks of year y, 53 when it begins on a Thursday or is a leap year
// that begins on a Wednesday, else 52.
constexpr int64_t iso_week1_monday(int64_t y) {
  const int64_t jan4 = days_from_civil(y, 1, 4);
  return jan4 - floor_mod(jan4 + 3, 7);  // back to Monday
}
constexpr int32_t iso_weeks_in_year(int64_t y) {
  const int32_t jan1 = weekday_of_days(days_from_civil(y, 1, 1));
  return jan1 == 4 || (jan1 == 3 && is_leap_year(y)) ? 53 : 52;
}
static_assert(iso_weeks_in_year(2020) == 53 && iso_weeks_in_year(2015) == 53 &&
              iso_weeks_in_year(2024) == 52 && iso_weeks_in_year(2021) == 52);

// The offset ±hh[:mm[:ss]] from UTC, east positive: minutes and seconds 0..59 and the whole at
// most 24 hours, the one limit of every reader of an offset (a text's, a fast reader's, a zone's
// name); the zone database's offsets stay within 15:57 of UTC. False for anything else.
inline constexpr int64_t kLargestUtcOffset = int64_t{24} * 3600;
constexpr bool utc_offset(bool negative, int64_t hours, int64_t minutes, int64_t seconds,
                          int32_t* out) {
  if (hours < 0 || minutes < 0 || minutes > 59 || seconds < 0 || seconds > 59) return false;
  const int64_t total = hours * 3600 + minutes * 60 + seconds;
  if (total > kLargestUtcOffset) return false;
  *out = static_cast<int32_t>(negative ? -total : total);
  return true;
}

// The UTC year of an instant.
constexpr int64_t utc_year_of(int64_t t) {
  return civil_from_days(floor_div(t, kSecondsPerDay)).year;
}

// The broken-down time of t shifted by offset seconds (|offset| below 2^40), as the C library
// gives it: false when the year does not fit tm_year. Fills every field but tm_isdst,
// tm_gmtoff and tm_zone.
bool broken_down_time(int64_t t, int64_t offset, std::tm* out);

}  // namespace morva::detail

#endif  // MORVA_TIME_ZONE_CIVIL_H
