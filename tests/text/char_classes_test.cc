// SPDX-License-Identifier: MIT
// The scanner's character classes follow the caller's locale exactly as <cctype> does, for the
// global locale (setlocale) and a thread's own one (uselocale), and a byte 0x80..0xFF read as a
// negative char belongs to no class.
#include <gtest/gtest.h>

#include <cctype>
#include <clocale>
#include <cstdint>
#include <cstring>
#include <string>

#include <locale.h>

#include "grammar/parse.h"
#include "morva-time.h"
#include "test_parse.h"
#include "text/char_classes.h"
#include "thread_locale.h"

namespace {

using namespace morva::detail;

// The locales tried; each one that this system lacks is left out.
constexpr const char* kLocales[] = {
    "C", "POSIX", "C.UTF-8", "en_US.UTF-8", "de_DE.UTF-8", "tr_TR.ISO-8859-9", "tr_TR.UTF-8"};
constexpr time_t kNow = 1614244512;  // 2021-02-25 09:15:12 UTC, a Thursday

// Every value a signed char can hold against <cctype> in the locale now in force.
void expect_same_as_cctype(const std::string& name) {
  const CharClasses chars = CharClasses::current();
  for (int c = -128; c <= 127; ++c) {
    const bool cc_space = c >= 0 && std::isspace(c) != 0;
    const bool cc_alpha = c >= 0 && std::isalpha(c) != 0;
    const bool cc_upper = c >= 0 && std::isupper(c) != 0;
    EXPECT_EQ(chars.is_space(c), cc_space) << name << " " << c;
    EXPECT_EQ(chars.is_alpha(c), cc_alpha) << name << " " << c;
    EXPECT_EQ(chars.is_upper(c), cc_upper) << name << " " << c;
    if (c >= 0) {
      EXPECT_EQ(chars.to_lower(c), std::tolower(c)) << name << " " << c;
    }
  }
}

TEST(CharClasses, FollowTheThreadLocale) {
  int tried = 0;
  for (const char* name : kLocales) {
    if (with_thread_locale(name, [&] { expect_same_as_cctype(name); })) ++tried;
  }
  EXPECT_GE(tried, 2);  // C and POSIX exist everywhere
}

TEST(CharClasses, FollowTheGlobalLocale) {
  const std::string outer = std::setlocale(LC_ALL, nullptr);
  for (const char* name : kLocales) {
    if (std::setlocale(LC_ALL, name) == nullptr) continue;
    expect_same_as_cctype(name);
  }
  std::setlocale(LC_ALL, outer.c_str());
}

// A word is lower-cased by the caller's locale: in Turkish "FRIDAY" has a dotless i and names
// no weekday, while in C it does. Skipped where the Turkish locale is not installed
// (localedef -i tr_TR -f ISO-8859-9 tr_TR.ISO-8859-9).
TEST(CharClasses, WordsAreLoweredByTheCallersLocale) {
  const auto classify = [](const char* text) {
    TestParse scanned(text);
    int32_t value = 0;
    return next_token(scanned.p, &value);
  };
  EXPECT_EQ(classify("FRIDAY"), TOK_WEEKDAY);
  const bool have_turkish = with_thread_locale(kTurkish, [&] {
    EXPECT_EQ(CharClasses::current().to_lower('I'), 0xFD);
    EXPECT_EQ(classify("FRIDAY"), TOK_WORD);
    EXPECT_EQ(classify("friday"), TOK_WEEKDAY);
    EXPECT_EQ(classify("MONDAY"), TOK_WEEKDAY);  // no I: the same as in C
    // The whole parse reads the locale too: an unknown word is a syntax error.
    EXPECT_EQ(morva_getdate_at("FRIDAY", kNow), -1);
    EXPECT_NE(morva_getdate_at("friday", kNow), -1);
  });
  EXPECT_NE(morva_getdate_at("FRIDAY", kNow), -1);
  EXPECT_EQ(classify("FRIDAY"), TOK_WEEKDAY);  // the thread's locale is C again
  if (!have_turkish) GTEST_SKIP() << kTurkish << " is not installed";
}

}  // namespace
