// SPDX-License-Identifier: MIT
// The pieces of text of the explaining report and of the messages of faults.
#include "explain/report_text.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>

#include "civil/bit_count.h"
#include "grammar/parse_events.h"
#include "text/tokens.h"

namespace morva::detail {

namespace {

// Puts parse data into words: names, instants, offsets, quoted spans, token descriptions and lists
// of expected tokens. The add_ functions, quote and describe_token_line append to a LineWriter
// whose line the caller has begun and will end, so they can be chained within one line. The two
// append_ functions at the end work a level higher and copy finished lines into the CutWriter of
// the report. Numbers outside a name table give "?" rather than an index past its end.
constexpr const char* kMonthNames[12] = {"January",   "February", "March",    "April",
                                         "May",       "June",     "July",     "August",
                                         "September", "October",  "November", "December"};
constexpr const char* kWeekdayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                          "Thursday", "Friday", "Saturday"};

}  // namespace

// Months count from 1, so 2 gives February, and 0 or 13 gives "?"; weekdays below count from 0,
// Sunday.
const char* month_name(int64_t m) { return m >= 1 && m <= 12 ? kMonthNames[m - 1] : "?"; }
const char* weekday_name(int64_t w) { return w >= 0 && w <= 6 ? kWeekdayNames[w] : "?"; }

const char* item_kind_name(ItemKind k) {
  switch (k) {
    case ItemKind::kClock:
      return "clock time";
    case ItemKind::kDate:
      return "date";
    case ItemKind::kDateClock:
      return "date and clock time";
    case ItemKind::kZone:
      return "zone";
    case ItemKind::kWeekday:
      return "weekday";
    case ItemKind::kRelative:
      return "relative item";
    case ItemKind::kYear:
      return "year";
    case ItemKind::kEpoch:
      return "epoch time";
    case ItemKind::kDayWord:
      return "day word";
    case ItemKind::kPhrase:
      return "calendar phrase";
    case ItemKind::kFiller:
      return "filler";
  }
  // Reached only by a value that is none of the enumerators; the switch has no default, which lets
  // a compiler point out a kind that was added without a name.
  return "item";
}

// The count of seconds is added even when the conversion fails, so the instant is never lost from
// the message. The year is widened before 1900 is added, since tm_year near the top of int would
// overflow.
void add_instant(LineWriter& w, int64_t t, const LocalTime& local) {
  if (w.full()) return;
  std::tm tm{};
  // Written out rather than by strftime, whose %Z of an empty name calls tzset, which opens what
  // TZ names (a FIFO there would block it for ever).
  if (!local.to_local(t, &tm))
    w.add("(no local time)");
  else
    w.add("%lld-%02d-%02d %02d:%02d:%02d %s", static_cast<long long>(tm.tm_year) + 1900,
          tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
          tm.tm_zone != nullptr ? tm.tm_zone : "");
  w.add(" (%lld)", static_cast<long long>(t));
}

// Adds nothing when the year does not fit a tm or the text does not fit the buffer. strftime can
// be used here because UTC is spelled out in the format and no %Z is involved.
void add_utc(LineWriter& w, int64_t t) {
  if (w.full()) return;
  std::tm tm{};
  char when[64];
  const std::time_t tt = static_cast<std::time_t>(t);
  if (gmtime_r(&tt, &tm) != nullptr &&
      std::strftime(when, sizeof when, " (%Y-%m-%d %H:%M:%S UTC)", &tm) != 0)
    w.add("%s", when);
}

void add_offset(LineWriter& w, int64_t minutes_west) {
  const int64_t east = -minutes_west;
  // The sign is taken off before the split, because % of a negative number is negative. 210
  // minutes west is -210 east, split as 3 and 30, and prints as UTC-03:30.
  const int64_t a = east < 0 ? -east : east;
  w.add("UTC%c%02lld:%02lld", east < 0 ? '-' : '+', static_cast<long long>(a / 60),
        static_cast<long long>(a % 60));
}

// Any meridian other than 24-hour and pm is written as am. The hour is padded only in the 24-hour
// form: 3, 5, 0 with pm gives "3:05:00 pm".
void add_clock(LineWriter& w, int32_t hour, int32_t minutes, int32_t seconds, int32_t meridian) {
  if (meridian == MERIDIAN_24H)
    w.add("%02d:%02d:%02d", hour, minutes, seconds);
  else
    w.add("%d:%02d:%02d %s", hour, minutes, seconds, meridian == MERIDIAN_PM ? "pm" : "am");
}

// The span is half open: end is one past the last byte and must not lie before begin.
void quote(LineWriter& w, const char* text, Span s) {
  w.add("'");
  w.add_text(text + s.begin, s.end - s.begin);
  w.add("'");
}

