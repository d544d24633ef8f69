// SPDX-License-Identifier: MIT
// What a span that the modern reading accepts must also be to count as a date in running text:
// the words around a word that is a date word only in some uses ("May I", "the sun", "sat the
// exam"), the shapes of numbers that are dates ("3/4 of" and "16:9" are not), the markers that
// make a count a time ("in 3 days", "3 days ago", not "it took 3 days"), and the neighbours that
// say the date goes on beyond what could be read.
#ifndef MORVA_TIME_FIND_RULES_H
#define MORVA_TIME_FIND_RULES_H

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "find/find_tokens.h"
#include "morva-time.h"

namespace morva::detail {

enum class Verdict {
  kTake,         // a date
  kShorter,      // not this span; a shorter one from the same start may be
  kDrop,         // no span from this start: the text around it is not a date's
  kDropClause,   // none from this start, nor from any other before the clause ends (at a comma,
                 // a stop or a break): the date goes on past what can be read
  kBeforeComma,  // none that reaches the span's last comma; one that ends before it may be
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

// The classes of word that may begin a span, and that give a span the meaning of a date or a
// time, as sets of bits by class.
constexpr uint64_t class_bits(std::initializer_list<FindClass> classes) {
  uint64_t bits = 0;
  for (const FindClass c : classes) bits |= uint64_t{1} << static_cast<unsigned>(c);
  return bits;
}
inline constexpr uint64_t kBeginningClasses = class_bits({
    FindClass::kMonth,
    FindClass::kWeekday,
    FindClass::kDayWord,
    FindClass::kNow,
    FindClass::kClockWord,
    FindClass::kUnit,
    FindClass::kNumberWord,
    FindClass::kArticle,
    FindClass::kCouple,
    FindClass::kHalf,
    FindClass::kOrdinal,
    FindClass::kShift,
    FindClass::kIn,
    FindClass::kThe,
    FindClass::kFiller,
    FindClass::kEnd,
    FindClass::kTonight,
    FindClass::kQuarter,
});
inline constexpr uint64_t kAnchoringClasses = class_bits({
    FindClass::kMonth,
    FindClass::kWeekday,
    FindClass::kDayWord,
    FindClass::kClockWord,
    FindClass::kUnit,
    FindClass::kWeekdays,
    FindClass::kDayPart,
    FindClass::kTonight,
    FindClass::kPastTo,
});

// Whether a token may begin a span (and so be tried as a start), and whether it gives a span the
// meaning of a date or a time, so that a start is tried only where one stands near.
constexpr bool may_begin_span(const FindToken& t) {
  if (t.kind == FindKind::kNumber) return true;
  if (t.kind == FindKind::kPunct)
    return t.value == '@' || t.value == '[' || t.value == '+' || t.value == '-';
  return t.kind == FindKind::kWord && (kBeginningClasses >> static_cast<unsigned>(t.cls) & 1u) != 0;
}
constexpr bool anchors_date(const FindToken& t) {
  if (t.kind == FindKind::kNumber) return true;
  if (t.kind == FindKind::kPunct) return t.value == '@';
  return t.kind == FindKind::kWord && (kAnchoringClasses >> static_cast<unsigned>(t.cls) & 1u) != 0;
}
// Whether the byte before offset `begin` glues a span there to a word, a number, a path or a
// price ("x2026", "1.2", "/2026/03", "$10", "sshd:10", "555-1234"), so that none begins there.
bool glued_before(const char* text, std::size_t begin);
// Whether a span may end with this token: no date that the reading takes ends in punctuation
// but a dot, ']' or ')', nor in a word that asks for more ("the", "of", "at", "in", "a", "and",
// "from", "to", "half", "next", "end", "after").
bool may_end_span(const FindToken& t);

// Whether a start with this token and the two after it (null at the end of the text or past a
// break) can give a span the rules take: "a lot", "the team", "in time", "May I", "2 of them"
// cannot, and are not read. Only the classes of the tokens are looked at, so that the search
// reads the text only where a date may stand; a start this lets through is then parsed and
// judged.
bool start_may_take(const FindToken& t, const FindToken* next, const FindToken* third);

// Whether the rules refuse every span from the start tokens[0] whatever the reading makes of
// it, by the tokens tokens[0 .. count) alone: a start inside a version, an address or a ratio
// ("10.0.0.1", "1.2.3", "16:9"), or an abbreviated weekday that can only stand alone with no
// preposition before it ("the sun was").
bool start_refused(const char* text, std::size_t length, const FindToken* tokens,
                   std::size_t count);

}  // namespace morva::detail

#endif  // MORVA_TIME_FIND_RULES_H
