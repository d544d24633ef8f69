// SPDX-License-Identifier: MIT
// The modern grammar's items: the loop over a text's items, the one-letter zones and bytes outside
// the language, epoch seconds, and the faults and warnings that rules record.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "civil/civil.h"
#include "modern/modern_grammar.h"
#include "modern/modern_parser.h"
#include "text/modern_vocabulary.h"
#include "zone/zone_registry.h"

namespace morva::detail {

int ModernParser::run() {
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
      if (bracketed_) return refuse(kBracketOpen) ? 0 : 1;
      return 0;
    }
    begin_item();
    after_filler_ = filler_;
    filler_ = false;
    if (!item()) return 1;
    // A digit run too long for the scanner, read ahead by the item just ended, is the next
    // item's to read or refuse.
    if (p_.fault.kind != FaultKind::kNone &&
        !(p_.fault.kind == FaultKind::kNumberTooLarge && la_.peek() == TOK_NUMBER_OVERFLOW &&
          p_.fault.at.begin == la_.span().begin))
      return 1;
    end_item_events(item_span());
    if (kind_ != ItemKind::kFiller) any = true;
  }
}

bool ModernParser::item() {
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
    if (monotonic_follows(s)) return monotonic_suffix(s);
    // A letter alone is a military zone (RFC 5322 calls them unreliable), unless it is "a"
    // before a unit ("a day ago").
    if (s.end - s.begin == 1 && p_.text[s.begin] != 'z' && p_.text[s.begin] != 'Z' &&
        !(t == TOK_MODERN_WORD && kModernWords[v].kind == WordKind::kArticle &&
          la_.peek2() == TOK_MODERN_WORD &&
          (kModernWords[la_.value2()].kind == WordKind::kUnit ||
           kModernWords[la_.value2()].kind == WordKind::kCouple ||
           kModernWords[la_.value2()].kind == WordKind::kQuarter ||
           kModernWords[la_.value2()].kind == WordKind::kWeekdays)))
      return zone_letter(s);
  }
  switch (t) {
    case ',':
      la_.take();
      kind_ = ItemKind::kFiller;
      return true;
    case '@':
      return epoch();
    case '[':
      if (!have_last_ && !bracketed_ && item_begin_ == 0) {
        la_.take();
        bracketed_ = true;
        kind_ = ItemKind::kFiller;
        return true;
      }
      if (have_last_ && la_.attached() && (f_.have_time || f_.have_date)) return annotation();
      return refuse(kBracketAlone);
    case ']':
      if (bracketed_ && la_.peek2() == TOK_END) return bracket_close();
      return refuse(kBracketAlone);
    case TOK_NUMBER:
      if (line_seconds_follow()) return line_seconds();
      return number_item();
    case TOK_NUMBER_OVERFLOW:
      if (line_seconds_follow()) return line_seconds();
      return long_number();
    case TOK_SIGNED_NUMBER:
      if (line_seconds_follow()) return line_seconds();
      if (tight(la_.span()) && signed_digits(la_.span()) == 6 && la_.peek2() == TOK_SIGNED_NUMBER &&
          la_.next_attached())
        return expanded_date();
      if (tight(la_.span()) && !unit_follows()) {
        // "-0300 -03": Go's numeric abbreviation; "2026 +0000": git's offset after ctime.
        if (offset_before()) return numeric_abbreviation();
        if (f_.have_time && f_.zone_kind == ZoneGiven::kNone && have_last_ &&
            last_kind_ == ItemKind::kYear)
          return offset_after_year();
      }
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
      if (la_.peek2() == TOK_NUMBER && la_.next_attached()) return designated_time();
      return refuse(kSeparatorAlone);
    case TOK_WORD:
      // An abbreviation of today's table ("AEST") or of the zone in use ("WITA" in
      // Asia/Makassar) that the compatible table lacks.
      if (modern_zone(la_.span()) != nullptr || abbreviation_in_use(la_.span(), nullptr))
        return zone_item();
      // After an offset, a word of letters alone is the zone's abbreviation, which the offset
      // explains ("+0800 WITA").
      if (offset_before() && abbreviation_shape(la_.span())) return zone_item();
      return refuse(kUnknown);
    case TOK_MODERN_WORD:
      return word_item(kModernWords[v].kind, kModernWords[v].value);
    default:
      return refuse(kNothingBegins);
  }
}

