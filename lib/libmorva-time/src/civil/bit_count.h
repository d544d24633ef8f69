// SPDX-License-Identifier: MIT
// The number of bits set in a 32-bit word, computed in the word itself: the baseline x86-64
// has no population-count instruction, so the compiler's builtin becomes a call into the
// compiler's runtime library, on a path every parse takes.
#ifndef MORVA_TIME_CIVIL_BIT_COUNT_H
#define MORVA_TIME_CIVIL_BIT_COUNT_H

#include <cstdint>

namespace morva::detail {

constexpr int bit_count(uint32_t v) {
  v = v - ((v >> 1) & 0x55555555u);                  // pairs
  v = (v & 0x33333333u) + ((v >> 2) & 0x33333333u);  // nibbles
  v = (v + (v >> 4)) & 0x0F0F0F0Fu;                  // bytes
  return static_cast<int>((v * 0x01010101u) >> 24);
}

static_assert(bit_count(0) == 0 && bit_count(1) == 1 && bit_count(0x80000001u) == 2 &&
              bit_count(0xFFFFFFFFu) == 32 && bit_count(0x00F0F00Fu) == 12);

}  // namespace morva::detail

#endif  // MORVA_TIME_CIVIL_BIT_COUNT_H
