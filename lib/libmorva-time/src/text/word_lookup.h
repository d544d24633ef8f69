// SPDX-License-Identifier: MIT
// Constant-time lookup in the vocabulary tables, with exactly the results of walking a table
// from its first entry: each table gets an open-addressing index built at compile time, in
// which a name is placed only if no earlier entry has taken it, so the first entry still wins.
#ifndef MORVA_TIME_WORD_LOOKUP_H
#define MORVA_TIME_WORD_LOOKUP_H

#include <array>
#include <cstddef>
#include <cstdint>

#include "text/vocabulary.h"

namespace morva::detail {

// FNV-1a over the first `length` characters; cheap for words of at most 19 characters and
// spreads the 205 zone names with short probe runs.
constexpr uint32_t word_hash(const char* word, std::size_t length) {
  uint32_t h = 2166136261u;
  for (std::size_t i = 0; i < length; ++i) {
    h ^= static_cast<unsigned char>(word[i]);
    h *= 16777619u;
  }
  return h;
}

constexpr std::size_t name_length(const char* name) {
  std::size_t n = 0;
  while (name[n] != '\0') ++n;
  return n;
}

constexpr bool same_chars(const char* a, const char* b, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// At least four slots per entry, a power of two, so that probe runs stay short.
constexpr std::size_t index_slots(std::size_t entries) {
  std::size_t slots = 8;
  while (slots < 4 * entries) slots *= 2;
  return slots;
}

struct IndexSlot {
  int16_t entry;   // -1: empty
  uint8_t length;  // length of the key: the whole name, or the prefix for a prefix index
};

template <std::size_t Slots>
struct WordIndex {
  std::array<IndexSlot, Slots> slots;
  std::size_t longest_probe;  // most slots any lookup of a present key inspects
};

// key_length 0 keys every entry by its whole name; 3 keys it by its first three characters
// (a name shorter than that is keyed whole), the abbreviation rule of month and weekday names.
template <typename Entry, std::size_t N>
constexpr auto build_index(const Entry (&table)[N], std::size_t key_length) {
  constexpr std::size_t kSlots = index_slots(N);
  WordIndex<kSlots> index{};
  for (IndexSlot& s : index.slots) s = {-1, 0};
  index.longest_probe = 0;
  for (std::size_t i = 0; i < N; ++i) {
    std::size_t length = name_length(table[i].name);
    if (key_length != 0 && length > key_length) length = key_length;
    std::size_t slot = word_hash(table[i].name, length) & (kSlots - 1);
    std::size_t probe = 1;
    bool taken = false;
    while (index.slots[slot].entry >= 0) {
      const IndexSlot& s = index.slots[slot];
      if (s.length == length &&
          same_chars(table[static_cast<std::size_t>(s.entry)].name, table[i].name, length)) {
        taken = true;  // an earlier entry has this key and wins every lookup of it
        break;
      }
      slot = (slot + 1) & (kSlots - 1);
      ++probe;
    }
    if (taken) continue;
    index.slots[slot] = {static_cast<int16_t>(i), static_cast<uint8_t>(length)};
    if (probe > index.longest_probe) index.longest_probe = probe;
  }
  return index;
}

// The index in `table` of the entry whose key equals the `length` characters of `word`, or -1.
// An absent key ends at the first empty slot; the index is at most a quarter full, so that
// comes soon. The stored key length is compared first, then the characters by an inline loop
// (the words are a few characters long). An index rather than a pointer, so that the
// compile-time word classes can use it: GCC with sanitizers does not fold a comparison of a
// global's address with null in a constant expression.
template <typename Entry, std::size_t N, std::size_t Slots>
constexpr int entry_in_index(const Entry (&table)[N], const WordIndex<Slots>& index,
                             const char* word, std::size_t length) {
  std::size_t slot = word_hash(word, length) & (Slots - 1);
  for (;;) {
    const IndexSlot& s = index.slots[slot];
    if (s.entry < 0) return -1;
    if (s.length == length &&
        same_chars(table[static_cast<std::size_t>(s.entry)].name, word, length))
      return s.entry;
    slot = (slot + 1) & (Slots - 1);
  }
}

// The entry itself, or null.
template <std::size_t N, std::size_t Slots>
const WordEntry* find_in_index(const WordEntry (&table)[N], const WordIndex<Slots>& index,
                               const char* word, std::size_t length) {
  const int i = entry_in_index(table, index, word, length);
  return i < 0 ? nullptr : &table[static_cast<std::size_t>(i)];
}

inline constexpr auto kMonthDayIndex = build_index(kMonthDayWords, 0);
inline constexpr auto kMonthDayPrefixIndex = build_index(kMonthDayWords, 3);
inline constexpr auto kZoneIndex = build_index(kZoneWords, 0);
inline constexpr auto kUnitIndex = build_index(kUnitWords, 0);
inline constexpr auto kOtherIndex = build_index(kOtherWords, 0);
inline constexpr auto kMilitaryZoneIndex = build_index(kMilitaryZoneWords, 0);

// Bounded work per lookup whatever the word: a change of a table that lengthens a probe run
// beyond this fails the build rather than slowing every parse.
constexpr std::size_t kLongestProbeAllowed = 6;
static_assert(kMonthDayIndex.longest_probe <= kLongestProbeAllowed);
static_assert(kMonthDayPrefixIndex.longest_probe <= kLongestProbeAllowed);
static_assert(kZoneIndex.longest_probe <= kLongestProbeAllowed);
static_assert(kUnitIndex.longest_probe <= kLongestProbeAllowed);
static_assert(kOtherIndex.longest_probe <= kLongestProbeAllowed);
static_assert(kMilitaryZoneIndex.longest_probe <= kLongestProbeAllowed);

// Whole-name lookups, one per table, and the three-character abbreviation lookup of month and
// weekday names. `length` is strlen(word).
inline const WordEntry* find_month_day(const char* word, std::size_t length) {
  return find_in_index(kMonthDayWords, kMonthDayIndex, word, length);
}
inline const WordEntry* find_month_day_prefix(const char* word) {
  return find_in_index(kMonthDayWords, kMonthDayPrefixIndex, word, 3);
}
inline const WordEntry* find_zone(const char* word, std::size_t length) {
  return find_in_index(kZoneWords, kZoneIndex, word, length);
}
inline const WordEntry* find_unit(const char* word, std::size_t length) {
  return find_in_index(kUnitWords, kUnitIndex, word, length);
}
inline const WordEntry* find_other(const char* word, std::size_t length) {
  return find_in_index(kOtherWords, kOtherIndex, word, length);
}
inline const WordEntry* find_military_zone(const char* word, std::size_t length) {
  return find_in_index(kMilitaryZoneWords, kMilitaryZoneIndex, word, length);
}

}  // namespace morva::detail

#endif  // MORVA_TIME_WORD_LOOKUP_H
