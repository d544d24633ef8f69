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

// git log --date=default, from commits whose dates GIT_COMMITTER_DATE set (git refuses dates
// before 1970; the row of 1965 is date(1)'s ctime with its offset, which is git's shape).
TEST(Stamps, GitDefaultDates) {
  const Stamp cases[] = {
      {"UTC", "Wed Mar 6 15:30:00 2024 +0530", 1709719200, 0},
      {"America/New_York", "Fri Dec 25 00:52:50 2026 +1100", 1798120370, 0},
      {"Asia/Kolkata", "Sat Jan 2 03:04:05 1999 +1345", 915196745, 0},
      {"Europe/Dublin", "Thu Feb 29 23:59:59 2024 -0300", 1709261999, 0},
      {"UTC", "Sun Jul 4 09:05:03 1965 -0400", -141821697, 0},
      // git's offset is its own arithmetic: the wall time is the instant at that offset, so
      // that minutes off the quarter hour are exact as written.
      {"UTC", "Mon Dec 7 13:44:00 1874 -0456", -3000000000, 0},
      {"UTC", "Fri Dec 25 00:52:50 2026 +0000", 1798159970, 0},
  };
  expect_read(cases);
}

// node's Date.prototype.toString under TZ: the offset is GMT+hhmm and the parenthesised name a
// comment.
TEST(Stamps, JavaScriptDateStrings) {
  const Stamp cases[] = {
      {"UTC", "Sun Jul 04 1965 09:05:03 GMT-0400 (Eastern Daylight Time)", -141821697, 0},
      {"UTC", "Wed Mar 06 2024 15:30:00 GMT+0100 (Central European Standard Time)", 1709735400, 0},
      {"America/New_York", "Fri Dec 25 2026 06:22:50 GMT+0530 (India Standard Time)", 1798159970,
       0},
      {"UTC", "Fri Dec 25 2026 00:52:50 GMT+1100 (Lord Howe Daylight Time)", 1798120370, 0},
      {"Asia/Tokyo", "Sat Feb 27 1954 11:51:40 GMT+1245 (Chatham Daylight Time)", -500000000, 0},
      {"UTC", "Fri Dec 25 2026 00:52:50 GMT+0000 (Coordinated Universal Time)", 1798159970, 0},
      {"UTC", "Sat Sep 08 2001 23:16:40 GMT-0230 (Newfoundland Daylight Time)", 1000000000, 0},
      // Offsets cut from a local mean time's: exact where the zone in use gives their seconds.
      {"Europe/Dublin", "Sun Jun 18 1916 01:21:19 GMT+0034 (Irish Standard Time)", -1689549200, 0},
      {"America/New_York", "Mon Dec 07 1874 13:43:58 GMT-0456 (Eastern Standard Time)", -3000000000,
       0},
      // UTC alone, as other writers put it.
      {"Asia/Kolkata", "Fri Dec 25 2026 00:52:50 GMT", 1798159970, 0},
      {"Asia/Kolkata", "Fri Dec 25 2026 00:52:50 UTC+05:30", 1798140170, 0},
  };
  expect_read(cases);
}

// Go's Time.String, as Python's zoneinfo gives each zone's offset and abbreviation (Go trims a
// fraction's trailing zeros).
TEST(Stamps, GoTimeStrings) {
  const Stamp cases[] = {
      {"UTC", "2024-03-06 15:30:00.123456 +0100 CET", 1709735400, 123456000},
      {"UTC", "2024-03-06 15:30:00.123456789 +0100 CET", 1709735400, 123456789},
      {"Asia/Tokyo", "1965-07-04 09:05:02.5 -0400 EDT", -141821698, 500000000},
      {"UTC", "2026-12-25 06:22:50 +0530 IST", 1798159970, 0},
      {"Europe/Paris", "1960-06-29 15:39:59.75 -0300 -03", -300000001, 750000000},
      {"UTC", "1999-01-02 03:04:05.000001 +1345 +1345", 915196745, 1000},
      {"UTC", "2001-09-09 07:31:40 +0545 +0545", 1000000000, 0},
      {"UTC", "2023-11-14 23:13:20.75 +0100 +01", 1700000000, 750000000},
      {"America/New_York", "1938-04-24 23:13:20 +0100 IST", -1000000000, 0},
      {"UTC", "2024-03-06 14:30:00 +0000 UTC m=+0.000012345", 1709735400, 0},
  };
  expect_read(cases);
}

