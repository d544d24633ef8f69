// SPDX-License-Identifier: MIT
// Reading a POSIX TZ text the way glibc reads it, and evaluating its rules the way glibc
// evaluates them, step for step, so that every lenient or odd reading comes out the same.
#include "zone/posix_rule.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "civil/civil.h"
#include "zone/zone.h"

namespace morva::detail {

namespace {

constexpr bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }
constexpr bool is_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// One %hu conversion of sscanf: blanks, an optional sign, then digits, converted as strtoul
// converts them (saturating at its maximum, a minus sign negating modulo 2^64) and cut to 16
// bits. `plain` says that the field was digits alone, without overflow, and `magnitude` is
// then the number they spell.
struct Number {
  bool ok;
  uint16_t value;
  std::size_t used;
  bool plain;
  uint64_t magnitude;
};

Number scan_hu(const char* s) {
  std::size_t i = 0;
  bool plain = true;
  while (is_blank(s[i])) {
    ++i;
    plain = false;
  }
  bool negative = false;
  if (s[i] == '+' || s[i] == '-') {
    negative = s[i] == '-';
    ++i;
    plain = false;
  }
  if (!is_digit(s[i])) return {};
  uint64_t v = 0;
  bool overflow = false;
  while (is_digit(s[i])) {
    const auto digit = static_cast<uint64_t>(s[i] - '0');
    if (v > (UINT64_MAX - digit) / 10) {
      overflow = true;
    } else {
      v = v * 10 + digit;
    }
    ++i;
  }
  const uint64_t converted = overflow ? UINT64_MAX : (negative ? 0 - v : v);
  return {true, static_cast<uint16_t>(converted & 0xFFFFu), i, plain && !overflow, v};
}

// sscanf(s, "%hu%n:%hu%n:%hu%n", ...): up to three numbers separated by colons; `consumed`
// is the position after the last number converted.
struct Clock {
  int count;
  uint16_t value[3];
  std::size_t consumed;
  bool plain;
  uint64_t magnitude[3];
};

Clock scan_clock(const char* s) {
  Clock c{};
  c.plain = true;
  std::size_t pos = 0;
  for (int k = 0; k < 3; ++k) {
    if (k > 0) {
      if (s[pos] != ':') break;
      ++pos;
    }
    const Number n = scan_hu(s + pos);
    if (!n.ok) {
      if (k > 0) c.plain = false;  // a colon that leads nowhere
      break;
    }
    pos += n.used;
    c.value[k] = n.value;
    c.magnitude[k] = n.magnitude;
    c.plain = c.plain && n.plain;
    c.count = k + 1;
    c.consumed = pos;
  }
  return c;
}

constexpr uint16_t min_u16(uint16_t a, uint16_t b) { return a < b ? a : b; }

struct Reader {
  PosixText& out;
  const char* p;

  // A name: three or more letters, or <...> with three or more letters, digits and signs.
  bool name(int which) {
    const char* start = p;
    const char* q = p;
    while (is_alpha(*q)) ++q;
    std::size_t length = static_cast<std::size_t>(q - start);
    if (length < 3) {
      q = p;
      if (*q++ != '<') return false;
      start = q;
      while (is_alpha(*q) || is_digit(*q) || *q == '+' || *q == '-') ++q;
      length = static_cast<std::size_t>(q - start);
      if (*q++ != '>' || length < 3) return false;
    }
    out.name[which] = start;
    out.name_length[which] = length;
    p = q;
    return true;
  }

  // An offset: [+-]hh[:mm[:ss]], west positive; stored east positive, clamped to 24:59:59.
  // The standard offset must be there; a missing daylight offset is one hour more than the
  // standard one.
  bool offset(int which) {
    const char* tz = p;
    if (which == 0 && (*tz == '\0' || (*tz != '+' && *tz != '-' && !is_digit(*tz)))) return false;
    int32_t sign = -1;
    bool had_sign = false;
    if (*tz == '+' || *tz == '-') {
      sign = *tz == '-' ? 1 : -1;
      ++tz;
      had_sign = true;
    }
    p = tz;
    const Clock c = scan_clock(tz);
    if (c.count > 0) {
      const uint16_t hh = c.value[0];
      const uint16_t mm = c.count > 1 ? c.value[1] : 0;
      const uint16_t ss = c.count > 2 ? c.value[2] : 0;
      const int32_t seconds = min_u16(ss, 59) + min_u16(mm, 59) * 60 + min_u16(hh, 24) * 60 * 60;
      out.rule.half[which].offset = sign * seconds;
      if (!c.plain || c.magnitude[0] > 24 || (c.count > 1 && c.magnitude[1] > 59) ||
          (c.count > 2 && c.magnitude[2] > 59))
        out.strict = false;
      p = tz + c.consumed;
      return true;
    }
    if (which == 0) {
      out.rule.half[0].offset = 0;
      return false;
    }
    if (had_sign) out.strict = false;
    out.rule.half[1].offset = out.rule.half[0].offset + 60 * 60;
    return true;
  }

