// SPDX-License-Identifier: MIT
// The reader of the timestamps of one shape, inline: the whole of
//   yyyy-mm-dd('T'|'t'|' ')hh:mm[:ss[('.'|',')f{1,9}]][' '](Z|z|±hh[:mm]|±hhmm)?
// (RFC 3339, ISO 8601's extended form, and the log line's "2024-03-10 14:22:01 -0500"), so
// that the fast path, which reads, resolves and writes such a text in one function, keeps its
// record in registers. iso_stamp.cc says why the shape has a reader of its own.
#ifndef MORVA_TIME_MODERN_ISO_STAMP_H
#define MORVA_TIME_MODERN_ISO_STAMP_H

#include <cstddef>
#include <cstdint>

#include "civil/civil.h"
#include "modern/modern_timestamp.h"
#include "modern/stamp_bytes.h"

namespace morva::detail {

// The offset that ends the text at `at`: Z, ±hh, ±hhmm or ±hh:mm, told apart by the bytes
// left. False for anything else.
[[gnu::always_inline]] inline bool read_iso_zone(const StampBytes& t, std::size_t at, Stamp* s) {
  const char* z = t.t + at;
  const std::size_t left = t.n - at;
  s->kind = Stamp::kOffset;
  s->zone_begin = static_cast<uint8_t>(at);
  s->zone_end = static_cast<uint8_t>(t.n);
  if (left == 1) {
    s->offset = 0;
    return z[0] == 'Z' || z[0] == 'z';
  }
  if ((z[0] != '+' && z[0] != '-') || (left != 3 && left != 5 && left != 6)) return false;
  unsigned bad = 0;
  const int32_t hours = t.digits2(at + 1, &bad);
  int32_t minutes = 0;
  if (left == 5) minutes = t.digits2(at + 3, &bad);
  if (left == 6) {
    bad |= z[3] != ':' ? 1u : 0u;
    minutes = t.digits2(at + 4, &bad);
  }
  int32_t offset = 0;
  if (bad != 0 || !utc_offset(z[0] == '-', hours, minutes, 0, &offset)) return false;
  s->offset = offset;
  return true;
}

// read_iso_stamp, inline for the fast path that folds the record into registers.
[[gnu::always_inline]] inline bool read_iso(const StampBytes& t, Stamp* s) {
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
  // Both words are read whatever the first gives, as each call fills its digits.
  const bool date_digits = word_digits(a, kDateDigits, &da);
  const bool clock_digits = word_digits(b, kClockDigits, &db);
  const bool digits = date_digits && clock_digits;
  const bool marks = (a & kDateDashes) == ('-' * (kDateDashes & kEveryByte)) &&
                     (b & kClockColon) == (':' * (kClockColon & kEveryByte));
  const char separator = t[10];
  if (!digits || !marks || (separator != 'T' && separator != 't' && separator != ' ')) return false;
  da = digit_pairs(da);
  db = digit_pairs(db);
  const int32_t year = byte_of(da, 0) * 100 + byte_of(da, 2);
  const int32_t month = byte_of(da, 5);
  const int32_t day = byte_of(db, 0);
  const int32_t hour = byte_of(db, 3);
  const int32_t minute = byte_of(db, 6);
  // The seconds and their fraction, each only where the bytes are there.
  const char* p = t.t;
  const std::size_t n = t.n;
  int32_t second = 0;
  std::size_t end = 16;
  int32_t nanos = 0;
  if (n > 16 && p[16] == ':') {
    unsigned bad = 0;
    if (n < 19) return false;
    second = t.digits2(17, &bad);
    if (bad != 0) return false;
    end = 19;
    if (n > 19 && (p[19] == '.' || p[19] == ',')) {
      std::size_t k = 0;
      int32_t fraction = 0;
      while (k < 9 && 20 + k < n && stamp_digit(p[20 + k]))
        fraction = fraction * 10 + (p[20 + k++] - '0');
      // No digit, or a tenth, is the grammar's to refuse.
      if (k == 0 || (20 + k < n && stamp_digit(p[20 + k]))) return false;
      nanos = fraction * kStampPowersOfTen[9 - k];
      end = 20 + k;
    }
  }
  const std::size_t time_end = end;
  s->kind = Stamp::kWall;
  s->offset = 0;
  if (end != n) {
    if (p[end] == ' ') ++end;
    // A blank at the end is not there (the blanks around the text are set aside).
    if (end == n || !read_iso_zone(t, end, s)) return false;
  }

  s->end_of_day = hour == 24 && minute == 0 && second == 0 && nanos == 0;
  s->mail = false;
  s->minus_zero = false;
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

#endif  // MORVA_TIME_MODERN_ISO_STAMP_H
