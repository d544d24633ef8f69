// SPDX-License-Identifier: MIT
// The modern reading with now at the ends of its range: the first and last seconds of 64 bits,
// and the first and last instants of the years 0001..9999, in zones whose offsets are far from
// whole hours. A text that needs now's date or shifts now is refused with the true date it
// reached; a text that needs neither reads as at any other now. The sanitizer build turns any
// overflow of 64 bits on the way into a failure.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "modern_parse.h"
#include "morva-time.h"

namespace {

constexpr int64_t kFirst = INT64_MIN;
constexpr int64_t kLast = INT64_MAX;
// 0001-01-01T00:00:00Z and 9999-12-31T23:59:59Z.
constexpr int64_t kYear1 = -62135596800;
constexpr int64_t kYear9999 = 253402300799;

struct EndCase {
  int64_t now;
  int32_t now_nanos;
  const char* zone;
  const char* text;
  int64_t seconds;      // when the text reads
  const char* message;  // a part of the message when it is refused, else null
};

// The dates of the messages are worked out apart: INT64_MIN is 30592 s into day
// -106751991167301, which falls on -292277022657-01-27 of the proleptic calendar (400-year
// cycles of 146097 days), and INT64_MAX 55807 s into 292277026596-12-04.
constexpr EndCase kCases[] = {
    // Texts that need no now read as ever.
    {kFirst, 0, "America/New_York", "@0", 0, nullptr},
    {kLast, 0, "America/New_York", "@0", 0, nullptr},
    {kFirst, 0, "America/New_York", "2024-03-10T14:22:01Z", 1710080521, nullptr},
    {kLast, 999999999, "Pacific/Chatham", "2024-03-10T14:22:01Z", 1710080521, nullptr},
    {kFirst, 0, "Australia/Lord_Howe", "2024-03-10 14:22:01 +05:30", 1710060721, nullptr},
    // Now itself, and texts that shift it, leave the years of the range.
    {kFirst, 0, "America/New_York", "now", 0, "-292277022657-01-27 lies outside the years"},
    {kFirst, 0, "UTC", "-1 second", 0, "-292277022657-01-27 lies outside"},
    {kFirst, 0, "America/New_York", "1 hour ago", 0, "-292277022657-01-27 lies outside"},
    {kFirst, 0, "Africa/Casablanca", "-2000000000 seconds -2000000000 seconds", 0,
     "-292277022784-04-26 lies outside"},
    {kFirst + 1, 0, "America/New_York", "now 0.000000001 seconds ago", 0,
     "-292277022657-01-27 lies outside"},
    {kLast, 999999999, "UTC", "0.000000001 seconds", 0,
     "292277026596-12-04 lies outside the years"},
    {kLast, 0, "America/New_York", "now", 0, "292277026596-12-04 lies outside"},
    {kLast, 0, "Pacific/Chatham", "+1 second", 0, "292277026596-12-04 lies outside"},
    {kLast, 0, "UTC", "2000000000 seconds 2000000000 seconds", 0,
     "292277026723-09-07 lies outside"},
    {kLast, 0, "America/New_York", "1 hour ago", 0, "292277026596-12-04 lies outside"},
    // Texts that need now's date in the zone: the date is refused, with its true year.
    {kFirst, 0, "America/New_York", "tomorrow", 0, "-292277022657-01-27 lies outside"},
    {kFirst, 0, "Pacific/Chatham", "10:30", 0, "-292277022657-01-2"},
    {kFirst, 0, "America/New_York", "10:30 +05", 0, "-292277022657-01-2"},
    {kLast, 0, "Australia/Lord_Howe", "next friday", 0, "292277026596-12-0"},
    {kLast, 0, "America/New_York", "first day of next month", 0, "292277026597-01-01 lies outside"},
    {kLast, 0, "UTC", "+1 day", 0, "292277026596-12-04 lies outside"},
    {kFirst, 0, "UTC", "monday next week", 0, "-292277022657-01-"},
    // The edges of the years 0001..9999: now reads, a second past it does not.
    {kYear1, 0, "UTC", "now", kYear1, nullptr},
    {kYear1, 0, "UTC", "today", kYear1, nullptr},
    {kYear1, 0, "UTC", "1 second ago", 0, "0000-12-31 lies outside the years 0001..9999"},
    {kYear1, 0, "UTC", "0.000000001 seconds ago", 0, "0000-12-31 lies outside"},
    // In New York the first instant's wall clock is still in the year 0 (LMT, -4:56:02):
    // now's date there lies outside the calendar, its instant does not.
    {kYear1, 0, "America/New_York", "now", 0, "0000-12-31 lies outside"},
    {kYear1, 0, "America/New_York", "0 seconds", kYear1, nullptr},
    {kYear1, 0, "America/New_York", "today", 0, "0000-12-31 lies outside"},
    {kYear9999, 999999999, "UTC", "now", kYear9999, nullptr},
    {kYear9999, 0, "UTC", "1 second", 0, "10000-01-01 lies outside"},
    {kYear9999, 999999999, "UTC", "0.000000001 seconds", 0, "10000-01-01 lies outside"},
    {kYear9999, 0, "UTC", "today 23:59:59", kYear9999, nullptr},
    // Kiritimati (+14:00) is already in the year 10000 at noon UTC on 9999-12-31.
    {kYear9999 - 43199, 0, "Pacific/Kiritimati", "now", 0, "10000-01-01 lies outside"},
    {kYear9999 - 43199, 0, "Pacific/Kiritimati", "1 second ago", kYear9999 - 43200, nullptr},
    {kYear9999 - 43199, 0, "Pacific/Kiritimati", "today", 0, "10000-01-01 lies outside"},
};

TEST(ModernRangeEnds, NowAtEachEnd) {
  for (const EndCase& c : kCases) {
    SCOPED_TRACE(::testing::Message() << c.now << " " << c.zone << " '" << c.text << "'");
    morva_options o = pinned_options(c.zone, c.now);
    ASSERT_NE(o.zone, nullptr);
    o.now_nanoseconds = c.now_nanos;
    morva_result r;
    const int status = morva_parse(c.text, &o, &r);
    char message[512] = "";
    if (status != 0) morva_error_message(message, sizeof message, c.text, &r);
    if (c.message == nullptr) {
      ASSERT_EQ(status, 0) << message;
      EXPECT_EQ(r.seconds, c.seconds);
      continue;
    }
    ASSERT_EQ(status, -1) << r.seconds;
    EXPECT_EQ(r.error, MORVA_ERROR_RANGE) << message;
    EXPECT_NE(std::string(message).find(c.message), std::string::npos) << message;
  }
}

// The explaining parse writes now's line for every now, also one that has no date.
TEST(ModernRangeEnds, TheReportOfNowAtEachEnd) {
  for (const int64_t now : {kFirst, kFirst + 1, kLast, kYear1 - 1, kYear9999 + 1}) {
    SCOPED_TRACE(now);
    const morva_options o = pinned_options("America/New_York", now);
    char report[4096];
    morva_result r;
    EXPECT_EQ(morva_parse_explain(report, sizeof report, "now", &o, &r), -1);
    const std::string text = report;
    EXPECT_NE(text.find("(" + std::to_string(now) + ")"), std::string::npos) << text;
  }
}

}  // namespace