  // A rule: ,Jn or ,n or ,Mm.w.d, then /time (2:00 when left out). An empty rule is the
  // United States' rule of 2007. On failure the half keeps whatever was stored before it.
  bool rule(int which) {
    PosixHalf& r = out.rule.half[which];
    const char* tz = p;
    if (*tz == ',') {
      ++tz;
    } else {
      out.strict = false;
    }
    if (*tz == 'J' || is_digit(*tz)) {
      r.day_kind = *tz == 'J' ? RuleDay::kJulian : RuleDay::kZeroBased;
      if (r.day_kind == RuleDay::kJulian && !is_digit(*++tz)) return false;
      // strtoul from a digit: digits only, saturating.
      uint64_t d = 0;
      bool overflow = false;
      while (is_digit(*tz)) {
        const auto digit = static_cast<uint64_t>(*tz - '0');
        if (d > (UINT64_MAX - digit) / 10) {
          overflow = true;
        } else {
          d = d * 10 + digit;
        }
        ++tz;
      }
      if (overflow || d > 365) return false;
      if (r.day_kind == RuleDay::kJulian && d == 0) return false;
      r.day = static_cast<uint16_t>(d);
    } else if (*tz == 'M') {
      r.day_kind = RuleDay::kMonthWeek;
      // sscanf(tz, "M%hu.%hu.%hu%n"): each number is stored as it is converted.
      const char* q = tz + 1;
      int count = 0;
      bool plain = true;
      uint16_t* const fields[3] = {&r.month, &r.week, &r.day};
      for (int k = 0; k < 3; ++k) {
        if (k > 0) {
          if (*q != '.') break;
          ++q;
        }
        const Number n = scan_hu(q);
        if (!n.ok) break;
        *fields[k] = n.value;
        plain = plain && n.plain;
        q += n.used;
        count = k + 1;
      }
      if (count != 3 || r.month < 1 || r.month > 12 || r.week < 1 || r.week > 5 || r.day > 6)
        return false;
      if (!plain) out.strict = false;
      tz = q;
    } else if (*tz == '\0') {
      r.day_kind = RuleDay::kMonthWeek;
      r.month = which == 0 ? 3 : 11;
      r.week = which == 0 ? 2 : 1;
      r.day = 0;
      out.strict = false;
    } else {
      return false;
    }

    if (*tz != '\0' && *tz != '/' && *tz != ',') return false;
    if (*tz == '/') {
      ++tz;
      if (*tz == '\0') return false;
      const bool negative = *tz == '-';
      if (negative) ++tz;
      uint16_t hh = 2;
      uint16_t mm = 0;
      uint16_t ss = 0;
      const Clock c = scan_clock(tz);
      if (c.count > 0) hh = c.value[0];
      if (c.count > 1) mm = c.value[1];
      if (c.count > 2) ss = c.value[2];
      tz += c.consumed;
      r.time = (negative ? -1 : 1) * (hh * 60 * 60 + mm * 60 + ss);
      if (c.count == 0 || !c.plain || c.magnitude[0] > 167 ||
          (c.count > 1 && c.magnitude[1] > 59) || (c.count > 2 && c.magnitude[2] > 59))
        out.strict = false;
    } else {
      r.time = 2 * 60 * 60;
    }
    p = tz;
    return true;
  }
};

// Days before each month (index 1..12 is month m's end), in common and leap years.
constexpr uint16_t kMonthStarts[2][13] = {
    {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366}};

// int arithmetic as the C library's compiled code performs it, wrapping on overflow.
constexpr int32_t wrap32(int64_t v) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}

}  // namespace

