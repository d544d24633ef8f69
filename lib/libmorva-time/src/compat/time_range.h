// SPDX-License-Identifier: MIT
// The 32-bit time range of the compatible reading: which instants a result may take, and which
// values fit the 32-bit fields at all. Every range test of the parser is one of these two.
#ifndef MORVA_TIME_TIME_RANGE_H
#define MORVA_TIME_TIME_RANGE_H

#include <cstdint>
#include <limits>

namespace morva::detail {

constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();

// Both ends of the 32-bit range are refused as results, so that no checked sum is ever
// INT32_MIN or INT32_MAX: the first instant is 1901-12-13 20:45:53 UTC, the last
// 2038-01-19 03:14:06 UTC.
constexpr int64_t kFirstInstant = kInt32Min + 1;
constexpr int64_t kLastInstant = kInt32Max - 1;

// Whether v may be a result: kFirstInstant .. kLastInstant. One unsigned comparison covers both
// ends: v - kFirstInstant must be 0 .. 4294967293.
constexpr bool in_time_range(int64_t v) {
  return static_cast<uint64_t>(v) - static_cast<uint64_t>(kFirstInstant) <=
         static_cast<uint64_t>(kLastInstant - kFirstInstant);
}

// Whether v fits a 32-bit field at all (an instant that a conversion formed, an offset).
constexpr bool fits_int32(int64_t v) { return v >= kInt32Min && v <= kInt32Max; }

static_assert(in_time_range(kFirstInstant) && in_time_range(kLastInstant));
static_assert(!in_time_range(kInt32Min) && !in_time_range(kInt32Max));
static_assert(!in_time_range(int64_t{1} << 40) && !in_time_range(-(int64_t{1} << 40)));

}  // namespace morva::detail

#endif  // MORVA_TIME_TIME_RANGE_H
