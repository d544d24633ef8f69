// SPDX-License-Identifier: MIT
// The reader of mail dates must leave every parse exactly as the grammar does, and must leave
// alone every text that it does not take whole. Both are checked over the shapes it takes, over
// every text one edit away from them, and over every name and case of its two words.
#include "compat/mail_date.h"

#include <gtest/gtest.h>

#include <string>

#include "one_edit_away.h"
#include "reader_check.h"
#include "thread_locale.h"

namespace {

bool check(const std::string& text) {
  return reader_check::taken_as_the_grammar_reads_it(text, morva::detail::read_mail_date);
}

constexpr const char* kShapes[] = {
    "Sun, 10 Mar 2024 14:22:01 -0500", "Mon, 3 Jun 2019 01:02:03 +0530",
    "Tue, 31 Dec 2037 23:59 +0000",    "10 Mar 2024 14:22:01 -0500",
    "7 Feb 1970 00:00 -1200",          "Fri, 99 Sep 9999 99:99:99 +9999",
    "Sat, 00 Jan 0000 00:00:00 -0000", "Sun, 06 Nov 1994 08:49:37 GMT",
    "10 Mar 2024 14:22 EDT",           "Sun, 10 Mar 2024 14:22:01 -0500 (EST)",
    "1 Jan 2030 00:00:00 utc ()",
};

TEST(MailDate, TakesItsShapesAsTheGrammarReadsThem) {
  for (const char* text : kShapes) EXPECT_TRUE(check(text)) << text;
}

// Each shape with one byte changed, removed or added, anywhere: the reader either declines or
// agrees with the grammar.
TEST(MailDate, EveryTextOneEditAwayIsReadAsTheGrammarReadsIt) {
  check_every_text_one_edit_away(kShapes, "0159-+: .:,T\taeSM/()\x80", check);
}

// Every weekday and month name in the cases that mail writes and some that it does not, and
// three-letter words that name something else ("est", "sec", "ago"): only a weekday and a
// month that the scanner reads as such are taken.
TEST(MailDate, TakesTheNamesThatTheScannerReads) {
  const char* const weekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "SUN",
                                  "mon", "tUE", "Est", "Jan", "Ago", "Sec", "Xyz", "Thur"};
  const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May",  "Jun", "Jul",
                                "Aug", "Sep", "Oct", "Nov", "Dec",  "JAN", "dec",
                                "Sun", "Est", "Hrs", "Day", "Sept", "Ma"};
  int taken = 0;
  for (const char* m : months) {
    const std::string date = std::string("10 ") + m + " 2024 14:22:01 -0500";
    taken += check(date) ? 1 : 0;
    for (const char* w : weekdays) taken += check(std::string(w) + ", " + date) ? 1 : 0;
  }
  // Ten weekdays and fourteen months are names the scanner reads as such: each month alone,
  // and with each weekday.
  EXPECT_EQ(14 + 10 * 14, taken);
}

// The zone as a name: the scanner's zone names of three letters are taken, in any case; other
// words, names of other lengths and comments with parentheses inside are left to the grammar.
TEST(MailDate, TakesZoneNamesOfThreeLettersAndAPlainComment) {
  const struct {
    const char* zone;
    bool taken;
  } cases[] = {
      {"GMT", true},      {"gmt", true},         {"UTC", true},         {"EST", true},
      {"EDT", true},      {"PST", true},         {"+0000 (UTC)", true}, {"GMT (x y)", true},
      {"UT", false},      {"Z", false},          {"CEST", false},       {"Jan", false},
      {"Sun", false},     {"Xyz", false},        {"GMT dst", false},    {"-0500 (a (b) c)", false},
      {"-0500 (", false}, {"-0500 (EST", false}, {"-0500 EST", false},  {"-0500  (EST)", false},
  };
  for (const auto& c : cases) {
    const std::string text = std::string("Sun, 10 Mar 2024 14:22:01 ") + c.zone;
    EXPECT_EQ(c.taken, check(text)) << text;
  }
}

// In a locale where 'I' does not lower to 'i', the reader finds the names that the scanner
// finds there: "FRI" is no weekday, "Fri" is.
TEST(MailDate, ReadsTheNamesInTheCallersLocale) {
  const bool have_turkish = with_thread_locale(kTurkish, [] {
    EXPECT_FALSE(check("FRI, 10 Mar 2024 14:22:01 -0500"));
    EXPECT_TRUE(check("Fri, 10 MAR 2024 14:22:01 -0500"));
  });
  EXPECT_TRUE(check("FRI, 10 Mar 2024 14:22:01 -0500"));
  if (!have_turkish) GTEST_SKIP() << kTurkish << " is not installed";
}

// Random digits in every place of the shapes.
TEST(MailDate, RandomDigitsAgreeWithTheGrammar) {
  check_random_digits(kShapes, check, /*every_one_taken=*/true);
}

}  // namespace