// The common log format of web servers (strftime's "%d/%b/%Y:%H:%M:%S %z"), bare and in its
// brackets, and Apache's error log ("[%a %b %d %H:%M:%S.%f %Y]"), from Python's datetime.
TEST(Stamps, ServerLogs) {
  const Stamp cases[] = {
      {"UTC", "10/Oct/2000:13:55:36 -0700", 971211336, 0},
      {"UTC", "[10/Oct/2000:13:55:36 -0700]", 971211336, 0},
      {"America/New_York", "06/Mar/2024:15:30:00 +0100", 1709735400, 0},
      {"UTC", "[04/Jul/1965:09:05:02 -0400]", -141821698, 0},
      {"UTC", "25/Dec/2026:06:22:50 +0530", 1798159970, 0},
      {"UTC", "[02/Jan/1999:03:04:05 +1345]", 915196745, 0},
      {"Europe/Paris", "[Wed Mar 06 15:30:00.123456 2024]", 1709735400, 123456000},
      {"America/New_York", "[Sun Jul 04 09:05:02.500000 1965]", -141821698, 500000000},
      {"Asia/Kolkata", "[Fri Dec 25 06:22:50.000000 2026]", 1798159970, 0},
      {"Pacific/Chatham", "[Sat Jan 02 03:04:05.000001 1999]", 915196745, 1000},
  };
  expect_read(cases);
}

// RFC 9557: a zone after the offset, which must be the zone's at that instant; a zone alone,
// in which the wall time is read; Z and a zone (a UTC time shown there); the calendar and
// other keys.
TEST(Stamps, Rfc9557Annotations) {
  const Stamp cases[] = {
      {"UTC", "2024-03-06T15:30:00+01:00[Europe/Paris]", 1709735400, 0},
      {"Asia/Tokyo", "2024-03-06T15:30:00[Europe/Paris]", 1709735400, 0},
      {"UTC", "2024-03-06T15:30:00+01:00[!Europe/Paris]", 1709735400, 0},
      {"UTC", "2024-03-06T15:30:00+01:00[Europe/Paris][u-ca=iso8601]", 1709735400, 0},
      {"UTC", "2024-03-06T15:30:00+01:00[Europe/Paris][!u-ca=iso8601]", 1709735400, 0},
      {"UTC", "2024-03-06T15:30:00+01:00[Europe/Paris][x-other=value]", 1709735400, 0},
      {"UTC", "2024-03-06T15:30+01:00[Europe/Paris]", 1709735400, 0},
      {"America/New_York", "2024-03-06T14:30:00Z[UTC]", 1709735400, 0},
      {"America/New_York", "2024-03-06T14:30:00Z[Europe/Paris]", 1709735400, 0},
      {"UTC", "2024-03-06T15:30:00[+01:00]", 1709735400, 0},
      {"UTC", "1965-07-04T09:05:02.5-04:00[America/New_York]", -141821698, 500000000},
      {"UTC", "2026-12-25T06:22:50+05:30[Asia/Kolkata]", 1798159970, 0},
      // The offset says which of a fold: New York's 01:30 of 2024-11-03, twice.
      {"UTC", "2024-11-03T01:30:00-04:00[America/New_York]", 1730611800, 0},
      {"UTC", "2024-11-03T01:30:00-05:00[America/New_York]", 1730615400, 0},
      // A local mean time's offset with its seconds, as Temporal writes it.
      {"UTC", "1874-12-07T13:43:58-04:56:02[America/New_York]", -3000000000, 0},
  };
  expect_read(cases);
}

struct Refusal {
  const char* text;
  int error;
  const char* message;  // a part of the message
};

