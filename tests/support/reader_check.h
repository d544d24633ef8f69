// SPDX-License-Identifier: MIT
// The check that the tests of the readers of fixed-shape texts share: a reader must leave a
// parse exactly as the grammar leaves it, and must leave alone every text that it does not
// take whole.
#ifndef MORVA_TIME_TESTS_READER_CHECK_H
#define MORVA_TIME_TESTS_READER_CHECK_H

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "compat/compat_parse.h"
#include "grammar/parse.h"
#include "test_parse.h"

namespace reader_check {

inline bool same(morva::detail::Span a, morva::detail::Span b) {
  return a.begin == b.begin && a.end == b.end;
}
inline bool same(const morva::detail::ItemSpans& a, const morva::detail::ItemSpans& b) {
  return same(a.first, b.first) && same(a.second, b.second);
}

// Every field of the parse that outlives the grammar, named where they differ.
inline std::string differences(const morva::detail::CompatParse& a,
                               const morva::detail::CompatParse& b) {
  std::string out;
  const morva::detail::ParseState& x = a.s;
  const morva::detail::ParseState& y = b.s;
  const struct {
    const char* name;
    int64_t left, right;
  } fields[] = {
      {"failed", a.failed, b.failed},
      {"zone_minutes", x.zone_minutes, y.zone_minutes},
      {"input", a.input - a.text, b.input - b.text},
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
inline void seed(morva::detail::CompatParse& p) {
  p.s.dst_mode = morva::detail::DSTMODE_MAYBE;
  p.s.meridian = morva::detail::MERIDIAN_24H;
  p.s.zone_minutes = 300;
  p.s.year = 2021;
  p.s.month = 6;
  p.s.day = 15;
}

// Whether `read` took the text, after checking that it agrees with the grammar.
template <typename Reader>
bool taken_as_the_grammar_reads_it(const std::string& text, const Reader& read) {
  TestParse by_grammar(text.c_str());
  TestParse by_reader(text.c_str());
  TestParse untouched(text.c_str());
  seed(by_grammar.p);
  seed(by_reader.p);
  seed(untouched.p);
  const int grammar = morva::detail::parse_expression(by_grammar.p);
  if (!read(by_reader.p)) {
    EXPECT_EQ("", differences(by_reader.p, untouched.p)) << "declined '" << text << "'";
    return false;
  }
  EXPECT_EQ(0, grammar) << "the grammar refuses '" << text << "', which the reader took";
  EXPECT_EQ("", differences(by_reader.p, by_grammar.p)) << "'" << text << "'";
  return true;
}

}  // namespace reader_check

#endif  // MORVA_TIME_TESTS_READER_CHECK_H
