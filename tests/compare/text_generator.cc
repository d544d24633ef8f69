// SPDX-License-Identifier: MIT
// The generator of texts: plausible expressions built from the library's own vocabulary,
// near-misses with values at and past every limit, and junk, each from a random stream that
// depends only on the seed and the index.
#include "text_generator.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "text/vocabulary.h"

namespace morva::compare {

namespace {

using morva::detail::kMilitaryZoneWords;
using morva::detail::kMonthDayWords;
using morva::detail::kOtherWords;
using morva::detail::kUnitWords;
using morva::detail::kZoneWords;
using morva::detail::TOK_MINUTE_UNIT;
using morva::detail::TOK_MONTH_NAME;
using morva::detail::TOK_NUMBER;
using morva::detail::TOK_WEEKDAY;
using morva::detail::TOK_ZONE;
using morva::detail::WordEntry;

// Each step, an xor with a shifted copy or a multiply by an odd constant, can be undone modulo
// 2^64, so two different inputs cannot give the same output.
uint64_t mix64(uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  return z ^ (z >> 31);
}

// splitmix64, started from the seed and the index so that neighbouring indices give unrelated
// streams.
class Rng {
 public:
  // The seed is mixed before the index is folded in, and the index is multiplied by an odd
  // constant, so for one seed every index starts from its own state.
  Rng(uint64_t seed, uint64_t index)
      : state_(mix64(mix64(seed + 0x9E3779B97F4A7C15u) ^ (index * 0xD1B54A32D192ED03u))) {}

  // The order of draws is part of the result. Adding, dropping or moving one draw anywhere in this
  // file changes what follows it in the texts of existing seed and index pairs.
  uint64_t next() {
    state_ += 0x9E3779B97F4A7C15u;
    return mix64(state_);
  }
  // Uniform in 0 .. n-1, for n >= 1.
  uint32_t below(uint32_t n) {
    // Scales the upper 32 bits of a draw by n and keeps the whole part, so the result stays below
    // n without a division. For n = 6 an upper half of 0x80000000, the middle of the range, gives
    // 3.
    return static_cast<uint32_t>(((next() >> 32) * static_cast<uint64_t>(n)) >> 32);
  }
  // Both ends are included, and high must not be below low: range(1, 12) is 1 + below(12), so 1 to
  // 12.
  int32_t range(int32_t low, int32_t high) {
    return low + static_cast<int32_t>(below(static_cast<uint32_t>(high - low + 1)));
  }
  // A p of 0 is always false and a p of 100 or more always true, but a draw is spent in each case.
  bool percent(uint32_t p) { return below(100) < p; }
  template <typename T>
  T pick(std::initializer_list<T> values) {
    // The list must not be empty. Its elements are evaluated before this draw, so an element that
    // itself calls the generator spends its draw whether or not it is picked.
    return values.begin()[below(static_cast<uint32_t>(values.size()))];
  }
  template <std::size_t N>
  const WordEntry& pick_entry(const WordEntry (&table)[N]) {
    return table[below(static_cast<uint32_t>(N))];
  }
  // An entry of `table` with `token`; the tables are short and the tokens common in them.
  template <std::size_t N>
  const WordEntry& pick_entry(const WordEntry (&table)[N], int token) {
    // Drawing again until the token fits makes all matching entries equally likely. A token that
    // the table lacks would keep this loop running for ever.
    for (;;) {
      const WordEntry& e = pick_entry(table);
      if (e.token == token) return e;
    }
  }

 private:
  uint64_t state_;
};

// Appends, silently stopping at the longest text; a text cut short is still a text to compare.
class Out {
 public:
  // Starting from length 0 lets a caller reuse one Text; whatever it held before is dropped.
  explicit Out(Text* t) : t_(t) { t_->length = 0; }
  // The terminator is written here and nowhere else, so the bytes are a C string only once the
  // writer is gone. The array has one byte more than the longest text, which leaves room for it at
  // full length.
  ~Out() { t_->bytes[t_->length] = '\0'; }
  Out(const Out&) = delete;
  Out& operator=(const Out&) = delete;
  Out(Out&&) = delete;
  Out& operator=(Out&&) = delete;

  void ch(char c) {
    // A zero byte is dropped so that the length always agrees with the terminator. At full length
    // further bytes are dropped too, so callers need no check of their own.
    if (t_->length < kMaxTextLength && c != '\0') t_->bytes[t_->length++] = c;
  }
  void str(const char* s) {
    while (*s != '\0') ch(*s++);
  }
  // Stops at the end of the name as well as after n bytes, so asking for four letters of "may"
  // gives "may".
  void prefix(const char* s, std::size_t n) {
    for (std::size_t i = 0; i < n && s[i] != '\0'; ++i) ch(s[i]);
  }
  // The width counts digits and not the sign, and it pads without ever cutting: 5 at width 2 is
  // "05", -5 is "-05" and 123 stays "123".
  void num(int64_t v, int width = 0) {
    char digits[24];
    int n = 0;
    // Negating in unsigned arithmetic keeps the most negative value defined, where negating the
    // signed value would overflow.
    uint64_t u = v < 0 ? 0u - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    // The body runs at least once, so zero comes out as "0". Digits are collected from the lowest
    // up and written in reverse.
    do {
      digits[n++] = static_cast<char>('0' + u % 10);
      u /= 10;
    } while (u != 0);
    if (v < 0) ch('-');
    for (int i = n; i < width; ++i) ch('0');
    while (n > 0) ch(digits[--n]);
  }
  std::size_t length() const { return t_->length; }
  char* bytes() { return t_->bytes; }
  // Sets the length without touching the bytes. The caller must already have put them in place and
  // must keep n within kMaxTextLength, since the destructor writes at that index.
  void set_length(std::size_t n) { t_->length = n; }

