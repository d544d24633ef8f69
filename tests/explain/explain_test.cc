// SPDX-License-Identifier: MIT
// The explaining parse: the verdict names the real cause and its column, the warnings catch
// the surprising readings, the result is always that of the ordinary parse, and the report
// is cut like snprintf.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "civil_time.h"
#include "morva-time.h"
#include "scoped_tz.h"

namespace {

// Thursday 2021-02-25 12:00:00 EST, 17:00 UTC.
constexpr time_t kNow = 1614272400;

// Runs the explaining parse and hands back the report as a std::string. The static buffer is
// overwritten by the next call, but the returned string is a copy, so reports from several calls
// can be kept and compared. The parse result goes out through the optional pointer; callers that
// only look at the text leave it null.
std::string explain(const char* text, time_t now = kNow, int32_t* result = nullptr) {
  static char buf[65536];
  const int32_t r = morva_getdate_explain_at(buf, sizeof buf, text, now);
  if (result != nullptr) *result = r;
  return buf;
}

// The verdict is the first line of a report. With no newline in the report, find gives npos and
// substr returns the whole string, so a report cut short still compares as text.
std::string first_line(const std::string& report) { return report.substr(0, report.find('\n')); }

// Collects, in report order, the lines that have the prefix at their very start. rfind with
// position 0 can match only there, so the indented token and item lines are not picked up by a
// prefix such as "start: ". A last line without a newline is still examined before the loop ends.
std::vector<std::string> lines_starting(const std::string& report, const char* prefix) {
  std::vector<std::string> out;
  size_t pos = 0;
  while (pos < report.size()) {
    const size_t nl = report.find('\n', pos);
    const std::string line = report.substr(pos, nl == std::string::npos ? nl : nl - pos);
    if (line.rfind(prefix, 0) == 0) out.push_back(line);
    if (nl == std::string::npos) break;
    pos = nl + 1;
  }
  return out;
}

// Calendar fields of an instant, in the order in which the tests pass them to utc(), which turns
// them into seconds since the epoch. Months count from 1.
struct Utc {
  int y, mo, d, h, mi, s;
};

// One text that must parse, with its instant given twice: as the local wall time that the verdict
// prints and as UTC fields from which the number is computed. The two check each other. For
// example "2021" is read as 20:21 on February 25 in New York, five hours behind UTC, so its UTC
// fields fall on February 26 at 01:21.
struct OkCase {
  const char* text;
  const char* local;  // local time and zone abbreviation of the result
  Utc at;             // the same instant in UTC
};

// New York, with daylight saving.
const OkCase kOkCases[] = {
    {"tomorrow 10am", "2021-02-26 10:00:00 EST", {2021, 2, 26, 15, 0, 0}},
    {"feb 25 2021 07:45 utc", "2021-02-25 02:45:00 EST", {2021, 2, 25, 7, 45, 0}},
    {"next friday", "2021-03-05 00:00:00 EST", {2021, 3, 5, 5, 0, 0}},
    {"1 day 3 hours ago", "2021-02-24 09:00:00 EST", {2021, 2, 24, 14, 0, 0}},
    {"10:30 -2 hours", "2021-02-25 06:32:00 EST", {2021, 2, 25, 11, 32, 0}},
    {"2021", "2021-02-25 20:21:00 EST", {2021, 2, 26, 1, 21, 0}},
    {"monday feb 26 2021", "2021-02-26 00:00:00 EST", {2021, 2, 26, 5, 0, 0}},
    {"utc", "2021-02-25 00:00:00 EST", {2021, 2, 25, 5, 0, 0}},
    {"20210225", "2021-02-25 00:00:00 EST", {2021, 2, 25, 5, 0, 0}},
    {"feb 25 99", "1999-02-25 00:00:00 EST", {1999, 2, 25, 5, 0, 0}},
    {"jul 4 2021 12:00", "2021-07-04 12:00:00 EDT", {2021, 7, 4, 16, 0, 0}},
    {"1970-01-01 00:00 utc 1 second ago", "1969-12-31 19:00:00 EST", {1970, 1, 1, 0, 0, 0}},
    {"10am\xc3\xa9 junk", "2021-02-25 10:00:00 EST", {2021, 2, 25, 15, 0, 0}},
    {"10:30 (never closed", "2021-02-25 10:30:00 EST", {2021, 2, 25, 15, 30, 0}},
};

// Compares the whole verdict line and the returned number with the same computed instant, so a
// report that prints one value while the function returns another fails here.
TEST(ExplainVerdict, SuccessGivesLocalTimeZoneAndEpoch) {
  ScopedTz tz(kNewYork);
  for (const OkCase& c : kOkCases) {
    int32_t result = 0;
    const std::string report = explain(c.text, kNow, &result);
    // For "10:30 -2 hours" the table expects 11:32 UTC: "-2" is the clock time's offset of minus
    // two minutes, so 10:30 is 10:32 UTC, and the unit "hours" left without a count adds one hour.
    // In New York that reads 06:32.
    const int64_t at = utc(c.at.y, c.at.mo, c.at.d, c.at.h, c.at.mi, c.at.s);
    EXPECT_EQ(first_line(report), std::string("ok: ") + c.local + " (" + std::to_string(at) + ")")
        << c.text;
    EXPECT_EQ(result, at) << c.text;
  }
}

// A text that must fail and the exact first line of its report. Columns count bytes from 1, so the
// word after "10am " stands at column 6, and a byte that ends the expression right after "10:"
// stands at column 4.
struct ErrorCase {
  const char* text;
  const char* verdict;
};

// Every way in which a parse fails, each with the cause a user must be told.
const ErrorCase kErrorCases[] = {
    // Words and tokens that fit no rule.
    {"tomorow", "error: unknown word 'tomorow' at column 1"},
    {"10am tomorow", "error: unknown word 'tomorow' at column 6"},
    {"25 feb 10:30",
     "error: unexpected ':' at column 10 after a date: '10' before it was read as the year of "
     "'25 feb 10'"},
    {"10:30 @", "error: unexpected '@' at column 7 after a clock time"},
    {"ago", "error: 'ago' at column 1 does not follow a unit"},
    {"pdt dst",
     "error: 'dst' at column 5 follows the daylight-time zone 'pdt'; only a standard-time zone "
     "takes 'dst'"},
    {"dst", "error: 'dst' at column 1 does not follow a standard-time zone name"},
    {"10:30 -0500 pm",
     "error: unexpected 'pm' at column 13 after a clock time with a zone offset; am or pm "
     "excludes an offset"},
    {"pm", "error: unexpected 'pm' at column 1: am or pm must follow a clock time"},
    {"10.30",
     "error: unexpected '.' at column 3 after a clock time; '.' stands only between a date and "
     "a clock time, or before a fraction"},
    {"25 feb, 2021",
     "error: unexpected ',' at column 7 after a date; ',' stands only after a weekday, or "
     "before the year after a month name"},
    {") 10am", "error: unexpected ')' at column 1; it closes no comment"},
    {"2021 -1 day",
     "error: unexpected 'day' at column 9 in '2021 -1': a number and a signed number begin a "
     "date such as 2021-02-25, which needs a second signed number"},
    // Items that the text leaves unfinished.
    {"feb",
     "error: unfinished item at the end: 'feb' at column 1: a month name must be followed by a "
     "day number"},
    {"feb (a note",
     "error: unfinished item at the end: 'feb' at column 1: a month name must be followed by a "
     "day number; the text ends inside the comment opened at column 5"},
    {"10:",
     "error: unfinished item at the end: '10:' at column 1: ':' must be followed by a "
     "number"},
    {"-5",
     "error: unfinished item at the end: '-5' at column 1: a signed number must be followed by "
     "a unit such as 'days' or 'hours'"},
    {"10:30pm -0500",
     "error: unfinished item at the end: '-0500' at column 9: a signed number must be followed "
     "by a unit such as 'days' or 'hours'; after a clock time with am or pm it is no zone "
     "offset"},
    {"1030 -0500",
     "error: unfinished item at the end: '1030 -0500' at column 1: a number and a signed number "
     "begin a date such as 2021-02-25, which needs a second signed number"},
    {"10:30:15.5",
     "error: unfinished item at the end: '10:30:15.5' at column 1: a fraction of a second must "
     "be followed by a zone name or an offset such as +05:30"},
    {"2021-02-25.10",
     "error: unfinished item at the end: '2021-02-25.10' at column 1: a clock time after a date "
     "and '.' must contain ':' or am/pm"},
    {"10:\xc3\xa9",
     "error: unfinished item at the end: '10:' at column 1: ':' must be followed by a number; "
     "the byte 0xC3 at column 4 ends the expression"},
    // 0xFF is a byte like any other, not the refused number that it once read as.
    {"10:\xff",
     "error: unfinished item at the end: '10:' at column 1: ':' must be followed by a number; "
     "the byte 0xFF at column 4 ends the expression"},
    // Numbers and sums out of range, latched during the parse.
    {"99999999999",
     "error: number too large at column 1: '99999999999' (numbers go up to 2147483646)"},
    {"5 days 2147483647",
     "error: number too large at column 8: '2147483647' (numbers go up to 2147483646)"},
    {"70000 days",
     "error: relative offset too large at column 1: '70000 days' takes the sum of seconds past "
     "-2147483647..2147483646"},
    {"2000000000 years",
     "error: relative offset too large at column 1: '2000000000 years' takes the sum of months "
     "past -2147483647..2147483646"},
    {"10:30:00+99999999:00", "error: zone offset too large at column 1: '10:30:00+99999999:00'"},
    // Items of a kind that may occur once.
    {"10:30 5pm", "error: two clock times: '10:30' at column 1 and '5pm' at column 7"},
    {"5 45", "error: two clock times: '5' at column 1 and '45' at column 3"},
    {"feb 25 2021-02-25", "error: two dates: 'feb 25' at column 1 and '2021-02-25' at column 8"},
    {"friday monday", "error: two weekdays: 'friday' at column 1 and 'monday' at column 8"},
    {"utc est", "error: two zones: 'utc' at column 1 and 'est' at column 5"},
    // Dates and clock times that do not exist.
    {"feb 30", "error: no February 30 in 2021 (the date 'feb 30' at column 1)"},
    {"2/29/2021", "error: no February 29 in 2021 (the date '2/29/2021' at column 1)"},
    {"april 31 2020", "error: no April 31 in 2020 (the date 'april 31' at column 1)"},
    {"feb 0", "error: no day 0 in February 2021 (the date 'feb 0' at column 1)"},
    {"13/1/2021", "error: no month 13 (the date '13/1/2021' at column 1)"},
    {"1969-12-31",
     "error: the year 1969 is outside 1970..2038 (the date '1969-12-31' at column "
     "1)"},
    {"2/25/21", "error: the year 1921 is outside 1970..2038 (the date '2/25/21' at column 1)"},
    {"10:61", "error: no minute 61 in a clock time (the clock time '10:61' at column 1)"},
    {"10:30:60", "error: no second 60 in a clock time (the clock time '10:30:60' at column 1)"},
    {"24:00", "error: no hour 24 on the 24-hour clock (the clock time '24:00' at column 1)"},
    {"friday 13pm", "error: no hour 13 with pm (the clock time '13pm' at column 8)"},
    // Instants outside the time range.
    {"2038-01-20",
     "error: 2038-01-20 00:00:00 lies past 2038-01-19 03:14:06 UTC, the last instant (the date "
     "'2038-01-20' at column 1)"},
    {"1970-01-01 00:30 +0100",
     "error: 1970-01-01 00:30:00 in the zone UTC+01:00 lies before 1970-01-01 00:00:00 UTC (the "
     "date '1970-01-01' at column 1)"},
    {"2038-01-19 03:14:07 utc",
     "error: the result 2147483647 (2038-01-19 03:14:07 UTC) lies past 2038-01-19 03:14:06 UTC, "
     "the last instant"},
    {"2038-01-19 utc 4 hours",
     "error: adding 14400 seconds to 2038-01-18 19:00:00 EST (2147472000): the result "
     "2147486400 lies past 2038-01-19 03:14:06 UTC, the last instant"},
    // Shifts that cannot be made.
    {"jan 31 2021 1 month",
     "error: no February 31 in 2021: a shift of 1 month from 2021-01-31 00:00:00 EST "
     "(1612069200) (the relative item '1 month' at column 13)"},
    {"20 years",
     "error: the year 2041 is outside 1970..2037: a shift of 240 months from 2021-02-25 "
     "12:00:00 EST (1614272400) (the relative item '20 years' at column 1)"},
    {"178956970 years",
     "error: a shift of 2147483640 months from 2021-02-25 12:00:00 EST (1614272400) leaves the "
     "calendar (the relative item '178956970 years' at column 1)"},
    {"99999999 friday",
     "error: moving to Friday, ordinal 99999999, from 2021-02-25 00:00:00 EST (1614229200) "
     "leaves the time range (the weekday '99999999 friday' at column 1)"},
};

// Checks that each failure gives both the expected verdict and the result -1. The verdict depends
// on kNow as well as on the text: "feb 30" is refused for 2021 only because that is the current
// year, and "20 years" counts its 240 months from that instant.
TEST(ExplainVerdict, EveryFailureNamesItsCauseAndColumn) {
  ScopedTz tz(kNewYork);
  for (const ErrorCase& c : kErrorCases) {
    int32_t result = 0;
    EXPECT_EQ(first_line(explain(c.text, kNow, &result)), c.verdict) << c.text;
    EXPECT_EQ(result, -1) << c.text;
  }
}

// The first instant that a result may take is -2147483647; a start below zero, which only
// "now" can give, reaches past it.
TEST(ExplainVerdict, EndsOfTheTimeRange) {
  // With the process in UTC the local times printed in the verdicts are the UTC times of the
  // limits, so no offset has to be added when checking them.
  ScopedTz tz(kUtc);
  int32_t result = 0;
  // The start is -10, so the sum is -10 - 2147483646 = -2147483656, nine below the smallest
  // result, -2147483647. The number itself is still within the limit of 2147483646, so the failure
  // must come from the addition and not from reading the number.
  EXPECT_EQ(first_line(explain("-2147483646 seconds", -10, &result)),
            "error: adding -2147483646 seconds to 1969-12-31 23:59:50 UTC (-10): the result "
            "-2147483656 lies before 1901-12-13 20:45:53 UTC, the first instant");
  EXPECT_EQ(result, -1);
  // The limit applies to the digits as written, before "ago" turns the sign. -2147483647 would be
  // an allowed instant, yet 2147483647 is one more than a number may be, so the text fails at
  // column 16.
  EXPECT_EQ(first_line(explain("1970-01-01 utc 2147483647 seconds ago", kNow, &result)),
            "error: number too large at column 16: '2147483647' (numbers go up to 2147483646)");
  // The largest number that may be written, subtracted from instant 0, gives -2147483646, one
  // second above the smallest result. It must succeed although it is a large negative value, which
  // shows that only -1 stands for failure.
  const std::string report = explain("1970-01-01 utc 2147483646 seconds ago", kNow, &result);
  EXPECT_EQ(result, -2147483646) << report;
  EXPECT_EQ(first_line(report), "ok: 1901-12-13 20:45:54 UTC (-2147483646)");
}

// Failures that no column can point at, because the cause is a null text or the value of "now".
// Each must still leave a full verdict in the buffer and return -1.
TEST(ExplainVerdict, FailuresOutsideTheText) {
  ScopedTz tz(kUtc);
  char buf[256];
  EXPECT_EQ(morva_getdate_explain_at(buf, sizeof buf, nullptr, kNow), -1);
  EXPECT_STREQ(buf, "error: no text (a null pointer)\n");
  // The form without a "now" argument takes the current time itself, so only a failure that does
  // not depend on the clock can be checked against a fixed string here.
  EXPECT_EQ(morva_getdate_explain(buf, sizeof buf, nullptr), -1);
  EXPECT_STREQ(buf, "error: no text (a null pointer)\n");

  // 2^31 is the first value past the 32-bit range and can be held only by a wider time_t; with a
  // 32-bit one there is no such "now" to pass. The shift is done in int64_t because it would not
  // fit an int.
  if (sizeof(time_t) > 4) {
    const auto beyond = static_cast<time_t>(int64_t{1} << 31);
    EXPECT_EQ(morva_getdate_explain_at(buf, sizeof buf, "now", beyond), -1);
    EXPECT_STREQ(buf,
                 "error: now (2147483648) lies outside the 32-bit time range "
                 "-2147483648..2147483647\n");
  }

  // While the current year is 2038, a date without a year cannot be read.
  const auto in_2038 = static_cast<time_t>(utc(2038, 1, 1, 0, 0, 0));
  // The range in this verdict ends at 2037, while the verdicts for a written year in kErrorCases
  // end at 2038. A year taken from "now" is held to the narrower range, even for a clock time
  // early in 2038 that would still fit.
  EXPECT_EQ(first_line(explain("10am", in_2038)),
            "error: the current year 2038 is outside 1970..2037, the years that a date without "
            "a year can take (the clock time '10am' at column 1)");
  // At the first instant of the range the start of the day lies before it.
  EXPECT_EQ(first_line(explain("", static_cast<time_t>(INT32_MIN))),
            "error: the start of today lies before the time range");
}

// A text and one warning it must cause. A text may cause several, so the same text can stand in
// more than one row, as "10:30 -2 hours" does for its offset and for its uncounted unit.
struct WarningCase {
  const char* text;
  const char* warning;  // one whole line of the report
};

// Several rows use texts that also stand in kOkCases: the parse succeeds there and the warning
// here explains the unexpected value. Others, such as "2/25/21", fail, so a warning is expected
// beside an error verdict too.
const WarningCase kWarningCases[] = {
    {"next week",
     "warning: 'next' at column 1 counts two: 'next week' moves by two of its unit, "
     "not one"},
    {"next friday",
     "warning: 'next' at column 1 counts two: 'next friday' is one week after the coming "
     "Friday"},
    {"1 day 3 hours ago",
     "warning: 'ago' at column 15 negated the relative items before it too: the sums of 86400 "
     "seconds and 0 months before '3 hours ago' changed sign with it"},
    {"2021-02-25.10:30:00+05:30",
     "warning: the signed number '+05' at column 20 right after the clock time was read as its "
     "zone offset, UTC+05:30"},
    {"10:30 -2 hours",
     "warning: the signed number '-2' at column 7 right after the clock time was read as its "
     "zone offset, UTC-00:02"},
    {"10:30 -2 hours",
     "warning: the unit 'hours' at column 10 counts one on its own: the signed number '-2' "
     "before it is the clock time's zone offset, not its count"},
    {"2021", "warning: the bare number '2021' at column 1 was read as the clock time 20:21"},
    {"1 day 2021", "warning: the bare number '2021' at column 7 was read as the clock time 20:21"},
    {"20210225",
     "warning: the bare number '20210225' at column 1 was read as the date 2021-02-25 (digits "
     "yyyymmdd)"},
    {"feb 25 10:30 2021", "warning: the bare number '2021' at column 14 was read as the year 2021"},
    {"monday feb 26 2021",
     "warning: the weekday 'monday' at column 1 is ignored because the text also gives a date "
     "(2021-02-26 is a Friday)"},
    {"utc",
     "warning: the zone 'utc' at column 1 has no effect without a clock time, date or "
     "weekday"},
    {"3 days ago est",
     "warning: the zone 'est' at column 12 has no effect without a clock time, date or weekday"},
    {"feb 25 99",
     "warning: the year 99 in '99' at column 8 was read as 1999 (years 0 to 137 count from "
     "1900)"},
    {"2/25/21",
     "warning: the year 21 in '2/25/21' at column 1 was read as 1921 (years 0 to 137 count "
     "from 1900)"},
    {"10am\xc3\xa9 junk",
     "warning: the byte 0xC3 at column 5 ends the expression; the text after it is not read"},
    {"10:30 (never closed",
     "warning: the comment opened at column 7 is never closed; the rest of the text is part of "
     "it"},
    {"1970-01-01 00:00 utc 1 second ago",
     "warning: the instant -1 (1969-12-31 23:59:59 UTC) is returned as 0, since -1 means "
     "failure"},
};

// Looks for the expected line among all the warnings of the report, whatever their number and
// order, but compares it in full. An extra warning does not fail this test; the next one guards
// against needless warnings.
TEST(ExplainWarnings, SurprisingReadingsAreNamed) {
  ScopedTz tz(kNewYork);
  for (const WarningCase& c : kWarningCases) {
    const std::vector<std::string> warnings = lines_starting(explain(c.text), "warning: ");
    bool found = false;
    for (const std::string& w : warnings) found = found || w == c.warning;
    EXPECT_TRUE(found) << c.text << "\n" << explain(c.text);
  }
}

TEST(ExplainWarnings, PlainReadingsWarnOfNothing) {
  ScopedTz tz(kNewYork);
  // Several of these are close neighbours of texts that do warn: "last friday" beside "next
  // friday", "3 weeks ago" with a single item before "ago", "10:30 pm" without an offset, and a
  // zone that has a date and a clock time to act on. A warning that fires too widely shows up
  // here.
  for (const char* text :
       {"feb 25 2021", "2021-02-25 10:30", "tomorrow", "3 weeks ago", "10:30 pm", "last friday",
        "friday", "25 feb 2021 10:30 utc", "2021-02-25.10:30:00", "1 month"}) {
    EXPECT_TRUE(lines_starting(explain(text), "warning: ").empty()) << explain(text);
  }
}

// Follows one text through the sections of the report: tokens, items, the start instant and the
// shifts applied to it. The other texts cover the counts of each kind of item, a shift by months
// and a shift to a weekday.
TEST(ExplainReport, ListsTokensItemsStartAndShifts) {
  ScopedTz tz(kNewYork);
  const std::string report = explain("tomorrow 10am");
  EXPECT_EQ(lines_starting(report, "now: "),
            std::vector<std::string>{"now: 2021-02-25 12:00:00 EST (1614272400)"});
  EXPECT_EQ(lines_starting(report, "counts: "),
            std::vector<std::string>{
                "counts: clock times 1, dates 0, weekdays 0, zones 0, relative items 1"});
  EXPECT_EQ(lines_starting(explain("friday feb 26 utc 2 days"), "counts: "),
            std::vector<std::string>{
                "counts: clock times 0, dates 1, weekdays 1, zones 1, relative items 1"});
  // The newline and two spaces at the front tie the match to the beginning of a section line.
  // "tomorrow" is held as a relative unit of 1440 minutes, which is one day and becomes the 86400
  // seconds of the shift line below.
  EXPECT_NE(report.find("\n  column 1: 'tomorrow' relative unit of 1440 minutes\n"),
            std::string::npos)
      << report;
  // One string covers three lines, so the tokens must follow each other without anything between
  // them. "tomorrow" fills columns 1 to 8, hence "10" at 10, "am" at 12, and the end one past the
  // last character, at 14.
  EXPECT_NE(report.find("\n  column 10: '10' number 10\n  column 12: 'am' meridian am\n"
                        "  column 14: end of text\n"),
            std::string::npos)
      << report;
  // The tokens "10" and "am" have become a single item, which takes the column of its first token
  // and the text of both.
  EXPECT_NE(report.find("\n  column 10: '10am' clock time: 10:00:00 am\n"), std::string::npos)
      << report;
  // 10:00 today, then one day on.
  const int64_t start = utc(2021, 2, 25, 15, 0, 0);
  // No change of daylight saving lies between February 25 and 26, so a day of 86400 seconds also
  // keeps the local hour at 10:00.
  const int64_t after = start + 86400;
  EXPECT_EQ(lines_starting(report, "start: "),
            std::vector<std::string>{"start: 2021-02-25 10:00:00 in the zone UTC-05:00, "
                                     "daylight saving by the local rules -> 2021-02-25 10:00:00 "
                                     "EST (" +
                                     std::to_string(start) + ")"});
  EXPECT_EQ(lines_starting(report, "shift: "),
            std::vector<std::string>{"shift: +86400 seconds -> 2021-02-26 10:00:00 EST (" +
                                     std::to_string(after) + ")"});

  // A month shift across the change to daylight saving keeps the local hour.
  const std::string months = explain("feb 25 2021 10:00 1 month");
  // From February 25 to March 25 is 28 days, or 2419200 seconds. New York's clocks go forward in
  // between, so the same local hour comes 3600 seconds sooner, which leaves 2415600: from 15:00
  // UTC to 14:00 UTC.
  EXPECT_EQ(lines_starting(months, "shift: ").back(),
            "shift: +1 months (+2415600 seconds) -> 2021-03-25 10:00:00 EDT (" +
                std::to_string(utc(2021, 3, 25, 14, 0, 0)) + ")")
      << months;
  const std::string weekday = explain("friday");
  // A weekday without a clock time starts from midnight, not from noon of "now". February 25 is a
  // Thursday, so the coming Friday is one day, 86400 seconds, after that midnight.
  EXPECT_EQ(lines_starting(weekday, "shift: ").back(),
            "shift: to Friday, ordinal 1 (+86400 seconds) -> 2021-02-26 00:00:00 EST (" +
                std::to_string(utc(2021, 2, 26, 5, 0, 0)) + ")")
      << weekday;
}

// A start that fails still names its fields; an hour no clock has, near the largest number, is
// named on the 24-hour clock without wrapping.
TEST(ExplainReport, AFailedStartNamesItsHourOnThe24HourClock) {
  ScopedTz tz(kUtc);
  int32_t result = 0;
  // 2147483646 is the largest number the parser accepts, so it gets as far as being an hour. With
  // pm the hour becomes 2147483658, which is past the 32-bit maximum of 2147483647 and would turn
  // negative if the twelve were added in 32 bits. After "feb 26" a number followed by ":" begins a
  // clock time and is not taken as a year.
  const std::string report = explain("feb 26 2147483646:59 pm", kNow, &result);
  EXPECT_EQ(result, -1);
  EXPECT_EQ(lines_starting(report, "start: "),
            std::vector<std::string>{"start: 2021-02-26 2147483658:59:00 in the zone UTC+00:00, "
                                     "daylight saving by the local rules -> failed"})
      << report;
}

// Texts a new user might type, right and wrong, in every combination of two: the explaining
// parse must return exactly what the ordinary parse returns, its verdict must say which, and
// no failure may go without a specific cause.
TEST(ExplainResult, AlwaysEqualsTheOrdinaryParse) {
  // Each fragment is paired with each one, itself included, and in both orders: 58 * 58 = 3364
  // texts for each zone and "now", 53824 in all. Pairs build cases that no single fragment holds,
  // such as "jan 31 1 month", which asks for a February 31, or "1 month ago".
  const char* const fragments[] = {
      "",
      "now",
      "today",
      "tomorrow",
      "yesterday",
      "10am",
      "10:30",
      "10:30pm",
      "22:15:05",
      "noon",
      "feb 25",
      "25 feb 2021",
      "2021-02-25",
      "2/25/2021",
      "20210225",
      "friday",
      "next week",
      "last month",
      "3 days ago",
      "+2 hours",
      "utc",
      "est",
      "pdt",
      "-0500",
      "ago",
      "2021",
      "45",
      "1030",
      "feb 30",
      "jan 31",
      "1 month",
      "2 friday",
      "this",
      "fortnight",
      "(c)",
      "(",
      ")",
      ",",
      ".",
      ":",
      "10.30",
      "2038-01-19",
      "1969",
      "99999999999",
      // The largest number and its negation in every field they can fill.
      "2147483646",
      "-2147483646",
      "2147483646:59pm",
      "feb 2147483646",
      "70000 days",
      "9999 years",
      "sept",
      "e.s.t.",
      "a.m.",
      "10:30:15.250z",
      "2021-02-25.10:30:00+05:30",
      "\xff",
      "dst",
      "12am",
  };
  const char* const zones[] = {kNewYork, kUtc, kStJohns, kKolkata};
  // Besides the usual "now": half an hour before New York's clocks go forward, the last hour of
  // 2037 in UTC, and the epoch. The last two lie in another year in some zones: in Kolkata it is
  // already 2038, which a text without a year cannot use, and in New York the epoch still falls in
  // 1969.
  const time_t nows[] = {kNow, static_cast<time_t>(utc(2021, 3, 14, 6, 30, 0)),
                         static_cast<time_t>(utc(2037, 12, 31, 23, 0, 0)), 0};
  char buf[16384];
  long checked = 0;
  for (const char* zone : zones) {
    ScopedTz tz(zone);
    for (const time_t now : nows) {
      for (const char* a : fragments) {
        for (const char* b : fragments) {
          const std::string text = std::string(a) + " " + b;
          const int32_t expected = morva_getdate_at(text.c_str(), now);
          const int32_t got = morva_getdate_explain_at(buf, sizeof buf, text.c_str(), now);
          // An ASSERT ends the test at the first difference, and the message gives zone, "now" and
          // text, which is what is needed to repeat that single call.
          ASSERT_EQ(got, expected) << zone << " " << now << " '" << text << "'";
          const std::string verdict = first_line(buf);
          // -1 identifies a failure without doubt, because a successful parse that lands on the
          // instant -1 returns 0. The expected value decides which kind of verdict to ask for, and
          // it equals the explaining parse's result by the check above.
          if (expected == -1) {
            ASSERT_EQ(verdict.rfind("error: ", 0), 0u) << text;
            // This wording tells the user nothing about the cause, so finding it means that some
            // failure has no explanation of its own.
            ASSERT_EQ(verdict.find("the text is not a date expression"), std::string::npos)
                << zone << " '" << text << "'\n"
                << buf;
          } else {
            ASSERT_EQ(verdict.rfind("ok: ", 0), 0u) << text;
            // The parentheses make the search match the whole epoch number. Without them a result
            // of 0 would be found in almost any verdict, for example inside "10:00:00".
            ASSERT_NE(verdict.find("(" + std::to_string(expected) + ")"), std::string::npos)
                << text;
          }
          ++checked;
        }
      }
    }
  }
  // Guards against a pass in which the loops compared nothing, for instance if one of the lists
  // were emptied.
  EXPECT_GT(checked, 0);
}

// Takes one complete report as the reference and then repeats the call with smaller buffers. Each
// must hold a prefix of the reference and a terminator, and the parse result must not depend on
// the size.
TEST(ExplainBuffer, CutLikeSnprintf) {
  ScopedTz tz(kNewYork);
  char full[8192];
  const int32_t expected = morva_getdate_at("feb 30", kNow);
  ASSERT_EQ(morva_getdate_explain_at(full, sizeof full, "feb 30", kNow), expected);
  const size_t length = std::strlen(full);
  // Makes sure that the sizes 1, 2 and 10 below really cut the report, as they would prove little
  // with a very short one.
  ASSERT_GT(length, 20u);

  // Size 0: nothing written, and the buffer may be null.
  char untouched[4] = {'x', 'x', 'x', 'x'};
  EXPECT_EQ(morva_getdate_explain_at(untouched, 0, "feb 30", kNow), expected);
  EXPECT_EQ(untouched[0], 'x');
  // Uses a text that succeeds, so that a null buffer of size 0 is seen to give the real result and
  // not merely -1.
  EXPECT_EQ(morva_getdate_explain_at(nullptr, 0, "tomorrow", kNow),
            morva_getdate_at("tomorrow", kNow));

  // The last two sizes are the boundary: with length the final character gives way to the
  // terminator, and with length + 1 the report just fits whole.
  for (const size_t size : {size_t{1}, size_t{2}, size_t{10}, length, length + 1}) {
    // The eight bytes past the stated size are filled with 'x' and must still be 'x' after the
    // call, which is how a write beyond the limit would show.
    std::vector<char> buf(size + 8, 'x');
    EXPECT_EQ(morva_getdate_explain_at(buf.data(), size, "feb 30", kNow), expected);
    // One byte is reserved for the terminator, so a size of 10 keeps 9 characters. Each size in
    // the list is at least 1; a 0 would make the unsigned size - 1 wrap to a huge value.
    const size_t kept = size - 1 < length ? size - 1 : length;
    EXPECT_EQ(std::string(buf.data()), std::string(full, kept)) << size;
    EXPECT_EQ(buf[kept], '\0') << size;
    // Nothing beyond the size given.
    for (size_t i = size; i < buf.size(); ++i) EXPECT_EQ(buf[i], 'x') << size << " " << i;
  }
}

// A text far longer than the report can hold: the sections say how much they left out,
// whole lines only, and the result is still the ordinary one.
TEST(ExplainBuffer, LongTextsAreSummarised) {
  ScopedTz tz(kUtc);
  std::string text;
  // 20000 copies of nine characters make 180000 bytes of text, well over the 65536 bytes of the
  // buffer even before anything is said about each token.
  for (int i = 0; i < 20000; ++i) text += "1 second ";
  char buf[65536];
  const int32_t got = morva_getdate_explain_at(buf, sizeof buf, text.c_str(), kNow);
  EXPECT_EQ(got, morva_getdate_at(text.c_str(), kNow));
  // Relative items alone count from "now" itself and not from the start of the day, so 20000
  // single seconds add up to exactly that many.
  EXPECT_EQ(got, kNow + 20000);
  const std::string report = buf;
  // section_total relies on this: every line it visits ends in a newline, so its search for the
  // end of a line cannot come back empty.
  ASSERT_EQ(report.back(), '\n');

  // Each section's lines shown and its count of lines left out add up to all its lines:
  // 40000 tokens and the end of the text, and 20000 items.
  const auto section_total = [&](const char* title) {
    // Adds up one section: the lines printed plus the number given in its summary line. A missing
    // title yields 0, which fails the comparisons below. Both returns must have type size_t, since
    // the lambda's return type is deduced from them.
    size_t pos = report.find(title);
    if (pos == std::string::npos) return size_t{0};
    pos += std::strlen(title);
    size_t shown = 0;
    size_t left_out = 0;
    // Lines of a section are indented by two spaces, so the first line that is not, such as the
    // next title, ends the count.
    while (pos < report.size() && report.compare(pos, 2, "  ") == 0) {
      const size_t nl = report.find('\n', pos);
      const std::string line = report.substr(pos, nl - pos);
      // The summary line is told apart by the parenthesis after its indent. Its count begins at
      // character 3, and stoul stops at the first character that is not a digit, so the words
      // after it do not matter.
      if (line.rfind("  (", 0) == 0)
        left_out = std::stoul(line.substr(3));
      else
        ++shown;
      pos = nl + 1;
    }
    return shown + left_out;
  };
  // Each "1 second" gives two tokens, a number and a unit, and the end of the text is listed as a
  // token too: 2 * 20000 + 1. The two tokens form one item, hence 20000 in the next check.
  EXPECT_EQ(section_total("tokens:\n"), 40001u);
  EXPECT_EQ(section_total("items:\n"), 20000u);
}

}  // namespace
