// SPDX-License-Identifier: MIT
// The grammar of the modern reading: the standard formats (ISO 8601 and RFC 3339 dates, week
// and ordinal dates, times with fractions and offsets, RFC 5322 mail dates, epoch seconds) and
// the words people type (relative phrases with "in", "ago", "from now"; next, last and this;
// day words; calendar phrases; dates with ordinal suffixes), read into ModernFields. It runs on
// the machinery that both grammars share, with the modern reading's policy of words; each place
// where a rule can fail names what it would have taken there. This is the parser's shape: its
// rules, each with the form it reads above it, and what each failing rule would have taken; the
// rules themselves are in syntax_items.cc (items, epoch seconds, faults), syntax_dates.cc,
// syntax_clock.cc, syntax_zones.cc (zones and weekdays) and syntax_relative.cc (relative
// phrases, next, last, this, ordinals and calendar phrases).
#ifndef MORVA_TIME_MODERN_PARSER_H
#define MORVA_TIME_MODERN_PARSER_H

#include <cstddef>
#include <cstdint>

#include "grammar/fault.h"
#include "grammar/grammar_base.h"
#include "grammar/parse.h"
#include "modern/expectations.h"
#include "modern/fields.h"
#include "modern/modern_words.h"
#include "text/modern_vocabulary.h"

namespace morva::detail {

// Epoch seconds are read up to this; beyond it (thirty million years) no text can mean an
// instant of the range, and the sums of the resolution stay far from the limits of 64 bits.
inline constexpr int64_t kEpochDigitsLimit = 1000000000000000;
// The largest sum of months, days, seconds or nanoseconds that relative items may give.
inline constexpr int64_t kSumLimit = 1000000000000000;

inline int32_t pow10(int n) {
  int32_t v = 1;
  for (int i = 0; i < n; ++i) v *= 10;
  return v;
}

// A two-digit year as POSIX's %y reads it: 69..99 are 1969..1999, 00..68 are 2000..2068.
inline int64_t full_year(int64_t y, std::size_t digits) {
  if (digits != 2) return y;
  return y >= 69 ? 1900 + y : 2000 + y;
}

class ModernParser : GrammarBase<ModernWords> {
 public:
  ModernParser(Parse& p, const ModernOptions& o, ModernFields* f)
      : GrammarBase<ModernWords>(p), o_(o), f_(*f) {}

  // text := item* END. Reads every item of the text; 0, or 1 with the parse's fault set.
  int run();

 private:
  // ---- Items ---------------------------------------------------------------------------

  bool item();

  // A one-letter zone other than Z (RFC 5322 calls them unreliable): refused.
  bool zone_letter(Span s);

  // "the day after tomorrow", "the day before yesterday": a day word moved one day further.
  bool day_after_before();

  // A byte outside the language (0x80 and above, a control character): refused.
  bool bad_byte();

  // item := modern-word ...: a unit ("day ago"), a day word, next/last/this, an ordinal, a
  // calendar phrase, "the", a filler ("at", "on"), "now", "in" before a count.
  bool word_item(WordKind k, int32_t value);

  // ---- Dates -----------------------------------------------------------------------------

  static std::size_t digits(Span s) { return s.end - s.begin; }
  // Whether a signed number has no blank between its sign and its digits.
  bool tight(Span s) const { return signed_digits(s) + 1 == s.end - s.begin; }
  // The digits of a signed number, which blanks may part from its sign ("- 1 day").
  std::size_t signed_digits(Span s) const;

  // The start of a date item: refused when the text already gave a date or a day word.
  bool begin_date();

  // The year, month and day of a date item, all written.
  void set_date(int64_t y, int32_t m, int32_t d);

  // A date written whole that its year does not have (2023-366, 2020-W54): no month holds it,
  // so none is set; the form's own fields say what was written.
  void set_past_year_end(int64_t y);

  // A date without a year: the year comes from "now", unless a bare number gives it later.
  void set_month_day(int32_t m, int32_t d);

  // The end of a date item: its span reaches the last token taken.
  bool date_done();

  // item := NUMBER (":" clock | MERIDIAN | "-" date | "/" date | "." ... | unit | month | ...):
  // what follows a number decides the item.
  bool number_item();

  // 2024-03-10, 2024-070
  bool iso_date(int32_t year);

  // 2024-066, 2024066: the day of the year.
  bool ordinal_date(int64_t year, int32_t day);

