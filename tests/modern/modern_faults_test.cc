// SPDX-License-Identifier: MIT
// The modern reading's faults through the exported calls: each kind with its column and
// length, the texts of the kinds and the messages with their suggestions, the warnings that
// the strict flag refuses, and the arguments it refuses outright.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>

#include "civil_time.h"
#include "modern_parse.h"
#include "morva-time.h"
#include "scoped_tz.h"

namespace {

// 2026-03-04 15:30:00 UTC, a Wednesday.
constexpr int64_t kNow = 1772638200;

struct FaultCase {
  const char* text;
  int error;
  int column;
  int length;
  const char* message;  // a part of morva_error_message
};

TEST(ModernFaults, EachKindNamesItsColumnAndLength) {
  const FaultCase cases[] = {
      {"tomorow", MORVA_ERROR_UNKNOWN_WORD, 1, 7, "did you mean 'tomorrow'?"},
      {"next fridy", MORVA_ERROR_UNKNOWN_WORD, 6, 5, "did you mean 'friday'?"},
      {"in 3 dayz", MORVA_ERROR_UNKNOWN_WORD, 6, 4, "did you mean 'days'?"},
      {"tonite", MORVA_ERROR_UNKNOWN_WORD, 1, 6, "unknown word 'tonite' at column 1"},
      {"2024-03-10T14:22:01A", MORVA_ERROR_ZONE_LETTER, 20, 1, "one-letter zone 'A'"},
      {"10:30 M", MORVA_ERROR_ZONE_LETTER, 7, 1, "only Z (UTC)"},
      {"10:30 J", MORVA_ERROR_ZONE_LETTER, 7, 1, "one-letter zone 'J'"},
      {"caf\xc3\xa9", MORVA_ERROR_BYTE, 4, 1, "the byte 0xC3 at column 4"},
      {"10:30 \xe2\x80\x94 noon", MORVA_ERROR_BYTE, 7, 1, "0xE2"},
      {"10:30\x01", MORVA_ERROR_BYTE, 6, 1, "control character 0x01"},
      {"10:61", MORVA_ERROR_INVALID_DATE, 1, 5, "no minute 61"},
      {"25:00", MORVA_ERROR_INVALID_DATE, 1, 5, "no hour 25"},
      {"24:01", MORVA_ERROR_INVALID_DATE, 1, 5, "no hour 24"},
      {"13pm", MORVA_ERROR_INVALID_DATE, 1, 4, "no hour 13 with pm"},
      {"2024-02-30", MORVA_ERROR_INVALID_DATE, 1, 10, "no February 30 in 2024"},
      // A numeric month that is none, with a phrase of days of a month (found by fuzzing).
      {"14/111/20 first monday of next month", MORVA_ERROR_INVALID_DATE, 1, 9, "no month 14"},
      {"2024-13-01", MORVA_ERROR_INVALID_DATE, 1, 10, "no month 13"},
      {"feb 29 2027", MORVA_ERROR_INVALID_DATE, 1, 11, "no February 29 in 2027"},
      {"2023-366", MORVA_ERROR_INVALID_DATE, 1, 8, "no day 366 in 2023, which has 365 days"},
      {"2021-W53-1", MORVA_ERROR_INVALID_DATE, 1, 10, "no week 53 in 2021, which has 52 weeks"},
      {"2024-W10-8", MORVA_ERROR_INVALID_DATE, 1, 10, "no day 8 in a week"},
      // A date beside an epoch time, which a calendar shift reads, is checked as any date is.
      {"@0 2024-02-30 +1 day", MORVA_ERROR_INVALID_DATE, 4, 10, "no February 30 in 2024"},
      {"@0 2024-13-01 +1 day", MORVA_ERROR_INVALID_DATE, 4, 10, "no month 13"},
      {"@0 2023-366 +1 day", MORVA_ERROR_INVALID_DATE, 4, 8,
       "no day 366 in 2023, which has 365 days"},
      {"@0 2020-W54 +1 day", MORVA_ERROR_INVALID_DATE, 4, 8,
       "no week 54 in 2020, which has 53 weeks"},
      // A day or a week that its year does not have lies in no month for a phrase to count in:
      // it is refused as the date alone is, not as a month 0.
      {"2023-366 first monday of next month", MORVA_ERROR_INVALID_DATE, 1, 8,
       "no day 366 in 2023, which has 365 days"},
      {"2023-366 last day of the month", MORVA_ERROR_INVALID_DATE, 1, 8,
       "no day 366 in 2023, which has 365 days"},
      {"2020-W54-1 first monday of next month", MORVA_ERROR_INVALID_DATE, 1, 10,
       "no week 54 in 2020, which has 53 weeks"},
      {"@0 10000-01-01 +1 day", MORVA_ERROR_RANGE, 4, 11,
       "10000-01-01 lies outside the years 0001..9999"},
      {"10:30 10:31", MORVA_ERROR_REPEATED_ITEM, 1, 5, "two clock times"},
      {"EST PST", MORVA_ERROR_REPEATED_ITEM, 1, 3, "two zones"},
      {"friday monday", MORVA_ERROR_REPEATED_ITEM, 1, 6, "two weekdays"},
      {"2024-03-10 2024-03-11", MORVA_ERROR_REPEATED_ITEM, 1, 10, "two dates"},
      {"tomorrow tomorrow", MORVA_ERROR_REPEATED_ITEM, 1, 8, "two dates"},
      {"tomorrow 2024-03-10", MORVA_ERROR_REPEATED_ITEM, 1, 8, "two dates"},
      {"31st of next month", MORVA_ERROR_INVALID_DATE, 1, 18,
       "no April 31 in 2026 (the calendar phrase"},
      {"fifth monday of february 2026", MORVA_ERROR_INVALID_DATE, 1, 29, "no February 30"},
      // An ordinal whose day does not fit 32 bits names the largest day (found by fuzzing).
      {"2147483646th monday of february 2026", MORVA_ERROR_INVALID_DATE, 1, 36,
       "no February 2147483647 in 2026"},
      {"306783378th monday of february 2026", MORVA_ERROR_INVALID_DATE, 1, 35,
       "no February 2147483641 in 2026"},
      {"10:30 Mars/Olympus", MORVA_ERROR_UNKNOWN_ZONE, 7, 12, "no zone named 'Mars/Olympus'"},
      {"10:30 Europe/Pariss", MORVA_ERROR_UNKNOWN_ZONE, 7, 13, "Europe/Pariss"},
      {"10:30:01.1234567890", MORVA_ERROR_NUMBER, 10, 10, "more than 9 digits"},
      // Counts have 64 bits; beyond 15 digits no count can move a date of the range.
      {"9999999999999999 seconds", MORVA_ERROR_NUMBER, 1, 16,
       "'9999999999999999' (a count before a unit has at most 15 digits)"},
      // A number that is no count keeps the scanner's limit, and says so.
      {"12345678901", MORVA_ERROR_NUMBER, 1, 11, "'12345678901' (numbers go up to 2147483646)"},
      {"0000-12-31", MORVA_ERROR_RANGE, 1, 10, "0000-12-31 lies outside the years 0001..9999"},
      {"9999-12-31 1 day", MORVA_ERROR_RANGE, 12, 5, "the relative item '1 day' at column 12"},
      // Now is 2026-03-04: the shift keeps the day.
      {"99999 years", MORVA_ERROR_RANGE, 1, 11, "102025-03-04 lies outside the years"},
      {"@253402300800", MORVA_ERROR_RANGE, 1, 13, "10000-01-01 lies outside"},
      {"next", MORVA_ERROR_SYNTAX, 5, 0, "'next', 'last' and 'this' must be followed"},
      {"10am pm", MORVA_ERROR_SYNTAX, 6, 2, "am or pm must follow a clock time"},
      {"5 m", MORVA_ERROR_SYNTAX, 3, 1, "'m' is minutes only right after a number"},
      {"10:30 +25", MORVA_ERROR_SYNTAX, 7, 3, "an offset is written +05:30"},
      {"10:30 +05:61", MORVA_ERROR_SYNTAX, 7, 6, "an offset is written"},
      {"10:30 (EST", MORVA_ERROR_SYNTAX, 7, 1, "the comment at column 7 is never closed"},
      {"2024", MORVA_ERROR_SYNTAX, 1, 4, "neither a date, a clock time nor a count"},
      {"at", MORVA_ERROR_SYNTAX, 3, 0, "holds no date, time or phrase"},
      {"tomorrow at", MORVA_ERROR_SYNTAX, 12, 0, "'at' and 'on' must be followed by a time"},
      {"", MORVA_ERROR_SYNTAX, 0, 0, "holds no date, time or phrase"},
      {"   ", MORVA_ERROR_SYNTAX, 4, 0, "holds no date, time or phrase"},
      {"(a comment alone)", MORVA_ERROR_SYNTAX, 18, 0, "holds no date, time or phrase"},
      {"1.5 days", MORVA_ERROR_SYNTAX, 5, 4, "hours, minutes or seconds"},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.text);
    const ModernRun r = modern_parse(c.text, "UTC", kNow);
    ASSERT_EQ(r.status, -1);
    EXPECT_EQ(r.result.error, c.error) << r.message;
    EXPECT_EQ(r.result.error_column, c.column) << r.message;
    EXPECT_EQ(r.result.error_length, c.length) << r.message;
    EXPECT_NE(r.message.find(c.message), std::string::npos) << r.message;
    EXPECT_STRNE(morva_error_text(r.result.error), "");
  }
}

