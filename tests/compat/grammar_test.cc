// SPDX-License-Identifier: MIT
// The grammar: what each text leaves in the parse state. Every case is parsed on a state seeded
// by a real call at a pinned "now" in UTC, so the defaults are known: 2025-06-15, zone 0, no
// zone named.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "compat/compat_parse.h"
#include "compat/getdate.h"
#include "compat/parse_state.h"
#include "grammar/parse.h"
#include "morva-time.h"
#include "scoped_tz.h"
#include "test_parse.h"

namespace {

using namespace morva::detail;

// 2025-06-15 12:34:56 UTC, a Sunday.
constexpr int64_t kNow = 1749990896;
// Weekday fields are not seeded; a stale value shows that no weekday item wrote them.
constexpr int32_t kStale = -77;

// The fields of the parse state, with the values that seeding gives them as defaults.
struct Fields {
  int32_t time_items = 0;
  int32_t zone_items = 0;
  int32_t date_items = 0;
  int32_t weekday_items = 0;
  int32_t relative_items = 0;
  int32_t hour = 0;
  int32_t minutes = 0;
  int32_t seconds = 0;
  int32_t meridian = MERIDIAN_24H;
  int32_t zone_minutes = 0;
  int32_t dst_mode = DSTMODE_MAYBE;
  int32_t weekday_ordinal = kStale;
  int32_t weekday = kStale;
  int32_t month = 6;
  int32_t day = 15;
  int32_t year = 125;
  int32_t rel_seconds = 0;
  int32_t rel_months = 0;
  int32_t failed = 0;
};

void expect_fields(const CompatParse& p, const Fields& want, const char* text) {
  const ParseState& ps = p.s;
  EXPECT_EQ(ps.time_items, want.time_items) << text;
  EXPECT_EQ(ps.zone_items, want.zone_items) << text;
  EXPECT_EQ(ps.date_items, want.date_items) << text;
  EXPECT_EQ(ps.weekday_items, want.weekday_items) << text;
  EXPECT_EQ(ps.relative_items, want.relative_items) << text;
  EXPECT_EQ(ps.hour, want.hour) << text;
  EXPECT_EQ(ps.minutes, want.minutes) << text;
  EXPECT_EQ(ps.seconds, want.seconds) << text;
  EXPECT_EQ(ps.meridian, want.meridian) << text;
  EXPECT_EQ(ps.zone_minutes, want.zone_minutes) << text;
  EXPECT_EQ(ps.dst_mode, want.dst_mode) << text;
  EXPECT_EQ(ps.weekday_ordinal, want.weekday_ordinal) << text;
  EXPECT_EQ(ps.weekday, want.weekday) << text;
  EXPECT_EQ(ps.month, want.month) << text;
  EXPECT_EQ(ps.day, want.day) << text;
  EXPECT_EQ(ps.year, want.year) << text;
  EXPECT_EQ(ps.rel_seconds, want.rel_seconds) << text;
  EXPECT_EQ(ps.rel_months, want.rel_months) << text;
  EXPECT_EQ(p.failed, want.failed) << text;
}

class Grammar : public ::testing::Test {
 protected:
  // Seeds a parse as the entry point does at kNow (an empty text reads every seeded field),
  // then runs the grammar alone on `text` in it, so that its own result is seen.
  int parse(const char* text) {
    parsed_.emplace("");
    CompatParse& p = parsed_->p;
    EXPECT_NE(getdate_parse(p, kNow), -1);
    p.s.weekday = kStale;
    p.s.weekday_ordinal = kStale;
    p.text = text;
    p.input = text;
    return parse_expression(p);
  }
  void expect_fields(const Fields& want, const char* text) const {
    ::expect_fields(parsed_->p, want, text);
  }

