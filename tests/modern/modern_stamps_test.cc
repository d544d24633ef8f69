// SPDX-License-Identifier: MIT
// Timestamps that programs and servers write, through the exported morva_parse: a table per
// writer, each with instants in several zones and before 1970. The texts were written by the
// writers themselves where one is on the machine (node's Date.prototype.toString, git log with
// a commit date set by GIT_COMMITTER_DATE, Python's datetime, the date command); the instants
// were computed by Python's zoneinfo, or are worked out by hand from the offset written.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "civil_time.h"
#include "modern_parse.h"
#include "morva-time.h"

namespace {

// 2026-03-04 15:30:00 UTC.
constexpr int64_t kNow = 1772638200;

struct Stamp {
  const char* zone;  // the zone in use
  const char* text;
  int64_t seconds;
  int32_t nanoseconds;
};

void expect_read(const Stamp* begin, const Stamp* end) {
  for (const Stamp* c = begin; c != end; ++c) {
    SCOPED_TRACE(std::string(c->text) + " in " + c->zone);
    const ModernRun r = modern_parse(c->text, c->zone, kNow);
    ASSERT_EQ(r.status, 0) << r.message;
    EXPECT_EQ(r.result.seconds, c->seconds);
    EXPECT_EQ(r.result.nanoseconds, c->nanoseconds);
  }
}

template <std::size_t N>
void expect_read(const Stamp (&cases)[N]) {
  expect_read(cases, cases + N);
}

// ISO 8601 fractions of the last unit written: of an hour, of a minute, of a second, exact to
// the nanosecond (nine digits of an hour are 3.6 microseconds each).
TEST(Stamps, IsoFractionsAreOfTheLastUnitWritten) {
  const Stamp cases[] = {
      {"UTC", "2024-03-10T14.5Z", utc(2024, 3, 10, 14, 30), 0},
      {"UTC", "2024-03-10T14,25Z", utc(2024, 3, 10, 14, 15), 0},
      {"Asia/Kolkata", "2024-03-10T14.5+05:30", utc(2024, 3, 10, 9, 0), 0},
      {"UTC", "2024-03-10T1430.5Z", utc(2024, 3, 10, 14, 30, 30), 0},
      {"UTC", "2024-03-10T14:30.5Z", utc(2024, 3, 10, 14, 30, 30), 0},
      {"UTC", "2024-03-10T14:30,25Z", utc(2024, 3, 10, 14, 30, 15), 0},
      {"UTC", "2024-03-10T14:30:15.25Z", utc(2024, 3, 10, 14, 30, 15), 250000000},
      // 0.123456789 h = 444.4444404 s.
      {"UTC", "2024-03-10T14.123456789Z", utc(2024, 3, 10, 14, 7, 24), 444440400},
      // 0.999999999 h = 3599.9999964 s.
      {"UTC", "2024-03-10T14.999999999Z", utc(2024, 3, 10, 14, 59, 59), 999996400},
      {"America/New_York", "1960-03-10T14.75", utc(1960, 3, 10, 19, 45), 0},
      {"Europe/Dublin", "20240710T09,5", utc(2024, 7, 10, 8, 30), 0},
      {"UTC", "15:30.5", utc(2026, 3, 4, 15, 30, 30), 0},
  };
  expect_read(cases);
  // Half of hour 24 is no time of a day.
  EXPECT_NE(modern_parse("2024-03-10T24.5Z", "UTC", kNow).status, 0);
}

}  // namespace
