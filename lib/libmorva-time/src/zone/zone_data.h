// SPDX-License-Identifier: MIT
// Building a Zone: one block holding the header and every array, written by the loaders and
// then handed out read-only.
#ifndef MORVA_TIME_ZONE_ZONE_DATA_H
#define MORVA_TIME_ZONE_ZONE_DATA_H

#include <cstdint>

#include "zone/zone.h"

namespace morva::detail {

struct ZoneBuilder {
  Zone* zone;
  int64_t* transitions;
  uint8_t* transition_types;
  ZoneType* types;
  LeapRecord* leaps;
  char* chars;
  uint32_t* buckets;  // room for transitions + 1 entries, filled by zone_finish
};

// Allocates a zone with room for the given counts, every array zeroed; false when memory is
// short or the sizes cannot be represented.
bool zone_allocate(uint32_t transitions, uint32_t types, uint32_t leaps, uint32_t chars,
                   ZoneBuilder* out);
// Derives the fields that follow from the rest (the type before the first transition, the
// largest shift, the index of the transitions) once the arrays and the rule are filled in,
// and hands the zone out.
ZonePtr zone_finish(ZoneBuilder& b);
// Releases a zone that zone_finish has not handed out.
void zone_discard(ZoneBuilder& b);

}  // namespace morva::detail

#endif  // MORVA_TIME_ZONE_ZONE_DATA_H
