// SPDX-License-Identifier: MIT
// The compatible reading of one expression, on a parse that the exported call made on its own
// stack, and what the compatible surface keeps of it afterwards.
#ifndef MORVA_TIME_GETDATE_H
#define MORVA_TIME_GETDATE_H

#include <cstdint>

#include "compat/compat_parse.h"
#include "compat/parse_state.h"
#include "compat/time_range.h"
#include "grammar/parse.h"
#include "text/char_classes.h"
#include "zone/local_time.h"

namespace morva::detail {

// The parse of `text` at `now`, on a parse fresh from its constructor: the instant, or -1 with
// the first fault in p.fault (when the parse records it). A null text or a now outside the
// 32-bit range returns -1 at once.
int32_t getdate_parse(CompatParse& p, int64_t now);

// A parse for an exported call on this thread: the caller's locale, the local zone as TZ names
// it at the call's first conversion, the listener of an explaining call (or none), and whether
// the caller reads the fault.
inline CompatParse thread_parse(const char* text, ParseEvents* events = nullptr,
                                Record record = Record::kFull) {
  return CompatParse(text, CharClasses::current(), LocalTime(), events, record);
}

// The compatible surface keeps the fields of this thread's last parse for
// morva_getdate_yyparse, whose run then reads an empty expression.
void keep_for_yyparse(const ParseState& s);

// base + count × unit formed in 64 bits, as the failure latch has it: -1 at once when the parse
// has already failed, and -1 with *out_of_range set when the sum leaves the range of results.
// Inline, as the grammar takes one for every relative item.
inline int32_t checked_time_sum(const Parse& p, int64_t base, int64_t count, int64_t unit,
                                bool* out_of_range) {
  if (p.failed) return -1;
  // The counts are 32-bit and the units at most weeks of seconds, so the sum stays far inside
  // 64 bits; it is checked all the same, so that no caller can reach an overflow.
  int64_t product = 0;
  int64_t sum = 0;
  if (__builtin_mul_overflow(count, unit, &product) ||
      __builtin_add_overflow(base, product, &sum) || !in_time_range(sum)) {
    *out_of_range = true;
    return -1;
  }
  return static_cast<int32_t>(sum);
}

}  // namespace morva::detail

#endif  // MORVA_TIME_GETDATE_H
