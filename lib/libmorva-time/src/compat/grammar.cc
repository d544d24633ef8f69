// SPDX-License-Identifier: MIT
// The grammar of date expressions and its actions: a hand-written parser with one token of
// look-ahead. Where the same tokens allow two readings it always reads on and takes the
// longer item, and it runs each action once, when its rule is complete, in text order. Each
// place where a rule can fail names what it would have taken there (an Expectation), and each
// item it recognises is reported with its kind and what it set.
#include <cstddef>
#include <cstdint>

#include "compat/compat_parse.h"
#include "compat/compat_words.h"
#include "compat/getdate.h"
#include "compat/parse_state.h"
#include "compat/time_range.h"
#include "grammar/grammar_base.h"
#include "grammar/parse.h"
#include "morva-time.h"

namespace morva::detail {

namespace {

constexpr uint32_t kItemStarts = kExpectNumber | kExpectSignedNumber | kExpectUnit | kExpectZone |
                                 kExpectDaylightZone | kExpectWeekday | kExpectMonthName |
                                 kExpectEnd;

// What each failing rule would have taken. At the start of an item:
constexpr Expectation kNoItem{kItemStarts, ExpectForm::kItemStart, nullptr, "", true, nullptr};
constexpr Expectation kAgoAlone{
    kItemStarts, ExpectForm::kItemStart, "'ago'", " does not follow a unit", false, nullptr};
constexpr Expectation kDstAlone{kItemStarts, ExpectForm::kItemStart,
                                "'dst'",     " does not follow a standard-time zone name",
                                false,       nullptr};
constexpr Expectation kDstAfterZone{
    kItemStarts, ExpectForm::kItemStart,
    "'dst'",     " follows the daylight-time zone {last}; only a standard-time zone takes 'dst'",
    false,       nullptr};
constexpr Expectation kMeridianAlone{kItemStarts, ExpectForm::kItemStart,
                                     nullptr,     ": am or pm must follow a clock time",
                                     false,       nullptr};
constexpr Expectation kMeridianAfterClock{
    kItemStarts, ExpectForm::kItemStart,
    nullptr,     " after a clock time with a zone offset; am or pm excludes an offset",
    false,       nullptr};
constexpr Expectation kColonAfterYear{
    kItemStarts, ExpectForm::kItemStart,
    nullptr,     ": {last-token} before it was read as the year of {last}",
    true,        nullptr};
constexpr Expectation kCommaAlone{
    kItemStarts, ExpectForm::kItemStart,
    nullptr,     "; ',' stands only after a weekday, or before the year after a month name",
    true,        nullptr};
constexpr Expectation kDotAlone{
    kItemStarts, ExpectForm::kItemStart,
    nullptr,     "; '.' stands only between a date and a clock time, or before a fraction",
    true,        nullptr};
constexpr Expectation kParenAlone{
    kItemStarts, ExpectForm::kItemStart, nullptr, "; it closes no comment", true, nullptr};
// Inside an item:
constexpr Expectation kDayAfterMonth{kExpectNumber, ExpectForm::kInsideItem,
                                     nullptr,       "a month name must be followed by a day number",
                                     false,         nullptr};
constexpr Expectation kUnitAfterSigned{
    kExpectUnit, ExpectForm::kInsideItem,
    nullptr,     "a signed number must be followed by a unit such as 'days' or 'hours'",
    false,       nullptr};
// After a clock time with am or pm, a signed number cannot be the clock's offset.
constexpr Expectation kUnitAfterSignedAfterMeridian{
    kExpectUnit, ExpectForm::kInsideItem,
    nullptr,     "a signed number must be followed by a unit such as 'days' or 'hours'",
    false,       "; after a clock time with am or pm it is no zone offset"};
constexpr Expectation kSecondSignedNumber{
    kExpectSignedNumber,
    ExpectForm::kInsideItem,
    nullptr,
    "a number and a signed number begin a date such as 2021-02-25, which needs a second signed "
    "number",
    false,
    nullptr};
constexpr Expectation kClockAfterDateDot{kExpectNumber, ExpectForm::kInsideItem,
                                         nullptr,       "a clock time must follow a date and '.'",
                                         false,         nullptr};
constexpr Expectation kColonOrMeridianAfterDateDot{
    kExpectColon | kExpectMeridian,
    ExpectForm::kInsideItem,
    nullptr,
    "a clock time after a date and '.' must contain ':' or am/pm",
    false,
    nullptr};
constexpr Expectation kFractionAfterDot{kExpectNumber, ExpectForm::kInsideItem,
                                        nullptr,       "a fraction of a second must follow the '.'",
                                        false,         nullptr};
constexpr Expectation kZoneAfterFraction{
    kExpectZone | kExpectSignedNumber,
    ExpectForm::kInsideItem,
    nullptr,
    "a fraction of a second must be followed by a zone name or an offset such as +05:30",
    false,
    nullptr};
constexpr Expectation kColonInOffset{
    kExpectColon, ExpectForm::kInsideItem,
    nullptr,      "an offset after a fraction of a second is written with ':', as in +05:30",
    false,        nullptr};

template <Record kRecord>
class Parser : GrammarBase<CompatWords, kRecord, CompatParse> {
  using Base = GrammarBase<CompatWords, kRecord, CompatParse>;
  using Base::have_last_;
  using Base::kFull;
  using Base::kind_;
  using Base::la_;
  using Base::last_kind_;
  using Base::p_;
  using Base::refuse;

