// SPDX-License-Identifier: MIT
// The way into the fast readers: the blanks around a text set aside (the grammar skips them
// too), the reader chosen by the text's first byte, and the reader of epoch seconds,
// "@1700000000" and "@-1.5", which the grammar reads byte by byte as well.
#include <cstddef>
#include <cstdint>

#include "modern/modern_timestamp.h"

namespace morva::detail {

bool read_epoch_stamp(const StampBytes& t, Stamp* s) {
  std::size_t i = 1;
  const bool negative = t[i] == '-';
  if (negative || t[i] == '+') ++i;
  const std::size_t first = i;
  int64_t v = 0;
  // Past fifteen digits the grammar says whether the number is too large: the digits after the
  // sixteenth are counted, not added, so that the value never leaves 64 bits.
  for (; stamp_digit(t[i]); ++i)
    if (i - first < 16) v = v * 10 + (t[i] - '0');
  if (i == first || i - first > 15) return false;
  int64_t nanos = 0;
  if (t[i] == '.') {
    const std::size_t dot = i++;
    int32_t fraction = 0;
    for (; stamp_digit(t[i]) && i - dot <= 9; ++i) fraction = fraction * 10 + (t[i] - '0');
    // No digit, or a tenth, is the grammar's to refuse.
    if (i == dot + 1 || stamp_digit(t[i])) return false;
    nanos = int64_t{fraction} * kStampPowersOfTen[9 - (i - dot - 1)];
  }
  if (i != t.n) return false;
  int64_t seconds = negative ? -v : v;
  if (negative && nanos != 0) {
    seconds -= 1;  // -1.5 is one and a half seconds before the epoch
    nanos = 1000000000 - nanos;
  }
  s->kind = Stamp::kEpoch;
  s->epoch_seconds = seconds;
  s->nanos = static_cast<int32_t>(nanos);
  s->base = t.base;
  s->date_begin = 0;
  s->date_end = static_cast<uint8_t>(i);
  return true;
}

bool read_stamp(const char* text, std::size_t length, Stamp* s) {
  std::size_t begin = 0;
  std::size_t end = length;
  // Most texts have no blank around them: two bytes tell.
  if (length == 0 || stamp_blank(text[0]) || stamp_blank(text[length - 1])) {
    while (begin < length && stamp_blank(text[begin])) ++begin;
    while (end > begin && stamp_blank(text[end - 1])) --end;
  }
  const StampBytes t{text + begin, end - begin, begin};
  const char first = t[0];
  if (first == '@') return read_epoch_stamp(t, s);
  // The shortest timestamp of a date and a clock time ("yyyy-mm-ddThh:mm") has 16 bytes.
  if (t.n >= 16) {
    if (stamp_digit(first) ? read_iso_stamp(t, s) || read_mail_stamp(t, s) : read_mail_stamp(t, s))
      return true;
  }
  // Counts begin with a digit, a sign or "in"; shifts with "next", "last" or "this". Of the
  // words with a 't', "today" and "tomorrow" are the day phrases' alone: the second letter
  // tells them from "this" before a word is read twice.
  const char folded = static_cast<char>(first | 0x20);
  if ((stamp_digit(first) || first == '+' || first == '-' || folded == 'i' || folded == 'n' ||
       folded == 'l' || (folded == 't' && (t[1] | 0x20) == 'h')) &&
      read_phrase_stamp(t, s))
    return true;
  return read_day_phrase_stamp(t, s);
}

void stamp_fields(const Stamp& s, ModernFields* f) {
  const auto span = [&](uint8_t begin, uint8_t end) { return Span{s.base + begin, s.base + end}; };
  if (s.kind == Stamp::kDayPhrase) {
    if (s.day_word) {
      f->day_word = true;
      f->day_word_given = true;
      f->day_offset = s.day_offset;
      f->day_span = span(s.date_begin, s.date_end);
    }
    if (s.weekday >= 0) {
      f->have_weekday = true;
      f->weekday = s.weekday;
      f->weekday_mode = s.weekday_mode;
      f->weekday_ordinal = 1;
      f->weekday_span = span(s.zone_begin, s.zone_end);
    }
    if (s.has_time) {
      f->have_time = true;
      f->hour = s.hour;
      f->minute = s.minute;
      f->meridian_written = s.meridian_written;
      f->time_span = span(s.time_begin, s.time_end);
    }
    return;
  }
  if (s.kind == Stamp::kRelative) {
    f->have_relative = true;
    f->rel_months = s.rel_months;
    f->rel_days = s.rel_days;
    f->rel_seconds = s.rel_seconds;
    f->relative_span = span(s.date_begin, s.date_end);
    f->week_shift = s.week_shift;
    f->week_shift_given = s.week_shift_given;
    return;
  }
  if (s.kind == Stamp::kEpoch) {
    f->have_epoch = true;
    f->epoch_seconds = s.epoch_seconds;
    f->epoch_nanos = s.nanos;
    f->epoch_span = span(s.date_begin, s.date_end);
    return;
  }
  f->have_date = true;
  f->year = s.year;
  f->month = s.month;
  f->day = s.day;
  f->year_given = true;
  f->month_given = true;
  f->date_form = DateForm::kCalendar;
  f->date_span = span(s.date_begin, s.date_end);
  f->have_time = true;
  f->hour = s.hour;
  f->minute = s.minute;
  f->second = s.second;
  f->nanos = s.nanos;
  f->end_of_day = s.end_of_day;
  f->time_span = span(s.time_begin, s.time_end);
  if (s.kind == Stamp::kOffset) {
    f->zone_kind = ZoneGiven::kOffset;
    f->zone_offset = s.offset;
    f->zone_span = span(s.zone_begin, s.zone_end);
  }
  if (s.mail) {
    f->month_name_date = true;
    f->mail_date = true;
    // Writers of mail dates cut an offset with seconds to its minutes.
    f->offset_may_be_cut = true;
    f->offset_minus_zero = s.minus_zero;
  }
  if (s.weekday >= 0) {
    f->have_weekday = true;
    f->weekday = s.weekday;
    f->weekday_mode = WeekdayMode::kThis;
    f->weekday_span = span(0, 3);
  }
}

}  // namespace morva::detail
