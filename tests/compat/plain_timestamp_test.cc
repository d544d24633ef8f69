// SPDX-License-Identifier: MIT
// The reader of plain log timestamps must leave every parse exactly as the grammar does, and
// must leave alone every text that it does not take whole. Both are checked over the shapes it
// takes and over every text one edit away from them.
#include "compat/plain_timestamp.h"

#include <gtest/gtest.h>

#include <string>

#include "one_edit_away.h"
#include "reader_check.h"

namespace {

bool check(const std::string& text) {
  return reader_check::taken_as_the_grammar_reads_it(text, morva::detail::read_plain_timestamp);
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
  check_every_text_one_edit_away(kShapes, "0159-+: .:T\tae,/()\x80", check);
}

// Random digits in every place of the shapes.
TEST(PlainTimestamp, RandomDigitsAgreeWithTheGrammar) {
  check_random_digits(kShapes, check, /*every_one_taken=*/true);
}

}  // namespace
