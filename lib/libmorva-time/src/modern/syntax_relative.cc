// SPDX-License-Identifier: MIT
// The modern grammar's relative phrases ("in 3 days", "2 hours ago", "a couple of weeks") with
// their sums, and next, last, this, ordinals and calendar phrases ("last day of next month").
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "civil/civil.h"
#include "modern/modern_grammar.h"
#include "modern/modern_parser.h"
#include "text/modern_vocabulary.h"
#include "zone/zone_registry.h"

namespace morva::detail {

bool ModernParser::add_unit(Sums* s, Unit u, int64_t count, int64_t nanos_fraction) {
  add_unit_unchecked(s, u, count, nanos_fraction);
  for (const int64_t v : {s->months, s->days, s->seconds, s->nanos})
    if (v > kSumLimit || v < -kSumLimit) return false;
  return true;
}

void ModernParser::add_unit_unchecked(Sums* s, Unit u, int64_t count, int64_t nanos_fraction) {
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

bool ModernParser::sums_fault() {
  Fault f;
  f.kind = FaultKind::kYearRange;
  f.at = item_span();
  faults::YearRange beyond;
  beyond.beyond_dates = true;
  f.values = beyond;
  f.item_kind = ItemKind::kRelative;
  fail(p_, f);
  return false;
}

bool ModernParser::take_unit(Unit* u, bool after_count) {
  if (la_.peek() != TOK_MODERN_WORD) return false;
  const ModernWord& w = kModernWords[la_.value()];
  if (w.kind != WordKind::kUnit) return false;
  if ((w.value & kAttachedOnly) != 0 && !(after_count && la_.attached()))
    return refuse(kMinutesAttached);
  *u = static_cast<Unit>(w.value & 0xff);
  la_.take();
  return true;
}

bool ModernParser::take_count(int64_t* count, int64_t* nanos, bool* have) {
  *have = false;
  *nanos = 0;
  const int t = la_.peek();
  if (t == TOK_NUMBER_OVERFLOW) {
    *have = long_count(count);
    return *have;
  }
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

bool ModernParser::couple_of(int64_t* count) {
  la_.take();  // couple
  if (la_.peek() != TOK_MODERN_WORD || kModernWords[la_.value()].kind != WordKind::kOf)
    return refuse(kOfAfterCouple);
  la_.take();
  *count = 2;
  return true;
}

bool ModernParser::term(Sums* s) {
  int64_t count = 1;
  int64_t nanos = 0;
  bool have = false;
  if (!take_count(&count, &nanos, &have)) return false;
  Unit u{};
  if (!take_unit(&u, have)) {
    if (p_.fault.kind != FaultKind::kNone) return false;
    return refuse(kUnitAfterCount);
  }
  if (!have) return unit_alone(la_.last_span());
  // "five minutes past four": minutes of a clock phrase, not a count.
  if (u == Unit::kMinute && nanos == 0 && s->seconds == 0 && s->days == 0 && s->months == 0 &&
      past_or_to())
    return clock_phrase(count);
  if (nanos != 0 && is_calendar_unit(u)) return refuse(kUnitAfterDecimal);
  return add_unit(s, u, count, nanos) || sums_fault();
}

bool ModernParser::unit_alone(Span unit) {
  Fault f;
  f.kind = FaultKind::kUnitAlone;
  f.at = unit;
  fail(p_, f);
  return false;
}

bool ModernParser::term_follows() {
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

bool ModernParser::relative_phrase() {
  bool after_in = false;
  if (la_.peek() == TOK_MODERN_WORD && kModernWords[la_.value()].kind == WordKind::kIn) {
    la_.take();
    after_in = true;
  }
  // "in 2 fridays" (a number too long for a token is read from the text, and nothing may be
  // looked at past it first)
  if (after_in && la_.peek() != TOK_NUMBER_OVERFLOW && la_.peek2() == TOK_MODERN_WORD &&
      kModernWords[la_.value2()].kind == WordKind::kWeekdays) {
    const int t = la_.peek();
    if (t == TOK_NUMBER) return weekday_count(la_.take(), true);
    if (t == TOK_MODERN_WORD && (kModernWords[la_.value()].kind == WordKind::kNumberWord ||
                                 kModernWords[la_.value()].kind == WordKind::kArticle))
      return weekday_count(kModernWords[la_.take()].value, true);
  }
  Sums s;
  if (!term(&s)) return false;
  return terms(s);
}

bool ModernParser::relative_phrase_from(int64_t count, int64_t nanos_fraction) {
  Sums s;
  Unit u{};
  if (!take_unit(&u, true)) {
    if (p_.fault.kind != FaultKind::kNone) return false;
    return refuse(kUnitAfterCount);
  }
  if (u == Unit::kMinute && nanos_fraction == 0 && past_or_to()) return clock_phrase(count);
  if (nanos_fraction != 0 && is_calendar_unit(u)) return refuse(kUnitAfterDecimal);
  if (!add_unit(&s, u, count, nanos_fraction)) return sums_fault();
  return terms(s);
}

bool ModernParser::terms(Sums s) {
  for (;;) {
    if (la_.peek() == TOK_MODERN_WORD && kModernWords[la_.value()].kind == WordKind::kAnd &&
        la_.peek2() != TOK_END) {
      la_.take();
      if (!term(&s)) return false;
      continue;
    }
    if (!term_follows()) break;
    if (!term(&s)) return false;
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
      // "a week from tuesday", "3 days from next friday": counted from that day, at 00:00.
      const bool shift_word =
          from == WordKind::kNext || from == WordKind::kLast || from == WordKind::kThis;
      if (la_.peek() == TOK_WEEKDAY || (shift_word && la_.peek2() == TOK_WEEKDAY)) {
        WeekdayMode mode = WeekdayMode::kThis;
        if (shift_word) {
          la_.take();
          mode = from == WordKind::kNext   ? WeekdayMode::kNext
                 : from == WordKind::kLast ? WeekdayMode::kLast
                                           : WeekdayMode::kThis;
        }
        // A weekday alone is refused on that very weekday: a week from today, or from the
        // coming one?
        f_.weekday_not_today = !shift_word;
        if (!weekday(la_.take(), mode, 1)) return false;
        return add_relative(s);
      }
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

bool ModernParser::add_relative(const Sums& s) {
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

bool ModernParser::signed_item() {
  const int32_t n = la_.take();
  return relative_from_count(n);
}

bool ModernParser::after_next_last(WordKind k) {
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
  if (t == TOK_MODERN_WORD && kModernWords[la_.value()].kind == WordKind::kDayPart)
    return this_part(k);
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

bool ModernParser::after_ordinal(int32_t n) {
  const int t = la_.peek();
  if (t == TOK_WEEKDAY) {
    const int32_t w = la_.take();
    return ordinal_weekday(w, n);
  }
  if (n == 1 && t == TOK_MODERN_WORD && kModernWords[la_.value()].value == unit_value(Unit::kDay) &&
      kModernWords[la_.value()].kind == WordKind::kUnit)
    return day_of(DayOfMonth::kFirst);
  return refuse(kAfterOrdinal);
}

bool ModernParser::of_follows() {
  return la_.peek() == TOK_MODERN_WORD && kModernWords[la_.value()].kind == WordKind::kOf;
}

bool ModernParser::ordinal_weekday(int32_t w, int32_t n) {
  if (of_follows()) return weekday_of_month(w, n);
  return weekday(w, WeekdayMode::kOrdinal, n);
}

bool ModernParser::weekday_of_month(int32_t w, int32_t n) {
  la_.take();  // of
  if (!month_spec(DayOfMonth::kWeekday)) return false;
  f_.month_weekday = w;
  f_.month_weekday_ordinal = n;
  return true;
}

bool ModernParser::day_of(DayOfMonth which) {
  la_.take();  // day
  if (la_.peek() != TOK_MODERN_WORD || kModernWords[la_.value()].kind != WordKind::kOf)
    return refuse(kOfAfterDay);
  la_.take();
  return month_spec(which);
}

bool ModernParser::end_of() {
  if (la_.peek() != TOK_MODERN_WORD || kModernWords[la_.value()].kind != WordKind::kOf)
    return refuse(kOfAfterEnd);
  la_.take();
  return month_spec(DayOfMonth::kLast);
}

bool ModernParser::month_spec(DayOfMonth which) {
  if (la_.peek() == TOK_MODERN_WORD && kModernWords[la_.value()].kind == WordKind::kThe) la_.take();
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

}  // namespace morva::detail
