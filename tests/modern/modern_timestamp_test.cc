// SPDX-License-Identifier: MIT
// The reader of plain timestamps of the modern reading must give exactly the fields that the
// modern grammar gives, and must leave every text it does not take to the grammar: checked
// over its shapes, over every text one edit away from them, and over random digits.
#include "modern/modern_timestamp.h"
#include "modern/modern_grammar.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "grammar/parse.h"
#include "modern/modern.h"
#include "one_edit_away.h"
#include "scoped_tz.h"
#include "text/char_classes.h"
#include "zone/local_time.h"

namespace {

using morva::detail::ModernFields;
using morva::detail::Span;

std::string span_text(Span s) { return std::to_string(s.begin) + ".." + std::to_string(s.end); }

// Every field, named where the two differ.
std::string differences(const ModernFields& a, const ModernFields& b) {
  std::string out;
  const auto field = [&](const char* name, int64_t x, int64_t y) {
    if (x != y) out += std::string(" ") + name + " " + std::to_string(x) + "/" + std::to_string(y);
  };
  const auto span = [&](const char* name, Span x, Span y) {
    if (x.begin != y.begin || x.end != y.end)
      out += std::string(" ") + name + " " + span_text(x) + "/" + span_text(y);
  };
  field("have_date", a.have_date, b.have_date);
  field("year", a.year, b.year);
  field("month", a.month, b.month);
  field("day", a.day, b.day);
  field("year_given", a.year_given, b.year_given);
  field("month_given", a.month_given, b.month_given);
  field("date_form", static_cast<int>(a.date_form), static_cast<int>(b.date_form));
  field("year_day", a.year_day, b.year_day);
  field("week", a.week, b.week);
  field("week_day", a.week_day, b.week_day);
  field("past_year_end", a.past_year_end, b.past_year_end);
  field("have_time", a.have_time, b.have_time);
  field("hour", a.hour, b.hour);
  field("minute", a.minute, b.minute);
  field("second", a.second, b.second);
  field("nanos", a.nanos, b.nanos);
  field("end_of_day", a.end_of_day, b.end_of_day);
  field("meridian", a.meridian, b.meridian);
  field("zone_kind", static_cast<int>(a.zone_kind), static_cast<int>(b.zone_kind));
  field("zone_offset", a.zone_offset, b.zone_offset);
  field("zone", a.zone != nullptr, b.zone != nullptr);
  field("offset_may_be_cut", a.offset_may_be_cut, b.offset_may_be_cut);
  field("month_name_date", a.month_name_date, b.month_name_date);
  field("have_abbreviation", a.have_abbreviation, b.have_abbreviation);
  span("abbreviation.at", a.abbreviation.at, b.abbreviation.at);
  field("abbreviation.standard", a.abbreviation.standard, b.abbreviation.standard);
  field("abbreviation.have_standard", a.abbreviation.have_standard, b.abbreviation.have_standard);
  field("abbreviation.standard_only", a.abbreviation.standard_only, b.abbreviation.standard_only);
  field("abbreviation.after_offset", a.abbreviation.after_offset, b.abbreviation.after_offset);
  field("abbreviation.numeric", a.abbreviation.numeric, b.abbreviation.numeric);
  field("have_written_offset", a.have_written_offset, b.have_written_offset);
  field("utc_known", a.utc_known, b.utc_known);
  field("written_offset", a.written_offset, b.written_offset);
  span("written_offset_span", a.written_offset_span, b.written_offset_span);
  field("mail_date", a.mail_date, b.mail_date);
  field("have_weekday", a.have_weekday, b.have_weekday);
  field("weekday", a.weekday, b.weekday);
  field("weekday_mode", static_cast<int>(a.weekday_mode), static_cast<int>(b.weekday_mode));
  field("weekday_ordinal", a.weekday_ordinal, b.weekday_ordinal);
  field("day_word", a.day_word, b.day_word);
  field("now_word", a.now_word, b.now_word);
  field("day_offset", a.day_offset, b.day_offset);
  field("month_day", static_cast<int>(a.month_day), static_cast<int>(b.month_day));
  field("phrase_months", a.phrase_months, b.phrase_months);
  field("month_weekday", a.month_weekday, b.month_weekday);
  field("month_weekday_ordinal", a.month_weekday_ordinal, b.month_weekday_ordinal);
  field("day_word_given", a.day_word_given, b.day_word_given);
  field("week_shift", a.week_shift, b.week_shift);
  field("week_shift_given", a.week_shift_given, b.week_shift_given);
  field("rel_months", a.rel_months, b.rel_months);
  field("rel_days", a.rel_days, b.rel_days);
  field("rel_seconds", a.rel_seconds, b.rel_seconds);
  field("rel_nanos", a.rel_nanos, b.rel_nanos);
  field("have_relative", a.have_relative, b.have_relative);
  field("have_epoch", a.have_epoch, b.have_epoch);
  field("epoch_seconds", a.epoch_seconds, b.epoch_seconds);
  field("epoch_nanos", a.epoch_nanos, b.epoch_nanos);
  field("warnings", a.warnings.bits(), b.warnings.bits());
  span("warning_at", a.warning_at, b.warning_at);
  span("date_span", a.date_span, b.date_span);
  span("time_span", a.time_span, b.time_span);
  span("zone_span", a.zone_span, b.zone_span);
  span("weekday_span", a.weekday_span, b.weekday_span);
  span("day_span", a.day_span, b.day_span);
  span("epoch_span", a.epoch_span, b.epoch_span);
  span("relative_span", a.relative_span, b.relative_span);
  return out;
}

// Whether the reader took the text, after checking it against the grammar.
bool check(const std::string& text) {
  ModernFields by_reader;
  if (!morva::detail::read_modern_stamp(text.c_str(), text.size(), &by_reader)) {
    EXPECT_EQ("", differences(by_reader, ModernFields{})) << "declined '" << text << "'";
    return false;
  }
  morva::detail::Parse p(text.c_str(), morva::detail::CharClasses::ascii(), nullptr);
  p.end = text.c_str() + text.size();
  ModernFields by_grammar;
  const morva::detail::ModernOptions options;
  EXPECT_EQ(0, morva::detail::parse_modern(p, options, &by_grammar))
      << "the grammar refuses '" << text << "', which the reader took";
  EXPECT_EQ("", differences(by_reader, by_grammar)) << "'" << text << "'";
  return true;
}

// Listens to nothing; a parse with a listener goes through the grammar and the general resolver
// whatever its text.
class NoEvents final : public morva::detail::ParseEvents {
 public:
  void token(const morva::detail::TokenEvent&) override {}
  void item(const morva::detail::ItemEvent&) override {}
  void start(const morva::detail::StartEvent&) override {}
  void shift(const morva::detail::ShiftEvent&) override {}
};

struct Reading {
  const char* zone;  // a zone handle's name; null: the process's zone
  uint32_t flags;
  int dst;
};

// Zones whose clocks change by an hour, by half an hour, backwards in winter, and not at all;
// every choice for a wall time in a gap or a fold; the strict reading of a weekday that
// disagrees.
constexpr Reading kReadings[] = {
    {"UTC", 0, MORVA_DST_COMPATIBLE},
    {"America/New_York", 0, MORVA_DST_COMPATIBLE},
    {"America/New_York", 0, MORVA_DST_EARLIER},
    {"America/New_York", MORVA_PARSE_STRICT, MORVA_DST_LATER},
    {"Europe/Dublin", 0, MORVA_DST_REJECT},
    {"Australia/Lord_Howe", 0, MORVA_DST_LATER},
    {nullptr, 0, MORVA_DST_COMPATIBLE},
    {nullptr, MORVA_PARSE_STRICT, MORVA_DST_REJECT},
};

// The whole parse of the text, fast or not, against the grammar and the general resolver: the
// same status, instant, offset, items, warnings and fault, in every reading.
void same_result_as_the_grammar(const std::string& text, int64_t now = 1710000000) {
  // The process's zone: one whose offsets and abbreviations differ from the others'.
  const ScopedTz tz("Pacific/Chatham");
  for (const Reading& reading : kReadings) {
    morva_options o;
    morva_options_init(&o);
    o.zone = reading.zone != nullptr ? morva_zone_get(reading.zone) : nullptr;
    o.flags = reading.flags;
    o.dst = reading.dst;
    o.has_now = 1;
    o.now_seconds = now;
    morva_result fast;
    morva_result slow;
    std::memset(&fast, 0x5a, sizeof fast);
    std::memset(&slow, 0x5a, sizeof slow);
    const int fast_status = morva_parse_n(text.data(), text.size(), &o, &fast);
    NoEvents none;
    morva::detail::ModernCall call;
    call.events = &none;
    const int slow_status = morva::detail::modern_parse(text.data(), text.size(), &o, &slow, call);
    const std::string where = "'" + text + "' in " + (reading.zone ? reading.zone : "TZ") +
                              " flags " + std::to_string(reading.flags) + " dst " +
                              std::to_string(reading.dst);
    ASSERT_EQ(slow_status, fast_status) << where;
    EXPECT_EQ(slow.error, fast.error) << where;
    EXPECT_EQ(slow.error_column, fast.error_column) << where;
    EXPECT_EQ(slow.error_length, fast.error_length) << where;
    EXPECT_EQ(slow.fields, fast.fields) << where;
    EXPECT_EQ(slow.warnings, fast.warnings) << where;
    if (fast_status == 0) {
      EXPECT_EQ(slow.seconds, fast.seconds) << where;
      EXPECT_EQ(slow.nanoseconds, fast.nanoseconds) << where;
      EXPECT_EQ(slow.utc_offset, fast.utc_offset) << where;
      EXPECT_EQ(0, std::memcmp(slow.detail, fast.detail, sizeof fast.detail)) << where;
    } else {
      char a[512];
      char b[512];
      morva_error_message(a, sizeof a, text.c_str(), &slow);
      morva_error_message(b, sizeof b, text.c_str(), &fast);
      EXPECT_STREQ(a, b) << where;
    }
  }
}

constexpr const char* kShapes[] = {
    "2024-03-10T14:22:01Z",
    "2024-03-10t14:22:01z",
    "2024-03-10T14:22:01.123456789+05:30",
    "2024-03-10 14:22:01,5-0800",
    "2024-03-10T14:22-03",
    "2024-03-10 14:22:01 +0000",
    "2024-03-10 14:22:01 Z",
    "2024-03-10T24:00:00Z",
    "2024-03-10 14:22",
    "0000-00-00T00:00:00.0+00:00",
    "9999-99-99T99:99:60.999999999-24:00",
    "  2024-03-10T14:22:01Z\t",
    " 2024-03-10 14:22:01 -0500 ",
    "2024-03-10 14:22:01.123 -05:00\n",
    "Sat, 07 Nov 2015 22:36:52 +0300",
    "sat, 7 nov 2015 22:36 -0000",
    "07 NOV 2015 22:36:52 +0300",
    "  Mon, 31 Dec 9999 24:00:00 -2400 ",
    "Tue, 29 Feb 2000 00:00:60 +1459",
    "@1700000000",
    " @-1.5 ",
    "@+0.000000001",
    "@999999999999999.999999999",
    "2024-03-10 02:30:00",
    "2024-11-03T01:30:00",
    "2024-10-27 01:30:00",
    "2024-04-07 02:15:00.5",
    "3 weeks ago",
    "in 2 hours",
    "+45 minutes",
    "-1 day",
    "10 Days From Now",
    "1 month later",
    "  12  secs  ago ",
    "999999 years",
    "in\t+7 weeks ago",
    "tomorrow 10am",
    "next mon 9am",
    "Friday 17:30",
    "last sunday",
    "yesterday 14:00",
    "this Wed 12pm",
    "today",
    "wednesday 9:05",
    "next week",
    "last month",
    "this year",
    "1 day 3 hours ago",
    "-2 weeks 4 days 10 minutes later",
    "Sun, 10 Mar 2024 14:22:01 +0000",
    "Mon, 10 Mar 2024 14:22:01 +0000",
    "0001-01-01T00:00:00+00:01",
    "9999-12-31T24:00:00Z",
    "@-62135596801",
    "@253402300800",
};

TEST(ModernTimestamp, TakesItsShapesAsTheGrammarReadsThem) {
  for (const char* text : kShapes) EXPECT_TRUE(check(text)) << text;
}

// Texts of the shapes that only the grammar may answer, each with the fault it names.
constexpr const char* kDeclined[] = {
    "@-5596806213577777777777759",  // more digits than 64 bits hold
    "@1000000000000000",            // sixteen digits
    "2024-03-10T14:22:01.1234567890Z",
    "2024-03-10 14:22:01 +2401",
    "Sat, 07 Nov 2015 22:36:52 +0360",
};

TEST(ModernTimestamp, LeavesToTheGrammarWhatOnlyItMayAnswer) {
  for (const char* text : kDeclined) {
    EXPECT_FALSE(check(text)) << text;
    same_result_as_the_grammar(text);
  }
}

// A now at the ends of the years, where a zone's offset may put its wall clock in the year 0 or
// 10000: the phrases counted from it are answered, or refused, as the grammar and the general
// resolver answer or refuse them.
TEST(ModernTimestamp, PhrasesFromANowAtTheEndsOfTheYears) {
  constexpr int64_t kNows[] = {
      -62135596800,         // 0001-01-01T00:00:00Z, the year 0 west of Greenwich
      -62135596800 + 3600,  //
      253402300799,         // 9999-12-31T23:59:59Z, the year 10000 east of it
      253402300799 - 3600,  //
      253402300799 - 86400,
  };
  constexpr const char* kPhrases[] = {
      "last day",   "-1 day",   "1 day ago", "1 day 3 hours ago", "last week", "1 week ago",
      "+1 day",     "3 days",   "next day",  "next week",         "0 days",    "2 hours ago",
      "in 2 hours", "tomorrow", "yesterday", "today 10am",        "@5",
  };
  for (const int64_t now : kNows)
    for (const char* text : kPhrases) same_result_as_the_grammar(text, now);
}

TEST(ModernTimestamp, EveryTextOneEditAwayIsReadAsTheGrammarReadsIt) {
  check_every_text_one_edit_away(kShapes, "0159-+:., TtZzA/@\x80\tSsNn(", check);
}

TEST(ModernTimestamp, RandomDigitsAgreeWithTheGrammar) {
  check_random_digits(kShapes, check, /*every_one_taken=*/false);
}

// The fast path (reader and resolution) gives what the grammar and the general resolver give,
// faults and the zone of the result included.
TEST(ModernTimestamp, WholeParsesAgreeWithTheGrammar) {
  check_every_text_one_edit_away(kShapes, "0159-+:., TtZzA/@\x80\tSsNn(", [](const std::string& t) {
    same_result_as_the_grammar(t);
    morva::detail::ModernFields f;
    return morva::detail::read_modern_stamp(t.c_str(), t.size(), &f);
  });
  check_random_digits(
      kShapes,
      [](const std::string& t) {
        same_result_as_the_grammar(t);
        return true;
      },
      /*every_one_taken=*/false);
}

}  // namespace
