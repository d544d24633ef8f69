// SPDX-License-Identifier: MIT
// A Zone made from a POSIX TZ text alone: no transitions, the text's rule at every instant.
#include <cstdint>

#include "zone/posix_rule.h"
#include "zone/zone.h"
#include "zone/zone_data.h"

namespace morva::detail {

ZonePtr zone_from_posix(const char* text, ZoneError* error) {
  ZoneError ignored = ZoneError::kNone;
  if (error == nullptr) error = &ignored;
  PosixText rule{};
  posix_read(text, &rule);
  if (rule.needs_rule_file || rule.month_out_of_range) {
    *error = ZoneError::kBadRule;
    return nullptr;
  }
  const uint64_t chars = posix_names_size(rule);
  ZoneBuilder b{};
  const uint32_t rule_entries = zone_rule_entries(true, false, rule.rule, 0, 0);
  if (chars > UINT32_MAX ||
      !zone_allocate({0, rule_entries, 0, 0, static_cast<uint32_t>(chars)}, &b)) {
    *error = ZoneError::kNoMemory;
    return nullptr;
  }
  posix_store(rule, b.chars, 0, &b.zone->rule);
  b.zone->posix_only = true;
  *error = ZoneError::kNone;
  return zone_finish(b);
}

}  // namespace morva::detail
