// SPDX-License-Identifier: MIT
// The texts that two builds of the library are compared on: one text per index, made from a
// seed alone, so that any text can be made again by itself to look at one difference.
#ifndef MORVA_COMPARE_TEXT_GENERATOR_H
#define MORVA_COMPARE_TEXT_GENERATOR_H

#include <cstddef>
#include <cstdint>

namespace morva::compare {

// Longest text made, its NUL not counted; long enough for the longest word and six items.
constexpr std::size_t kMaxTextLength = 1023;

struct Text {
  char bytes[kMaxTextLength + 1];  // NUL-terminated; never holds a NUL before the end
  std::size_t length;
};

// The text of `index` for `seed`. The same pair gives the same text on every run and every
// machine: nothing but the two numbers goes into it.
void generate_text(uint64_t seed, uint64_t index, Text* out);

}  // namespace morva::compare

#endif  // MORVA_COMPARE_TEXT_GENERATOR_H
