// SPDX-License-Identifier: MIT
// The modern grammar's spoken phrases: parts of the day ("this morning", "tomorrow evening",
// "tonight", "3 in the afternoon"), clock phrases ("half past three", "quarter to five", "ten
// past four"), counted weekdays ("2 fridays ago") and number words with what follows them.
#include <cstddef>
#include <cstdint>

#include "modern/modern_grammar.h"
#include "modern/modern_parser.h"
#include "text/modern_vocabulary.h"

namespace morva::detail {

namespace {

constexpr int32_t kLargestHourWord = 12;
constexpr int32_t kLargestMinutes = 59;

}  // namespace

bool ModernParser::set_day_word(int32_t offset) {
  if (f_.day_word_given) return too_many(ItemKind::kDate, f_.day_span);
  if (f_.have_date) return too_many(ItemKind::kDate, f_.date_span);
  f_.day_word_given = true;
  f_.day_word = true;
  f_.day_offset += offset;
  f_.day_span = item_span();
  kind_ = ItemKind::kDayWord;
  return true;
}

bool ModernParser::set_day_part(int32_t part) {
  if (f_.day_part != DayPart::kNone) return refuse(kSecondPart);
  f_.day_part_span = la_.span();
  la_.take();
  f_.day_part = static_cast<DayPart>(part);
  kind_ = ItemKind::kDayWord;
  return true;
}

bool ModernParser::in_the_part() {
  la_.take();  // in
  la_.take();  // the
  if (la_.peek() != TOK_MODERN_WORD || kModernWords[la_.value()].kind != WordKind::kDayPart)
    return refuse(kPartAfterInThe);
  return set_day_part(kModernWords[la_.value()].value);
}

bool ModernParser::this_part(WordKind k) {
  const int32_t part = kModernWords[la_.value()].value;
  if (k == WordKind::kNext) return refuse(kPartAfterNext);
  if (k == WordKind::kLast && static_cast<DayPart>(part) != DayPart::kNight)
    return refuse(kPartAfterLast);
  if (!set_day_part(part)) return false;
  // "this morning" is today's, "last night" yesterday's.
  return set_day_word(k == WordKind::kLast ? -1 : 0);
}

bool ModernParser::tonight() {
  if (!set_day_part(static_cast<int32_t>(DayPart::kNight))) return false;
  return set_day_word(0);
}

bool ModernParser::part_follows() {
  if (la_.peek() != TOK_MODERN_WORD) return false;
  const WordKind k = kModernWords[la_.value()].kind;
  if (k == WordKind::kTonight) return true;
  if (la_.peek2() != TOK_MODERN_WORD) return false;
  const WordKind k2 = kModernWords[la_.value2()].kind;
  return (k == WordKind::kIn && k2 == WordKind::kThe) ||
         (k == WordKind::kThis && k2 == WordKind::kDayPart);
}

bool ModernParser::past_or_to() {
  if (la_.peek() != TOK_MODERN_WORD) return false;
  const WordKind k = kModernWords[la_.value()].kind;
  return k == WordKind::kPast || k == WordKind::kTo;
}

bool ModernParser::clock_phrase(int64_t minutes, bool half) {
  if (minutes < 1 || minutes > kLargestMinutes) return refuse(kMinutesBeforePastTo);
  const bool to = kModernWords[la_.value()].kind == WordKind::kTo;
  if (to && half) return refuse(kHalfTo);
  la_.take();
  int32_t hour = -1;
  bool said_half = false;  // noon or midnight said which half of the day
  const int t = la_.peek();
  if (t == TOK_NUMBER && digits(la_.span()) <= 2 && la_.peek2() != ':' && la_.peek2() != '.') {
    hour = la_.value();
  } else if (t == TOK_MODERN_WORD) {
    const ModernWord& w = kModernWords[la_.value()];
    if (w.kind == WordKind::kNumberWord) hour = w.value;
    if (w.kind == WordKind::kNoon || w.kind == WordKind::kMidnight) {
      hour = w.kind == WordKind::kNoon ? 12 : 0;
      said_half = true;
    }
  }
  if (hour < 0 || hour > kLargestHourWord || (hour == 0 && !said_half))
    return refuse(kHourAfterPastTo);
  la_.take();
  if (!begin_time()) return false;
  f_.hour = hour;
  f_.hour_offset_minutes = static_cast<int32_t>(to ? -minutes : minutes);
  f_.meridian_written = said_half;
  if (!said_half && la_.peek() == TOK_MERIDIAN) apply_meridian(la_.take());
  time_done();
  return time_zone_suffix();
}

bool ModernParser::weekday_count(int64_t count, bool after_in) {
  const int32_t w = kModernWords[la_.value()].value;
  if (count < 1) return refuse(kAfterWeekdays);
  la_.take();
  WeekdayMode mode = WeekdayMode::kNext;
  if (!after_in) {
    const WordKind k =
        la_.peek() == TOK_MODERN_WORD ? kModernWords[la_.value()].kind : WordKind::kAnd;
    if (k == WordKind::kAgo) {
      la_.take();
      mode = WeekdayMode::kLast;
    } else if (k == WordKind::kFrom && la_.peek2() == TOK_MODERN_WORD &&
               kModernWords[la_.value2()].kind == WordKind::kNow) {
      la_.take();
      la_.take();
    } else {
      return refuse(kAfterWeekdays);
    }
  }
  // The first is the nearest one after (or before) today, never today itself.
  return weekday(w, mode, static_cast<int32_t>(count));
}

bool ModernParser::number_word(int32_t value) {
  la_.take();
  int64_t n = value;
  // "twenty five", "twenty-five": the tens and a digit.
  if (value >= 20 && la_.peek() == TOK_MODERN_WORD &&
      kModernWords[la_.value()].kind == WordKind::kNumberWord &&
      kModernWords[la_.value()].value <= 9) {
    n += kModernWords[la_.take()].value;
  } else if (value >= 20 && la_.peek() == '-' && la_.attached() && la_.peek2() == TOK_MODERN_WORD &&
             la_.next_attached() && kModernWords[la_.value2()].kind == WordKind::kNumberWord &&
             kModernWords[la_.value2()].value <= 9) {
    la_.take();
    n += kModernWords[la_.take()].value;
  }
  if (la_.peek() == TOK_MODERN_WORD && kModernWords[la_.value()].kind == WordKind::kWeekdays)
    return weekday_count(n, false);
  if (past_or_to()) return clock_phrase(n);
  return relative_from_count(n);
}

bool ModernParser::year_first_month_date(int32_t year) {
  const int32_t m = la_.take();
  int32_t day = 1;
  if (la_.peek() == TOK_NUMBER && digits(la_.span()) <= 2) {
    const int t2 = la_.peek2();
    if (t2 != ':' && t2 != '.' && t2 != TOK_MERIDIAN) {
      day = la_.take();
      if (la_.peek() == TOK_MODERN_WORD && kModernWords[la_.value()].kind == WordKind::kSuffix &&
          la_.attached())
        la_.take();
    }
  }
  if (!begin_date()) return false;
  set_date(year, m, day);
  return date_done();
}

}  // namespace morva::detail
