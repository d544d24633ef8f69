// SPDX-License-Identifier: MIT
// The classification of every lower-case word that some vocabulary lookup matches, worked out
// at compile time by the classifier's own sequence of lookups, so that a parse classifies a
// word with one probe of one index instead of trying the tables in turn.
//
// The sequence: "am", "a.m.", "pm", "p.m."; a three-character word (or four ending in '.',
// read without the dot) against the first three characters of month and weekday names, any
// other word against the whole names; then the zones, "dst", the units, a unit with an 's'
// after it, the other words and, for a single letter, the military zones. A word that the
// sequence matches is one of those names, one of those prefixes, a unit with 's', or any of
// these of three characters with a '.' after it, which are the candidates below. A word that
// nothing matches is left to the classifier's last rule, the dotted zone names.
#ifndef MORVA_TIME_WORD_CLASSES_H
#define MORVA_TIME_WORD_CLASSES_H

#include <array>
#include <cstddef>
#include <cstdint>

#include "text/tokens.h"
#include "text/vocabulary.h"
#include "text/word_lookup.h"

namespace morva::detail {

// Longest word the scanner keeps; longer ones are cut to this.
constexpr std::size_t kWordChars = 19;

// What the lookup sequence gives a word: `matched` is false when no lookup matched it.
struct WordMatch {
  bool matched;
  bool sets_value;  // false only for "dst", which leaves the value slot as it was
  int token;
  int32_t value;
};

constexpr bool is_meridian_word(const char* w, std::size_t length, char half) {
  if (length == 2) return w[0] == half && w[1] == 'm';
  if (length == 4) return w[0] == half && w[1] == '.' && w[2] == 'm' && w[3] == '.';
  return false;
}

// Whether `table` has the `length` characters of `word` as a key; if so, its match is in *m.
template <std::size_t N, std::size_t Slots>
constexpr bool match_in(const WordEntry (&table)[N], const WordIndex<Slots>& index,
                        const char* word, std::size_t length, WordMatch* m) {
  const int i = entry_in_index(table, index, word, length);
  if (i < 0) return false;
  const WordEntry& e = table[static_cast<std::size_t>(i)];
  *m = {true, true, e.token, e.value};
  return true;
}

// The lookup sequence itself, on a lower-case word; the word is not changed.
constexpr WordMatch match_word(const char* word, std::size_t length) {
  if (is_meridian_word(word, length, 'a')) return {true, true, TOK_MERIDIAN, MERIDIAN_AM};
  if (is_meridian_word(word, length, 'p')) return {true, true, TOK_MERIDIAN, MERIDIAN_PM};
  bool abbreviated = length == 3;
  if (length == 4 && word[3] == '.') {
    abbreviated = true;
    length = 3;
  }
  WordMatch m{false, false, TOK_WORD, 0};
  if (abbreviated ? match_in(kMonthDayWords, kMonthDayPrefixIndex, word, 3, &m)
                  : match_in(kMonthDayWords, kMonthDayIndex, word, length, &m))
    return m;
  if (match_in(kZoneWords, kZoneIndex, word, length, &m)) return m;
  if (length == 3 && word[0] == 'd' && word[1] == 's' && word[2] == 't')
    return {true, false, TOK_DST, 0};
  if (match_in(kUnitWords, kUnitIndex, word, length, &m)) return m;
  if (length > 0 && word[length - 1] == 's' &&
      match_in(kUnitWords, kUnitIndex, word, length - 1, &m))
    return m;
  if (match_in(kOtherWords, kOtherIndex, word, length, &m)) return m;
  if (length == 1 && match_in(kMilitaryZoneWords, kMilitaryZoneIndex, word, length, &m)) return m;
  return m;
}

struct WordClass {
  std::array<char, kWordChars> name;
  uint8_t length;
  WordMatch match;
};

struct Candidates {
  std::array<WordClass, 1024> words;
  std::size_t count;

