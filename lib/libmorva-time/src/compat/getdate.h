// SPDX-License-Identifier: MIT
// The compatible reading of one expression, on a parse that the exported call made on its own
// stack, and what the compatible surface keeps of it afterwards.
#ifndef MORVA_TIME_GETDATE_H
#define MORVA_TIME_GETDATE_H

#include <cstdint>

#include "grammar/parse.h"
#include "text/char_classes.h"
#include "zone/local_time.h"

namespace morva::detail {

// The parse of `text` at `now`, on a parse fresh from its constructor: the instant, or -1 with
// the first fault in p.fault (when the parse records it). A null text or a now outside the
// 32-bit range returns -1 at once.
int32_t getdate_parse(Parse& p, int64_t now);

// A parse for an exported call on this thread: the caller's locale, the local zone as TZ names
// it at the call's first conversion, the listener of an explaining call (or none), and whether
// the caller reads the fault.
inline Parse thread_parse(const char* text, ParseEvents* events = nullptr,
                          Record record = Record::kFull) {
  return Parse(text, CharClasses::current(), LocalTime(), events, record);
}

// The compatible surface keeps the fields of this thread's last parse for
// morva_getdate_yyparse, as the manual page describes it.
void keep_for_yyparse(const ParseState& s);

}  // namespace morva::detail

#endif  // MORVA_TIME_GETDATE_H
