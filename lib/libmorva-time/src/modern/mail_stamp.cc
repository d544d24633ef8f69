// SPDX-License-Identifier: MIT
// The fast reader of the date line of mail as RFC 5322 writes it:
//   [Www", "]d{1,2}" "Mmm" "yyyy" "hh:mm[:ss]" "(±hhmm)
// ("Sat, 07 Nov 2015 22:36:52 +0300"), the names of days and months in any case. Comments,
// obsolete zones, two-digit years and every other variant go to the grammar.
#include <cstddef>
#include <cstdint>

#include "modern/modern_timestamp.h"

namespace morva::detail {

namespace {

// Three letters folded to lower case, packed; 0 for anything else.
uint32_t three_letters(const StampBytes& t, std::size_t i) {
  if (i + 3 > t.n) return 0;
  uint32_t w = 0;
  for (std::size_t k = 0; k < 3; ++k) {
    const auto c = static_cast<unsigned char>(t.t[i + k] | 0x20);
    if (c < 'a' || c > 'z') return 0;
    w = w << 8 | c;
  }
  return w;
}

constexpr uint32_t pack(const char* s) {
  return static_cast<uint32_t>(s[0]) << 16 | static_cast<uint32_t>(s[1]) << 8 |
         static_cast<uint32_t>(s[2]);
}

// The names as slots of small tables, each found by one multiplication of its packed letters
// and one comparison: the multipliers are the smallest that part the names, checked below.
struct Slot {
  uint32_t name;
  int32_t index;
};

template <std::size_t N>
struct NameTable {
  Slot slots[N];
};

constexpr uint32_t kMonthHash = 331520;
constexpr int kMonthShift = 27;
constexpr uint32_t kWeekdayHash = 39674;
constexpr int kWeekdayShift = 29;

template <std::size_t N, std::size_t K>
constexpr NameTable<N> name_table(const char* const (&names)[K], uint32_t hash, int shift) {
  NameTable<N> t{};
  for (std::size_t i = 0; i < K; ++i) {
    const uint32_t w = pack(names[i]);
    t.slots[(w * hash) >> shift] = {w, static_cast<int32_t>(i)};
  }
  return t;
}

constexpr const char* kMonthNames[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                       "jul", "aug", "sep", "oct", "nov", "dec"};
constexpr const char* kWeekdayNames[] = {"sun", "mon", "tue", "wed", "thu", "fri", "sat"};
constexpr auto kMonths = name_table<32>(kMonthNames, kMonthHash, kMonthShift);
constexpr auto kWeekdays = name_table<8>(kWeekdayNames, kWeekdayHash, kWeekdayShift);

template <std::size_t N, std::size_t K>
constexpr bool all_found(const NameTable<N>& t, const char* const (&names)[K], uint32_t hash,
                         int shift) {
  for (std::size_t i = 0; i < K; ++i) {
    const uint32_t w = pack(names[i]);
    if (t.slots[(w * hash) >> shift].name != w) return false;
  }
  return true;
}
static_assert(all_found(kMonths, kMonthNames, kMonthHash, kMonthShift) &&
              all_found(kWeekdays, kWeekdayNames, kWeekdayHash, kWeekdayShift));

// The index of the name w in the table, or -1.
template <std::size_t N>
int32_t index_of(const NameTable<N>& t, uint32_t w, uint32_t hash, int shift) {
  const Slot& s = t.slots[(w * hash) >> shift];
  return w != 0 && s.name == w ? s.index : -1;
}

}  // namespace

bool read_mail_stamp(const StampBytes& t, Stamp* s) {
  // "7 Nov 2015 22:36 -0000" is the shortest.
  if (t.n < 22) return false;
  std::size_t i = 0;
  int32_t weekday = -1;
  if (!stamp_digit(t[0])) {
    if (t[3] != ',') return false;
    weekday = index_of(kWeekdays, three_letters(t, 0), kWeekdayHash, kWeekdayShift);
    if (weekday < 0 || t[3] != ',' || t[4] != ' ') return false;
    i = 5;
  }
  const std::size_t date_at = i;
  if (!stamp_digit(t[i])) return false;
  int32_t day = t[i++] - '0';
  if (stamp_digit(t[i])) day = day * 10 + (t[i++] - '0');
  if (t[i] != ' ') return false;
  const int32_t month = index_of(kMonths, three_letters(t, i + 1), kMonthHash, kMonthShift);
  if (month < 0 || t[i + 4] != ' ') return false;
  i += 5;
  // "yyyy hh:mm" and the blank after it: fifteen bytes more at least.
  if (i + 11 > t.n) return false;
  unsigned bad = 0;
  const int32_t year = t.digits4(i, &bad);
  const int32_t hour = t.digits2(i + 5, &bad);
  const int32_t minute = t.digits2(i + 8, &bad);
  bad |= static_cast<unsigned>(t[i + 4] != ' ') | static_cast<unsigned>(t[i + 7] != ':');
  if (bad != 0) return false;
  const std::size_t date_end = i + 4;
  const std::size_t time_at = i + 5;
  i += 10;
  int32_t second = 0;
  if (t[i] == ':') {
    if (!t.two_digits(i + 1, &second)) return false;
    i += 3;
  }
  const std::size_t time_end = i;
  // The offset: a blank, a sign and four digits, ending the text.
  const char sign = t[i + 1];
  if (t[i] != ' ' || (sign != '+' && sign != '-') || i + 6 != t.n) return false;
  const int32_t zh = t.digits2(i + 2, &bad);
  const int32_t zm = t.digits2(i + 4, &bad);
  if (bad != 0 || zm > 59 || zh * 60 + zm > 24 * 60) return false;
  const int32_t offset = (zh * 3600 + zm * 60) * (sign == '-' ? -1 : 1);

  s->kind = Stamp::kOffset;
  s->end_of_day = hour == 24 && minute == 0 && second == 0;
  s->mail = true;
  s->minus_zero = offset == 0 && sign == '-';
  s->weekday = weekday;
  s->year = year;
  s->month = month + 1;
  s->day = day;
  s->hour = s->end_of_day ? 0 : hour;
  s->minute = minute;
  s->second = second;
  s->nanos = 0;
  s->offset = offset;
  s->base = t.base;
  s->date_begin = static_cast<uint8_t>(date_at);
  s->date_end = static_cast<uint8_t>(date_end);
  s->time_begin = static_cast<uint8_t>(time_at);
  s->time_end = static_cast<uint8_t>(time_end);
  s->zone_begin = static_cast<uint8_t>(i + 1);
  s->zone_end = static_cast<uint8_t>(i + 6);
  return true;
}

}  // namespace morva::detail
