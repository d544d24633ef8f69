// SPDX-License-Identifier: MIT
// The timestamps that programs exchange, "2024-03-10T14:22:01.123Z" and its kin (RFC 3339 and
// the common ISO 8601 extended form), read straight into the modern reading's fields.
#ifndef MORVA_TIME_MODERN_TIMESTAMP_H
#define MORVA_TIME_MODERN_TIMESTAMP_H

#include <cstddef>

#include "modern/fields.h"

namespace morva::detail {

// When the whole text (`length` bytes, which need not end in NUL) is such a timestamp, fills the
// fresh fields f exactly as the modern grammar would and returns true; otherwise returns false,
// and the grammar reads the text. No byte at or past the end is read.
bool read_plain_modern_timestamp(const char* text, std::size_t length, ModernFields* f);

}  // namespace morva::detail

#endif  // MORVA_TIME_MODERN_TIMESTAMP_H