TEST(ModernFaults, TheWholeMessageOfAnUnknownWord) {
  const ModernRun r = modern_parse("tomorow", "UTC", kNow);
  EXPECT_EQ(r.message, "unknown word 'tomorow' at column 1; did you mean 'tomorrow'?");
  // No suggestion when no known word is one edit away.
  const ModernRun far = modern_parse("xyzzy", "UTC", kNow);
  EXPECT_EQ(far.message, "unknown word 'xyzzy' at column 1");
}

TEST(ModernFaults, MessagesAreCutAsSnprintfCutsThem) {
  morva_result r;
  ASSERT_EQ(morva_parse("tomorow", nullptr, &r), -1);
  const std::string whole = "unknown word 'tomorow' at column 1; did you mean 'tomorrow'?";
  char small[8];
  EXPECT_EQ(morva_error_message(small, sizeof small, "tomorow", &r), whole.size());
  EXPECT_STREQ(small, whole.substr(0, 7).c_str());
  EXPECT_EQ(morva_error_message(nullptr, 0, "tomorow", &r), whole.size());
}

// A message asked for with a text shorter than the one parsed quotes nothing past the short
// text's end: the bytes after its NUL stay unread, and an exact-size copy on the heap shows an
// overread to the sanitizer build.
TEST(ModernFaults, AMessageReadsNoFurtherThanItsText) {
  const char* const parsed[] = {
      "1234567890 tomorow",           // an unknown word past the short text
      "10:30 10:31 10:32",            // two spans, both past it
      "10:30 (EST",                   // a comment never closed
      "2024-03-10 12:00 \x01",        // a byte outside the language
      "2024-03-10 Mars/Olympus",      // an unknown zone
      "10:30 +05:61 next next next",  // a syntax fault with the item before it
  };
  for (const char* text : parsed) {
    SCOPED_TRACE(text);
    morva_result r;
    ASSERT_EQ(morva_parse(text, nullptr, &r), -1);
    for (const char* shorter : {"", "now", "10"}) {
      std::string storage = shorter;
      storage += '\0';
      storage += text;
      char buf[512];
      morva_error_message(buf, sizeof buf, storage.c_str(), &r);
      const std::string message = buf;
      for (const char* part : {"tomorow", "10:31", "10:32", "EST", "Mars", "+05:61", "next"})
        EXPECT_EQ(message.find(part), std::string::npos) << shorter << ": " << message;
      const std::size_t n = std::strlen(shorter) + 1;
      const auto exact = std::make_unique<char[]>(n);
      std::memcpy(exact.get(), shorter, n);
      morva_error_message(buf, sizeof buf, exact.get(), &r);
    }
  }
}