bool ModernParser::zone_letter(Span s) {
  Fault f;
  f.kind = FaultKind::kZoneLetter;
  f.at = s;
  fail(p_, f);
  return false;
}

bool ModernParser::day_after_before() {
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

bool ModernParser::bad_byte() {
  Fault f;
  f.kind = FaultKind::kBadByte;
  f.at = la_.span();
  fail(p_, f);
  return false;
}

bool ModernParser::word_item(WordKind k, int32_t value) {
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
  // "half past three", "a quarter to five": a clock time, not a count.
  if (k == WordKind::kHalf && la_.peek2() == TOK_MODERN_WORD &&
      (kModernWords[la_.value2()].kind == WordKind::kPast ||
       kModernWords[la_.value2()].kind == WordKind::kTo)) {
    la_.take();
    return clock_phrase(30, true);
  }
  if ((k == WordKind::kArticle && la_.peek2() == TOK_MODERN_WORD &&
       kModernWords[la_.value2()].kind == WordKind::kQuarter) ||
      k == WordKind::kQuarter) {
    if (k == WordKind::kArticle) la_.take();
    la_.take();  // quarter
    if (!past_or_to()) return refuse(kPastOrToAfterQuarter);
    return clock_phrase(15);
  }
  switch (k) {
    case WordKind::kNumberWord:
      return number_word(value);
    case WordKind::kIn:
      if (la_.peek2() == TOK_MODERN_WORD && kModernWords[la_.value2()].kind == WordKind::kThe)
        return in_the_part();
      return relative_phrase();
    case WordKind::kUnit:
    case WordKind::kArticle:
    case WordKind::kCouple:
    case WordKind::kHalf:
      return relative_phrase();
    case WordKind::kDayPart:
      return set_day_part(value);
    case WordKind::kTonight:
      return tonight();
    case WordKind::kPast:
    case WordKind::kTo:
      return refuse(kPastToAlone);
    case WordKind::kWeekdays:
      return refuse(kWeekdaysAlone);
    case WordKind::kOrdinal:
      la_.take();
      return after_ordinal(value);
    case WordKind::kDayWord:
      la_.take();
      return set_day_word(value);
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
      f_.meridian_written = true;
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

bool ModernParser::epoch() {
  la_.take();
  if (la_.buffered()) return refuse(kDigitsAfterAt);  // not reached: '@' is read alone
  const char* const start = p_.input;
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
  p_.input = q;
  la_.took_text(TOK_NUMBER, start, q);
  const Span s{p_.offset(start), p_.offset(q)};
  if (too_large) {
    Fault f;
    f.kind = FaultKind::kYearRange;
    f.at = {item_begin_, s.end};
    faults::YearRange beyond;
    beyond.beyond_dates = true;
    f.values = beyond;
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

bool ModernParser::too_many(ItemKind kind, Span first) {
  Fault f;
  f.kind = FaultKind::kTooMany;
  f.item_kind = kind;
  f.values = faults::TooMany{2};
  f.at = first;
  f.other = {item_begin_,
             la_.last_end_offset() > item_begin_ ? la_.last_end_offset() : la_.span().end};
  f.have_other = true;
  fail(p_, f);
  return false;
}

void ModernParser::warn(Warning w) {
  if (!f_.warnings.any()) f_.warning_at = {item_begin_, la_.span().end};
  f_.warnings.add(w);
}

int parse_modern(Parse& p, const ModernOptions& options, ModernFields* f) {
  ModernParser parser(p, options, f);
  return parser.run();
}

}  // namespace morva::detail
