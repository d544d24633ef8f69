// SPDX-License-Identifier: MIT
// The grammar of the modern reading: the standard formats (ISO 8601 and RFC 3339 dates, week
// and ordinal dates, times with fractions and offsets, RFC 5322 mail dates, epoch seconds) and
// the words people type (relative phrases with "in", "ago", "from now"; next, last and this;
// day words; calendar phrases; dates with ordinal suffixes), read into ModernFields. It runs on
// the machinery that the compatible grammar uses, on the same scanner in its modern mode; each
// place where a rule can fail names what it would have taken there.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "civil/civil.h"
#include "grammar/grammar_base.h"
#include "grammar/parse.h"
#include "modern/modern_grammar.h"
#include "modern/modern_words.h"
#include "text/modern_vocabulary.h"
#include "zone/zone_registry.h"

namespace morva::detail {

namespace {

constexpr uint32_t kStarts = kExpectNumber | kExpectSignedNumber | kExpectUnit | kExpectZone |
                             kExpectWeekday | kExpectMonthName | kExpectEnd;

// What each failing rule would have taken. At the start of an item:
constexpr Expectation kNothingBegins{kStarts, ExpectForm::kItemStart, nullptr, "", true, nullptr};
constexpr Expectation kMeridianAlone{kStarts, ExpectForm::kItemStart,
                                     nullptr, ": am or pm must follow a clock time",
                                     false,   nullptr};
constexpr Expectation kDstAlone{kStarts, ExpectForm::kItemStart,
                                "'dst'", " does not follow a standard-time zone name",
                                false,   nullptr};
constexpr Expectation kSeparatorAlone{
    kStarts, ExpectForm::kItemStart,
    nullptr, ": 'T' stands only between a date and a clock time, as in 2024-03-10T14:22:01",
    false,   nullptr};
constexpr Expectation kWordAlone{kStarts, ExpectForm::kItemStart,
                                 nullptr, ": the word does not begin a date, a time or a count",
                                 false,   nullptr};
constexpr Expectation kUnknown{kStarts, ExpectForm::kItemStart, nullptr, "", false, nullptr};
constexpr Expectation kCommentOpen{kStarts,       ExpectForm::kItemStart,
                                   "the comment", " is never closed: ')' must end it",
                                   false,         nullptr};
constexpr Expectation kEmptyText{
    kStarts,
    ExpectForm::kItemStart,
    "nothing to read",
    ": the text holds no date, time or phrase (the current instant is 'now', its day 'today')",
    false,
    nullptr};
constexpr Expectation kBadOffset{
    kExpectNumber, ExpectForm::kItemStart,
    nullptr,       ": an offset is written +05:30, +0530 or +05, and is at most 24 hours",
    false,         nullptr};
// Inside an item:
constexpr Expectation kNumberAfterDot{kExpectNumber, ExpectForm::kInsideItem,
                                      nullptr,       "'.' must be followed by digits",
                                      false,         nullptr};
constexpr Expectation kYearAfterDots{
    kExpectNumber, ExpectForm::kInsideItem,
    nullptr,       "a date written with dots is day, month and year, as in 25.12.2026",
    false,         nullptr};
constexpr Expectation kUnitAfterCount{
    kExpectUnit, ExpectForm::kInsideItem,
    nullptr,     "a count must be followed by a unit such as 'days' or 'hours'",
    false,       nullptr};
constexpr Expectation kUnitAfterDecimal{
    kExpectUnit, ExpectForm::kInsideItem,
    nullptr,     "a count with a fraction is written in hours, minutes or seconds, as in 1.5 hours",
    false,       nullptr};
constexpr Expectation kSecondSigned{
    kExpectSignedNumber,
    ExpectForm::kInsideItem,
    nullptr,
    "a year and a signed number begin a date such as 2024-03-10, which needs a day",
    false,
    nullptr};
constexpr Expectation kDayAfterMonth{
    kExpectNumber, ExpectForm::kInsideItem,
    nullptr,       "a month name must be followed by a day or a year",
    false,         nullptr};
constexpr Expectation kTimeAfterT{kExpectNumber, ExpectForm::kInsideItem,
                                  nullptr,       "'T' must be followed by a clock time",
                                  false,         nullptr};
constexpr Expectation kClockAfterDateDot{kExpectColon,
                                         ExpectForm::kInsideItem,
                                         nullptr,
                                         "a date and '.' must be followed by a clock time such "
                                         "as 10:30",
                                         false,
                                         nullptr};
constexpr Expectation kDigitsAfterAt{kExpectNumber | kExpectSignedNumber,
                                     ExpectForm::kInsideItem,
                                     nullptr,
                                     "'@' must be followed by seconds since the epoch",
                                     false,
                                     nullptr};
constexpr Expectation kWeekAfterW{kExpectNumber, ExpectForm::kInsideItem,
                                  nullptr,       "a week date is written 2024-W10-7 or 2024W107",
                                  false,         nullptr};
constexpr Expectation kAfterNextLast{
    kExpectWeekday | kExpectUnit,
    ExpectForm::kInsideItem,
    nullptr,
    "'next', 'last' and 'this' must be followed by a weekday or a unit such as 'week'",
    false,
    nullptr};
constexpr Expectation kAfterOrdinal{
    kExpectWeekday | kExpectUnit,
    ExpectForm::kInsideItem,
    nullptr,
    "an ordinal must be followed by a weekday, or 'day of' and a month",
    false,
    nullptr};
constexpr Expectation kOfAfterDay{kExpectUnit, ExpectForm::kInsideItem,
                                  nullptr,     "'day' must be followed by 'of' and a month",
                                  false,       nullptr};
constexpr Expectation kMonthAfterOf{
    kExpectMonthName | kExpectUnit,
    ExpectForm::kInsideItem,
    nullptr,
    "'of' must be followed by a month: 'next month', 'this month' or a month name",
    false,
    nullptr};
constexpr Expectation kOfAfterEnd{kExpectUnit, ExpectForm::kInsideItem,
                                  nullptr,     "'end' must be followed by 'of' and a month",
                                  false,       nullptr};
constexpr Expectation kNowAfterFrom{
    kExpectUnit, ExpectForm::kInsideItem,
    nullptr,     "'from' must be followed by 'now' or a day such as 'today'",
    false,       nullptr};
constexpr Expectation kDayWordAfter{
    kExpectUnit,
    ExpectForm::kInsideItem,
    nullptr,
    "'day after' and 'day before' must be followed by 'today', 'tomorrow' or 'yesterday'",
    false,
    nullptr};
constexpr Expectation kAfterFiller{kExpectNumber | kExpectWeekday | kExpectMonthName,
                                   ExpectForm::kInsideItem,
                                   nullptr,
                                   "'at' and 'on' must be followed by a time or a date",
                                   false,
                                   nullptr};
constexpr Expectation kHalfArticle{kExpectUnit, ExpectForm::kInsideItem,
                                   nullptr,     "'half' must be followed by 'a' or 'an' and a unit",
                                   false,       nullptr};
constexpr Expectation kOfAfterCouple{kExpectUnit, ExpectForm::kInsideItem,
                                     nullptr,     "'a couple' must be followed by 'of' and a unit",
                                     false,       nullptr};
constexpr Expectation kAfterThe{
    kExpectNumber, ExpectForm::kInsideItem,
    nullptr,       "'the' must be followed by a day such as 1st, or 'first day of'",
    false,         nullptr};
constexpr Expectation kMinutesAttached{
    kExpectUnit, ExpectForm::kInsideItem,
    nullptr,     "'m' is minutes only right after a number, as in 5m; write 'min' or 'minutes'",
    false,       nullptr};
constexpr Expectation kOffsetMinutes{kExpectNumber, ExpectForm::kInsideItem,
                                     nullptr,       "an offset is written +05:30, +0530 or +05",
                                     false,         nullptr};

// Epoch seconds are read up to this; beyond it (thirty million years) no text can mean an
// instant of the range, and the sums of the resolution stay far from the limits of 64 bits.
constexpr int64_t kEpochDigitsLimit = 1000000000000000;
// The largest sum of months, days, seconds or nanoseconds that relative items may give.
constexpr int64_t kSumLimit = 1000000000000000;

int32_t pow10(int n) {
  int32_t v = 1;
  for (int i = 0; i < n; ++i) v *= 10;
  return v;
}

// A two-digit year as POSIX's %y reads it: 69..99 are 1969..1999, 00..68 are 2000..2068.
int64_t full_year(int64_t y, std::size_t digits) {
  if (digits != 2) return y;
  return y >= 69 ? 1900 + y : 2000 + y;
}

class ModernParser : GrammarBase<ModernWords> {
 public:
  ModernParser(Parse& p, const ModernOptions& o, ModernFields* f)
      : GrammarBase<ModernWords>(p), o_(o), f_(*f) {}

