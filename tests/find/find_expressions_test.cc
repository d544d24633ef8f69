// SPDX-License-Identifier: MIT
// The property that ties finding to parsing: in a text made of one date expression alone, the
// finder finds the whole text, with exactly the result that morva_parse gives for it. The
// expressions are those of the modern reading's own tables (the first text of each row of
// tests/modern/modern_formats_test.cc and modern_phrases_test.cc, read from the sources so
// that a row added there is checked here too), read at a pinned now in two zones. The only
// expressions the finder may leave are those its rules refuse on purpose, listed below with
// the rule; any other left alone is a fault, and so is a listed one that the finder takes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "modern_parse.h"
#include "morva-time.h"

namespace {

// The expressions that stand alone in the tables but are lengths, idioms or fragments in
// running text, and so are not found there.
const std::set<std::string> kLeftAlone = {
    // "now" alone gives no date of the text's own.
    "now",
    // A count without "in", "ago" or "from now" is a length.
    "an hour",
    "twelve hours",
    "a couple of days",
    "+3 days",
    "-3 days",
    "1 hr",
    "2 hrs",
    "3h",
    "5m",
    "5 min",
    "10s",
    "2d",
    "1w",
    "1mo",
    "1y",
    "2yr",
    "1h30m",
    "90s",
    "1.5 hours",
    "1,5 hours",
    "2.25 hours",
    "3 days later",
    "24 hours",
    "31 days",
    "1 month",
    "1 month 1 day",
    // A number alone, and epoch seconds of fewer than nine digits ("@5" is a mention).
    "20240310",
    "@5",
    // A zone alone.
    "UTC",
    "America/New_York",
    "Australia/Sydney",
    "Asia/Kolkata",
    "Europe/Dublin",
    "America/Havana",
    // A day with an ordinal and no month, and a month and day with slashes and no year, with
    // no preposition before them ("came 1st", "3/4 of").
    "the 1st",
    "the 22nd",
    "the 29th",
    "the 31st",
    "12/25",
};

// The first string of each table row ("{"text", ..."), for rows whose text has no escape.
std::vector<std::string> row_texts(const char* path) {
  std::ifstream in(path);
  EXPECT_TRUE(in.good()) << "cannot read " << path;
  std::vector<std::string> out;
  std::string line;
  while (std::getline(in, line)) {
    const std::size_t open = line.find_first_not_of(' ');
    if (open == std::string::npos || line.compare(open, 2, "{\"") != 0) continue;
    const std::size_t close = line.find('"', open + 2);
    if (close == std::string::npos) continue;
    const std::string text = line.substr(open + 2, close - open - 2);
    if (text.find('\\') != std::string::npos) continue;
    out.push_back(text);
  }
  return out;
}

void check_tables(const char* zone, int64_t now) {
  const morva_options o = pinned_options(zone, now);
  std::vector<std::string> texts = row_texts(MORVA_TIME_FORMATS_TABLE);
  const std::vector<std::string> phrases = row_texts(MORVA_TIME_PHRASES_TABLE);
  texts.insert(texts.end(), phrases.begin(), phrases.end());
  ASSERT_GT(texts.size(), 100u) << "the tables were not read";
  std::set<std::string> left_alone;
  for (const std::string& text : texts) {
    SCOPED_TRACE(text + " in " + zone);
    morva_result parsed;
    if (morva_parse(text.c_str(), &o, &parsed) != 0) continue;  // a row of a fault
    morva_result found;
    std::size_t start = 1;
    std::size_t end = 0;
    if (morva_find(text.data(), text.size(), 0, &o, &start, &end, &found) != 0) {
      EXPECT_EQ(found.error, MORVA_OK);
      EXPECT_EQ(kLeftAlone.count(text), 1u) << "left alone, and not on the list: " << text;
      left_alone.insert(text);
      continue;
    }
    EXPECT_EQ(kLeftAlone.count(text), 0u) << "on the list, and found: " << text;
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, text.size());
    EXPECT_EQ(found.seconds, parsed.seconds);
    EXPECT_EQ(found.nanoseconds, parsed.nanoseconds);
    EXPECT_EQ(found.utc_offset, parsed.utc_offset);
    EXPECT_EQ(found.fields, parsed.fields);
    EXPECT_EQ(found.warnings, parsed.warnings);
    EXPECT_EQ(found.error, MORVA_OK);
  }
}

// Wednesday 2026-03-04 10:30 in New York (EST) and 2026-03-05 02:30 in Sydney (AEDT).
constexpr int64_t kWednesday = 1772638200;

TEST(FindExpressions, AnExpressionAloneIsFoundWholeInNewYork) {
  check_tables("America/New_York", kWednesday);
}

TEST(FindExpressions, AnExpressionAloneIsFoundWholeInSydney) {
  check_tables("Australia/Sydney", kWednesday);
}

// The same in a text that the finder must not read past: the expression with bytes after it
// that are not part of the text.
TEST(FindExpressions, ReadsNoByteBeyondTheLength) {
  const morva_options o = pinned_options("UTC", kWednesday);
  const std::string text = "tomorrow at 10am";
  for (const char* after : {"", " -0500", ":30", "pm", "5", " UTC"}) {
    SCOPED_TRACE(after);
    const std::string buffer = text + after;
    std::size_t start = 0;
    std::size_t end = 0;
    morva_result r;
    ASSERT_EQ(morva_find(buffer.data(), text.size(), 0, &o, &start, &end, &r), 0);
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, text.size());
    EXPECT_EQ(r.seconds, utc(2026, 3, 5, 10));
  }
}

}  // namespace
