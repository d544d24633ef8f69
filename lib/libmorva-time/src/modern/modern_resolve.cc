// SPDX-License-Identifier: MIT
// The modern reading's steps from fields to an instant: the date (given, or today's in the zone
// the text is read in, moved by day words, weekdays and calendar phrases), the time of day,
// the calendar shifts (months clamp to the month's last day, days keep the wall clock), the
// wall time read in the zone with the daylight-saving choice, and last the exact shifts.
#include <algorithm>
#include <cstdint>
#include <ctime>
#include <limits>
#include <utility>

#include "civil/civil.h"
#include "modern/modern_resolve.h"
#include "modern/resolve_phrases.h"
#include "modern/zone_agreement.h"
#include "morva-time.h"
#include "zone/platform_zone.h"
#include "zone/zone.h"
#include "zone/zone_registry.h"

namespace morva::detail {

namespace {

constexpr int64_t kNanosPerSecond = 1000000000;
constexpr int64_t kFirstYear = 1;
constexpr int64_t kLastYear = 9999;
// The days of the years 0001..9999, counted from 1970-01-01: a day in this range has a year in
// the range, so most results need no calendar date to be checked.
constexpr int64_t kFirstDay = days_from_civil(kFirstYear, 1, 1);
constexpr int64_t kLastDay = days_from_civil(kLastYear, 12, 31);

// The zone that wall times are read in: a fixed offset, a zone of the engine, or the
// platform's local zone (for the TZ values that only the platform reads exactly).
struct ZoneView {
  const Zone* zone = nullptr;
  bool platform = false;
  int32_t fixed_offset = 0;

  int32_t offset_at(int64_t t) const {
    if (zone != nullptr) return zone_offset_at(*zone, t).offset;
    int32_t offset = fixed_offset;
    if (platform && !platform_offset_at(t, &offset)) return 0;
    return offset;
  }

