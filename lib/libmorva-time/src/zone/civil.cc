// SPDX-License-Identifier: MIT
// The broken-down time of an instant at an offset, as the C library's conversions give it.
#include "civil.h"

#include <climits>
#include <cstdint>
#include <ctime>

namespace morva::detail {

bool broken_down_time(int64_t t, int64_t offset, std::tm* out) {
  // t itself may be near either end of int64, so the offset joins the remainder of the day
  // and not t.
  int64_t days = floor_div(t, kSecondsPerDay);
  int64_t rem = floor_mod(t, kSecondsPerDay) + offset;
  days += floor_div(rem, kSecondsPerDay);
  rem = floor_mod(rem, kSecondsPerDay);
  const CivilDate date = civil_from_days(days);
  const int64_t tm_year = date.year - 1900;
  if (tm_year < INT_MIN || tm_year > INT_MAX) return false;
  out->tm_year = static_cast<int>(tm_year);
  out->tm_mon = date.month - 1;
  out->tm_mday = date.day;
  out->tm_yday = static_cast<int>(days - days_from_civil(date.year, 1, 1));
  out->tm_wday = static_cast<int>(floor_mod(days + 4, 7));  // 1970-01-01 was a Thursday
  out->tm_hour = static_cast<int>(rem / 3600);
  out->tm_min = static_cast<int>(rem / 60 % 60);
  out->tm_sec = static_cast<int>(rem % 60);
  return true;
}

}  // namespace morva::detail
