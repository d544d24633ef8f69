// SPDX-License-Identifier: MIT
// What the fast readers of the modern reading share: the text between its blanks as a bounded
// run of bytes (nothing at or past its end is read), digits at fixed places checked all at
// once, and the places of items counted from the start of the whole text.
#ifndef MORVA_TIME_MODERN_STAMP_BYTES_H
#define MORVA_TIME_MODERN_STAMP_BYTES_H

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "grammar/fault.h"

namespace morva::detail {

inline constexpr int32_t kStampPowersOfTen[] = {1,      10,      100,      1000,      10000,
                                                100000, 1000000, 10000000, 100000000, 1000000000};

constexpr bool stamp_digit(char c) { return c >= '0' && c <= '9'; }

// The six blanks of the modern reading's ASCII classes.
constexpr bool stamp_blank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Eight bytes read as one word, the first lowest: whether the bytes that `mask` keeps are all
// digits, and their values with every other byte zero. A byte is a digit when its high nibble
// is 3 and adding 6 leaves it so; no sum carries into the next byte once the first test holds.
constexpr uint64_t kEveryByte = 0x0101010101010101u;
constexpr bool word_digits(uint64_t w, uint64_t mask, uint64_t* values) {
  const uint64_t x = w & mask;
  const uint64_t high = mask & (0xF0 * kEveryByte);
  const uint64_t threes = mask & (0x30 * kEveryByte);
  *values = x - threes;
  return ((x & high) == threes) & (((x + (mask & (0x06 * kEveryByte))) & high) == threes);
}
// Each byte k of the values of word_digits becomes ten times itself plus byte k + 1: where
// both were digits, the two-digit number they write.
constexpr uint64_t digit_pairs(uint64_t values) { return values * 10 + (values >> 8); }
constexpr int32_t byte_of(uint64_t w, int k) { return static_cast<int32_t>((w >> (8 * k)) & 0xFF); }

struct StampBytes {
  const char* t;     // the first byte after the leading blanks
  std::size_t n;     // the bytes up to the trailing blanks
  std::size_t base;  // the leading blanks: where t stands in the whole text

  // A byte at or past the end reads as NUL, and nothing there is read.
  char operator[](std::size_t i) const { return i < n ? t[i] : '\0'; }
  Span span(std::size_t begin, std::size_t end) const { return {base + begin, base + end}; }

  // Digits at places the caller knows to lie inside the text; *bad gains a bit for a byte
  // that is not one.
  unsigned digit(std::size_t i, unsigned* bad) const {
    const unsigned d = static_cast<unsigned char>(t[i]) - unsigned{'0'};
    *bad |= d > 9 ? 1u : 0u;
    return d;
  }
  int32_t digits2(std::size_t i, unsigned* bad) const {
    return static_cast<int32_t>(digit(i, bad) * 10 + digit(i + 1, bad));
  }
  int32_t digits4(std::size_t i, unsigned* bad) const {
    return static_cast<int32_t>(digit(i, bad) * 1000 + digit(i + 1, bad) * 100 +
                                digit(i + 2, bad) * 10 + digit(i + 3, bad));
  }
  // The eight bytes at i, which the caller knows to lie inside the text, the first lowest.
  uint64_t word(std::size_t i) const {
    uint64_t w = 0;
    std::memcpy(&w, t + i, sizeof w);
    return w;
  }
  // Two digits at i, wherever i is: false unless both lie inside the text.
  bool two_digits(std::size_t i, int32_t* out) const {
    if (i + 2 > n) return false;
    unsigned bad = 0;
    *out = digits2(i, &bad);
    return bad == 0;
  }
};

}  // namespace morva::detail

#endif  // MORVA_TIME_MODERN_STAMP_BYTES_H
