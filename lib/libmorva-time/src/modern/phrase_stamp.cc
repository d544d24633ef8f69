// SPDX-License-Identifier: MIT
// The fast reader of the relative phrase that programs and people write most, a count and a
// unit of time from now:
//   ["in" ]["+"|"-"]digits unit[" ago"|" later"|" from now"]
// ("3 weeks ago", "+45 minutes", "in 2 hours", "10 days from now"), with a unit's whole name,
// singular or plural, or its common short form, in any case. Numbers written as words, several
// terms, fractions, fortnights, "to" and "past" after minutes and everything else go to the
// grammar.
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

}  // namespace

bool read_phrase_stamp(const StampBytes& t, Stamp* s) {
  // Longer phrases, many blanks among their words, are the grammar's.
  if (t.n > 64) return false;
  std::size_t i = 0;
  // "in" and the blanks after it.
  bool in = false;
  if (letter(t[0])) {
    if (take_word(t, &i) != kIn || i == t.n || !stamp_blank(t.t[i])) return false;
    i = blanks_end(t, i);
    in = true;
  }
  const std::size_t count_at = i;
  bool negative = false;
  if (t[i] == '+' || t[i] == '-') negative = t.t[i++] == '-';
  const std::size_t digits_at = i;
  int64_t count = 0;
  // Six digits at most: a larger count is the grammar's to judge.
  while (i < t.n && stamp_digit(t.t[i]) && i - digits_at < 6) count = count * 10 + (t.t[i++] - '0');
  if (i == digits_at || i == t.n || !stamp_blank(t.t[i])) return false;
  i = blanks_end(t, i);
  const uint64_t unit_word = take_word(t, &i);
  const UnitName* unit = nullptr;
  for (const UnitName& u : kUnits) {
    if (u.name == unit_word) {
      unit = &u;
      break;
    }
  }
  if (unit == nullptr || unit_word == 0) return false;
  bool ago = false;
  if (i < t.n) {
    if (!stamp_blank(t.t[i])) return false;
    i = blanks_end(t, i);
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
  const int64_t v = count * unit->scale * ((negative != ago) ? -1 : 1);
  s->kind = Stamp::kRelative;
  s->rel_months = unit->unit == PhraseUnit::kMonth ? v : 0;
  s->rel_days = unit->unit == PhraseUnit::kDay ? v : 0;
  s->rel_seconds = unit->unit == PhraseUnit::kSecond ? v : 0;
  s->base = t.base;
  s->date_begin = static_cast<uint8_t>(in ? 0 : count_at);
  s->date_end = static_cast<uint8_t>(t.n);
  return true;
}

}  // namespace morva::detail
