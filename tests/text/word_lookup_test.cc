// SPDX-License-Identifier: MIT
// The compile-time word indexes must give exactly what walking each vocabulary table from its
// first entry gives: checked here against a plain ordered search, table by table and through
// the whole word classifier, over every name and a large set of words that are not names.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "grammar/parse.h"
#include "test_parse.h"
#include "text/vocabulary.h"
#include "text/word_lookup.h"

namespace {

using namespace morva::detail;

constexpr int32_t kUntouched = 777777;

template <std::size_t N>
const WordEntry* linear_find(const WordEntry (&table)[N], const std::string& word) {
  for (const WordEntry& e : table)
    if (word == e.name) return &e;
  return nullptr;
}

const WordEntry* linear_find_prefix(const std::string& word) {
  for (const WordEntry& e : kMonthDayWords)
    if (std::strncmp(e.name, word.c_str(), 3) == 0) return &e;
  return nullptr;
}

struct Result {
  int token;
  int32_t value;
  bool operator==(const Result&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Result& r) {
  return os << "{" << r.token << ", " << r.value << "}";
}

// The classification steps in the order that morva-time(3) gives them, each table walked from
// the top.
Result reference_classify(std::string w) {
  for (char& ch : w)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  if (w == "am" || w == "a.m.") return {TOK_MERIDIAN, MERIDIAN_AM};
  if (w == "pm" || w == "p.m.") return {TOK_MERIDIAN, MERIDIAN_PM};
  bool abbreviated = w.size() == 3;
  if (w.size() == 4 && w[3] == '.') {
    abbreviated = true;
    w.resize(3);
  }
  const auto hit = [](const WordEntry* e) { return Result{e->token, e->value}; };
  if (const WordEntry* e = abbreviated ? linear_find_prefix(w) : linear_find(kMonthDayWords, w))
    return hit(e);
  if (const WordEntry* e = linear_find(kZoneWords, w)) return hit(e);
  if (w == "dst") return {TOK_DST, kUntouched};
  if (const WordEntry* e = linear_find(kUnitWords, w)) return hit(e);
  if (!w.empty() && w.back() == 's')
    if (const WordEntry* e = linear_find(kUnitWords, w.substr(0, w.size() - 1))) return hit(e);
  if (const WordEntry* e = linear_find(kOtherWords, w)) return hit(e);
  if (w.size() == 1)
    if (const WordEntry* e = linear_find(kMilitaryZoneWords, w)) return hit(e);
  std::string undotted;
  for (const char ch : w)
    if (ch != '.') undotted += ch;
  if (undotted.size() != w.size())
    if (const WordEntry* e = linear_find(kZoneWords, undotted)) return hit(e);
  return {TOK_WORD, kUntouched};
}

// The token that the scanner gives a word alone (letters and dots); a longer word is cut to
// the first 19 characters, as the scanner keeps them.
Result classify(const std::string& word) {
  TestParse scanned(word.c_str());
  int32_t value = kUntouched;
  const int token = next_token(scanned.p, &value);
  return {token, value};
}

std::vector<std::string> all_names() {
  std::vector<std::string> names;
  for (const WordEntry& e : kMonthDayWords) names.emplace_back(e.name);
  for (const WordEntry& e : kZoneWords) names.emplace_back(e.name);
  for (const WordEntry& e : kUnitWords) names.emplace_back(e.name);
  for (const WordEntry& e : kOtherWords) names.emplace_back(e.name);
  for (const WordEntry& e : kMilitaryZoneWords) names.emplace_back(e.name);
  names.emplace_back("dst");
  names.emplace_back("am");
  names.emplace_back("pm");
  return names;
}

// Every name of every table, and the near misses that a hashed index could confuse with one:
// each letter changed, one dropped or added, plural, dotted, cut to three, upper case.
std::vector<std::string> words_near_names() {
  std::vector<std::string> words;
  for (const std::string& name : all_names()) {
    words.push_back(name);
    words.push_back(name + "s");
    words.push_back(name + ".");
    words.push_back(name.substr(0, 3));
    words.push_back(name.substr(0, 3) + ".");
    std::string upper = name;
    for (char& ch : upper) ch = static_cast<char>(ch - 'a' + 'A');
    words.push_back(upper);
    std::string dotted;
    for (const char ch : name) (dotted += ch) += '.';
    words.push_back(dotted);
    for (std::size_t i = 0; i < name.size(); ++i) {
      for (const char ch : std::string("aeistz.")) {
        if (i == 0 && ch == '.') continue;
        std::string changed = name;
        changed[i] = ch;
        words.push_back(changed);
        std::string inserted = name;
        inserted.insert(i + 1, 1, ch);
        words.push_back(inserted);
      }
      if (name.size() > 1 && i > 0) words.push_back(name.substr(0, i) + name.substr(i + 1));
    }
  }
  return words;
}

// Every word of one to five characters over a small alphabet that is dense in the tables
// (beginning with a letter, as the scanner's words do).
std::vector<std::string> short_words() {
  const std::string alphabet = "adest.";
  std::vector<std::string> words;
  std::vector<std::string> level = {""};
  for (int length = 1; length <= 5; ++length) {
    std::vector<std::string> next;
    for (const std::string& w : level)
      for (const char ch : alphabet) {
        if (w.empty() && ch == '.') continue;
        next.push_back(w + ch);
      }
    words.insert(words.end(), next.begin(), next.end());
    level = std::move(next);
  }
  return words;
}

TEST(WordLookup, EveryIndexFindsWhatTheOrderedSearchFinds) {
  std::vector<std::string> words = words_near_names();
  const std::vector<std::string> more = short_words();
  words.insert(words.end(), more.begin(), more.end());
  for (const std::string& w : words) {
    EXPECT_EQ(find_month_day(w.c_str(), w.size()), linear_find(kMonthDayWords, w)) << w;
    EXPECT_EQ(find_zone(w.c_str(), w.size()), linear_find(kZoneWords, w)) << w;
    EXPECT_EQ(find_unit(w.c_str(), w.size()), linear_find(kUnitWords, w)) << w;
    EXPECT_EQ(find_other(w.c_str(), w.size()), linear_find(kOtherWords, w)) << w;
    EXPECT_EQ(find_military_zone(w.c_str(), w.size()), linear_find(kMilitaryZoneWords, w)) << w;
    if (w.size() == 3) {
      EXPECT_EQ(find_month_day_prefix(w.c_str()), linear_find_prefix(w)) << w;
    }
  }
}

// A three-letter word takes the first month or weekday name with that beginning, even where a
// later, shorter entry shares it ("sep" is september, not sept).
TEST(WordLookup, AbbreviationsTakeTheFirstEntry) {
  struct Case {
    const char* word;
    const char* name;
  };
  constexpr Case kCases[] = {
      {"sep", "september"}, {"tue", "tuesday"}, {"wed", "wednesday"},
      {"thu", "thursday"},  {"may", "may"},     {"jan", "january"},
  };
  for (const Case& c : kCases) {
    const WordEntry* e = find_month_day_prefix(c.word);
    ASSERT_NE(e, nullptr) << c.word;
    EXPECT_STREQ(e->name, c.name) << c.word;
  }
  EXPECT_EQ(find_month_day_prefix("xyz"), nullptr);
}

TEST(WordLookup, ClassifierAgreesWithTheOrderedSearch) {
  std::vector<std::string> words = words_near_names();
  const std::vector<std::string> more = short_words();
  words.insert(words.end(), more.begin(), more.end());
  for (const char* w : {"e.s.t.", "d.s.t.", "a.m", "am.", "sept.", "tues.", "z.", "hrs", "mons",
                        "secs", "fortnights", "ssssssssssssssssss"})
    words.emplace_back(w);
  for (const std::string& w : words) {
    if (w.size() > 19) continue;
    EXPECT_EQ(classify(w), reference_classify(w)) << w;
  }
}

}  // namespace
