// SPDX-License-Identifier: MIT
// The fast reader of the date line of mail as RFC 5322 writes it:
//   [Www", "]d{1,2}" "Mmm" "yyyy" "hh:mm[:ss]" "(±hhmm)
// ("Sat, 07 Nov 2015 22:36:52 +0300"), the names of days and months in any case. Comments,
// obsolete zones, two-digit years and every other variant go to the grammar.
#include <cstddef>
#include <cstdint>

#include "civil/civil.h"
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

namespace {

// What a mail date gives, in the places the grammar gives them.
struct MailFields {
  int32_t weekday, day, month, year, hour, minute, second, offset;
  bool minus_zero;  // "-0000", which the grammar keeps apart from "+0000"
  std::size_t date_at, date_end, time_at, time_end, zone_at;
};

bool fill_mail(const StampBytes& t, const MailFields& m, Stamp* s) {
  s->kind = Stamp::kOffset;
  s->end_of_day = m.hour == 24 && m.minute == 0 && m.second == 0;
  s->mail = true;
  s->minus_zero = m.minus_zero;
  s->weekday = m.weekday;
  s->year = m.year;
  s->month = m.month + 1;
  s->day = m.day;
  s->hour = s->end_of_day ? 0 : m.hour;
  s->minute = m.minute;
  s->second = m.second;
  s->nanos = 0;
  s->offset = m.offset;
  s->base = t.base;
  s->date_begin = static_cast<uint8_t>(m.date_at);
  s->date_end = static_cast<uint8_t>(m.date_end);
  s->time_begin = static_cast<uint8_t>(m.time_at);
  s->time_end = static_cast<uint8_t>(m.time_end);
  s->zone_begin = static_cast<uint8_t>(m.zone_at);
  s->zone_end = static_cast<uint8_t>(m.zone_at + 5);
  return true;
}

// The offset's hours and minutes as seconds east, false for what no offset is (the grammar's
// to refuse).
bool mail_offset(char sign, int32_t hours, int32_t minutes, MailFields* m) {
  if ((sign != '+' && sign != '-') || !utc_offset(sign == '-', hours, minutes, 0, &m->offset))
    return false;
  m->minus_zero = m->offset == 0 && sign == '-';
  return true;
}

}  // namespace

bool read_mail_stamp(const StampBytes& t, Stamp* s) {
  // "7 Nov 2015 22:36 -0000" is the shortest.
  if (t.n < 22) return false;
  MailFields m{};
  std::size_t i = 0;
  m.weekday = -1;
  if (!stamp_digit(t[0])) {
    if (t[3] != ',' || t[4] != ' ') return false;
    m.weekday = index_of(kWeekdays, three_letters(t, 0), kWeekdayHash, kWeekdayShift);
    if (m.weekday < 0) return false;
    i = 5;
  }
  m.date_at = i;
  if (!stamp_digit(t[i])) return false;
  m.day = t[i++] - '0';
  if (stamp_digit(t[i])) m.day = m.day * 10 + (t[i++] - '0');
  if (t[i] != ' ') return false;
  m.month = index_of(kMonths, three_letters(t, i + 1), kMonthHash, kMonthShift);
  if (m.month < 0 || t[i + 4] != ' ') return false;
  i += 5;
  m.date_end = i + 4;
  m.time_at = i + 5;
  if (t.n - i == 19) {
    // "yyyy hh:mm:ss ±hhmm", the common form, as three words of fixed places.
    const uint64_t a = t.word(i);       // y y y y _ h h :
    const uint64_t b = t.word(i + 8);   // m m : s s _ ± h
    const uint64_t c = t.word(i + 11);  // s s _ ± h h m m
    uint64_t da = 0;
    uint64_t db = 0;
    uint64_t dc = 0;
    // The three words are read whatever the first give, as each call fills its digits.
    const bool year_digits = word_digits(a, 0x00FFFF00FFFFFFFFu, &da);
    const bool clock_digits = word_digits(b, 0xFF0000FFFF00FFFFu, &db);
    const bool offset_digits = word_digits(c, 0xFFFFFFFF00000000u, &dc);
    const bool digits = year_digits && clock_digits && offset_digits;
    const bool marks = (a & 0xFF0000FF00000000u) == 0x3A00002000000000u &&
                       (b & 0x0000FF0000FF0000u) == 0x00002000003A0000u;
    if (!digits || !marks) return false;
    da = digit_pairs(da);
    db = digit_pairs(db);
    dc = digit_pairs(dc);
    if (!mail_offset(t.t[i + 14], byte_of(dc, 4), byte_of(dc, 6), &m)) return false;
    m.year = byte_of(da, 0) * 100 + byte_of(da, 2);
    m.hour = byte_of(da, 5);
    m.minute = byte_of(db, 0);
    m.second = byte_of(db, 3);
    m.time_end = i + 13;
    m.zone_at = i + 14;
    return fill_mail(t, m, s);
  }
  // "yyyy hh:mm" and the blank after it: fifteen bytes more at least.
  if (i + 11 > t.n) return false;
  unsigned bad = 0;
  m.year = t.digits4(i, &bad);
  m.hour = t.digits2(i + 5, &bad);
  m.minute = t.digits2(i + 8, &bad);
  bad |= static_cast<unsigned>(t[i + 4] != ' ') | static_cast<unsigned>(t[i + 7] != ':');
  if (bad != 0) return false;
  i += 10;
  m.second = 0;
  if (t[i] == ':') {
    if (!t.two_digits(i + 1, &m.second)) return false;
    i += 3;
  }
  m.time_end = i;
  // The offset: a blank, a sign and four digits, ending the text.
  if (t[i] != ' ' || i + 6 != t.n) return false;
  const int32_t zh = t.digits2(i + 2, &bad);
  const int32_t zm = t.digits2(i + 4, &bad);
  if (bad != 0 || !mail_offset(t[i + 1], zh, zm, &m)) return false;
  m.zone_at = i + 1;
  return fill_mail(t, m, s);
}

}  // namespace morva::detail
