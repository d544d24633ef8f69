// SPDX-License-Identifier: MIT
// The modern reading's model of a text: what its grammar collects (the fields of a date, a clock
// time, a zone, a weekday, calendar phrases, relative counts and an epoch), the options it is
// read with, and the instant that the resolver makes of them.
#ifndef MORVA_TIME_MODERN_FIELDS_H
#define MORVA_TIME_MODERN_FIELDS_H

#include <cstddef>
#include <cstdint>

#include "grammar/fault.h"
#include "morva-time.h"
#include "text/modern_vocabulary.h"
#include "zone/zone.h"

namespace morva::detail {

// The choice for a date written without its year: the current year (kNone), or the nearest
// such date at or before now, at or after now, or on either side.
enum class Prefer : uint8_t { kNone, kPast, kFuture, kNearest };

// What a modern parse reads with: its "now", the zone the text is read in, the choice for wall
// times in a gap or a fold, and the flags of morva_options.
struct ModernOptions {
  int64_t now_seconds = 0;
  int32_t now_nanoseconds = 0;
  const Zone* zone = nullptr;          // the zone to read in; null: UTC, or the platform's below
  const morva_zone* handle = nullptr;  // the options' zone as given; null: the process's
  bool platform_local = false;         // the process's zone, which only the platform reads exactly
  // The process's zone is still to be looked up (finish_options): a text that names its own
  // offset never needs it.
  bool zone_pending = false;
  bool no_zone = false;  // the handle of a name that morva_zone_find did not find: every text fails
  int32_t dst = 0;       // enum morva_dst
  bool day_first = false;
  bool strict = false;
  // A date written without its year (or a day without its month): which year (or month) it
  // falls in. kNone keeps the current one.
  Prefer prefer = Prefer::kNone;
};

enum class ZoneGiven : uint8_t {
  kNone,
  kOffset,  // a fixed offset: "+05:30", "Z", an abbreviation ("EST", "IST" read in a zone)
  kNamed,   // a zone of the zone database named in the text ("Europe/Paris")
};

enum class WeekdayMode : uint8_t {
  kThis,     // "friday", "this friday": on or after the start day
  kNext,     // "next friday": the first after the start day, never that day
  kLast,     // "last friday": the last before the start day
  kOrdinal,  // "third friday": the third on or after the start day
};

// How a date was written, for the faults that name a day no calendar has.
enum class DateForm : uint8_t {
  kCalendar,  // year, month and day
  kOrdinal,   // 2024-366: the day of the year
  kWeek,      // 2024-W53-7: the week of the year and the day of the week
};

// "first day of next month", "last day of february 2028", "end of month".
// "first monday of next month", "last friday of march": kWeekday, with the weekday and its
// ordinal in the month (-1 for the last).
// "the 1st of next month": kDay, with the day in ModernFields::day.
enum class DayOfMonth : uint8_t { kNone, kFirst, kLast, kWeekday, kDay };

// A zone abbreviation of the text ("EST", "IST", "CET"), which the resolution reads at the date
// the text names: the offset it had in the zone in use then, if that zone had it then, else its
// standard meaning. After an offset ("+0100 CET", as Go writes), it must agree with the offset.
struct AbbreviationGiven {
  Span at;
  int32_t standard = 0;  // its standard meaning, seconds east, when have_standard
  bool have_standard = false;
  bool standard_only = false;  // UT, UTC, GMT; a US name of RFC 5322 in a mail date
  bool after_offset = false;   // it follows an offset, which it names
  bool numeric = false;        // "-03", as the zone database names zones without a word
};

struct ModernFields {
  // The date: year, month and day as given (the year folded when written with two digits).
  bool have_date = false;
  int64_t year = 0;
  int32_t month = 0;
  int32_t day = 0;
  bool year_given = false;
  // The month came from the text ("December 2026", "the 1st" not), or the whole date did.
  bool month_given = false;
  DateForm date_form = DateForm::kCalendar;
  // kOrdinal, kWeek: a day or a week that the year does not have (2023-366, 2020-W54, a weekday
  // outside 1..7). No month holds such a date, so month and day are not set; these say what
  // was written.
  bool past_year_end = false;
  int32_t year_day = 0;  // kOrdinal: the day of the year
  int32_t week = 0;      // kWeek: the week and its day
  int32_t week_day = 0;
  // The clock time.
  bool have_time = false;
  int32_t hour = 0;
  int32_t minute = 0;
  int32_t second = 0;
  int32_t nanos = 0;
  bool end_of_day = false;        // 24:00
  int32_t meridian = 2;           // MERIDIAN_24H, or the am/pm of an hour outside 1..12 (refused)
  bool meridian_written = false;  // am, pm, noon or midnight said which half of the day
  // "quarter to five", "half past three": minutes after (or, negative, before) the hour, which
  // a part of the day or am and pm place first.
  int32_t hour_offset_minutes = 0;
  // "this morning", "tomorrow evening", "tonight", "3 in the afternoon": the part of the day,
  // which gives the time of day or says which half of the clock an hour is in.
  DayPart day_part = DayPart::kNone;
  Span day_part_span;
  // The zone the text names.
  ZoneGiven zone_kind = ZoneGiven::kNone;
  int32_t zone_offset = 0;  // kOffset: seconds east of UTC
  const Zone* zone = nullptr;
  // kOffset: written as writers that cut an offset with seconds to its minutes write it
  // (JavaScript's "GMT-0456", strftime's %z after a month's name), so that whole minutes off
  // the quarter hour may be a local mean time's offset without its seconds.
  bool offset_may_be_cut = false;
  bool offset_minus_zero = false;  // written -0000 (or -00:00)
  // The date was written with a month's name ("10 Mar 2024", "Mar 10", "10/Mar/2024").
  bool month_name_date = false;
  // kOffset: an abbreviation that names the offset, or that the offset must agree with.
  bool have_abbreviation = false;
  AbbreviationGiven abbreviation;
  // kNamed: an offset written before the zone's name ("+01:00[Europe/Paris]"), which must be
  // the zone's at that instant; utc_known: "Z[Europe/Paris]", a UTC time shown in that zone.
  bool have_written_offset = false;
  bool utc_known = false;
  int32_t written_offset = 0;
  Span written_offset_span;
  // The clock time joined to the date by a dash, as morva-date -u prints it.
  bool dash_clock = false;
  // The seconds since the epoch after the date, clock time and zone of morva-date's own line.
  bool have_line_seconds = false;
  int64_t line_seconds = 0;
  int32_t line_nanos = 0;
  Span line_seconds_span;
  // The date was written as a mail date writes it: a day, a month's name and a year.
  bool mail_date = false;
  // The weekday.
  bool have_weekday = false;
  int32_t weekday = 0;
  WeekdayMode weekday_mode = WeekdayMode::kThis;
  int32_t weekday_ordinal = 1;
  // "a week from tuesday": a weekday that a count is taken from, which is refused on that very
  // weekday (today, or the coming one?).
  bool weekday_not_today = false;
  // Day words and calendar phrases.
  bool day_word = false;  // today, tomorrow, yesterday, midnight: the day starts at 00:00
  bool now_word = false;
  int32_t day_offset = 0;
  DayOfMonth month_day = DayOfMonth::kNone;
  int32_t phrase_months = 0;  // "of next month": a month after the start's
  int32_t month_weekday = 0;  // DayOfMonth::kWeekday: 0 = Sunday
  int32_t month_weekday_ordinal = 0;
  bool day_word_given = false;  // today, tomorrow, yesterday (not midnight)
  // "monday next week": the weeks that next, last and this moved, so that a weekday names
  // its day in that week (Monday to Sunday) rather than a week after the coming one.
  int32_t week_shift = 0;
  bool week_shift_given = false;
  // Relative counts: calendar months and days keep the wall clock, seconds are exact.
  int64_t rel_months = 0;
  int64_t rel_days = 0;
  int64_t rel_seconds = 0;
  int64_t rel_nanos = 0;
  bool have_relative = false;
  // "@1700000000.5".
  bool have_epoch = false;
  int64_t epoch_seconds = 0;
  int32_t epoch_nanos = 0;
  Warnings warnings;  // the readings that a strict parse refuses
  Span warning_at;    // the first reading that warned
  // Where the items stand, for the faults that name them.
  Span date_span;
  Span time_span;
  Span zone_span;
  Span weekday_span;
  Span day_span;  // the last day word or calendar phrase
  Span epoch_span;
  Span relative_span;  // from the first relative item to the last
};

// An instant with nanoseconds, and the offset of the zone it was read in.
struct ModernInstant {
  int64_t seconds;
  int32_t nanos;
  int32_t utc_offset;
  Warnings warnings;  // the readings of the resolution that warn
};

}  // namespace morva::detail

#endif  // MORVA_TIME_MODERN_FIELDS_H
