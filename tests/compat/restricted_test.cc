// SPDX-License-Identifier: MIT
// Restricted and formatted parsing at a pinned "now": which kinds of items each flag refuses,
// and the formatted text and failure messages, cut as snprintf cuts them.
#include "compat/restricted.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ctime>
#include <string>

#include "scoped_tz.h"

namespace {

using morva::detail::getdate_formatted_at;
using morva::detail::getdate_restricted_at;

// Thursday 2021-02-25 07:00 EST (12:00 UTC).
constexpr int64_t kNow = 1614254400;
// Local midnight of that day, 05:00 UTC.
constexpr int32_t kMidnight = 1614211200 + 5 * 3600;
constexpr int32_t kHour = 3600;
constexpr int32_t kDay = 24 * kHour;

constexpr int kNeither = 0;
constexpr int kDateOnly = 1;
constexpr int kTimeOnly = 2;
constexpr int kBoth = 3;

struct RestrictedCase {
  const char* text;
  int flags;  // kDateOnly and kTimeOnly bits
  int32_t want;
};

constexpr RestrictedCase kRestrictedCases[] = {
    // Neither flag: the parser's own result for every kind of expression.
    {"2021-02-25", kNeither, kMidnight},
    {"2021-02-25.10:30", kNeither, kMidnight + 10 * kHour + 30 * 60},
    {"feb 25 2021 utc", kNeither, 1614211200},
    {"2021-02-25 3 days", kNeither, kMidnight + 3 * kDay},
    {"tomorrow", kNeither, static_cast<int32_t>(kNow) + kDay},
    {"friday 10:30pm", kNeither, kMidnight + kDay + 22 * kHour + 30 * 60},
    {"10:30pm", kNeither, kMidnight + 22 * kHour + 30 * 60},
    // A date alone.
    {"2021-02-25", kDateOnly, kMidnight},
    {"20210225", kDateOnly, kMidnight},
    {"feb 25 2021", kDateOnly, kMidnight},
    {"2021-02-25.10:30", kDateOnly, -1},   // a clock time too
    {"feb 25 2021 utc", kDateOnly, -1},    // a zone too
    {"2021-02-25 3 days", kDateOnly, -1},  // a relative item too
    {"thursday feb 25 2021", kDateOnly, -1},
    {"10:30pm", kDateOnly, -1},
    {"tomorrow", kDateOnly, -1},
    {"", kDateOnly, -1},
    // A time of day, perhaps in a named zone or moved by relative items.
    {"10:30pm", kTimeOnly, kMidnight + 22 * kHour + 30 * 60},
    {"1030", kTimeOnly, kMidnight + 10 * kHour + 30 * 60},
    {"10:30pm utc", kTimeOnly, 1614211200 + 22 * kHour + 30 * 60},
    {"10:30pm tomorrow", kTimeOnly, kMidnight + kDay + 22 * kHour + 30 * 60},
    {"tomorrow", kTimeOnly, -1},        // no clock time
    {"friday 10:30pm", kTimeOnly, -1},  // a weekday
    {"2021-02-25.10:30", kTimeOnly, -1},
    {"utc", kTimeOnly, -1},
    {"", kTimeOnly, -1},
    // Both: no expression can have a clock time and none.
    {"2021-02-25", kBoth, -1},
    {"10:30pm", kBoth, -1},
    {"10:30pm utc", kBoth, -1},
    // A failed parse fails under any flags.
    {"no such date", kNeither, -1},
    {"no such date", kDateOnly, -1},
    {"no such date", kTimeOnly, -1},
    {"no such date", kBoth, -1},
    {"2021-02-30", kDateOnly, -1},
    {"25:00", kTimeOnly, -1},
    {"10:30 11:30", kTimeOnly, -1},
};

TEST(GetdateRestricted, EachFlagRefusesTheWrongKindsOfItems) {
  ScopedTz tz(kNewYork);
  for (const auto& c : kRestrictedCases) {
    EXPECT_EQ(c.want,
              getdate_restricted_at(c.text, c.flags & kDateOnly, (c.flags & kTimeOnly) >> 1, kNow))
        << "'" << c.text << "' flags " << c.flags;
  }
}

TEST(GetdateRestricted, AnyNonZeroValueSetsAFlag) {
  ScopedTz tz(kNewYork);
  struct Case {
    int date_only;
    int time_only;
    const char* text;
    int32_t want;
  };
  constexpr Case kCases[] = {
      {-1, 0, "2021-02-25", kMidnight},
      {-1, 0, "10:30pm", -1},
      {0, 42, "10:30pm", kMidnight + 22 * kHour + 30 * 60},
      {0, 42, "2021-02-25", -1},
      {INT32_MIN, INT32_MAX, "2021-02-25", -1},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(c.want, getdate_restricted_at(c.text, c.date_only, c.time_only, kNow))
        << c.text << " " << c.date_only << "/" << c.time_only;
}

TEST(GetdateRestricted, JudgesTheCountsOfItsOwnParse) {
  ScopedTz tz(kNewYork);
  // A failing parse after a passing one must not be judged by the counts left before it; a
  // passing one after a refused one must not be refused for them either.
  ASSERT_EQ(kMidnight, getdate_restricted_at("2021-02-25", 1, 0, kNow));
  EXPECT_EQ(-1, getdate_restricted_at("2021-02-25 2021-02-26", 1, 0, kNow));
  EXPECT_EQ(-1, getdate_restricted_at(nullptr, 1, 0, kNow));
  EXPECT_EQ(-1, getdate_restricted_at("friday 10:30pm", 0, 1, kNow));
  EXPECT_EQ(kMidnight + 22 * kHour + 30 * 60, getdate_restricted_at("10:30pm", 0, 1, kNow));
}

// The buffer is prefilled so that a write past `size`, or any write at all for size 0, shows.
constexpr char kFill = '#';
constexpr std::size_t kBufferSize = 64;

struct FormattedCase {
  const char* text;
  const char* fmt;
  std::size_t size;
  int want_status;
  const char* want_text;  // nullptr: nothing written at all
};

constexpr FormattedCase kFormattedCases[] = {
    {"2021-02-25", "%Y-%m-%d", 64, 0, "2021-02-25"},
    {"2021-02-25", "%Y-%m-%d", 11, 0, "2021-02-25"},
    // One byte short of the NUL: a formatting failure, its message cut to fit.
    {"2021-02-25", "%Y-%m-%d", 10, -1, "time form"},
    {"2021-02-25", "", 64, -1, "time formatting failed for '2021-02-25'"},
    {"2021-02-25", "%Y-%m-%d", 5, -1, "time"},
    {"2021-02-25", "%Y-%m-%d", 1, -1, ""},
    {"2021-02-25", "%Y-%m-%d", 0, -1, nullptr},
    {"2021-02-25", "", 0, -1, nullptr},
    // The whole message with its quotes, and one byte fewer.
    {"2021-02-25", "", 40, -1, "time formatting failed for '2021-02-25'"},
    {"2021-02-25", "", 39, -1, "time formatting failed for '2021-02-25"},
    {"bogus text", "%Y", 64, -1, "invalid time value: bogus text"},
    {"bogus text", "%Y", 31, -1, "invalid time value: bogus text"},
    {"bogus text", "%Y", 30, -1, "invalid time value: bogus tex"},
    {"bogus text", "%Y", 5, -1, "inva"},
    {"bogus text", "%Y", 1, -1, ""},
    {"bogus text", "%Y", 0, -1, nullptr},
    // The expression is copied as it stands, never read as a format.
    {"50% of %s 'x'", "%Y", 64, -1, "invalid time value: 50% of %s 'x'"},
    {"", "%%", 64, 0, "%"},
    // Read in the zone named, shown in the process's zone and with its abbreviation.
    {"10:30 utc", "%Y-%m-%d %T %Z", 64, 0, "2021-02-25 05:30:00 EST"},
    {"feb 25 2021 23:30 utc", "%Y-%m-%d %T %Z", 64, 0, "2021-02-25 18:30:00 EST"},
    {"feb 26 2021 01:30 utc", "%F %R", 64, 0, "2021-02-25 20:30"},
    {"tomorrow", "%s", 64, 0, "1614340800"},
};

TEST(GetdateFormatted, WritesTheInstantOrACutMessage) {
  ScopedTz tz(kNewYork);
  for (const auto& c : kFormattedCases) {
    char buf[kBufferSize];
    std::memset(buf, kFill, sizeof buf);
    EXPECT_EQ(c.want_status, getdate_formatted_at(buf, c.size, c.text, c.fmt, kNow))
        << "'" << c.text << "' '" << c.fmt << "' size " << c.size;
    if (c.want_text != nullptr) {
      EXPECT_STREQ(c.want_text, buf) << "'" << c.text << "' '" << c.fmt << "' size " << c.size;
    }
    // Nothing is ever written at or past `size`, so for size 0 nothing at all.
    for (std::size_t i = c.size; i < sizeof buf; ++i)
      ASSERT_EQ(kFill, buf[i]) << "byte " << i << " of '" << c.text << "' size " << c.size;
  }
}

// The seconds and the zone's name are written without asking the C library's zone (see the
// FIFO test in tests/zone/local_time_test.cc); they must still be exactly what the platform's
// own strftime makes of the platform's own local time of the same instant.
TEST(GetdateFormatted, SecondsAndZoneNameAsThePlatformWritesThem) {
  ScopedTz tz(kNewYork);
  constexpr const char* kFormats[] = {
      "%s",   "%%s", "%%%s",    "%s%s", "at %s (%Z)", "%Z",
      "%10s", "%-s", "%Es %Os", "%s%",  "100%",       "%F %T %z %Z %s",
  };
  constexpr const char* kTexts[] = {"tomorrow 10:30", "1970-01-01 00:00 utc", "jul 4 2021 2pm"};
  for (const char* text : kTexts) {
    const int32_t t = morva::detail::getdate_restricted_at(text, 0, 0, kNow);
    ASSERT_NE(t, -1) << text;
    const time_t instant = t;
    std::tm local{};
    ASSERT_NE(localtime_r(&instant, &local), nullptr);
    for (const char* fmt : kFormats) {
      char want[kBufferSize];
      const std::size_t length = std::strftime(want, sizeof want, fmt, &local);
      char got[kBufferSize];
      const int status = getdate_formatted_at(got, sizeof got, text, fmt, kNow);
      if (length == 0) {
        EXPECT_EQ(-1, status) << text << " '" << fmt << "'";
        continue;
      }
      ASSERT_EQ(0, status) << text << " '" << fmt << "'";
      EXPECT_STREQ(want, got) << text << " '" << fmt << "'";
    }
  }
}

TEST(GetdateFormatted, ShowsTheAbbreviationInEffectAtTheInstant) {
  ScopedTz tz(kNewYork);
  // Thursday 2021-07-01 12:00 UTC, daylight saving in effect.
  constexpr int64_t kSummerNow = 1625140800;
  struct Case {
    const char* text;
    const char* want;
  };
  constexpr Case kCases[] = {
      {"10:30 utc", "2021-07-01 06:30:00 EDT"},
      {"10:30 est", "2021-07-01 11:30:00 EDT"},
      {"feb 25 2021 10:30 utc", "2021-02-25 05:30:00 EST"},
  };
  for (const auto& c : kCases) {
    char buf[kBufferSize];
    ASSERT_EQ(0, getdate_formatted_at(buf, sizeof buf, c.text, "%Y-%m-%d %T %Z", kSummerNow))
        << c.text;
    EXPECT_STREQ(c.want, buf) << c.text;
  }
}

TEST(GetdateFormatted, NullArgumentsWriteNothing) {
  ScopedTz tz(kNewYork);
  struct Case {
    bool null_buf;
    std::size_t size;
    const char* text;
    const char* fmt;
  };
  constexpr Case kCases[] = {
      {false, kBufferSize, nullptr, "%F"},
      {false, kBufferSize, "2021-02-25", nullptr},
      {false, kBufferSize, nullptr, nullptr},
      {true, kBufferSize, "2021-02-25", "%F"},
      {true, 1, "bogus text", "%F"},
      // With size 0 a null buffer is allowed: the parse runs, and fails for want of room.
      {true, 0, "2021-02-25", "%F"},
      {true, 0, "bogus text", "%F"},
  };
  for (const auto& c : kCases) {
    char buf[kBufferSize];
    std::memset(buf, kFill, sizeof buf);
    EXPECT_EQ(-1, getdate_formatted_at(c.null_buf ? nullptr : buf, c.size, c.text, c.fmt, kNow))
        << (c.text ? c.text : "(null)") << " size " << c.size;
    for (const char byte : buf) ASSERT_EQ(kFill, byte) << (c.text ? c.text : "(null)");
  }
}

}  // namespace
