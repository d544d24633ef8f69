// SPDX-License-Identifier: MIT
// Expected instants for the tests, computed by the platform's own conversion rather than by the
// code under test.
#ifndef MORVA_TIME_TESTS_CIVIL_TIME_H
#define MORVA_TIME_TESTS_CIVIL_TIME_H

#include <cstdint>
#include <ctime>

// The broken-down time of a wall-clock reading, for the platform's conversions.
inline std::tm wall_tm(int year, int month, int day, int hour, int minute, int second) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  return tm;
}

// The instant of a UTC wall-clock time.
inline int64_t utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  std::tm tm = wall_tm(year, month, day, hour, minute, second);
  return static_cast<int64_t>(timegm(&tm));
}

#endif  // MORVA_TIME_TESTS_CIVIL_TIME_H
