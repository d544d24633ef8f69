// SPDX-License-Identifier: MIT
// The zone a modern result is in, kept in the result's detail area as a record the library can
// check (no pointer, a tag and a check value), and written out by morva_result_zone.
#ifndef MORVA_TIME_MODERN_RESULT_ZONE_H
#define MORVA_TIME_MODERN_RESULT_ZONE_H

#include "modern/fields.h"
#include "morva-time.h"

namespace morva::detail {

// Writes into result's detail area the zone of a successful parse of text: the zone the text
// named, else the options' zone.
void write_result_zone(const char* text, const ModernFields& f, const ModernOptions& o,
                       morva_result* result);

// The same from the zone the text gave (its kind and place) and the options' zone handle.
void write_result_zone(const char* text, ZoneGiven zone_kind, Span zone_span,
                       const morva_zone* handle, morva_result* result);

// The name of the zone database that the process's zone is loaded from, as morva_result_zone
// names it (TZ's name, "UTC", or the target of the system zone file's link), into out, which
// holds PATH_MAX bytes; false when it has none (a POSIX TZ text, a copied zone file).
bool local_zone_name(char* out);

}  // namespace morva::detail

#endif  // MORVA_TIME_MODERN_RESULT_ZONE_H