// The explaining parse answers as morva_parse does for every argument it cannot read.
TEST(ModernExplain, RefusesWhatTheParseRefuses) {
  morva_options bad;
  morva_options_init(&bad);
  bad.size = 36;
  for (const char* text : {static_cast<const char*>(nullptr), "now"}) {
    for (const morva_options* options :
         {static_cast<const morva_options*>(nullptr), static_cast<const morva_options*>(&bad)}) {
      for (const bool with_result : {false, true}) {
        SCOPED_TRACE(::testing::Message()
                     << (text != nullptr) << (options != nullptr) << with_result);
        morva_result plain{};
        morva_result explained{};
        const int want = morva_parse(text, options, with_result ? &plain : nullptr);
        char report[32];
        EXPECT_EQ(morva_parse_explain(report, sizeof report, text, options,
                                      with_result ? &explained : nullptr),
                  want);
        EXPECT_EQ(explained.error, plain.error);
        if (want != 0) {
          EXPECT_EQ(std::string(report).rfind("error: ", 0), 0u) << report;
        }
      }
    }
  }
  EXPECT_EQ(morva_parse("now", nullptr, nullptr), -1);
  char report[32];
  EXPECT_EQ(morva_parse_explain(report, sizeof report, "now", nullptr, nullptr), -1);
}

