// SPDX-License-Identifier: MIT
// A known word one edit away from an unknown one ("tomorow" -> "tomorrow"), for the message of
// the modern reading's fault.
#ifndef MORVA_TIME_WORD_SUGGESTION_H
#define MORVA_TIME_WORD_SUGGESTION_H

#include <cstddef>

namespace morva::detail {

// The first word of the modern vocabulary, month and weekday names and units included, that
// one insertion, deletion, substitution or swap of neighbours turns the `length` characters of
// `word` (compared without case) into; null when none is, or the word is shorter than three.
const char* suggest_word(const char* word, std::size_t length);

}  // namespace morva::detail

#endif  // MORVA_TIME_WORD_SUGGESTION_H