  LocalResolution resolve(int64_t wall) const {
    if (zone != nullptr) return zone_resolve_local(*zone, wall);
    if (platform) return platform_resolve_local(wall);
    LocalResolution r{};
    r.count = 1;
    r.instant[0] = wall - fixed_offset;
    r.offset[0] = fixed_offset;
    return r;
  }
};

// An item of the text that a fault names: where it stands and what it is.
struct Blame {
  Span at;
  ItemKind kind;
};

bool refuse(Parse& p, FaultKind kind, Blame b, const FaultValues& values) {
  Fault f;
  f.kind = kind;
  f.at = b.at;
  f.values = values;
  f.other = b.at;
  f.have_other = b.at.valid();
  f.item_kind = b.kind;
  fail(p, f);
  return false;
}

// What a fault of the date names: the date, else the calendar phrase or the day word.
Blame date_blame(const ModernFields& f) {
  if (f.date_span.valid()) return {f.date_span, ItemKind::kDate};
  if (f.day_span.valid())
    return {f.day_span, f.month_day != DayOfMonth::kNone ? ItemKind::kPhrase : ItemKind::kDayWord};
  return {f.weekday_span, ItemKind::kWeekday};
}

// What a fault of a result outside the range names: the relative items that moved it there,
// else the epoch time or the date.
Blame shift_blame(const ModernFields& f) {
  if (f.relative_span.valid()) return {f.relative_span, ItemKind::kRelative};
  if (f.epoch_span.valid()) return {f.epoch_span, ItemKind::kEpoch};
  return date_blame(f);
}

// An instant as a day and a second of that day, with an offset added: split before adding, so
// that an instant at either end of 64 bits, and its wall clock, never leave them.
struct DaySecond {
  int64_t day;
  int64_t second;
};
DaySecond day_second(int64_t t, int64_t offset) {
  const int64_t second = floor_mod(t, kSecondsPerDay) + offset;
  return {floor_div(t, kSecondsPerDay) + floor_div(second, kSecondsPerDay),
          floor_mod(second, kSecondsPerDay)};
}

// A part of the day that the clock time or the day leaves in doubt.
bool part_fault(Parse& p, const ModernFields& f, DayPartProblem problem) {
  Fault fl;
  fl.kind = FaultKind::kDayPart;
  fl.values = faults::DayPartDoubt{f.day_part, problem};
  fl.at = problem == DayPartProblem::kNoDay ? f.day_part_span : f.time_span;
  fl.other = f.day_part_span;
  fl.have_other = true;
  fl.item_kind = ItemKind::kDayWord;
  fail(p, fl);
  return false;
}

// The zone of a wall time that a change of the clock skips or repeats, for its fault: the zone
// the text names, or the options' zone, by the name that the registry keeps for the process.
void name_zone(faults::WallTime* wall, const ModernOptions& o, const ModernFields& f) {
  if (f.zone_kind == ZoneGiven::kNamed) {
    wall->zone_name = zone_registry_name(f.zone);
  } else if (o.handle == nullptr || o.handle->local) {
    wall->zone_local = true;
  } else {
    wall->zone_name = o.handle->name;
  }
}

CalendarFields fields_of(int64_t y, int32_t m, int32_t d, int32_t hour, int32_t minute,
                         int32_t second) {
  return {m, d, y, hour, minute, second, MERIDIAN_24H, 0};
}

// The values of a calendar fault: the fields that name no date or clock time.
faults::Calendar calendar_values(const CalendarFields& fields) {
  faults::Calendar c;
  c.fields = fields;
  return c;
}

// A calendar date outside the years 0001..9999.
faults::YearRange outside_years(int64_t y, int32_t m, int32_t d) {
  faults::YearRange r;
  r.date = {faults::WrittenDate::Form::kCalendar, y, m, d};
  return r;
}

// An ordinal or week date that its year does not have (2023-366, 2020-W54-1, 2024-W10-8), with
// the year's days or weeks.
bool refuse_past_year_end(Parse& p, const ModernFields& f, Blame b, int64_t y) {
  if (f.date_form == DateForm::kOrdinal)
    return refuse(p, FaultKind::kYearDay, b, faults::YearDay{y, f.year_day, days_in_year(y)});
  return refuse(p, FaultKind::kWeekDate, b,
                faults::WeekDate{y, f.week, f.week_day, iso_weeks_in_year(y)});
}

// The date as the text wrote it, for a fault of its year: a date that its year does not have
// has no month.
faults::WrittenDate written_date(const ModernFields& f, int64_t y, int32_t m, int32_t d) {
  if (!f.past_year_end) return {faults::WrittenDate::Form::kCalendar, y, m, d};
  if (f.date_form == DateForm::kOrdinal)
    return {faults::WrittenDate::Form::kYearDay, y, 0, f.year_day};
  return {faults::WrittenDate::Form::kWeek, y, 0, 0};
}

// The steps from a text's fields to its instant, in order; each is false with the parse's fault
// set when the fields name none.
class Resolution {
 public:
  Resolution(Parse& parse, const ModernOptions& options, const ModernFields& fields,
             ModernInstant* result)
      : p_(parse), o_(options), f_(fields), out_(result) {}

  bool run() {
    out_->warnings = Warnings();
    choose_zone();
    start();
    if (!base_is_instant || calendar_shift) {
      start_day();
      if (!calendar_date() || !valid_date()) return false;
      days = (start_days_only ? start_days : days_from_civil(y, m, d)) + f_.day_offset;
      if (!weekday() || !time_of_day_step() || !calendar_shifts() || !wall_to_instant())
        return false;
      // A date or clock time written in the text; now and epoch times are instants.
      wall_read = (f_.have_date || f_.have_time) && !f_.have_epoch && !f_.now_word;
    }
    return exact_shifts();
  }

 private:
  // The zone that wall times are read in: the text's, else the options'.
  void choose_zone() {
    if (f_.zone_kind == ZoneGiven::kNamed) {
      view.zone = f_.zone;
    } else if (f_.zone_kind == ZoneGiven::kOffset) {
      view.fixed_offset = f_.zone_offset;
    } else {
      view.zone = o_.zone;
      view.platform = o_.platform_local;
    }
  }

