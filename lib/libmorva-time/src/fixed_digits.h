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

}  // namespace morva::detail

#endif  // MORVA_TIME_FIXED_DIGITS_H
