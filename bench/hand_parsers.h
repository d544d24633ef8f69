// SPDX-License-Identifier: MIT
// The hand-written contenders that mark the limit for one shape each: a branch-light scalar
// reader of RFC 3339's "2024-03-10T14:22:01Z", and a reader of the local log timestamp
// "2024-03-10 14:22:01" followed by a search of the zone's transitions in a sorted table built
// in advance, as a program written for one format and one zone would do it.
#ifndef MORVA_TIME_BENCH_HAND_PARSERS_H
#define MORVA_TIME_BENCH_HAND_PARSERS_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace morva::bench {

// A zone's changes of offset over the years the workloads use: walls[k] is the wall time at
// which offsets[k + 1] begins (written in that new offset); offsets[0] holds before the first.
struct HandZone {
  std::vector<int64_t> walls;
  std::vector<int32_t> offsets{0};
};

// The process's zone (as TZ names it now) from 2018 to 2028, found with localtime_r before any
// timing.
HandZone hand_zone_of_process();

// The instant of "yyyy-mm-ddThh:mm:ssZ" (exactly 20 bytes), or -1.
int64_t hand_rfc3339_z(const char* text, std::size_t length);

// The instant of the local wall time "yyyy-mm-dd hh:mm:ss" (exactly 19 bytes) in the zone, or
// -1.
int64_t hand_local_log(const char* text, std::size_t length, const HandZone& zone);

}  // namespace morva::bench

#endif  // MORVA_TIME_BENCH_HAND_PARSERS_H
