// SPDX-License-Identifier: MIT
// The fast readers of the modern reading, for the timestamps that machines write: RFC 3339 and
// ISO 8601's extended form ("2024-03-10T14:22:01.123Z"), log timestamps with and without an
// offset ("2024-03-10 14:22:01 -0500"), mail dates ("Sat, 07 Nov 2015 22:36:52 +0300") and
// epoch seconds ("@1700000000.5"), read straight into the modern reading's fields.
#ifndef MORVA_TIME_MODERN_TIMESTAMP_H
#define MORVA_TIME_MODERN_TIMESTAMP_H

#include <cstddef>

#include "modern/fields.h"
#include "modern/stamp_bytes.h"

namespace morva::detail {

// When the whole text (`length` bytes, which need not end in NUL), blanks around it aside, has
// one of these shapes, fills the fresh fields f exactly as the modern grammar would and returns
// true; otherwise returns false, f untouched, and the grammar reads the text. No byte at or
// past the end is read.
bool read_modern_stamp(const char* text, std::size_t length, ModernFields* f);

// The readers of each shape, on the text between its blanks.
bool read_iso_stamp(const StampBytes& t, ModernFields* f);
bool read_mail_stamp(const StampBytes& t, ModernFields* f);
bool read_epoch_stamp(const StampBytes& t, ModernFields* f);

}  // namespace morva::detail

#endif  // MORVA_TIME_MODERN_TIMESTAMP_H
