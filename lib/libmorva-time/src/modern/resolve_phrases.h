// SPDX-License-Identifier: MIT
// The resolver's rules for what people leave out: the hour that a part of the day places
// ("3 in the afternoon"), the time of day a part gives alone ("this morning"), and the year
// of a date written without one when the caller prefers the past, the future or the nearest.
#ifndef MORVA_TIME_RESOLVE_PHRASES_H
#define MORVA_TIME_RESOLVE_PHRASES_H

#include <cstdint>

#include "grammar/fault.h"
#include "modern/fields.h"

namespace morva::detail {

// The time of day of the fields' clock time, in seconds (0 .. 86399), with the part of the day
// placing an hour written without am or pm and the minutes of "quarter to five" applied; the
// hour, minutes and seconds must already be valid. kNone with the time, or the problem.
struct DayClock {
  int64_t seconds = 0;
  bool refused = false;
  DayPartProblem problem = DayPartProblem::kNoDay;
};
DayClock day_clock(const ModernFields& f);

// The time of day that a part gives when the text has no clock time: morning 09:00,
// afternoon 15:00, evening 19:00, night 20:00.
int64_t day_part_default(DayPart part);

// The year and month of a date without a year (or of a day without a month, which moves by
// months), as options.prefer chooses: the nearest such date at or before `now_key`, at or
// after it, or the nearer of the two (the earlier on a tie). A key is days since the epoch
// times 86400 plus the time of day (0 when the text gives no clock time, and so the date alone
// is compared). False when no candidate near enough exists (February 29 far from a leap year),
// leaving *y and *m as they were.
bool prefer_year(Prefer prefer, bool month_given, int32_t day, int64_t time_of_day, int64_t now_key,
                 int64_t* y, int32_t* m);

}  // namespace morva::detail

#endif  // MORVA_TIME_RESOLVE_PHRASES_H
