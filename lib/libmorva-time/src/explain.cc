// SPDX-License-Identifier: MIT
// The explaining parse: runs the ordinary parse with a trace attached, collects what the
// scanner, the grammar, the calendar arithmetic and the entry point report through the hooks,
// and writes a report for people: a verdict with the real cause of a failure and its column,
// the tokens, the items, the start value and each shift, and warnings for readings that
// surprise people. Everything lives on the stack; nothing is allocated.
#include "explain.h"

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <limits>

#include "local_time_cache.h"
#include "morva-time.h"
#include "parse_state.h"
#include "report_writer.h"
#include "trace.h"

namespace morva::detail {

// The trace that hooks on this thread report to. It is null except while explain_at runs its
// parse, and the Trace it points at lives on that call's stack. The hooks trace_token to
// trace_shift pass the parser's events through it, and Trace turns them into report lines as they
// arrive.
constinit thread_local Trace* active_trace = nullptr;

namespace {

constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();
// The accepted range of a result: both ends of the 32-bit range are refused.
constexpr int64_t kLastInstant = kInt32Max - 1;

constexpr const char* kMonthNames[12] = {"January",   "February", "March",    "April",
                                         "May",       "June",     "July",     "August",
                                         "September", "October",  "November", "December"};
constexpr const char* kWeekdayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                          "Thursday", "Friday", "Saturday"};

// Both name functions take values straight from fields that may not have been checked yet, so a
// number outside the table gives "?" instead of an index past its end: month 13 prints "?".
const char* month_name(int64_t m) { return m >= 1 && m <= 12 ? kMonthNames[m - 1] : "?"; }
const char* weekday_name(int64_t w) { return w >= 0 && w <= 6 ? kWeekdayNames[w] : "?"; }

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_unit(int token) {
  return token == TOK_MINUTE_UNIT || token == TOK_SECOND_UNIT || token == TOK_MONTH_UNIT;
}

// The full year that the calendar conversion makes of a year field.
int64_t folded_year(int32_t year) {
  // A negative year counts by its size, and it is widened first because -INT32_MIN does not fit 32
  // bits. Then 0..137 count from 1900: 21 gives 1921, -99 gives 1999 and 137 gives 2037, while 138
  // stays 138.
  int64_t y = year < 0 ? -int64_t{year} : int64_t{year};
  if (y <= 137) y += 1900;
  return y;
}

// Hours of a clock time on the 24-hour clock.
int64_t hour_24(int32_t hour, int32_t meridian) {
  // A 24-hour value passes through as it is, even when out of range, so that an error can show it.
  // With a meridian 12 counts as 0 first: 12 am gives 0, 12 pm gives 12 and 3 pm gives 15.
  if (meridian == MERIDIAN_24H) return hour;
  const int64_t h = hour == 12 ? 0 : hour;
  return meridian == MERIDIAN_PM ? h + 12 : h;
}

// 0 = Sunday for a valid civil date.
int civil_weekday(int64_t y, int64_t m, int64_t d) {
  // January and February count as months of the year before, so that a leap day falls at the end
  // of the counted year. For 2021-02-25, y becomes 2020 and the sum 2020 + 505 - 20 + 5 + 3 + 25
  // is 2538, which leaves 4, Thursday. The month must be 1..12, as it indexes the table, and y
  // must be positive, or the remainder could be negative.
  static constexpr int kShift[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  if (m < 3) --y;
  return static_cast<int>((y + y / 4 - y / 100 + y / 400 + kShift[m - 1] + d) % 7);
}

// Local time, zone abbreviation and epoch seconds of an instant.
void add_instant(LineWriter& w, int64_t t) {
  // When the conversion or strftime fails, a note takes the place of the date, and the epoch
  // seconds are still written, so the reader sees which instant was meant.
  std::tm tm{};
  char when[64] = "";
  if (!local_tm(t, &tm) || std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S %Z", &tm) == 0)
    w.add("(no local time)");
  else
    w.add("%s", when);
  w.add(" (%lld)", static_cast<long long>(t));
}

// " (2038-01-19 03:14:07 UTC)"
void add_utc(LineWriter& w, int64_t t) {
  // Purely an addition to a message that already holds the number, so a failed conversion adds
  // nothing. The argument is wide because callers pass sums that have left the 32-bit range.
  std::tm tm{};
  char when[64];
  if (utc_tm(t, &tm) && std::strftime(when, sizeof when, " (%Y-%m-%d %H:%M:%S UTC)", &tm) != 0)
    w.add("%s", when);
}

// An offset in minutes west of UTC, written as people read zones: 300 is UTC-05:00.
void add_offset(LineWriter& w, int64_t minutes_west) {
  // The sign is taken off before the division, so that hours and minutes both come out positive.
  // -330 minutes west is 330 east, which gives 5 and 30 and prints UTC+05:30; zero prints
  // UTC+00:00.
  const int64_t east = -minutes_west;
  const int64_t a = east < 0 ? -east : east;
  w.add("UTC%c%02lld:%02lld", east < 0 ? '-' : '+', static_cast<long long>(a / 60),
        static_cast<long long>(a % 60));
}

// The hour is printed as the field holds it, not moved to the 24-hour clock, so 3 pm reads
// "3:00:00 pm", close to what the text said.
void add_clock(LineWriter& w, int32_t hour, int32_t minutes, int32_t seconds, int32_t meridian) {
  if (meridian == MERIDIAN_24H)
    w.add("%02d:%02d:%02d", hour, minutes, seconds);
  else
    w.add("%d:%02d:%02d %s", hour, minutes, seconds, meridian == MERIDIAN_PM ? "pm" : "am");
}

// One scanned token. A code of 0 is the end of the text, -1 a number that was refused, any other
// negative code a byte that ends the expression, and a code from 1 to 255 a single character. The
// value is 0 for tokens that carry none. start and end point into the caller's text, which must
// outlive the trace.
struct Tok {
  int token;
  int32_t value;
  const char* start;
  const char* end;
};

// A stretch of the text from start up to but not including end. The default one is invalid, which
// stands for "no such item"; check valid() before taking its column or quoting it.
struct Span {
  const char* start = nullptr;
  const char* end = nullptr;
  bool valid() const { return start != nullptr; }
};

// What one item turned out to be, as Trace::item works it out from the counts it changed.
// kDateClock is a single item that gave both a date and a clock time.
enum class ItemKind { kClock, kDate, kDateClock, kZone, kWeekday, kRelative, kYear };

const char* kind_name(ItemKind k) {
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
  }
  return "item";
}

// The first two items of a kind that may occur once, to name both when there are two.
struct Pair {
  // span[1] is filled only once count has reached 2. The count runs on past the stored spans, so
  // that infer_reason can add how many more there were.
  Span span[2];
  int count = 0;
  void add(Span s) {
    if (count < 2) span[count] = s;
    ++count;
  }
};

// What one shift hook reported. done tells a shift that was reported from one that was not, which
// the numbers cannot show, since zeros are possible values.
struct ShiftRecord {
  bool done = false;
  int32_t before = 0;
  int32_t offset = 0;
  int32_t after = 0;
};

}  // namespace

// Collects one parse and writes its report. token() and item() add their lines while the parse
// runs; item() learns what an item did by comparing parse_state with the copy taken when the item
// began. The cause of a failure belongs to whichever hook claims it first, and report(), called
// after the parse, fills in what no hook saw.
class Trace {
 public:
  Trace(const char* text, int64_t now)
      : text_(text),
        now_(now),
        reason_(reason_buf_, sizeof reason_buf_),
        tokens_(tokens_buf_, sizeof tokens_buf_),
        items_(items_buf_, sizeof items_buf_),
        warnings_(warnings_buf_, sizeof warnings_buf_) {}
  // The writers are built over this object's own buffers and active_trace holds its address, so
  // the object has to stay where it was made.
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;