void posix_read(const char* text, PosixText* out) {
  *out = PosixText{};
  out->name[0] = out->name[1] = "";
  out->strict = true;
  Reader r{*out, text};
  if (r.name(0) && r.offset(0)) {
    if (*r.p != '\0') {
      if (r.name(1)) {
        r.offset(1);
        if (*r.p == '\0' || (r.p[0] == ',' && r.p[1] == '\0')) out->needs_rule_file = true;
      } else {
        out->strict = false;
      }
      if (r.rule(0)) {
        if (!r.rule(1)) out->strict = false;
      } else {
        out->strict = false;
      }
      if (*r.p != '\0') out->strict = false;
    } else {
      // No daylight time: the second half is the first.
      out->name[1] = out->name[0];
      out->name_length[1] = out->name_length[0];
      out->rule.half[1].offset = out->rule.half[0].offset;
    }
  } else {
    out->strict = false;
  }
  for (const PosixHalf& h : out->rule.half) {
    if (h.day_kind == RuleDay::kMonthWeek && (h.month < 1 || h.month > 12))
      out->month_out_of_range = true;
  }
}

int64_t posix_change(const PosixHalf& r, int32_t year) {
  // January 1st, 0:00 UTC, of the year; every year up to 1970 counts as 1970.
  int64_t t = 0;
  if (year > 1970) {
    const int64_t days = int64_t{year - 1970} * 365 + ((year - 1) / 4 - 1970 / 4) -
                         ((year - 1) / 100 - 1970 / 100) + ((year - 1) / 400 - 1970 / 400);
    t = int64_t{wrap32(days)} * kSecondsPerDay;
  }
  const bool leap = is_leap_year(year);
  switch (r.day_kind) {
    case RuleDay::kJulian:
      // February 29 is never counted: day 60 is March 1 in every year.
      t += int64_t{r.day - 1} * kSecondsPerDay;
      if (r.day >= 60 && leap) t += kSecondsPerDay;
      break;
    case RuleDay::kZeroBased:
      t += int64_t{r.day} * kSecondsPerDay;
      break;
    case RuleDay::kMonthWeek: {
      const uint16_t* const month_end = &kMonthStarts[leap ? 1 : 0][r.month];
      t += int64_t{month_end[-1]} * kSecondsPerDay;
      // Zeller's congruence for the weekday of the month's first day, in int as glibc has it.
      const int32_t m1 = (r.month + 9) % 12 + 1;
      const int32_t yy0 = r.month <= 2 ? wrap32(int64_t{year} - 1) : year;
      const int32_t yy1 = yy0 / 100;
      const int32_t yy2 = yy0 % 100;
      int32_t dow = ((26 * m1 - 2) / 10 + 1 + yy2 + yy2 / 4 + yy1 / 4 - 2 * yy1) % 7;
      if (dow < 0) dow += 7;
      int32_t d = r.day - dow;
      if (d < 0) d += 7;
      for (unsigned i = 1; i < r.week; ++i) {
        if (d + 7 >= static_cast<int32_t>(month_end[0]) - month_end[-1]) break;
        d += 7;
      }
      t += int64_t{d} * kSecondsPerDay;
      break;
    }
  }
  return t - r.offset + r.time;
}

bool posix_is_dst(const PosixRule& rule, int64_t t, int64_t utc_year) {
  const int32_t year = wrap32(utc_year);
  const int64_t start = posix_change(rule.half[0], year);
  const int64_t end = posix_change(rule.half[1], year);
  // Daylight time that spans the new year (the southern hemisphere) starts after it ends.
  if (start > end) return t < end || t >= start;
  return t >= start && t < end;
}

uint64_t posix_names_size(const PosixText& text) {
  uint64_t size = text.name_length[0] + 1;
  if (text.name[1] != text.name[0]) size += text.name_length[1] + 1;
  return size;
}

void posix_store(const PosixText& text, char* chars, uint32_t at, PosixRule* rule) {
  *rule = text.rule;
  std::memcpy(chars + at, text.name[0], text.name_length[0]);
  chars[at + text.name_length[0]] = '\0';
  rule->half[0].name = at;
  if (text.name[1] == text.name[0]) {
    rule->half[1].name = at;
    return;
  }
  const auto second = static_cast<uint32_t>(at + text.name_length[0] + 1);
  std::memcpy(chars + second, text.name[1], text.name_length[1]);
  chars[second + text.name_length[1]] = '\0';
  rule->half[1].name = second;
}

}  // namespace morva::detail