  constexpr void add(const char* chars, std::size_t length, const char* suffix) {
    std::size_t suffix_length = name_length(suffix);
    if (length + suffix_length > kWordChars) return;  // no word of the text can be this long
    WordClass& w = words[count++];
    w.name = {};
    for (std::size_t i = 0; i < length; ++i) w.name[i] = chars[i];
    for (std::size_t i = 0; i < suffix_length; ++i) w.name[length + i] = suffix[i];
    w.length = static_cast<uint8_t>(length + suffix_length);
  }
  template <std::size_t N>
  constexpr void add_names(const WordEntry (&table)[N], const char* suffix) {
    for (const WordEntry& e : table) add(e.name, name_length(e.name), suffix);
  }
};

constexpr Candidates candidate_words() {
  Candidates c{};
  c.count = 0;
  for (const char* w : {"am", "a.m.", "pm", "p.m.", "dst"}) c.add(w, name_length(w), "");
  c.add_names(kMonthDayWords, "");
  for (const WordEntry& e : kMonthDayWords)
    if (name_length(e.name) > 3) c.add(e.name, 3, "");
  c.add_names(kZoneWords, "");
  c.add_names(kUnitWords, "");
  c.add_names(kUnitWords, "s");
  c.add_names(kOtherWords, "");
  c.add_names(kMilitaryZoneWords, "");
  const std::size_t before_dots = c.count;
  for (std::size_t i = 0; i < before_dots; ++i)
    if (c.words[i].length == 3) c.add(c.words[i].name.data(), 3, ".");
  return c;
}

// The candidates that the sequence matches, each once, with what it gives them.
struct WordClassTable {
  static constexpr std::size_t kSlots = 2048;
  std::array<WordClass, 1024> words;
  std::size_t count;
  std::array<int16_t, kSlots> slots;  // -1: empty
  std::size_t longest_probe;
};

constexpr WordClassTable build_word_classes() {
  const Candidates c = candidate_words();
  WordClassTable t{};
  t.count = 0;
  t.longest_probe = 0;
  for (int16_t& s : t.slots) s = -1;
  for (std::size_t i = 0; i < c.count; ++i) {
    const WordClass& w = c.words[i];
    const WordMatch m = match_word(w.name.data(), w.length);
    if (!m.matched) continue;
    std::size_t slot = word_hash(w.name.data(), w.length) & (WordClassTable::kSlots - 1);
    std::size_t probe = 1;
    bool present = false;
    while (t.slots[slot] >= 0) {
      const WordClass& o = t.words[static_cast<std::size_t>(t.slots[slot])];
      if (o.length == w.length && same_chars(o.name.data(), w.name.data(), w.length)) {
        present = true;
        break;
      }
      slot = (slot + 1) & (WordClassTable::kSlots - 1);
      ++probe;
    }
    if (present) continue;
    t.words[t.count] = w;
    t.words[t.count].match = m;
    t.slots[slot] = static_cast<int16_t>(t.count++);
    if (probe > t.longest_probe) t.longest_probe = probe;
  }
  return t;
}

inline constexpr WordClassTable kWordClasses = build_word_classes();
static_assert(kWordClasses.count < kWordClasses.words.size());
static_assert(kWordClasses.longest_probe <= kLongestProbeAllowed);

// The class of a lower-case word of `length` characters whose word_hash is `hash`, or null when
// no lookup of the sequence matches it.
inline const WordClass* find_word_class(const char* word, std::size_t length, uint32_t hash) {
  std::size_t slot = hash & (WordClassTable::kSlots - 1);
  for (;;) {
    const int16_t i = kWordClasses.slots[slot];
    if (i < 0) return nullptr;
    const WordClass& w = kWordClasses.words[static_cast<std::size_t>(i)];
    if (w.length == length && same_chars(w.name.data(), word, length)) return &w;
    slot = (slot + 1) & (WordClassTable::kSlots - 1);
  }
}

}  // namespace morva::detail

#endif  // MORVA_TIME_WORD_CLASSES_H
