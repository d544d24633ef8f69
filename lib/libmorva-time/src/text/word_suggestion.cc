// SPDX-License-Identifier: MIT
// Suggestions for unknown words: the known words one edit away.
#include "text/word_suggestion.h"

#include <cstddef>
#include <cstring>

#include "text/modern_vocabulary.h"
#include "text/vocabulary.h"

namespace morva::detail {

namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether a (of length n, any case) and the lower-case b are one edit apart: an insertion, a
// deletion, a substitution, or two neighbours swapped. Equal words are not.
bool one_edit(const char* a, std::size_t n, const char* b) {
  const std::size_t m = std::strlen(b);
  if (n + 1 < m || m + 1 < n) return false;
  std::size_t i = 0;
  while (i < n && i < m && lower(a[i]) == b[i]) ++i;
  if (i == n && i == m) return false;
  const auto same_from = [&](std::size_t ia, std::size_t ib) {
    if (n - ia != m - ib) return false;
    for (; ia < n; ++ia, ++ib)
      if (lower(a[ia]) != b[ib]) return false;
    return true;
  };
  if (n == m) {
    if (same_from(i + 1, i + 1)) return true;  // substitution
    return i + 1 < n && lower(a[i]) == b[i + 1] && lower(a[i + 1]) == b[i] &&
           same_from(i + 2, i + 2);  // swap
  }
  return n > m ? same_from(i + 1, i) : same_from(i, i + 1);
}

}  // namespace

const char* suggest_word(const char* word, std::size_t length) {
  if (length < 3) return nullptr;
  // Whole words people type; the short abbreviations are left out, so that a slip is never
  // "corrected" into another abbreviation.
  // A word of the same length first: "dayz" is "days" mistyped more likely than "day" with a
  // letter added.
  for (const bool same_length : {true, false}) {
    for (const ModernWord& w : kModernWords) {
      const std::size_t n = std::strlen(w.name);
      if (n >= 3 && (n == length) == same_length && one_edit(word, length, w.name)) return w.name;
    }
    for (const WordEntry& e : kMonthDayWords) {
      const std::size_t n = std::strlen(e.name);
      if (n > 4 && (n == length) == same_length && one_edit(word, length, e.name)) return e.name;
    }
  }
  return nullptr;
}

}  // namespace morva::detail
