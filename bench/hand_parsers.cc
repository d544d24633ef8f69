// SPDX-License-Identifier: MIT
// The hand-written contenders: fixed places, digits checked all at once, one branch at the end,
// days counted in closed form; the local reader adds one upper_bound over the zone's table.
#include "hand_parsers.h"

#include <algorithm>
#include <ctime>

namespace morva::bench {

namespace {

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar, years 0..9999: the year
// starting in March, so that the leap day ends it.
inline int64_t days_from_civil(int64_t y, unsigned m, unsigned d) {
  y -= m <= 2 ? 1 : 0;
  const int64_t era = y / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// The digits of "yyyy?mm?dd?hh:mm:ss" at their places; bad is non-zero when one is not a digit.
struct Civil {
  unsigned year, month, day, hour, minute, second, bad;
};

inline unsigned digit(const char* t, int i, unsigned* bad) {
  const unsigned d = static_cast<unsigned char>(t[i]) - unsigned{'0'};
  *bad |= d > 9 ? 1u : 0u;
  return d;
}

inline Civil civil(const char* t) {
  Civil c{};
  unsigned bad = 0;
  c.year = digit(t, 0, &bad) * 1000 + digit(t, 1, &bad) * 100 + digit(t, 2, &bad) * 10 +
           digit(t, 3, &bad);
  c.month = digit(t, 5, &bad) * 10 + digit(t, 6, &bad);
  c.day = digit(t, 8, &bad) * 10 + digit(t, 9, &bad);
  c.hour = digit(t, 11, &bad) * 10 + digit(t, 12, &bad);
  c.minute = digit(t, 14, &bad) * 10 + digit(t, 15, &bad);
  c.second = digit(t, 17, &bad) * 10 + digit(t, 18, &bad);
  bad |= (t[4] != '-') | (t[7] != '-') | (t[13] != ':') | (t[16] != ':');
  bad |= (c.month - 1 > 11) | (c.day - 1 > 30) | (c.hour > 23) | (c.minute > 59) | (c.second > 60);
  c.bad = bad;
  return c;
}

inline int64_t seconds_of(const Civil& c) {
  return days_from_civil(c.year, c.month, c.day) * 86400 + c.hour * 3600 + c.minute * 60 + c.second;
}

int32_t offset_at(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  return static_cast<int32_t>(tm.tm_gmtoff);
}

}  // namespace

HandZone hand_zone_of_process() {
  HandZone z;
  constexpr std::time_t kFrom = 1514764800;  // 2018-01-01
  constexpr std::time_t kTo = 1830297600;    // 2028-01-01
  z.offsets[0] = offset_at(kFrom);
  int32_t last = z.offsets[0];
  for (std::time_t t = kFrom + 3600; t <= kTo; t += 3600) {
    const int32_t now = offset_at(t);
    if (now == last) continue;
    // The first second of the new offset, between t - 3600 and t.
    std::time_t lo = t - 3600;
    std::time_t hi = t;
    while (hi - lo > 1) {
      const std::time_t mid = lo + (hi - lo) / 2;
      (offset_at(mid) == last ? lo : hi) = mid;
    }
    z.walls.push_back(static_cast<int64_t>(hi) + now);
    z.offsets.push_back(now);
    last = now;
  }
  return z;
}

int64_t hand_rfc3339_z(const char* text, std::size_t length) {
  if (length != 20) return -1;
  const Civil c = civil(text);
  if ((c.bad | (text[10] != 'T') | (text[19] != 'Z')) != 0) return -1;
  return seconds_of(c);
}

int64_t hand_local_log(const char* text, std::size_t length, const HandZone& zone) {
  if (length != 19) return -1;
  const Civil c = civil(text);
  if ((c.bad | (text[10] != ' ')) != 0) return -1;
  const int64_t wall = seconds_of(c);
  const auto k = std::upper_bound(zone.walls.begin(), zone.walls.end(), wall) - zone.walls.begin();
  return wall - zone.offsets[static_cast<std::size_t>(k)];
}

}  // namespace morva::bench