  // The instant that the text starts from: its epoch time, now for exact shifts of now alone,
  // else none (a wall time is made).
  void start() {
    if (f_.have_epoch) {
      base_seconds = f_.epoch_seconds;
      base_nanos = f_.epoch_nanos;
      base_is_instant = true;
    }
    calendar_shift = f_.rel_months != 0 || f_.rel_days != 0;
    absolute = f_.have_date || f_.have_time || f_.day_word || f_.have_weekday ||
               f_.month_day != DayOfMonth::kNone || f_.day_part != DayPart::kNone;
    if (!f_.have_epoch && !absolute && !f_.now_word && f_.have_relative && !calendar_shift) {
      // Exact shifts of now alone need no wall time at all.
      base_seconds = o_.now_seconds;
      base_nanos = o_.now_nanoseconds;
      base_is_instant = true;
    }
    instant = base_seconds;
    nanos = base_nanos;
  }

  // The wall clock of the start in the zone of the reading, and the day it falls on.
  void start_day() {
    const int64_t from = f_.have_epoch ? base_seconds : o_.now_seconds;
    // A date written whole needs no day of the start, and with a clock time no time of day
    // of it either: then the start's zone is not asked at all.
    const bool whole_date =
        f_.have_date && f_.year_given && f_.month_given && f_.month_day == DayOfMonth::kNone;
    const DaySecond from_wall =
        whole_date && f_.have_time ? DaySecond{0, 0} : day_second(from, view.offset_at(from));
    now_time_of_day = from_wall.second;
    // A clock time written with its own zone but no date ("10:30 +05", "tomorrow 5pm PST")
    // falls on the reader's day, as the calendar of the zone the text is read in has it: the
    // day is the reader's, the clock time the text's.
    DaySecond day_wall = from_wall;
    if (f_.zone_kind != ZoneGiven::kNone && f_.have_time && !f_.have_epoch && !whole_date) {
      ZoneView reader;
      reader.zone = o_.zone;
      reader.platform = o_.platform_local;
      day_wall = day_second(from, reader.offset_at(from));
    }
    now_wall = day_wall;
    if (whole_date) {
      y = f_.year;
      m = f_.month;
      d = f_.day;
      start_days_only = false;
      return;
    }
    // The start's calendar date only for a step that reads it: a text with no date or
    // calendar phrase keeps the start's day as it is.
    start_days = day_wall.day;
    if (f_.have_date || f_.month_day != DayOfMonth::kNone || start_days < kFirstDay ||
        start_days > kLastDay)
      start_date();
  }

  void start_date() {
    const CivilDate today = civil_from_days(start_days);
    y = today.year;
    m = today.month;
    d = today.day;
    start_days_only = false;
  }

