// SPDX-License-Identifier: MIT
// The names of the zone database, for suggesting the one a misspelt name meant
// ("Europe/Pariss": "Europe/Paris"): read once, at the first need, from the database's own
// list (tzdata.zi, else zone1970.tab or zone.tab in the zone directory) and kept for the life
// of the process in storage of fixed size.
#ifndef MORVA_TIME_ZONE_NAMES_H
#define MORVA_TIME_ZONE_NAMES_H

#include <cstddef>

namespace morva::detail {

// The name of the zone database nearest to the `length` bytes at `name`: the same name in
// other letter cases, else one or two edits away (one for a name of four characters or fewer),
// the fewest edits first; null when there is none, or when the database lists no names. The
// first call reads the list (a regular file of at most a megabyte, opened without blocking);
// every call after it reads nothing. Thread-safe; never called on a parse.
const char* nearest_zone_name(const char* name, std::size_t length);

}  // namespace morva::detail

#endif  // MORVA_TIME_ZONE_NAMES_H
