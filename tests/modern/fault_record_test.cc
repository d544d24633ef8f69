// SPDX-License-Identifier: MIT
// The fault kept in a result's detail area: each kind's own values come back from the record
// as they went in (the message written from the record is the fault's own), and a record whose
// values are not its kind's, or that has no expectation for its syntax fault, is not taken.
#include "modern/fault_record.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "explain/fault_text.h"
#include "explain/report_writer.h"
#include "grammar/fault.h"
#include "modern/expectations.h"
#include "morva-time.h"
#include "scoped_tz.h"
#include "text/tokens.h"
#include "zone/local_time.h"

namespace morva::detail {
namespace {

// The text f gives when written straight from its values, without a morva_result in between. The
// tests compare this text for a fault before and after its trip through the record.
std::string message(const char* text, const Fault& f) {
  char buf[1024];
  LineWriter w(buf, sizeof buf);
  w.begin();
  write_fault(w, text, f, LocalTime());
  // Copied out by length, since buf ends with this call.
  return std::string(w.data(), w.size());
}

// The kind and the alternative held in values are set independently here, so a caller can pair
// them wrongly on purpose; the last test relies on that.
Fault fault(FaultKind kind, Span at, const FaultValues& values) {
  Fault f;
  f.kind = kind;
  f.at = at;
  f.values = values;
  return f;
}

// A result of the kind that the fault's message is read for, with the fault in its detail.
morva_result kept(const Fault& f) {
  // Zero-initialised, so whatever write_fault_record leaves untouched reads as zero and not as
  // stack contents.
  morva_result r{};
  r.error = MORVA_ERROR_INVALID_DATE;
  // Spans are half-open offsets from 0, columns count from 1: the span {6, 10} over "10:30 (EST"
  // becomes column 7, length 4, which is the "column 7" that case looks for.
  r.error_column = static_cast<int32_t>(f.at.begin + 1);
  r.error_length = static_cast<int32_t>(f.at.end - f.at.begin);
  write_fault_record(f, &r);
  return r;
}

// Takes the date as year, month, day, while the aggregate below starts with month, day, year; keep
// the reordering when changing either. The meridian is the 24-hour one, so a case about am or pm
// must set it afterwards.
CalendarFields fields(int64_t y, int32_t m, int32_t d, int32_t h, int32_t min, int32_t s) {
  return {m, d, y, h, min, s, MERIDIAN_24H, 0};
}

// Sends one fault after another through kept() and read_fault_record, then compares messages
// instead of fields: a value lost on the way shows up as soon as the text mentions it.
TEST(FaultRecord, EachKindsValuesComeBackFromTheRecord) {
  // Holds TZ fixed for the whole test, so the machine's own setting cannot change a message.
  const ScopedTz tz("UTC");
  faults::Syntax unknown_word;
  // Must point at an entry of the library's own expectations: the record is refused for an
  // Expectation defined elsewhere, as the last test checks.
  unknown_word.expected = &kUnknown;
  unknown_word.token = TOK_WORD;
  unknown_word.suggest = true;
  faults::Syntax unfinished;
  unfinished.expected = &kCommentOpen;
  unfinished.token = TOK_END;
  unfinished.in_comment = true;
  faults::Calendar day_in_shift;
  day_in_shift.fields = fields(2024, 2, 30, 0, 0, 0);
  day_in_shift.year_given = true;
  day_in_shift.in_shift = true;
  day_in_shift.shift = {13, 1700000000};
  faults::Calendar clock;
  clock.fields = fields(2024, 3, 10, 13, 5, 0);
  // Overrides the 24-hour meridian from fields(); with pm, hour 13 has no meaning, whereas 13:05
  // alone would be valid.
  clock.fields.meridian = MERIDIAN_PM;
  faults::Calendar formed;
  formed.fields = fields(2038, 1, 19, 3, 14, 8);
  // 03:14:08 UTC on this day is 2147483648, one more than a signed 32-bit integer holds, so the
  // value has to survive the record in a wider type.
  formed.formed = 2147483648;
  faults::YearRange ordinal_past;
  // The day of the year sits in the last place and the month stays 0, hence the "10000-00-367" in
  // the expected message.
  ordinal_past.date = {faults::WrittenDate::Form::kYearDay, 10000, 0, 367};
  faults::YearRange beyond;
  beyond.beyond_dates = true;
  faults::WallTime paris;
  // Paris clocks jump from 02:00 to 03:00 on 2024-03-31, so 02:30 never occurs there.
  paris.fields = fields(2024, 3, 31, 2, 30, 0);
  paris.zone_name = "Europe/Paris";
  struct Case {
    const char* text;
    Fault fault;
    const char* message;  // a part of the message, as worked out by hand
  };
  const Case kCases[] = {
      {"tomorow", fault(FaultKind::kUnknownWord, {0, 7}, unknown_word), "did you mean 'tomorrow'?"},
      {"10:30 (EST", fault(FaultKind::kSyntax, {6, 10}, unfinished), "column 7"},
      {"1 2 3 4", fault(FaultKind::kTooMany, {0, 1}, faults::TooMany{4}), ", and 2 more"},
      {"999999999 months", fault(FaultKind::kRelativeRange, {0, 16}, faults::RelativeRange{true}),
       "the sum of months"},
      {"9999999999999999 days",
       fault(FaultKind::kNumberTooLarge, {0, 16}, faults::NumberTooLarge{true}),
       "(a count before a unit has at most 15 digits)"},
      {"99999999999", fault(FaultKind::kNumberTooLarge, {0, 11}, faults::NumberTooLarge{}),
       "(numbers go up to 2147483646)"},
      {"x", fault(FaultKind::kNowLocal, {}, faults::NowLocal{-67768040609740801}),
       "the current time -67768040609740801"},
      {"feb 30", fault(FaultKind::kDay, {0, 6}, day_in_shift), "a shift of 13 months from "},
      {"13:05pm", fault(FaultKind::kClock, {0, 7}, clock), "no hour 13 with pm"},
      {"x", fault(FaultKind::kInstant, {}, formed), "past 2038-01-19 03:14:06 UTC"},
      {"x", fault(FaultKind::kBeforeEpoch, {}, faults::BeforeEpoch{fields(1969, 12, 31, 23, 0, 0)}),
       "1969-12-31 23:00:00"},
      {"+1 second",
       fault(FaultKind::kResultRange, {}, faults::ResultRange{1, 2147483646, 2147483647}),
       "adding 1 seconds to "},
      {"+1 month",
       fault(FaultKind::kMonthShift, {}, faults::MonthShift{7, 2140000000, {true, 2158000000}}),
       "a shift of 7 months from "},
      {"friday", fault(FaultKind::kWeekdayShift, {}, faults::WeekdayShift{3, 5, 2147000000, {}}),
       "moving to Friday, ordinal 3"},
      {"10000-367", fault(FaultKind::kYearRange, {0, 9}, ordinal_past),
       "10000-00-367 lies outside the years 0001..9999"},
      {"@99999999999999", fault(FaultKind::kYearRange, {0, 15}, beyond),
       "takes the result outside the years 0001..9999"},
      {"2023-366", fault(FaultKind::kYearDay, {0, 8}, faults::YearDay{2023, 366, 365}),
       "no day 366 in 2023, which has 365 days"},
      {"2020-W54", fault(FaultKind::kWeekDate, {0, 8}, faults::WeekDate{2020, 54, 1, 53}),
       "no week 54 in 2020, which has 53 weeks"},
      {"2024-W10-8", fault(FaultKind::kWeekDate, {0, 10}, faults::WeekDate{2024, 10, 8, 52}),
       "no day 8 in a week"},
      {"2024-03-31 02:30", fault(FaultKind::kSkippedTime, {0, 16}, paris),
       "02:30:00 does not exist (the clock skips it) in Europe/Paris"},
      {"10:00 IST", fault(FaultKind::kAmbiguous, {6, 9}, faults::Ambiguous{[] {
                            // Built inside a lambda called on the spot, because a warning is put
                            // in through add() and the case needs a finished value within its
                            // initialiser.
                            Warnings w;
                            w.add(Warning::kAmbiguousDate);
                            return w;
                          }()}),
       "month and day could be either"},
      {"+05:30 EST",
       fault(FaultKind::kZoneDisagrees, {7, 10}, faults::ZoneDisagrees{19800, -18000, true}),
       "is -05:00 there, not +05:30"},
      {"LMT", fault(FaultKind::kAbbreviationNotInUse, {0, 3}, faults::AbbreviationNotInUse{}),
       "has no standard meaning"},
      {"[!u-ca=x]",
       fault(FaultKind::kAnnotation, {0, 9}, faults::Annotation{AnnotationFault::kCriticalKey}),
       "is critical ('!')"},
      {"x", fault(FaultKind::kUnknownZone, {}, faults::UnknownZone{true}), "the options' zone"},
      {"tonight at 9am",
       fault(FaultKind::kDayPart, {11, 14},
             faults::DayPartDoubt{DayPart::kNight, DayPartProblem::kOutside}),
       "is not in the night"},
      {"a week from tuesday", fault(FaultKind::kWeekdayIsToday, {0, 19}, faults::WeekdayIsToday{2}),
       "today is a Tuesday"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    const morva_result r = kept(c.fault);
    Fault back;
    ASSERT_TRUE(read_fault_record(r, &back));
    // The same alternative must come back, which the message alone might not reveal.
    EXPECT_EQ(back.values.index(), c.fault.values.index());
    // The direct message is first checked against the part worked out by hand; otherwise two
    // equally wrong texts would pass the comparison that follows.
    const std::string expected = message(c.text, c.fault);
    EXPECT_NE(expected.find(c.message), std::string::npos) << expected;
    EXPECT_EQ(message(c.text, back), expected);
  }
}

// The name is handed back as a pointer, so who owns its characters matters: r has to outlive every
// use of back.
TEST(FaultRecord, AZoneNameIsReadFromTheResultItself) {
  faults::WallTime wall;
  wall.zone_name = "America/Argentina/ComodRivadavia";
  const morva_result r = kept(fault(FaultKind::kRepeatedTime, {0, 5}, wall));
  Fault back;
  ASSERT_TRUE(read_fault_record(r, &back));
  const char* name = back.get<faults::WallTime>().zone_name;
  ASSERT_NE(name, nullptr);
  EXPECT_STREQ(name, wall.zone_name);
  // Inside the caller's result, not the library's memory.
  const auto* begin = reinterpret_cast<const char*>(r.detail);
  EXPECT_TRUE(name >= begin && name < begin + sizeof r.detail);

  // A name longer than the record keeps is kept as none; the message names "the zone".
  const std::string long_name(60, 'Z');
  // long_name must stay alive until kept() has run, as the fault holds only its pointer. Its 60
  // characters are more than the record keeps.
  wall.zone_name = long_name.c_str();
  const morva_result cut = kept(fault(FaultKind::kRepeatedTime, {0, 5}, wall));
  ASSERT_TRUE(read_fault_record(cut, &back));
  // back still held the first name before this read, so null also shows that the old value was
  // replaced.
  EXPECT_EQ(back.get<faults::WallTime>().zone_name, nullptr);
  EXPECT_NE(message("10:00", back).find("occurs twice (the clock is set back over it) in the zone"),
            std::string::npos);
}

// Each record is written without complaint by kept(); the refusal comes on reading, and the public
// message function then falls back to a general sentence.
TEST(FaultRecord, ValuesThatAreNotTheKindsAreNotTaken) {
  faults::Syntax no_expectation;
  no_expectation.token = TOK_WORD;
  faults::Syntax foreign_expectation;
  // Static, so the pointer stored in the fault stays valid throughout, yet its address matches no
  // entry of the library's table.
  static constexpr Expectation kNotInTheTable{0,      ExpectForm::kItemStart, nullptr, "", false,
                                              nullptr};
  foreign_expectation.expected = &kNotInTheTable;
  struct Case {
    const char* what;
    Fault fault;
  };
  const Case kCases[] = {
      {"a syntax fault with no values", fault(FaultKind::kSyntax, {0, 1}, {})},
      {"a syntax fault with no expectation", fault(FaultKind::kSyntax, {0, 1}, no_expectation)},
      {"an expectation outside the table", fault(FaultKind::kSyntax, {0, 1}, foreign_expectation)},
      {"a week date's values under a day of the year",
       fault(FaultKind::kYearDay, {0, 1}, faults::WeekDate{2020, 54, 1, 53})},
      {"values for a kind that has none", fault(FaultKind::kBadByte, {0, 1}, faults::TooMany{3})},
  };
  for (const Case& c : kCases) {
    const morva_result r = kept(c.fault);
    Fault back;
    EXPECT_FALSE(read_fault_record(r, &back)) << c.what;
    char buf[256];
    // The same record through the exported call: it must still produce a complete message from a
    // result whose details are refused.
    morva_error_message(buf, sizeof buf, "x", &r);
    EXPECT_STREQ(buf, "no such date or time (the result holds no details of this fault)") << c.what;
  }
}

}  // namespace
}  // namespace morva::detail
