// SPDX-License-Identifier: MIT
// The zone of a machine-written timestamp, read at the wall time it names: an abbreviation
// ("EST", "IST", "LMT") as the zone in use had it at that date, else its standard meaning; an
// offset and the abbreviation written after it ("+0100 CET"); an offset and the zone named
// after it ("+01:00[Europe/Paris]"). Each must agree, or the text is refused.
#ifndef MORVA_TIME_MODERN_ZONE_AGREEMENT_H
#define MORVA_TIME_MODERN_ZONE_AGREEMENT_H

#include <cstdint>

#include "grammar/parse.h"
#include "modern/fields.h"
#include "zone/zone.h"

namespace morva::detail {

// Whether the fields name their zone in one of those ways, which stamp_zone_at_wall resolves.
inline bool stamp_zone(const ModernFields& f) {
  if (f.zone_kind == ZoneGiven::kNamed) return f.have_written_offset;
  if (f.zone_kind != ZoneGiven::kOffset) return false;
  return f.have_abbreviation || f.offset_may_be_cut;
}

// Whether an offset of whole minutes, written by a writer that cuts seconds (JavaScript's
// GMT-0456, strftime's %z), may be an offset with seconds cut short at that instant: some zone of
// the zone database was then at an offset with seconds that cuts to it (before 1973 only), and
// it is not +0000, which is UTC (minus_zero: it was written -0000).
bool cut_offset_in_doubt(int32_t offset, int64_t instant, bool minus_zero);

// The instants of the wall time `wall` (seconds of the wall clock as if it were UTC) in the
// zone the fields name, as zone_resolve_local gives them (count 1, or 2 for a wall time that
// the zone in use reads twice under that abbreviation); false with the parse's fault for an
// abbreviation in use neither then nor anywhere, or an offset that disagrees with what is
// written with it. *ambiguous tells that an abbreviation of several zones fell back to its
// standard meaning.
bool stamp_zone_at_wall(Parse& p, const ModernOptions& o, const ModernFields& f, int64_t wall,
                        LocalResolution* r, bool* ambiguous);

}  // namespace morva::detail

#endif  // MORVA_TIME_MODERN_ZONE_AGREEMENT_H
