// SPDX-License-Identifier: MIT
// The record of the fields that one parse of the compatible grammar collects, which the exported
// grammar function (morva_getdate_yyparse) runs on.
#ifndef MORVA_TIME_COMPAT_PARSE_STATE_H
#define MORVA_TIME_COMPAT_PARSE_STATE_H

#include <cstdint>

#include "text/tokens.h"

namespace morva::detail {

// The fields of one parse: the zone, the counts of items, and the fields of the date, the clock
// time and the relative items. Nothing in it points into the caller's text, so it may outlive
// the parse.
struct ParseState {
  int32_t zone_minutes = 0;  // minutes west of UTC, standard time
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
  // Which of the fields that are seeded from "now" the grammar has written (Given bits), so that
  // a parse converts now only when it reads one of the seeded values.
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

#endif  // MORVA_TIME_COMPAT_PARSE_STATE_H