void describe_token_line(LineWriter& w, const char* text, const TokenEvent& t) {
  w.add("  column %zu: ", column(t.span));
  // The first switch takes the tokens that are not quoted and returns; all others fall through to
  // the quoted text and the second switch.
  switch (t.token) {
    case TOK_END:
      w.add(t.in_comment ? "end of text, inside the comment opened here, which is never closed"
                         : "end of text");
      return;
    case TOK_HIGH_BYTE:
      // Without the cast a signed char would widen to a negative int, and 0xC3 would print as
      // 0xFFFFFFC3.
      w.add("byte 0x%02X, which ends the expression",
            static_cast<unsigned char>(text[t.span.begin]));
      return;
    default:
      break;
  }
  quote(w, text, t.span);
  w.add(" ");
  switch (t.token) {
    case TOK_NUMBER_OVERFLOW:
      w.add("number too large (numbers go up to 2147483646)");
      break;
    case TOK_NUMBER:
      if (t.from_word)
        w.add("ordinal word, the number %d", t.value);
      else
        w.add("number %d", t.value);
      break;
    case TOK_SIGNED_NUMBER:
      w.add("signed number %+d", t.value);
      break;
    case TOK_WORD:
      w.add("unknown word");
      break;
    case TOK_MERIDIAN:
      w.add("meridian %s", t.value == MERIDIAN_PM ? "pm" : "am");
      break;
    // Units are multiples of a base unit: a value of 60 reads "relative unit of 60 minutes".
    case TOK_MINUTE_UNIT:
      w.add("relative unit of %d minute%s", t.value, t.value == 1 ? "" : "s");
      break;
    case TOK_MONTH_UNIT:
      w.add("relative unit of %d month%s", t.value, t.value == 1 ? "" : "s");
      break;
    case TOK_SECOND_UNIT:
      w.add("relative unit of 1 second");
      break;
    case TOK_MONTH_NAME:
      w.add("month name, %s", month_name(t.value));
      break;
    case TOK_WEEKDAY:
      w.add("weekday name, %s", weekday_name(t.value));
      break;
    case TOK_ZONE:
    case TOK_DST_ZONE:
      w.add("zone name, ");
      // The value of a zone token is in minutes west, as add_offset expects: 300 gives UTC-05:00.
      add_offset(w, t.value);
      w.add(t.token == TOK_DST_ZONE ? ", daylight time" : ", standard time");
      break;
    case TOK_AGO:
      w.add("the word 'ago'");
      break;
    case TOK_DST:
      w.add("the word 'dst'");
      break;
    // Punctuation tokens are their own character codes and share this switch with the named
    // constants.
    case ':':
    case ',':
    case '.':
    case '/':
    case '@':
      w.add("punctuation");
      break;
    case TOK_MODERN_WORD:
      w.add("word");
      break;
    case TOK_T:
      w.add("the separator between a date and a clock time");
      break;
    case TOK_ZONE_NAME:
      w.add("zone name of the zone database");
      break;
    default:
      w.add("character that no rule takes");
      break;
  }
}

namespace {

// What the report says of the token classes that a failing rule would have taken.
constexpr struct {
  // Every bit that can be set needs a row: append_expected counts bits but prints rows, so a bit
  // without one would leave the list ending in a separator.
  uint32_t bit;
  const char* name;
} kExpectedNames[] = {
    {kExpectNumber, "a number"},
    {kExpectSignedNumber, "a signed number"},
    {kExpectColon, "':'"},
    {kExpectSlash, "'/'"},
    {kExpectComma, "','"},
    {kExpectDot, "'.'"},
    {kExpectMeridian, "am or pm"},
    {kExpectUnit, "a unit such as 'days'"},
    {kExpectMonthName, "a month name"},
    {kExpectWeekday, "a weekday name"},
    {kExpectZone, "a zone name"},
    {kExpectDaylightZone, "a daylight-time zone name"},
    {kExpectDst, "'dst'"},
    {kExpectAgo, "'ago'"},
    {kExpectEnd, "the end of the text"},
};

}  // namespace

void append_tokens_and_items(CutWriter& out, const LineWriter& tokens, const LineWriter& items) {
  const auto section = [&](const char* title, const LineWriter& w) {
    out.append(title);
    out.append(w.data(), w.size());
    // Lines that did not fit are counted, so a shortened list cannot pass for a complete one.
    if (w.dropped() > 0) {
      char more[64];
      std::snprintf(more, sizeof more, "  (%zu more not shown)\n", w.dropped());
      out.append(more);
    }
  };
  section("tokens:\n", tokens);
  // Both tests are needed: an empty buffer with dropped lines means there were items, but none was
  // kept.
  if (items.size() == 0 && items.dropped() == 0)
    out.append("items: none\n");
  else
    section("items:\n", items);
}

void append_expected(CutWriter& out, uint32_t token_classes) {
  char buf[512];
  LineWriter line(buf, sizeof buf);
  line.begin();
  line.add("expected: ");
  int remaining = bit_count(static_cast<uint32_t>(token_classes));
  for (const auto& e : kExpectedNames) {
    if ((token_classes & e.bit) == 0) continue;
    // The separator depends on how many names are left, this one included. With three bits set,
    // the counts 3, 2, 1 give "a number, ':' or 'ago'".
    line.add("%s%s", e.name, remaining == 1 ? "" : remaining == 2 ? " or " : ", ");
    --remaining;
  }
  line.end();
  out.append(line.data(), line.size());
}

}  // namespace morva::detail
