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
  int64_t* transitions;  // room for the transitions and the rule's table after them
  uint16_t* transition_types;
  ZoneType* types;  // room for the types and the rule's two halves after them
  LeapRecord* leaps;
  char* chars;
  uint32_t* buckets;       // room for the whole timeline + 1 entries, filled by zone_finish
  uint32_t rule_capacity;  // the entries of the rule's table that the block has room for
};

// The sizes of a zone: the file's counts, and the entries of the rule's table.
struct ZoneCounts {
  uint32_t transitions;
  uint32_t rule_entries;
  uint32_t types;
  uint32_t leaps;
  uint32_t chars;
};

// Allocates a zone with room for the given counts, every array zeroed; false when memory is
// short or the sizes cannot be represented.
bool zone_allocate(const ZoneCounts& counts, ZoneBuilder* out);

// The entries of the rule's table that a zone needs, given its rule (if has_rule) and its
// transitions' last instant (when it has any); the same reckoning as zone_finish's.
uint32_t zone_rule_entries(bool posix_only, bool has_rule, const PosixRule& rule,
                           uint32_t transitions, int64_t last_transition);

// Derives the fields that follow from the rest (the type before the first transition, the
// rule's halves as types and its table, the fast range, the largest shift, the index of the
// timeline) once the arrays and the rule are filled in, and hands the zone out.
ZonePtr zone_finish(ZoneBuilder& b);
// Releases a zone that zone_finish has not handed out.
void zone_discard(ZoneBuilder& b);

}  // namespace morva::detail

#endif  // MORVA_TIME_ZONE_ZONE_DATA_H