 private:
  Text* t_;
};

// How far a value strays: plausible values parse, edge values sit at and just past the limits.
enum class Mood { kPlausible, kEdge };

Mood mood_for(Rng& r, uint32_t edge_percent) {
  return r.percent(edge_percent) ? Mood::kEdge : Mood::kPlausible;
}

// The chances nest: 85% one space, 7.5% two spaces, 3.75% a tab and 3.75% nothing.
void blank(Rng& r, Out& o) {
  if (r.percent(85))
    o.ch(' ');
  else if (r.percent(50))
    o.str("  ");
  else if (r.percent(50))
    o.ch('\t');
  // else nothing: some items are glued together
}

// ---- clock times ------------------------------------------------------------------------

void meridian(Rng& r, Out& o) {
  // Drawn apart from the spelling, so each spelling serves both halves of the day. Four of the six
  // spelling draws fall to the plain lower-case form.
  const bool pm = r.percent(50);
  switch (r.below(6)) {
    case 0:
      o.str(pm ? "p.m." : "a.m.");
      break;
    case 1:
      o.str(pm ? "PM" : "AM");
      break;
    default:
      o.str(pm ? "pm" : "am");
      break;
  }
}

void two_digits(Rng& r, Out& o, int32_t v, Mood m) {
  // A single or a third digit is a near-miss that the scanner reads as another number.
  if (m == Mood::kEdge && r.percent(15)) {
    // Width 1 shows only below ten: 5 becomes "5" or "005", while 59 stays "59" or becomes "059".
    o.num(v, r.percent(50) ? 1 : 3);
    return;
  }
  o.num(v, 2);
}

void offset_four(Rng& r, Out& o, Mood m) {
  o.ch(r.percent(50) ? '-' : '+');
  if (m == Mood::kEdge) {
    // These stray in the number of digits as well as in value, and a few well-formed offsets are
    // left among them.
    o.str(r.pick({"2400", "9999", "0060", "05", "5", "123456", "0000", "1500", "2359"}));
    return;
  }
  o.str(r.pick({"0000", "0100", "0500", "0530", "0545", "0800", "1000", "1030", "1200", "1300",
                "1400", "0330", "0930"}));
}

void offset_colon(Rng& r, Out& o, Mood m) {
  o.ch(r.percent(50) ? '-' : '+');
  if (m == Mood::kEdge) {
    o.str(r.pick({"24:00", "05:3", "5:30", "05:60", "99:99", "00:00", "14:00", "05:30:00"}));
    return;
  }
  o.str(r.pick({"00:00", "01:00", "05:00", "05:30", "05:45", "08:00", "10:30", "12:00", "13:45",
                "03:30", "09:30"}));
}

// Declared early because a clock time can end in any zone form, while the zone code stands further
// down with the tables it uses.
void zone_word(Rng& r, Out& o, Mood m);

void clock_time(Rng& r, Out& o, Mood m) {
  const bool edge = m == Mood::kEdge;
  // All four values are drawn before the form is chosen, one draw each in either mood, so a form
  // that leaves some unused does not shift the stream.
  const int32_t h12 = edge ? r.pick({0, 12, 13, 1, 11, 24}) : r.range(1, 12);
  const int32_t h24 = edge ? r.pick({0, 23, 24, 25, 12, 99}) : r.range(0, 23);
  const int32_t minute = edge ? r.pick({0, 59, 60, 99, 5}) : r.range(0, 59);
  const int32_t second = edge ? r.pick({0, 59, 60, 61}) : r.range(0, 59);
  switch (r.below(11)) {
    case 0:  // 10am, 10 am
      o.num(h12);
      if (r.percent(30)) o.ch(' ');
      meridian(r, o);
      break;
    case 1:  // 10:30pm
      o.num(h12);
      o.ch(':');
      two_digits(r, o, minute, m);
      if (r.percent(30)) o.ch(' ');
      meridian(r, o);
      break;
    case 2:  // 22:15
      // The width matters for hours below ten: 9 is written as "09" or "9".
      o.num(h24, r.percent(50) ? 2 : 1);
      o.ch(':');
      two_digits(r, o, minute, m);
      break;
    case 3:  // 22:15:05, perhaps 10:15:05 pm
      o.num(h24, 2);
      o.ch(':');
      two_digits(r, o, minute, m);
      o.ch(':');
      two_digits(r, o, second, m);
      // The hour is from the 24-hour range, so even plausible mood can write one above twelve with
      // a meridian, such as "22:15:05 pm".
      if (r.percent(15)) {
        blank(r, o);
        meridian(r, o);
      }
      break;
    case 4:  // 10:30 -0500
      o.num(h24, 2);
      o.ch(':');
      two_digits(r, o, minute, m);
      if (r.percent(50)) o.ch(' ');
      offset_four(r, o, m);
      break;
    case 5:  // 10:30:00+05:30
      o.num(h24, 2);
      o.ch(':');
      two_digits(r, o, minute, m);
      o.ch(':');
      two_digits(r, o, second, m);
      // The blank before an offset with a colon is tried in edge mood alone; plausible mood always
      // glues the two.
      if (edge && r.percent(30)) o.ch(' ');
      offset_colon(r, o, m);
      break;
    case 6: {  // 10:30:15.250z, 10:30:15.250 pst
      o.num(h24, 2);
      o.ch(':');
      two_digits(r, o, minute, m);
      o.ch(':');
      two_digits(r, o, second, m);
      o.ch(r.percent(85) ? '.' : ',');
      // One to six digits in plausible mood, up to twenty in edge mood, which is more than a
      // 64-bit integer can hold.
      const int digits = edge ? r.pick({1, 9, 10, 12, 20}) : r.range(1, 6);
      for (int i = 0; i < digits; ++i) o.ch(static_cast<char>('0' + r.below(10)));
      // Only a standard-time zone or an offset with ':' may follow a fraction.
      switch (r.below(edge ? 6 : 3)) {
        case 0:
          o.ch(r.percent(50) ? 'z' : 'Z');
          break;
        case 1:
          offset_colon(r, o, m);
          break;
        case 2:
          o.ch(' ');
          o.str(r.pick_entry(kZoneWords, TOK_ZONE).name);
          break;
        case 3:
          offset_four(r, o, m);
          break;
        case 4:
          o.ch(' ');
          zone_word(r, o, m);
          break;
        default:
          break;  // no zone at all
      }
      break;
    }
    case 7:  // 12 a.m., 12pm
      // Twelve is the hour whose meridian works the other way round: 12 am is second 0 of the day
      // and 12 pm is second 43200. Edge mood adds 0 and 13, just outside a twelve-hour clock.
      o.num(edge ? r.pick({0, 12, 13}) : 12);
      if (r.percent(50)) o.ch(' ');
      meridian(r, o);
      break;
    case 8:  // 10:30:15 pm
      o.num(h12);
      o.ch(':');
      two_digits(r, o, minute, m);
      o.ch(':');
      two_digits(r, o, second, m);
      o.ch(' ');
      meridian(r, o);
      break;
    case 9:  // 22:15:05 -0500, which has no rule
      o.num(h24, 2);
      o.ch(':');
      two_digits(r, o, minute, m);
      o.ch(':');
      two_digits(r, o, second, m);
      o.ch(' ');
      offset_four(r, o, m);
      break;
    default:  // 1030 -0500 and 10:30+05:30, both refused; or 10:30 pm
      if (!edge) {
        o.num(h12);
        o.ch(':');
        two_digits(r, o, minute, m);
        o.ch(' ');
        meridian(r, o);
      } else if (r.percent(50)) {
        // Joins the hour and minute as one number: 23 and 59 give 2359. Width 4 keeps the leading
        // zeros, so 0 and 5 give "0005", and a minute of 99 after hour 25 gives 2599.
        o.num(h24 * 100 + minute, 4);
        o.ch(' ');
        offset_four(r, o, m);
      } else {
        o.num(h24, 2);
        o.ch(':');
        two_digits(r, o, minute, m);
        offset_colon(r, o, m);
      }
      break;
  }
}

// ---- dates ------------------------------------------------------------------------------

int32_t year_value(Rng& r, Mood m) {
  // The edge list sets neighbours on both sides of each change of meaning: 69 and 70 around the
  // first year after 1900 that is accepted, 137 and 138 where counting from 1900 stops, and 2038
  // and 2039 at the end of the range.
  if (m == Mood::kEdge)
    return r.pick({0,    1,    69,   70,   71,   99,   100,   137,  138,  1969,
                   1970, 1971, 2037, 2038, 2039, 9999, 10000, 2000, 2100, 1900});
  // Entries listed twice are twice as likely. The last one, a year from 1970 to 2037, is computed
  // while the list is built, so this line always spends two draws.
  return r.pick({2021, 2021, 2025, 2025, 2024, 2020, 2000, 1999, 2030, 1970 + r.range(0, 67)});
}

void year(Rng& r, Out& o, Mood m) {
  const int32_t y = year_value(r, m);
  // Two digits count from 1900: "99" is 1999, "21" is 1921 and fails.
  if (y >= 1900 && y < 2100 && r.percent(15) && (m == Mood::kEdge || y < 2000))
    o.num(y % 100, 2);
  else
    o.num(y);
}

void month_name(Rng& r, Out& o, Mood m) {
  const char* name = r.pick_entry(kMonthDayWords, TOK_MONTH_NAME).name;
  const std::size_t length = std::strlen(name);
  // The sixth case, a name cut in the wrong place, is reached in edge mood alone.
  switch (r.below(m == Mood::kEdge ? 6 : 5)) {
    case 0:
    case 1:
      o.str(name);
      break;
    case 2:
      o.prefix(name, 3);
      break;
    case 3:  // "feb." is read as "feb"
      o.prefix(name, 3);
      o.ch('.');
      break;
    case 4:
      // Writes September whichever month was picked above, because it is the month with two short
      // forms.
      o.str(r.percent(50) ? "sept" : "sep");
      break;
    default:  // a cut that is no name: "janu", "februar"
      // The cut keeps at least four letters and stops one short of the whole: a name of eight
      // letters is cut to between four and seven. With four letters or fewer, below(1) adds
      // nothing and the name comes out whole.
      o.prefix(name, 4 + r.below(static_cast<uint32_t>(length > 4 ? length - 4 : 1)));
      break;
  }
}

void date(Rng& r, Out& o, Mood m) {
  const bool edge = m == Mood::kEdge;
  const int32_t month = edge ? r.pick({0, 1, 2, 12, 13, 99}) : r.range(1, 12);
  // Plausible days stop at 28, a day that every month has, so no choice of month can spoil the
  // date. The edge list covers the ends of short and long months and the values just outside them.
  const int32_t day = edge ? r.pick({0, 1, 28, 29, 30, 31, 32, 99}) : r.range(1, 28);
  switch (r.below(14)) {
    case 0:  // 2/25
      o.num(month);
      o.ch('/');
      o.num(day);
      break;
    case 1:  // 2/25/2021
      o.num(month, r.percent(30) ? 2 : 1);
      o.ch('/');
      o.num(day);
      o.ch('/');
      year(r, o, m);
      break;
    case 2:  // 2021-02-25
      o.num(year_value(r, m));
      o.ch('-');
      o.num(month, 2);
      o.ch('-');
      o.num(day, 2);
      break;
    case 3:  // feb 25
      month_name(r, o, m);
      o.ch(' ');
      o.num(day);
      break;
    case 4:  // feb 25, 2021
      month_name(r, o, m);
      o.ch(' ');
      o.num(day);
      o.ch(',');
      if (r.percent(80)) o.ch(' ');
      year(r, o, m);
      break;
    case 5:  // feb 25 2021
      month_name(r, o, m);
      o.ch(' ');
      o.num(day);
      o.ch(' ');
      year(r, o, m);
      break;
    case 6:  // 25 feb 2021
      o.num(day);
      o.ch(' ');
      month_name(r, o, m);
      o.ch(' ');
      year(r, o, m);
      break;
    case 7:  // 25 feb
      o.num(day);
      // One time in five the day and the month are glued, as in "25feb", so the scanner must split
      // digits from letters by itself.
      if (r.percent(80)) o.ch(' ');
      month_name(r, o, m);
      break;
    case 8:  // 25-feb-2021
      o.num(day, r.percent(50) ? 2 : 1);
      o.ch('-');
      month_name(r, o, m);
      o.ch('-');
      year(r, o, m);
      break;
    case 9:  // 20210225
      // Padding all three parts keeps the usual eight digits: 2021, 2 and 25 give "20210225", and
      // year 69 gives "00690225". The edge year 10000 makes nine digits.
      o.num(year_value(r, m), 4);
      o.num(month, 2);
      o.num(day, 2);
      break;
    case 10:  // 2021-02-25.10:30, 2021-02-25.10:30:00+05:30
      o.num(year_value(r, m));
      o.ch('-');
      o.num(month, 2);
      o.ch('-');
      o.num(day, 2);
      o.ch('.');
      // The clock behind the dot is drawn here and not by clock_time, because this form takes no
      // blank and no meridian. Edge mood allows hours up to 25 and seconds up to 61.
      o.num(r.range(0, edge ? 25 : 23), 2);
      o.ch(':');
      o.num(r.range(0, 59), 2);
      if (r.percent(50)) {
        o.ch(':');
        o.num(r.range(0, edge ? 61 : 59), 2);
        if (r.percent(50)) offset_colon(r, o, m);
      }
      break;
    case 11:  // negative years through dashes: 25-feb--2021, 2021--02-25, -2021-02-25
      // In plausible mood below(1) is always 0, so only the form with the month name is written;
      // the draw is still spent.
      switch (r.below(edge ? 3 : 1)) {
        case 0:
          o.num(day);
          o.ch('-');
          month_name(r, o, m);
          o.str("--");
          o.num(year_value(r, m));
          break;
        case 1:
          o.num(year_value(r, m));
          o.str("--");
          o.num(month, 2);
          o.ch('-');
          o.num(day, 2);
          break;
        default:
          o.ch('-');
          o.num(year_value(r, m));
          o.ch('-');
          o.num(month, 2);
          o.ch('-');
          o.num(day, 2);
          break;
      }
      break;
    case 12:  // feb-25-2021, 2021-feb-25: read as signed numbers, which other rules may take
      // Plausible mood puts the day first, as in "25-feb-2021". The two orders with the month name
      // or the year in front come from edge mood.
      if (!edge) {
        o.num(day);
        o.ch('-');
        month_name(r, o, m);
        o.ch('-');
        o.num(year_value(r, m));
      } else if (r.percent(50)) {
        month_name(r, o, m);
        o.ch('-');
        o.num(day);
        o.ch('-');
        year(r, o, m);
      } else {
        o.num(year_value(r, m));
        o.ch('-');
        month_name(r, o, m);
        o.ch('-');
        o.num(day);
      }
      break;
    default:  // 2/25/99 with the slash date and a two-digit year
      o.num(month);
      o.ch('/');
      o.num(day);
      o.ch('/');
      // From 70 to 99 the two digits mean 1970 to 1999. Edge mood takes in the smaller values too,
      // which fall before 1970.
      o.num(edge ? r.range(0, 99) : r.range(70, 99), 2);
      break;
  }
}

// ---- weekdays ---------------------------------------------------------------------------

void weekday(Rng& r, Out& o, Mood m) {
  if (r.percent(45)) {
    // Plausible mood stops before the last two cases, so the odd counts such as "0", "-0" or 52,
    // and those from 6 to 99, belong to edge mood.
    switch (r.below(m == Mood::kEdge ? 8 : 6)) {
      case 0:
        o.str("next");
        break;
      case 1:
        o.str("last");
        break;
      case 2:
        o.str("this");
        break;
      case 3:
        o.str(r.pick_entry(kOtherWords, TOK_NUMBER).name);
        break;
      case 4:
        o.num(r.range(1, 5));
        break;
      case 5:  // a signed count before a weekday is refused
        // The sign is added in edge mood alone; in plausible mood this case is one more small
        // unsigned count.
        if (m == Mood::kEdge) o.ch(r.percent(50) ? '+' : '-');
        o.num(r.range(1, 3));
        break;
      case 6:
        o.str(r.pick({"0", "52", "second", "-0", "2147483646", "1000"}));
        break;
      default:
        o.num(r.range(6, 99));
        break;
    }
    blank(r, o);
  }
  const char* name = r.pick_entry(kMonthDayWords, TOK_WEEKDAY).name;
  switch (r.below(5)) {
    case 0:
    case 1:
      o.str(name);
      break;
    case 2:
      o.prefix(name, 3);
      break;
    case 3:
      o.prefix(name, 3);
      o.ch('.');
      break;
    default:  // "tues", "wednes", "thur" are in the table; "frid" is not
      // Edge mood cuts after four letters, so "friday" becomes "frid". Plausible mood uses the
      // three-letter form again.
      o.prefix(name, m == Mood::kEdge ? 4 : 3);
      break;
  }
  if (r.percent(12)) o.ch(',');
}

// ---- zones ------------------------------------------------------------------------------

void dotted(Out& o, const char* name, bool final_dot) {
  for (const char* p = name; *p != '\0'; ++p) {
    o.ch(*p);
    // Looking one byte ahead finds the last letter, whose dot is optional: "est" becomes "e.s.t."
    // or "e.s.t". The byte after a letter is at worst the terminator, so the look stays inside the
    // name.
    if (p[1] != '\0' || final_dot) o.ch('.');
  }
}

void zone_word(Rng& r, Out& o, Mood m) {
  // One draw is split by rising bounds: 60% a word from the zone table, 15% a military letter, 12%
  // a zone with "dst", 9% a dotted name and the last 4% by mood. Moving one bound changes the
  // share on both sides of it.
  const uint32_t form = r.below(100);
  if (form < 60) {
    o.str(r.pick_entry(kZoneWords).name);
  } else if (form < 75) {
    // "j" is the one letter that names no zone.
    if (r.percent(8))
      o.ch('j');
    else
      o.str(r.pick_entry(kMilitaryZoneWords).name);
  } else if (form < 87) {  // pst dst
    o.str(r.pick_entry(kZoneWords, TOK_ZONE).name);
    o.ch(' ');
    o.str("dst");
  } else if (form < 96) {  // e.s.t.
    dotted(o, r.pick_entry(kZoneWords).name, r.percent(70));
  } else if (m == Mood::kEdge) {  // edt dst, dst alone
    if (r.percent(50)) {
      o.str(r.pick_entry(kZoneWords).name);
      o.ch(' ');
    }
    o.str("dst");
  } else {
    o.str(r.pick({"utc", "gmt", "z", "UTC"}));
  }
}

// ---- relative items ---------------------------------------------------------------------

void unit(Rng& r, Out& o, bool plural) {
  // The plural is chosen by the caller without regard to the count, so "1 weeks" and "3 week" both
  // occur.
  o.str(r.pick_entry(kUnitWords).name);
  if (plural) o.ch('s');
}

void count(Rng& r, Out& o, Mood m) {
  if (m == Mood::kEdge) {
    // Kept as strings because a leading '+' and a "-0" cannot come out of num(). Some neighbours
    // lie on either side of what signed 32-bit seconds can hold: 596523 hours are 2147482800
    // seconds, while 596524 are 2147486400, past 2147483647. The unit is drawn separately, so a
    // count meets the unit it is tight for only now and then.
    o.str(
        r.pick({"0",          "2147483646", "2147483647",  "1000000",     "100000000", "596523",
                "596524",     "35791394",   "35791395",    "24855",       "24856",     "178956971",
                "9999999999", "4294967296", "-2147483646", "+2147483646", "-0",        "+0",
                "68",         "69",         "816"}));
    return;
  }
  // A quarter of plausible counts carry a sign, split evenly between plus and minus.
  if (r.percent(25)) o.ch(r.percent(50) ? '+' : '-');
  o.num(r.pick({1, 2, 3, 5, 7, 10, 12, 24, 30, 90, 365, r.range(1, 1000)}));
}

void relative(Rng& r, Out& o, Mood m) {
  switch (r.below(9)) {
    case 0:
    case 1: {  // tomorrow, yesterday, now, today, this
      o.str(r.pick_entry(kOtherWords, TOK_MINUTE_UNIT).name);
      break;
    }
    case 2:
    case 3:
    case 4:  // 3 weeks, +2 hours, -1 month
      count(r, o, m);
      blank(r, o);
      unit(r, o, r.percent(60));
      break;
    case 5:  // next week, last month, third day
      o.str(r.pick({"next", "last", "this", "first", "third", "twelfth"}));
      o.ch(' ');
      unit(r, o, r.percent(10));
      break;
    case 6:  // week, hours
      unit(r, o, r.percent(30));
      break;
    case 7:  // fortnight, 2 fortnights
      if (r.percent(50)) {
        count(r, o, m);
        o.ch(' ');
      }
      o.str(r.percent(50) ? "fortnight" : "fortnights");
      break;
    default:  // 5 secs, 90 mins
      count(r, o, m);
      o.ch(' ');
      o.str(r.pick({"secs", "sec", "mins", "min", "seconds", "minutes", "hrs", "yrs"}));
      break;
  }
  // Applies to every form above, so "ago" can also follow a word such as "tomorrow" that has no
  // count.
  if (r.percent(20)) {
    o.str(" ago");
    // A second "ago" follows no unit and is refused; chains come from several items.
    if (m == Mood::kEdge && r.percent(30)) o.str(" ago");
  }
}

// ---- bare numbers -----------------------------------------------------------------------

void bare_number(Rng& r, Out& o) {
  // There is no mood here: the values near limits come in texts of every kind. Strings keep
  // leading zeros apart, so "0", "00" and "0000" are three different inputs.
  if (r.percent(60)) {
    o.str(r.pick({"7",          "45",         "1030",        "10000",    "10001",    "20210225",
                  "2147483646", "2147483647", "12345678901", "0",        "00",       "0000",
                  "2400",       "2359",       "60",          "61",       "69",       "70",
                  "137",        "138",        "1969",        "1970",     "2037",     "2038",
                  "2039",       "19700101",   "20380119",    "20380120", "99991231", "20210229",
                  "20240229",   "20211301",   "20210132",    "959",      "960",      "100",
                  "99",         "1",          "12",          "13",       "24",       "25",
                  "9999"}));
    return;
  }
  if (r.percent(15)) o.ch(r.percent(50) ? '+' : '-');
  // Every length from one digit to eleven.
  const int32_t digits = r.range(1, 11);
  // The first digit is never 0, so the number really has the drawn length. Ten digits may pass the
  // signed 32-bit range and eleven always do.
  o.ch(static_cast<char>('1' + r.below(9)));
  for (int32_t i = 1; i < digits; ++i) o.ch(static_cast<char>('0' + r.below(10)));
}

// ---- comments and junk ------------------------------------------------------------------

void comment(Rng& r, Out& o) {
  switch (r.below(6)) {
    case 0:
      o.str("(after the stand-up)");
      break;
    case 1:
      o.str("(a (nested) comment)");
      break;
    case 2:
      o.str(r.percent(50) ? "(unclosed" : "(a (b)");
      break;
    case 3: {
      const uint32_t depth = 1 + r.below(40);
      for (uint32_t i = 0; i < depth; ++i) o.ch('(');
      // "10am" would be a clock time outside the parentheses, so a comment that is not skipped
      // whole can change the result.
      o.str(r.percent(50) ? "x" : "10am");
      // Sometimes one short, which leaves the comment open to the end.
      const uint32_t closing = r.percent(80) ? depth : depth - 1;
      // With one closing parenthesis too few and a depth of 1, none is written at all.
      for (uint32_t i = 0; i < closing; ++i) o.ch(')');
      break;
    }
    case 4:
      o.str(r.percent(50) ? "()" : ")");
      break;
    default:
      o.str("(tomorrow 10am utc)");
      break;
  }
}

void letters(Rng& r, Out& o, uint32_t n) {
  for (uint32_t i = 0; i < n; ++i) o.ch(static_cast<char>('a' + r.below(26)));
}

void junk(Rng& r, Out& o) {
  switch (r.below(8)) {
    case 0:  // an unknown word
      o.str(r.pick({"foo",    "noon",    "midnight", "on",       "the",     "weekend",
                    "oclock", "o'clock", "jan.uary", "e.s.t",    "a.m",     "p.m.x",
                    "pm.",    "mon.day", "xyz",      "week-end", "tomorow", "yesterdays",
                    "agos",   "nexts",   "dsts",     "utcz",     "..",      "."}));
      break;
    case 1:
      letters(r, o, 1 + r.below(10));
      break;
    case 2:  // punctuation
      o.str(r.pick({",", ".",  "/",  ":",  ";",  "-",  "+",  "@",  "#",  "%",    "&",
                    "*", "!",  "?",  "=",  "'",  "\"", "_",  "~",  "[",  "]",    "{",
                    "}", "::", "//", "..", "--", "++", ",,", "/:", ":/", "%s%n", "\\"}));
      break;
    case 3:  // a very long word, known or not at its start
      if (r.percent(50)) o.str(r.pick({"tomorrow", "friday", "february", "utc", "hours"}));
      // Adds 15 to 414 letters. Several such words in one text can pass the longest length, where
      // Out drops the rest.
      letters(r, o, 15 + r.below(400));
      break;
    case 4:  // a long run of digits, or of dots
      // The length, 12 to 71, is drawn once in the loop's first part; drawn in the condition, it
      // would change at each step.
      for (uint32_t i = 0, n = 12 + r.below(60); i < n; ++i)
        o.ch(r.percent(90) ? static_cast<char>('0' + r.below(10)) : '.');
      break;
    case 5:  // a control character
      o.ch(static_cast<char>(r.pick({1, 2, 7, 8, 9, 10, 11, 12, 13, 27, 31, 127})));
      // Zero is left out of the list because Out would drop it and the item would vanish.
      break;
    case 6:  // a byte 0x80..0xFF, which ends the text
      o.ch(static_cast<char>(0x80 + r.below(0x80)));
      break;
    default:  // a word from the vocabulary, glued to punctuation
      o.str(r.pick_entry(kOtherWords).name);
      o.ch(r.pick({',', '.', '/', ':', '-'}));
      break;
  }
}

// ---- whole texts ------------------------------------------------------------------------

enum class Item { kClock, kDate, kWeekday, kZone, kRelative, kNumber, kComment, kJunk };

// Numbers, comments and junk take no mood, so the one drawn for them has no effect on what they
// write.
void item(Rng& r, Out& o, Item kind, Mood m) {
  switch (kind) {
    case Item::kClock:
      clock_time(r, o, m);
      break;
    case Item::kDate:
      date(r, o, m);
      break;
    case Item::kWeekday:
      weekday(r, o, m);
      break;
    case Item::kZone:
      zone_word(r, o, m);
      break;
    case Item::kRelative:
      relative(r, o, m);
      break;
    case Item::kNumber:
      bare_number(r, o);
      break;
    case Item::kComment:
      comment(r, o);
      break;
    case Item::kJunk:
      junk(r, o);
      break;
  }
}

void separator(Rng& r, Out& o) {
  if (r.percent(85)) {
    o.ch(' ');
    return;
  }
  // The empty string glues two items together, and "." or "/" may join them into a different
  // token, so items that are fine apart can still fail side by side.
  o.str(r.pick({"  ", "\t", "\n", "", ",", ", ", " (x) ", "\r\n", "\v", "\f", "   ", ".", "/"}));
}

// At most one clock time, date, weekday and zone, in any order, and up to two relative items;
// most of these parse.
int plausible_items(Rng& r, Item* items) {
  // Every item has its own chance, so the count can reach eight, the size of the caller's array. A
  // further line here needs a larger array there.
  int n = 0;
  if (r.percent(50)) items[n++] = Item::kClock;
  if (r.percent(45)) items[n++] = Item::kDate;
  if (r.percent(15)) items[n++] = Item::kWeekday;
  if (r.percent(25)) items[n++] = Item::kZone;
  if (r.percent(35)) items[n++] = Item::kRelative;
  if (r.percent(10)) items[n++] = Item::kRelative;
  if (r.percent(4)) items[n++] = Item::kComment;
  if (r.percent(4)) items[n++] = Item::kNumber;
  // Without this fallback a plausible text could come out with no item at all.
  if (n == 0)
    items[n++] = r.pick(
        {Item::kClock, Item::kDate, Item::kWeekday, Item::kRelative, Item::kNumber, Item::kZone});
  return n;
}

// One to six items of any kind, repeats included.
int mixed_items(Rng& r, Item* items, bool with_junk) {
  const int n = 1 + static_cast<int>(r.below(6));
  for (int i = 0; i < n; ++i) {
    // Without junk the percent draw is skipped altogether, so the two kinds of mixed text use the
    // stream differently. Relative items are listed twice and so are twice as likely as the
    // others.
    items[i] = with_junk && r.percent(35)
                   ? Item::kJunk
                   : r.pick({Item::kClock, Item::kDate, Item::kWeekday, Item::kZone,
                             Item::kRelative, Item::kRelative, Item::kNumber, Item::kComment});
  }
  return n;
}

void shuffle(Rng& r, Item* items, int n) {
  // Swaps each place, from the last down, with one at or before it, which makes all orders equally
  // likely. It is what gives plausible items their varied order, since they are collected in a
  // fixed one. Zero or one item is left alone.
  for (int i = n - 1; i > 0; --i) {
    const int j = static_cast<int>(r.below(static_cast<uint32_t>(i + 1)));
    const Item t = items[i];
    items[i] = items[j];
    items[j] = t;
  }
}

// Spelled out for ASCII because the C library's versions depend on the locale, and the same seed
// and index must give the same text everywhere.
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Rewrites the finished bytes in place and leaves the length alone, so it must run after the last
// item is written.
void change_case(Rng& r, Out& o) {
  char* b = o.bytes();
  const std::size_t n = o.length();
  switch (r.below(3)) {
    case 0:
      for (std::size_t i = 0; i < n; ++i) b[i] = upper(b[i]);
      break;
    case 1:  // Title Case
      // A letter is raised when the byte before it is no letter, so digits and dots start a word
      // too: "10am" becomes "10Am" and "p.m." becomes "P.M.".
      for (std::size_t i = 0; i < n; ++i)
        if (i == 0 || !is_letter(b[i - 1])) b[i] = upper(b[i]);
      break;
    default:
      for (std::size_t i = 0; i < n; ++i)
        if (r.percent(50)) b[i] = upper(b[i]);
      break;
  }
}

// Puts one byte in at a random place, or overwrites, drops or doubles one.
void damage(Rng& r, Out& o) {
  char* b = o.bytes();
  std::size_t n = o.length();
  // A place equal to n means behind the last byte, which suits an insertion.
  std::size_t at = r.below(static_cast<uint32_t>(n + 1));
  char c = 0;
  switch (r.below(4)) {
    case 0:
      c = static_cast<char>(0x80 + r.below(0x80));
      break;
    case 1:
      // The chosen byte goes straight into the buffer, past the check in Out::ch, so no list here
      // may contain a zero.
      c = static_cast<char>(r.pick({1, 7, 8, 9, 10, 13, 27, 127}));
      break;
    case 2:
      c = r.pick({',', '.', '/', ':', '-', '+', '(', ')'});
      break;
    default:
      if (n == 0) return;
      // Dropping or doubling needs a byte that exists, so the place behind the end moves back to
      // the last one.
      if (at == n) at = n - 1;
      if (r.percent(50)) {  // drop one
        // Closes the gap: "10am" with place 1 becomes "1am". The two ranges overlap, which memmove
        // allows and memcpy does not.
        std::memmove(b + at, b + at + 1, n - at - 1);
        o.set_length(n - 1);
      } else if (n < kMaxTextLength) {  // double one
        // Shifts the rest up by one and leaves the old byte where it was, so "10am" with place 1
        // becomes "100am". A text already at full length stays as it is.
        std::memmove(b + at + 1, b + at, n - at);
        o.set_length(n + 1);
      }
      return;
  }
  // A full text of 1023 bytes is treated as 1022, so the insertion brings it back to 1023 and the
  // terminator still has its place. The position is then pulled back if it pointed behind the new
  // end.
  if (n >= kMaxTextLength) n = kMaxTextLength - 1;  // the last byte gives way
  if (at > n) at = n;
  std::memmove(b + at + 1, b + at, n - at);
  b[at] = c;
  o.set_length(n + 1);
}

}  // namespace

void generate_text(uint64_t seed, uint64_t index, Text* out) {
  Rng r(seed, index);
  // Empties the target at once and terminates it on every way out, the early return included.
  Out o(out);
  // One draw sets the kind: 1% blank, 71% plausible, 18% near-misses and 10% with junk.
  const uint32_t kind = r.below(100);
  if (kind < 1) {  // empty, or blanks alone
    // Half of these texts stay empty.
    if (r.percent(50)) o.str(r.pick({" ", "\t", "  \n", "()"}));
    return;
  }
  // Eight is the most that plausible_items can add; mixed_items stops at six.
  Item items[8];
  int n = 0;
  uint32_t edge_percent = 0;
  uint32_t damage_percent = 0;
  if (kind < 72) {  // plausible
    n = plausible_items(r, items);
    edge_percent = 8;
    damage_percent = 2;
  } else if (kind < 90) {  // near-misses: any mix, values at the limits
    n = mixed_items(r, items, false);
    edge_percent = 45;
    damage_percent = 12;
  } else {  // junk mixed with items
    n = mixed_items(r, items, true);
    edge_percent = 30;
    damage_percent = 45;
  }
  shuffle(r, items, n);
  if (r.percent(3)) o.str(r.pick({" ", "  ", "\t", "\n"}));
  for (int i = 0; i < n; ++i) {
    if (i > 0) separator(r, o);
    // The mood is drawn anew for each item, so one value at a limit can sit among plausible
    // neighbours.
    item(r, o, items[i], mood_for(r, edge_percent));
  }
  if (r.percent(3)) o.str(r.pick({" ", "  ", "\t", "\n", ","}));
  if (r.percent(15)) change_case(r, o);
  // Halving in whole numbers ends the loop, because percent(0) is always false. Starting from 45
  // the chances are 45, 22, 11, 5, 2 and 1, so at most six bytes are damaged; from 12 at most
  // four, and from 2 at most two.
  while (r.percent(damage_percent)) {
    damage(r, o);
    damage_percent /= 2;
  }
}

}  // namespace morva::compare
