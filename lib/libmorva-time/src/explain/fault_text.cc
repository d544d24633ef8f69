// SPDX-License-Identifier: MIT
// The cause of a failed parse in words, from its fault alone: what failed, the values that
// explain it, and where in the text.
#include "explain/fault_text.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "compat/calendar.h"
#include "compat/time_range.h"
#include "explain/report_text.h"
#include "modern/result_zone.h"
#include "text/modern_vocabulary.h"
#include "text/tokens.h"
#include "text/word_suggestion.h"
#include "zone/local_zone.h"
#include "zone/zone.h"
#include "zone/zone_names.h"
#include "zone/zone_registry.h"

namespace morva::detail {

namespace {

// " (the clock time '10:61' at column 1)"
void where(LineWriter& w, const char* text, const char* what, Span s) {
  // An invalid span writes nothing, so callers can end their message with this without checking.
  if (!s.valid()) return;
  w.add(" (the %s ", what);
  quote(w, text, s);
  w.add(" at column %zu)", column(s));
}

// The item's kind and span are used only if the fault has recorded them; otherwise the message
// ends without a place.
void where(LineWriter& w, const char* text, const Fault& f) {
  if (f.have_other) where(w, text, item_kind_name(f.item_kind), f.other);
}

// A rule's text, with {last} and {last-token} standing for the item read before and its last
// token.
void add_need(LineWriter& w, const char* text, const Fault& f, const faults::Syntax& why,
              const char* need) {
  // The closing brace is part of both names, so neither is a prefix of the other and the order of
  // the tests does not matter. sizeof counts the NUL, hence the - 1 in the lengths.
  constexpr const char kLast[] = "{last}";
  constexpr const char kLastToken[] = "{last-token}";
  for (const char* p = need; *p != '\0';) {
    const char* brace = std::strchr(p, '{');
    if (brace == nullptr) {
      w.add("%s", p);
      return;
    }
    // Copies the part before the brace. The rule's text is always passed as an argument and never
    // as the format, so a percent sign in it is printed as it stands.
    w.add("%.*s", static_cast<int>(brace - p), p);
    if (std::strncmp(brace, kLastToken, sizeof kLastToken - 1) == 0) {
      quote(w, text, why.last_token);
      p = brace + sizeof kLastToken - 1;
    } else if (std::strncmp(brace, kLast, sizeof kLast - 1) == 0) {
      quote(w, text, f.other);
      p = brace + sizeof kLast - 1;
    } else {
      // A brace that begins neither name is ordinary text. Moving on by one character keeps the
      // loop from finding the same brace again for ever.
      w.add("{");
      p = brace + 1;
    }
  }
}

// Chooses among four shapes: no rule known, a token that cannot begin an item, text that ends
// inside an item, and a wrong token inside an item. In the last two f.other is the item being read
// and f.at the place where reading it stopped.
void syntax(LineWriter& w, const char* text, const Fault& f) {
  const faults::Syntax why = f.get<faults::Syntax>();
  if (why.expected == nullptr) {
    w.add("the text is not a date expression");
    return;
  }
  const Expectation& e = *why.expected;
  // Between items there is no unfinished item to quote, so the message names the offending token,
  // or the rule's own subject for it, and at most the kind of the item before.
  if (e.form == ExpectForm::kItemStart) {
    if (e.subject != nullptr) {
      w.add("%s", e.subject);
    } else {
      w.add("unexpected ");
      quote(w, text, f.at);
    }
    w.add(" at column %zu", column(f.at));
    if (e.names_last_item && f.have_other) w.add(" after a %s", item_kind_name(f.item_kind));
    add_need(w, text, f, why, e.need);
    return;
  }
  // Input can end at the text's end or at a high byte. The unfinished item is then the useful
  // thing to quote, and f.at serves only to explain an end that is not plain to see: the opening
  // of a comment or the high byte.
  if (ends_input(why.token)) {
    w.add("unfinished item at the end: ");
    quote(w, text, f.other);
    w.add(" at column %zu: ", column(f.other));
    add_need(w, text, f, why, e.need);
    if (e.at_end != nullptr) w.add("%s", e.at_end);
    if (why.in_comment)
      w.add("; the text ends inside the comment opened at column %zu", column(f.at));
    else if (why.token == TOK_HIGH_BYTE)
      w.add("; the byte 0x%02X at column %zu ends the expression",
            static_cast<unsigned char>(text[f.at.begin]), column(f.at));
    return;
  }
  w.add("unexpected ");
  quote(w, text, f.at);
  w.add(" at column %zu in ", column(f.at));
  quote(w, text, f.other);
  w.add(": ");
  add_need(w, text, f, why, e.need);
}

// ": the result 2147486400 lies past 2038-01-19 03:14:06 UTC, the last instant"
void out_of_range(LineWriter& w, int64_t sum) {
  // The limits lie one second inside each end of the 32-bit range: 03:14:06 is 2147483646 and
  // 20:45:53 is -2147483647. Every sum that is not above the last instant is described as too
  // early, so this may be called only with a sum that is really outside.
  if (sum > kLastInstant)
    w.add(": the result %lld lies past 2038-01-19 03:14:06 UTC, the last instant",
          static_cast<long long>(sum));
  else
    w.add(": the result %lld lies before 1901-12-13 20:45:53 UTC, the first instant",
          static_cast<long long>(sum));
}

// Serves both a date written in the text and a date formed while shifting by months, as the same
// checks can fail in either. With in_shift set, the end of the message adds the shift and the
// instant it began from, because the date shown is then not in the text.
void calendar(LineWriter& w, const char* text, const Fault& f, const LocalTime& local) {
  const faults::Calendar v = f.get<faults::Calendar>();
  const CalendarFields& c = v.fields;
  switch (f.kind) {
    case FaultKind::kYear:
      // A year that nobody wrote needs another explanation, since the reader would look for it in
      // the text in vain. Here the year may still be counted from 1900, so 138 is shown as 2038,
      // while a value from 1900 up is shown unchanged.
      if (!v.in_shift && !v.year_given)
        w.add(
            "the current year %lld is outside 1970..2037, the years that a date without "
            "a year can take",
            static_cast<long long>(c.year < 1900 ? c.year + 1900 : c.year));
      else
        w.add("the year %lld is outside 1970..2038", static_cast<long long>(c.year));
      break;
    case FaultKind::kMonth:
      w.add("no month %d", c.month);
      break;
    // A day below 1 and a day past the month's end are worded differently: "no day 0 in" the
    // month, but the month's name with the day, such as 30, when the month is too short.
    case FaultKind::kDay:
      if (c.day < 1)
        w.add("no day %d in %s %lld", c.day, month_name(c.month), static_cast<long long>(c.year));
      else
        w.add("no %s %d in %lld", month_name(c.month), c.day, static_cast<long long>(c.year));
      break;
    // The parts are tested in turn to find the one at fault: "10:61" stops at the minute. If
    // minutes and seconds are in range, only the hour is left, and its wording depends on whether
    // am or pm was given. This case returns early, as a clock time has no shift to add.
    case FaultKind::kClock:
      if (c.minutes < 0 || c.minutes > 59)
        w.add("no minute %d in a clock time", c.minutes);
      else if (c.seconds < 0 || c.seconds > 59)
        w.add("no second %d in a clock time", c.seconds);
      else if (c.meridian == MERIDIAN_24H)
        w.add("no hour %d on the 24-hour clock", c.hour);
      else
        w.add("no hour %d with %s", c.hour, c.meridian == MERIDIAN_PM ? "pm" : "am");
      where(w, text, f);
      return;
    case FaultKind::kLocalTime:
      w.add("the local time of %lld-%02d-%02d cannot be computed", static_cast<long long>(c.year),
            c.month, c.day);
      break;
    // The hour is converted with its meridian first, so that the whole date and time is printed on
    // the 24-hour clock.
    case FaultKind::kInstant:
      w.add("%lld-%02d-%02d %02lld:%02d:%02d lies %s", static_cast<long long>(c.year), c.month,
            c.day, static_cast<long long>(hour_24(c.hour, c.meridian)), c.minutes, c.seconds,
            v.formed > kInt32Max ? "past 2038-01-19 03:14:06 UTC, the last instant"
                                 : "before 1901-12-13 20:45:53 UTC, the first instant");
      break;
    default:  // kShiftYear
      w.add("the year %lld is outside 1970..2037", static_cast<long long>(c.year));
      break;
  }
  // Only exactly 1 takes the singular; -1 is written as "-1 months".
  if (v.in_shift) {
    w.add(": a shift of %d month%s from ", v.shift.months, v.shift.months == 1 ? "" : "s");
    add_instant(w, v.shift.from, local);
  }
  where(w, text, f);
}

// "America/New_York", "Europe/Dublin (the local zone)", "the local zone"
void name_zone(LineWriter& w, const faults::WallTime& f) {
  // For the local zone the best name available is used: its zone name, then the value of TZ, then
  // just the words. The buffer has PATH_MAX bytes because local_zone_name gets no size and takes
  // that length for granted.
  if (f.zone_local) {
    char name[PATH_MAX];
    const char* tz = tz_value();
    if (local_zone_name(name))
      w.add("%s (the local zone)", name);
    else if (tz != nullptr)
      w.add("the local zone (TZ=%s)", tz);
    else
      w.add("the local zone");
  } else if (f.zone_name != nullptr) {
    w.add("%s", f.zone_name);
  } else {
    w.add("the zone");
  }
}

const char* part_name(DayPart part) {
  switch (part) {
    case DayPart::kMorning:
      return "morning";
    case DayPart::kAfternoon:
      return "afternoon";
    case DayPart::kEvening:
      return "evening";
    case DayPart::kNight:
      return "night";
    case DayPart::kNone:
      // kNone leaves the switch and gets the neutral word "day", so the result is never null and
      // can go straight into a format.
      break;
  }
  return "day";
}

// The meaning of the spans changes with the problem: for kNoDay f.at is the part of the day
// itself, while for the other two f.at is the clock time and f.other the part of the day.
void day_part(LineWriter& w, const char* text, const Fault& f) {
  const faults::DayPartDoubt doubt = f.get<faults::DayPartDoubt>();
  const char* part = part_name(doubt.part);
  switch (doubt.problem) {
    case DayPartProblem::kNoDay:
      quote(w, text, f.at);
      w.add(
          " at column %zu names no day: write 'this %s', 'tomorrow %s', or a weekday or a date "
          "before it",
          column(f.at), part, part);
      return;
    case DayPartProblem::kOutside:
      w.add("the clock time ");
      quote(w, text, f.at);
      w.add(" at column %zu is not in the %s (", column(f.at), part);
      quote(w, text, f.other);
      // The parts overlap on purpose of the wording: by these bounds 18:30 is in the afternoon,
      // the evening and the night alike. The last branch is the night.
      w.add(" at column %zu), which runs %s", column(f.other),
            doubt.part == DayPart::kMorning     ? "from 00:00 to 12:00"
            : doubt.part == DayPart::kAfternoon ? "from 12:00 to 19:00"
            : doubt.part == DayPart::kEvening   ? "from 17:00 to midnight"
                                                : "from 18:00 to midnight");
      return;
    case DayPartProblem::kHourInDoubt:
      w.add("the hour of ");
      quote(w, text, f.at);
      w.add(" at column %zu is in doubt in the %s (", column(f.at), part);
      quote(w, text, f.other);
      w.add(" at column %zu): write it with am or pm, or as 24-hour time such as 02:00",
            column(f.other));
      return;
  }
}

// Only kinds that may appear once get here, so whatever is not listed is taken to be a weekday.
const char* too_many_name(ItemKind k) {
  switch (k) {
    case ItemKind::kClock:
      return "clock times";
    case ItemKind::kZone:
      return "zones";
    case ItemKind::kDate:
      return "dates";
    case ItemKind::kEpoch:
      return "epoch times";
    default:
      return "weekdays";
  }
}

// A span held within the first `length` bytes, so that it never reaches past the text's NUL.
Span within(Span s, std::size_t length) {
  // begin is held first, and end is then held between begin and length, so the result is never
  // reversed. With length 5, {3, 9} becomes {3, 5}, {8, 12} becomes {5, 5} and {4, 2} becomes {4,
  // 4}.
  s.begin = s.begin < length ? s.begin : length;
  s.end = s.end < s.begin ? s.begin : s.end < length ? s.end : length;
  return s;
}

// The fault with its spans bounded by `text`: a result handed back with a shorter text than
// the one parsed (or with a detail area never written) must not make the message read past it.
Fault within_text(const Fault& given, const char* text) {
  Fault f = given;
  // Points into the copy f and not into given, so the change to last_token below reaches the fault
  // that is returned. It is null when the fault carries other values than those of a syntax fault.
  faults::Syntax* const why = std::get_if<faults::Syntax>(&f.values);
  std::size_t farthest = 0;
  // begin is looked at as well as end, because a span that was never properly filled in may have
  // its begin behind its end.
  for (const Span& s : {f.at, f.other, why != nullptr ? why->last_token : Span{}}) {
    farthest = s.end > farthest ? s.end : farthest;
    farthest = s.begin > farthest ? s.begin : farthest;
  }
  // Reads no further than the spans reach, so a long text is not scanned to its end. The result is
  // the smaller of the two: spans up to 9 in a text of 5 bytes give 5, and spans up to 9 in a text
  // of 5000 bytes give 9.
  const std::size_t length = strnlen(text, farthest);
  f.at = within(f.at, length);
  f.other = within(f.other, length);
  if (why != nullptr) why->last_token = within(why->last_token, length);
  return f;
}

// An offset in seconds east as +hh:mm, or +hh:mm:ss when it has seconds.
void add_seconds_offset(LineWriter& w, int64_t east) {
  // The sign is split off first, so that division and remainder work on a positive number. For
  // -17762 the rest is 4 hours, 56 minutes and 2 seconds, written as -04:56:02; for -18000 the
  // seconds are zero and it is just -05:00.
  const int64_t a = east < 0 ? -east : east;
  w.add("%c%02lld:%02lld", east < 0 ? '-' : '+', static_cast<long long>(a / 3600),
        static_cast<long long>(a / 60 % 60));
  if (a % 60 != 0) w.add(":%02lld", static_cast<long long>(a % 60));
}

// A date as written, as yyyy-mm-dd; a day or a week that its year does not have is in no month,
// which shows as 00, with the day of the year (00 for a week).
void add_written_date(LineWriter& w, const faults::WrittenDate& d) {
  using Form = faults::WrittenDate::Form;
  // The widths are minimums, so a day of the year keeps its three digits: day 366 of the year
  // 10001 is written as 10001-00-366, and a week of that year as 10001-00-00.
  const int32_t month = d.form == Form::kCalendar ? d.month : 0;
  const int32_t day = d.form == Form::kWeek ? 0 : d.day;
  w.add("%04lld-%02d-%02d", static_cast<long long>(d.year), month, day);
}

}  // namespace

// The counterpart of the kUnknownZone case in write_fault for a name that does not come from a
// parsed text, so it gives no column. The name is passed with its length and need not end in a NUL
// as far as this function is concerned.
void write_zone_reason(LineWriter& w, const char* name, std::size_t length) {
  const ZoneError why = zone_registry_reason(name, length);
  // kNone and kCannotOpen are both treated as a name that does not exist, and only then is a
  // similar name offered. Any other reason means that a file was found, where a different spelling
  // would not help.
  if (why != ZoneError::kNone && why != ZoneError::kCannotOpen) {
    w.add("the zone file of ");
    quote(w, name, {0, length});
    w.add(" cannot be used: %s", zone_error_name(why));
    return;
  }
  w.add("no zone named ");
  quote(w, name, {0, length});
  w.add(" in the zone database");
  if (const char* near = nearest_zone_name(name, length)) w.add("; did you mean '%s'?", near);
}

// Every case works on f, the copy with bounded spans, and not on given, so it may index text at a
// span's begin: at worst that is the closing NUL. Each case must read the value type that belongs
// to its kind and ends with its own return.
void write_fault(LineWriter& w, const char* text, const Fault& given, const LocalTime& local) {
  const Fault f = within_text(given, text);
  switch (f.kind) {
    case FaultKind::kNone:
      w.add("the text is not a date expression");
      return;
    case FaultKind::kSyntax:
      syntax(w, text, f);
      return;
    case FaultKind::kUnknownWord:
      w.add("unknown word ");
      quote(w, text, f.at);
      w.add(" at column %zu", column(f.at));
      // The parse decides whether a suggestion makes sense here. Even then there may be no word
      // close enough, and the message ends with the column.
      if (f.get<faults::Syntax>().suggest) {
        const char* near = suggest_word(text + f.at.begin, f.at.end - f.at.begin);
        if (near != nullptr) w.add("; did you mean '%s'?", near);
      }
      return;
    case FaultKind::kNumberTooLarge:
      w.add("number too large at column %zu: ", column(f.at));
      quote(w, text, f.at);
      if (f.get<faults::NumberTooLarge>().count)
        w.add(" (a count before a unit has at most 15 digits)");
      else
        w.add(" (numbers go up to 2147483646)");
      return;
    // Seconds and months are summed separately and each has this range, so the message has to say
    // which of the two sums was left.
    case FaultKind::kRelativeRange:
      w.add("relative offset too large at column %zu: ", column(f.at));
      quote(w, text, f.at);
      w.add(" takes the sum of %s past -2147483647..2147483646",
            f.get<faults::RelativeRange>().months ? "months" : "seconds");
      return;
    case FaultKind::kZoneOffsetRange:
      w.add("zone offset too large at column %zu: ", column(f.at));
      quote(w, text, f.at);
      return;
    case FaultKind::kTooMany:
      w.add("two %s: ", too_many_name(f.item_kind));
      quote(w, text, f.at);
      w.add(" at column %zu and ", column(f.at));
      quote(w, text, f.other);
      w.add(" at column %zu", column(f.other));
      // count includes the two items quoted above: four dates in the text give "and 2 more", and
      // exactly two give nothing further.
      if (const int32_t count = f.get<faults::TooMany>().count; count > 2)
        w.add(", and %d more", count - 2);
      return;
    case FaultKind::kNowLocal:
      w.add("the current time %lld cannot be converted to local time",
            static_cast<long long>(f.get<faults::NowLocal>().now));
      return;
    case FaultKind::kTodayRange:
      w.add("the start of today lies before the time range");
      return;
    case FaultKind::kYear:
    case FaultKind::kMonth:
    case FaultKind::kDay:
    case FaultKind::kClock:
    case FaultKind::kLocalTime:
    case FaultKind::kInstant:
    case FaultKind::kShiftYear:
      calendar(w, text, f, local);
      return;
    // The zone is part of the message because the date alone can look acceptable: 1970-01-01
    // 00:00:00 at one hour east of UTC is 1969-12-31 23:00:00 UTC.
    case FaultKind::kBeforeEpoch: {
      const CalendarFields c = f.get<faults::BeforeEpoch>().fields;
      w.add("%lld-%02d-%02d %02lld:%02d:%02d in the zone ", static_cast<long long>(c.year), c.month,
            c.day, static_cast<long long>(hour_24(c.hour, c.meridian)), c.minutes, c.seconds);
      add_offset(w, c.zone_minutes);
      w.add(" lies before 1970-01-01 00:00:00 UTC");
      where(w, text, f);
      return;
    }
    case FaultKind::kResultRange: {
      const faults::ResultRange v = f.get<faults::ResultRange>();
      // With no seconds to add, the starting instant itself was out of range, so there is no
      // addition to describe and the sum is shown with its UTC date.
      if (v.seconds == 0) {
        w.add("the result %lld", static_cast<long long>(v.sum));
        add_utc(w, v.sum);
        w.add(v.sum > kLastInstant ? " lies past 2038-01-19 03:14:06 UTC, the last instant"
                                   : " lies before 1901-12-13 20:45:53 UTC, the first instant");
      } else {
        w.add("adding %d seconds to ", v.seconds);
        add_instant(w, v.from, local);
        out_of_range(w, v.sum);
      }
      return;
    }
    case FaultKind::kMonthShift: {
      const faults::MonthShift v = f.get<faults::MonthShift>();
      w.add("a shift of %d months from ", v.months);
      add_instant(w, v.from, local);
      // result.sum is used only if result.left says that a sum was formed and left the range.
      // Otherwise there is no number to show, and the message just says that the shift failed. The
      // weekday move below follows the same rule.
      if (v.result.left)
        out_of_range(w, v.result.sum);
      else
        w.add(" leaves the calendar");
      where(w, text, f);
      return;
    }
    case FaultKind::kWeekdayShift: {
      const faults::WeekdayShift v = f.get<faults::WeekdayShift>();
      w.add("moving to %s, ordinal %d, from ", weekday_name(v.weekday), v.ordinal);
      add_instant(w, v.from, local);
      if (v.result.left)
        out_of_range(w, v.result.sum);
      else
        w.add(" leaves the time range");
      where(w, text, f);
      return;
    }
    case FaultKind::kBadByte: {
      // The cast keeps bytes from 0x80 up from turning negative where char is signed; both the
      // comparison with 0x80 and the two-digit output depend on it.
      const auto byte = static_cast<unsigned char>(text[f.at.begin]);
      w.add("%s 0x%02X at column %zu is not part of the language",
            byte < 0x80 ? "the control character" : "the byte", byte, column(f.at));
      return;
    }
    case FaultKind::kZoneLetter:
      w.add("the one-letter zone ");
      quote(w, text, f.at);
      w.add(" at column %zu is refused: only Z (UTC) is read, the other letters are unreliable",
            column(f.at));
      return;
    case FaultKind::kUnknownZone: {
      // A zone from the options is not in the text, so f.at has nothing to quote and the registry
      // is not asked about it.
      if (f.get<faults::UnknownZone>().options_zone) {
        w.add(
            "the options' zone names no zone: morva_zone_find did not find its name "
            "(morva_zone_error says why)");
        return;
      }
      // The registry remembers why a name failed: a file that is there but cannot be used is
      // named as such, not as a zone that does not exist.
      const ZoneError why = zone_registry_reason(text + f.at.begin, f.at.end - f.at.begin);
      if (why != ZoneError::kNone && why != ZoneError::kCannotOpen) {
        w.add("the zone file of ");
        quote(w, text, f.at);
        w.add(" (column %zu) cannot be used: %s", column(f.at), zone_error_name(why));
        return;
      }
      w.add("no zone named ");
      quote(w, text, f.at);
      w.add(" (column %zu) in the zone database", column(f.at));
      if (const char* near = nearest_zone_name(text + f.at.begin, f.at.end - f.at.begin))
        w.add("; did you mean '%s'?", near);
      return;
    }
    case FaultKind::kFractionDigits:
      w.add("fraction of more than 9 digits at column %zu: ", column(f.at));
      quote(w, text, f.at);
      return;
    case FaultKind::kYearRange: {
      const faults::YearRange v = f.get<faults::YearRange>();
      // Without a date that can be shown, the message falls back on quoting the shift or the epoch
      // time that led out of the range.
      if (v.beyond_dates) {
        // A shift or an epoch time so large that no date can be shown for it.
        w.add("%s ", f.item_kind == ItemKind::kEpoch ? "the epoch time" : "the shift");
        quote(w, text, f.at);
        w.add(" at column %zu takes the result outside the years 0001..9999", column(f.at));
        return;
      }
      add_written_date(w, v.date);
      w.add(" lies outside the years 0001..9999");
      where(w, text, f);
      return;
    }
    case FaultKind::kYearDay: {
      const faults::YearDay v = f.get<faults::YearDay>();
      // Giving the length of the year explains the refusal: day 366 is good in 2020 but not in
      // 2021, which has 365 days.
      w.add("no day %d in %04lld, which has %d days", v.day, static_cast<long long>(v.year),
            v.days_in_year);
      where(w, text, f);
      return;
    }
    case FaultKind::kWeekDate: {
      const faults::WeekDate v = f.get<faults::WeekDate>();
      // The weekday is tested first, so it is the one named when both numbers are wrong. The
      // number of weeks is given because it varies: 2020 has a week 53 and 2021 has only 52.
      if (v.weekday < 1 || v.weekday > 7)
        w.add("no day %d in a week: the days of a week date are 1 (Monday) to 7 (Sunday)",
              v.weekday);
      else
        w.add("no week %d in %04lld, which has %d weeks", v.week, static_cast<long long>(v.year),
              v.weeks_in_year);
      where(w, text, f);
      return;
    }
    case FaultKind::kSkippedTime:
    // Both kinds mean that a wall time does not stand for exactly one instant. If the clock goes
    // from 02:00 to 03:00, 02:30 stands for none; if it is set back from 03:00 to 02:00, 02:30
    // stands for two. Only the phrase in the middle differs.
    case FaultKind::kRepeatedTime: {
      const faults::WallTime v = f.get<faults::WallTime>();
      const CalendarFields& c = v.fields;
      w.add("%04lld-%02d-%02d %02d:%02d:%02d %s in ", static_cast<long long>(c.year), c.month,
            c.day, c.hour, c.minutes, c.seconds,
            f.kind == FaultKind::kSkippedTime ? "does not exist (the clock skips it)"
                                              : "occurs twice (the clock is set back over it)");
      name_zone(w, v);
      w.add(", and the daylight-saving choice is reject");
      where(w, text, f);
      return;
    }
    case FaultKind::kUnitAlone:
      w.add("the unit ");
      quote(w, text, f.at);
      w.add(
          " at column %zu has no count: write one before it, as in '2 hours', 'an hour' or "
          "'next week'",
          column(f.at));
      return;
    case FaultKind::kDayPart:
      day_part(w, text, f);
      return;
    case FaultKind::kWeekdayIsToday: {
      const int32_t weekday = f.get<faults::WeekdayIsToday>().weekday;
      w.add("today is a %s, so ", weekday_name(weekday));
      quote(w, text, f.at);
      w.add(
          " at column %zu may count from today or from the next %s: write 'today' or 'next "
          "%s'",
          column(f.at), weekday_name(weekday), weekday_name(weekday));
      return;
    }
    case FaultKind::kAmbiguous:
      w.add("the strict reading refuses ");
      quote(w, text, f.at);
      w.add(" at column %zu: ", column(f.at));
      {
        // Several warnings can be set at once, but just one reason is given, with the zone before
        // the date and the date before the weekday.
        const Warnings warnings = f.get<faults::Ambiguous>().warnings;
        w.add(warnings.has(Warning::kAmbiguousZone) ? "the abbreviation names several zones"
              : warnings.has(Warning::kAmbiguousDate)
                  ? "month and day could be either, as in 10/11/12"
                  : "the weekday does not match the date");
      }
      return;
    case FaultKind::kZoneDisagrees:
      w.add("the offset ");
      quote(w, text, f.other);
      w.add(" (column %zu) and ", column(f.other));
      quote(w, text, f.at);
      w.add(" (column %zu) name different zones", column(f.at));
      // The two offsets are compared only if the named zone's offset is known. With -18000 named
      // and 3600 written, the message ends in "is -05:00 there, not +01:00".
      if (const faults::ZoneDisagrees v = f.get<faults::ZoneDisagrees>(); v.named_known) {
        w.add(": ");
        quote(w, text, f.at);
        w.add(" is ");
        // Both values are in seconds, so this helper is used and not add_offset, which is given
        // minutes elsewhere; an offset with odd seconds stays visible.
        add_seconds_offset(w, v.named);
        w.add(" there, not ");
        add_seconds_offset(w, v.written);
      }
      return;
    case FaultKind::kAbbreviationNotInUse:
      quote(w, text, f.at);
      w.add(" at column %zu", column(f.at));
      // f.other is the written offset and has a meaning only in this branch; the other wording
      // must not quote it.
      if (f.get<faults::AbbreviationNotInUse>().after_offset) {
        w.add(" is a local mean time, whose offset had seconds that ");
        quote(w, text, f.other);
        w.add(" does not give: read it in the zone that used it");
      } else {
        w.add(" has no standard meaning, and the zone in use did not use it at that date");
      }
      return;
    // An offset of -04:56:02 cut to its minutes reads -04:56. It then no longer matches the zone's
    // real offset, and the lost seconds cannot be told from the text.
    case FaultKind::kOffsetInDoubt:
      w.add("the offset ");
      quote(w, text, f.at);
      w.add(
          " at column %zu is in doubt: JavaScript, Go and strftime cut a local mean time's "
          "offset to its minutes, some zone then had an offset with seconds that cuts to "
          "this one, and the zone in use does not give it",
          column(f.at));
      return;
    case FaultKind::kSecondsDisagree:
      w.add("the seconds ");
      quote(w, text, f.at);
      w.add(" at column %zu name another instant than ", column(f.at));
      quote(w, text, f.other);
      w.add(" before them");
      return;
    case FaultKind::kAnnotation:
      w.add("the annotation ");
      quote(w, text, f.at);
      w.add(" at column %zu ", column(f.at));
      // The cases only finish the sentence begun above and break to the shared return behind the
      // switch; without that return the message would run on into the one for kBareNumber.
      switch (f.get<faults::Annotation>().why) {
        case AnnotationFault::kCriticalKey:
          w.add("is critical ('!') and its key is not one that is read");
          break;
        case AnnotationFault::kCalendar:
          w.add("names a calendar other than iso8601, the only one the dates are read in");
          break;
        case AnnotationFault::kSecondZone:
          w.add("names a zone where only the first annotation may, once");
          break;
        case AnnotationFault::kShape:
          w.add("is neither key=value nor a zone");
          break;
      }
      return;
    // Says what the number could have been, since a number is given its meaning by its form or by
    // the unit after it.
    case FaultKind::kBareNumber:
      w.add("the number ");
      quote(w, text, f.at);
      w.add(" at column %zu is neither a date, a clock time nor a count", column(f.at));
      return;
  }
}

}  // namespace morva::detail