// Every size from none to past a larger record: a size that ends on a whole field reads the
// fields it holds (a record without the zone reads in the process's zone, pinned to UTC here),
// one that ends inside a field is refused before any of it is read.
TEST(ModernFaults, OptionsOfEverySize) {
  const ScopedTz tz("UTC0");
  // The field ends of the record, by hand: flags, dst, has_now, now_seconds, now_nanoseconds,
  // reserved, zone; and later records of 48 and 56 bytes whose new fields are zero.
  constexpr uint32_t kEnds[] = {8, 12, 16, 24, 28, 32, 40, 48, 56};
  ASSERT_EQ(sizeof(morva_options), 40u);
  struct {
    morva_options known;
    unsigned char later[16];
  } record{};
  for (uint32_t size = 0; size <= sizeof(morva_options) + 16; ++size) {
    SCOPED_TRACE(size);
    morva_options_init(&record.known);
    record.known.has_now = 1;
    record.known.now_seconds = kNow;
    record.known.zone = morva_zone_get("Asia/Kolkata");
    record.known.size = size;
    morva_result r;
    const int status = morva_parse("2024-03-10 12:00", &record.known, &r);
    if (std::find(std::begin(kEnds), std::end(kEnds), size) == std::end(kEnds)) {
      EXPECT_EQ(status, -1);
      EXPECT_EQ(r.error, MORVA_ERROR_ARGUMENT);
      continue;
    }
    ASSERT_EQ(status, 0);
    EXPECT_EQ(r.seconds, size >= 40 ? at_offset(2024, 3, 10, 12, 0, 0, 330) : utc(2024, 3, 10, 12));
  }
}

TEST(ModernFaults, EveryKindHasAText) {
  for (int e = MORVA_ERROR_SYNTAX; e <= MORVA_ERROR_ARGUMENT; ++e) {
    SCOPED_TRACE(e);
    EXPECT_GT(std::strlen(morva_error_text(e)), 5u);
  }
  EXPECT_STREQ(morva_error_text(MORVA_OK), "no error");
  EXPECT_STREQ(morva_error_text(999), "");
}

