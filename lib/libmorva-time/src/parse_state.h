// SPDX-License-Identifier: MIT
// The parse state that one parse fills, and the helpers that every file of the parser shares:
// the failure latch, the checked sums, the local-time conversions and the token numbers.
#ifndef MORVA_TIME_PARSE_STATE_H
#define MORVA_TIME_PARSE_STATE_H

#include <cstdint>
#include <ctime>

#include "char_classes.h"

namespace morva::detail {

enum Meridian : int32_t { MERIDIAN_AM = 0, MERIDIAN_PM = 1, MERIDIAN_24H = 2 };
enum DstMode : int32_t { DSTMODE_ON = 0, DSTMODE_OFF = 1, DSTMODE_MAYBE = 2 };

// Token numbers shared by the scanner and the grammar; single characters travel as their own
// codes, and 0 or below is end of input.
enum Token : int {
  TOK_AGO = 258,
  TOK_WEEKDAY = 259,
  TOK_DST_ZONE = 260,
  TOK_WORD = 261,
  TOK_MERIDIAN = 262,
  TOK_MINUTE_UNIT = 263,
  TOK_MONTH_NAME = 264,
  TOK_MONTH_UNIT = 265,
  TOK_SECOND_UNIT = 266,
  TOK_SIGNED_NUMBER = 267,
  TOK_NUMBER = 268,
  TOK_ZONE = 269,
  TOK_DST = 270,
};

// Everything one parse reads and writes. The field order is the documented one; `input`
// points into the caller's text only while a parse runs.
struct ParseState {
  int32_t failed;
  int32_t zone_minutes;  // minutes west of UTC, standard time
  const char* input;
  int32_t time_items;
  int32_t zone_items;
  int32_t date_items;
  int32_t weekday_items;
  int32_t relative_items;
  int32_t hour;
  int32_t minutes;
  int32_t seconds;
  int32_t meridian;
  int32_t dst_mode;
  int32_t weekday_ordinal;
  int32_t weekday;
  int32_t month;
  int32_t day;
  int32_t year;
  int32_t rel_seconds;
  int32_t rel_months;
  // Beyond the documented fields: which of the fields that are seeded from "now" the grammar
  // has written (Given bits), so that the entry point converts now only for a parse that
  // reads one of the seeded values.
  uint32_t given;
};

enum Given : uint32_t {
  kGivenMonth = 1,
  kGivenDay = 2,
  kGivenYear = 4,
  kGivenZone = 8,
  kGivenAll = kGivenMonth | kGivenDay | kGivenYear | kGivenZone,
};

// Per thread, so that threads parsing at once never see each other's fields. constinit: the
// state needs no dynamic initialisation, so no per-access initialisation wrapper is made (and
// none is left for a program to supply as a weak symbol).
extern constinit thread_local ParseState parse_state;

class Trace;
struct LocalTimeCache;

// The per-thread objects that one parse works on, looked up once when it starts. In a shared
// library every access to a thread_local is a call through its TLS descriptor; made per token
// and per action, those calls cost more than the scanning itself.
struct ParseContext {
  ParseState& ps;
  Trace* trace;  // the attached trace, or null
  CharClasses chars;
  LocalTimeCache& cache;  // this thread's conversions within the exported call
};

// The context of the calling thread.
ParseContext current_parse_context();

// Sets the failure latch; the message is dropped. Always returns 0.
int parse_fail(const char* message);
inline int parse_fail(ParseState& ps, const char* /*message*/) {
  ps.failed = 1;
  return 0;
}

// 1 when v lies outside -2147483647 .. 2147483646: both ends of the 32-bit range are refused,
// so that no checked result is ever INT32_MIN or INT32_MAX.
int out_of_time_range(int64_t v);

// a + b + c * d * e formed in 64 bits; -1 (and "Invalid number") when out of range, and -1 at
// once when the latch is already set.
int32_t time_sum_checked(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e);
int32_t time_sum_checked(ParseState& ps, int32_t a, int32_t b, int32_t c, int32_t d, int32_t e);

// The whole parse with the current time given: the seam through which tests pin "now".
// A now outside the 32-bit time range returns -1.
int32_t getdate_at(const char* text, int64_t now);

// Local and UTC broken-down time of an instant with the platform's reentrant conversions;
// false when the platform cannot convert it.
bool local_tm(int64_t t, std::tm* out);
bool utc_tm(int64_t t, std::tm* out);

// The standard-time offset, in minutes west of UTC, of the zone in force at a local broken-down
// time. The conversion carries local minus UTC as tm_gmtoff, the value that a UTC conversion
// and tm_difference would give without a second call into the platform; in daylight saving the
// standard offset lies one hour further west.
inline int32_t standard_zone_minutes(const std::tm& local) {
  return static_cast<int32_t>(-local.tm_gmtoff / 60) + (local.tm_isdst != 0 ? 60 : 0);
}

// Scanner: the next token, its value stored through `value`.
int next_token(int32_t* value);
int next_token(ParseContext& ctx, int32_t* value);
// Classifies one word of 1 to 19 letters and dots, lower-casing it in place.
int classify_word(int32_t* value, char* word);

// The grammar's parse function on the seeded parse state: 0, or 1 after a syntax error.
int parse_expression();
int parse_expression(ParseContext& ctx);

// Calendar arithmetic.
int32_t tm_difference(const std::tm& a, const std::tm& b);
int32_t clock_to_seconds(int32_t hour, int32_t minutes, int32_t seconds, int32_t meridian);
int32_t calendar_to_time(int32_t month, int32_t day, int32_t year, int32_t hour, int32_t minutes,
                         int32_t seconds, int32_t meridian, int32_t dst_mode);
int32_t DSTcorrect(int32_t start, int32_t future);
int32_t relative_weekday(int32_t start, int32_t ordinal, int32_t weekday);
int32_t month_shift(int32_t start, int32_t months);
// The same on a parse's context, as the entry point calls them.
int32_t calendar_to_time(ParseContext& ctx, int32_t month, int32_t day, int32_t year, int32_t hour,
                         int32_t minutes, int32_t seconds, int32_t meridian, int32_t dst_mode);
int32_t DSTcorrect(ParseContext& ctx, int32_t start, int32_t future);
int32_t relative_weekday(ParseContext& ctx, int32_t start, int32_t ordinal, int32_t weekday);
int32_t month_shift(ParseContext& ctx, int32_t start, int32_t months);

// The February slot is rewritten by every calendar conversion; exposed for tests.
extern constinit thread_local int32_t month_lengths[12];

}  // namespace morva::detail

#endif  // MORVA_TIME_PARSE_STATE_H