  void token(int token, const int32_t* value, const char* start);
  void item(bool pending);
  void syntax_error();
  void date_fault(DateFault why, const CalendarFields& f);
  void start(int32_t start);
  void shift(Shift kind, int32_t before, int32_t offset, int32_t after);
  void report(int32_t result, char* buf, size_t size);

 private:
  static constexpr size_t kRing = 32;  // far more than the 15 tokens of the longest item

  // i is the running number of a token, not a place in the ring. Only the last kRing tokens are
  // still there: token 32 overwrites token 0, so an index may reach no further back than count_ -
  // 32.
  const Tok& tok(size_t i) const { return ring_[i % kRing]; }
  // Columns are counted in bytes from 1, so p must point into text_.
  size_t column(const char* p) const { return static_cast<size_t>(p - text_) + 1; }
  size_t column(Span s) const { return column(s.start); }

  void quote(LineWriter& w, Span s) const {
    w.add("'");
    w.add_text(s.start, static_cast<size_t>(s.end - s.start));
    w.add("'");
  }
  void quote(LineWriter& w, const Tok& t) const { quote(w, Span{t.start, t.end}); }
  // " (the clock time '10:61' at column 1)"
  void where(LineWriter& w, const char* what, Span s) const {
    // An invalid span adds nothing, which lets callers pass whatever item they have without
    // testing for it first.
    if (!s.valid()) return;
    w.add(" (the %s ", what);
    quote(w, s);
    w.add(" at column %zu)", column(s));
  }
  // Starts the reason of the failure; only the first failure of a parse is its cause.
  bool claim_reason() {
    // A caller that gets true must write the reason straight away, since later claims are refused.
    // The line is left open: report() puts it behind "error: " and ends it there.
    if (have_reason_) return false;
    have_reason_ = true;
    reason_.begin();
    return true;
  }
  void describe_token(const Tok& t);
  void describe_item(ItemKind kind, const ParseState& ps, const ParseState& b, bool bare,
                     size_t first, size_t last);
  void item_warnings(ItemKind kind, Span span, bool bare, size_t first, size_t last,
                     const ParseState& ps, const ParseState& b);
  void unexpected(const Tok& bad, size_t first);
  void infer_reason();
  void final_warnings(int32_t result);
  void steps(LineWriter& w);
  // The item that gave the fields of the start: the date, else the clock time or weekday.
  Span date_or_clock_span() const;
  const char* date_or_clock_label() const;

  // Borrowed from the caller. Each token and span kept here points into it, and columns are
  // distances from it.
  const char* text_;
  int64_t now_;
  Tok ring_[kRing]{};
  size_t count_ = 0;
  size_t next_first_ = 0;  // index of the first token of the next item
  ParseState before_{};    // the state as the current item began

  // A date that comes with a clock time in one item is entered in both clocks_ and dates_. zones_
  // holds only zones that are items of their own, not the offset of a clock time.
  Pair clocks_, dates_, zones_, weekdays_;
  Span year_span_;    // the item that last set the year
  Span months_span_;  // the first item that moved by months
  // last_kind_ and last_span_ mean something only while this is true; the kYear that last_kind_
  // starts with is just a filler.
  bool have_item_ = false;
  ItemKind last_kind_ = ItemKind::kYear;
  Span last_span_;

  bool syntax_error_ = false;
  // Set by the start hook even when the start it reports is a failure, so it says that a start was
  // attempted, not that start_ is usable.
  bool start_seen_ = false;
  int32_t start_ = 0;
  // Indexed by the value of Shift. steps() and the other readers use plain numbers, 0 for seconds,
  // 1 for months and 2 for the weekday, so a new order of that enum must be carried over to them.
  ShiftRecord shifts_[3];

