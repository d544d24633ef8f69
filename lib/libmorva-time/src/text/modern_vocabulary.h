// SPDX-License-Identifier: MIT
// The words of the modern reading beyond the names it shares with the compatible one (months,
// weekdays, zone abbreviations, am and pm, "dst"): units and their abbreviations, number words,
// day words, the words of relative and calendar phrases, and the fillers. Each word has a kind
// and a value; the grammar decides what the kinds mean where they stand.
#ifndef MORVA_TIME_MODERN_VOCABULARY_H
#define MORVA_TIME_MODERN_VOCABULARY_H

#include <cstddef>
#include <cstdint>

#include "text/word_lookup.h"

namespace morva::detail {

enum class WordKind : uint8_t {
  kUnit,        // value: a Unit
  kNumberWord,  // one .. twenty, thirty
  kArticle,     // "a", "an": a count of one
  kCouple,      // "couple", as in "a couple of": two
  kOrdinal,     // first .. twelfth
  kDayWord,     // today 0, tomorrow 1, yesterday -1
  kNow,
  kNoon,
  kMidnight,
  kNext,
  kLast,
  kThis,
  kAgo,
  kIn,
  kFrom,  // "from now"
  kLater,
  kOf,
  kThe,
  kFiller,  // "at", "on": before a time or a date
  kAnd,
  kEnd,       // "end of month"
  kSuffix,    // "st", "nd", "rd", "th" right after a number
  kHalf,      // "half an hour": a count of one half
  kAfter,     // "the day after tomorrow"
  kBefore,    // "the day before yesterday"
  kWeekdays,  // "fridays", as in "2 fridays ago": value 0 (Sunday) .. 6
  kDayPart,   // morning, afternoon, evening, night: value a DayPart
  kTonight,   // "tonight": today's night
  kPast,      // "half past three"
  kTo,        // "quarter to five"
  kQuarter,   // "quarter past", "a quarter to"
};

// The parts of a day that "this morning", "tomorrow evening" and "tonight" name.
enum class DayPart : uint8_t { kNone, kMorning, kAfternoon, kEvening, kNight };

// Units of relative time. The calendar units move the date and keep the wall-clock time; the
// others count exact seconds.
enum class Unit : uint8_t {
  kYear,
  kMonth,
  kFortnight,
  kWeek,
  kDay,
  kHour,
  kMinute,
  kSecond,
};

constexpr bool is_calendar_unit(Unit u) { return u <= Unit::kDay; }

// A unit that stands for its name only right after a number, with no blank between: "5m" is
// five minutes, while "m" alone is a one-letter zone.
constexpr int32_t kAttachedOnly = 0x100;

struct ModernWord {
  const char* name;
  WordKind kind;
  int32_t value;
};

constexpr int32_t unit_value(Unit u, int32_t flags = 0) { return static_cast<int32_t>(u) | flags; }

inline constexpr ModernWord kModernWords[] = {
    {"year", WordKind::kUnit, unit_value(Unit::kYear)},
    {"years", WordKind::kUnit, unit_value(Unit::kYear)},
    {"yr", WordKind::kUnit, unit_value(Unit::kYear)},
    {"yrs", WordKind::kUnit, unit_value(Unit::kYear)},
    {"y", WordKind::kUnit, unit_value(Unit::kYear)},
    {"month", WordKind::kUnit, unit_value(Unit::kMonth)},
    {"months", WordKind::kUnit, unit_value(Unit::kMonth)},
    {"mo", WordKind::kUnit, unit_value(Unit::kMonth)},
    {"mos", WordKind::kUnit, unit_value(Unit::kMonth)},
    {"fortnight", WordKind::kUnit, unit_value(Unit::kFortnight)},
    {"fortnights", WordKind::kUnit, unit_value(Unit::kFortnight)},
    {"week", WordKind::kUnit, unit_value(Unit::kWeek)},
    {"weeks", WordKind::kUnit, unit_value(Unit::kWeek)},
    {"wk", WordKind::kUnit, unit_value(Unit::kWeek)},
    {"wks", WordKind::kUnit, unit_value(Unit::kWeek)},
    {"w", WordKind::kUnit, unit_value(Unit::kWeek)},
    {"day", WordKind::kUnit, unit_value(Unit::kDay)},
    {"days", WordKind::kUnit, unit_value(Unit::kDay)},
    {"d", WordKind::kUnit, unit_value(Unit::kDay)},
    {"hour", WordKind::kUnit, unit_value(Unit::kHour)},
    {"hours", WordKind::kUnit, unit_value(Unit::kHour)},
    {"hr", WordKind::kUnit, unit_value(Unit::kHour)},
    {"hrs", WordKind::kUnit, unit_value(Unit::kHour)},
    {"h", WordKind::kUnit, unit_value(Unit::kHour)},
    {"minute", WordKind::kUnit, unit_value(Unit::kMinute)},
    {"minutes", WordKind::kUnit, unit_value(Unit::kMinute)},
    {"min", WordKind::kUnit, unit_value(Unit::kMinute)},
    {"mins", WordKind::kUnit, unit_value(Unit::kMinute)},
    {"m", WordKind::kUnit, unit_value(Unit::kMinute, kAttachedOnly)},
    {"second", WordKind::kUnit, unit_value(Unit::kSecond)},
    {"seconds", WordKind::kUnit, unit_value(Unit::kSecond)},
    {"sec", WordKind::kUnit, unit_value(Unit::kSecond)},
    {"secs", WordKind::kUnit, unit_value(Unit::kSecond)},
    {"s", WordKind::kUnit, unit_value(Unit::kSecond)},
    {"one", WordKind::kNumberWord, 1},
    {"two", WordKind::kNumberWord, 2},
    {"three", WordKind::kNumberWord, 3},
    {"four", WordKind::kNumberWord, 4},
    {"five", WordKind::kNumberWord, 5},
    {"six", WordKind::kNumberWord, 6},
    {"seven", WordKind::kNumberWord, 7},
    {"eight", WordKind::kNumberWord, 8},
    {"nine", WordKind::kNumberWord, 9},
    {"ten", WordKind::kNumberWord, 10},
    {"eleven", WordKind::kNumberWord, 11},
    {"twelve", WordKind::kNumberWord, 12},
    {"thirteen", WordKind::kNumberWord, 13},
    {"fourteen", WordKind::kNumberWord, 14},
    {"fifteen", WordKind::kNumberWord, 15},
    {"sixteen", WordKind::kNumberWord, 16},
    {"seventeen", WordKind::kNumberWord, 17},
    {"eighteen", WordKind::kNumberWord, 18},
    {"nineteen", WordKind::kNumberWord, 19},
    {"twenty", WordKind::kNumberWord, 20},
    {"thirty", WordKind::kNumberWord, 30},
    {"a", WordKind::kArticle, 1},
    {"an", WordKind::kArticle, 1},
    {"couple", WordKind::kCouple, 2},
    {"first", WordKind::kOrdinal, 1},
    {"third", WordKind::kOrdinal, 3},
    {"fourth", WordKind::kOrdinal, 4},
    {"fifth", WordKind::kOrdinal, 5},
    {"sixth", WordKind::kOrdinal, 6},
    {"seventh", WordKind::kOrdinal, 7},
    {"eighth", WordKind::kOrdinal, 8},
    {"ninth", WordKind::kOrdinal, 9},
    {"tenth", WordKind::kOrdinal, 10},
    {"eleventh", WordKind::kOrdinal, 11},
    {"twelfth", WordKind::kOrdinal, 12},
    {"today", WordKind::kDayWord, 0},
    {"tomorrow", WordKind::kDayWord, 1},
    {"tmrw", WordKind::kDayWord, 1},  // as chat writes it
    {"yesterday", WordKind::kDayWord, -1},
    {"now", WordKind::kNow, 0},
    {"noon", WordKind::kNoon, 0},
    {"midday", WordKind::kNoon, 0},
    {"midnight", WordKind::kMidnight, 0},
    {"next", WordKind::kNext, 1},
    {"last", WordKind::kLast, -1},
    {"this", WordKind::kThis, 0},
    {"ago", WordKind::kAgo, 0},
    {"in", WordKind::kIn, 0},
    {"from", WordKind::kFrom, 0},
    {"later", WordKind::kLater, 0},
    {"hence", WordKind::kLater, 0},
    {"of", WordKind::kOf, 0},
    {"the", WordKind::kThe, 0},
    {"at", WordKind::kFiller, 0},
    {"on", WordKind::kFiller, 0},
    {"and", WordKind::kAnd, 0},
    {"end", WordKind::kEnd, 0},
    {"st", WordKind::kSuffix, 0},
    {"nd", WordKind::kSuffix, 0},
    {"rd", WordKind::kSuffix, 0},
    {"th", WordKind::kSuffix, 0},
    {"half", WordKind::kHalf, 0},
    {"after", WordKind::kAfter, 1},
    {"before", WordKind::kBefore, -1},
    {"sundays", WordKind::kWeekdays, 0},
    {"mondays", WordKind::kWeekdays, 1},
    {"tuesdays", WordKind::kWeekdays, 2},
    {"wednesdays", WordKind::kWeekdays, 3},
    {"thursdays", WordKind::kWeekdays, 4},
    {"fridays", WordKind::kWeekdays, 5},
    {"saturdays", WordKind::kWeekdays, 6},
    {"morning", WordKind::kDayPart, static_cast<int32_t>(DayPart::kMorning)},
    {"afternoon", WordKind::kDayPart, static_cast<int32_t>(DayPart::kAfternoon)},
    {"evening", WordKind::kDayPart, static_cast<int32_t>(DayPart::kEvening)},
    {"night", WordKind::kDayPart, static_cast<int32_t>(DayPart::kNight)},
    {"tonight", WordKind::kTonight, static_cast<int32_t>(DayPart::kNight)},
    {"past", WordKind::kPast, 1},
    {"to", WordKind::kTo, -1},
    {"quarter", WordKind::kQuarter, 15},
};

inline constexpr auto kModernIndex = build_index(kModernWords, 0);
static_assert(kModernIndex.longest_probe <= kLongestProbeAllowed);

// The entry of a lower-case word of `length` characters, or -1.
inline int find_modern_word(const char* word, std::size_t length) {
  return entry_in_index(kModernWords, kModernIndex, word, length);
}

// Zone abbreviations as they are used today, which the modern reading takes before the
// compatible reading's table (where, for one, "ist" is an hour ahead of UTC+03:00). Offsets
// are seconds east of UTC.
struct ModernZone {
  const char* name;
  int32_t offset;
};

inline constexpr ModernZone kModernZones[] = {
    {"ut", 0},       {"utc", 0},      {"gmt", 0},      {"z", 0},         {"wet", 0},
    {"west", 3600},  {"bst", 3600},   {"ist", 19800},  {"cet", 3600},    {"cest", 7200},
    {"met", 3600},   {"mest", 7200},  {"eet", 7200},   {"eest", 10800},  {"msk", 10800},
    {"est", -18000}, {"edt", -14400}, {"cst", -21600}, {"cdt", -18000},  {"mst", -25200},
    {"mdt", -21600}, {"pst", -28800}, {"pdt", -25200}, {"akst", -32400}, {"akdt", -28800},
    {"hst", -36000}, {"hdt", -32400}, {"ast", -14400}, {"adt", -10800},  {"nst", -12600},
    {"ndt", -9000},  {"jst", 32400},  {"kst", 32400},  {"hkt", 28800},   {"sgt", 28800},
    {"awst", 28800}, {"acst", 34200}, {"acdt", 37800}, {"aest", 36000},  {"aedt", 39600},
    {"nzst", 43200}, {"nzdt", 46800}, {"sast", 7200},  {"wat", 3600},    {"cat", 7200},
    {"eat", 10800},  {"pkt", 18000},  {"ict", 25200},  {"wib", 25200},   {"pht", 28800},
};

// Abbreviations that name more than one zone. Read alone, with no zone in use to settle which
// is meant, each takes the offset of the table of zone names and the reading warns.
inline constexpr const char* kAmbiguousAbbreviations[] = {
    "ist",  // India +05:30, Ireland +01:00, Israel +02:00
    "cst",  // North America -06:00, China +08:00, Cuba -05:00
    "cdt",  // North America -05:00, Cuba -04:00
    "bst",  // Britain +01:00, Bangladesh +06:00
    "ast",  // Atlantic -04:00, Arabia +03:00
    "adt",  // Atlantic -03:00, Arabia +04:00
    "gst",  // Gulf +04:00, South Georgia -02:00
    "sst",  // Samoa -11:00, Singapore +08:00
    "amt",  // Amazon -04:00, Armenia +04:00
};

// Whether the `n` bytes at word, compared without case, are the lower-case name.
constexpr bool same_lower_name(const char* word, std::size_t n, const char* name) {
  for (std::size_t i = 0; i < n; ++i) {
    char c = word[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (name[i] == '\0' || c != name[i]) return false;
  }
  return name[n] == '\0';
}

// The abbreviation of the table that the `n` bytes at word name, or null.
constexpr const ModernZone* find_modern_zone(const char* word, std::size_t n) {
  for (const ModernZone& z : kModernZones)
    if (same_lower_name(word, n, z.name)) return &z;
  return nullptr;
}

}  // namespace morva::detail

#endif  // MORVA_TIME_MODERN_VOCABULARY_H