  // 20240310, before a 'T'.
  bool basic_date(int32_t n);

  // Whether "W10", "W10-7" or "W107" follows a four-digit year: the 'w' read as a unit stands
  // right after the year or after a dash, and digits follow it at once.
  bool week_date_follows();

  // 2024-W10-7, 2024-W10, 2024W107
  bool week_date(int32_t year);

  // 3/10/2024 (or 10/3/2024 with the day first), 3/10, 2026/12/25
  bool slash_date(int32_t a, std::size_t da);

  // After "N.": a date written with dots (25.12.2026) or a count with a fraction (1.5 hours).
  bool after_number_dot(int32_t n, std::size_t digits_of_n);

  // "1,5 hours", at the comma.
  bool decimal_count(int32_t n);

  // A decimal count, after its fraction: hours and smaller only.
  bool decimal_rest(int32_t n, Span fs, int32_t fraction_digits);

  // 25 December 2026, 10 Mar 2024, 25-feb-2021
  bool day_first_date(int32_t day);

  // A year after "Month day" or "day Month": four digits, or two (RFC 5322's obsolete form),
  // unless the number is a clock time.
  void year_after_month();

  // December 25, Dec 25th, 2026; December 2026 (its first day)
  bool month_first_date();

  // "25th" and what follows it: a month ("25th of December", "25th December"), a weekday
  // ("2nd friday"), or nothing (the day of the current month).
  bool ordinal_number(int32_t n);

  // "the 1st", "the 25th of December", "the first day of next month"
  bool after_the();

  // A bare number: the year of a date given without one, a date of eight digits, the hour
  // after "at", or nothing that the modern reading takes.
  bool bare_number(int32_t n, std::size_t d, Span s);

  // ---- Clock times -----------------------------------------------------------------------

  bool begin_time();

  // The end of a clock time: its span reaches the last token taken.
  bool time_done();

  // 10am, 10 pm
  bool clock_meridian(int32_t hour);

  // 12 am is midnight, 12 pm noon; an hour outside 1..12 is kept for the resolution to refuse.
  void apply_meridian(int32_t meridian);

  // 14:22, 14:22:01, 14:22:01.123456789, 2:30pm, each perhaps with an offset or a zone.
  bool clock(int32_t hour);

  // ".123" or ",5" after the seconds: one to nine digits, kept to the nanosecond.
  bool fraction();

  // ".5" or ",25" after the last unit of a clock time, of unit_seconds each: of an hour (3600),
  // a minute (60) or a second (1).
  bool fraction_of(int32_t unit_seconds);

  // A fraction of a second of more than nine digits: refused.
  bool fraction_fault(Span s);

  // After 'T': 14:22:01, or the basic forms 142201, 1422, 14, each with a fraction and an
  // offset.
  bool time_after_t();

  // What may follow a clock time at once: Z, an offset (+05:30, +0530, +05, -00:30), a zone
  // abbreviation or name. A signed number followed by a unit is a relative item instead
  // ("10:30 +1 day").
  bool time_zone_suffix();

  // The offset that the text from s to the last token taken does not make.
  bool bad_offset(Span s);

  // offset := ("+" | "-") (hh | hhmm) | ("+" | "-") hh ":" mm, at most 24 hours.
  bool offset();

  // ---- Zones -----------------------------------------------------------------------------

  bool begin_zone();

  // item := ZONE-NAME | "Z" | abbreviation ["DST"]: a zone of the zone database, UTC, or an
  // abbreviation read in the zone in use, else from the table.
  bool zone_item();

  // Whether the zone read in uses the abbreviation near now, and its offset there.
  bool abbreviation_in_use(Span s, int32_t* offset);

  // The abbreviation's entry of the table, or null.
  const ModernZone* modern_zone(Span s);

  // ---- Machine-written timestamps (syntax_stamps.cc) -------------------------------------

  // UT, UTC or GMT: always UTC, never the zone in use's meaning of the word.
  bool is_utc_name(Span s) const;

  // The zone names of RFC 5322 for North America (EST .. PDT), which a mail date gives their
  // standard meaning.
  bool is_mail_zone(Span s) const;

  // Whether the item read last ended with an offset and no abbreviation has named it yet.
  bool offset_before() const;

  // "+0100 CET", "-0500 EST" (Go's Time.String): the abbreviation checks the offset.
  bool abbreviation_after_offset(Span s, int32_t standard, bool have_standard);

