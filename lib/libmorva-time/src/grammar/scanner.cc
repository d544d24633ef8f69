// SPDX-License-Identifier: MIT
// The scanner's parts that are the same for every reading: the vocabulary both readings share,
// and the fault of a number too large.
#include <cstddef>
#include <cstdint>

#include "grammar/parse.h"
#include "grammar/scanner.h"
#include "text/vocabulary.h"
#include "text/word_classes.h"
#include "text/word_lookup.h"

namespace morva::detail {

namespace {

// Stores a matched entry's value and token; every table lookup is one probe of a compile-time
// index, with the same result as walking the table from the top.
inline bool found(const WordEntry* e, int32_t* value, int* token) {
  if (e == nullptr) return false;
  *value = e->value;
  *token = e->token;
  return true;
}

}  // namespace

// Classifies a lower-cased word of `length` characters, which may be rewritten in place.
int classify_lower_word(int32_t* value, char* word, size_t length) {
  if (const WordClass* w = find_word_class(word, length, word_hash(word, length))) {
    if (w->match.sets_value) *value = w->match.value;
    return w->match.token;
  }
  // No lookup matched. A dotted word ("e.s.t.") is tried once more, without its dots, against
  // the zone names; a four-character word ending in '.' is read without that dot, as by the
  // lookups.
  if (length == 4 && word[3] == '.') length = 3;
  size_t undotted = 0;
  for (size_t i = 0; i < length; ++i)
    if (word[i] != '.') word[undotted++] = word[i];
  int token = TOK_WORD;
  if (undotted != length && found(find_zone(word, undotted), value, &token)) return token;
  return TOK_WORD;
}

namespace scanning {

int refuse_number(Parse& p, const char* start, const char* end) {
  Fault f;
  f.kind = FaultKind::kNumberTooLarge;
  f.values = faults::NumberTooLarge{};
  f.at = {p.offset(start), p.offset(end)};
  fail(p, f);
  return TOK_NUMBER_OVERFLOW;
}

}  // namespace scanning

}  // namespace morva::detail