 public:
  explicit Parser(CompatParse& p) : Base(p) {}

  int run() {
    while (!ends_input(la_.peek())) {
      begin_item();
      if (!item()) return 1;
      end_item();
    }
    return 0;
  }

 private:
  // item = clock | zone | date | weekday | relative | date '.' clock | bare_number
  bool item() {
    ParseState& s = p_.s;
    switch (la_.peek()) {
      case TOK_NUMBER:
        return number_item(la_.take());
      case TOK_SIGNED_NUMBER:
        return signed_relative(la_.take());
      case TOK_MINUTE_UNIT:
        // relative_unit = minute_unit
        note_lone_unit();
        add_seconds(1, int64_t{la_.take()} * 60);
        return relative_tail();
      case TOK_SECOND_UNIT:
        // relative_unit = second_unit
        note_lone_unit();
        la_.take();
        add_seconds(1, 1);
        return relative_tail();
      case TOK_MONTH_UNIT:
        // relative_unit = month_unit
        note_lone_unit();
        add_months(1, la_.take());
        return relative_tail();
      case TOK_ZONE: {
        // zone = zone_word | zone_word "dst"
        set_zone_minutes(la_.take());
        s.dst_mode = la_.accept(TOK_DST) ? DSTMODE_ON : DSTMODE_OFF;
        ++s.zone_items;
        kind_ = ItemKind::kZone;
        return true;
      }
      case TOK_DST_ZONE:
        // zone = dst_zone_word
        set_zone_minutes(la_.take());
        s.dst_mode = DSTMODE_ON;
        ++s.zone_items;
        kind_ = ItemKind::kZone;
        return true;
      case TOK_WEEKDAY: {
        // weekday = weekday_name | weekday_name ','
        const int32_t w = la_.take();
        la_.accept(',');
        s.weekday_ordinal = 1;
        s.weekday = w;
        ++s.weekday_items;
        kind_ = ItemKind::kWeekday;
        return true;
      }
      case TOK_MONTH_NAME:
        return month_first_date(la_.take());
      default:
        if constexpr (kFull) return refuse(no_item_begins());
        return refuse(kNoItem);
    }
  }

  // Why no item begins with the look-ahead, in the terms of what came before it.
  const Expectation& no_item_begins() requires kFull {
    switch (la_.peek()) {
      case TOK_AGO:
        return kAgoAlone;
      case TOK_DST:
        return have_last_ && last_kind_ == ItemKind::kZone ? kDstAfterZone : kDstAlone;
      case TOK_MERIDIAN:
        return have_last_ && last_kind_ == ItemKind::kClock ? kMeridianAfterClock : kMeridianAlone;
      case ':':
        // "25 feb 10:30": the 10 went to the date as its year, so the ':' begins nothing.
        // (No token has been taken since that item ended: the last one taken is its last.)
        if (have_last_ && last_kind_ == ItemKind::kDate && la_.last_token() == TOK_NUMBER &&
            la_.last_end_offset() == la_.start_offset())
          return kColonAfterYear;
        return kNoItem;
      case ',':
        return kCommaAlone;
      case '.':
        return kDotAlone;
      case ')':
        return kParenAlone;
      default:
        return kNoItem;
    }
  }

