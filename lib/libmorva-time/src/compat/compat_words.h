// SPDX-License-Identifier: MIT
// The compatible reading's policy of words for the scanner: texts that end at their NUL, a sign
// that a digit does not follow at once is dropped, and every word is looked up in the
// vocabulary that both readings share.
#ifndef MORVA_TIME_COMPAT_WORDS_H
#define MORVA_TIME_COMPAT_WORDS_H

#include <cstddef>
#include <cstdint>

#include "grammar/parse.h"
#include "grammar/scanner.h"

namespace morva::detail {

struct CompatWords {
  static constexpr bool kBounded = false;
  static constexpr bool kSignAcrossBlanks = false;

  static int classify(Parse&, const char*, char* word, size_t length, size_t, int32_t* value) {
    return classify_lower_word(value, word, length);
  }
};

}  // namespace morva::detail

#endif  // MORVA_TIME_COMPAT_WORDS_H