  // "-0300 -03": a numeric abbreviation after the offset it repeats.
  bool numeric_abbreviation();

  // Whether a unit word follows the look-ahead ("+1 day").
  bool unit_follows();

  // Two to six letters: the shape of a zone abbreviation.
  bool abbreviation_shape(Span s) const;

  // "m=+0.000012345" after Go's zone: a reading of the process's monotonic clock, which
  // says nothing of the instant and is passed over, at the end of the text only.
  bool monotonic_follows(Span s) const;
  bool monotonic_suffix(Span s);

  // "GMT+0100", "UTC-05:00": UTC and an offset from it, which is the zone.
  bool offset_from_utc(Span utc);

  // "Fri Dec 25 00:52:50 2026 +0000" (git's default date): the offset after ctime's year.
  bool offset_after_year();

  // +002024-03-06: ISO 8601's expanded year, a sign and six digits (the years 0001..9999 only).
  bool expanded_date();

  // "T15:30:00", "T1530": a clock time alone with ISO 8601's designator.
  bool designated_time();

  // A digit run too long for the scanner's numbers: 20240306153000 (yyyymmddhhmmss, the
  // 14-digit local timestamp), or a count of up to 15 digits before its unit ("in 3000000000
  // seconds"). Anything else keeps the scanner's fault.
  bool long_number();
  bool unit_after_long_number();

  // A digit run of the scanner's TOK_NUMBER_OVERFLOW, read here with its sign: false (the
  // scanner's fault kept) past 15 digits.
  bool take_long_number(int64_t* value, std::size_t* digit_count);

  // A count of more than 31 bits, taken in a relative phrase ("in 3000000000 seconds").
  bool long_count(int64_t* count);

  // "-14:22:01" right after a date: the clock time that morva-date -u joins to it with a dash,
  // always with its seconds.
  bool dash_clock_follows();

  // "2024-03-10 14:22:01 CET 1710076921": the seconds that end morva-date's own line, after a
  // date, a clock time and their zone; whether they stand here, and reading them.
  bool line_seconds_follow();
  bool line_seconds();

  // 10/Oct/2000:13:55:36 -0700, the common log format of web servers, after "10/".
  bool log_date(int32_t day);

  // "[10/Oct/2000:13:55:36 -0700]", "[Wed Mar 06 15:30:00.123456 2024]": a timestamp in
  // brackets, as servers log it. The '[' opens the text and the ']' must close it.
  bool bracket_close();

  // RFC 9557's annotations after a clock time: "[Europe/Paris]", "[!Europe/Paris]",
  // "[+01:00]", "[u-ca=iso8601]", "[!u-ca=iso8601]".
  bool annotation();
  bool annotation_zone(Span name, bool critical);
  bool annotation_fault(Span s, AnnotationFault why);

  // ---- Weekdays --------------------------------------------------------------------------

  bool weekday(int32_t w, WeekdayMode mode, int32_t ordinal);

  // ---- Relative phrases ------------------------------------------------------------------

  struct Sums {
    int64_t months = 0;
    int64_t days = 0;
    int64_t seconds = 0;
    int64_t nanos = 0;
  };

  // Adds count units to a phrase's sums: false when a sum passes kSumLimit. Counts are 32-bit
  // and the units at most weeks, so no product leaves 64 bits, and a sum within the limit
  // takes a product without leaving them either.
  static bool add_unit(Sums* s, Unit u, int64_t count, int64_t nanos_fraction);

  // The sums moved by count units, a fraction of the unit in nanoseconds beside it.
  static void add_unit_unchecked(Sums* s, Unit u, int64_t count, int64_t nanos_fraction);

  // A phrase whose sums leave every date of the range.
  bool sums_fault();

  // A unit word after a count (or alone, for the first term of a phrase).
  bool take_unit(Unit* u, bool after_count);

  // A count: digits (perhaps signed, perhaps with a fraction), a number word, "a", "an",
  // "a couple of". *have is false when none stands here.
  bool take_count(int64_t* count, int64_t* nanos, bool* have);

  // count := "couple" "of": two.
  bool couple_of(int64_t* count);

  // term = count unit. A unit alone ("week", "seconds") is refused: "-I seconds" or "in week"
  // more likely lost a count or an option's value than meant one unit.
  bool term(Sums* s);

