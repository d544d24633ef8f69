// SPDX-License-Identifier: MIT
// The zones that programs and texts name: each loaded once and kept for the life of the
// process, readable by any thread without a lock, and the public handle morva_zone for them.
#ifndef MORVA_TIME_ZONE_REGISTRY_H
#define MORVA_TIME_ZONE_REGISTRY_H

#include <cstddef>
#include <cstdint>

#include "zone/zone.h"

// The public handle (opaque in the header): a zone of the engine, or the process's zone.
struct morva_zone {
  const morva::detail::Zone* zone;  // null for the process's zone ("local")
  bool local;
  char name[96];
};

namespace morva::detail {

// A zone of the zone database by name ("Europe/Paris"), loaded on first use and kept; null
// when no such zone exists or the name is not one a zone can have (no "..", no leading '/',
// only letters, digits and "_+-/"). The first use of a name reads its file and allocates;
// every later use finds it without a lock.
const Zone* named_zone(const char* name, std::size_t length);

// The handle for a name of morva_zone_get: a name of the zone database, "UTC", a fixed
// offset, or "local".
const morva_zone* zone_handle(const char* name);

// The offset, seconds east of UTC, that the zone gives the abbreviation (compared without case)
// at the local time type in force nearest to `near`, if any of its types or rules uses it.
bool zone_abbreviation_offset(const Zone& zone, const char* abbr, std::size_t length, int64_t near,
                              int32_t* offset);

}  // namespace morva::detail

#endif  // MORVA_TIME_ZONE_REGISTRY_H
