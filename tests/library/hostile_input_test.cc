// SPDX-License-Identifier: MIT
// Texts that no person types but any program may pass on: megabytes of one character, every
// byte value, unbalanced and deeply nested comments, and hundreds of thousands of items.
// Each must give its exact result, never a crash or an endless loop.
#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "civil_time.h"
#include "morva-time.h"
#include "scoped_tz.h"

namespace {

constexpr size_t kMegabyte = size_t{1024} * 1024;

std::string repeat(const std::string& piece, size_t times) {
  std::string s;
  s.reserve(piece.size() * times);
  for (size_t i = 0; i < times; ++i) s += piece;
  return s;
}

std::string fill(char c, size_t n = kMegabyte) { return std::string(n, c); }

// 2021-06-15 14:23:45 UTC, a Tuesday: 10:23:45 in New York, daylight saving in effect.
std::time_t pinned_now() { return static_cast<std::time_t>(utc(2021, 6, 15, 14, 23, 45)); }

// The instant of a local wall-clock time in the pinned zone, by the platform's own rules.
int32_t local_instant(int mday, int hour, int minute) {
  std::tm tm{};
  tm.tm_year = 121;
  tm.tm_mon = 5;
  tm.tm_mday = mday;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_isdst = -1;
  return static_cast<int32_t>(mktime(&tm));
}

int32_t day_start() { return local_instant(15, 0, 0); }

int32_t utc_instant(int mday, int hour, int minute) {
  std::tm tm{};
  tm.tm_year = 121;
  tm.tm_mon = 5;
  tm.tm_mday = mday;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  return static_cast<int32_t>(timegm(&tm));
}

class HostileInput : public ::testing::Test {
 protected:
  ScopedTz tz_{kNewYork};
  const std::time_t now_ = pinned_now();
  const int32_t now32_ = static_cast<int32_t>(now_);
};

TEST_F(HostileInput, HugeAndDeepTexts) {
  struct Case {
    const char* name;
    std::string text;
    int32_t expected;
  };
  const std::vector<Case> cases = {
      {"a megabyte of blanks", fill(' '), day_start()},
      {"a megabyte of mixed white space", repeat(" \t\n\v\f\r", kMegabyte / 6), day_start()},
      {"a megabyte of '(' without ')'", fill('('), day_start()},
      {"a clock time inside an unclosed comment", fill('(') + "10:30", day_start()},
      {"100000 nested comments, closed", repeat("(", 100000) + repeat(")", 100000) + " 10:30",
       local_instant(15, 10, 30)},
      {"100000 nested comments, one left open", repeat("(", 100000) + repeat(")", 99999) + " 10:30",
       day_start()},
      {"a comment of every kind of text", "(" + repeat("a1:-+.,/ ", 100000) + ") 5",
       local_instant(15, 5, 0)},
      {"a megabyte of ')'", fill(')'), -1},
      {"a megabyte of digits", fill('1'), -1},
      {"a megabyte of zeros is hour 0", fill('0'), day_start()},
      {"a megabyte of zeros before 1030", fill('0') + "1030", local_instant(15, 10, 30)},
      {"a megabyte of zeros before a number too large", fill('0') + "2147483647", -1},
      {"a megabyte of one letter", fill('a'), -1},
      {"a megabyte of the letter z", fill('z'), -1},
      {"a megabyte of dashes", fill('-'), day_start()},
      {"a megabyte of dashes before 5 days", fill('-') + "5 days", now32_ - 5 * 86400},
      {"a megabyte of plus signs before a bare signed number", fill('+') + "5", -1},
      {"a megabyte of dots", fill('.'), -1},
      {"a megabyte of high bytes", fill('\xff'), day_start()},
      {"a clock time before a megabyte of high bytes", "10:30" + fill('\x80'),
       local_instant(15, 10, 30)},
      {"a dotted zone word a megabyte long", "10:30 e.s.t." + fill('.'), utc_instant(15, 15, 30)},
      {"100000 days overflow the range", repeat("1 day ", 100000), -1},
      {"100000 seconds add up", repeat("1 second ", 100000), now32_ + 100000},
      {"100000 times now", repeat("now ", 100000), now32_},
      // Each "ago" negates everything summed so far: the sum is -1 day after an odd number of
      // items and 0 after an even number.
      {"100000 alternating agos", repeat("1 day ago ", 100000), now32_},
      {"99999 alternating agos", repeat("1 day ago ", 99999), now32_ - 86400},
      {"17 years reach 2038", repeat("1 year ", 17), -1},
      {"100000 clock times", repeat("10:30 ", 100000), -1},
      {"100000 zones", repeat("utc ", 100000), -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(morva_getdate_at(c.text.c_str(), now_), c.expected) << c.name;
  }
}

enum class Kind { kBlank, kDigit, kSign, kComment, kComma, kLetter, kDot, kHigh, kOther };

// How the scanner classes a byte in the "C" locale that the test runs in.
Kind kind_of(int b) {
  if (b >= 0x80) return Kind::kHigh;
  if (b == ' ' || (b >= '\t' && b <= '\r')) return Kind::kBlank;
  if (b >= '0' && b <= '9') return Kind::kDigit;
  if (b == '+' || b == '-') return Kind::kSign;
  if (b == '(') return Kind::kComment;
  if (b == ',') return Kind::kComma;
  if (b == '.') return Kind::kDot;
  if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z')) return Kind::kLetter;
  return Kind::kOther;
}

TEST_F(HostileInput, EveryByteAlone) {
  for (int b = 1; b <= 255; ++b) {
    const char text[2] = {static_cast<char>(b), '\0'};
    int32_t expected = -1;
    switch (kind_of(b)) {
      case Kind::kBlank:
      case Kind::kSign:     // a sign that no digit follows is dropped
      case Kind::kComment:  // a comment to the end of the text
      case Kind::kHigh:     // a high byte ends the text
        expected = day_start();
        break;
      case Kind::kDigit:  // a bare number is an hour
        expected = local_instant(15, b - '0', 0);
        break;
      case Kind::kLetter:  // a one-letter zone alone changes nothing; there is no zone j
        expected = (b == 'j' || b == 'J') ? -1 : day_start();
        break;
      case Kind::kComma:
      case Kind::kDot:
      case Kind::kOther:
        expected = -1;
        break;
    }
    EXPECT_EQ(morva_getdate_at(text, now_), expected) << "byte " << b;
  }
}

// "fri" and "day" around each byte: the byte decides whether they stay a weekday and a
// relative day, merge into one unknown word, or are cut apart.
TEST_F(HostileInput, EveryByteInsideAWord) {
  // Friday on or after the pinned Tuesday (June 15), at 00:00, when no count of days intervenes.
  const int32_t friday = local_instant(18, 0, 0);
  for (int b = 1; b <= 255; ++b) {
    const char text[] = {'f', 'r', 'i', static_cast<char>(b), 'd', 'a', 'y', '\0'};
    int32_t expected = -1;
    switch (kind_of(b)) {
      // Blank, comma ("fri," is a weekday too), sign (the sign before "day" is dropped):
      // Tuesday plus one day is Wednesday, and the weekday then moves on to Friday. Comment
      // and high byte: only "fri" is read.
      case Kind::kBlank:
      case Kind::kComma:
      case Kind::kSign:
      case Kind::kComment:
      case Kind::kHigh:
        expected = friday;
        break;
      case Kind::kDigit: {
        // Tuesday plus d days, then on to the first Friday on or after that day.
        const int d = b - '0';
        const int weekday = (2 + d) % 7;
        expected = local_instant(15 + d + (5 - weekday + 7) % 7, 0, 0);
        break;
      }
      case Kind::kLetter:
      case Kind::kDot:
      case Kind::kOther:
        expected = -1;
        break;
    }
    EXPECT_EQ(morva_getdate_at(text, now_), expected) << "byte " << b;
  }
}

}  // namespace
