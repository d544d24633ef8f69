// SPDX-License-Identifier: MIT
// The modern reading's policy of words for the scanner: texts with their length, a sign parted
// from its digits by blanks, names of the zone database, the 'T' of ISO 8601 and the words of
// its own vocabulary before the shared ones.
#ifndef MORVA_TIME_MODERN_WORDS_H
#define MORVA_TIME_MODERN_WORDS_H

#include <cstddef>
#include <cstdint>

#include "grammar/parse.h"
#include "grammar/scanner.h"
#include "text/modern_vocabulary.h"
#include "text/tokens.h"
#include "text/word_classes.h"

namespace morva::detail {

struct ModernWords {
  static constexpr bool kBounded = true;
  static constexpr bool kSignAcrossBlanks = true;

  static bool is_ascii_letter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

  // The characters of a name of the zone database after its first '/': "Buenos_Aires",
  // "Port-au-Prince", "GMT+5".
  static bool is_zone_name_char(int c) {
    return is_ascii_letter(c) || scanning::is_digit(c) || c == '_' || c == '-' || c == '+' ||
           c == '/';
  }

  // The modern reading's words: a name of the zone database, the 'T' between a date and a clock
  // time, a word of its own vocabulary, or else one of the names it shares with the compatible
  // reading. A word longer than any in the vocabulary is unknown, not cut to its first letters.
  static int classify(Parse& p, const char* start, char* word, size_t length, size_t full,
                      int32_t* value) {
    const char* q = p.input;
    if (scanning::char_at<true>(p, q) == '/' &&
        is_ascii_letter(scanning::char_at<true>(p, q + 1))) {
      while (is_zone_name_char(scanning::char_at<true>(p, q))) ++q;
      p.input = q;
      return TOK_ZONE_NAME;
    }
    // Between a date's digits and a clock time's, or before a clock time at the start of the
    // text or after a blank ("T15:30:00", ISO 8601's time alone).
    if (full == 1 && word[0] == 't' && scanning::is_digit(scanning::char_at<true>(p, q)) &&
        (start == p.text || scanning::is_digit(scanning::char_at<true>(p, start - 1)) ||
         p.chars.is_space(scanning::char_at<true>(p, start - 1))))
      return TOK_T;
    if (full > kWordChars) return TOK_WORD;
    const int entry = find_modern_word(word, length);
    if (entry >= 0) {
      *value = entry;
      return TOK_MODERN_WORD;
    }
    return classify_lower_word(value, word, length);
  }
};

}  // namespace morva::detail

#endif  // MORVA_TIME_MODERN_WORDS_H
