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
  const morva::detail::Zone* zone;  // null for the process's zone ("local") and for none
  bool local;
  bool none;  // the handle of morva_zone_find for a name that names no zone
  char name[96];
};

namespace morva::detail {

// A zone of the zone database by name ("Europe/Paris"), loaded on first use and kept; null
// when no such zone exists or the name is not one a zone can have (no "..", no leading '/',
// only letters, digits and "_+-/"). The first use of a name reads its file and allocates;
// every later use finds it without a lock. The file is read outside the registry's lock, once
// however many threads ask for the name at the same time (the others wait for that read).
// A name that could not be loaded is remembered with the reason (the last
// kRememberedFailures such names), so that asking again reads nothing; *why, when given, is
// the reason for a null result (kCannotOpen: no zone of that name).
const Zone* named_zone(const char* name, std::size_t length, ZoneError* why = nullptr);

// Names that could not be loaded, remembered with their reasons. A zone file installed later
// under a remembered name is seen once the name has left the table (or in a new process).
inline constexpr std::size_t kRememberedFailures = 64;

// Why the name could not be loaded, if the registry remembers it (kNone otherwise): kCannotOpen
// for no zone of that name, another reason for a file that is there but cannot be used
// (zone_error_name says which). For messages about a name that named_zone or zone_handle
// refused.
ZoneError zone_registry_reason(const char* name, std::size_t length);

// The name that a zone of the registry was loaded by ("Europe/Paris"), which lives as long as
// the process; null for a zone that the registry does not hold.
const char* zone_registry_name(const Zone* zone);

// For tests: how many zone files the registry has read since the process began.
uint64_t zone_registry_file_reads();

// The handle for a name of morva_zone_get: a name of the zone database, "UTC", a fixed
// offset, or "local".
const morva_zone* zone_handle(const char* name);

// The one handle that names no zone, which morva_zone_find gives for a name it did not find:
// every parse with it fails (MORVA_ERROR_UNKNOWN_ZONE), and so does morva_format.
const morva_zone* no_zone_handle();

// The offset, seconds east of UTC, that the zone gives the abbreviation (compared without case)
// at the local time type in force nearest to `near`, if any of its types or rules uses it.
bool zone_abbreviation_offset(const Zone& zone, const char* abbr, std::size_t length, int64_t near,
                              int32_t* offset);

}  // namespace morva::detail

#endif  // MORVA_TIME_ZONE_REGISTRY_H