  // The date: a calendar phrase's day of its month, else the date written, else the start's.
  bool calendar_date() {
    if (f_.month_day != DayOfMonth::kNone) {
      // A day or a week that its year does not have is in no month for the phrase to count
      // in: it is refused as the date alone is.
      if (f_.past_year_end) {
        y = f_.year;
        return refuse_written_date(date_blame(f_));
      }
      if (f_.month_given) {
        m = f_.month;
        if (f_.year_given) y = f_.year;
      } else {
        const int64_t n = y * 12 + (m - 1) + f_.phrase_months;
        y = floor_div(n, 12);
        m = static_cast<int32_t>(floor_mod(n, 12)) + 1;
      }
      if (y < kFirstYear || y > kLastYear)
        return refuse(p_, FaultKind::kYearRange, date_blame(f_), outside_years(y, m, 1));
      // A month written as a number may be none ("14/111 ... of next month").
      if (m < 1 || m > 12)
        return refuse(p_, FaultKind::kMonth, date_blame(f_),
                      calendar_values(fields_of(y, m, 1, 0, 0, 0)));
      d = f_.month_day == DayOfMonth::kFirst ? 1
          : f_.month_day == DayOfMonth::kDay ? f_.day
                                             : days_in_month(y, m);
      if (f_.month_day == DayOfMonth::kWeekday) {
        // The nth weekday from the month's first day, or the last from its last day.
        const int32_t length = days_in_month(y, m);
        if (f_.month_weekday_ordinal > 0) {
          const auto first = weekday_of_days(days_from_civil(y, m, 1));
          // Counted wide: an ordinal may be any number that the text can hold. A day past
          // the month that does not fit its field is named as the largest one, which no
          // month has either.
          const int64_t nth = 1 + floor_mod(f_.month_weekday - first, 7) +
                              (int64_t{f_.month_weekday_ordinal} - 1) * 7;
          d = static_cast<int32_t>(std::min(nth, int64_t{std::numeric_limits<int32_t>::max()}));
        } else {
          const auto last = weekday_of_days(days_from_civil(y, m, length));
          d = length - static_cast<int32_t>(floor_mod(last - f_.month_weekday, 7));
        }
        if (d > length)
          return refuse(p_, FaultKind::kDay, date_blame(f_),
                        calendar_values(fields_of(y, m, d, 0, 0, 0)));
      }
    } else if (f_.have_date) {
      if (f_.year_given) y = f_.year;
      if (f_.month_given) m = f_.month;
      d = f_.day;
      // A date without its year ("Dec 31 19:55", as ls and syslog write it), or a day
      // without its month: the nearest such date before now, after it, or on either side, as
      // the caller prefers; else the current year (and month).
      // A now beyond the years of the range has no such date near it (nor a key in 64 bits).
      if (!f_.year_given && o_.prefer != Prefer::kNone && f_.date_form == DateForm::kCalendar &&
          !f_.have_epoch && now_wall.day >= kFirstDay - 1 && now_wall.day <= kLastDay + 1) {
        int64_t at = 0;
        int64_t now_key = now_wall.day * kSecondsPerDay;
        if (f_.have_time) {
          const DayClock c = day_clock(f_);
          at = c.refused ? 0 : c.seconds;
          now_key += now_wall.second;
        }
        prefer_year(o_.prefer, f_.month_given, d, at, now_key, &y, &m);
      }
    }
    return true;
  }

  // The date names a day of the calendar of the years 0001..9999.
  bool valid_date() {
    // The start's own day, alone, was checked by its number; an epoch time's day is an
    // instant's. A date written beside an epoch time, which a calendar shift then reads whole,
    // is checked as every date is.
    if ((!f_.have_epoch || f_.have_date) && !start_days_only) {
      const Blame b = date_blame(f_);
      if (y < kFirstYear || y > kLastYear || f_.past_year_end) return refuse_written_date(b);
      if (m < 1 || m > 12)
        return refuse(p_, FaultKind::kMonth, b, calendar_values(fields_of(y, m, d, 0, 0, 0)));
      if (d < 1 || d > days_in_month(y, m))
        return refuse(p_, FaultKind::kDay, b, calendar_values(fields_of(y, m, d, 0, 0, 0)));
    }
    return true;
  }

  // A date outside the years 0001..9999, or a day or a week that its year does not have,
  // which no month holds.
  bool refuse_written_date(Blame b) {
    if (y < kFirstYear || y > kLastYear) {
      faults::YearRange r;
      r.date = written_date(f_, y, m, d);
      return refuse(p_, FaultKind::kYearRange, b, r);
    }
    return refuse_past_year_end(p_, f_, b, y);
  }