TEST(Stamps, Rfc9557AnnotationsThatCannotBeActedOnAreRefused) {
  const Refusal cases[] = {
      {"2024-03-06T15:30:00+02:00[Europe/Paris]", MORVA_ERROR_INVALID_DATE,
       "the offset '+02:00' (column 20) and 'Europe/Paris' (column 27) name different zones: "
       "'Europe/Paris' is +01:00 there, not +02:00"},
      {"2024-03-06T15:30:00+01:00[+02:00]", MORVA_ERROR_INVALID_DATE, "name different zones"},
      {"2024-03-06T15:30:00+01:00[Europe/Paris][u-ca=hebrew]", MORVA_ERROR_SYNTAX,
       "names a calendar other than iso8601"},
      {"2024-03-06T15:30:00+01:00[Europe/Paris][!x-other=value]", MORVA_ERROR_SYNTAX,
       "is critical ('!') and its key is not one that is read"},
      {"2024-03-06T15:30:00+01:00[u-ca=iso8601][Europe/Paris]", MORVA_ERROR_SYNTAX,
       "names a zone where only the first annotation may"},
      {"2024-03-06T15:30:00[Nowhere/Land]", MORVA_ERROR_UNKNOWN_ZONE, "no zone named"},
      {"2024-03-06T15:30:00[Europe/Paris", MORVA_ERROR_SYNTAX, "is neither key=value nor a zone"},
      {"2024-03-06T15:30:00 [Europe/Paris]", MORVA_ERROR_SYNTAX, "'[' and ']' stand only"},
      {"[10/Oct/2000:13:55:36 -0700", MORVA_ERROR_SYNTAX, "must be closed by ']'"},
      {"10/Oct/00:13:55:36 -0700", MORVA_ERROR_SYNTAX, "written 10/Oct/2000:13:55:36"},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.text);
    const ModernRun r = modern_parse(c.text, "UTC", kNow);
    ASSERT_NE(r.status, 0);
    EXPECT_EQ(r.result.error, c.error);
    EXPECT_NE(r.message.find(c.message), std::string::npos) << r.message;
  }
}

// ISO 8601's other forms, written by Python's strftime (%Y%j, %Y%jT%H%M%S, %Y-%m) in the zone
// in use: basic ordinal dates, a year and its month (its first day), expanded years, a clock
// time alone with its designator; and the 14-digit local timestamp (%Y%m%d%H%M%S), whose
// digits the reading takes past 32 bits.
TEST(Stamps, IsoOrdinalMonthExpandedAndFourteenDigits) {
  const Stamp cases[] = {
      {"America/New_York", "2024066", 1709701200, 0},
      {"America/New_York", "2024066T153000", 1709757000, 0},
      {"Asia/Kolkata", "1965185T090503", -141855897, 0},
      {"Australia/Lord_Howe", "2026359T005250", 1798120370, 0},
      {"UTC", "2024066T153000Z", utc(2024, 3, 6, 15, 30), 0},
      {"America/New_York", "2024-03", 1709269200, 0},
      {"Asia/Kolkata", "1965-07", -142147800, 0},
      {"Europe/Dublin", "1916-06", -1691022879, 0},
      {"UTC", "+002024-03-06T15:30:00Z", utc(2024, 3, 6, 15, 30), 0},
      {"Pacific/Chatham", "+001999-01-02T03:04:05", 915196745, 0},
      {"UTC", "-001965-07-04T09:05:03-04:00", 0, 0},
      {"UTC", "+002024-066", utc(2024, 3, 6), 0},
      // Now is 2026-03-04.
      {"America/New_York", "T15:30:00", utc(2026, 3, 4, 20, 30), 0},
      {"UTC", "T1530Z", utc(2026, 3, 4, 15, 30), 0},
      {"Asia/Kolkata", "T09,5", utc(2026, 3, 4, 4, 0), 0},
      {"America/New_York", "20240306153000", 1709757000, 0},
      {"Asia/Kolkata", "19650704090503", -141855897, 0},
      {"Australia/Lord_Howe", "20261225005250", 1798120370, 0},
      {"Europe/Dublin", "19160618012119", -1689549200, 0},
      {"Pacific/Chatham", "19990102030405", 915196745, 0},
      {"UTC", "20240306153000.25Z", utc(2024, 3, 6, 15, 30), 250000000},
      {"UTC", "20240306153000+0530", utc(2024, 3, 6, 10, 0), 0},
      // Counts past 32 bits: 99999999999 s is 3168 years, 295 days and a remainder.
      {"UTC", "in 99999999999 seconds", kNow + 99999999999, 0},
      {"UTC", "3000000000 seconds ago", kNow - 3000000000, 0},
  };
  // Years before 1 are no dates of the range.
  for (const Stamp& c : cases) {
    if (std::string(c.text).rfind("-00", 0) == 0) {
      EXPECT_EQ(modern_parse(c.text, c.zone, kNow).result.error, MORVA_ERROR_RANGE) << c.text;
      continue;
    }
    expect_read(&c, &c + 1);
  }
  for (const char* text : {"2024-03T10", "202403061530", "2024367", "20240306153000 foo"})
    EXPECT_NE(modern_parse(text, "UTC", kNow).status, 0) << text;
}

