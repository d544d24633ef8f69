// SPDX-License-Identifier: MIT
// The record of the fields that one parse collects (the layout that morva-time(3) documents for
// the grammar's parse function), the token numbers that the scanner and the grammar share, and
// the codes of the meridian and daylight-saving fields.
#ifndef MORVA_TIME_PARSE_STATE_H
#define MORVA_TIME_PARSE_STATE_H

#include <cstdint>

namespace morva::detail {

enum Meridian : int32_t { MERIDIAN_AM = 0, MERIDIAN_PM = 1, MERIDIAN_24H = 2 };
enum DstMode : int32_t { DSTMODE_ON = 0, DSTMODE_OFF = 1, DSTMODE_MAYBE = 2 };

// Token numbers shared by the scanner and the grammar. Single characters travel as their own
// codes. The end of the text, a number too large to read and a byte 0x80..0xFF each have a
// kind of their own, so that no value of one can be taken for another; the compatible grammar
// takes all three as the end of the input. The last two come after every other kind, so that
// one comparison tells all three apart from the rest.
enum Token : int {
  TOK_END = 0,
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
  // The modern reading's scanner only: a word of its own vocabulary (the value is its entry),
  // the 'T' between a date and a clock time, and a name of the zone database ("Europe/Paris").
  TOK_MODERN_WORD = 271,
  TOK_T = 272,
  TOK_ZONE_NAME = 273,
  TOK_NUMBER_OVERFLOW = 274,
  TOK_HIGH_BYTE = 275,
};

// No token is negative, so TOK_END is the one kind below 1 and wraps past the other two.
constexpr bool ends_input(int token) {
  return static_cast<unsigned>(token) - 1 >= static_cast<unsigned>(TOK_NUMBER_OVERFLOW) - 1;
}
static_assert(ends_input(TOK_END) && ends_input(TOK_NUMBER_OVERFLOW) && ends_input(TOK_HIGH_BYTE));
static_assert(!ends_input(1) && !ends_input(TOK_ZONE_NAME) && !ends_input(TOK_NUMBER));

// Everything that one parse reads and writes, in the order of the fields that morva-time(3)
// lists for morva_getdate_yyparse. `input` points into the caller's text only while a parse
// runs.
struct ParseState {
  int32_t failed = 0;
  int32_t zone_minutes = 0;  // minutes west of UTC, standard time
  const char* input = nullptr;
  int32_t time_items = 0;
  int32_t zone_items = 0;
  int32_t date_items = 0;
  int32_t weekday_items = 0;
  int32_t relative_items = 0;
  int32_t hour = 0;
  int32_t minutes = 0;
  int32_t seconds = 0;
  int32_t meridian = 0;
  int32_t dst_mode = 0;
  int32_t weekday_ordinal = 0;
  int32_t weekday = 0;
  int32_t month = 0;
  int32_t day = 0;
  int32_t year = 0;
  int32_t rel_seconds = 0;
  int32_t rel_months = 0;
  // After the fields of the manual page: which of the fields that are seeded from "now" the
  // grammar has written (Given bits), so that a parse converts now only when it reads one of
  // the seeded values.
  uint32_t given = 0;
};

enum Given : uint32_t {
  kGivenMonth = 1,
  kGivenDay = 2,
  kGivenYear = 4,
  kGivenZone = 8,
  kGivenAll = kGivenMonth | kGivenDay | kGivenYear | kGivenZone,
};

// The zone of a signed number read as an offset of hours and minutes, in minutes west of UTC:
// -0500 is five hours west, +0530 five and a half hours east, +05 five minutes east. Wide, as
// a number of any size may be written so.
constexpr int64_t hhmm_minutes_west(int32_t hhmm) {
  return -(60 * int64_t{hhmm / 100} + hhmm % 100);
}
static_assert(hhmm_minutes_west(-500) == 300 && hhmm_minutes_west(530) == -330);

}  // namespace morva::detail

#endif  // MORVA_TIME_PARSE_STATE_H
