// SPDX-License-Identifier: MIT
// Helpers of the modern reading's black-box tests: a parse at a pinned now in a named zone, its
// fault message, and instants of wall times computed by the platform or from a known offset,
// never by the library.
#ifndef MORVA_TIME_TESTS_MODERN_PARSE_H
#define MORVA_TIME_TESTS_MODERN_PARSE_H

#include <cstdint>
#include <ctime>
#include <string>

#include "civil_time.h"
#include "morva-time.h"
#include "scoped_tz.h"

struct ModernRun {
  int status = 0;
  morva_result result{};
  std::string message;  // morva_error_message of a failed parse
};

// The options of a parse in a named zone at a pinned now, the rest as morva_options_init
// leaves them.
inline morva_options pinned_options(const char* zone, int64_t now) {
  morva_options o;
  morva_options_init(&o);
  o.zone = morva_zone_get(zone);
  o.has_now = 1;
  o.now_seconds = now;
  return o;
}

inline ModernRun modern_parse(const char* text, const char* zone, int64_t now, uint32_t flags = 0,
                              int dst = MORVA_DST_COMPATIBLE) {
  morva_options o = pinned_options(zone, now);
  o.flags = flags;
  o.dst = dst;
  ModernRun run;
  run.status = morva_parse(text, &o, &run.result);
  if (run.status != 0) {
    char buf[512];
    morva_error_message(buf, sizeof buf, text, &run.result);
    run.message = buf;
  }
  return run;
}

// The instant of a wall time at a fixed offset east of UTC, in minutes.
inline int64_t at_offset(int year, int month, int day, int hour, int minute, int second,
                         int offset_minutes) {
  return utc(year, month, day, hour, minute, second) - int64_t{offset_minutes} * 60;
}

// The instant of a wall time in a zone of the zone database, as the platform's mktime reads it
// (only for wall times outside the zone's gaps and folds).
inline int64_t in_zone(const char* zone, int year, int month, int day, int hour = 0, int minute = 0,
                       int second = 0) {
  const ScopedTz tz(zone);
  std::tm tm = wall_tm(year, month, day, hour, minute, second);
  tm.tm_isdst = -1;
  return static_cast<int64_t>(std::mktime(&tm));
}

#endif  // MORVA_TIME_TESTS_MODERN_PARSE_H