  // A weekday moves the day, or warns beside a date it does not match.
  bool weekday() {
    // A weekday written beside a date that falls on another ("Mon, 10 Mar 2024", a Sunday):
    // the date wins, and the reading warns.
    if (f_.have_weekday && f_.have_date && f_.weekday_mode == WeekdayMode::kThis &&
        weekday_of_days(days) != f_.weekday)
      out_->warnings.add(Warning::kWeekdayMismatch);

    // A weekday with "next week", "last week" or "this week" names its day in that week,
    // Monday to Sunday: "monday next week" is the Monday after this week's Sunday.
    rel_days = f_.rel_days;
    if (f_.have_weekday && !f_.have_date && f_.month_day == DayOfMonth::kNone &&
        f_.weekday_mode == WeekdayMode::kThis && f_.week_shift_given) {
      const int64_t monday = days - floor_mod(days + 3, 7);  // 1970-01-01 was a Thursday
      days = monday + int64_t{f_.week_shift} * 7 + floor_mod(f_.weekday - 1, 7);
      rel_days -= int64_t{f_.week_shift} * 7;
    } else if (f_.have_weekday && !f_.have_date && f_.month_day == DayOfMonth::kNone) {
      // A weekday moves the start day, unless a date gave it.
      const int64_t wd = weekday_of_days(days);
      int64_t delta = floor_mod(f_.weekday - wd, 7);
      switch (f_.weekday_mode) {
        case WeekdayMode::kThis:
          break;
        case WeekdayMode::kOrdinal:
          // "third friday": the third from the start day on (ordinals are 1 or more).
          if (f_.weekday_ordinal > 1) delta += (int64_t{f_.weekday_ordinal} - 1) * 7;
          break;
        case WeekdayMode::kNext:
          // "in 3 fridays": the third from the coming one on.
          if (delta == 0) delta = 7;
          delta += (int64_t{f_.weekday_ordinal} - 1) * 7;
          break;
        case WeekdayMode::kLast:
          delta = -floor_mod(wd - f_.weekday, 7);
          if (delta == 0) delta = -7;
          delta -= (int64_t{f_.weekday_ordinal} - 1) * 7;
          break;
      }
      // "a week from tuesday" read on a Tuesday: a week from today, or from the next one?
      if (f_.weekday_not_today && delta == 0) {
        Fault fl;
        fl.kind = FaultKind::kWeekdayIsToday;
        fl.at = f_.weekday_span;
        fl.values = faults::WeekdayIsToday{f_.weekday};
        fail(p_, fl);
        return false;
      }
      days += delta;
    }
    return true;
  }

  // The time of day: written, or now's for a text of relative items or "now", else midnight.
  bool time_of_day_step() {
    time_of_day = 0;
    if (f_.have_time) {
      // Second 60 is a leap second; POSIX's count of seconds since the epoch gives it the
      // value of the next minute's first second, which is where it is read.
      if (f_.meridian != MERIDIAN_24H || f_.hour < 0 || f_.hour > 23 || f_.minute < 0 ||
          f_.minute > 59 || f_.second < 0 || f_.second > 60) {
        if (start_days_only) start_date();  // the fault names the day
        Fault fl;
        fl.kind = FaultKind::kClock;
        faults::Calendar clock = calendar_values(fields_of(y, m, d, f_.hour, f_.minute, f_.second));
        clock.fields.meridian = f_.meridian;
        fl.values = clock;
        fl.at = f_.time_span;
        fl.other = f_.time_span;
        fl.have_other = true;
        fl.item_kind = ItemKind::kClock;
        fail(p_, fl);
        return false;
      }
      const DayClock c = day_clock(f_);
      if (c.refused) return part_fault(p_, f_, c.problem);
      time_of_day = c.seconds;
      nanos = f_.nanos;
      if (f_.end_of_day) days += 1;
    } else if (f_.day_part != DayPart::kNone) {
      // "this morning", "tomorrow evening": the part's time on the day the text names; a part
      // with no day ("morning" alone, "in the evening") is refused: today's, or the next?
      if (!f_.have_date && !f_.day_word && !f_.have_weekday && f_.month_day == DayOfMonth::kNone)
        return part_fault(p_, f_, DayPartProblem::kNoDay);
      time_of_day = day_part_default(f_.day_part);
    } else if (f_.now_word || (!absolute && (f_.have_relative || f_.have_epoch))) {
      time_of_day = now_time_of_day;
      nanos = f_.have_epoch ? base_nanos : o_.now_nanoseconds;
    }
    return true;
  }

