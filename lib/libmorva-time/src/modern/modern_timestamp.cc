// SPDX-License-Identifier: MIT
// Most texts that programs hand the modern reading are timestamps of one shape:
//   yyyy-mm-dd('T'|'t'|' ')hh:mm[:ss[('.'|',')f{1,9}]][' '](Z|z|±hh[:mm]|±hhmm)?
// For them the general scanner and grammar (a dozen tokens, each classified and matched
// against every rule that a number can begin) cost several times what the rest of the parse
// does. This reader takes that shape and nothing else, byte by byte, and fills the fields as
// the grammar would; anything else, or anything odd inside the shape (a fraction of ten
// digits, an offset's minutes past 59), goes to the grammar, which also says what is wrong.
// Its test checks that both give the same fields over every text one edit away from these.
#include "modern/modern_timestamp.h"

#include <cstddef>
#include <cstdint>

#include "text/fixed_digits.h"

namespace morva::detail {

namespace {

constexpr int32_t kPowersOfTen[] = {1,      10,      100,      1000,      10000,
                                    100000, 1000000, 10000000, 100000000, 1000000000};

// The text with its length, which need not end in NUL: a byte at or past the end reads as NUL,
// and nothing there is read.
struct Bounded {
  const char* t;
  std::size_t n;
  char operator[](std::size_t i) const { return i < n ? t[i] : '\0'; }
  // `count` digits at i, all inside the text.
  bool digits(std::size_t i, int count, int32_t* out) const {
    return i + static_cast<std::size_t>(count) <= n && fixed_digits(t + i, count, out);
  }
};

// The offset at t: Z, ±hh, ±hh:mm or ±hhmm and the end of the text. False for anything else.
bool read_zone(const Bounded& t, std::size_t at, ModernFields* f) {
  if ((t[at] == 'Z' || t[at] == 'z') && at + 1 == t.n) {
    f->zone_kind = ZoneGiven::kOffset;
    f->zone_offset = 0;
    f->zone_span = {at, at + 1};
    return true;
  }
  if (t[at] != '+' && t[at] != '-') return false;
  int32_t hours = 0;
  int32_t minutes = 0;
  if (!t.digits(at + 1, 2, &hours)) return false;
  std::size_t end = at + 3;
  if (t[end] == ':') {
    if (!t.digits(end + 1, 2, &minutes)) return false;
    end += 3;
  } else if (ascii_digit(t[end])) {
    if (!t.digits(end, 2, &minutes)) return false;
    end += 2;
  }
  if (end != t.n || minutes > 59) return false;
  const int32_t seconds = hours * 3600 + minutes * 60;
  if (seconds > 24 * 3600) return false;
  f->zone_kind = ZoneGiven::kOffset;
  f->zone_offset = t[at] == '-' ? -seconds : seconds;
  f->zone_span = {at, end};
  return true;
}

}  // namespace

bool read_plain_modern_timestamp(const char* text, std::size_t length, ModernFields* f) {
  // "yyyy-mm-ddThh:mm" is the shortest shape; a shorter text is the grammar's.
  constexpr std::size_t kShortest = 16;
  if (length < kShortest) return false;
  const Bounded t{text, length};
  int32_t year = 0;
  int32_t month = 0;
  int32_t day = 0;
  int32_t hour = 0;
  int32_t minute = 0;
  int32_t second = 0;
  if (!dashed_date(text, &year, &month, &day)) return false;
  const char separator = t[10];
  if (separator != 'T' && separator != 't' && separator != ' ') return false;
  if (!colon_clock(text + 11, &hour, &minute)) return false;
  std::size_t end = 16;
  int32_t nanos = 0;
  if (t[end] == ':') {
    if (!t.digits(17, 2, &second)) return false;
    end = 19;
    if (t[end] == '.' || t[end] == ',') {
      std::size_t n = 0;
      int32_t fraction = 0;
      while (n < 9 && ascii_digit(t[end + 1 + n]))
        fraction = fraction * 10 + (t[end + 1 + n++] - '0');
      // A tenth digit is the grammar's to refuse.
      if (n == 0 || ascii_digit(t[end + 1 + n])) return false;
      nanos = fraction * kPowersOfTen[9 - n];
      end += 1 + n;
    }
  }
  const std::size_t time_end = end;
  if (t[end] == ' ') ++end;
  if (end != length && !read_zone(t, end, f)) return false;
  if (end == length && end != time_end) return false;  // a blank at the end

  // As the grammar reads it: a date item, and a clock time that joins it after 'T' (and so
  // starts where the date does) or is an item of its own after a blank.
  f->have_date = true;
  f->year = year;
  f->month = month;
  f->day = day;
  f->year_given = true;
  f->month_given = true;
  f->date_form = DateForm::kCalendar;
  f->date_span = {0, 10};
  f->have_time = true;
  f->hour = hour;
  f->minute = minute;
  f->second = second;
  f->nanos = nanos;
  if (hour == 24 && minute == 0 && second == 0 && nanos == 0) {
    f->end_of_day = true;
    f->hour = 0;
  }
  f->time_span = {separator == ' ' ? std::size_t{11} : std::size_t{0}, time_end};
  return true;
}

}  // namespace morva::detail
