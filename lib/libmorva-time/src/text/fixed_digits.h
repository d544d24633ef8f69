// SPDX-License-Identifier: MIT
// Runs of a fixed number of decimal digits, as the readers of fixed-shape timestamps take them.
#ifndef MORVA_TIME_FIXED_DIGITS_H
#define MORVA_TIME_FIXED_DIGITS_H

#include <cstdint>

namespace morva::detail {

// Digits are '0'..'9' in every locale.
constexpr bool ascii_digit(char c) { return c >= '0' && c <= '9'; }

// The value of `count` digits (at most 9) at text; false unless all are digits. The checks
// stop at the first byte that is not a digit, so none past the text's NUL is read.
constexpr bool fixed_digits(const char* text, int count, int32_t* out) {
  int32_t n = 0;
  for (int i = 0; i < count; ++i) {
    if (!ascii_digit(text[i])) return false;
    n = n * 10 + (text[i] - '0');
  }
  *out = n;
  return true;
}

// "yyyy-mm-dd" at text; false unless the whole shape is there, read from the left as above.
constexpr bool dashed_date(const char* text, int32_t* year, int32_t* month, int32_t* day) {
  return fixed_digits(text, 4, year) && text[4] == '-' && fixed_digits(text + 5, 2, month) &&
         text[7] == '-' && fixed_digits(text + 8, 2, day);
}

// "hh:mm" at text, likewise.
constexpr bool colon_clock(const char* text, int32_t* hour, int32_t* minute) {
  return fixed_digits(text, 2, hour) && text[2] == ':' && fixed_digits(text + 3, 2, minute);
}

}  // namespace morva::detail

#endif  // MORVA_TIME_FIXED_DIGITS_H