  // Calendar shifts: months first, clamped to the last day of the target month, then days.
  bool calendar_shifts() {
    if (f_.rel_months != 0) {
      const CivilDate c = civil_from_days(days);
      const int64_t n = c.year * 12 + (c.month - 1) + f_.rel_months;
      const int64_t ty = floor_div(n, 12);
      const auto tm = static_cast<int32_t>(floor_mod(n, 12)) + 1;
      // The day named is the start's, as the shift keeps it (no month beyond the range has
      // a length to clamp it to).
      if (ty < kFirstYear || ty > kLastYear)
        return refuse(p_, FaultKind::kYearRange, shift_blame(f_), outside_years(ty, tm, c.day));
      const int32_t td = c.day < days_in_month(ty, tm) ? c.day : days_in_month(ty, tm);
      days = days_from_civil(ty, tm, td);
    }
    days += rel_days;
    if (days >= kFirstDay && days <= kLastDay) return true;
    const CivilDate target = civil_from_days(days);
    return refuse(p_, FaultKind::kYearRange, f_.rel_days != 0 ? shift_blame(f_) : date_blame(f_),
                  outside_years(target.year, target.month, target.day));
  }

  // The wall time read in the zone, with the daylight-saving choice for a gap or a fold.
  bool wall_to_instant() {
    const int64_t wall = days * kSecondsPerDay + time_of_day;
    LocalResolution r{};
    if (stamp_zone(f_)) {
      bool ambiguous = false;
      if (!stamp_zone_at_wall(p_, o_, f_, wall, &r, &ambiguous)) return false;
      if (ambiguous) out_->warnings.add(Warning::kAmbiguousZone);
    } else {
      r = view.resolve(wall);
    }
    // The seconds after the tool's own line say which instant of the wall time it was.
    if (f_.have_line_seconds && !line_seconds_agree(&r)) return false;
    const Blame where = f_.have_time ? Blame{f_.time_span, ItemKind::kClock} : date_blame(f_);
    const CivilDate target =
        r.count != 1 && o_.dst == MORVA_DST_REJECT ? civil_from_days(days) : CivilDate{};
    const auto refuse_wall = [&](FaultKind kind) {
      faults::WallTime w;
      w.fields = fields_of(
          target.year, target.month, target.day, static_cast<int32_t>(time_of_day / 3600),
          static_cast<int32_t>(time_of_day / 60 % 60), static_cast<int32_t>(time_of_day % 60));
      name_zone(&w, o_, f_);
      return refuse(p_, kind, where, w);
    };
    if (r.count == 1) {
      instant = r.instant[0];
      instant_offset = r.offset[0];
      // Leap seconds make a zone's reported offset differ from the shift of its wall clock.
      instant_offset_known =
          !stamp_zone(f_) && (view.zone == nullptr || view.zone->leap_count == 0);
    } else if (r.count == 2) {
      if (o_.dst == MORVA_DST_REJECT) return refuse_wall(FaultKind::kRepeatedTime);
      instant = o_.dst == MORVA_DST_LATER ? r.instant[1] : r.instant[0];
    } else {
      if (o_.dst == MORVA_DST_REJECT) return refuse_wall(FaultKind::kSkippedTime);
      // Compatible and later move forward by the length of the gap, earlier back by it.
      instant = wall - (o_.dst == MORVA_DST_EARLIER ? r.gap_offset_after : r.gap_offset_before);
    }
    // An abbreviation's offset is the one its date gave it.
    if (stamp_zone(f_) && f_.zone_kind == ZoneGiven::kOffset)
      view.fixed_offset = static_cast<int32_t>(wall - instant);
    return true;
  }

