// SPDX-License-Identifier: MIT
// The token numbers that the scanner hands the grammars, and the codes of the meridian and
// daylight-saving values that some words carry.
#ifndef MORVA_TIME_TOKENS_H
#define MORVA_TIME_TOKENS_H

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

}  // namespace morva::detail

#endif  // MORVA_TIME_TOKENS_H
