// SPDX-License-Identifier: MIT
// The scanner: cuts the text at the parse's read position into tokens for the grammar, skipping
// blanks and comments, converting digit runs, and classifying each word against the vocabulary.
#include <cstddef>
#include <cstdint>

#include "grammar/parse.h"
#include "text/char_classes.h"
#include "text/modern_vocabulary.h"
#include "text/vocabulary.h"
#include "text/word_classes.h"
#include "text/word_lookup.h"

namespace morva::detail {

namespace {

// Each byte is read as a signed character; a byte 0x80..0xFF is negative and belongs to no
// class (CharClasses never looks it up). A bounded text (the modern reading's, which comes with
// its length and need not end in NUL) reads as 0 at its end, and nothing at or past the end is
// read; the compatible reading's texts end at their NUL.
template <bool kBounded>
int char_at(const Parse& p, const char* q) {
  if constexpr (kBounded) {
    if (q >= p.end) return 0;
  } else {
    (void)p;
  }
  return static_cast<signed char>(*q);
}
// Digits are '0'..'9' in every locale.
bool is_digit(int c) { return c >= '0' && c <= '9'; }

constexpr int64_t kNumberOverflow = 2147483647;

// Stores a matched entry's value and token; every table lookup is one probe of a compile-time
// index, with the same result as walking the table from the top.
bool found(const WordEntry* e, int32_t* value, int* token) {
  if (e == nullptr) return false;
  *value = e->value;
  *token = e->token;
  return true;
}

// Out of the scanner's path, so that its frame holds no fault record.
[[gnu::noinline, gnu::cold]] int refuse_number(Parse& p, const char* start, const char* end) {
  Fault f;
  f.kind = FaultKind::kNumberTooLarge;
  f.at = {p.offset(start), p.offset(end)};
  fail(p, f);
  return TOK_NUMBER_OVERFLOW;
}

// Digits without their sign, starting at `digits`; `start` is where the token began (at its
// sign, if any). A value of 2147483647 or more is refused: the read position stays at the
// first digit and the fault names the whole run. The run is converted here rather than by
// strtol, whose saturation point depends on the width of long: "4294967296" must fail, not
// wrap or pass.
template <bool kBounded>
[[gnu::always_inline]] inline int scan_number(Parse& p, const char* start, int32_t* value, int sign,
                                              const char** end) {
  const char* q = p.s.input;
  // Nine digits cannot reach the limit, so they are read without a check; only a longer run
  // is watched, and stops growing once it is too large.
  int64_t n = 0;
  for (int i = 0; i < 9 && is_digit(char_at<kBounded>(p, q)); ++i) n = n * 10 + (*q++ - '0');
  while (is_digit(char_at<kBounded>(p, q))) {
    if (n < kNumberOverflow) n = n * 10 + (*q - '0');
    ++q;
  }
  *end = q;
  if (n >= kNumberOverflow) [[unlikely]]
    return refuse_number(p, start, q);
  p.s.input = q;
  *value = static_cast<int32_t>(sign < 0 ? -n : n);
  return sign == 0 ? TOK_NUMBER : TOK_SIGNED_NUMBER;
}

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

bool is_ascii_letter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The characters of a name of the zone database after its first '/': "Buenos_Aires",
// "Port-au-Prince", "GMT+5".
bool is_zone_name_char(int c) {
  return is_ascii_letter(c) || is_digit(c) || c == '_' || c == '-' || c == '+' || c == '/';
}

// The modern reading's words: a name of the zone database, the 'T' between a date and a clock
// time, a word of its own vocabulary, or else one of the names it shares with the compatible
// reading. A word longer than any in the vocabulary is unknown, not cut to its first letters.
int classify_modern_word(Parse& p, const char* start, char* word, size_t length, size_t full,
                         int32_t* value) {
  const char* q = p.s.input;
  if (char_at<true>(p, q) == '/' && is_ascii_letter(char_at<true>(p, q + 1))) {
    while (is_zone_name_char(char_at<true>(p, q))) ++q;
    p.s.input = q;
    return TOK_ZONE_NAME;
  }
  if (full == 1 && word[0] == 't' && start > p.text && is_digit(char_at<true>(p, start - 1)) &&
      is_digit(char_at<true>(p, q)))
    return TOK_T;
  if (full > kWordChars) return TOK_WORD;
  const int entry = find_modern_word(word, length);
  if (entry >= 0) {
    *value = entry;
    return TOK_MODERN_WORD;
  }
  return classify_lower_word(value, word, length);
}

// A call of its own: the word's buffer would otherwise give every token's scan a frame with
// an array, and so a stack-protector check.
template <bool kModern>
[[gnu::noinline]] int scan_word(Parse& p, const CharClasses chars, int32_t* value) {
  char buffer[kWordChars];
  size_t length = 0;
  const char* const start = p.s.input;
  const char* q = start;
  // Lower-cased as it is copied, so that the classifier gets the word and its length at once.
  for (int c = char_at<kModern>(p, q); chars.is_alpha(c) || c == '.';
       c = char_at<kModern>(p, ++q)) {
    if (length < kWordChars)
      buffer[length++] = static_cast<char>(chars.is_upper(c) ? chars.to_lower(c) : c);
  }
  p.s.input = q;
  if constexpr (kModern)
    return classify_modern_word(p, start, buffer, length, static_cast<size_t>(q - start), value);
  return classify_lower_word(value, buffer, length);
}

// Skips a comment, nested parentheses included; false when the text ends inside it.
template <bool kBounded>
bool skip_comment(Parse& p) {
  ParseState& s = p.s;
  const char* q = s.input + 1;
  // Wide enough for a text of any length: every '(' of it may be an opening.
  for (size_t depth = 1; depth > 0; ++q) {
    if (char_at<kBounded>(p, q) == '\0') {
      s.input = q;
      return false;
    }
    if (*q == '(') ++depth;
    if (*q == ')') --depth;
  }
  s.input = q;
  return true;
}

// Notes where the token stands, for the grammar's faults, and tells an attached listener about
// it in the explaining instantiation only, so that the hook leaves no trace in the ordinary
// scanner's code. Returns the token's kind, which the scans return in a register: a grammar
// that tests a kind just stored and loaded again would wait for the store on every token.
template <bool kTraced, bool kSpans>
int emit(Parse& p, ScannedToken* t, const int32_t* value, int token, const char* start,
         const char* end, bool in_comment = false) {
  if constexpr (kSpans) {
    t->start = start;
    t->end = end;
  } else {
    (void)t, (void)start, (void)end;
  }
  if constexpr (kTraced) {
    const bool has_value = token >= TOK_AGO && token <= TOK_ZONE && token != TOK_WORD;
    TokenEvent e{};
    e.token = token;
    e.value = has_value ? *value : 0;
    e.span = {p.offset(start), p.offset(end)};
    e.from_word = token == TOK_NUMBER && !is_digit(*start);  // a number has its first byte
    e.in_comment = in_comment;
    p.events->token(p, e);
  } else {
    (void)p, (void)value, (void)in_comment;
  }
  return token;
}

// The next token's kind; its value goes to *value and, with kSpans, its text to t.
template <bool kTraced, bool kModern, bool kSpans>
int scan_token(Parse& p, int32_t* const value, ScannedToken* t) {
  ParseState& s = p.s;
  const CharClasses chars = p.chars;
  for (;;) {
    // Blanks are skipped with a local pointer, stored once: a store to the parse state at each
    // blank would make the compiler reload the state and the class table after it.
    const char* blank = s.input;
    while (chars.is_space(char_at<kModern>(p, blank))) ++blank;
    s.input = blank;
    const char* const start = blank;
    const int c = char_at<kModern>(p, start);
    const char* end = nullptr;
    if (is_digit(c)) {
      const int token = scan_number<kModern>(p, start, value, 0, &end);
      return emit<kTraced, kSpans>(p, t, value, token, start, end);
    }
    if (c == '-' || c == '+') {
      // The sign is consumed; one that a digit does not follow at once is dropped.
      ++s.input;
      if constexpr (kModern) {
        // "now - 1 day": a sign that blanks part from its digits still signs them, rather
        // than being dropped and turning the shift around.
        const char* digit = s.input;
        while (chars.is_space(char_at<kModern>(p, digit))) ++digit;
        if (digit != s.input && is_digit(char_at<kModern>(p, digit))) s.input = digit;
      }
      if (is_digit(char_at<kModern>(p, s.input))) {
        const int token = scan_number<kModern>(p, start, value, c == '-' ? -1 : 1, &end);
        return emit<kTraced, kSpans>(p, t, value, token, start, end);
      }
      continue;
    }
    if (chars.is_alpha(c)) {
      const int token = scan_word<kModern>(p, chars, value);
      return emit<kTraced, kSpans>(p, t, value, token, start, s.input);
    }
    if (c == '(') {
      if (!skip_comment<kModern>(p))
        return emit<kTraced, kSpans>(p, t, value, TOK_END, start, start + 1, true);
      continue;
    }
    // Any other character is its own token and is consumed; the NUL (or a bounded text's end) is
    // the end of the text, and a high byte ends the input too, with a kind of its own.
    if (c == '\0') return emit<kTraced, kSpans>(p, t, value, TOK_END, start, start);
    ++s.input;
    return emit<kTraced, kSpans>(p, t, value, c < 0 ? TOK_HIGH_BYTE : c, start, s.input);
  }
}

// The explaining and the modern scans, out of the ordinary scanner's way.
[[gnu::noinline]] int scan_token_other(Parse& p, ScannedToken* t) {
  if (p.modern) {
    if (p.events != nullptr) return scan_token<true, true, true>(p, &t->value, t);
    return scan_token<false, true, true>(p, &t->value, t);
  }
  return scan_token<true, false, true>(p, &t->value, t);
}

}  // namespace

void scan_next(Parse& p, ScannedToken* t) {
  // Only the explaining entry points attach a listener, and only the modern reading asks for
  // its words; choosing once per token keeps both out of the ordinary scanner's loop and lets
  // the scans return straight to the grammar.
  if (p.events == nullptr && !p.modern) [[likely]] {
    t->token = scan_token<false, false, true>(p, &t->value, t);
    return;
  }
  t->token = scan_token_other(p, t);
}

int scan_next_lean(Parse& p, int32_t* value) {
  return scan_token<false, false, false>(p, value, nullptr);
}

int next_token(Parse& p, int32_t* value) {
  ScannedToken t;
  t.value = *value;
  scan_next(p, &t);
  *value = t.value;
  return t.token;
}

}  // namespace morva::detail