  ScopedTz tz_{kUtc};
  std::optional<TestParse> parsed_;
};

struct Case {
  const char* text;
  Fields want;
};

// Texts that parse (result 0), with every field that they leave.
TEST_F(Grammar, FieldsOfTexts) {
  const Case cases[] = {
      {"", {}},
      {" \t ", {}},
      {"(only a comment)", {}},
      // Clock times.
      {"10:30pm", {.time_items = 1, .hour = 10, .minutes = 30, .meridian = MERIDIAN_PM}},
      {"10am", {.time_items = 1, .hour = 10, .meridian = MERIDIAN_AM}},
      {"12 a.m.", {.time_items = 1, .hour = 12, .meridian = MERIDIAN_AM}},
      {"10:30", {.time_items = 1, .hour = 10, .minutes = 30}},
      {"22:15:05", {.time_items = 1, .hour = 22, .minutes = 15, .seconds = 5}},
      {"10:30:15 PM",
       {.time_items = 1, .hour = 10, .minutes = 30, .seconds = 15, .meridian = MERIDIAN_PM}},
      // Zone offsets inside clock times: not zone items, but they set the zone.
      {"10:30 -0500",
       {.time_items = 1, .hour = 10, .minutes = 30, .zone_minutes = 300, .dst_mode = DSTMODE_OFF}},
      {"10:30+0530",
       {.time_items = 1, .hour = 10, .minutes = 30, .zone_minutes = -330, .dst_mode = DSTMODE_OFF}},
      {"10:30 -0330",
       {.time_items = 1, .hour = 10, .minutes = 30, .zone_minutes = 210, .dst_mode = DSTMODE_OFF}},
      {"10:30 +05",
       {.time_items = 1, .hour = 10, .minutes = 30, .zone_minutes = -5, .dst_mode = DSTMODE_OFF}},
      {"10:30:00 -0500",
       {.time_items = 1, .hour = 10, .minutes = 30, .zone_minutes = 300, .dst_mode = DSTMODE_OFF}},
      {"10:30:00 +05:30",
       {.time_items = 1, .hour = 10, .minutes = 30, .zone_minutes = -330, .dst_mode = DSTMODE_OFF}},
      {"10:30:00-03:30",
       {.time_items = 1, .hour = 10, .minutes = 30, .zone_minutes = 210, .dst_mode = DSTMODE_OFF}},
      {"10:30:15.250z",
       {.time_items = 1,
        .hour = 10,
        .minutes = 30,
        .seconds = 15,
        .zone_minutes = 0,
        .dst_mode = DSTMODE_OFF}},
      {"10:30:15.250 pst",
       {.time_items = 1,
        .hour = 10,
        .minutes = 30,
        .seconds = 15,
        .zone_minutes = 480,
        .dst_mode = DSTMODE_OFF}},
      {"10:30:15.250-03:30",
       {.time_items = 1,
        .hour = 10,
        .minutes = 30,
        .seconds = 15,
        .zone_minutes = 210,
        .dst_mode = DSTMODE_OFF}},
      // A signed number after a clock time is its offset; the unit then stands alone.
      {"10:30 -2 hours",
       {.time_items = 1,
        .relative_items = 1,
        .hour = 10,
        .minutes = 30,
        .zone_minutes = 2,
        .dst_mode = DSTMODE_OFF,
        .rel_seconds = 3600}},
      // Whichever zone comes later sets it; only the zone word counts as a zone item.
      {"10:30 -0500 pst",
       {.time_items = 1,
        .zone_items = 1,
        .hour = 10,
        .minutes = 30,
        .zone_minutes = 480,
        .dst_mode = DSTMODE_OFF}},
      {"pst 10:30 -0500",
       {.time_items = 1,
        .zone_items = 1,
        .hour = 10,
        .minutes = 30,
        .zone_minutes = 300,
        .dst_mode = DSTMODE_OFF}},
      // Zones.
      {"utc", {.zone_items = 1, .zone_minutes = 0, .dst_mode = DSTMODE_OFF}},
      {"pst", {.zone_items = 1, .zone_minutes = 480, .dst_mode = DSTMODE_OFF}},
      {"pdt", {.zone_items = 1, .zone_minutes = 480, .dst_mode = DSTMODE_ON}},
      {"pst dst", {.zone_items = 1, .zone_minutes = 480, .dst_mode = DSTMODE_ON}},
      {"nzdt", {.zone_items = 1, .zone_minutes = -720, .dst_mode = DSTMODE_ON}},
      {"utc est", {.zone_items = 2, .zone_minutes = 300, .dst_mode = DSTMODE_OFF}},
      // Dates.
      {"feb 25 2021 07:45:12 utc",
       {.time_items = 1,
        .zone_items = 1,
        .date_items = 1,
        .hour = 7,
        .minutes = 45,
        .seconds = 12,
        .zone_minutes = 0,
        .dst_mode = DSTMODE_OFF,
        .month = 2,
        .day = 25,
        .year = 2021}},
      {"2021-02-25.10:30:00+05:30",
       {.time_items = 1,
        .date_items = 1,
        .hour = 10,
        .minutes = 30,
        .zone_minutes = -330,
        .dst_mode = DSTMODE_OFF,
        .month = 2,
        .day = 25,
        .year = 2021}},
      {"2/25", {.date_items = 1, .month = 2, .day = 25}},
      {"2/25/21", {.date_items = 1, .month = 2, .day = 25, .year = 21}},
      {"2021-02-25", {.date_items = 1, .month = 2, .day = 25, .year = 2021}},
      {"2021+02+25", {.date_items = 1, .month = -2, .day = -25, .year = 2021}},
      {"25-feb-2021", {.date_items = 1, .month = 2, .day = 25, .year = 2021}},
      {"25 feb +2021", {.date_items = 1, .month = 2, .day = 25, .year = -2021}},
      {"25 february", {.date_items = 1, .month = 2, .day = 25}},
      {"25 february 2021", {.date_items = 1, .month = 2, .day = 25, .year = 2021}},
      {"feb 25", {.date_items = 1, .month = 2, .day = 25}},
      {"feb 25, 2021", {.date_items = 1, .month = 2, .day = 25, .year = 2021}},
      {"feb 25.10:30",
       {.time_items = 1, .date_items = 1, .hour = 10, .minutes = 30, .month = 2, .day = 25}},
      {"2021-02-25.10am",
       {.time_items = 1,
        .date_items = 1,
        .hour = 10,
        .meridian = MERIDIAN_AM,
        .month = 2,
        .day = 25,
        .year = 2021}},
      {"25 feb 2021 10:30",
       {.time_items = 1,
        .date_items = 1,
        .hour = 10,
        .minutes = 30,
        .month = 2,
        .day = 25,
        .year = 2021}},
      {"feb 25 mar 3", {.date_items = 2, .month = 3, .day = 3}},
      // Weekdays.
      {"friday", {.weekday_items = 1, .weekday_ordinal = 1, .weekday = 5}},
      {"friday, feb 26",
       {.date_items = 1,
        .weekday_items = 1,
        .weekday_ordinal = 1,
        .weekday = 5,
        .month = 2,
        .day = 26}},
      {"last friday", {.weekday_items = 1, .weekday_ordinal = -1, .weekday = 5}},
      {"next friday", {.weekday_items = 1, .weekday_ordinal = 2, .weekday = 5}},
      {"2 friday", {.weekday_items = 1, .weekday_ordinal = 2, .weekday = 5}},
      {"third sat", {.weekday_items = 1, .weekday_ordinal = 3, .weekday = 6}},
      {"0 monday", {.weekday_items = 1, .weekday_ordinal = 0, .weekday = 1}},
      {"monday tuesday", {.weekday_items = 2, .weekday_ordinal = 1, .weekday = 2}},
      // Relative items.
      {"3 weeks ago", {.relative_items = 1, .rel_seconds = -1814400}},
      {"1 day 3 hours ago", {.relative_items = 2, .rel_seconds = -97200}},
      {"3 hours ago 1 day ago", {.relative_items = 2, .rel_seconds = -75600}},
      {"2 months 3 days ago", {.relative_items = 2, .rel_seconds = -259200, .rel_months = -2}},
      {"tomorrow ago", {.relative_items = 1, .rel_seconds = -86400}},
      {"next week", {.relative_items = 1, .rel_seconds = 1209600}},
      {"last month", {.relative_items = 1, .rel_months = -1}},
      {"last day", {.relative_items = 1, .rel_seconds = -86400}},
      {"tomorrow", {.relative_items = 1, .rel_seconds = 86400}},
      {"yesterday", {.relative_items = 1, .rel_seconds = -86400}},
      {"now", {.relative_items = 1}},
      {"today this now", {.relative_items = 3}},
      {"2 years", {.relative_items = 1, .rel_months = 24}},
      {"year", {.relative_items = 1, .rel_months = 12}},
      {"-1 month", {.relative_items = 1, .rel_months = -1}},
      {"+2 hours", {.relative_items = 1, .rel_seconds = 7200}},
      {"fortnight", {.relative_items = 1, .rel_seconds = 1209600}},
      {"second", {.relative_items = 1, .rel_seconds = 1}},
      {"5 seconds", {.relative_items = 1, .rel_seconds = 5}},
      {"-5 sec", {.relative_items = 1, .rel_seconds = -5}},
      {"90 minutes", {.relative_items = 1, .rel_seconds = 5400}},
      {"2147483646 seconds", {.relative_items = 1, .rel_seconds = 2147483646}},
      {"-2147483646 seconds -1 second", {.relative_items = 2, .rel_seconds = -2147483647}},
      // Out of range: the latch is set, the sum holds -1, and the parse itself succeeds.
      {"70000 days", {.relative_items = 1, .rel_seconds = -1, .failed = 1}},
      {"2147483646 seconds second", {.relative_items = 2, .rel_seconds = -1, .failed = 1}},
      {"-2147483646 seconds -2 seconds", {.relative_items = 2, .rel_seconds = -1, .failed = 1}},
      {"178956971 years", {.relative_items = 1, .rel_months = -1, .failed = 1}},
      // A number too large ends the text where it stands, after complete items.
      {"10 2147483647 utc", {.time_items = 1, .hour = 10, .failed = 1}},
      // A byte 0x80..0xFF ends the expression; nothing after it is read.
      {"10am \xE9 garbage 5 45", {.time_items = 1, .hour = 10, .meridian = MERIDIAN_AM}},
      {"10am (a (nested) comment) utc",
       {.time_items = 1,
        .zone_items = 1,
        .hour = 10,
        .meridian = MERIDIAN_AM,
        .zone_minutes = 0,
        .dst_mode = DSTMODE_OFF}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parse(c.text), 0) << c.text;
    expect_fields(c.want, c.text);
  }
}

// Bare numbers: a year after a date and a clock time, a run of digits as a date, a year after
// a date, or else a clock time; the thresholds 10000 and 60 are strict.
TEST_F(Grammar, BareNumbers) {
  const Case cases[] = {
      {"1030", {.time_items = 1, .hour = 10, .minutes = 30}},
      {"7", {.time_items = 1, .hour = 7}},
      {"45", {.time_items = 1, .hour = 45}},
      {"99", {.time_items = 1, .hour = 99}},
      {"100", {.time_items = 1, .hour = 1}},
      {"0", {.time_items = 1}},
      {"10000", {.time_items = 1, .hour = 100}},
      {"10001", {.date_items = 1, .month = 0, .day = 1, .year = 1}},
      {"20210225", {.date_items = 1, .month = 2, .day = 25, .year = 2021}},
      {"1 day 20210225",
       {.date_items = 1,
        .relative_items = 1,
        .month = 2,
        .day = 25,
        .year = 2021,
        .rel_seconds = 86400}},
      {"feb 25 2021", {.date_items = 1, .month = 2, .day = 25, .year = 2021}},
      {"feb 25 1030", {.date_items = 1, .month = 2, .day = 25, .year = 1030}},
      {"feb 25 10000", {.date_items = 1, .month = 2, .day = 25, .year = 10000}},
      {"feb 25 61", {.date_items = 1, .month = 2, .day = 25, .year = 61}},
      {"feb 25 60", {.time_items = 1, .date_items = 1, .hour = 60, .month = 2, .day = 25}},
      {"feb 25 45", {.time_items = 1, .date_items = 1, .hour = 45, .month = 2, .day = 25}},
      {"10:30 feb 25 1030",
       {.time_items = 1,
        .date_items = 1,
        .hour = 10,
        .minutes = 30,
        .month = 2,
        .day = 25,
        .year = 1030}},
      // After a date and a clock time even a small number or a digit run is the year...
      {"10:30 feb 25 45",
       {.time_items = 1,
        .date_items = 1,
        .hour = 10,
        .minutes = 30,
        .month = 2,
        .day = 25,
        .year = 45}},
      {"10:30 feb 25 20210226",
       {.time_items = 1,
        .date_items = 1,
        .hour = 10,
        .minutes = 30,
        .month = 2,
        .day = 25,
        .year = 20210226}},
      // ...unless a relative item came first.
      {"10:30 feb 25 1 day 45",
       {.time_items = 2,
        .date_items = 1,
        .relative_items = 1,
        .hour = 45,
        .month = 2,
        .day = 25,
        .rel_seconds = 86400}},
      {"1 day 2021",
       {.time_items = 1, .relative_items = 1, .hour = 20, .minutes = 21, .rel_seconds = 86400}},
      {"5 45", {.time_items = 2, .hour = 45}},
      {"10 utc",
       {.time_items = 1, .zone_items = 1, .hour = 10, .zone_minutes = 0, .dst_mode = DSTMODE_OFF}},
      {"last", {.time_items = 1, .hour = -1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parse(c.text), 0) << c.text;
    expect_fields(c.want, c.text);
  }
}

// Texts that no rule accepts: result 1 and the latch set.
TEST_F(Grammar, SyntaxErrors) {
  const char* const cases[] = {
      "feb",
      "blah",
      "10:30 bogus",
      "j",
      "@",
      ")",
      "10 )",
      "1030 -0500",
      "2021 -1 day",
      "25 feb 10:30",
      "10.30",
      "20210225.10:30",
      "10:30:15.5",
      "10:30:15.5-0500",
      "10:30:15.250 pdt",
      "25 feb, 2021",
      "10:30pm -0500",
      "10:30 -0500 pm",
      "10:30 -0500 -0500",
      "ago",
      "10 ago",
      "dst",
      "pdt dst",
      "utc dst dst",
      "-5",
      "+5 friday",
      "2021-02-25.10",
      "2021-02-25.",
      "2021-02",
      "feb 25,",
      "feb,",
      "10:",
      "10:30:",
      "10:30:00 +05:",
      "10:30 +05:30",
      "10:30:15.250 pst dst",
      "1/",
      "1/2/",
      "1/2/3/4",
      "friday,,",
      "5 am pm",
      ":30",
      ",",
      "/",
      ".",
      "10: 2147483647",
  };
  for (const char* text : cases) {
    EXPECT_EQ(parse(text), 1) << text;
    EXPECT_EQ(parsed_->p.failed, 1) << text;
    // The rule that failed said what it would have taken.
    EXPECT_TRUE(parsed_->p.fault.kind == FaultKind::kSyntax ||
                parsed_->p.fault.kind == FaultKind::kUnknownWord ||
                parsed_->p.fault.kind == FaultKind::kNumberTooLarge)
        << text;
  }
}

// The entry point's parse leaves the fields of the text.
TEST(GrammarEntry, LeavesTheFieldsOfTheText) {
  ScopedTz tz(kUtc);
  TestParse whole("feb 25 2021 07:45:12 utc");
  EXPECT_NE(getdate_parse(whole.p, kNow), -1);
  expect_fields(whole.p,
                {.time_items = 1,
                 .zone_items = 1,
                 .date_items = 1,
                 .hour = 7,
                 .minutes = 45,
                 .seconds = 12,
                 .zone_minutes = 0,
                 .dst_mode = DSTMODE_OFF,
                 .weekday_ordinal = whole.p.s.weekday_ordinal,
                 .weekday = whole.p.s.weekday,
                 .month = 2,
                 .day = 25,
                 .year = 2021},
                "feb 25 2021 07:45:12 utc");
  TestParse relative("3 weeks ago");
  EXPECT_NE(getdate_parse(relative.p, kNow), -1);
  EXPECT_EQ(relative.p.s.date_items, 0);
  EXPECT_EQ(relative.p.s.time_items, 0);
  EXPECT_EQ(relative.p.s.zone_items, 0);
  EXPECT_EQ(relative.p.s.relative_items, 1);
  EXPECT_EQ(relative.p.s.rel_seconds, -1814400);
  EXPECT_EQ(relative.p.s.dst_mode, DSTMODE_MAYBE);
  // A clock time alone reads the date and zone seeded from now (2025-06-15 in UTC).
  EXPECT_EQ(morva_getdate_at("10:30 +0530", kNow), 1749983400 - 19800);
  TestParse clock("10:30");
  EXPECT_EQ(getdate_parse(clock.p, kNow), 1749983400);
  EXPECT_EQ(clock.p.s.year, 125);
  EXPECT_EQ(clock.p.s.month, 6);
  EXPECT_EQ(clock.p.s.day, 15);
  EXPECT_EQ(clock.p.s.zone_minutes, 0);
}

// Seeding in a zone with daylight saving: the standard-time offset, whatever the season.
TEST(GrammarSeed, ZoneMinutesIsTheStandardOffset) {
  const struct {
    const char* tz;
    int64_t now;
    int32_t zone_minutes;
  } cases[] = {
      {kNewYork, 1749990896, 300},  // June: daylight saving in effect
      {kNewYork, 1736944496, 300},  // January
      {kStJohns, 1749990896, 210},
      {kStJohns, 1736944496, 210},
      {kKolkata, 1749990896, -330},
      {kUtc, 1749990896, 0},
      // Daylight time that is not one hour ahead: Irish winter saves minus one hour (standard
      // time is +01:00 all year), Lord Howe saves half an hour, Troll two hours.
      {kDublin, 1736944496, -60},
      {kDublin, 1749990896, -60},
      {kLordHowe, 1736944496, -630},
      {kLordHowe, 1749990896, -630},
      {kTroll, 1749990896, 0},
      {kTroll, 1736944496, 0},
  };
  for (const auto& c : cases) {
    ScopedTz tz(c.tz);
    TestParse empty("");
    getdate_parse(empty.p, c.now);
    EXPECT_EQ(empty.p.s.zone_minutes, c.zone_minutes) << c.tz << " " << c.now;
  }
}

}  // namespace
