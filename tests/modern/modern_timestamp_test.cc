// SPDX-License-Identifier: MIT
// The reader of plain timestamps of the modern reading must give exactly the fields that the
// modern grammar gives, and must leave every text it does not take to the grammar: checked
// over its shapes, over every text one edit away from them, and over random digits.
#include "modern/modern_timestamp.h"
#include "modern/modern_grammar.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "grammar/parse.h"
#include "modern/modern.h"
#include "one_edit_away.h"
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
  field("week", a.week, b.week);
  field("week_day", a.week_day, b.week_day);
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
  field("warnings", a.warnings, b.warnings);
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
  if (!morva::detail::read_plain_modern_timestamp(text.c_str(), text.size(), &by_reader)) {
    EXPECT_EQ("", differences(by_reader, ModernFields{})) << "declined '" << text << "'";
    return false;
  }
  morva::detail::Parse p(text.c_str(), morva::detail::CharClasses::ascii(),
                         morva::detail::LocalTime(), nullptr);
  p.end = text.c_str() + text.size();
  p.s.input = text.c_str();
  ModernFields by_grammar;
  const morva::detail::ModernOptions options;
  EXPECT_EQ(0, morva::detail::parse_modern(p, options, &by_grammar))
      << "the grammar refuses '" << text << "', which the reader took";
  EXPECT_EQ("", differences(by_reader, by_grammar)) << "'" << text << "'";
  return true;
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
};

TEST(ModernTimestamp, TakesItsShapesAsTheGrammarReadsThem) {
  for (const char* text : kShapes) EXPECT_TRUE(check(text)) << text;
}

TEST(ModernTimestamp, EveryTextOneEditAwayIsReadAsTheGrammarReadsIt) {
  check_every_text_one_edit_away(kShapes, "0159-+:., TtZzA/@\x80", check);
}

TEST(ModernTimestamp, RandomDigitsAgreeWithTheGrammar) {
  check_random_digits(kShapes, check, /*every_one_taken=*/false);
}

}  // namespace
