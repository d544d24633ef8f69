// SPDX-License-Identifier: MIT
// Hooks through which a parse reports what it reads and decides, for the explaining entry
// points. A normal parse runs with no trace attached: each hook is then one test of a per-thread
// pointer that is always null, and nothing else happens.
#ifndef MORVA_TIME_TRACE_H
#define MORVA_TIME_TRACE_H

#include <cstdint>

namespace morva::detail {

class Trace;

// The trace that the running parse on this thread reports to, or null.
extern constinit thread_local Trace* active_trace;

// Why a calendar conversion refused its fields.
enum class DateFault {
  kYear,       // the folded year lies outside 1970..2038
  kMonth,      // no such month
  kDay,        // the month has no such day
  kClock,      // an impossible clock time
  kLocalTime,  // the platform could not convert the instant to local time
  kInstant,    // the instant does not fit in 32 bits
  kShiftYear,  // a month shift reaches a year outside 1970..2037
};

// The fields of the conversion that failed; `year` is folded to a full year, `instant` is the
// instant that was formed (only for kInstant).
struct CalendarFields {
  int32_t month;
  int32_t day;
  int64_t year;
  int32_t hour;
  int32_t minutes;
  int32_t seconds;
  int32_t meridian;
  int64_t instant;
};

enum class Shift { kSeconds, kMonths, kWeekday };

// Out of line, in the explaining code; reached only with a trace attached.
void trace_token(int token, const int32_t* value, const char* start);
void trace_item(bool lookahead_pending);
void trace_syntax_error();
void trace_date_fault(DateFault why, const CalendarFields& fields);
void trace_start(int32_t start);
void trace_shift(Shift kind, int32_t before, int32_t offset, int32_t after);

// The hooks of the scanner, the grammar and the entry point take the trace that the parse read
// once at its start (the value of active_trace), so that the test costs no TLS access.

// A token has been cut from the text at `start`; it ends at parse_state.input.
inline int note_token(Trace* trace, int token, const int32_t* value, const char* start) {
  if (trace != nullptr) [[unlikely]]
    trace_token(token, value, start);
  return token;
}

// An item is complete; `lookahead_pending` tells whether the token after it has been read.
inline void note_item(Trace* trace, bool lookahead_pending) {
  if (trace != nullptr) [[unlikely]]
    trace_item(lookahead_pending);
}

// The last token read fits no rule.
inline void note_syntax_error(Trace* trace) {
  if (trace != nullptr) [[unlikely]]
    trace_syntax_error();
}

inline void note_date_fault(Trace* trace, DateFault why, const CalendarFields& fields) {
  if (trace != nullptr) [[unlikely]]
    trace_date_fault(why, fields);
}

// The absolute part of the expression has been converted (possibly to a failure value).
inline void note_start(Trace* trace, int32_t start) {
  if (trace != nullptr) [[unlikely]]
    trace_start(start);
}

// One shift of the result: from `before` by `offset` seconds to `after` (-1 on failure).
inline void note_shift(Trace* trace, Shift kind, int32_t before, int32_t offset, int32_t after) {
  if (trace != nullptr) [[unlikely]]
    trace_shift(kind, before, offset, after);
}

}  // namespace morva::detail

#endif  // MORVA_TIME_TRACE_H