  int run() {
    // Whether an item other than a filler has been read.
    bool any = false;
    for (;;) {
      const int t = la_.peek();
      if (t == TOK_END) {
        // A comment never closed ends the text with the comment's '(' as the token; a text
        // with nothing but blanks and comments names no instant, and "now" or "today" say
        // what a caller may have meant by it.
        if (la_.span().valid()) return refuse(kCommentOpen) ? 0 : 1;
        if (!any) return refuse(kEmptyText) ? 0 : 1;
        // "tomorrow at": the filler promises a time or a date that never comes.
        if (filler_) return refuse(kAfterFiller) ? 0 : 1;
        return 0;
      }
      if (t == TOK_NUMBER_OVERFLOW) return 1;  // the scanner recorded the fault
      begin_item();
      after_filler_ = filler_;
      filler_ = false;
      if (!item()) return 1;
      if (p_.fault.kind != FaultKind::kNone) return 1;
      end_item_events(item_span());
      if (kind_ != ItemKind::kFiller) any = true;
    }
  }

 private:
  // ---- Items ---------------------------------------------------------------------------

  bool item() {
    const int t = la_.peek();
    const int32_t v = la_.value();
    if (t == TOK_HIGH_BYTE || (t > 0 && t < 0x20) || t == 0x7f) return bad_byte();
    if (t == TOK_WORD || t == TOK_MODERN_WORD || t == TOK_ZONE) {
      const Span s = la_.span();
      // A word that runs into a byte outside the language ("café") is that byte's fault.
      const auto after = static_cast<unsigned char>(p_.byte_at(s.end));
      if (after >= 0x80 || (after > 0 && after < 0x20 && !p_.chars.is_space(after)) ||
          after == 0x7f) {
        Fault f;
        f.kind = FaultKind::kBadByte;
        f.at = {s.end, s.end + 1};
        fail(p_, f);
        return false;
      }
      // A letter alone is a military zone (RFC 5322 calls them unreliable), unless it is "a"
      // before a unit ("a day ago").
      if (s.end - s.begin == 1 && p_.text[s.begin] != 'z' && p_.text[s.begin] != 'Z' &&
          !(t == TOK_MODERN_WORD && kModernWords[v].kind == WordKind::kArticle &&
            la_.peek2() == TOK_MODERN_WORD &&
            (kModernWords[la_.value2()].kind == WordKind::kUnit ||
             kModernWords[la_.value2()].kind == WordKind::kCouple)))
        return zone_letter(s);
    }
    switch (t) {
      case ',':
        la_.take();
        kind_ = ItemKind::kFiller;
        return true;
      case '@':
        return epoch();
      case TOK_NUMBER:
        return number_item();
      case TOK_SIGNED_NUMBER:
        return signed_item();
      case TOK_MONTH_NAME:
        return month_first_date();
      case TOK_WEEKDAY:
        la_.take();
        return weekday(v, WeekdayMode::kThis, 1);
      case TOK_ZONE:
      case TOK_DST_ZONE:
      case TOK_ZONE_NAME:
        return zone_item();
      case TOK_MERIDIAN:
        return refuse(kMeridianAlone);
      case TOK_DST:
        return refuse(kDstAlone);
      case TOK_T:
        return refuse(kSeparatorAlone);
      case TOK_WORD:
        // An abbreviation of today's table ("AEST") or of the zone in use ("WITA" in
        // Asia/Makassar) that the compatible table lacks.
        if (modern_zone(la_.span()) != nullptr || abbreviation_in_use(la_.span(), nullptr))
          return zone_item();
        return refuse(kUnknown);
      case TOK_MODERN_WORD:
        return word_item(kModernWords[v].kind, kModernWords[v].value);
      default:
        return refuse(kNothingBegins);
    }
  }

  bool zone_letter(Span s) {
    Fault f;
    f.kind = FaultKind::kZoneLetter;
    f.at = s;
    fail(p_, f);
    return false;
  }

