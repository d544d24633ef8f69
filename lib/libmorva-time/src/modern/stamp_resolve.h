// SPDX-License-Identifier: MIT
// The instant of a timestamp that a fast reader took, without the general resolver: a whole
// date with its clock time, in its own offset or in the zone the text is read in, or epoch
// seconds alone.
#ifndef MORVA_TIME_MODERN_STAMP_RESOLVE_H
#define MORVA_TIME_MODERN_STAMP_RESOLVE_H

#include "modern/fields.h"

namespace morva::detail {

// For fields that read_modern_stamp filled: the instant exactly as resolve_modern gives it,
// true; false for everything it leaves to resolve_modern (a date or clock time out of range,
// a wall time that a change of the clock skips or repeats, the platform's own zone, the first
// and last days of the range), which then also names any fault.
bool resolve_stamp(const ModernFields& f, const ModernOptions& o, ModernInstant* out);

}  // namespace morva::detail

#endif  // MORVA_TIME_MODERN_STAMP_RESOLVE_H
