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
#include "zone/zone_registry.h"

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

// The options as the fast readers take them, with one size check and a few loads: no clock,
// and the process's zone left for a text read in it. False for a record of another size or
// with a field out of range, a handle that names no zone (no text is read in it) and a
// preference for dates without a year: the general path decodes those, or refuses them.
inline bool stamp_options(const morva_options* options, StampReading* reading) {
  if (options != nullptr) {
    if (options->size != sizeof(morva_options) || options->dst < MORVA_DST_COMPATIBLE ||
        options->dst > MORVA_DST_REJECT ||
        (options->has_now != 0 &&
         (options->now_nanoseconds < 0 || options->now_nanoseconds > 999999999)))
      return false;
    reading->strict = (options->flags & MORVA_PARSE_STRICT) != 0;
    reading->handle = options->zone;
    if ((reading->handle != nullptr && reading->handle->none) ||
        (options->flags &
         (MORVA_PARSE_PREFER_PAST | MORVA_PARSE_PREFER_FUTURE | MORVA_PARSE_PREFER_NEAREST)) != 0)
      return false;
    reading->now_seconds = options->now_seconds;
    reading->now_nanoseconds = options->now_nanoseconds;
  }
  reading->now_pending = options == nullptr || options->has_now == 0;
  reading->zone_pending = reading->handle == nullptr || reading->handle->local;
  if (!reading->zone_pending) reading->zone = reading->handle->zone;
  return true;
}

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
// as the general path writes it (every field before the detail area, and the zone of the result
// with keep_detail); for every other text, result untouched, whether a reader took it into *s.
StampOutcome parse_stamp(const char* text, std::size_t length, StampReading* reading,
                         morva_result* result, bool keep_detail, Stamp* s);

// The whole parse of a text of the ISO shape (modern/iso_stamp.h) with no blank around it, with
// options that stamp_options takes: true with the result written as parse_stamp writes it,
// the zone of the result included; false, result untouched, for every other text and for what
// the general resolver decides, which the caller parses the whole way.
bool parse_iso_text(const char* text, std::size_t length, const morva_options* options,
                    morva_result* result);
// parse_iso_text for a text that may have the shape: the two tests that most other texts fail,
// before a call.
inline bool parse_iso_fast(const char* text, std::size_t length, const morva_options* options,
                           morva_result* result) {
  return length >= 16 && text[0] >= '0' && text[0] <= '9' &&
         parse_iso_text(text, length, options, result);
}

}  // namespace morva::detail

#endif  // MORVA_TIME_MODERN_STAMP_RESOLVE_H