  // "the day after tomorrow", "the day before yesterday": a day word moved one day further.
  bool day_after_before() {
    la_.take();  // day
    const int32_t step = kModernWords[la_.take()].value;
    if (la_.peek() != TOK_MODERN_WORD || kModernWords[la_.value()].kind != WordKind::kDayWord)
      return refuse(kDayWordAfter);
    const int32_t day = kModernWords[la_.take()].value;
    if (f_.day_word_given) return too_many(ItemKind::kDate, f_.day_span);
    if (f_.have_date) return too_many(ItemKind::kDate, f_.date_span);
    f_.day_word_given = true;
    f_.day_word = true;
    f_.day_offset += day + step;
    f_.day_span = item_span();
    kind_ = ItemKind::kDayWord;
    return true;
  }

  bool bad_byte() {
    Fault f;
    f.kind = FaultKind::kBadByte;
    f.at = la_.span();
    fail(p_, f);
    return false;
  }

  bool word_item(WordKind k, int32_t value) {
    // "second" before a weekday is the ordinal, not the unit: "second friday".
    if (k == WordKind::kUnit && value == unit_value(Unit::kSecond) && la_.peek2() == TOK_WEEKDAY &&
        la_.span().end - la_.span().begin == 6) {
      la_.take();
      const int32_t w = la_.take();
      return ordinal_weekday(w, 2);
    }
    if (k == WordKind::kUnit && value == unit_value(Unit::kDay) && la_.peek2() == TOK_MODERN_WORD &&
        (kModernWords[la_.value2()].kind == WordKind::kAfter ||
         kModernWords[la_.value2()].kind == WordKind::kBefore))
      return day_after_before();
    switch (k) {
      case WordKind::kUnit:
      case WordKind::kNumberWord:
      case WordKind::kArticle:
      case WordKind::kCouple:
      case WordKind::kHalf:
      case WordKind::kIn:
        return relative_phrase();
      case WordKind::kOrdinal:
        la_.take();
        return after_ordinal(value);
      case WordKind::kDayWord:
        if (f_.day_word_given) return too_many(ItemKind::kDate, f_.day_span);
        if (f_.have_date) return too_many(ItemKind::kDate, f_.date_span);
        la_.take();
        f_.day_word_given = true;
        f_.day_word = true;
        f_.day_offset += value;
        f_.day_span = item_span();
        kind_ = ItemKind::kDayWord;
        return true;
      case WordKind::kNow:
        la_.take();
        f_.now_word = true;
        kind_ = ItemKind::kDayWord;
        return true;
      case WordKind::kNoon:
      case WordKind::kMidnight: {
        la_.take();
        if (!begin_time()) return false;
        f_.hour = k == WordKind::kNoon ? 12 : 0;
        if (k == WordKind::kMidnight) f_.day_word = true;
        time_done();
        kind_ = ItemKind::kClock;
        return true;
      }
      case WordKind::kNext:
      case WordKind::kLast:
      case WordKind::kThis:
        la_.take();
        return after_next_last(k);
      case WordKind::kFiller:
        la_.take();
        filler_ = true;
        kind_ = ItemKind::kFiller;
        return true;
      case WordKind::kThe:
        la_.take();
        return after_the();
      case WordKind::kEnd:
        la_.take();
        return end_of();
      default:
        return refuse(kWordAlone);
    }
  }

  // ---- Dates -----------------------------------------------------------------------------

  static std::size_t digits(Span s) { return s.end - s.begin; }
  // Whether a signed number has no blank between its sign and its digits.
  bool tight(Span s) const { return signed_digits(s) + 1 == s.end - s.begin; }
  // The digits of a signed number, which blanks may part from its sign ("- 1 day").
  std::size_t signed_digits(Span s) const {
    std::size_t n = 0;
    while (n < s.end - s.begin && is_digit(p_.text[s.end - 1 - n])) ++n;
    return n;
  }

  bool begin_date() {
    if (f_.have_date) return too_many(ItemKind::kDate, f_.date_span);
    if (f_.day_word_given) return too_many(ItemKind::kDate, f_.day_span);
    f_.have_date = true;
    f_.date_span = {item_begin_, item_begin_};
    return true;
  }

  void set_date(int64_t y, int32_t m, int32_t d) {
    f_.year = y;
    f_.month = m;
    f_.day = d;
    f_.year_given = true;
    f_.month_given = true;
  }

  // A date without a year: the year comes from "now", unless a bare number gives it later.
  void set_month_day(int32_t m, int32_t d) {
    f_.month = m;
    f_.day = d;
    f_.month_given = true;
  }

  bool date_done() {
    f_.date_span.end = la_.last_end_offset();
    kind_ = ItemKind::kDate;
    // A date and a clock time joined by 'T' (or a blank, which starts a new item).
    if (la_.peek() == TOK_T) {
      la_.take();
      if (la_.peek() != TOK_NUMBER) return refuse(kTimeAfterT);
      if (!time_after_t()) return false;
      kind_ = ItemKind::kDateClock;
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

  bool number_item() {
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
        break;
      case TOK_MONTH_NAME:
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
        break;
      }
      default:
        break;
    }
    return bare_number(n, d, first);
  }

  // 2024-03-10, 2024-070
  bool iso_date(int32_t year) {
    const Span ms = la_.span();
    const int32_t m = -la_.take();
    if (signed_digits(ms) == 3) {
      // An ordinal date: the day of the year.
      if (!begin_date()) return false;
      const int64_t days = days_from_civil(year, 1, 1) + m - 1;
      const CivilDate c = civil_from_days(days);
      if (m < 1 || m > (is_leap_year(year) ? 366 : 365) || c.year != year) {
        set_date(year, 0, m);  // refused by the resolution as no such day
      } else {
        set_date(year, c.month, c.day);
      }
      f_.date_form = DateForm::kOrdinal;
      return date_done();
    }
    if (la_.peek() != TOK_SIGNED_NUMBER || !la_.attached() || !tight(la_.span()))
      return refuse(kSecondSigned);
    const int32_t day = -la_.take();
    if (!begin_date()) return false;
    set_date(year, m, day);
    return date_done();
  }

  // 20240310, before a 'T'.
  bool basic_date(int32_t n) {
    if (!begin_date()) return false;
    set_date(n / 10000, (n / 100) % 100, n % 100);
    return date_done();
  }