TEST(ModernFaults, BadArgumentsAreRefused) {
  morva_result r;
  EXPECT_EQ(morva_parse(nullptr, nullptr, &r), -1);
  EXPECT_EQ(r.error, MORVA_ERROR_ARGUMENT);
  EXPECT_EQ(morva_parse("now", nullptr, nullptr), -1);
  morva_options o;
  morva_options_init(&o);
  o.size = 2;  // too small to hold even its own size
  EXPECT_EQ(morva_parse("now", &o, &r), -1);
  EXPECT_EQ(r.error, MORVA_ERROR_ARGUMENT);
  morva_options_init(&o);
  o.dst = 7;
  EXPECT_EQ(morva_parse("now", &o, &r), -1);
  EXPECT_EQ(r.error, MORVA_ERROR_ARGUMENT);
  morva_options_init(&o);
  o.has_now = 1;
  o.now_nanoseconds = 1000000000;
  EXPECT_EQ(morva_parse("now", &o, &r), -1);
  EXPECT_EQ(r.error, MORVA_ERROR_ARGUMENT);
  // An older caller's smaller record: the fields it lacks take their defaults.
  morva_options_init(&o);
  o.has_now = 1;
  o.now_seconds = kNow;
  o.size = static_cast<uint32_t>(offsetof(morva_options, reserved));
  ASSERT_EQ(morva_parse("now", &o, &r), 0);
  EXPECT_EQ(r.seconds, kNow);
  // A later caller's larger record: read as far as this library knows it when the rest is
  // zero, refused when the rest sets a field this library cannot read; a size no record has
  // is refused without reading it.
  struct Later {
    morva_options known;
    uint32_t newer_field;
  } later{};
  morva_options_init(&later.known);
  later.known.has_now = 1;
  later.known.now_seconds = kNow;
  later.known.size = sizeof later;
  ASSERT_EQ(morva_parse("now", &later.known, &r), 0);
  EXPECT_EQ(r.seconds, kNow);
  later.newer_field = 1;
  EXPECT_EQ(morva_parse("now", &later.known, &r), -1);
  EXPECT_EQ(r.error, MORVA_ERROR_ARGUMENT);
  morva_options_init(&o);
  o.size = 0x7fffffff;
  EXPECT_EQ(morva_parse("now", &o, &r), -1);
  EXPECT_EQ(r.error, MORVA_ERROR_ARGUMENT);
}

TEST(ModernZones, NamesThatNameNoZoneFailCleanly) {
  EXPECT_EQ(morva_zone_get("Mars/Olympus"), nullptr);
  EXPECT_EQ(morva_zone_get("../etc/passwd"), nullptr);
  EXPECT_EQ(morva_zone_get(""), nullptr);
  EXPECT_EQ(morva_zone_get(nullptr), nullptr);
  EXPECT_EQ(morva_zone_get("+25:00"), nullptr);
  ASSERT_NE(morva_zone_get("+05:30"), nullptr);
  EXPECT_EQ(morva_zone_get("America/New_York"), morva_zone_get("America/New_York"));
  EXPECT_STREQ(morva_zone_name(morva_zone_get("Asia/Kolkata")), "Asia/Kolkata");
  // A fixed offset reads wall times at that offset.
  morva_options o;
  morva_options_init(&o);
  o.zone = morva_zone_get("-0800");
  morva_result r;
  ASSERT_EQ(morva_parse("2024-03-10 12:00", &o, &r), 0);
  EXPECT_EQ(r.seconds, utc(2024, 3, 10, 20));
  EXPECT_EQ(r.utc_offset, -8 * 3600);
}

// ---- Warnings and the strict flag -----------------------------------------------------------

struct WarnCase {
  const char* zone;
  const char* text;
  int64_t seconds;  // the instant read when not strict
  bool warns;
  int column;  // of the strict refusal
};

