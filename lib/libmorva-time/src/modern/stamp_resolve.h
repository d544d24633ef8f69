// SPDX-License-Identifier: MIT
// The whole parse of a timestamp that a fast reader takes, without the grammar or the general
// resolver: a whole date with its clock time, in its own offset or in the zone of the reading,
// or epoch seconds alone, into the caller's result.
#ifndef MORVA_TIME_MODERN_STAMP_RESOLVE_H
#define MORVA_TIME_MODERN_STAMP_RESOLVE_H

#include <cstddef>
#include <cstdint>

#include "modern/fields.h"
#include "modern/modern_timestamp.h"
#include "morva-time.h"

namespace morva::detail {

// What a timestamp is read with.
struct StampReading {
  const Zone* zone = nullptr;  // the zone of the reading; null: UTC, or the two below
  bool zone_pending = false;   // the process's zone, looked up only for a text read in it
  bool platform = false;       // the process's zone, which only the platform reads exactly
  bool strict = false;
  const morva_zone* handle = nullptr;  // the options' zone as given; null: the process's
  // "now", for a phrase of a count from it; with now_pending, the clock is read when one needs
  // it.
  int64_t now_seconds = 0;
  int32_t now_nanoseconds = 0;
  bool now_pending = false;
};

// The instant of s exactly as resolve_modern gives it for its fields, true; false for all that
// the general path must decide (a date or clock time out of range, a wall time that a change
// of the clock skips or repeats, the platform's zone, the first and last days of the range, an
// offset whose minutes may be a local mean time's), which then also names any fault.
bool resolve_stamp(const Stamp& s, StampReading* reading, ModernInstant* out);

// What parse_stamp made of a text.
enum class StampOutcome : uint8_t {
  kNotTried,  // the options are not for the fast path (another size, or refused)
  kNotStamp,  // no fast reader takes it: the grammar reads it
  kTaken,     // a reader took it into the Stamp, which the general resolver must resolve
  kDone,      // parsed, the result written
};

// The parse of a text that a fast reader takes and resolve_stamp resolves, written into result
// (whose fields before the detail area are zero) as the general path writes it, the zone of
// the result with keep_detail; for every other text, result untouched, whether a reader took
// it into *s.
StampOutcome parse_stamp(const char* text, std::size_t length, StampReading* reading,
                         morva_result* result, bool keep_detail, Stamp* s);

}  // namespace morva::detail

#endif  // MORVA_TIME_MODERN_STAMP_RESOLVE_H