  bool have_reason_ = false;
  char reason_buf_[512];
  LineWriter reason_;
  // The buffers are part of the object, so a Trace takes more than 10 KB of stack. Token and item
  // lines that do not fit are counted by their writer, and report() prints that count.
  char tokens_buf_[4096];
  LineWriter tokens_;
  char items_buf_[4096];
  LineWriter items_;
  char warnings_buf_[2048];
  LineWriter warnings_;
};

void Trace::describe_token(const Tok& t) {
  tokens_.begin();
  tokens_.add("  column %zu: ", column(t.start));
  if (t.token == 0) {
    // An end token that starts at '(' marks a comment that was never closed; the scanner reports
    // it at the parenthesis and not at the NUL.
    if (*t.start == '(')
      tokens_.add("end of text, inside the comment opened here, which is never closed");
    else
      tokens_.add("end of text");
    tokens_.end();
    return;
  }
  if (t.token < 0 && t.token != -1) {
    // The cast keeps a byte above 0x7F from being sign-extended where char is signed: 0xE9 would
    // otherwise print as FFFFFFE9.
    tokens_.add("byte 0x%02X, which ends the expression", static_cast<unsigned char>(*t.start));
    tokens_.end();
    return;
  }
  quote(tokens_, t);
  tokens_.add(" ");
  switch (t.token) {
    case -1:
      tokens_.add("number too large (numbers go up to 2147483646)");
      break;
    case TOK_NUMBER:
      // Ordinal words reach the grammar as ordinary numbers, so the first character is all that
      // tells "next" from "2".
      if (is_letter(*t.start))
        tokens_.add("ordinal word, the number %d", t.value);
      else
        tokens_.add("number %d", t.value);
      break;
    case TOK_SIGNED_NUMBER:
      tokens_.add("signed number %+d", t.value);
      break;
    case TOK_WORD:
      tokens_.add("unknown word");
      break;
    case TOK_MERIDIAN:
      tokens_.add("meridian %s", t.value == MERIDIAN_PM ? "pm" : "am");
      break;
    case TOK_MINUTE_UNIT:
      tokens_.add("relative unit of %d minute%s", t.value, t.value == 1 ? "" : "s");
      break;
    case TOK_MONTH_UNIT:
      tokens_.add("relative unit of %d month%s", t.value, t.value == 1 ? "" : "s");
      break;
    case TOK_SECOND_UNIT:
      tokens_.add("relative unit of 1 second");
      break;
    case TOK_MONTH_NAME:
      tokens_.add("month name, %s", month_name(t.value));
      break;
    case TOK_WEEKDAY:
      tokens_.add("weekday name, %s", weekday_name(t.value));
      break;
    case TOK_ZONE:
    case TOK_DST_ZONE:
      tokens_.add("zone name, ");
      add_offset(tokens_, t.value);
      tokens_.add(t.token == TOK_DST_ZONE ? ", daylight time" : ", standard time");
      break;
    case TOK_AGO:
      tokens_.add("the word 'ago'");
      break;
    case TOK_DST:
      tokens_.add("the word 'dst'");
      break;
    case ':':
    case ',':
    case '.':
    case '/':
      tokens_.add("punctuation");
      break;
    default:
      tokens_.add("character that no rule takes");
      break;
  }
  tokens_.end();
}

void Trace::token(int token, const int32_t* value, const char* start) {
  // The first token comes after the seeding: that is the state before the first item.
  if (count_ == 0) before_ = parse_state;
  // The scanner's read position right after a token is the token's end, which holds only because
  // the hook runs before anything more is scanned.
  Tok t{token, 0, start, parse_state.input};
  // Only these codes are taken to carry a value, so *value is not read for any other. The test is
  // a range and depends on the numeric order of the codes from TOK_AGO to TOK_ZONE, with TOK_WORD
  // in between left out.
  const bool has_value = token >= TOK_AGO && token <= TOK_ZONE && token != TOK_WORD;
  if (has_value) t.value = *value;
  if (token == -1) {
    // A refused number leaves the read position at its first digit: show the whole run.
    const char* p = start;
    if (*p == '-' || *p == '+') ++p;
    while (*p >= '0' && *p <= '9') ++p;
    t.end = p;
  } else if (token < 0 || (token > 0 && token < 256 && t.end == start)) {
    t.end = start + 1;  // a high byte is not consumed, but it is what the report points at
  }
  ring_[count_ % kRing] = t;
  ++count_;
  describe_token(t);

  // The reason is claimed here, as the number is scanned, before the grammar can react to the
  // token. A syntax error reported afterwards then finds the reason taken and does not hide the
  // real cause.
  if (token == -1 && claim_reason()) {
    reason_.add("number too large at column %zu: ", column(start));
    quote(reason_, t);
    reason_.add(" (numbers go up to 2147483646)");
  }
}

void Trace::describe_item(ItemKind kind, const ParseState& ps, const ParseState& b, bool bare,
                          size_t first, size_t last) {
  bool zone_in_clock = false;
  for (size_t i = first; i <= last; ++i)
    if (tok(i).token == TOK_SIGNED_NUMBER || tok(i).token == TOK_ZONE) zone_in_clock = true;

  const auto date = [&] {
    items_.add("%s %d, ", month_name(ps.month), ps.day);
    if (ps.year != b.year)
      items_.add("year %d", ps.year);
    else
      items_.add("the current year");
    items_.add(" (month %d, day %d)", ps.month, ps.day);
  };
  const auto clock = [&] {
    add_clock(items_, ps.hour, ps.minutes, ps.seconds, ps.meridian);
    if (zone_in_clock) {
      items_.add(", zone ");
      add_offset(items_, ps.zone_minutes);
    }
  };

  if (bare) items_.add("bare number, read as a ");
  items_.add("%s: ", kind_name(kind));
  switch (kind) {
    case ItemKind::kClock:
      clock();
      break;
    case ItemKind::kDate:
      date();
      break;
    case ItemKind::kDateClock:
      date();
      items_.add(", ");
      clock();
      break;
    case ItemKind::kZone:
      add_offset(items_, ps.zone_minutes);
      items_.add(ps.dst_mode == DSTMODE_ON ? ", daylight time" : ", standard time");
      break;
    case ItemKind::kWeekday:
      items_.add("%s, ordinal %d", weekday_name(ps.weekday), ps.weekday_ordinal);
      break;
    case ItemKind::kRelative:
      // Once the sum has left the range, the totals no longer say what the item added, so no
      // amounts are printed.
      if (ps.failed && !b.failed) {
        items_.add("the sum leaves the accepted range");
        break;
      }
      // 'ago' turns the whole sums around, so the difference from the earlier state is not the
      // item's own amount. With 3600 seconds before it, "2 hours ago" makes 10800 and then -10800,
      // a difference of -14400.
      if (tok(last).token == TOK_AGO)
        items_.add("'ago' negated the sums");
      else
        items_.add("adds %lld seconds and %lld months",
                   static_cast<long long>(int64_t{ps.rel_seconds} - b.rel_seconds),
                   static_cast<long long>(int64_t{ps.rel_months} - b.rel_months));
      items_.add("; relative sums now %d seconds, %d months", ps.rel_seconds, ps.rel_months);
      break;
    case ItemKind::kYear:
      items_.add("%d", ps.year);
      break;
  }
}

// Runs before item() moves have_item_ and last_kind_ on, so here they still describe the item
// before this one. ps is the state after the item and b the state before it.
void Trace::item_warnings(ItemKind kind, Span span, bool bare, size_t first, size_t last,
                          const ParseState& ps, const ParseState& b) {
  const Tok& head = tok(first);
  if (bare) {
    // A year right after a date ("feb 25 2021") is the reading everyone expects.
    const bool plain_year = kind == ItemKind::kYear && have_item_ && last_kind_ == ItemKind::kDate;
    if (!plain_year) {
      warnings_.begin();
      warnings_.add("warning: the bare number ");
      quote(warnings_, span);
      warnings_.add(" at column %zu was read as ", column(span));
      if (kind == ItemKind::kClock)
        warnings_.add("the clock time %02d:%02d", ps.hour, ps.minutes);
      else if (kind == ItemKind::kDate)
        warnings_.add("the date %d-%02d-%02d (digits yyyymmdd)", ps.year, ps.month, ps.day);
      else
        warnings_.add("the year %d", ps.year);
      warnings_.end();
    }
  } else if (head.token == TOK_NUMBER && is_letter(*head.start) && head.value == 2) {
    // An ordinal word with the value 2 multiplies its unit like any number would, so "next week"
    // moves by two weeks. A written digit 2 starts with no letter and gets no warning.
    warnings_.begin();
    warnings_.add("warning: 'next' at column %zu counts two: ", column(head.start));
    quote(warnings_, span);
    if (kind == ItemKind::kRelative)
      warnings_.add(" moves by two of its unit, not one");
    else if (kind == ItemKind::kWeekday)
      warnings_.add(" is one week after the coming %s", weekday_name(ps.weekday));
    else
      warnings_.add(" reads it as the number 2");
    warnings_.end();
  }

  if (kind == ItemKind::kRelative && tok(last).token == TOK_AGO &&
      (b.rel_seconds != 0 || b.rel_months != 0)) {
    // The warning needs a sum from before this item; without one, 'ago' affects only the item it
    // ends. In "1 day 2 hours ago" the earlier sum is 86400 seconds, and it turns negative along
    // with the two hours.
    warnings_.begin();
    warnings_.add("warning: 'ago' at column %zu negated the relative items before it too: ",
                  column(tok(last).start));
    warnings_.add("the sums of %d seconds and %d months before ", b.rel_seconds, b.rel_months);
    quote(warnings_, span);
    warnings_.add(" changed sign with it");
    warnings_.end();
  }

  if ((kind == ItemKind::kClock || kind == ItemKind::kDateClock) && !ps.failed) {
    // Only a signed number after the clock's ':' is an offset; those before it are a date's.
    bool in_clock = false;
    for (size_t i = first; i <= last; ++i) {
      in_clock = in_clock || tok(i).token == ':';
      if (!in_clock || tok(i).token != TOK_SIGNED_NUMBER) continue;
      warnings_.begin();
      warnings_.add("warning: the signed number ");
      quote(warnings_, tok(i));
      warnings_.add(" at column %zu right after the clock time was read as its zone offset, ",
                    column(tok(i).start));
      add_offset(warnings_, ps.zone_minutes);
      warnings_.end();
      break;
    }
  }

  // "10:30 -2 hours": the -2 went to the clock time, so the unit stands alone.
  if (kind == ItemKind::kRelative && first == last && is_unit(head.token) && have_item_ &&
      (last_kind_ == ItemKind::kClock || last_kind_ == ItemKind::kDateClock) &&
      tok(first - 1).token == TOK_SIGNED_NUMBER) {
    // The test of have_item_ also guarantees that a token precedes this one, so first - 1 cannot
    // wrap around. The pair is warned about because the text looks like "-2 hours" while the unit
    // counts one.
    warnings_.begin();
    warnings_.add("warning: the unit ");
    quote(warnings_, head);
    warnings_.add(" at column %zu counts one on its own: the signed number ", column(span));
    quote(warnings_, tok(first - 1));
    warnings_.add(" before it is the clock time's zone offset, not its count");
    warnings_.end();
  }
}

// Called when the grammar has finished an item. pending says that the parser has already read one
// token beyond it, which belongs to whatever comes next.
void Trace::item(bool pending) {
  const ParseState& ps = parse_state;
  const ParseState& b = before_;
  const size_t first = next_first_;
  // With tokens 2..4 unclaimed (next_first_ 2, count_ 5), a pending token makes the item 2..3 and
  // the next one starts at 4; without one the item is 2..4 and the next starts at 5. An item must
  // hold at least one token, or last would fall before first.
  const size_t last = pending ? count_ - 2 : count_ - 1;
  next_first_ = pending ? count_ - 1 : count_;
  const Span span{tok(first).start, tok(last).end};

  const bool dt = ps.time_items != b.time_items;
  const bool dd = ps.date_items != b.date_items;
  // The order of the tests matters. One item may raise both the date and the clock count, so that
  // pair is looked for first, and a clock time is recognised before a zone. A year on its own
  // raises none of these counts and is what remains.
  const ItemKind kind = dd && dt                                ? ItemKind::kDateClock
                        : dt                                    ? ItemKind::kClock
                        : dd                                    ? ItemKind::kDate
                        : ps.zone_items != b.zone_items         ? ItemKind::kZone
                        : ps.weekday_items != b.weekday_items   ? ItemKind::kWeekday
                        : ps.relative_items != b.relative_items ? ItemKind::kRelative
                                                                : ItemKind::kYear;
  const bool bare = first == last && tok(first).token == TOK_NUMBER;

  if (dt) clocks_.add(span);
  if (dd) dates_.add(span);
  if (kind == ItemKind::kZone) zones_.add(span);
  if (kind == ItemKind::kWeekday) weekdays_.add(span);
  if (ps.year != b.year) year_span_ = span;
  // The first item that moved by months is kept, not the latest, because the month shift is
  // applied once for the whole sum and a failure needs one place to point at.
  if (ps.rel_months != b.rel_months && !months_span_.valid()) months_span_ = span;

  items_.begin();
  items_.add("  column %zu: ", column(span));
  quote(items_, span);
  items_.add(" ");
  describe_item(kind, ps, b, bare, first, last);
  items_.end();
  item_warnings(kind, span, bare, first, last, ps, b);

  // A sum or an offset that leaves the range latches the failure inside the item.
  if (!b.failed && ps.failed && !(pending && tok(count_ - 1).token == -1) && claim_reason()) {
    // The failure is charged to this item only if it was not there before the item began. When the
    // pending token is a refused number, the item is not blamed, since token() has already named
    // that number.
    if (kind == ItemKind::kRelative) {
      bool months = false;
      // Seconds and months are summed separately; a month unit anywhere in the item tells which of
      // the two sums the message should name.
      for (size_t i = first; i <= last; ++i) months = months || tok(i).token == TOK_MONTH_UNIT;
      reason_.add("relative offset too large at column %zu: ", column(span));
      quote(reason_, span);
      reason_.add(" takes the sum of %s past -2147483647..2147483646",
                  months ? "months" : "seconds");
    } else if (kind == ItemKind::kClock || kind == ItemKind::kDateClock) {
      reason_.add("zone offset too large at column %zu: ", column(span));
      quote(reason_, span);
    } else {
      reason_.add("value out of range at column %zu: ", column(span));
      quote(reason_, span);
    }
  }

  // These change only after the lines and warnings above are written, because item_warnings needs
  // them to describe the previous item. The copy in before_ is what the next item will be compared
  // with.
  have_item_ = true;
  last_kind_ = kind;
  last_span_ = span;
  before_ = ps;
}

// A token that fits no rule: either it cannot begin an item, or it breaks off the item
// begun before it.
void Trace::unexpected(const Tok& bad, size_t first) {
  // bad is the last token read, number count_ - 1, and first is where the unfinished item starts.
  // When the two are equal no token of an item came before bad, so the question is why bad cannot
  // begin one.
  const bool starts_item = first == count_ - 1;
  const size_t col = column(bad.start);
  if (bad.token == TOK_WORD) {
    reason_.add("unknown word ");
    quote(reason_, bad);
    reason_.add(" at column %zu", col);
    return;
  }
  if (starts_item) {
    switch (bad.token) {
      case TOK_AGO:
        reason_.add("'ago' at column %zu does not follow a unit", col);
        return;
      case TOK_DST:
        // The grammar joins 'dst' to a standard-time zone, so a 'dst' left over after a zone item
        // means that the zone already was one of daylight time.
        if (have_item_ && last_kind_ == ItemKind::kZone) {
          reason_.add("'dst' at column %zu follows the daylight-time zone ", col);
          quote(reason_, last_span_);
          reason_.add("; only a standard-time zone takes 'dst'");
        } else {
          reason_.add("'dst' at column %zu does not follow a standard-time zone name", col);
        }
        return;
      case TOK_MERIDIAN:
        reason_.add("unexpected ");
        quote(reason_, bad);
        reason_.add(" at column %zu", col);
        if (have_item_ && last_kind_ == ItemKind::kClock)
          reason_.add(" after a clock time with a zone offset; am or pm excludes an offset");
        else
          reason_.add(": am or pm must follow a clock time");
        return;
      default:
        break;
    }
    reason_.add("unexpected ");
    quote(reason_, bad);
    reason_.add(" at column %zu", col);
    if (have_item_) {
      reason_.add(" after a %s", kind_name(last_kind_));
      const Tok& prev = tok(first - 1);
      // In "feb 25 10:30" the 10 is taken as the year of the date, and the ':' then fits nowhere.
      // The ':' must touch the number, so that a stray one further on is not explained this way.
      if (bad.token == ':' && last_kind_ == ItemKind::kDate && prev.token == TOK_NUMBER &&
          prev.end == bad.start) {
        reason_.add(": ");
        quote(reason_, prev);
        reason_.add(" before it was read as the year of ");
        quote(reason_, last_span_);
      }
    }
    if (bad.token == ',')
      reason_.add("; ',' stands only after a weekday, or before the year after a month name");
    else if (bad.token == '.')
      reason_.add("; '.' stands only between a date and a clock time, or before a fraction");
    else if (bad.token == ')')
      reason_.add("; it closes no comment");
    return;
  }

  // Broken off inside an item: say what the item needed at that point.
  const Span so_far{tok(first).start, tok(count_ - 2).end};
  const int head = tok(first).token;
  const Tok& lastc = tok(count_ - 2);
  // How many tokens the item had before it broke off. In "2021-02" they are the number 2021 and
  // the signed number -02, and the end token is bad, so n is 2.
  size_t n = count_ - 1 - first;
  bool has_colon = false;
  for (size_t i = first; i + 1 < count_; ++i) has_colon = has_colon || tok(i).token == ':';
  // The first test that matches below gives the text, so the order counts: a trailing punctuation
  // mark decides first, then how the item began, then the looser shapes. "10:30:15.5" ends in a
  // number whose predecessor is '.', and with a colon seen it is told that a zone or an offset
  // must follow the fraction.
  const char* need = "no rule takes it there";
  if (lastc.token == ':')
    need = "':' must be followed by a number";
  else if (lastc.token == '/')
    need = "'/' must be followed by a number";
  else if (lastc.token == ',')
    need = "a year must follow the comma";
  else if (lastc.token == '.')
    need = has_colon ? "a fraction of a second must follow the '.'"
                     : "a clock time must follow a date and '.'";
  else if (head == TOK_MONTH_NAME && n == 1)
    need = "a month name must be followed by a day number";
  else if (head == TOK_SIGNED_NUMBER && n == 1)
    need = "a signed number must be followed by a unit such as 'days' or 'hours'";
  else if (head == TOK_NUMBER && n == 2 && lastc.token == TOK_SIGNED_NUMBER)
    need =
        "a number and a signed number begin a date such as 2021-02-25, "
        "which needs a second signed number";
  else if (n >= 2 && tok(count_ - 3).token == '.' && has_colon)
    need = "a fraction of a second must be followed by a zone name or an offset such as +05:30";
  else if (lastc.token == TOK_SIGNED_NUMBER && has_colon)
    need = "an offset after a fraction of a second is written with ':', as in +05:30";
  else if (lastc.token == TOK_NUMBER && n >= 2 && !has_colon)
    need = "a clock time after a date and '.' must contain ':' or am/pm";

  // The expression ended in the middle of an item, at the NUL, in an open comment or at a byte
  // that stops the scan. A refused number does not come here, because token() has claimed the
  // reason for it.
  if (bad.token <= 0) {
    reason_.add("unfinished item at the end: ");
    quote(reason_, so_far);
    reason_.add(" at column %zu: %s", column(so_far), need);
    if (head == TOK_SIGNED_NUMBER && n == 1 && have_item_ && last_kind_ == ItemKind::kClock)
      reason_.add("; after a clock time with am or pm it is no zone offset");
    if (bad.token == 0 && *bad.start == '(')
      reason_.add("; the text ends inside the comment opened at column %zu", col);
    else if (bad.token < 0)
      reason_.add("; the byte 0x%02X at column %zu ends the expression",
                  static_cast<unsigned char>(*bad.start), col);
    return;
  }
  reason_.add("unexpected ");
  quote(reason_, bad);
  reason_.add(" at column %zu in ", col);
  quote(reason_, so_far);
  reason_.add(": %s", need);
}

void Trace::syntax_error() {
  // Set even when another cause was claimed first, since infer_reason and final_warnings rely on
  // it to leave out conclusions that need a text parsed to its end.
  syntax_error_ = true;
  if (count_ == 0 || !claim_reason()) return;
  unexpected(tok(count_ - 1), next_first_);
}

// Looks in the same order as date_or_clock_span, and the two must stay in step or a message would
// call a clock time a date. With no item at all the label is "weekday", but the span is invalid
// and where() prints neither.
const char* Trace::date_or_clock_label() const {
  return dates_.count > 0 ? "date" : clocks_.count > 0 ? "clock time" : "weekday";
}

Span Trace::date_or_clock_span() const {
  if (dates_.count > 0) return dates_.span[0];
  if (clocks_.count > 0) return clocks_.span[0];
  if (weekdays_.count > 0) return weekdays_.span[0];
  return Span{};
}

void Trace::date_fault(DateFault why, const CalendarFields& f) {
  if (!claim_reason()) return;
  // Only the month shift converts fields after the start has been found.
  const bool in_shift = shifts_[0].done;
  LineWriter& r = reason_;
  switch (why) {
    case DateFault::kYear:
      // Without a year in the text the field came from now, and the message has to say so, as the
      // reader would search the text for it in vain. A field below 1900 is shown with 1900 added:
      // 121 becomes 2021.
      if (!in_shift && !year_span_.valid())
        r.add(
            "the current year %lld is outside 1970..2037, the years that a date without "
            "a year can take",
            static_cast<long long>(f.year < 1900 ? f.year + 1900 : f.year));
      else
        r.add("the year %lld is outside 1970..2038", static_cast<long long>(f.year));
      break;
    case DateFault::kMonth:
      r.add("no month %d", f.month);
      break;
    case DateFault::kDay:
      if (f.day < 1)
        r.add("no day %d in %s %lld", f.day, month_name(f.month), static_cast<long long>(f.year));
      else
        r.add("no %s %d in %lld", month_name(f.month), f.day, static_cast<long long>(f.year));
      break;
    case DateFault::kClock:
      // Minutes are tested first and seconds next; when both are within 0..59 only the hour is
      // left as the cause. "10:61" therefore reads as no minute 61, whatever its hour.
      if (f.minutes < 0 || f.minutes > 59)
        r.add("no minute %d in a clock time", f.minutes);
      else if (f.seconds < 0 || f.seconds > 59)
        r.add("no second %d in a clock time", f.seconds);
      else if (f.meridian == MERIDIAN_24H)
        r.add("no hour %d on the 24-hour clock", f.hour);
      else
        r.add("no hour %d with %s", f.hour, f.meridian == MERIDIAN_PM ? "pm" : "am");
      where(r, "clock time", clocks_.count > 0 ? clocks_.span[0] : Span{});
      return;
    case DateFault::kLocalTime:
      r.add("the local time of %lld-%02d-%02d cannot be computed", static_cast<long long>(f.year),
            f.month, f.day);
      break;
    case DateFault::kInstant:
      // The limits named here are the ends of the 32-bit range itself. They lie one second outside
      // the first and last instants that shift() names, because this fault concerns an instant
      // that does not fit the field at all.
      r.add("%lld-%02d-%02d %02lld:%02d:%02d lies %s", static_cast<long long>(f.year), f.month,
            f.day, static_cast<long long>(hour_24(f.hour, f.meridian)), f.minutes, f.seconds,
            f.instant > kInt32Max ? "past 2038-01-19 03:14:07 UTC, the end of the time range"
                                  : "before 1901-12-13 20:45:52 UTC, the start of the time range");
      break;
    case DateFault::kShiftYear:
      r.add("the year %lld is outside 1970..2037", static_cast<long long>(f.year));
      break;
  }
  if (in_shift) {
    r.add(": a shift of %d month%s from ", parse_state.rel_months,
          parse_state.rel_months == 1 ? "" : "s");
    // A conversion that fails inside the month shift is reported before that shift has a record of
    // its own. The instant it set out from is the result of the seconds shift.
    add_instant(r, shifts_[0].after);
    where(r, "relative item", months_span_);
  } else {
    where(r, date_or_clock_label(), date_or_clock_span());
  }
}

void Trace::start(int32_t start) {
  start_seen_ = true;
  start_ = start;
  // A negative start counts as failed. If the calendar conversion was at fault, date_fault has
  // already claimed the reason and this returns; otherwise the fields were valid and the instant
  // lies before 1970.
  if (start >= 0 || !claim_reason()) return;
  const ParseState& ps = parse_state;
  reason_.add("%lld-%02d-%02d %02lld:%02d:%02d in the zone ",
              static_cast<long long>(folded_year(ps.year)), ps.month, ps.day,
              static_cast<long long>(hour_24(ps.hour, ps.meridian)), ps.minutes, ps.seconds);
  add_offset(reason_, ps.zone_minutes);
  reason_.add(" lies before 1970-01-01 00:00:00 UTC");
  where(reason_, date_or_clock_label(), date_or_clock_span());
}

void Trace::shift(Shift kind, int32_t before, int32_t offset, int32_t after) {
  ShiftRecord& rec = shifts_[static_cast<int>(kind)];
  rec = {true, before, offset, after};
  // -1 is both the mark of a failure and a real instant, 1969-12-31 23:59:59 UTC, so the parse's
  // failed flag has to agree before a reason is written.
  if (after != -1 || !parse_state.failed || !claim_reason()) return;
  const ParseState& ps = parse_state;
  // Added in 64 bits, so that the message can show the value that did not fit.
  const int64_t sum = int64_t{before} + offset;
  const auto out_of_range = [&] {
    if (sum > kLastInstant)
      reason_.add(": the result %lld lies past 2038-01-19 03:14:06 UTC, the last instant",
                  static_cast<long long>(sum));
    else
      reason_.add(": the result %lld lies before 1901-12-13 20:45:53 UTC, the first instant",
                  static_cast<long long>(sum));
  };
  switch (kind) {
    case Shift::kSeconds:
      // With no relative seconds there is no amount to blame, so the message gives the sum itself
      // and its UTC date.
      if (ps.rel_seconds == 0) {
        reason_.add("the result %lld", static_cast<long long>(sum));
        add_utc(reason_, sum);
        reason_.add(sum > kLastInstant ? " lies past 2038-01-19 03:14:06 UTC, the last instant"
                                       : " lies before 1901-12-13 20:45:53 UTC, the first instant");
      } else {
        reason_.add("adding %d seconds to ", ps.rel_seconds);
        add_instant(reason_, before);
        out_of_range();
      }
      break;
    case Shift::kMonths:
      reason_.add("a shift of %d months from ", ps.rel_months);
      add_instant(reason_, before);
      // An offset of -1 along with the failure means that the shift could not be worked out, so
      // there is no sum to show. The weekday case below reads it the same way.
      if (offset == -1)
        reason_.add(" leaves the calendar");
      else
        out_of_range();
      where(reason_, "relative item", months_span_);
      break;
    case Shift::kWeekday:
      reason_.add("moving to %s, ordinal %d, from ", weekday_name(ps.weekday), ps.weekday_ordinal);
      add_instant(reason_, before);
      if (offset == -1)
        reason_.add(" leaves the time range");
      else
        out_of_range();
      where(reason_, "weekday", weekdays_.count > 0 ? weekdays_.span[0] : Span{});
      break;
  }
}

// Failures that no hook saw as they happened are found from what the parse left behind.
void Trace::infer_reason() {
  if (have_reason_) return;
  reason_.begin();
  have_reason_ = true;
  const ParseState& ps = parse_state;
  // No token was read, so the parse stopped while it was seeding its fields from now.
  if (count_ == 0) {
    reason_.add("the current time %lld cannot be converted to local time",
                static_cast<long long>(now_));
    return;
  }
  const auto two = [&](const char* what, const Pair& p) {
    // Tested before the spans are quoted, since the second one is unset when fewer than two items
    // were recorded.
    if (p.count < 2) return false;
    reason_.add("two %s: ", what);
    quote(reason_, p.span[0]);
    reason_.add(" at column %zu and ", column(p.span[0]));
    quote(reason_, p.span[1]);
    reason_.add(" at column %zu", column(p.span[1]));
    if (p.count > 2) reason_.add(", and %d more", p.count - 2);
    return true;
  };
  if (!syntax_error_ && ps.time_items > 1 && two("clock times", clocks_)) return;
  if (!syntax_error_ && ps.zone_items > 1 && two("zones", zones_)) return;
  if (!syntax_error_ && ps.date_items > 1 && two("dates", dates_)) return;
  if (!syntax_error_ && ps.weekday_items > 1 && two("weekdays", weekdays_)) return;
  // Neither a start nor a seconds shift was reported, yet the parse failed: what remains is the
  // start of today, which is computed before either hook is reached.
  if (!syntax_error_ && !start_seen_ && !shifts_[0].done && ps.failed) {
    reason_.add("the start of today lies before the time range");
    return;
  }
  reason_.add("the text is not a date expression");
}

void Trace::final_warnings(int32_t result) {
  const ParseState& ps = parse_state;
  if (count_ == 0) return;
  const Tok& end = tok(count_ - 1);
  if (!syntax_error_) {
    // -1 is left out because a refused number is an error with its own reason, not an end of the
    // expression.
    if (end.token < 0 && end.token != -1) {
      warnings_.begin();
      warnings_.add("warning: the byte 0x%02X at column %zu ends the expression; ",
                    static_cast<unsigned char>(*end.start), column(end.start));
      warnings_.add("the text after it is not read");
      warnings_.end();
    } else if (end.token == 0 && *end.start == '(') {
      warnings_.begin();
      warnings_.add("warning: the comment opened at column %zu is never closed; ",
                    column(end.start));
      warnings_.add("the rest of the text is part of it");
      warnings_.end();
    }
  }
  // The warnings below explain how a readable expression was understood. After a syntax error or a
  // doubled item there is no such reading, and the report gives the cause of the failure instead.
  if (syntax_error_ || ps.time_items > 1 || ps.zone_items > 1 || ps.date_items > 1 ||
      ps.weekday_items > 1)
    return;

  if (ps.weekday_items > 0 && ps.date_items > 0) {
    warnings_.begin();
    warnings_.add("warning: the weekday ");
    quote(warnings_, weekdays_.span[0]);
    warnings_.add(" at column %zu is ignored because the text also gives a date",
                  column(weekdays_.span[0]));
    // The true weekday is added only for a parse that succeeded, and the range tests protect
    // civil_weekday, which uses the month as an index.
    if (result != -1 && ps.month >= 1 && ps.month <= 12 && ps.day >= 1)
      warnings_.add(" (%lld-%02d-%02d is a %s)", static_cast<long long>(folded_year(ps.year)),
                    ps.month, ps.day,
                    weekday_name(civil_weekday(folded_year(ps.year), ps.month, ps.day)));
    warnings_.end();
  }
  if (ps.zone_items > 0 && ps.time_items == 0 && ps.date_items == 0 && ps.weekday_items == 0) {
    warnings_.begin();
    warnings_.add("warning: the zone ");
    quote(warnings_, zones_.span[0]);
    warnings_.add(" at column %zu has no effect without a clock time, date or weekday",
                  column(zones_.span[0]));
    warnings_.end();
  }
  // Without a start the year was never converted, so there is no reading to warn about. In "feb 25
  // 21" the 21 is at most 137 and is reported as 1921.
  if (start_seen_ && year_span_.valid()) {
    const int64_t written = ps.year < 0 ? -int64_t{ps.year} : int64_t{ps.year};
    if (written <= 137) {
      warnings_.begin();
      warnings_.add("warning: the year %lld in ", static_cast<long long>(written));
      quote(warnings_, year_span_);
      warnings_.add(" at column %zu was read as %lld (years 0 to 137 count from 1900)",
                    column(year_span_), static_cast<long long>(written + 1900));
      warnings_.end();
    }
  }
  const ShiftRecord* last = nullptr;
  for (const ShiftRecord& s : shifts_)
    if (s.done) last = &s;
  // The result alone cannot tell: 0 is also the proper answer for 1970-01-01 00:00:00 UTC. Only
  // when the last shift ended at -1 without a failure was the instant replaced.
  if (result == 0 && !ps.failed && last != nullptr && last->after == -1) {
    warnings_.begin();
    warnings_.add("warning: the instant -1 (1969-12-31 23:59:59 UTC) is returned as 0, ");
    warnings_.add("since -1 means failure");
    warnings_.end();
  }
}

void Trace::steps(LineWriter& w) {
  const ParseState& ps = parse_state;
  if (start_seen_) {
    w.begin();
    w.add("start: %lld-%02d-%02d %02lld:%02d:%02d in the zone ",
          static_cast<long long>(folded_year(ps.year)), ps.month, ps.day,
          static_cast<long long>(hour_24(ps.hour, ps.meridian)), ps.minutes, ps.seconds);
    add_offset(w, ps.zone_minutes);
    w.add(ps.dst_mode == DSTMODE_ON    ? ", daylight time"
          : ps.dst_mode == DSTMODE_OFF ? ", standard time"
                                       : ", daylight saving by the local rules");
    // The same sign test as in start(), so the line reads "failed" exactly where that hook treated
    // the start as a failure.
    if (start_ >= 0) {
      w.add(" -> ");
      add_instant(w, start_);
    } else {
      w.add(" -> failed");
    }
    // No date, clock time or weekday conversion was reported, so the shifts set out from now or
    // from the start of today, and the seconds shift's before holds that instant.
    w.end();
  } else if (shifts_[0].done) {
    w.begin();
    w.add(ps.relative_items > 0 ? "start: now, " : "start: the start of today, ");
    add_instant(w, shifts_[0].before);
    w.end();
  }
  // Shared by the three shifts. As in shift(), -1 is a failure only when the parse failed, and
  // otherwise prints as the instant it is.
  const auto result = [&](const ShiftRecord& s) {
    w.add(" -> ");
    if (s.after == -1 && ps.failed)
      w.add("failed");
    else
      add_instant(w, s.after);
  };
  // The seconds shift may be recorded for a text without relative items too, as the start line
  // above shows, so the count of items decides whether it is worth a line.
  if (ps.relative_items > 0 && shifts_[0].done) {
    w.begin();
    w.add("shift: %+d seconds", ps.rel_seconds);
    result(shifts_[0]);
    w.end();
  }
  if (ps.rel_months != 0 && shifts_[1].done) {
    w.begin();
    w.add("shift: %+d months", ps.rel_months);
    // The length of a month shift depends on where it begins, so the seconds it came to are shown:
    // one month from 1 February of a common year is 28 days, 2419200 seconds, if the zone's offset
    // stays the same. They are left out when the shift failed without an offset.
    if (shifts_[1].offset != -1 || !ps.failed) w.add(" (%+d seconds)", shifts_[1].offset);
    result(shifts_[1]);
    w.end();
  }
  if (shifts_[2].done) {
    w.begin();
    w.add("shift: to %s, ordinal %d", weekday_name(ps.weekday), ps.weekday_ordinal);
    if (shifts_[2].offset != -1 || !ps.failed) w.add(" (%+d seconds)", shifts_[2].offset);
    result(shifts_[2]);
    w.end();
  }
}

void Trace::report(int32_t result, char* buf, size_t size) {
  // Must come before the verdict is built, since that copies the text of reason_. It does nothing
  // when a hook has already claimed the reason.
  if (result == -1) infer_reason();
  final_warnings(result);

  char head_buf[1024];
  LineWriter head(head_buf, sizeof head_buf);
  head.begin();
  if (result != -1) {
    head.add("ok: ");
    add_instant(head, result);
  } else {
    head.add("error: %s", reason_.data());
  }
  head.end();
  head.begin();
  head.add("now: ");
  add_instant(head, now_);
  head.end();
  const ParseState& ps = parse_state;
  head.begin();
  head.add("counts: clock times %d, dates %d, weekdays %d, zones %d, relative items %d",
           ps.time_items, ps.date_items, ps.weekday_items, ps.zone_items, ps.relative_items);
  head.end();

  char steps_buf[1024];
  LineWriter step_lines(steps_buf, sizeof steps_buf);
  steps(step_lines);

  // The verdict and the counts go out first, so that a buffer too small for the whole report ends
  // in the less important parts.
  CutWriter out(buf, size);
  out.append(head.data(), head.size());
  char more[64];
  const auto section = [&](const char* title, const LineWriter& w) {
    out.append(title);
    out.append(w.data(), w.size());
    if (w.dropped() > 0) {
      std::snprintf(more, sizeof more, "  (%zu more not shown)\n", w.dropped());
      out.append(more);
    }
  };
  section("tokens:\n", tokens_);
  // An empty writer is not proof that there were no items; a line that did not fit leaves it empty
  // but is counted as dropped.
  if (items_.size() == 0 && items_.dropped() == 0)
    out.append("items: none\n");
  else
    section("items:\n", items_);
  out.append(step_lines.data(), step_lines.size());
  out.append(warnings_.data(), warnings_.size());
  if (warnings_.dropped() > 0) {
    std::snprintf(more, sizeof more, "(%zu more warnings not shown)\n", warnings_.dropped());
    out.append(more);
  }
}

// This and the hooks below use active_trace without testing it, so they may be called only while a
// trace is attached to the thread.
void trace_token(int token, const int32_t* value, const char* start) {
  active_trace->token(token, value, start);
}
void trace_item(bool lookahead_pending) { active_trace->item(lookahead_pending); }
void trace_syntax_error() { active_trace->syntax_error(); }
void trace_date_fault(DateFault why, const CalendarFields& fields) {
  active_trace->date_fault(why, fields);
}
void trace_start(int32_t start) { active_trace->start(start); }
void trace_shift(Shift kind, int32_t before, int32_t offset, int32_t after) {
  active_trace->shift(kind, before, offset, after);
}

int32_t explain_at(char* buf, size_t size, const char* text, int64_t now) {
  // A null buffer becomes one of size 0, so the writers get no room in it and the parse still runs
  // for its result.
  if (buf == nullptr) size = 0;
  if (text == nullptr || now < kInt32Min || now > kInt32Max) {
    char line[160];
    if (text == nullptr)
      std::snprintf(line, sizeof line, "error: no text (a null pointer)\n");
    else
      std::snprintf(line, sizeof line,
                    "error: now (%lld) lies outside the 32-bit time range "
                    "-2147483648..2147483647\n",
                    static_cast<long long>(now));
    CutWriter out(buf, size);
    out.append(line);
    // The report is only an extra, so even a refused input goes through getdate_at, and the return
    // value is the one the ordinary call gives.
    return getdate_at(text, now);
  }
  // One scope for the parse and the report, which shows its instants in local time.
  const LocalTimeScope local_time_scope;
  Trace trace(text, now);
  // The outer pointer is put back after the parse, so an explaining parse that began while another
  // was attached leaves that one in place.
  Trace* const outer = active_trace;
  active_trace = &trace;
  const int32_t result = getdate_at(text, now);
  active_trace = outer;
  // The report reads the fields from parse_state again, so no other parse may run on this thread
  // between getdate_at and here.
  trace.report(result, buf, size);
  return result;
}

}  // namespace morva::detail

extern "C" int32_t morva_getdate_explain(char* buf, size_t size, const char* text) {
  return morva::detail::explain_at(buf, size, text, static_cast<int64_t>(std::time(nullptr)));
}

// The time is widened to 64 bits, not cut to 32, so that explain_at can see a value outside the
// range and say so.
extern "C" int32_t morva_getdate_explain_at(char* buf, size_t size, const char* text, time_t now) {
  return morva::detail::explain_at(buf, size, text, static_cast<int64_t>(now));
}