TEST(ModernWarnings, AmbiguousReadingsWarnAndStrictRefusesThem) {
  const WarnCase cases[] = {
      // IST alone: India's +05:30, with a warning; in Kolkata or Dublin the zone settles it.
      {"UTC", "2026-03-04 17:00 IST", at_offset(2026, 3, 4, 17, 0, 0, 330), true, 18},
      {"Asia/Kolkata", "2026-03-04 17:00 IST", at_offset(2026, 3, 4, 17, 0, 0, 330), false, 0},
      {"Europe/Dublin", "2026-07-01 17:00 IST", at_offset(2026, 7, 1, 17, 0, 0, 60), false, 0},
      // Dublin in winter: IST is still the zone's own +01:00, read from its rules.
      {"Europe/Dublin", "2026-03-04 17:00 IST", at_offset(2026, 3, 4, 17, 0, 0, 60), false, 0},
      // CST: North America's -06:00 unless the zone says otherwise; Chicago uses it.
      {"UTC", "2026-03-04 10:30 CST", at_offset(2026, 3, 4, 10, 30, 0, -360), true, 18},
      {"America/Chicago", "2026-03-04 10:30 CST", at_offset(2026, 3, 4, 10, 30, 0, -360), false, 0},
      {"Asia/Shanghai", "2026-03-04 10:30 CST", at_offset(2026, 3, 4, 10, 30, 0, 480), false, 0},
      {"UTC", "2026-07-01 10:30 BST", at_offset(2026, 7, 1, 10, 30, 0, 60), true, 18},
      {"Europe/London", "2026-07-01 10:30 BST", at_offset(2026, 7, 1, 10, 30, 0, 60), false, 0},
      // Slash dates with both numbers 12 or less.
      {"UTC", "10/11/12", utc(2012, 10, 11), true, 1},
      {"UTC", "11/11/12", utc(2012, 11, 11), false, 0},
      {"UTC", "10/13/12", utc(2012, 10, 13), false, 0},
      // A weekday that disagrees with the date: the date wins. 2024-03-10 is a Sunday.
      {"UTC", "Mon, 10 Mar 2024 14:22:01 +0000", utc(2024, 3, 10, 14, 22, 1), true, 1},
      {"UTC", "tuesday 2024-03-10", utc(2024, 3, 10), true, 1},
      {"UTC", "Sun, 10 Mar 2024 14:22:01 +0000", utc(2024, 3, 10, 14, 22, 1), false, 0},
      // Unambiguous abbreviations.
      {"UTC", "2026-03-04 10:30 EST", at_offset(2026, 3, 4, 10, 30, 0, -300), false, 0},
  };
  for (const WarnCase& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " in " + c.zone);
    const ModernRun loose = modern_parse(c.text, c.zone, kNow);
    ASSERT_EQ(loose.status, 0) << loose.message;
    EXPECT_EQ(loose.result.seconds, c.seconds);
    EXPECT_EQ(loose.result.warnings != 0, c.warns);
    const ModernRun strict = modern_parse(c.text, c.zone, kNow, MORVA_PARSE_STRICT);
    if (c.warns) {
      ASSERT_EQ(strict.status, -1);
      EXPECT_EQ(strict.result.error, MORVA_ERROR_AMBIGUOUS);
      EXPECT_EQ(strict.result.error_column, c.column) << strict.message;
      EXPECT_NE(strict.message.find("strict"), std::string::npos);
    } else {
      EXPECT_EQ(strict.status, 0) << strict.message;
      EXPECT_EQ(strict.result.seconds, c.seconds);
    }
  }
}

TEST(ModernWarnings, TheExplainingReportNamesTheWarning) {
  const morva_options o = pinned_options("UTC", kNow);
  char report[4096];
  morva_result r;
  ASSERT_EQ(morva_parse_explain(report, sizeof report, "5pm IST", &o, &r), 0);
  const std::string text = report;
  EXPECT_EQ(text.rfind("ok: ", 0), 0u) << text;
  EXPECT_NE(text.find("IST"), std::string::npos) << text;
  morva_result plain;
  ASSERT_EQ(morva_parse("5pm IST", &o, &plain), 0);
  EXPECT_EQ(r.seconds, plain.seconds);
  EXPECT_EQ(r.warnings, plain.warnings);
  ASSERT_EQ(morva_parse_explain(report, sizeof report, "tomorow", &o, &r), -1);
  EXPECT_EQ(std::string(report).rfind("error: ", 0), 0u) << report;
}

// A successful parse writes no fault into the result's detail area, so the report of a success
// must not read one from whatever the caller's result held before: here the fault of an
// earlier syntax error, or bytes that name no fault at all.
TEST(ModernExplain, ASuccessReadsNoFaultFromTheResult) {
  const morva_options o = pinned_options("UTC", kNow);
  for (const char* text : {"2024-03-10T14:22:01.1Z", "Europe/Paris 10:30", "tomorrow"}) {
    for (const bool after_fault : {true, false}) {
      morva_result r;
      if (after_fault) {
        ASSERT_EQ(morva_parse("10:30 ) 11", &o, &r), -1);
        ASSERT_EQ(r.error, MORVA_ERROR_SYNTAX);
      } else {
        std::memset(&r, 0xab, sizeof r);
      }
      char report[4096];
      ASSERT_EQ(morva_parse_explain(report, sizeof report, text, &o, &r), 0) << text;
      const std::string got = report;
      EXPECT_EQ(got.rfind("ok: ", 0), 0u) << got;
      EXPECT_EQ(got.find("expected:"), std::string::npos) << got;
    }
  }
}

}  // namespace
