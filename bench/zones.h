// SPDX-License-Identifier: MIT
// The zone settings that every benchmark runs under, and the one way to put one in place.
#ifndef MORVA_TIME_BENCH_ZONES_H
#define MORVA_TIME_BENCH_ZONES_H

namespace morva::bench {

struct Zone {
  const char* label;
  const char* tz;  // null: TZ unset, the system's /etc/localtime decides
};

// UTC never changes its offset; New York and Berlin keep daylight saving time and change on
// different dates; with TZ unset glibc checks /etc/localtime again at every lookup, the costliest
// case of all.
inline constexpr Zone kZones[] = {
    {"UTC", "UTC"},
    {"America/New_York", "America/New_York"},
    {"Europe/Berlin", "Europe/Berlin"},
    {"unset", nullptr},
};

// Sets or unsets TZ and has the C library look the zone up. Call it only while no other thread
// can read the environment.
void apply_zone(const Zone& zone);

}  // namespace morva::bench

#endif  // MORVA_TIME_BENCH_ZONES_H