  // Everything that an unsigned number can begin. A number followed by a token that can
  // continue an item always joins it; only otherwise is it a bare number.
  bool number_item(int32_t n) {
    ParseState& s = p_.s;
    switch (la_.peek()) {
      case ':':
      case TOK_MERIDIAN:
        if (!clock(n)) return false;
        ++s.time_items;
        kind_ = ItemKind::kClock;
        return true;
      case '/': {
        // date = number '/' number | number '/' number '/' number
        la_.take();
        if (la_.peek() != TOK_NUMBER) return refuse(kNumberAfterSlash);
        const int32_t d = la_.take();
        if (la_.accept('/')) {
          if (la_.peek() != TOK_NUMBER) return refuse(kNumberAfterSlash);
          set_date(n, d);
          set_year(la_.take());
        } else {
          set_date(n, d);
        }
        return date_tail();
      }
      case TOK_SIGNED_NUMBER: {
        // date = number signed_number signed_number (2021-02-25)
        const int32_t m = la_.take();
        if (la_.peek() != TOK_SIGNED_NUMBER) return refuse(kSecondSignedNumber);
        set_date(-m, -la_.take());
        set_year(n);
        return date_tail();
      }
      case TOK_MONTH_NAME: {
        // date = number month_name | number month_name number | number month_name signed_number
        const int32_t m = la_.take();
        set_date(m, n);
        if (la_.peek() == TOK_NUMBER) {
          set_year(la_.take());
        } else if (la_.peek() == TOK_SIGNED_NUMBER) {
          set_year(-la_.take());
        }
        return date_tail();
      }
      case TOK_WEEKDAY:
        // weekday = number weekday_name
        s.weekday_ordinal = n;
        s.weekday = la_.take();
        ++s.weekday_items;
        kind_ = ItemKind::kWeekday;
        return true;
      case TOK_MINUTE_UNIT:
        // relative_unit = number minute_unit
        add_seconds(n, int64_t{la_.take()} * 60);
        return relative_tail();
      case TOK_SECOND_UNIT:
        // relative_unit = number second_unit
        la_.take();
        add_seconds(n, 1);
        return relative_tail();
      case TOK_MONTH_UNIT:
        // relative_unit = number month_unit
        add_months(n, la_.take());
        return relative_tail();
      default:
        bare_number(n);
        return true;
    }
  }

  // relative_unit = signed_number minute_unit | signed_number second_unit
  //               | signed_number month_unit
  bool signed_relative(int32_t n) {
    switch (la_.peek()) {
      case TOK_MINUTE_UNIT:
        add_seconds(n, int64_t{la_.take()} * 60);
        break;
      case TOK_SECOND_UNIT:
        la_.take();
        add_seconds(n, 1);
        break;
      case TOK_MONTH_UNIT:
        add_months(n, la_.take());
        break;
      default:
        return refuse(have_last_ && last_kind_ == ItemKind::kClock ? kUnitAfterSignedAfterMeridian
                                                                   : kUnitAfterSigned);
    }
    return relative_tail();
  }

  // relative = relative_unit "ago" | relative_unit. "ago" negates both sums as they stand,
  // earlier relative items included.
  bool relative_tail() {
    ParseState& s = p_.s;
    if (la_.peek() == TOK_AGO) {
      if constexpr (kFull) {
        if (p_.events != nullptr) [[unlikely]]
          this->event_.ago_token = la_.span();
        this->event_.negated = true;
      }
      la_.take();
      s.rel_seconds = -s.rel_seconds;
      s.rel_months = -s.rel_months;
    }
    ++s.relative_items;
    kind_ = ItemKind::kRelative;
    return true;
  }

  // date = month_name number | month_name number ',' number
  bool month_first_date(int32_t m) {
    if (la_.peek() != TOK_NUMBER) return refuse(kDayAfterMonth);
    set_date(m, la_.take());
    if (la_.accept(',')) {
      if (la_.peek() != TOK_NUMBER) return refuse(kYearAfterComma);
      set_year(la_.take());
    }
    return date_tail();
  }

  // A complete date, alone or joined by '.' to a clock time (2021-02-25.10:30).
  bool date_tail() {
    ParseState& s = p_.s;
    if (la_.accept('.')) {
      if (la_.peek() != TOK_NUMBER) return refuse(kClockAfterDateDot);
      if (!clock(la_.take())) return false;
      ++s.date_items;
      ++s.time_items;
      kind_ = ItemKind::kDateClock;
      return true;
    }
    ++s.date_items;
    kind_ = ItemKind::kDate;
    return true;
  }

