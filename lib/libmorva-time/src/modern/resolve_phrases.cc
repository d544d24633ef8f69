// SPDX-License-Identifier: MIT
// The resolver's rules for what people leave out: parts of the day and their hours, and the
// year of a date written without one.
#include "modern/resolve_phrases.h"

#include <cstdint>

#include "civil/civil.h"

namespace morva::detail {

namespace {

constexpr int64_t kHour = 3600;

// Where each part of the day begins and ends, in hours: a clock time written with it must lie
// inside. The evening and the night overlap, as people use them.
struct PartRange {
  int32_t from;
  int32_t to;  // excluded
};
constexpr PartRange range_of(DayPart part) {
  switch (part) {
    case DayPart::kMorning:
      return {0, 12};
    case DayPart::kAfternoon:
      return {12, 19};
    case DayPart::kEvening:
      return {17, 24};
    case DayPart::kNight:
      return {18, 24};
    case DayPart::kNone:
      break;
  }
  return {0, 24};
}

// An hour of the twelve-hour clock (1..12) written without am or pm, placed by the part of the
// day; -1 where the part leaves it in doubt ("tonight at 2": 02:00 of which day?, "12 in the
// evening": noon or midnight?). `before` is set for "quarter to twelve", whose hour twelve in
// the evening or at night is the day's end.
int32_t placed_hour(DayPart part, int32_t hour, bool before) {
  switch (part) {
    case DayPart::kMorning:
      return hour <= 11 ? hour : -1;
    case DayPart::kAfternoon:
      if (hour == 12) return 12;
      return hour <= 6 ? hour + 12 : -1;
    case DayPart::kEvening:
      if (hour == 12) return before ? 24 : -1;
      return hour >= 5 ? hour + 12 : -1;
    case DayPart::kNight:
      if (hour == 12) return before ? 24 : -1;
      return hour >= 6 ? hour + 12 : -1;
    case DayPart::kNone:
      break;
  }
  return hour;
}

bool valid_day(int64_t y, int32_t m, int32_t d) {
  if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1) return false;
  return d <= days_in_month(y, m);
}

}  // namespace

DayClock day_clock(const ModernFields& f) {
  DayClock c;
  int64_t hour = f.hour;
  const bool twelve_hour = !f.meridian_written && !f.end_of_day && f.hour >= 1 && f.hour <= 12;
  if (f.day_part != DayPart::kNone && twelve_hour) {
    hour = placed_hour(f.day_part, f.hour, f.hour_offset_minutes < 0);
    if (hour < 0) {
      c.refused = true;
      c.problem = DayPartProblem::kHourInDoubt;
      return c;
    }
  }
  int64_t s =
      hour * kHour + int64_t{f.minute} * 60 + f.second + int64_t{f.hour_offset_minutes} * 60;
  // "quarter to midnight", "ten to 12am": before the end of the day named.
  if (s < 0) s += kSecondsPerDay;
  if (f.day_part != DayPart::kNone && !f.end_of_day) {
    const PartRange r = range_of(f.day_part);
    if (s < r.from * kHour || s >= r.to * kHour) {
      c.refused = true;
      c.problem = DayPartProblem::kOutside;
      return c;
    }
  }
  c.seconds = s;
  return c;
}

int64_t day_part_default(DayPart part) {
  switch (part) {
    case DayPart::kMorning:
      return 9 * kHour;
    case DayPart::kAfternoon:
      return 15 * kHour;
    case DayPart::kEvening:
      return 19 * kHour;
    case DayPart::kNight:
      return 20 * kHour;
    case DayPart::kNone:
      break;
  }
  return 0;
}

bool prefer_year(Prefer prefer, bool month_given, int32_t day, int64_t time_of_day, int64_t now_key,
                 int64_t* y, int32_t* m) {
  // February 29 comes back within eight years, the 31st within two months.
  const int32_t steps = month_given ? 8 : 2;
  const auto candidate = [&](int32_t k, int64_t* cy, int32_t* cm) {
    if (month_given) {
      *cy = *y + k;
      *cm = *m;
    } else {
      const int64_t n = *y * 12 + (*m - 1) + k;
      *cy = floor_div(n, 12);
      *cm = static_cast<int32_t>(floor_mod(n, 12)) + 1;
    }
    return valid_day(*cy, *cm, day);
  };
  const auto key = [&](int64_t cy, int32_t cm) {
    return days_from_civil(cy, cm, day) * kSecondsPerDay + time_of_day;
  };
  bool have_past = false;
  bool have_future = false;
  int64_t past_y = 0;
  int64_t future_y = 0;
  int32_t past_m = 0;
  int32_t future_m = 0;
  for (int32_t k = 0; k <= steps && !have_past; ++k) {
    int64_t cy = 0;
    int32_t cm = 0;
    if (candidate(-k, &cy, &cm) && key(cy, cm) <= now_key) {
      have_past = true;
      past_y = cy;
      past_m = cm;
    }
  }
  for (int32_t k = 0; k <= steps && !have_future; ++k) {
    int64_t cy = 0;
    int32_t cm = 0;
    if (candidate(k, &cy, &cm) && key(cy, cm) >= now_key) {
      have_future = true;
      future_y = cy;
      future_m = cm;
    }
  }
  bool past = false;
  if (prefer == Prefer::kPast) {
    if (!have_past) return false;
    past = true;
  } else if (prefer == Prefer::kFuture) {
    if (!have_future) return false;
  } else {
    if (!have_past && !have_future) return false;
    past = have_past &&
           (!have_future || now_key - key(past_y, past_m) <= key(future_y, future_m) - now_key);
  }
  *y = past ? past_y : future_y;
  *m = past ? past_m : future_m;
  return true;
}

}  // namespace morva::detail
