// SPDX-License-Identifier: MIT
// Formatting an instant with nanoseconds in a zone: strftime's conversions with %N, %3N, %6N,
// %9N and %:z added (morva_format, and the instants of the explain report).
#ifndef MORVA_TIME_MODERN_FORMAT_H
#define MORVA_TIME_MODERN_FORMAT_H

#include <cstddef>
#include <cstdint>

#include "morva-time.h"

namespace morva::detail {

// The instant in the zone (null: the process's) through format, into buf as morva_format
// writes it: the length written, or 0 when it does not fit or cannot be shown.
std::size_t format_instant(char* buf, std::size_t size, const char* format, int64_t seconds,
                           int32_t nanos, const morva_zone* zone);

}  // namespace morva::detail

#endif  // MORVA_TIME_MODERN_FORMAT_H