  // The clock rules after their first number; false when no clock rule fits.
  bool clock(int32_t hour) {
    // clock = number meridian
    if (la_.peek() == TOK_MERIDIAN) {
      set_clock(hour, 0, 0, la_.take());
      return true;
    }
    // Reached without a ':' only after a date and '.'.
    if (!la_.accept(':')) return refuse(kColonOrMeridianAfterDateDot);
    if (la_.peek() != TOK_NUMBER) return refuse(kNumberAfterColon);
    const int32_t minutes = la_.take();
    switch (la_.peek()) {
      case TOK_MERIDIAN:
        // clock = number ':' number meridian
        set_clock(hour, minutes, 0, la_.take());
        return true;
      case TOK_SIGNED_NUMBER:
        // clock = number ':' number signed_number
        set_clock(hour, minutes, 0, MERIDIAN_24H);
        return set_four_digit_offset(take_offset());
      case ':':
        la_.take();
        if (la_.peek() != TOK_NUMBER) return refuse(kNumberAfterColon);
        return clock_with_seconds(hour, minutes, la_.take());
      default:
        // clock = number ':' number
        set_clock(hour, minutes, 0, MERIDIAN_24H);
        return true;
    }
  }

  bool clock_with_seconds(int32_t hour, int32_t minutes, int32_t seconds) {
    switch (la_.peek()) {
      case TOK_MERIDIAN:
        // clock = number ':' number ':' number meridian
        set_clock(hour, minutes, seconds, la_.take());
        return true;
      case TOK_SIGNED_NUMBER: {
        // clock = number ':' number ':' number signed_number
        //       | number ':' number ':' number signed_number ':' number
        const int32_t offset = take_offset();
        set_clock(hour, minutes, seconds, MERIDIAN_24H);
        if (!la_.accept(':')) return set_four_digit_offset(offset);
        if (la_.peek() != TOK_NUMBER) return refuse(kNumberAfterColon);
        return set_hour_minute_offset(offset, la_.take());
      }
      case '.': {
        // clock = number ':' number ':' number '.' number signed_number ':' number
        //       | number ':' number ':' number '.' number zone_word
        // The fraction of a second is read and dropped.
        la_.take();
        if (la_.peek() != TOK_NUMBER) return refuse(kFractionAfterDot);
        la_.take();
        if (la_.peek() == TOK_ZONE) {
          set_clock(hour, minutes, seconds, MERIDIAN_24H);
          if constexpr (kFull) this->event_.zone_in_clock = true;
          return set_zone(la_.take());
        }
        if (la_.peek() != TOK_SIGNED_NUMBER) return refuse(kZoneAfterFraction);
        const int32_t h = take_offset();
        if (!la_.accept(':')) return refuse(kColonInOffset);
        if (la_.peek() != TOK_NUMBER) return refuse(kNumberAfterColon);
        set_clock(hour, minutes, seconds, MERIDIAN_24H);
        return set_hour_minute_offset(h, la_.take());
      }
      default:
        // clock = number ':' number ':' number
        set_clock(hour, minutes, seconds, MERIDIAN_24H);
        return true;
    }
  }

  // bare_number = number: a year after a date and a clock time, a run of digits as a date
  // (yyyymmdd), a year after a date, or else a clock time (hh or hhmm).
  void bare_number(int32_t n) {
    ParseState& s = p_.s;
    if constexpr (kFull) this->event_.bare = true;
    // After a date and a clock time the number is the year whatever its size, even one that
    // would otherwise be a whole yyyymmdd date.
    const bool after_date_and_clock =
        s.time_items != 0 && s.date_items != 0 && s.relative_items == 0;
    if (!after_date_and_clock && n > 10000) {
      set_date((n / 100) % 100, n % 100);
      set_year(n / 10000);
      ++s.date_items;
      kind_ = ItemKind::kDate;
    } else if (after_date_and_clock || (n > 60 && s.date_items != 0)) {
      set_year(n);
      kind_ = ItemKind::kYear;
    } else {
      ++s.time_items;
      if (n <= 99)
        set_clock(n, 0, 0, MERIDIAN_24H);
      else
        set_clock(n / 100, n % 100, 0, MERIDIAN_24H);
      kind_ = ItemKind::kClock;
    }
  }

  // ---- Actions --------------------------------------------------------------------------

  // The fields that the entry point would otherwise seed from "now" are written only through
  // these, so that each carries its mark in `given`.
  void set_zone_minutes(int32_t minutes_west) {
    p_.s.zone_minutes = minutes_west;
    p_.s.given |= kGivenZone;
  }

  void set_year(int32_t year) {
    p_.s.year = year;
    p_.s.given |= kGivenYear;
    if constexpr (kFull) this->event_.gave_year = true;
  }

  void set_date(int32_t month, int32_t day) {
    p_.s.month = month;
    p_.s.day = day;
    p_.s.given |= kGivenMonth | kGivenDay;
  }