  // Whether "W10", "W10-7" or "W107" follows a four-digit year: the 'w' read as a unit stands
  // right after the year or after a dash, and digits follow it at once.
  bool week_date_follows() {
    const Span w = la_.span();
    const bool after_dash = w.begin > 0 && p_.text[w.begin - 1] == '-';
    return (la_.attached() || after_dash) && la_.peek2() == TOK_NUMBER && la_.next_attached();
  }

  // 2024-W10-7, 2024-W10, 2024W107
  bool week_date(int32_t year) {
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
    // Week 1 is the week with the year's first Thursday; weeks begin on Monday.
    const int64_t jan4 = days_from_civil(year, 1, 4);
    const int64_t jan4_weekday = floor_mod(jan4 + 3, 7);  // 0 = Monday
    const int64_t monday1 = jan4 - jan4_weekday;
    const int64_t weeks_in_year = [&] {
      const int64_t dec28 = days_from_civil(year, 12, 28);
      return (dec28 - monday1) / 7 + 1;
    }();
    if (week < 1 || week > weeks_in_year || weekday < 1 || weekday > 7) {
      set_date(year, 0, 0);  // refused by the resolution
      f_.date_form = DateForm::kWeek;
      f_.week = week;
      f_.week_day = weekday;
      return date_done();
    }
    const CivilDate c = civil_from_days(monday1 + int64_t{week - 1} * 7 + (weekday - 1));
    set_date(c.year, c.month, c.day);
    return date_done();
  }

  // 3/10/2024 (or 10/3/2024 with the day first), 3/10, 2026/12/25
  bool slash_date(int32_t a, std::size_t da) {
    la_.take();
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
    if (!o_.day_first && a != b && a >= 1 && a <= 12 && b >= 1 && b <= 12) warn(kWarnAmbiguousDate);
    if (have_year)
      set_date(full_year(year, dy), month, day);
    else
      set_month_day(month, day);
    return date_done();
  }

