// SPDX-License-Identifier: MIT
// The modern grammar's dates: ISO 8601 calendar, ordinal and week dates, basic dates, slash and
// dotted dates, month names, ordinal days and bare numbers.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "civil/civil.h"
#include "modern/modern_grammar.h"
#include "modern/modern_parser.h"
#include "text/modern_vocabulary.h"
#include "zone/zone_registry.h"

namespace morva::detail {

std::size_t ModernParser::signed_digits(Span s) const {
  std::size_t n = 0;
  while (n < s.end - s.begin && is_digit(p_.text[s.end - 1 - n])) ++n;
  return n;
}

bool ModernParser::begin_date() {
  if (f_.have_date) return too_many(ItemKind::kDate, f_.date_span);
  if (f_.day_word_given) return too_many(ItemKind::kDate, f_.day_span);
  f_.have_date = true;
  f_.date_span = {item_begin_, item_begin_};
  return true;
}

void ModernParser::set_date(int64_t y, int32_t m, int32_t d) {
  f_.year = y;
  f_.month = m;
  f_.day = d;
  f_.year_given = true;
  f_.month_given = true;
}

void ModernParser::set_past_year_end(int64_t y) {
  f_.year = y;
  f_.year_given = true;
  f_.month_given = true;
  f_.past_year_end = true;
}

void ModernParser::set_month_day(int32_t m, int32_t d) {
  f_.month = m;
  f_.day = d;
  f_.month_given = true;
}

bool ModernParser::date_done() {
  f_.date_span.end = la_.last_end_offset();
  kind_ = ItemKind::kDate;
  // A date and a clock time joined by 'T' (or a blank, which starts a new item).
  if (la_.peek() == TOK_T) {
    la_.take();
    if (la_.peek() != TOK_NUMBER) return refuse(kTimeAfterT);
    if (!time_after_t()) return false;
    kind_ = ItemKind::kDateClock;
  }
  // "2024-03-10-14:22:01", as morva-date -u prints a date and its clock time.
  if (f_.date_form == DateForm::kCalendar && dash_clock_follows()) {
    const int32_t hour = -la_.take();
    // No zone follows the clock time of -u's line: a signed number after it is its seconds.
    f_.dash_clock = true;
    if (!clock(hour)) return false;
    kind_ = ItemKind::kDateClock;
    return true;
  }
  // "2021-02-25.10:30:00+05:30", as the compatible reading joins a date and a clock time.
  if (la_.peek() == '.' && la_.attached() && la_.peek2() == TOK_NUMBER && la_.next_attached() &&
      f_.date_form == DateForm::kCalendar) {
    la_.take();
    const int32_t hour = la_.take();
    if (la_.peek() != ':' || !la_.attached()) return refuse(kClockAfterDateDot);
    if (!clock(hour)) return false;
    kind_ = ItemKind::kDateClock;
  }
  return true;
}

bool ModernParser::number_item() {
  const Span first = la_.span();
  const int32_t n = la_.take();
  const std::size_t d = digits(first);
  switch (la_.peek()) {
    case ':':
      return clock(n);
    case TOK_MERIDIAN:
      return clock_meridian(n);
    case '/':
      return slash_date(n, d);
    case '.':
      return after_number_dot(n, d);
    case ',':
      // "1,5 hours": a decimal comma, as much of Europe writes it.
      if (la_.attached() && la_.peek2() == TOK_NUMBER && la_.next_attached())
        return decimal_count(n);
      break;
    case TOK_SIGNED_NUMBER:
      if (d >= 4 && la_.attached() && tight(la_.span())) return iso_date(n);
      break;
    case TOK_T:
      if (d == 8) return basic_date(n);
      if (d == 7) return ordinal_date(n / 1000, n % 1000);  // 2024066T153000
      break;
    case TOK_MONTH_NAME:
      // "2026 Dec 25": no day has four digits, so they are the year.
      if (d == 4) return year_first_month_date(n);
      return day_first_date(n);
    case TOK_WEEKDAY: {
      const int32_t w = la_.take();
      return weekday(w, WeekdayMode::kOrdinal, n);
    }
    case TOK_MODERN_WORD: {
      const ModernWord& w = kModernWords[la_.value()];
      if (w.kind == WordKind::kSuffix && la_.attached()) return ordinal_number(n);
      // "12 noon", "12 midnight": the twelve says the same as the word.
      if (n == 12 && d <= 2 && (w.kind == WordKind::kNoon || w.kind == WordKind::kMidnight))
        return word_item(w.kind, w.value);
      if (w.kind == WordKind::kUnit) {
        if (d == 4 && w.value == unit_value(Unit::kWeek) && week_date_follows())
          return week_date(n);
        return relative_from_count(n);
      }
      if (w.kind == WordKind::kWeekdays) return weekday_count(n, false);
      if ((w.kind == WordKind::kPast || w.kind == WordKind::kTo) && d <= 2) return clock_phrase(n);
      break;
    }
    default:
      break;
  }
  return bare_number(n, d, first);
}

bool ModernParser::iso_date(int32_t year) {
  const Span ms = la_.span();
  const int32_t m = -la_.take();
  if (signed_digits(ms) == 3) return ordinal_date(year, m);
  if (signed_digits(ms) == 2 && la_.peek() != TOK_T &&
      !(la_.peek() == TOK_SIGNED_NUMBER && la_.attached())) {
    // "2024-03": a year and its month, which stands for the month's first day.
    if (!begin_date()) return false;
    set_date(year, m, 1);
    return date_done();
  }
  if (la_.peek() != TOK_SIGNED_NUMBER || !la_.attached() || !tight(la_.span()))
    return refuse(kSecondSigned);
  const int32_t day = -la_.take();
  if (!begin_date()) return false;
  set_date(year, m, day);
  return date_done();
}

bool ModernParser::ordinal_date(int64_t year, int32_t day) {
  if (!begin_date()) return false;
  const CivilDate c = civil_from_days(days_from_civil(year, 1, 1) + day - 1);
  if (day < 1 || day > days_in_year(year) || c.year != year) {
    set_past_year_end(year);  // refused by the resolution as no such day
    f_.year_day = day;
  } else {
    set_date(year, c.month, c.day);
  }
  f_.date_form = DateForm::kOrdinal;
  return date_done();
}

bool ModernParser::basic_date(int32_t n) {
  if (!begin_date()) return false;
  set_date(n / 10000, (n / 100) % 100, n % 100);
  return date_done();
}

bool ModernParser::week_date_follows() {
  const Span w = la_.span();
  const bool after_dash = w.begin > 0 && p_.text[w.begin - 1] == '-';
  return (la_.attached() || after_dash) && la_.peek2() == TOK_NUMBER && la_.next_attached();
}

bool ModernParser::week_date(int32_t year) {
  la_.take();  // the W
  const Span ws = la_.span();
  const int32_t digits_value = la_.take();
  int32_t week = digits_value;
  int32_t weekday = 1;
  if (digits(ws) == 3) {
    week = digits_value / 10;
    weekday = digits_value % 10;
  } else if (digits(ws) != 2) {
    return refuse(kWeekAfterW);
  } else if (la_.peek() == TOK_SIGNED_NUMBER && la_.attached() && tight(la_.span()) &&
             signed_digits(la_.span()) == 1) {
    weekday = -la_.take();
  }
  if (!begin_date()) return false;
  if (week < 1 || week > iso_weeks_in_year(year) || weekday < 1 || weekday > 7) {
    set_past_year_end(year);  // refused by the resolution
    f_.date_form = DateForm::kWeek;
    f_.week = week;
    f_.week_day = weekday;
    return date_done();
  }
  const CivilDate c =
      civil_from_days(iso_week1_monday(year) + int64_t{week - 1} * 7 + (weekday - 1));
  set_date(c.year, c.month, c.day);
  return date_done();
}

bool ModernParser::slash_date(int32_t a, std::size_t da) {
  la_.take();
  if (la_.peek() == TOK_MONTH_NAME && la_.attached() && da <= 2) return log_date(a);
  if (la_.peek() != TOK_NUMBER) return refuse(kNumberAfterSlash);
  const int32_t b = la_.take();
  int64_t year = 0;
  bool have_year = false;
  std::size_t dy = 0;
  if (la_.peek() == '/') {
    la_.take();
    if (la_.peek() != TOK_NUMBER) return refuse(kNumberAfterSlash);
    dy = digits(la_.span());
    year = la_.take();
    have_year = true;
  }
  if (!begin_date()) return false;
  if (da == 4) {
    // Year first when four digits lead.
    if (!have_year) {
      set_date(a, b, 0);  // refused: a year and a month are not a date
    } else {
      set_date(a, b, static_cast<int32_t>(year));
    }
    return date_done();
  }
  // Month first unless the flag says otherwise, or unless only the other order makes a
  // date: 25/12/2026 can only be the 25th of December.
  bool day_first = o_.day_first;
  if (a > 12 && b >= 1 && b <= 12) day_first = true;
  if (b > 12 && a >= 1 && a <= 12) day_first = false;
  const int32_t month = day_first ? b : a;
  const int32_t day = day_first ? a : b;
  if (!o_.day_first && a != b && a >= 1 && a <= 12 && b >= 1 && b <= 12)
    warn(Warning::kAmbiguousDate);
  if (have_year)
    set_date(full_year(year, dy), month, day);
  else
    set_month_day(month, day);
  return date_done();
}

bool ModernParser::after_number_dot(int32_t n, std::size_t digits_of_n) {
  la_.take();
  if (la_.peek() != TOK_NUMBER || !la_.attached()) return refuse(kNumberAfterDot);
  const Span fs = la_.span();
  const int32_t second = la_.take();
  if (la_.peek() == '.' && la_.attached()) {
    la_.take();
    if (la_.peek() != TOK_NUMBER) return refuse(kYearAfterDots);
    const std::size_t dy = digits(la_.span());
    const int32_t last = la_.take();
    if (!begin_date()) return false;
    // Day, month and year, as most of Europe writes them (25.12.2026); a year of four digits
    // first is year, month and day, as Hungary, China or Korea write them (2026.12.25), which
    // no day of four digits could be.
    if (digits_of_n == 4 && dy <= 2)
      set_date(n, second, last);
    else
      set_date(full_year(last, dy), second, n);
    return date_done();
  }
  // "9.30am": a clock time written with a dot, as Britain writes it, when am or pm says so.
  if (la_.peek() == TOK_MERIDIAN && digits(fs) == 2) {
    if (!begin_time()) return false;
    f_.hour = n;
    f_.minute = second;
    apply_meridian(la_.take());
    time_done();
    return time_zone_suffix();
  }
  return decimal_rest(n, fs, second);
}

bool ModernParser::decimal_count(int32_t n) {
  la_.take();
  const Span fs = la_.span();
  const int32_t v = la_.take();
  return decimal_rest(n, fs, v);
}

bool ModernParser::decimal_rest(int32_t n, Span fs, int32_t fraction_digits) {
  const std::size_t fd = digits(fs);
  if (fd > 9) return fraction_fault(fs);
  if (la_.peek() == TOK_MODERN_WORD && kModernWords[la_.value()].kind == WordKind::kUnit) {
    const int32_t u = kModernWords[la_.value()].value & 0xff;
    if (static_cast<Unit>(u) < Unit::kHour) return refuse(kUnitAfterDecimal);
    return relative_phrase_from(
        n, static_cast<int64_t>(fraction_digits) * pow10(9 - static_cast<int>(fd)));
  }
  return refuse(kUnitAfterDecimal);
}

bool ModernParser::day_first_date(int32_t day) {
  const int32_t m = la_.take();
  if (!begin_date()) return false;
  set_month_day(m, day);
  year_after_month();
  // "10 Mar 2024": a date as mail dates write it, whose North American zone names have their
  // standard meaning.
  f_.mail_date = f_.year_given;
  f_.month_name_date = true;
  return date_done();
}

void ModernParser::year_after_month() {
  if (la_.peek() == ',' && la_.peek2() == TOK_NUMBER) la_.take();
  const int t = la_.peek();
  if (t == TOK_SIGNED_NUMBER && la_.attached() && tight(la_.span())) {
    // 25-feb-2021: the dash before the year reads as its sign.
    const std::size_t dy = signed_digits(la_.span());
    f_.year = full_year(-la_.take(), dy);
    f_.year_given = true;
    return;
  }
  if (t != TOK_NUMBER) return;
  const std::size_t dy = digits(la_.span());
  if (dy != 4 && dy != 2) return;
  const int t2 = la_.peek2();
  if (t2 == ':' || t2 == TOK_MERIDIAN || t2 == '.') return;
  if (t2 == TOK_MODERN_WORD) {
    const WordKind k = kModernWords[la_.value2()].kind;
    if (k == WordKind::kUnit || k == WordKind::kSuffix) return;
  }
  f_.year = full_year(la_.take(), dy);
  f_.year_given = true;
}

bool ModernParser::month_first_date() {
  const int32_t m = la_.take();
  f_.month_name_date = true;
  if (la_.peek() == TOK_MODERN_WORD && kModernWords[la_.value()].kind == WordKind::kThe) la_.take();
  if (la_.peek() != TOK_NUMBER) return refuse(kDayAfterMonth);
  const Span ds = la_.span();
  if (digits(ds) == 4 && la_.peek2() != ':') {
    // A month and a year: its first day.
    const int32_t year = la_.take();
    if (!begin_date()) return false;
    set_date(year, m, 1);
    return date_done();
  }
  const int32_t day = la_.take();
  if (la_.peek() == TOK_MODERN_WORD && kModernWords[la_.value()].kind == WordKind::kSuffix &&
      la_.attached())
    la_.take();
  if (!begin_date()) return false;
  set_month_day(m, day);
  if (la_.peek() == ',') {
    if (la_.peek2() != TOK_NUMBER) {
      la_.take();
      return refuse(kYearAfterComma);
    }
  }
  year_after_month();
  return date_done();
}

bool ModernParser::ordinal_number(int32_t n) {
  la_.take();  // the suffix
  if (of_follows() && la_.peek2() == TOK_MODERN_WORD) {
    const WordKind k = kModernWords[la_.value2()].kind;
    if (k == WordKind::kNext || k == WordKind::kLast || k == WordKind::kThis ||
        k == WordKind::kThe) {
      // "the 1st of next month"
      la_.take();
      if (!month_spec(DayOfMonth::kDay)) return false;
      f_.day = n;
      return true;
    }
  }
  if (of_follows() && la_.peek2() == TOK_MONTH_NAME) la_.take();
  if (la_.peek() == TOK_MONTH_NAME) return day_first_date(n);
  if (la_.peek() == TOK_WEEKDAY) {
    const int32_t w = la_.take();
    return ordinal_weekday(w, n);
  }
  if (!begin_date()) return false;
  f_.day = n;
  f_.month_given = false;
  return date_done();
}

bool ModernParser::after_the() {
  const int t = la_.peek();
  if (t == TOK_NUMBER) {
    const int32_t n = la_.take();
    if (la_.peek() == TOK_MODERN_WORD && kModernWords[la_.value()].kind == WordKind::kSuffix &&
        la_.attached())
      return ordinal_number(n);
    return refuse(kAfterThe);
  }
  if (t == TOK_MODERN_WORD) {
    const ModernWord& w = kModernWords[la_.value()];
    if (w.kind == WordKind::kOrdinal || w.kind == WordKind::kLast || w.kind == WordKind::kNext ||
        w.kind == WordKind::kThis || w.kind == WordKind::kEnd || w.kind == WordKind::kDayWord)
      return word_item(w.kind, w.value);
    if (w.kind == WordKind::kUnit && w.value == unit_value(Unit::kDay) &&
        la_.peek2() == TOK_MODERN_WORD &&
        (kModernWords[la_.value2()].kind == WordKind::kAfter ||
         kModernWords[la_.value2()].kind == WordKind::kBefore))
      return day_after_before();
  }
  if (t == TOK_WEEKDAY || t == TOK_MONTH_NAME) return item();
  return refuse(kAfterThe);
}

bool ModernParser::bare_number(int32_t n, std::size_t d, Span s) {
  if (f_.have_date && !f_.year_given && f_.month_given && (d == 4 || d == 2)) {
    f_.year = full_year(n, d);
    f_.year_given = true;
    kind_ = ItemKind::kYear;
    return true;
  }
  if (d == 8) {
    if (!begin_date()) return false;
    set_date(n / 10000, (n / 100) % 100, n % 100);
    return date_done();
  }
  if (d == 7) return ordinal_date(n / 1000, n % 1000);  // 2024066, ISO 8601's basic ordinal date
  if ((after_filler_ || part_follows()) && d <= 2) {
    if (!begin_time()) return false;
    f_.hour = n;
    time_done();
    return time_zone_suffix();
  }
  // "3 blah": the word is what is unknown, not the number.
  if (la_.peek() == TOK_WORD && modern_zone(la_.span()) == nullptr &&
      !abbreviation_in_use(la_.span(), nullptr))
    return refuse(kUnitAfterCount);
  Fault f;
  f.kind = FaultKind::kBareNumber;
  f.at = s;
  fail(p_, f);
  return false;
}

}  // namespace morva::detail