  void set_clock(int32_t hour, int32_t minutes, int32_t seconds, int32_t meridian) {
    p_.s.hour = hour;
    p_.s.minutes = minutes;
    p_.s.seconds = seconds;
    p_.s.meridian = meridian;
  }

  // A signed number that a clock time takes as its zone offset.
  int32_t take_offset() {
    if constexpr (kFull) {
      if (p_.events != nullptr) [[unlikely]]
        this->event_.offset_token = la_.span();
      this->event_.zone_in_clock = true;
    }
    return la_.take();
  }

  bool set_zone(int64_t minutes_west) {
    p_.s.dst_mode = DSTMODE_OFF;
    // An hour-and-minute offset with a huge hour does not fit in minutes.
    if (!fits_int32(minutes_west)) {
      this->item_fault(FaultKind::kZoneOffsetRange);
      return true;
    }
    set_zone_minutes(static_cast<int32_t>(minutes_west));
    return true;
  }

  bool set_four_digit_offset(int32_t s) { return set_zone(hhmm_minutes_west(s)); }

  // +05:30 and -03:30: the minutes take the sign of the hours.
  bool set_hour_minute_offset(int32_t h, int32_t m) {
    return set_zone(h >= 0 ? -(60 * int64_t{h} + m) : -(60 * int64_t{h} - m));
  }

  // rel_seconds += count × seconds_per_unit, through the failure latch.
  void add_seconds(int64_t count, int64_t seconds_per_unit) {
    bool out_of_range = false;
    p_.s.rel_seconds =
        checked_time_sum(p_, p_.s.rel_seconds, count, seconds_per_unit, &out_of_range);
    if (out_of_range) this->item_fault(FaultKind::kRelativeRange, faults::RelativeRange{false});
  }

  // rel_months += count × months_per_unit, through the failure latch.
  void add_months(int64_t count, int64_t months_per_unit) {
    bool out_of_range = false;
    p_.s.rel_months = checked_time_sum(p_, p_.s.rel_months, count, months_per_unit, &out_of_range);
    if (out_of_range) this->item_fault(FaultKind::kRelativeRange, faults::RelativeRange{true});
  }

  // ---- Items, faults and events -----------------------------------------------------------

  // The item is a relative unit written without a count, as a listener hears of it.
  void note_lone_unit() {
    if constexpr (kFull) this->event_.lone_unit = true;
  }

  void begin_item() {
    if constexpr (kFull) {
      Base::begin_item();
      months_before_ = p_.s.rel_months;
      if (p_.events != nullptr) [[unlikely]] {
        this->event_.seconds_before = p_.s.rel_seconds;
        this->event_.months_before = p_.s.rel_months;
      }
    }
  }

  // Where the item stands, for the faults that name it, and its event.
  void end_item() {
    if constexpr (kFull) end_item_record();
  }

  void end_item_record() requires kFull {
    const Span span = this->item_span();
    switch (kind_) {
      case ItemKind::kClock:
        p_.clocks.add(span, p_.s.time_items - 1);
        break;
      case ItemKind::kDate:
        p_.dates.add(span, p_.s.date_items - 1);
        break;
      case ItemKind::kDateClock:
        p_.dates.add(span, p_.s.date_items - 1);
        p_.clocks.add(span, p_.s.time_items - 1);
        break;
      case ItemKind::kZone:
        p_.zones.add(span, p_.s.zone_items - 1);
        break;
      case ItemKind::kWeekday:
        p_.weekdays.add(span, p_.s.weekday_items - 1);
        break;
      case ItemKind::kRelative:
        if (p_.s.rel_months != months_before_ && !p_.first_month_item.valid())
          p_.first_month_item = span;
        break;
      default:
        break;
    }
    this->end_item_events(span);
  }

  int32_t months_before_ = 0;  // the months of the relative sums as the item began
};

// Each reading has a call of its own, so that the lean one keeps a small frame of its own
// rather than sharing the recording one's. The lean one takes its rules inline, as a call per
// rule costs it more than the rule.
[[gnu::noinline, gnu::flatten]] int run_lean_grammar(CompatParse& p) {
  return Parser<Record::kLean>{p}.run();
}

[[gnu::noinline]] int run_recording_grammar(CompatParse& p) {
  return Parser<Record::kFull>{p}.run();
}

}  // namespace

// Only a caller that names the fault or explains the parse reads what a recording parse keeps; a
// parse with a listener always records.
int parse_expression(CompatParse& p) {
  if (!p.record) return run_lean_grammar(p);
  return run_recording_grammar(p);
}

}  // namespace morva::detail
