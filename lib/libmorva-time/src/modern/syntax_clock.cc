// SPDX-License-Identifier: MIT
// The modern grammar's clock times: hours with minutes, seconds and fractions, am and pm, the
// 'T' of ISO 8601, and the offset that may follow a clock time.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "civil/civil.h"
#include "modern/modern_grammar.h"
#include "modern/modern_parser.h"
#include "text/modern_vocabulary.h"
#include "zone/zone_registry.h"

namespace morva::detail {

// Starts the one clock time a text may have; a second is refused with the span of the first. It
// zeroes the clock fields, so a reader calls it before storing any of them. The span opens empty
// at the item's start and gets its end from time_done.
bool ModernParser::begin_time() {
  if (f_.have_time) return too_many(ItemKind::kClock, f_.time_span);
  f_.have_time = true;
  f_.time_span = {item_begin_, item_begin_};
  f_.hour = f_.minute = f_.second = f_.nanos = 0;
  kind_ = ItemKind::kClock;
  return true;
}

// Called before time_zone_suffix, so that the span ends at the last token of the clock time and
// leaves out an offset after it.
bool ModernParser::time_done() {
  f_.time_span.end = la_.last_end_offset();
  return true;
}

bool ModernParser::clock_meridian(int32_t hour) {
  if (!begin_time()) return false;
  f_.hour = hour;
  apply_meridian(la_.take());
  time_done();
  return time_zone_suffix();
}

// Expects f_.hour to be set already, since the hour is changed in place.
void ModernParser::apply_meridian(int32_t meridian) {
  f_.meridian_written = true;
  if (f_.hour < 1 || f_.hour > 12) {
    f_.meridian = meridian;  // kept for the resolution to refuse and name
    return;
  }
  // 12 am becomes 0, 12 pm stays 12 and 3 pm becomes 15.
  f_.hour = (f_.hour == 12 ? 0 : f_.hour) + (meridian == MERIDIAN_PM ? 12 : 0);
}

// The caller has taken the hour and the ':' is next. Minutes and seconds are stored as written,
// with no range check here.
bool ModernParser::clock(int32_t hour) {
  if (!begin_time()) return false;
  f_.hour = hour;
  la_.take();  // ':'
  if (la_.peek() != TOK_NUMBER) return refuse(kNumberAfterColon);
  f_.minute = la_.take();
  if (la_.peek() == ':') {
    la_.take();
    if (la_.peek() != TOK_NUMBER) return refuse(kNumberAfterColon);
    f_.second = la_.take();
    if (!fraction()) return false;
  } else if (!fraction_of(60)) {  // "15:30.5": half a minute
    return false;
  }
  if (la_.peek() == TOK_MERIDIAN) apply_meridian(la_.take());
  // Only an exact 24:00 becomes hour 0 with end_of_day; 24:00:01 keeps its hour 24.
  if (hour == 24 && f_.minute == 0 && f_.second == 0 && f_.nanos == 0) {
    f_.end_of_day = true;
    f_.hour = 0;
  }
  time_done();
  return time_zone_suffix();
}

bool ModernParser::fraction() { return fraction_of(1); }

// Adds a decimal part of a unit of unit_seconds to the smaller fields. A point or comma that does
// not touch digits on both sides is left untaken, and that is no failure.
bool ModernParser::fraction_of(int32_t unit_seconds) {
  const int t = la_.peek();
  if ((t != '.' && t != ',') || !la_.attached()) return true;
  if (la_.peek2() != TOK_NUMBER || !la_.next_attached()) return true;
  la_.take();
  const Span fs = la_.span();
  const int32_t v = la_.take();
  const std::size_t fd = digits(fs);
  // Ten digits would make the exponent of pow10 below negative.
  if (fd > 9) return fraction_fault(fs);
  // The fraction of the last unit written, to the nanosecond: nine digits of an hour are
  // 3.6 microseconds each, so that every fraction is a whole number of nanoseconds.
  const int64_t nanos = int64_t{v} * pow10(9 - static_cast<int>(fd)) * unit_seconds;
  // "T14.75" gives 2700 seconds: 45 go to the minutes and 0 here. The fields below the written
  // unit are still zero, so the sums carry no further.
  f_.second += static_cast<int32_t>(nanos / 1000000000 % 60);
  f_.minute += static_cast<int32_t>(nanos / 60000000000);
  f_.nanos = static_cast<int32_t>(nanos % 1000000000);
  return true;
}

bool ModernParser::fraction_fault(Span s) {
  Fault f;
  f.kind = FaultKind::kFractionDigits;
  f.at = s;
  fail(p_, f);
  return false;
}

bool ModernParser::time_after_t() {
  const Span s = la_.span();
  // The count of digits, not the value, picks the layout: "T0930" has the value 930, yet four
  // digits make it 9:30.
  const std::size_t d = digits(s);
  const int32_t n = la_.take();
  // Comes before begin_time, which clock calls itself; a second call would refuse the time as a
  // duplicate.
  if (la_.peek() == ':') return clock(n);
  if (!begin_time()) return false;
  if (d == 6) {
    f_.hour = n / 10000;
    f_.minute = (n / 100) % 100;
    f_.second = n % 100;
  } else if (d == 4) {
    f_.hour = n / 100;
    f_.minute = n % 100;
  } else if (d == 2) {
    f_.hour = n;
  } else {
    return refuse(kTimeAfterT);
  }
  // The fraction of the last unit: "T14.5" is 14:30, "T1430,5" 14:30:30.
  if (!fraction_of(d == 2 ? 3600 : d == 4 ? 60 : 1)) return false;
  if (f_.hour == 24 && f_.minute == 0 && f_.second == 0 && f_.nanos == 0) {
    f_.end_of_day = true;
    f_.hour = 0;
  }
  time_done();
  return time_zone_suffix();
}

bool ModernParser::time_zone_suffix() {
  if (f_.dash_clock) return true;
  const int t = la_.peek();
  if (t == TOK_SIGNED_NUMBER) {
    const int t2 = la_.peek2();
    // In "15:30 +2 hours" the signed number counts a unit, so it stays untaken as a shift.
    if (t2 == TOK_MODERN_WORD && kModernWords[la_.value2()].kind == WordKind::kUnit) return true;
    return offset();
  }
  return true;
}

// The fault covers everything from the sign to the last token taken, so "+05:75" is marked whole.
bool ModernParser::bad_offset(Span s) {
  Fault f;
  f.kind = FaultKind::kSyntax;
  f.at = {s.begin, la_.last_end_offset()};
  faults::Syntax why;
  why.expected = &kBadOffset;
  why.token = TOK_SIGNED_NUMBER;
  f.values = why;
  fail(p_, f);
  return false;
}

bool ModernParser::offset() {
  const Span s = la_.span();
  // Read from the text because the value cannot carry it: the -00 of "-00:30" is plain 0.
  const bool negative = p_.text[s.begin] == '-';
  const std::size_t d = signed_digits(s);
  const int32_t v = la_.take();
  const int32_t a = v < 0 ? -v : v;
  int64_t hours = 0;
  int64_t minutes = 0;
  int64_t seconds = 0;
  if (d == 4) {
    hours = a / 100;
    minutes = a % 100;
  } else if (d == 6) {
    // "-001009": an offset with seconds, as the tool's %z writes a local mean time's.
    hours = a / 10000;
    minutes = a / 100 % 100;
    seconds = a % 100;
  } else if (d <= 2) {
    hours = a;
    if (la_.peek() == ':' && la_.attached()) {
      la_.take();
      if (la_.peek() != TOK_NUMBER || digits(la_.span()) != 2 || !la_.attached())
        return refuse(kOffsetMinutes);
      minutes = la_.take();
      if (minutes > 59) return bad_offset(s);
      // "-00:10:09": the seconds of a local mean time, as morva_format writes them.
      if (la_.peek() == ':' && la_.attached() && la_.peek2() == TOK_NUMBER && la_.next_attached() &&
          digits(la_.span2()) == 2) {
        la_.take();
        seconds = la_.take();
      }
    }
  } else {
    return bad_offset(s);
  }
  int32_t east = 0;
  if (!utc_offset(negative, hours, minutes, seconds, &east)) return bad_offset(s);
  // Comes after the checks, so a malformed offset is reported as such even where a zone was
  // already given.
  if (!begin_zone()) return false;
  f_.zone_kind = ZoneGiven::kOffset;
  f_.zone_offset = east;
  f_.offset_may_be_cut = d == 4 && f_.month_name_date;
  f_.offset_minus_zero = negative && seconds == 0;
  f_.zone_span = {s.begin, la_.last_end_offset()};
  return true;
}

}  // namespace morva::detail
