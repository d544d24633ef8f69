// SPDX-License-Identifier: MIT
// The broken-down time of an instant at an offset, as the C library's conversions give it.
#include "civil/civil.h"

#include <climits>
#include <cstdint>
#include <ctime>

namespace morva::detail {

namespace {

// Neri and Schneider's calendar algorithm in 32-bit arithmetic ("Euclidean affine functions
// and their application to calendar algorithms", 2022), about three times faster than the
// 64-bit one. The day count is shifted by 82 eras of 400 years so that it is never negative,
// which holds for the years -32,800 to about 2.9 million.
constexpr int64_t kFastDaysMin = -12000000;
constexpr int64_t kFastDaysMax = 1000000000;

CivilDate civil_from_days_near(int64_t days) {
  constexpr uint32_t kEras = 82;
  constexpr uint32_t kShift = 719468 + 146097 * kEras;
  const uint32_t n = static_cast<uint32_t>(days + kShift);
  const uint32_t n1 = 4 * n + 3;
  const uint32_t century = n1 / 146097;
  const uint32_t nc = n1 % 146097 / 4;
  const uint64_t p2 = uint64_t{2939745} * (4 * nc + 3);
  const auto year_of_century = static_cast<uint32_t>(p2 >> 32);
  const uint32_t day_of_year = static_cast<uint32_t>(p2) / 2939745 / 4;  // from March 1st
  const uint32_t n3 = 2141 * day_of_year + 197913;
  const uint32_t month = n3 >> 16;
  const uint32_t day = (n3 & 0xFFFF) / 2141;
  const bool next = day_of_year >= 306;  // January or February
  const int64_t year =
      int64_t{100 * century + year_of_century} - 400 * int64_t{kEras} + (next ? 1 : 0);
  // Whether the March-based year, which holds March to December, is a leap year; the shift
  // by whole eras keeps the centuries' count modulo 4.
  const bool leap = year_of_century % 4 == 0 && (year_of_century != 0 || century % 4 == 0);
  const uint32_t yday = next ? day_of_year - 306 : day_of_year + 59 + (leap ? 1 : 0);
  return {year, static_cast<int32_t>(next ? month - 12 : month), static_cast<int32_t>(day + 1),
          static_cast<int32_t>(yday)};
}

}  // namespace

bool broken_down_time(int64_t t, int64_t offset, std::tm* out) {
  int64_t days = 0;
  int64_t rem = 0;
  constexpr int64_t kNear = kFastDaysMax * kSecondsPerDay / 2;
  if (t > -kNear && t < kNear) [[likely]] {
    // Within about 1.4 million years of 1970, with an offset below 2^40, the sum cannot
    // overflow and the day is found with one division.
    const int64_t local = t + offset;
    days = (local >= 0 ? local : local - (kSecondsPerDay - 1)) / kSecondsPerDay;
    rem = local - days * kSecondsPerDay;
  } else {
    // t itself may be near either end of int64, so the offset joins the remainder of the
    // day and not t.
    days = floor_div(t, kSecondsPerDay);
    rem = floor_mod(t, kSecondsPerDay) + offset;
    days += floor_div(rem, kSecondsPerDay);
    rem = floor_mod(rem, kSecondsPerDay);
  }
  const CivilDate date = days >= kFastDaysMin && days <= kFastDaysMax ? civil_from_days_near(days)
                                                                      : civil_from_days(days);
  const int64_t tm_year = date.year - 1900;
  if (tm_year < INT_MIN || tm_year > INT_MAX) return false;
  out->tm_year = static_cast<int>(tm_year);
  out->tm_mon = date.month - 1;
  out->tm_mday = date.day;
  out->tm_yday = date.yday;
  out->tm_wday = weekday_of_days(days);
  const auto seconds = static_cast<uint32_t>(rem);  // 0..86399
  out->tm_hour = static_cast<int>(seconds / 3600);
  out->tm_min = static_cast<int>(seconds / 60 % 60);
  out->tm_sec = static_cast<int>(seconds % 60);
  return true;
}

}  // namespace morva::detail
