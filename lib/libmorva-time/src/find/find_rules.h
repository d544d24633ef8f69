// SPDX-License-Identifier: MIT
// What a span that the modern reading accepts must also be to count as a date in running text:
// the words around a word that is a date word only in some uses ("May I", "the sun", "sat the
// exam"), the shapes of numbers that are dates ("3/4 of" and "16:9" are not), the markers that
// make a count a time ("in 3 days", "3 days ago", not "it took 3 days"), and the neighbours that
// say the date goes on beyond what could be read.
#ifndef MORVA_TIME_FIND_RULES_H
#define MORVA_TIME_FIND_RULES_H

#include <cstddef>

#include "find/find_tokens.h"
#include "morva-time.h"

namespace morva::detail {

enum class Verdict {
  kTake,        // a date
  kShorter,     // not this span; a shorter one from the same start may be
  kDrop,        // no span from this start: the text around it is not a date's
  kDropClause,  // none from this start, nor from any other before the clause ends (at a comma,
                // a stop or a break): the date goes on past what can be read
};

// A span that parsed: its tokens tokens[0 .. count), the token after it (null at the end of the
// text), the whole text (for the bytes around the span) and the result of reading it.
struct FoundSpanView {
  const char* text;
  std::size_t length;
  const FindToken* tokens;
  std::size_t count;
  const FindToken* next;
  const morva_result* result;
};

Verdict judge_span(const FoundSpanView& span);

// Whether a token may begin a span (and so be tried as a start), and whether it gives a span the
// meaning of a date or a time, so that a start is tried only where one stands near.
bool may_begin_span(const FindToken& t);
// Whether the byte before offset `begin` glues a span there to a word, a number, a path or a
// price ("x2026", "1.2", "/2026/03", "$10", "sshd:10", "555-1234"), so that none begins there.
bool glued_before(const char* text, std::size_t begin);
bool anchors_date(const FindToken& t);

// Whether a start with this token and the one after it (null at the end of the text) can give
// a span the rules take: "a lot", "the team", "in time", "May I", "2 of them" cannot, and are
// not read. Only the classes of the two tokens are looked at, so that the search reads the
// text only where a date may stand; a start this lets through is then parsed and judged.
bool start_may_take(const FindToken& t, const FindToken* next);

}  // namespace morva::detail

#endif  // MORVA_TIME_FIND_RULES_H
