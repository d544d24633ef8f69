// SPDX-License-Identifier: MIT
// The fast readers of the phrases that programs and people write most: a count and a unit of
// time from now,
//   ["in" ]["+"|"-"]digits unit[" ago"|" later"|" from now"]
// ("3 weeks ago", "+45 minutes", "in 2 hours", "10 days from now"), with a unit's whole name,
// singular or plural, or its common short form, in any case. Numbers written as words, several
// terms, fractions, fortnights, "to" and "past" after minutes and everything else go to the
// grammar; and a day word or a weekday, perhaps with a clock time,
//   ("today"|"tomorrow"|"yesterday"|["next "|"last "|"this "]weekday)[" "(h("am"|"pm")|h:mm)]
// ("tomorrow 10am", "next mon 9am", "friday 17:30"), whose fields go to the general resolver.
#include <cstddef>
#include <cstdint>
#include <string>

#include "modern/modern_timestamp.h"

namespace morva::detail {

namespace {

enum class PhraseUnit : uint8_t { kMonth, kDay, kSecond };

// A word of up to eight letters folded to lower case, packed with its first letter lowest.
constexpr uint64_t pack(const char* w, std::size_t n) {
  uint64_t v = 0;
  for (std::size_t i = n; i-- > 0;) v = v << 8 | static_cast<unsigned char>(w[i] | 0x20);
  return v;
}
constexpr uint64_t pack(const char* name) {
  return pack(name, std::char_traits<char>::length(name));
}

struct UnitName {
  uint64_t name;
  PhraseUnit unit;
  int32_t scale;  // months, days or seconds per unit
};

constexpr UnitName kUnits[] = {
    {pack("year"), PhraseUnit::kMonth, 12},    {pack("years"), PhraseUnit::kMonth, 12},
    {pack("month"), PhraseUnit::kMonth, 1},    {pack("months"), PhraseUnit::kMonth, 1},
    {pack("week"), PhraseUnit::kDay, 7},       {pack("weeks"), PhraseUnit::kDay, 7},
    {pack("day"), PhraseUnit::kDay, 1},        {pack("days"), PhraseUnit::kDay, 1},
    {pack("hour"), PhraseUnit::kSecond, 3600}, {pack("hours"), PhraseUnit::kSecond, 3600},
    {pack("hr"), PhraseUnit::kSecond, 3600},   {pack("hrs"), PhraseUnit::kSecond, 3600},
    {pack("minute"), PhraseUnit::kSecond, 60}, {pack("minutes"), PhraseUnit::kSecond, 60},
    {pack("min"), PhraseUnit::kSecond, 60},    {pack("mins"), PhraseUnit::kSecond, 60},
    {pack("second"), PhraseUnit::kSecond, 1},  {pack("seconds"), PhraseUnit::kSecond, 1},
    {pack("sec"), PhraseUnit::kSecond, 1},     {pack("secs"), PhraseUnit::kSecond, 1},
};

constexpr uint64_t kAgo = pack("ago");
constexpr uint64_t kLater = pack("later");
constexpr uint64_t kFrom = pack("from");
constexpr uint64_t kNow = pack("now");
constexpr uint64_t kIn = pack("in");
constexpr uint64_t kNext = pack("next");
constexpr uint64_t kLast = pack("last");
constexpr uint64_t kThis = pack("this");

constexpr bool letter(char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }

// The word of letters at *i, packed; 0 for none or one of more than eight letters. *i moves
// past it.
uint64_t take_word(const StampBytes& t, std::size_t* i) {
  const std::size_t at = *i;
  std::size_t e = at;
  while (e < t.n && letter(t.t[e])) ++e;
  *i = e;
  return e == at || e - at > 8 ? 0 : pack(t.t + at, e - at);
}

// The blanks at i and their end.
std::size_t blanks_end(const StampBytes& t, std::size_t i) {
  while (i < t.n && stamp_blank(t.t[i])) ++i;
  return i;
}

struct Name {
  const char* name;
  std::size_t length;
  int32_t value;
};

constexpr Name kDayWords[] = {{"today", 5, 0}, {"tomorrow", 8, 1}, {"yesterday", 9, -1}};
constexpr Name kWeekdayNames[] = {
    {"sunday", 6, 0},   {"sun", 3, 0}, {"monday", 6, 1},    {"mon", 3, 1},
    {"tuesday", 7, 2},  {"tue", 3, 2}, {"wednesday", 9, 3}, {"wed", 3, 3},
    {"thursday", 8, 4}, {"thu", 3, 4}, {"friday", 6, 5},    {"fri", 3, 5},
    {"saturday", 8, 6}, {"sat", 3, 6},
};
constexpr Name kShiftWords[] = {{"next", 4, static_cast<int32_t>(WeekdayMode::kNext)},
                                {"last", 4, static_cast<int32_t>(WeekdayMode::kLast)},
                                {"this", 4, static_cast<int32_t>(WeekdayMode::kThis)}};

constexpr char lower(char c) { return static_cast<char>(c | 0x20); }

// The value of the word of n letters at w in the table, or -2.
template <std::size_t N>
int32_t name_value(const Name (&table)[N], const char* w, std::size_t n) {
  for (const Name& e : table) {
    if (e.length != n || e.name[0] != lower(w[0])) continue;
    std::size_t i = 1;
    while (i < n && lower(w[i]) == e.name[i]) ++i;
    if (i == n) return e.value;
  }
  return -2;
}

// The end of the word of letters at i.
std::size_t letters_end(const StampBytes& t, std::size_t i) {
  while (i < t.n && letter(t.t[i])) ++i;
  return i;
}

// A clock time "h(am|pm)" or "h:mm" from i to the end of the text.
bool read_clock(const StampBytes& t, std::size_t i, Stamp* s) {
  const std::size_t at = i;
  int32_t hour = 0;
  while (i < t.n && stamp_digit(t.t[i]) && i - at < 2) hour = hour * 10 + (t.t[i++] - '0');
  if (i == at) return false;
  s->has_time = true;
  s->time_begin = static_cast<uint8_t>(at);
  s->time_end = static_cast<uint8_t>(t.n);
  s->minute = 0;
  if (t[i] == ':') {
    unsigned bad = 0;
    if (i + 3 != t.n) return false;
    s->minute = t.digits2(i + 1, &bad);
    s->hour = hour;
    s->meridian_written = false;
    return bad == 0 && hour <= 23 && s->minute <= 59;
  }
  // An hour of 1..12 and am or pm, at once.
  if (i + 2 != t.n || lower(t.t[i + 1]) != 'm' || hour < 1 || hour > 12) return false;
  const char m = lower(t.t[i]);
  if (m != 'a' && m != 'p') return false;
  s->hour = (hour == 12 ? 0 : hour) + (m == 'p' ? 12 : 0);
  s->meridian_written = true;
  return true;
}

}  // namespace

bool read_day_phrase_stamp(const StampBytes& t, Stamp* s) {
  if (t.n > 64 || !letter(t[0])) return false;
  std::size_t i = letters_end(t, 0);
  s->day_offset = 0;
  s->day_word = false;
  s->weekday = -1;
  s->weekday_mode = WeekdayMode::kThis;
  s->has_time = false;
  if (const int32_t day = name_value(kDayWords, t.t, i); day != -2) {
    s->day_word = true;
    s->day_offset = day;
    s->date_begin = 0;
    s->date_end = static_cast<uint8_t>(i);
  } else {
    std::size_t w_at = 0;
    if (const int32_t mode = name_value(kShiftWords, t.t, i); mode != -2) {
      if (i == t.n || !stamp_blank(t.t[i])) return false;
      s->weekday_mode = static_cast<WeekdayMode>(mode);
      w_at = blanks_end(t, i);
      i = letters_end(t, w_at);
    }
    const int32_t w = name_value(kWeekdayNames, t.t + w_at, i - w_at);
    if (w < 0) return false;
    s->weekday = w;
    s->zone_begin = 0;
    s->zone_end = static_cast<uint8_t>(i);
  }
  if (i < t.n) {
    if (!stamp_blank(t.t[i]) || !read_clock(t, blanks_end(t, i), s)) return false;
  }
  s->kind = Stamp::kDayPhrase;
  s->base = t.base;
  return true;
}

namespace {

const UnitName* unit_named(uint64_t word) {
  if (word == 0) return nullptr;
  for (const UnitName& u : kUnits)
    if (u.name == word) return &u;
  return nullptr;
}

// Adds count units to the sums.
void add_units(int64_t sums[3], const UnitName& u, int64_t count) {
  sums[static_cast<int>(u.unit)] += count * u.scale;
}

void relative_stamp(const StampBytes& t, const int64_t sums[3], std::size_t begin, Stamp* s) {
  s->kind = Stamp::kRelative;
  s->rel_months = sums[static_cast<int>(PhraseUnit::kMonth)];
  s->rel_days = sums[static_cast<int>(PhraseUnit::kDay)];
  s->rel_seconds = sums[static_cast<int>(PhraseUnit::kSecond)];
  s->base = t.base;
  s->date_begin = static_cast<uint8_t>(begin);
  s->date_end = static_cast<uint8_t>(t.n);
}

// "next week", "last month", "this year": one unit from now, or none.
bool shift_phrase(const StampBytes& t, uint64_t first, std::size_t i, Stamp* s) {
  const int64_t shift = first == kNext ? 1 : first == kLast ? -1 : 0;
  if (i == t.n || !stamp_blank(t.t[i])) return false;
  i = blanks_end(t, i);
  const UnitName* unit = unit_named(take_word(t, &i));
  if (unit == nullptr || i != t.n) return false;
  int64_t sums[3] = {0, 0, 0};
  add_units(sums, *unit, shift);
  relative_stamp(t, sums, 0, s);
  s->week_shift =
      unit->scale == 7 && unit->unit == PhraseUnit::kDay ? static_cast<int32_t>(shift) : 0;
  s->week_shift_given = unit->scale == 7 && unit->unit == PhraseUnit::kDay;
  return true;
}

}  // namespace

bool read_phrase_stamp(const StampBytes& t, Stamp* s) {
  // Longer phrases, many blanks among their words, are the grammar's.
  if (t.n > 64) return false;
  std::size_t i = 0;
  s->week_shift = 0;
  s->week_shift_given = false;
  // "in" and the blanks after it, or "next", "last" or "this" and a unit.
  bool in = false;
  if (letter(t[0])) {
    const uint64_t first = take_word(t, &i);
    if (first == kNext || first == kLast || first == kThis) return shift_phrase(t, first, i, s);
    if (first != kIn || i == t.n || !stamp_blank(t.t[i])) return false;
    i = blanks_end(t, i);
    in = true;
  }
  const std::size_t count_at = i;
  bool negative = false;
  if (t[i] == '+' || t[i] == '-') negative = t.t[i++] == '-';
  int64_t sums[3] = {0, 0, 0};
  // Terms: a count and its unit, the first perhaps signed; six digits at most, as a larger
  // count is the grammar's to judge.
  for (bool first_term = true;; first_term = false) {
    const std::size_t digits_at = i;
    int64_t count = 0;
    while (i < t.n && stamp_digit(t.t[i]) && i - digits_at < 6)
      count = count * 10 + (t.t[i++] - '0');
    if (i == digits_at || i == t.n || !stamp_blank(t.t[i])) return false;
    i = blanks_end(t, i);
    const UnitName* unit = unit_named(take_word(t, &i));
    if (unit == nullptr) return false;
    add_units(sums, *unit, first_term && negative ? -count : count);
    if (i == t.n) break;
    if (!stamp_blank(t.t[i])) return false;
    i = blanks_end(t, i);
    if (!stamp_digit(t[i])) break;  // another term, or the phrase's last word
  }
  bool ago = false;
  if (i < t.n) {
    const uint64_t w = take_word(t, &i);
    ago = w == kAgo;
    if (w == kFrom) {
      if (i == t.n || !stamp_blank(t.t[i])) return false;
      i = blanks_end(t, i);
      if (take_word(t, &i) != kNow) return false;
    } else if (w != kAgo && w != kLater) {
      return false;
    }
    if (i != t.n) return false;
  }
  if (ago)
    for (int64_t& v : sums) v = -v;
  relative_stamp(t, sums, in ? 0 : count_at, s);
  return true;
}

}  // namespace morva::detail
