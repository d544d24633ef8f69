// SPDX-License-Identifier: MIT
// The scanner: cuts the text at the parse's read position into tokens for a grammar, skipping
// blanks and comments, converting digit runs, and handing each word to the reading's policy of
// words. A policy `Words` gives:
//   static constexpr bool kBounded;           the text comes with its length (Parse::end) and
//                                             need not end in NUL; nothing at or past it is read
//   static constexpr bool kSignAcrossBlanks;  "now - 1 day": a sign parted from its digits by
//                                             blanks still signs them
//   static int classify(Parse& p, const char* start, char* word, size_t length, size_t full,
//                       int32_t* value);      the token of a word: start is where it begins in
//                                             the text, word its first `length` bytes lower-cased
//                                             (at most kWordChars), full its whole length; p's
//                                             read position stands after it
// Each reading instantiates the scanner with its own policy, so the scan of one reading carries
// no test of the other's.
#ifndef MORVA_TIME_GRAMMAR_SCANNER_H
#define MORVA_TIME_GRAMMAR_SCANNER_H

#include <cstddef>
#include <cstdint>

#include "grammar/parse.h"
#include "grammar/parse_events.h"
#include "text/char_classes.h"
#include "text/tokens.h"
#include "text/word_classes.h"

namespace morva::detail {

// The vocabulary that both readings share: the token of a lower-cased word of `length`
// characters, which may be rewritten in place (TOK_WORD for none).
int classify_lower_word(int32_t* value, char* word, size_t length);

namespace scanning {

// Out of the scanner's path, so that its frame holds no fault record: records the fault of a
// digit run from start to end too large for a number, and returns its token.
[[gnu::cold]] int refuse_number(Parse& p, const char* start, const char* end);

// Each byte is read as a signed character; a byte 0x80..0xFF is negative and belongs to no
// class (CharClasses never looks it up). A bounded text (the modern reading's, which comes with
// its length and need not end in NUL) reads as 0 at its end, and nothing at or past the end is
// read; the compatible reading's texts end at their NUL.
template <bool kBounded>
inline int char_at(const Parse& p, const char* q) {
  if constexpr (kBounded) {
    if (q >= p.end) return 0;
  } else {
    (void)p;
  }
  return static_cast<signed char>(*q);
}
// Digits are '0'..'9' in every locale.
inline bool is_digit(int c) { return c >= '0' && c <= '9'; }

constexpr int64_t kNumberOverflow = 2147483647;

// Digits without their sign, starting at `digits`; `start` is where the token began (at its
// sign, if any). A value of 2147483647 or more is refused: the read position stays at the
// first digit and the fault names the whole run. The run is converted here rather than by
// strtol, whose saturation point depends on the width of long: "4294967296" must fail, not
// wrap or pass.
template <bool kBounded>
[[gnu::always_inline]] inline int scan_number(Parse& p, const char* start, int32_t* value, int sign,
                                              const char** end) {
  const char* q = p.input;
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
  p.input = q;
  *value = static_cast<int32_t>(sign < 0 ? -n : n);
  return sign == 0 ? TOK_NUMBER : TOK_SIGNED_NUMBER;
}

// A call of its own: the word's buffer would otherwise give every token's scan a frame with
// an array, and so a stack-protector check.
template <class Words>
[[gnu::noinline]] int scan_word(Parse& p, const CharClasses chars, int32_t* value) {
  char buffer[kWordChars];
  size_t length = 0;
  const char* const start = p.input;
  const char* q = start;
  // Lower-cased as it is copied, so that the classifier gets the word and its length at once.
  for (int c = char_at<Words::kBounded>(p, q); chars.is_alpha(c) || c == '.';
       c = char_at<Words::kBounded>(p, ++q)) {
    if (length < kWordChars)
      buffer[length++] = static_cast<char>(chars.is_upper(c) ? chars.to_lower(c) : c);
  }
  p.input = q;
  return Words::classify(p, start, buffer, length, static_cast<size_t>(q - start), value);
}

// Skips a comment, nested parentheses included; false when the text ends inside it.
template <bool kBounded>
inline bool skip_comment(Parse& p) {
  const char* q = p.input + 1;
  // Wide enough for a text of any length: every '(' of it may be an opening.
  for (size_t depth = 1; depth > 0; ++q) {
    if (char_at<kBounded>(p, q) == '\0') {
      p.input = q;
      return false;
    }
    if (*q == '(') ++depth;
    if (*q == ')') --depth;
  }
  p.input = q;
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
    p.events->token(e);
  } else {
    (void)p, (void)value, (void)in_comment;
  }
  return token;
}

// The next token's kind; its value goes to *value and, with kSpans, its text to t.
template <bool kTraced, class Words, bool kSpans>
int scan_token(Parse& p, int32_t* const value, ScannedToken* t) {
  const CharClasses chars = p.chars;
  for (;;) {
    // Blanks are skipped with a local pointer, stored once: a store to the parse state at each
    // blank would make the compiler reload the state and the class table after it.
    const char* blank = p.input;
    while (chars.is_space(char_at<Words::kBounded>(p, blank))) ++blank;
    p.input = blank;
    const char* const start = blank;
    const int c = char_at<Words::kBounded>(p, start);
    const char* end = nullptr;
    if (is_digit(c)) {
      const int token = scan_number<Words::kBounded>(p, start, value, 0, &end);
      return emit<kTraced, kSpans>(p, t, value, token, start, end);
    }
    if (c == '-' || c == '+') {
      // The sign is consumed; one that a digit does not follow at once is dropped.
      ++p.input;
      if constexpr (Words::kSignAcrossBlanks) {
        // "now - 1 day": a sign that blanks part from its digits still signs them, rather
        // than being dropped and turning the shift around.
        const char* digit = p.input;
        while (chars.is_space(char_at<Words::kBounded>(p, digit))) ++digit;
        if (digit != p.input && is_digit(char_at<Words::kBounded>(p, digit))) p.input = digit;
      }
      if (is_digit(char_at<Words::kBounded>(p, p.input))) {
        const int token = scan_number<Words::kBounded>(p, start, value, c == '-' ? -1 : 1, &end);
        return emit<kTraced, kSpans>(p, t, value, token, start, end);
      }
      continue;
    }
    if (chars.is_alpha(c)) {
      const int token = scan_word<Words>(p, chars, value);
      return emit<kTraced, kSpans>(p, t, value, token, start, p.input);
    }
    if (c == '(') {
      if (!skip_comment<Words::kBounded>(p))
        return emit<kTraced, kSpans>(p, t, value, TOK_END, start, start + 1, true);
      continue;
    }
    // Any other character is its own token and is consumed; the NUL (or a bounded text's end) is
    // the end of the text, and a high byte ends the input too, with a kind of its own.
    if (c == '\0') return emit<kTraced, kSpans>(p, t, value, TOK_END, start, start);
    ++p.input;
    return emit<kTraced, kSpans>(p, t, value, c < 0 ? TOK_HIGH_BYTE : c, start, p.input);
  }
}

// The explaining scan (a listener attached), out of the ordinary scanner's way.
template <class Words>
[[gnu::noinline]] int scan_token_traced(Parse& p, ScannedToken* t) {
  return scan_token<true, Words, true>(p, &t->value, t);
}

}  // namespace scanning

// The next token of the text at p.input, written into *t. Only the explaining entry points
// attach a listener; choosing once per token keeps it out of the ordinary scanner's loop and
// lets the scans return straight to the grammar.
template <class Words>
void scan_next(Parse& p, ScannedToken* t) {
  if (p.events == nullptr) [[likely]] {
    t->token = scanning::scan_token<false, Words, true>(p, &t->value, t);
    return;
  }
  t->token = scanning::scan_token_traced<Words>(p, t);
}

// The same for a lean parse with no listener: the token's kind, returned, and its value through
// `value` (left as it was for tokens without one), without where it stands.
template <class Words>
int scan_next_lean(Parse& p, int32_t* value) {
  return scanning::scan_token<false, Words, false>(p, value, nullptr);
}

}  // namespace morva::detail

#endif  // MORVA_TIME_GRAMMAR_SCANNER_H
