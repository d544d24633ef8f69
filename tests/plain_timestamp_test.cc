// SPDX-License-Identifier: MIT
// The reader of plain log timestamps must leave every parse exactly as the grammar does, and
// must leave alone every text that it does not take whole. Both are checked over the shapes it
// takes and over every text one edit away from them.
#include "plain_timestamp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "one_edit_away.h"
#include "parse.h"
#include "test_parse.h"

namespace {

using morva::detail::ItemSpans;
using morva::detail::Parse;
using morva::detail::ParseState;
using morva::detail::Span;

bool same(Span a, Span b) { return a.begin == b.begin && a.end == b.end; }
bool same(const ItemSpans& a, const ItemSpans& b) {
  return same(a.first, b.first) && same(a.second, b.second);
}

// Every field of the parse that outlives the grammar, named where they differ.
std::string differences(const Parse& a, const Parse& b) {
  std::string out;
  const ParseState& x = a.s;
  const ParseState& y = b.s;
  const struct {
    const char* name;
    int64_t left, right;
  } fields[] = {
      {"failed", x.failed, y.failed},
      {"zone_minutes", x.zone_minutes, y.zone_minutes},
      {"input", x.input - a.text, y.input - b.text},
      {"time_items", x.time_items, y.time_items},
      {"zone_items", x.zone_items, y.zone_items},
      {"date_items", x.date_items, y.date_items},
      {"weekday_items", x.weekday_items, y.weekday_items},
      {"relative_items", x.relative_items, y.relative_items},
      {"hour", x.hour, y.hour},
      {"minutes", x.minutes, y.minutes},
      {"seconds", x.seconds, y.seconds},
      {"meridian", x.meridian, y.meridian},
      {"dst_mode", x.dst_mode, y.dst_mode},
      {"weekday_ordinal", x.weekday_ordinal, y.weekday_ordinal},
      {"weekday", x.weekday, y.weekday},
      {"month", x.month, y.month},
      {"day", x.day, y.day},
      {"year", x.year, y.year},
      {"rel_seconds", x.rel_seconds, y.rel_seconds},
      {"rel_months", x.rel_months, y.rel_months},
      {"given", x.given, y.given},
      {"fault", static_cast<int64_t>(a.fault.kind), static_cast<int64_t>(b.fault.kind)},
  };
  for (const auto& f : fields)
    if (f.left != f.right)
      out +=
          std::string(" ") + f.name + " " + std::to_string(f.left) + "/" + std::to_string(f.right);
  if (!same(a.clocks, b.clocks)) out += " clocks";
  if (!same(a.dates, b.dates)) out += " dates";
  if (!same(a.zones, b.zones)) out += " zones";
  if (!same(a.weekdays, b.weekdays)) out += " weekdays";
  if (!same(a.first_month_item, b.first_month_item)) out += " first_month_item";
  return out;
}

// As the entry point seeds a parse before its grammar runs.
void seed(Parse& p) {
  p.s.dst_mode = morva::detail::DSTMODE_MAYBE;
  p.s.meridian = morva::detail::MERIDIAN_24H;
  p.s.zone_minutes = 300;
  p.s.year = 2021;
  p.s.month = 6;
  p.s.day = 15;
}

// Whether the reader took the text, after checking that it agrees with the grammar.
bool check(const std::string& text) {
  TestParse by_grammar(text.c_str());
  TestParse by_reader(text.c_str());
  TestParse untouched(text.c_str());
  seed(by_grammar.p);
  seed(by_reader.p);
  seed(untouched.p);
  const int grammar = morva::detail::parse_expression(by_grammar.p);
  if (!morva::detail::read_plain_timestamp(by_reader.p)) {
    EXPECT_EQ("", differences(by_reader.p, untouched.p)) << "declined '" << text << "'";
    return false;
  }
  EXPECT_EQ(0, grammar) << "the grammar refuses '" << text << "', which the reader took";
  EXPECT_EQ("", differences(by_reader.p, by_grammar.p)) << "'" << text << "'";
  return true;
}

constexpr const char* kShapes[] = {
    "2024-03-10 14:22:01",       "2024-03-10 14:22",          "2024-03-10 14:22:01 -0500",
    "2024-03-10 14:22:01 +0530", "0000-00-00 00:00:00",       "9999-99-99 99:99:99 +9999",
    "1969-12-31 23:59:59 -0000", "2038-01-19 03:14:07 +0000",
};

TEST(PlainTimestamp, TakesItsShapesAsTheGrammarReadsThem) {
  for (const char* text : kShapes) EXPECT_TRUE(check(text)) << text;
}

// Each shape with one byte changed, removed or added, anywhere: the reader either declines or
// agrees with the grammar.
TEST(PlainTimestamp, EveryTextOneEditAwayIsReadAsTheGrammarReadsIt) {
  const std::string bytes = "0159-+: .:T\tae,/()\x80";
  int taken = 0;
  int declined = 0;
  for (const std::string shape : kShapes) {
    for_each_text_one_edit_away(
        shape, bytes, [&](const std::string& text) { (check(text) ? taken : declined)++; });
  }
  // Both outcomes occur, so neither half of the check is empty.
  EXPECT_GT(taken, 0);
  EXPECT_GT(declined, 0);
}

// Random digits in every place of the shapes. The seed is fixed so that a failing text comes
// back on the next run.
constexpr std::mt19937::result_type kDigitsSeed = 20261224;

TEST(PlainTimestamp, RandomDigitsAgreeWithTheGrammar) {
  std::mt19937 random(kDigitsSeed);  // NOLINT(cert-msc32-c,cert-msc51-cpp): reproducible on purpose
  for (int i = 0; i < 20000; ++i) {
    std::string text = kShapes[random() % std::size(kShapes)];
    for (char& c : text)
      if (c >= '0' && c <= '9') c = static_cast<char>('0' + random() % 10);
    ASSERT_TRUE(check(text)) << text;
  }
}

}  // namespace
