// SPDX-License-Identifier: MIT
// The C library's local zone, for the TZ values that only the platform reads exactly (a
// setuid program's TZ, a rule-less POSIX text that names no file): the one place where the
// library asks localtime_r, so that every reading falls back to the platform the same way.
#ifndef MORVA_TIME_ZONE_PLATFORM_ZONE_H
#define MORVA_TIME_ZONE_PLATFORM_ZONE_H

#include <cstdint>
#include <ctime>

#include "zone/zone.h"

namespace morva::detail {

// The platform's broken-down local time of t; false when it cannot convert it.
bool platform_local_tm(int64_t t, std::tm* out);

// The platform's UTC offset (seconds east) at t, and whether it converted t.
bool platform_offset_at(int64_t t, int32_t* offset);

// The instants that the platform's zone reads as the wall time `wall` (seconds of local time
// since the epoch), as zone_resolve_local gives them for a zone of the engine: the offsets in
// force a day either side of it are the only ones that can read it, and each that reads it back
// gives an instant (two in a fold, none in a gap, whose offsets before and after are kept).
LocalResolution platform_resolve_local(int64_t wall);

}  // namespace morva::detail

#endif  // MORVA_TIME_ZONE_PLATFORM_ZONE_H