// A wall time of the years 0001..9999 names its instant, which the offset may put up to a day
// beyond them; epoch times and exact shifts stay within them.
TEST(Stamps, WallTimesAtTheEndsOfTheRange) {
  const Stamp cases[] = {
      {"UTC", "0001-01-01T00:00:00+01:00", utc(1, 1, 1) - 3600, 0},
      {"UTC", "9999-12-31T23:59:59-12:00", utc(9999, 12, 31, 23, 59, 59) + 43200, 0},
      // New York's rule gives EST in December of 9999.
      {"America/New_York", "9999-12-31 23:59:59", utc(9999, 12, 31, 23, 59, 59) + 18000, 0},
      // Tokyo's local mean time, +09:18:59, before 1888.
      {"Asia/Tokyo", "0001-01-01 00:00:00", utc(1, 1, 1) - 33539, 0},
      {"Pacific/Kiritimati", "0001-01-01T00:00:00+14:00", utc(1, 1, 1) - 50400, 0},
  };
  expect_read(cases);
  for (const char* text :
       {"0001-01-01T00:00:00+01:00 +1 second", "0000-12-31T23:00:00Z", "@-62135596801",
        "9999-12-31T23:59:59-12:00 -1 second", "10000-01-01T00:00:00+14:00"}) {
    SCOPED_TRACE(text);
    const ModernRun r = modern_parse(text, "UTC", kNow);
    EXPECT_EQ(r.result.error, MORVA_ERROR_RANGE) << r.message;
  }
}

// morva-date's default line, read back whole: the seconds at its end choose the instant of its
// wall time and zone (the two of Moscow's fold of 2014-10-26, both written MSK), and must be one
// of them. The lines are the wall times and abbreviations that Python's zoneinfo gives.
TEST(Stamps, TheToolsOwnLineReadsBackWhole) {
  const Stamp cases[] = {
      {"Pacific/Honolulu", "1947-07-02 23:46:40 HST -710000000", -710000000, 0},
      {"Europe/Moscow", "2014-10-26 01:30:00 MSK 1414272600", 1414272600, 0},
      {"Europe/Moscow", "2014-10-26 01:30:00 MSK 1414276200", 1414276200, 0},
      {"Pacific/Honolulu", "2023-11-14 12:13:20 HST 1700000000.500000000", 1700000000, 500000000},
      {"Pacific/Honolulu", "1969-12-31 13:59:58 HST -1.500000000", -2, 500000000},
      {"Asia/Kolkata", "2088-07-04 18:13:26 IST 3739783406", 3739783406, 0},
      // -u's line: the date and clock time joined by a dash, in UTC.
      {"UTC", "2023-11-14-22:13:20 1700000000.500000000", 1700000000, 500000000},
      {"UTC", "1874-12-07-18:40:00 -3000000000", -3000000000, 0},
      {"UTC", "1969-12-31-23:59:58 -1.500000000", -2, 500000000},
      {"UTC", "2023-11-14-22:13:20", 1700000000, 0},
  };
  expect_read(cases);
  for (const char* text :
       {"2014-10-26 01:30:00 MSK 1414272601", "1947-07-03 12:46:40 MSK -710000001",
        "2023-11-14-01:13:20 1700000000"}) {
    const ModernRun r = modern_parse(text, "Europe/Moscow", kNow);
    EXPECT_EQ(r.result.error, MORVA_ERROR_INVALID_DATE) << text;
    EXPECT_NE(r.message.find("name another instant"), std::string::npos) << r.message;
  }
}

}  // namespace
