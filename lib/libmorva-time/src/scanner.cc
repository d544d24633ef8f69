// SPDX-License-Identifier: MIT
// The scanner: cuts the text at parse_state.input into tokens for the grammar, skipping blanks
// and comments, converting digit runs, and classifying each word against the vocabulary.
#include <cstdint>

#include "char_classes.h"
#include "parse_state.h"
#include "trace.h"
#include "vocabulary.h"
#include "word_classes.h"
#include "word_lookup.h"

namespace morva::detail {

namespace {

// Each byte is read as a signed character; a byte 0x80..0xFF is negative and belongs to no
// class (CharClasses never looks it up).
int char_at(const char* p) { return static_cast<signed char>(*p); }
// Digits are '0'..'9' in every locale.
bool is_digit(int c) { return c >= '0' && c <= '9'; }

constexpr int32_t kNumberOverflow = 2147483647;

// Stores a matched entry's value and token; every table lookup is one probe of a compile-time
// index, with the same result as walking the table from the top.
bool found(const WordEntry* e, int32_t* value, int* token) {
  if (e == nullptr) return false;
  *value = e->value;
  *token = e->token;
  return true;
}

// Digits without their sign; "Number overflowed" for a value of 2147483647 or more. The run
// is converted here rather than by strtol, whose saturation point depends on the width of
// long: "4294967296" must fail, not wrap or pass.
int scan_number(ParseState& ps, int32_t* value, int sign) {
  const char* p = ps.input;
  int64_t n = 0;
  while (is_digit(char_at(p))) {
    if (n < kNumberOverflow) n = n * 10 + (*p - '0');
    ++p;
  }
  if (n >= kNumberOverflow) {
    parse_fail(ps, "Number overflowed");
    return -1;
  }
  ps.input = p;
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

// Inlined into the scanner loop: a call per word costs more than the copy and the probe.
[[gnu::always_inline]] inline int scan_word(ParseContext& ctx, int32_t* value) {
  ParseState& ps = ctx.ps;
  // A local copy: the stores into the buffer could alias the context's, which would make the
  // compiler reload the class table for every character.
  const CharClasses chars = ctx.chars;
  char buffer[kWordChars];
  size_t length = 0;
  const char* p = ps.input;
  // Lower-cased as it is copied, so that the classifier gets the word and its length at once.
  for (int c = char_at(p); chars.is_alpha(c) || c == '.'; c = char_at(++p)) {
    if (length < kWordChars)
      buffer[length++] = static_cast<char>(chars.is_upper(c) ? chars.to_lower(c) : c);
  }
  ps.input = p;
  return classify_lower_word(value, buffer, length);
}

// Skips a comment, nested parentheses included; false when the text ends inside it.
bool skip_comment(ParseState& ps) {
  const char* p = ps.input + 1;
  // Wide enough for a text of any length: every '(' of it may be an opening.
  for (size_t depth = 1; depth > 0; ++p) {
    if (*p == '\0') {
      ps.input = p;
      return false;
    }
    if (*p == '(') ++depth;
    if (*p == ')') --depth;
  }
  ps.input = p;
  return true;
}

}  // namespace

int next_token(int32_t* value) {
  ParseContext ctx = current_parse_context();
  return next_token(ctx, value);
}

namespace {

// Reports a token to the trace in the explaining instantiation; in the ordinary one it is the
// token alone, so that the hook leaves no trace in the scanner's code.
template <bool kTraced>
int emit([[maybe_unused]] Trace* trace, int token, [[maybe_unused]] const int32_t* value,
         [[maybe_unused]] const char* start) {
  if constexpr (kTraced) return note_token(trace, token, value, start);
  return token;
}

template <bool kTraced>
int scan_token(ParseContext& ctx, int32_t* value) {
  ParseState& ps = ctx.ps;
  Trace* const trace = ctx.trace;
  const CharClasses chars = ctx.chars;
  // Only a direct call of the exported parse function, outside any parse, finds no text.
  if (ps.input == nullptr) return 0;
  for (;;) {
    // Blanks are skipped with a local pointer, stored once: a store to the parse state at each
    // blank would make the compiler reload the state and the class table after it.
    const char* blank = ps.input;
    while (chars.is_space(char_at(blank))) ++blank;
    ps.input = blank;
    const char* const start = blank;
    const int c = char_at(start);
    if (is_digit(c)) return emit<kTraced>(trace, scan_number(ps, value, 0), value, start);
    if (c == '-' || c == '+') {
      // The sign is consumed; one that a digit does not follow at once is dropped.
      ++ps.input;
      if (is_digit(char_at(ps.input)))
        return emit<kTraced>(trace, scan_number(ps, value, c == '-' ? -1 : 1), value, start);
      continue;
    }
    if (chars.is_alpha(c)) return emit<kTraced>(trace, scan_word(ctx, value), value, start);
    if (c == '(') {
      if (!skip_comment(ps)) return emit<kTraced>(trace, 0, value, start);
      continue;
    }
    // Any other character is its own token; a high byte is negative and so ends the input.
    if (c != '\0') ++ps.input;
    return emit<kTraced>(trace, c, value, start);
  }
}

}  // namespace

int next_token(ParseContext& ctx, int32_t* value) {
  // Only the explaining entry points attach a trace; choosing once per token keeps every hook
  // out of the ordinary scanner's loop and lets the scans return straight to the grammar.
  return ctx.trace != nullptr ? scan_token<true>(ctx, value) : scan_token<false>(ctx, value);
}

int classify_word(int32_t* value, char* word) {
  const CharClasses chars = CharClasses::current();
  size_t length = 0;
  for (; word[length] != '\0'; ++length) {
    const int c = char_at(word + length);
    if (chars.is_upper(c)) word[length] = static_cast<char>(chars.to_lower(c));
  }
  return classify_lower_word(value, word, length);
}

}  // namespace morva::detail
