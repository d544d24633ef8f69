// SPDX-License-Identifier: MIT
// The property that ties finding to parsing: in a text made of one date expression alone, the
// finder finds the whole text, with exactly the result that morva_parse gives for it. The
// expressions are those of the modern reading's own tables (the text of each row of
// tests/modern/modern_formats_test.cc, modern_phrases_test.cc, modern_spoken_test.cc and
// modern_stamps_test.cc, read from the sources so that a row added there is checked here
// too), read at a pinned now in two zones. The only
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
    // Dotted numbers with four digits first are as often a calendar version (2024.3.1).
    "2026.12.25",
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
    "thirty minutes",
    // A number alone (other than the fourteen digits of a stamp), and epoch seconds of fewer
    // than nine digits ("@5" is a mention).
    "20240310",
    "2024066",
    "@5",
    // A zone alone.
    "UTC",
    "America/New_York",
    "Australia/Sydney",
    "Asia/Kolkata",
    "Europe/Dublin",
    "America/Havana",
    "Asia/Tokyo",
    "Australia/Lord_Howe",
    "Europe/Moscow",
    "Europe/Paris",
    "Pacific/Chatham",
    "Pacific/Honolulu",
    "Pacific/Kiritimati",
    // A clock time after the designator T with no date before it: in running text a T alone
    // is a letter or a military zone, and what follows it a number.
    "T15:30:00",
    "T1530Z",
    "T09,5",
    // A clock phrase of digits alone ("10 to 12" is a range as often as ten to twelve).
    "10 to 12",
    // A day with an ordinal and no month, and a month and day with slashes and no year, with
    // no preposition before them ("came 1st", "3/4 of").
    "the 1st",
    "the 22nd",
    "the 29th",
    "the 31st",
    "12/25",
    "12/31",
};

// The string that opens a table row ("{"text", ..."), and the one after it when the first names
// the zone the row is read in ("{"UTC", "10/Oct/2000:13:55:36 -0700", ..."), for strings with no
// escape.
std::vector<std::string> row_texts(const char* path) {
  std::ifstream in(path);
  EXPECT_TRUE(in.good()) << "cannot read " << path;
  std::vector<std::string> out;
  std::string line;
  const auto names_zone = [](const std::string& s) {
    return s == "UTC" || (s.find('/') != std::string::npos && s[0] >= 'A' && s[0] <= 'Z' &&
                          s.find(' ') == std::string::npos);
  };
  while (std::getline(in, line)) {
    std::size_t open = line.find_first_not_of(' ');
    if (open == std::string::npos || line.compare(open, 2, "{\"") != 0) continue;
    for (int field = 0; field < 2; ++field) {
      const std::size_t close = line.find('"', open + 2);
      if (close == std::string::npos) break;
      const std::string text = line.substr(open + 2, close - open - 2);
      if (text.find('\\') == std::string::npos) out.push_back(text);
      // The second string, right after the first: ", \"".
      if (!names_zone(text) || line.compare(close + 1, 3, ", \"") != 0) break;
      open = close + 2;
    }
  }
  return out;
}

void check_tables(const char* zone, int64_t now) {
  const morva_options o = pinned_options(zone, now);
  std::vector<std::string> texts;
  for (const char* table : {MORVA_TIME_FORMATS_TABLE, MORVA_TIME_PHRASES_TABLE,
                            MORVA_TIME_SPOKEN_TABLE, MORVA_TIME_STAMPS_TABLE}) {
    const std::vector<std::string> rows = row_texts(table);
    texts.insert(texts.end(), rows.begin(), rows.end());
  }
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