  // The fault of a unit with no count before it.
  bool unit_alone(Span unit);

  // Whether another term of the same phrase follows: a count and its unit.
  bool term_follows();

  // relative = ["in"] term {["and"] term} ["ago" | "from now" | "later"]
  // "ago" negates the counts of its own phrase only.
  bool relative_phrase();

  // A phrase whose first count (perhaps with a fraction) has been read already.
  bool relative_phrase_from(int64_t count, int64_t nanos_fraction);

  bool relative_from_count(int64_t count) { return relative_phrase_from(count, 0); }

  // terms := term (["and"] term)*: a relative phrase's further terms, then its direction.
  bool terms(Sums s);

  // Adds a phrase's sums to the text's. Each is kept within kSumLimit, far beyond any shift
  // that can stay in the years 0001..9999, so that the resolution's arithmetic cannot leave
  // 64 bits however many items a text holds.
  bool add_relative(const Sums& s);

  // "-2 hours", "+1 day": a signed count and its unit.
  bool signed_item();

  // ---- next, last, this, ordinals, calendar phrases --------------------------------------

  // next friday, last week, this month, last day of february 2028
  bool after_next_last(WordKind k);

  // third friday, first day of next month; "second", read as a unit, is also the ordinal 2
  // before a weekday.
  bool after_ordinal(int32_t n);

  // Whether "of" is the look-ahead ("first monday of ...").
  bool of_follows();

  // "third friday", or "third friday of next month".
  bool ordinal_weekday(int32_t w, int32_t n);

  // "first monday of next month", "last friday of march": after the weekday, at "of".
  bool weekday_of_month(int32_t w, int32_t n);

  // "day of" and a month, after "first" or "last".
  bool day_of(DayOfMonth which);

  // "end of month", "end of next month", "end of february".
  bool end_of();

  // ---- Parts of the day, clock phrases, counted weekdays (syntax_phrases.cc) -------------

  // A day word's day: today 0, tomorrow 1, yesterday -1.
  bool set_day_word(int32_t offset);

  // morning, afternoon, evening, night (a DayPart), at the word that names it.
  bool set_day_part(int32_t part);

  // "in the morning", at "in" when "the" follows.
  bool in_the_part();

  // "this morning", "last night": after "this" or "last", at the part.
  bool this_part(WordKind k);

  // "tonight": today's night.
  bool tonight();

  // Whether a bare hour stands before a part of the day: "3 in the afternoon", "8 tonight",
  // "9 this morning".
  bool part_follows();

  // Whether "past" or "to" is the look-ahead.
  bool past_or_to();

  // "half past three", "quarter to five", "ten past four", "20 to 6", "5 minutes past 3": at
  // "past" or "to", after the minutes (half: they were "half").
  bool clock_phrase(int64_t minutes, bool half = false);

  // "two fridays ago", "in 3 mondays", "2 fridays from now": at the plural weekday, after
  // the count; after_in when "in" came first.
  bool weekday_count(int64_t count, bool after_in);

  // A number word and what follows it: a count, the minutes of a clock phrase ("ten past
  // four", "twenty-five to six"), or a count of weekdays.
  bool number_word(int32_t value);

  // "2026 Dec 25", "2026 December": a year before a month name, at the month.
  bool year_first_month_date(int32_t year);

  // month = ["the"] ("next" | "last" | "this") "month" | ["the"] "month" | month_name [year]
  bool month_spec(DayOfMonth which);

  // ---- Epoch seconds ---------------------------------------------------------------------

  // "@1700000000", "@-1", "@1700000000.5". The seconds are read here rather than by the
  // scanner, whose numbers stop below 2^31: every instant of the years 0001..9999 has one.
  bool epoch();

  // ---- Faults and warnings ---------------------------------------------------------------

  bool too_many(ItemKind kind, Span first);

  // Notes a reading that warns (a strict parse refuses it), where the item stands.
  void warn(Warning w);

  const ModernOptions& o_;
  ModernFields& f_;
  // "at" or "on" before this item: a bare number of one or two digits is then an hour.
  bool filler_ = false;
  bool after_filler_ = false;
  // The text opened with '[', which only a ']' at its end closes.
  bool bracketed_ = false;
  // RFC 9557 annotations read: the first may name a zone, the others are keys.
  int annotations_ = 0;
};

}  // namespace morva::detail

#endif  // MORVA_TIME_MODERN_PARSER_H
