// SPDX-License-Identifier: MIT
// The timestamp that logs write, "2024-03-10 14:22:01" (seconds optional, an offset such as
// "-0500" after them allowed), read straight into the fields of a parse.
#ifndef MORVA_TIME_PLAIN_TIMESTAMP_H
#define MORVA_TIME_PLAIN_TIMESTAMP_H

#include "compat/compat_parse.h"
#include "text/fixed_digits.h"

namespace morva::detail {

// When the whole text is such a timestamp, leaves the parse exactly as the grammar would
// (fields, item counts, item places, read position) and returns true; otherwise returns false
// and changes nothing, and the grammar reads the text.
bool read_plain_timestamp(CompatParse& p);

// Whether the text can be such a timestamp at all: four digits and a dash. Most texts are
// told apart by their first byte, before a call.
inline bool may_be_plain_timestamp(const char* t) {
  return ascii_digit(t[0]) && ascii_digit(t[1]) && ascii_digit(t[2]) && ascii_digit(t[3]) &&
         t[4] == '-';
}

}  // namespace morva::detail

#endif  // MORVA_TIME_PLAIN_TIMESTAMP_H