  // After "N.": a date written with dots (25.12.2026) or a count with a fraction (1.5 hours).
  bool after_number_dot(int32_t n, std::size_t /*digits*/) {
    la_.take();
    if (la_.peek() != TOK_NUMBER || !la_.attached()) return refuse(kNumberAfterDot);
    const Span fs = la_.span();
    const int32_t second = la_.take();
    if (la_.peek() == '.' && la_.attached()) {
      la_.take();
      if (la_.peek() != TOK_NUMBER) return refuse(kYearAfterDots);
      const std::size_t dy = digits(la_.span());
      const int32_t year = la_.take();
      if (!begin_date()) return false;
      set_date(full_year(year, dy), second, n);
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

  // "1,5 hours", at the comma.
  bool decimal_count(int32_t n) {
    la_.take();
    const Span fs = la_.span();
    const int32_t v = la_.take();
    return decimal_rest(n, fs, v);
  }

  // A decimal count, after its fraction: hours and smaller only.
  bool decimal_rest(int32_t n, Span fs, int32_t fraction_digits) {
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

  // 25 December 2026, 10 Mar 2024, 25-feb-2021
  bool day_first_date(int32_t day) {
    const int32_t m = la_.take();
    if (!begin_date()) return false;
    set_month_day(m, day);
    year_after_month();
    return date_done();
  }

  // A year after "Month day" or "day Month": four digits, or two (RFC 5322's obsolete form),
  // unless the number is a clock time.
  void year_after_month() {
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

  // December 25, Dec 25th, 2026; December 2026 (its first day)
  bool month_first_date() {
    const int32_t m = la_.take();
    if (la_.peek() == TOK_MODERN_WORD && kModernWords[la_.value()].kind == WordKind::kThe)
      la_.take();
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

  // "25th" and what follows it: a month ("25th of December", "25th December"), a weekday
  // ("2nd friday"), or nothing (the day of the current month).
  bool ordinal_number(int32_t n) {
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

  // "the 1st", "the 25th of December", "the first day of next month"
  bool after_the() {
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

  // A bare number: the year of a date given without one, a date of eight digits, the hour
  // after "at", or nothing that the modern reading takes.
  bool bare_number(int32_t n, std::size_t d, Span s) {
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
    if (after_filler_ && d <= 2) {
      if (!begin_time()) return false;
      f_.hour = n;
      return time_zone_suffix();
    }
    Fault f;
    f.kind = FaultKind::kBareNumber;
    f.at = s;
    fail(p_, f);
    return false;
  }

  // ---- Clock times -----------------------------------------------------------------------

  bool begin_time() {
    if (f_.have_time) return too_many(ItemKind::kClock, f_.time_span);
    f_.have_time = true;
    f_.time_span = {item_begin_, item_begin_};
    f_.hour = f_.minute = f_.second = f_.nanos = 0;
    kind_ = ItemKind::kClock;
    return true;
  }

  bool time_done() {
    f_.time_span.end = la_.last_end_offset();
    return true;
  }

  // 10am, 10 pm
  bool clock_meridian(int32_t hour) {
    if (!begin_time()) return false;
    f_.hour = hour;
    apply_meridian(la_.take());
    time_done();
    return time_zone_suffix();
  }

  // 12 am is midnight, 12 pm noon; an hour outside 1..12 is kept for the resolution to refuse.
  void apply_meridian(int32_t meridian) {
    if (f_.hour < 1 || f_.hour > 12) {
      f_.meridian = meridian;  // kept for the resolution to refuse and name
      return;
    }
    f_.hour = (f_.hour == 12 ? 0 : f_.hour) + (meridian == MERIDIAN_PM ? 12 : 0);
  }

  // 14:22, 14:22:01, 14:22:01.123456789, 2:30pm, each perhaps with an offset or a zone.
  bool clock(int32_t hour) {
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
    }
    if (la_.peek() == TOK_MERIDIAN) apply_meridian(la_.take());
    if (hour == 24 && f_.minute == 0 && f_.second == 0 && f_.nanos == 0) {
      f_.end_of_day = true;
      f_.hour = 0;
    }
    time_done();
    return time_zone_suffix();
  }

  // ".123" or ",5" after the seconds: one to nine digits, kept to the nanosecond.
  bool fraction() {
    const int t = la_.peek();
    if ((t != '.' && t != ',') || !la_.attached()) return true;
    if (la_.peek2() != TOK_NUMBER || !la_.next_attached()) return true;
    la_.take();
    const Span fs = la_.span();
    const int32_t v = la_.take();
    const std::size_t fd = digits(fs);
    if (fd > 9) return fraction_fault(fs);
    f_.nanos = v * pow10(9 - static_cast<int>(fd));
    return true;
  }

  bool fraction_fault(Span s) {
    Fault f;
    f.kind = FaultKind::kFractionDigits;
    f.at = s;
    fail(p_, f);
    return false;
  }

  // After 'T': 14:22:01, or the basic forms 142201, 1422, 14, each with a fraction and an
  // offset.
  bool time_after_t() {
    const Span s = la_.span();
    const std::size_t d = digits(s);
    const int32_t n = la_.take();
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
    if (!fraction()) return false;
    if (f_.hour == 24 && f_.minute == 0 && f_.second == 0 && f_.nanos == 0) {
      f_.end_of_day = true;
      f_.hour = 0;
    }
    time_done();
    return time_zone_suffix();
  }

  // What may follow a clock time at once: Z, an offset (+05:30, +0530, +05, -00:30), a zone
  // abbreviation or name. A signed number followed by a unit is a relative item instead
  // ("10:30 +1 day").
  bool time_zone_suffix() {
    const int t = la_.peek();
    if (t == TOK_SIGNED_NUMBER) {
      const int t2 = la_.peek2();
      if (t2 == TOK_MODERN_WORD && kModernWords[la_.value2()].kind == WordKind::kUnit) return true;
      return offset();
    }
    return true;
  }

  // The offset that the text from s to the last token taken does not make.
  bool bad_offset(Span s) {
    Fault f;
    f.kind = FaultKind::kSyntax;
    f.token = TOK_SIGNED_NUMBER;
    f.at = {s.begin, la_.last_end_offset()};
    f.expected = &kBadOffset;
    fail(p_, f);
    return false;
  }

  bool offset() {
    const Span s = la_.span();
    const bool negative = p_.text[s.begin] == '-';
    const std::size_t d = signed_digits(s);
    const int32_t v = la_.take();
    const int32_t a = v < 0 ? -v : v;
    int64_t seconds = 0;
    if (d == 4) {
      seconds = (a / 100) * 3600 + (a % 100) * 60;
      if (a % 100 > 59) return bad_offset(s);
    } else if (d <= 2) {
      seconds = int64_t{a} * 3600;
      if (la_.peek() == ':' && la_.attached()) {
        la_.take();
        if (la_.peek() != TOK_NUMBER || digits(la_.span()) != 2 || !la_.attached())
          return refuse(kOffsetMinutes);
        const int32_t mm = la_.take();
        if (mm > 59) return bad_offset(s);
        seconds += int64_t{mm} * 60;
        // "-00:10:09": the seconds of a local mean time, as morva_format writes them.
        if (la_.peek() == ':' && la_.attached() && la_.peek2() == TOK_NUMBER &&
            la_.next_attached() && digits(la_.span2()) == 2) {
          la_.take();
          const int32_t ss = la_.take();
          if (ss > 59) return bad_offset(s);
          seconds += ss;
        }
      }
    } else {
      return bad_offset(s);
    }
    if (seconds > int64_t{24} * 3600) return bad_offset(s);
    if (!begin_zone()) return false;
    f_.zone_kind = ZoneGiven::kOffset;
    f_.zone_offset = static_cast<int32_t>(negative ? -seconds : seconds);
    f_.zone_span = {s.begin, la_.last_end_offset()};
    return true;
  }

  // ---- Zones -----------------------------------------------------------------------------

  bool begin_zone() {
    if (f_.zone_kind != ZoneGiven::kNone) return too_many(ItemKind::kZone, f_.zone_span);
    f_.zone_span = la_.last_span();
    return true;
  }

  bool zone_item() {
    const int t = la_.peek();
    const Span s = la_.span();
    const int32_t v = la_.value();
    if (t == TOK_ZONE_NAME) {
      la_.take();
      const Zone* z = named_zone(p_.text + s.begin, s.end - s.begin);
      if (z == nullptr) {
        Fault f;
        f.kind = FaultKind::kUnknownZone;
        f.at = s;
        fail(p_, f);
        return false;
      }
      if (!begin_zone()) return false;
      f_.zone_kind = ZoneGiven::kNamed;
      f_.zone = z;
      kind_ = ItemKind::kZone;
      return true;
    }
    la_.take();
    if (s.end - s.begin == 1) {
      // One-letter zones are unreliable (RFC 5322): only Z, UTC, is read, and it means UTC
      // whatever zone the text is read in, so no zone is asked about it.
      if (p_.text[s.begin] != 'z' && p_.text[s.begin] != 'Z') return zone_letter(s);
      if (!begin_zone()) return false;
      f_.zone_kind = ZoneGiven::kOffset;
      f_.zone_offset = 0;
      f_.zone_span = s;
      kind_ = ItemKind::kZone;
      return true;
    }
    bool dst = t == TOK_DST_ZONE;
    const bool dst_word = t == TOK_ZONE && la_.accept(TOK_DST);
    if (!begin_zone()) return false;
    f_.zone_kind = ZoneGiven::kOffset;
    // Today's meaning of the abbreviation, else the compatible table's: its standard offset
    // in minutes west, a daylight name an hour ahead of it.
    // (A word outside that table carries no value: one of the others names it.)
    int32_t offset = t == TOK_WORD ? 0 : -v * 60 + (dst ? 3600 : 0);
    if (const ModernZone* known = modern_zone(s)) offset = known->offset;
    if (dst_word) offset += 3600;
    // Read first against the zone in use: IST in Asia/Kolkata is +05:30, in Europe/Dublin
    // +01:00.
    int32_t in_zone = 0;
    if (abbreviation_in_use(s, &in_zone)) {
      offset = in_zone;
    } else if (is_ambiguous(s)) {
      warn(kWarnAmbiguousZone);
    }
    f_.zone_offset = offset;
    f_.zone_span = {s.begin, la_.last_end_offset()};
    kind_ = ItemKind::kZone;
    return true;
  }

  bool abbreviation_in_use(Span s, int32_t* offset) {
    int32_t ignored = 0;
    return o_.zone != nullptr &&
           zone_abbreviation_offset(*o_.zone, p_.text + s.begin, s.end - s.begin, o_.now_seconds,
                                    offset != nullptr ? offset : &ignored);
  }

  const ModernZone* modern_zone(Span s) {
    const std::size_t n = s.end - s.begin;
    for (const ModernZone& z : kModernZones) {
      if (std::strlen(z.name) != n) continue;
      bool same = true;
      for (std::size_t i = 0; i < n && same; ++i) {
        char c = p_.text[s.begin + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        same = c == z.name[i];
      }
      if (same) return &z;
    }
    return nullptr;
  }

  bool is_ambiguous(Span s) {
    const std::size_t n = s.end - s.begin;
    for (const char* a : kAmbiguousAbbreviations) {
      if (std::strlen(a) != n) continue;
      bool same = true;
      for (std::size_t i = 0; i < n && same; ++i) {
        char c = p_.text[s.begin + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        same = c == a[i];
      }
      if (same) return true;
    }
    return false;
  }

  // ---- Weekdays --------------------------------------------------------------------------

  bool weekday(int32_t w, WeekdayMode mode, int32_t ordinal) {
    if (f_.have_weekday) return too_many(ItemKind::kWeekday, f_.weekday_span);
    f_.have_weekday = true;
    f_.weekday = w;
    f_.weekday_mode = mode;
    f_.weekday_ordinal = ordinal;
    // The weekday's span is its words; a comma after it ("Sun, 10 Mar") belongs to the item
    // but names nothing.
    f_.weekday_span = item_span();
    la_.accept(',');
    kind_ = ItemKind::kWeekday;
    return true;
  }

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
  static bool add_unit(Sums* s, Unit u, int64_t count, int64_t nanos_fraction) {
    add_unit_unchecked(s, u, count, nanos_fraction);
    for (const int64_t v : {s->months, s->days, s->seconds, s->nanos})
      if (v > kSumLimit || v < -kSumLimit) return false;
    return true;
  }

  static void add_unit_unchecked(Sums* s, Unit u, int64_t count, int64_t nanos_fraction) {
    switch (u) {
      case Unit::kYear:
        s->months += count * 12;
        return;
      case Unit::kMonth:
        s->months += count;
        return;
      case Unit::kFortnight:
        s->days += count * 14;
        return;
      case Unit::kWeek:
        s->days += count * 7;
        return;
      case Unit::kDay:
        s->days += count;
        return;
      case Unit::kHour:
        s->seconds += count * 3600 + nanos_fraction * 3600 / 1000000000;
        s->nanos += nanos_fraction * 3600 % 1000000000;
        return;
      case Unit::kMinute:
        s->seconds += count * 60 + nanos_fraction * 60 / 1000000000;
        s->nanos += nanos_fraction * 60 % 1000000000;
        return;
      case Unit::kSecond:
        s->seconds += count;
        s->nanos += nanos_fraction;
        return;
    }
  }

  // A phrase whose sums leave every date of the range.
  bool sums_fault() {
    Fault f;
    f.kind = FaultKind::kYearRange;
    f.at = item_span();
    f.count = 1;
    f.item_kind = ItemKind::kRelative;
    fail(p_, f);
    return false;
  }

  // A unit word after a count (or alone, for the first term of a phrase).
  bool take_unit(Unit* u, bool after_count) {
    if (la_.peek() != TOK_MODERN_WORD) return false;
    const ModernWord& w = kModernWords[la_.value()];
    if (w.kind != WordKind::kUnit) return false;
    if ((w.value & kAttachedOnly) != 0 && !(after_count && la_.attached()))
      return refuse(kMinutesAttached);
    *u = static_cast<Unit>(w.value & 0xff);
    la_.take();
    return true;
  }

  // A count: digits (perhaps signed, perhaps with a fraction), a number word, "a", "an",
  // "a couple of". *have is false when none stands here.
  bool take_count(int64_t* count, int64_t* nanos, bool* have) {
    *have = false;
    *nanos = 0;
    const int t = la_.peek();
    if (t == TOK_NUMBER || t == TOK_SIGNED_NUMBER) {
      *count = la_.take();
      *have = true;
      if ((la_.peek() == '.' || la_.peek() == ',') && la_.attached() && la_.peek2() == TOK_NUMBER &&
          la_.next_attached()) {
        la_.take();
        const Span fs = la_.span();
        const int32_t v = la_.take();
        if (digits(fs) > 9) return fraction_fault(fs);
        *nanos = int64_t{v} * pow10(9 - static_cast<int>(digits(fs)));
        if (*count < 0) *nanos = -*nanos;
      }
      return true;
    }
    if (t != TOK_MODERN_WORD) return true;
    const ModernWord& w = kModernWords[la_.value()];
    if (w.kind == WordKind::kNumberWord) {
      la_.take();
      *count = w.value;
      *have = true;
    } else if (w.kind == WordKind::kArticle) {
      la_.take();
      *count = 1;
      *have = true;
      if (la_.peek() == TOK_MODERN_WORD && kModernWords[la_.value()].kind == WordKind::kCouple)
        return couple_of(count);
    } else if (w.kind == WordKind::kCouple) {
      *have = true;
      return couple_of(count);
    } else if (w.kind == WordKind::kHalf) {
      // "half an hour", "half a minute": the unit must then be an hour or smaller.
      la_.take();
      if (la_.peek() != TOK_MODERN_WORD || kModernWords[la_.value()].kind != WordKind::kArticle)
        return refuse(kHalfArticle);
      la_.take();
      *count = 0;
      *nanos = 500000000;
      *have = true;
    }
    return true;
  }

  bool couple_of(int64_t* count) {
    la_.take();  // couple
    if (la_.peek() != TOK_MODERN_WORD || kModernWords[la_.value()].kind != WordKind::kOf)
      return refuse(kOfAfterCouple);
    la_.take();
    *count = 2;
    return true;
  }

  // term = count unit | unit (the first term of a phrase only: "week" is one week)
  bool term(Sums* s, bool lone_unit_allowed) {
    int64_t count = 1;
    int64_t nanos = 0;
    bool have = false;
    if (!take_count(&count, &nanos, &have)) return false;
    Unit u{};
    if (!take_unit(&u, have)) {
      if (p_.fault.kind != FaultKind::kNone) return false;
      return refuse(kUnitAfterCount);
    }
    if (!have && !lone_unit_allowed) return refuse(kUnitAfterCount);
    if (nanos != 0 && is_calendar_unit(u)) return refuse(kUnitAfterDecimal);
    return add_unit(s, u, count, nanos) || sums_fault();
  }

  // Whether another term of the same phrase follows: a count and its unit.
  bool term_follows() {
    const int t = la_.peek();
    if (t == TOK_NUMBER || t == TOK_SIGNED_NUMBER) {
      const int t2 = la_.peek2();
      return ((t2 == '.' || t2 == ',') && la_.next_attached()) ||
             (t2 == TOK_MODERN_WORD && kModernWords[la_.value2()].kind == WordKind::kUnit);
    }
    if (t != TOK_MODERN_WORD) return false;
    const WordKind k = kModernWords[la_.value()].kind;
    if (k != WordKind::kNumberWord && k != WordKind::kArticle && k != WordKind::kCouple &&
        k != WordKind::kHalf)
      return false;
    const int t2 = la_.peek2();
    if (t2 != TOK_MODERN_WORD) return false;
    const WordKind k2 = kModernWords[la_.value2()].kind;
    return k2 == WordKind::kUnit || k2 == WordKind::kCouple || k2 == WordKind::kArticle;
  }

  // relative = ["in"] term {["and"] term} ["ago" | "from now" | "later"]
  // "ago" negates the counts of its own phrase only.
  bool relative_phrase() {
    if (la_.peek() == TOK_MODERN_WORD && kModernWords[la_.value()].kind == WordKind::kIn)
      la_.take();
    Sums s;
    if (!term(&s, true)) return false;
    return terms(s);
  }

  // A phrase whose first count (perhaps with a fraction) has been read already.
  bool relative_phrase_from(int64_t count, int64_t nanos_fraction) {
    Sums s;
    Unit u{};
    if (!take_unit(&u, true)) {
      if (p_.fault.kind != FaultKind::kNone) return false;
      return refuse(kUnitAfterCount);
    }
    if (nanos_fraction != 0 && is_calendar_unit(u)) return refuse(kUnitAfterDecimal);
    if (!add_unit(&s, u, count, nanos_fraction)) return sums_fault();
    return terms(s);
  }

  bool relative_from_count(int64_t count) { return relative_phrase_from(count, 0); }

  bool terms(Sums s) {
    for (;;) {
      if (la_.peek() == TOK_MODERN_WORD && kModernWords[la_.value()].kind == WordKind::kAnd &&
          la_.peek2() != TOK_END) {
        la_.take();
        if (!term(&s, false)) return false;
        continue;
      }
      if (!term_follows()) break;
      if (!term(&s, false)) return false;
    }
    // The end of the phrase: "ago", "from now", "later".
    if (la_.peek() == TOK_MODERN_WORD) {
      const WordKind k = kModernWords[la_.value()].kind;
      if (k == WordKind::kAgo) {
        la_.take();
        s = {-s.months, -s.days, -s.seconds, -s.nanos};
      } else if (k == WordKind::kFrom) {
        la_.take();
        const WordKind from =
            la_.peek() == TOK_MODERN_WORD ? kModernWords[la_.value()].kind : WordKind::kAgo;
        if (from != WordKind::kNow && from != WordKind::kDayWord) return refuse(kNowAfterFrom);
        // "3 days from today" counts from the day, at 00:00 as the day word is read alone.
        const int32_t day = kModernWords[la_.take()].value;
        if (from == WordKind::kDayWord) {
          f_.day_word = true;
          f_.day_offset += day;
          f_.day_span = item_span();
        }
      } else if (k == WordKind::kLater) {
        la_.take();
      }
    }
    return add_relative(s);
  }

  // Adds a phrase's sums to the text's. Each is kept within kSumLimit, far beyond any shift
  // that can stay in the years 0001..9999, so that the resolution's arithmetic cannot leave
  // 64 bits however many items a text holds.
  bool add_relative(const Sums& s) {
    const auto add = [](int64_t* to, int64_t v) {
      *to += v;
      return *to <= kSumLimit && *to >= -kSumLimit;
    };
    const Span here = item_span();
    if (!f_.relative_span.valid()) f_.relative_span = here;
    f_.relative_span.end = here.end;
    if (!add(&f_.rel_months, s.months) || !add(&f_.rel_days, s.days) ||
        !add(&f_.rel_seconds, s.seconds) || !add(&f_.rel_nanos, s.nanos))
      return sums_fault();
    f_.have_relative = true;
    kind_ = ItemKind::kRelative;
    return true;
  }

  // "-2 hours", "+1 day": a signed count and its unit.
  bool signed_item() {
    const int32_t n = la_.take();
    return relative_from_count(n);
  }

  // ---- next, last, this, ordinals, calendar phrases --------------------------------------

  // next friday, last week, this month, last day of february 2028
  bool after_next_last(WordKind k) {
    const int t = la_.peek();
    if (t == TOK_WEEKDAY) {
      const int32_t w = la_.take();
      if (k == WordKind::kLast && of_follows()) return weekday_of_month(w, -1);
      return weekday(w,
                     k == WordKind::kNext   ? WeekdayMode::kNext
                     : k == WordKind::kLast ? WeekdayMode::kLast
                                            : WeekdayMode::kThis,
                     1);
    }
    Unit u{};
    if (t == TOK_MODERN_WORD && kModernWords[la_.value()].kind == WordKind::kUnit) {
      // "last day of ...": a calendar phrase, not one day back.
      if (k == WordKind::kLast && kModernWords[la_.value()].value == unit_value(Unit::kDay) &&
          la_.peek2() == TOK_MODERN_WORD && kModernWords[la_.value2()].kind == WordKind::kOf)
        return day_of(DayOfMonth::kLast);
      if (!take_unit(&u, true))
        return p_.fault.kind != FaultKind::kNone ? false : refuse(kAfterNextLast);
      Sums s;
      const int32_t shift = k == WordKind::kNext ? 1 : k == WordKind::kLast ? -1 : 0;
      add_unit_unchecked(&s, u, shift, 0);
      if (u == Unit::kWeek) {
        f_.week_shift += shift;
        f_.week_shift_given = true;
      }
      return add_relative(s);
    }
    return refuse(kAfterNextLast);
  }

  // third friday, first day of next month; "second", read as a unit, is also the ordinal 2
  // before a weekday.
  bool after_ordinal(int32_t n) {
    const int t = la_.peek();
    if (t == TOK_WEEKDAY) {
      const int32_t w = la_.take();
      return ordinal_weekday(w, n);
    }
    if (n == 1 && t == TOK_MODERN_WORD &&
        kModernWords[la_.value()].value == unit_value(Unit::kDay) &&
        kModernWords[la_.value()].kind == WordKind::kUnit)
      return day_of(DayOfMonth::kFirst);
    return refuse(kAfterOrdinal);
  }

  bool of_follows() {
    return la_.peek() == TOK_MODERN_WORD && kModernWords[la_.value()].kind == WordKind::kOf;
  }

  // "third friday", or "third friday of next month".
  bool ordinal_weekday(int32_t w, int32_t n) {
    if (of_follows()) return weekday_of_month(w, n);
    return weekday(w, WeekdayMode::kOrdinal, n);
  }

  // "first monday of next month", "last friday of march": after the weekday, at "of".
  bool weekday_of_month(int32_t w, int32_t n) {
    la_.take();  // of
    if (!month_spec(DayOfMonth::kWeekday)) return false;
    f_.month_weekday = w;
    f_.month_weekday_ordinal = n;
    return true;
  }

  // "day of" and a month, after "first" or "last".
  bool day_of(DayOfMonth which) {
    la_.take();  // day
    if (la_.peek() != TOK_MODERN_WORD || kModernWords[la_.value()].kind != WordKind::kOf)
      return refuse(kOfAfterDay);
    la_.take();
    return month_spec(which);
  }

  // "end of month", "end of next month", "end of february".
  bool end_of() {
    if (la_.peek() != TOK_MODERN_WORD || kModernWords[la_.value()].kind != WordKind::kOf)
      return refuse(kOfAfterEnd);
    la_.take();
    return month_spec(DayOfMonth::kLast);
  }

  // month = ["the"] ("next" | "last" | "this") "month" | ["the"] "month" | month_name [year]
  bool month_spec(DayOfMonth which) {
    if (la_.peek() == TOK_MODERN_WORD && kModernWords[la_.value()].kind == WordKind::kThe)
      la_.take();
    int32_t shift = 0;
    const int t = la_.peek();
    if (t == TOK_MONTH_NAME) {
      const int32_t m = la_.take();
      if (!begin_date()) return false;
      f_.month = m;
      f_.month_given = true;
      f_.day = 1;
      if (la_.peek() == TOK_NUMBER && digits(la_.span()) == 4) {
        f_.year = la_.take();
        f_.year_given = true;
      }
      f_.month_day = which;
      f_.date_span.end = la_.last_end_offset();
      kind_ = ItemKind::kPhrase;
      return true;
    }
    if (t == TOK_MODERN_WORD) {
      const WordKind k = kModernWords[la_.value()].kind;
      if (k == WordKind::kNext || k == WordKind::kLast || k == WordKind::kThis) {
        shift = k == WordKind::kNext ? 1 : k == WordKind::kLast ? -1 : 0;
        la_.take();
      }
    }
    if (la_.peek() != TOK_MODERN_WORD ||
        kModernWords[la_.value()].value != unit_value(Unit::kMonth) ||
        kModernWords[la_.value()].kind != WordKind::kUnit)
      return refuse(kMonthAfterOf);
    la_.take();
    if (f_.month_day != DayOfMonth::kNone) return too_many(ItemKind::kDate, f_.day_span);
    f_.month_day = which;
    f_.phrase_months = shift;
    f_.day_span = item_span();
    kind_ = ItemKind::kPhrase;
    return true;
  }

  // ---- Epoch seconds ---------------------------------------------------------------------

  // "@1700000000", "@-1", "@1700000000.5". The seconds are read here rather than by the
  // scanner, whose numbers stop below 2^31: every instant of the years 0001..9999 has one.
  bool epoch() {
    la_.take();
    if (la_.buffered()) return refuse(kDigitsAfterAt);  // not reached: '@' is read alone
    const char* const start = p_.s.input;
    std::size_t i = p_.offset(start);
    const bool negative = p_.byte_at(i) == '-';
    if (negative || p_.byte_at(i) == '+') ++i;
    if (!is_digit(p_.byte_at(i))) return refuse(kDigitsAfterAt);
    int64_t v = 0;
    bool too_large = false;
    for (; is_digit(p_.byte_at(i)); ++i) {
      if (v < kEpochDigitsLimit) v = v * 10 + (p_.byte_at(i) - '0');
      if (v >= kEpochDigitsLimit) too_large = true;
    }
    const char* const q = p_.text + i;
    p_.s.input = q;
    la_.took_text(TOK_NUMBER, start, q);
    const Span s{p_.offset(start), p_.offset(q)};
    if (too_large) {
      Fault f;
      f.kind = FaultKind::kYearRange;
      f.at = {item_begin_, s.end};
      f.count = 1;
      f.item_kind = ItemKind::kEpoch;
      fail(p_, f);
      return false;
    }
    int64_t nanos = 0;
    if (la_.peek() == '.' && la_.attached() && la_.peek2() == TOK_NUMBER && la_.next_attached()) {
      la_.take();
      const Span fs = la_.span();
      const int32_t fv = la_.take();
      if (digits(fs) > 9) return fraction_fault(fs);
      nanos = int64_t{fv} * pow10(9 - static_cast<int>(digits(fs)));
    }
    if (f_.have_epoch) return too_many(ItemKind::kEpoch, f_.epoch_span);
    f_.have_epoch = true;
    int64_t sec = negative ? -v : v;
    if (negative && nanos != 0) {
      // -1.5 is one and a half seconds before the epoch.
      sec -= 1;
      nanos = 1000000000 - nanos;
    }
    f_.epoch_seconds = sec;
    f_.epoch_nanos = static_cast<int32_t>(nanos);
    f_.epoch_span = item_span();
    kind_ = ItemKind::kEpoch;
    return true;
  }

  // ---- Faults and warnings ---------------------------------------------------------------

  bool too_many(ItemKind kind, Span first) {
    Fault f;
    f.kind = FaultKind::kTooMany;
    f.item_kind = kind;
    f.count = 2;
    f.at = first;
    f.other = {item_begin_,
               la_.last_end_offset() > item_begin_ ? la_.last_end_offset() : la_.span().end};
    f.have_other = true;
    fail(p_, f);
    return false;
  }

  void warn(uint32_t w) {
    if (f_.warnings == 0) f_.warning_at = {item_begin_, la_.span().end};
    f_.warnings |= w;
  }

  const ModernOptions& o_;
  ModernFields& f_;
  // "at" or "on" before this item: a bare number of one or two digits is then an hour.
  bool filler_ = false;
  bool after_filler_ = false;
};

}  // namespace

int parse_modern(Parse& p, const ModernOptions& options, ModernFields* f) {
  ModernParser parser(p, options, f);
  return parser.run();
}

}  // namespace morva::detail
