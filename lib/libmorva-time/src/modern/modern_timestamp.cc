// SPDX-License-Identifier: MIT
// Most texts that programs hand the modern reading are timestamps of one shape:
//   yyyy-mm-dd('T'|'t'|' ')hh:mm[:ss[('.'|',')f{1,9}]][' '](Z|z|±hh[:mm]|±hhmm)?
// (RFC 3339, ISO 8601's extended form, and the log line's "2024-03-10 14:22:01 -0500"). For
// them the general scanner and grammar (a dozen tokens, each classified and matched against
// every rule that a number can begin) cost several times what the rest of the parse does. This
// reader takes that shape and nothing else, byte by byte, and fills the fields as the grammar
// would; anything else, or anything odd inside the shape (a fraction of ten digits, an offset's
// minutes past 59), goes to the grammar, which also says what is wrong. Its test checks that
// both give the same fields over every text one edit away from these.
#include "modern/modern_timestamp.h"

#include <cstddef>
#include <cstdint>

#include "modern/stamp_bytes.h"

namespace morva::detail {

namespace {

// The offset at `at`: Z, ±hh, ±hh:mm or ±hhmm, ending the text. False for anything else.
bool read_zone(const StampBytes& t, std::size_t at, Stamp* s) {
  s->zone_begin = static_cast<uint8_t>(at);
  if ((t[at] == 'Z' || t[at] == 'z') && at + 1 == t.n) {
    s->kind = Stamp::kOffset;
    s->offset = 0;
    s->zone_end = static_cast<uint8_t>(at + 1);
    return true;
  }
  if (t[at] != '+' && t[at] != '-') return false;
  int32_t hours = 0;
  int32_t minutes = 0;
  if (!t.two_digits(at + 1, &hours)) return false;
  std::size_t end = at + 3;
  if (t[end] == ':') {
    if (!t.two_digits(end + 1, &minutes)) return false;
    end += 3;
  } else if (stamp_digit(t[end])) {
    if (!t.two_digits(end, &minutes)) return false;
    end += 2;
  }
  if (end != t.n || minutes > 59) return false;
  const int32_t seconds = hours * 3600 + minutes * 60;
  if (seconds > 24 * 3600) return false;
  s->kind = Stamp::kOffset;
  s->offset = t[at] == '-' ? -seconds : seconds;
  s->zone_end = static_cast<uint8_t>(end);
  return true;
}

}  // namespace

bool read_iso_stamp(const StampBytes& t, Stamp* s) {
  // "yyyy-mm-ddThh:mm" is the shortest shape, and 64 bytes more than the longest; a shorter or
  // longer text is the grammar's.
  constexpr std::size_t kShortest = 16;
  if (t.n < kShortest || t.n > 100) return false;
  // "yyyy-mm-" and "ddThh:mm", eight bytes each, checked and read as two words.
  const uint64_t a = t.word(0);
  const uint64_t b = t.word(8);
  uint64_t da = 0;
  uint64_t db = 0;
  constexpr uint64_t kDateDigits = 0x00FFFF00FFFFFFFFu;  // y y y y - m m -
  constexpr uint64_t kDateDashes = 0xFF0000FF00000000u;
  constexpr uint64_t kClockDigits = 0xFFFF00FFFF00FFFFu;  // d d T h h : m m
  constexpr uint64_t kClockColon = 0x0000FF0000000000u;
  const bool digits = word_digits(a, kDateDigits, &da) & word_digits(b, kClockDigits, &db);
  const bool marks = ((a & kDateDashes) == ('-' * (kDateDashes & kEveryByte))) &
                     ((b & kClockColon) == (':' * (kClockColon & kEveryByte)));
  const char separator = t[10];
  if (!digits || !marks || (separator != 'T' && separator != 't' && separator != ' ')) return false;
  da = digit_pairs(da);
  db = digit_pairs(db);
  const int32_t year = byte_of(da, 0) * 100 + byte_of(da, 2);
  const int32_t month = byte_of(da, 5);
  const int32_t day = byte_of(db, 0);
  const int32_t hour = byte_of(db, 3);
  const int32_t minute = byte_of(db, 6);
  int32_t second = 0;
  std::size_t end = 16;
  int32_t nanos = 0;
  if (t[end] == ':') {
    if (!t.two_digits(17, &second)) return false;
    end = 19;
    if (t[end] == '.' || t[end] == ',') {
      std::size_t n = 0;
      int32_t fraction = 0;
      while (n < 9 && stamp_digit(t[end + 1 + n]))
        fraction = fraction * 10 + (t[end + 1 + n++] - '0');
      // A tenth digit is the grammar's to refuse.
      if (n == 0 || stamp_digit(t[end + 1 + n])) return false;
      nanos = fraction * kStampPowersOfTen[9 - n];
      end += 1 + n;
    }
  }
  const std::size_t time_end = end;
  if (t[end] == ' ') ++end;
  s->kind = Stamp::kWall;
  if (end != t.n && !read_zone(t, end, s)) return false;
  if (end == t.n && end != time_end) return false;  // a blank at the end

  s->end_of_day = hour == 24 && minute == 0 && second == 0 && nanos == 0;
  s->mail = false;
  s->weekday = -1;
  s->year = year;
  s->month = month;
  s->day = day;
  s->hour = s->end_of_day ? 0 : hour;
  s->minute = minute;
  s->second = second;
  s->nanos = nanos;
  s->base = t.base;
  s->date_begin = 0;
  s->date_end = 10;
  // A clock time joins the date after 'T' (and so starts where the date does), and is an item
  // of its own after a blank.
  s->time_begin = separator == ' ' ? 11 : 0;
  s->time_end = static_cast<uint8_t>(time_end);
  return true;
}

}  // namespace morva::detail
