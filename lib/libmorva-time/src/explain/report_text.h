// SPDX-License-Identifier: MIT
// The pieces of text that the explaining report and the messages of faults are made of:
// instants in local time and UTC, zone offsets, clock times, names, and quotes of the caller's
// text.
#ifndef MORVA_TIME_REPORT_TEXT_H
#define MORVA_TIME_REPORT_TEXT_H

#include <cstddef>
#include <cstdint>

#include "explain/report_writer.h"
#include "grammar/fault.h"
#include "zone/local_time.h"

namespace morva::detail {

const char* month_name(int64_t month);      // "February"; "?" outside 1..12
const char* weekday_name(int64_t weekday);  // "Friday"; "?" outside 0..6
const char* item_kind_name(ItemKind kind);  // "clock time", "date", ...

// 1-based column of a span.
inline std::size_t column(Span s) { return s.begin + 1; }

// "2021-02-25 12:00:00 EST (1614272400)": local time, zone abbreviation and epoch seconds.
void add_instant(LineWriter& w, int64_t t, const LocalTime& local);
// " (2038-01-19 03:14:07 UTC)"
void add_utc(LineWriter& w, int64_t t);
// An offset in minutes west of UTC, written as people read zones: 300 is UTC-05:00.
void add_offset(LineWriter& w, int64_t minutes_west);
// "10:30:00" on the 24-hour clock, "10:30:00 pm" with a meridian.
void add_clock(LineWriter& w, int32_t hour, int32_t minutes, int32_t seconds, int32_t meridian);
// The text of a span in single quotes, shortened and with bytes that would not print as '?'.
void quote(LineWriter& w, const char* text, Span s);

// The tokens and the items sections of a report: "tokens:" and its lines, "  (N more not
// shown)" when the section was full, and "items: none" for a parse that read no item.
void append_tokens_and_items(CutWriter& out, const LineWriter& tokens, const LineWriter& items);
// "expected: a number, ':' or the end of the text": the token classes that a failing rule
// would have taken, as a line.
void append_expected(CutWriter& out, uint32_t token_classes);

struct TokenEvent;
// "  column 10: '10' number 10": a token of the tokens section, without the line's end.
void describe_token_line(LineWriter& w, const char* text, const TokenEvent& t);

}  // namespace morva::detail

#endif  // MORVA_TIME_REPORT_TEXT_H