  // "2024-03-10 14:22:01 CET 1710076921", as morva-date prints an instant: the seconds must be
  // an instant of the wall time in the zone written, which they choose in a fold.
  bool line_seconds_agree(LocalResolution* r) {
    for (int i = 0; i < r->count; ++i) {
      // The line's clock time stops at the second; its seconds carry the fraction.
      if (r->instant[i] == f_.line_seconds && (f_.nanos == 0 || f_.nanos == f_.line_nanos)) {
        const int32_t offset = r->offset[i];
        nanos = f_.line_nanos;
        *r = LocalResolution{};
        r->count = 1;
        r->instant[0] = f_.line_seconds;
        r->offset[0] = offset;
        return true;
      }
    }
    Fault f;
    f.kind = FaultKind::kSecondsDisagree;
    f.at = f_.line_seconds_span;
    f.other = {f_.date_span.begin, std::max(f_.zone_span.end, f_.time_span.end)};
    f.have_other = true;
    f.item_kind = ItemKind::kDateClock;
    fail(p_, f);
    return false;
  }

  // The exact shifts, in seconds and nanoseconds, and the instant's offset in the zone.
  bool exact_shifts() {
    // The shifts lie within the grammar's limit on
    // sums, but the instant may be now at either end of 64 bits: the sum is taken as days and
    // seconds of the day, and formed whole only once it lies in the years of the range.
    int64_t total_nanos = nanos + f_.rel_nanos % kNanosPerSecond;
    const int64_t shift =
        f_.rel_seconds + f_.rel_nanos / kNanosPerSecond + floor_div(total_nanos, kNanosPerSecond);
    total_nanos = floor_mod(total_nanos, kNanosPerSecond);
    const DaySecond at = day_second(instant, floor_mod(shift, kSecondsPerDay));
    const int64_t day = at.day + floor_div(shift, kSecondsPerDay);
    // A wall time of the years 0001..9999 names an instant that its offset may put up to a day
    // beyond them ("0001-01-01T00:00:00+01:00" is 0000-12-31T23:00:00Z); an instant that exact
    // shifts reach, or an epoch time, lies within them.
    const bool beyond_by_offset =
        wall_read && shift == 0 && day >= kFirstDay - 1 && day <= kLastDay + 1;
    if ((day < kFirstDay || day > kLastDay) && !beyond_by_offset) {
      const CivilDate last = civil_from_days(day);
      return refuse(p_, FaultKind::kYearRange, shift_blame(f_),
                    outside_years(last.year, last.month, last.day));
    }
    const int64_t seconds = day * kSecondsPerDay + at.second;
    out_->seconds = seconds;
    out_->nanos = static_cast<int32_t>(total_nanos);
    // The zone's offset at the wall time just read is the instant's, unless a shift moved it.
    out_->utc_offset =
        instant_offset_known && seconds == instant ? instant_offset : view.offset_at(seconds);
    return true;
  }

  Parse& p_;
  const ModernOptions& o_;
  const ModernFields& f_;
  ModernInstant* out_;
  ZoneView view;
  int64_t base_seconds = 0;
  int64_t base_nanos = 0;
  bool base_is_instant = false;
  bool wall_read = false;  // the instant is a wall time's, read in the zone
  bool calendar_shift = false;
  bool absolute = false;
  int64_t instant = 0;
  int64_t nanos = 0;
  int64_t now_time_of_day = 0;
  DaySecond now_wall{0, 0};  // now in the reader's zone: its day, and its second of the day
  int64_t y = 0;
  int32_t m = 0;
  int32_t d = 0;
  int64_t days = 0;
  int64_t rel_days = 0;
  int64_t time_of_day = 0;
  // The start's day, and whether y, m and d are still to be made from it.
  int64_t start_days = 0;
  bool start_days_only = true;
  // The offset of the zone at `instant`, where the wall time's lookup gave it.
  int32_t instant_offset = 0;
  bool instant_offset_known = false;
};

}  // namespace

bool resolve_modern(Parse& p, const ModernOptions& o, const ModernFields& f, ModernInstant* out) {
  return Resolution(p, o, f, out).run();
}

}  // namespace morva::detail
