// SPDX-License-Identifier: MIT
// The explaining parse: the ordinary parse with a listener attached, which keeps what the
// scanner, the grammar and the entry point report at their decisions, and a report for people
// written from those events and the parse's fault: the verdict with its cause and column, the
// tokens, the items and what each set, the start value and each shift, and warnings for the
// readings that surprise people. Everything lives on the stack; nothing is allocated.
#include "explain/explain.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>

#include "compat/calendar.h"
#include "compat/compat_parse.h"
#include "compat/getdate.h"
#include "compat/parse_state.h"
#include "compat/time_range.h"
#include "explain/fault_text.h"
#include "explain/report_text.h"
#include "explain/report_writer.h"
#include "grammar/parse.h"
#include "morva-time.h"

namespace morva::detail {

namespace {

// The two kinds whose text holds a clock time. A signed number right after it can belong to the
// item as its offset_token, which is why both offset warnings in kItemWarnings ask this first.
bool is_clock_item(ItemKind k) { return k == ItemKind::kClock || k == ItemKind::kDateClock; }

// One slot per shift kind. The event's fields mean nothing while done is false, so readers test
// done first; a zeroed event would otherwise look like a shift that ended at the instant 0.
struct ShiftRecord {
  bool done = false;
  ShiftEvent event{};
};

// One entry of the warnings that an item can give: when it applies, and its line.
class Trace;
// The entries are lambdas without captures, which convert to plain function pointers, so the table
// can be constexpr. Trace::item calls write only after applies has returned true for the same
// event, so write relies on those conditions without testing them again.
struct ItemWarning {
  bool (*applies)(const Trace& t, const CompatParse& p, const ItemEvent& e);
  void (*write)(const Trace& t, const CompatParse& p, const ItemEvent& e, LineWriter& w);
};

// One entry of the warnings about the whole parse, judged once it has finished.
struct FinalWarning {
  // result is what getdate_parse returned, so -1 stands for failure. An entry that describes a
  // successful outcome has to test it, or p.failed, itself.
  bool (*applies)(const Trace& t, const CompatParse& p, int32_t result);
  void (*write)(const Trace& t, const CompatParse& p, int32_t result, LineWriter& w);
};

// Order of use: construct, attach, parse, report. Tokens, items and item warnings are turned into
// text as their events arrive, because the parse state they quote changes with the next item. The
// start and the shifts are only recorded and are written by steps() at the end. Its buffers take
// about 10 KB of the caller's stack.
class Trace final : public ParseEvents {
 public:
  Trace(const char* text, int64_t now)
      : text_(text),
        now_(now),
        tokens_(tokens_buf_, sizeof tokens_buf_),
        items_(items_buf_, sizeof items_buf_),
        warnings_(warnings_buf_, sizeof warnings_buf_) {}
  // The three writers are set up over this object's own buffers, so a copied or moved Trace would
  // have writers that still work on the buffers of the old one.
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;
  Trace(Trace&&) = delete;
  Trace& operator=(Trace&&) = delete;
  ~Trace() = default;

  // The parse whose events this hears, and whose fields its lines read.
  void attach(const CompatParse& p) { parse_ = &p; }

  void token(const TokenEvent& e) override;
  void item(const ItemEvent& e) override;
  void start(const StartEvent& e) override;
  void shift(const ShiftEvent& e) override;
  void report(const CompatParse& p, int32_t result, char* buf, size_t size);

  // What the warnings read.
  const char* text_;
  int64_t now_;
  // Guards last_item_, which is a zeroed event until the first item has been handled.
  bool have_last_item_ = false;
  ItemEvent last_item_{};  // the item before the one being reported
  Span year_item_;         // the item that last wrote the year
  bool have_last_token_ = false;
  TokenEvent last_token_{};
  // True only for a start computed from date and clock fields. False does not mean that no start
  // event came: steps() then still reads start_.kind to tell "now" from "the start of today".
  bool start_seen_ = false;
  StartEvent start_{};
  // Indexed by the number of ShiftEvent::kind. As steps() reads them, 0 is the shift by seconds, 1
  // the shift by months and 2 the move to a weekday, which is also the order in which they are
  // reported.
  ShiftRecord shifts_[3];

 private:
  void describe_token(const TokenEvent& t);
  void describe_item(const CompatParse& p, const ItemEvent& e);
  void steps(const CompatParse& p, LineWriter& w);

  // Null until attach(). item() dereferences it without a test, so attach() has to come before the
  // parse starts to send events.
  const CompatParse* parse_ = nullptr;
  char tokens_buf_[4096];
  LineWriter tokens_;
  char items_buf_[4096];
  LineWriter items_;
  char warnings_buf_[2048];
  LineWriter warnings_;
};

// ---- The warnings: when each applies, and what it says --------------------------------------

bool is_next_word(const ItemEvent& e) {
  // Tells the word from a typed number: "2 weeks" also has head_value 2, but its number does not
  // come from a word, so it gives no warning.
  return !e.bare && e.head_token == TOK_NUMBER && e.head_from_word && e.head_value == 2;
}

// item() tries every entry in this order, so one item can give several warnings. While an entry
// runs, t.last_item_ is still the item before e, since item() updates it after the loop.
constexpr ItemWarning kItemWarnings[] = {
    // A bare number read as a clock time, a date or a year; a year right after a date
    // ("feb 25 2021") is the reading everyone expects.
    {[](const Trace& t, const CompatParse&, const ItemEvent& e) {
       // The exception needs the item directly before to be exactly a kDate. After a combined date
       // and clock time, or with another item in between, a bare year is still warned about.
       return e.bare && !(e.kind == ItemKind::kYear && t.have_last_item_ &&
                          t.last_item_.kind == ItemKind::kDate);
     },
     [](const Trace& t, const CompatParse& p, const ItemEvent& e, LineWriter& w) {
       w.add("warning: the bare number ");
       quote(w, t.text_, e.span);
       w.add(" at column %zu was read as ", column(e.span));
       // The parse state holds what this item has just stored, so the values can be taken from it
       // here, but no longer once later items have been read. The last branch serves the year.
       if (e.kind == ItemKind::kClock)
         w.add("the clock time %02d:%02d", p.s.hour, p.s.minutes);
       else if (e.kind == ItemKind::kDate)
         w.add("the date %d-%02d-%02d (digits yyyymmdd)", p.s.year, p.s.month, p.s.day);
       else
         w.add("the year %d", p.s.year);
     }},
    // "next" is the ordinal 2.
    {[](const Trace&, const CompatParse&, const ItemEvent& e) { return is_next_word(e); },
     [](const Trace& t, const CompatParse& p, const ItemEvent& e, LineWriter& w) {
       w.add("warning: 'next' at column %zu counts two: ", column(e.span));
       quote(w, t.text_, e.span);
       // What the 2 does depends on the item. A relative item multiplies its unit by it. For a
       // weekday, ordinal 1 is the coming one, so ordinal 2 lies a week after that.
       if (e.kind == ItemKind::kRelative)
         w.add(" moves by two of its unit, not one");
       else if (e.kind == ItemKind::kWeekday)
         w.add(" is one week after the coming %s", weekday_name(p.s.weekday));
       else
         w.add(" reads it as the number 2");
     }},
    // "ago" negates the sums as they stand, earlier relative items included.
    {[](const Trace&, const CompatParse&, const ItemEvent& e) {
       // Zero sums before the item mean that "ago" touched nothing but its own item, as in "1 hour
       // ago". In "2 hours 30 minutes ago" the second item finds 7200 seconds before it, and the
       // whole sum of 9000 becomes -9000, so the warning is given.
       return e.kind == ItemKind::kRelative && e.negated &&
              (e.seconds_before != 0 || e.months_before != 0);
     },
     [](const Trace& t, const CompatParse&, const ItemEvent& e, LineWriter& w) {
       w.add("warning: 'ago' at column %zu negated the relative items before it too: ",
             column(e.ago_token));
       w.add("the sums of %d seconds and %d months before ", e.seconds_before, e.months_before);
       quote(w, t.text_, e.span);
       w.add(" changed sign with it");
     }},
    // A signed number right after a clock time is its zone offset.
    {[](const Trace&, const CompatParse& p, const ItemEvent& e) {
       // The line states zone_minutes as the offset that was read, so it is left out once the
       // parse has failed.
       return is_clock_item(e.kind) && e.offset_token.valid() && !p.failed;
     },
     [](const Trace& t, const CompatParse& p, const ItemEvent& e, LineWriter& w) {
       w.add("warning: the signed number ");
       quote(w, t.text_, e.offset_token);
       w.add(" at column %zu right after the clock time was read as its zone offset, ",
             column(e.offset_token));
       add_offset(w, p.s.zone_minutes);
     }},
    // "10:30 -2 hours": the -2 went to the clock time, so the unit stands alone.
    {[](const Trace& t, const CompatParse&, const ItemEvent& e) {
       // Equal ends mean that the offset is the last thing in the clock item, directly before the
       // lone unit. In "10:30 -2 hours" the item and its offset "-2" both end at byte 8. If more
       // of the clock item followed the offset, the number would not look like the unit's count.
       return e.kind == ItemKind::kRelative && e.lone_unit && !e.negated && t.have_last_item_ &&
              is_clock_item(t.last_item_.kind) && t.last_item_.offset_token.valid() &&
              t.last_item_.offset_token.end == t.last_item_.span.end;
     },
     [](const Trace& t, const CompatParse&, const ItemEvent& e, LineWriter& w) {
       w.add("warning: the unit ");
       quote(w, t.text_, e.span);
       w.add(" at column %zu counts one on its own: the signed number ", column(e.span));
       quote(w, t.text_, t.last_item_.offset_token);
       w.add(" before it is the clock time's zone offset, not its count");
     }},
};

// Says that the text was read without a syntax fault and with at most one item of each kind that
// may not repeat; relative items may repeat and are not counted. It does not mean success: a range
// or calendar fault can still make the result -1, so callers that need success test that too.
bool ended_cleanly(const CompatParse& p) {
  const ParseState& s = p.s;
  return p.fault.kind != FaultKind::kSyntax && p.fault.kind != FaultKind::kUnknownWord &&
         s.time_items <= 1 && s.zone_items <= 1 && s.date_items <= 1 && s.weekday_items <= 1;
}

// For these faults the parse stopped at a token it could not use. The verdict of an unfinished
// item already names the high byte or the open comment, so the two warnings about the last token
// stay silent.
bool syntax_fault(const CompatParse& p) {
  return p.fault.kind == FaultKind::kSyntax || p.fault.kind == FaultKind::kUnknownWord;
}

// Tried in this order by report(), after all events are in. Their lines go behind the item
// warnings in the same buffer.
constexpr FinalWarning kFinalWarnings[] = {
    // A high byte ends the expression.
    {[](const Trace& t, const CompatParse& p, int32_t) {
       return !syntax_fault(p) && t.have_last_token_ && t.last_token_.token == TOK_HIGH_BYTE;
     },
     [](const Trace& t, const CompatParse&, int32_t, LineWriter& w) {
       // Plain char may be signed. Without the cast the byte 0xE9 would be passed as -23 and be
       // printed as 0xFFFFFFE9.
       w.add("warning: the byte 0x%02X at column %zu ends the expression; ",
             static_cast<unsigned char>(t.text_[t.last_token_.span.begin]),
             column(t.last_token_.span));
       w.add("the text after it is not read");
     }},
    // An unclosed comment takes the rest of the text.
    {[](const Trace& t, const CompatParse& p, int32_t) {
       return !syntax_fault(p) && t.have_last_token_ && t.last_token_.token == TOK_END &&
              t.last_token_.in_comment;
     },
     [](const Trace& t, const CompatParse&, int32_t, LineWriter& w) {
       // For an end inside a comment, the end token's span begins where the comment was opened, so
       // it gives the column to show.
       w.add("warning: the comment opened at column %zu is never closed; ",
             column(t.last_token_.span));
       w.add("the rest of the text is part of it");
     }},
    // With a date, a weekday is ignored.
    {[](const Trace&, const CompatParse& p, int32_t) {
       return ended_cleanly(p) && p.s.weekday_items > 0 && p.s.date_items > 0;
     },
     [](const Trace& t, const CompatParse& p, int32_t result, LineWriter& w) {
       const ParseState& s = p.s;
       w.add("warning: the weekday ");
       quote(w, t.text_, p.weekdays.first);
       w.add(" at column %zu is ignored because the text also gives a date",
             column(p.weekdays.first));
       // The date is added only when the parse succeeded, and the month and day tests keep a value
       // that names no day away from civil_weekday.
       if (result != -1 && s.month >= 1 && s.month <= 12 && s.day >= 1) {
         const int64_t y = fold_year(s.year);
         w.add(" (%lld-%02d-%02d is a %s)", static_cast<long long>(y), s.month, s.day,
               weekday_name(civil_weekday(y, s.month, s.day)));
       }
     }},
    // A zone says how to read a clock time or date of the same text, and nothing else.
    {[](const Trace&, const CompatParse& p, int32_t) {
       // Relative items are not among the tests, so a zone that stands only beside relative items
       // gets the warning too.
       const ParseState& s = p.s;
       return ended_cleanly(p) && s.zone_items > 0 && s.time_items == 0 && s.date_items == 0 &&
              s.weekday_items == 0;
     },
     [](const Trace& t, const CompatParse& p, int32_t, LineWriter& w) {
       w.add("warning: the zone ");
       quote(w, t.text_, p.zones.first);
       w.add(" at column %zu has no effect without a clock time, date or weekday",
             column(p.zones.first));
     }},
    // Years 0 to 137 count from 1900.
    {[](const Trace& t, const CompatParse& p, int32_t) {
       // The sign is dropped, so 99 and -99 are both shown as 99, read as 1999. Widening to 64
       // bits before the negation matters for the smallest 32-bit value, whose negation does not
       // fit in 32 bits.
       const int64_t written = p.s.year < 0 ? -int64_t{p.s.year} : int64_t{p.s.year};
       return ended_cleanly(p) && t.start_seen_ && t.year_item_.valid() && written <= 137;
     },
     [](const Trace& t, const CompatParse& p, int32_t, LineWriter& w) {
       const int64_t written = p.s.year < 0 ? -int64_t{p.s.year} : int64_t{p.s.year};
       w.add("warning: the year %lld in ", static_cast<long long>(written));
       quote(w, t.text_, t.year_item_);
       w.add(" at column %zu was read as %lld (years 0 to 137 count from 1900)",
             column(t.year_item_), static_cast<long long>(written) + 1900);
     }},
    // -1 means failure, so the instant -1 comes back as 0.
    {[](const Trace& t, const CompatParse& p, int32_t result) {
       // The slots are in the order of the shifts, so the last one done holds the final instant. A
       // result of 0 proves nothing by itself, since the instant 0 gives it too; only an after of
       // -1 shows that the value was replaced.
       const ShiftRecord* last = nullptr;
       for (const ShiftRecord& s : t.shifts_)
         if (s.done) last = &s;
       return ended_cleanly(p) && result == 0 && !p.failed && last != nullptr &&
              last->event.after == -1;
     },
     [](const Trace&, const CompatParse&, int32_t, LineWriter& w) {
       w.add("warning: the instant -1 (1969-12-31 23:59:59 UTC) is returned as 0, ");
       w.add("since -1 means failure");
     }},
};

// ---- Collecting ---------------------------------------------------------------------------

void Trace::describe_token(const TokenEvent& t) {
  tokens_.begin();
  // A full buffer saves the formatting, but begin() and end() are still called as a pair, as in
  // describe_item.
  if (!tokens_.full()) describe_token_line(tokens_, text_, t);
  tokens_.end();
}

void Trace::token(const TokenEvent& e) {
  have_last_token_ = true;
  last_token_ = e;
  describe_token(e);
}

// Has to run while the item's event is being handled: it reads most values from the parse state,
// which at this moment holds what the item left there.
void Trace::describe_item(const CompatParse& p, const ItemEvent& e) {
  const ParseState& s = p.s;
  items_.begin();
  if (items_.full()) {
    items_.end();
    return;
  }
  const auto date = [&] {
    items_.add("%s %d, ", month_name(s.month), s.day);
    // Without a year in the text, s.year is not something that the item gave, so the words stand
    // in for a number.
    if (e.gave_year)
      items_.add("year %d", s.year);
    else
      items_.add("the current year");
    items_.add(" (month %d, day %d)", s.month, s.day);
  };
  const auto clock = [&] {
    add_clock(items_, s.hour, s.minutes, s.seconds, s.meridian);
    if (e.zone_in_clock) {
      items_.add(", zone ");
      add_offset(items_, s.zone_minutes);
    }
  };
  items_.add("  column %zu: ", column(e.span));
  quote(items_, text_, e.span);
  items_.add(" ");
  if (e.bare) items_.add("bare number, read as a ");
  items_.add("%s: ", item_kind_name(e.kind));
  switch (e.kind) {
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
      add_offset(items_, s.zone_minutes);
      items_.add(s.dst_mode == DSTMODE_ON ? ", daylight time" : ", standard time");
      break;
    case ItemKind::kWeekday:
      items_.add("%s, ordinal %d", weekday_name(s.weekday), s.weekday_ordinal);
      break;
    case ItemKind::kRelative:
      // The sum was refused here, so there is no new sum and no amount added that could be shown.
      if (e.fault_here) {
        items_.add("the sum leaves the accepted range");
        break;
      }
      // The event holds the sums from before the item, so the item's own part is the difference:
      // 7200 before and 10800 now means that it added 3600. The subtraction is done in 64 bits
      // because the difference of two 32-bit sums may not fit in 32. After "ago" the difference
      // would mix both items and sign change, so only the new sums are given.
      if (e.negated)
        items_.add("'ago' negated the sums");
      else
        items_.add("adds %lld seconds and %lld months",
                   static_cast<long long>(int64_t{s.rel_seconds} - e.seconds_before),
                   static_cast<long long>(int64_t{s.rel_months} - e.months_before));
      items_.add("; relative sums now %d seconds, %d months", s.rel_seconds, s.rel_months);
      break;
    case ItemKind::kYear:
      items_.add("%d", s.year);
      break;
    default:  // the modern reading's items, which this report does not show
      break;
  }
  items_.end();
}

void Trace::item(const ItemEvent& e) {
  const CompatParse& p = *parse_;
  describe_item(p, e);
  for (const ItemWarning& w : kItemWarnings) {
    if (!w.applies(*this, p, e)) continue;
    warnings_.begin();
    w.write(*this, p, e, warnings_);
    warnings_.end();
  }
  // These updates have to follow the loop, because the warnings compare e with the item before it.
  // A date without a year leaves year_item_ at the item that did give one.
  if (e.gave_year) year_item_ = e.span;
  have_last_item_ = true;
  last_item_ = e;
}

void Trace::start(const StartEvent& e) {
  // The event is kept for every kind, but only a start from fields has the date, clock time and
  // zone that the long start line prints.
  start_seen_ = e.kind == StartKind::kFields;
  start_ = e;
}

// The kind's number is the index, so a new kind of shift also needs an entry in shifts_ and a
// block in steps().
void Trace::shift(const ShiftEvent& e) { shifts_[static_cast<int>(e.kind)] = {true, e}; }

// ---- Writing ------------------------------------------------------------------------------

void Trace::steps(const CompatParse& p, LineWriter& w) {
  const ParseState& s = p.s;
  if (start_seen_) {
    const CalendarFields& f = start_.fields;
    w.begin();
    w.add("start: %lld-%02d-%02d %02lld:%02d:%02d in the zone ", static_cast<long long>(f.year),
          f.month, f.day, static_cast<long long>(start_.hour_24), f.minutes, f.seconds);
    add_offset(w, f.zone_minutes);
    w.add(start_.dst_mode == DSTMODE_ON    ? ", daylight time"
          : start_.dst_mode == DSTMODE_OFF ? ", standard time"
                                           : ", daylight saving by the local rules");
    if (start_.ok) {
      w.add(" -> ");
      add_instant(w, start_.instant, p.local);
    } else {
      w.add(" -> failed");
    }
    // A start at now or at the start of today has no fields to show. Its instant is taken from
    // before the shift by seconds, so without that event there is no start line.
    w.end();
  } else if (shifts_[0].done) {
    w.begin();
    w.add(start_.kind == StartKind::kNow ? "start: now, " : "start: the start of today, ");
    add_instant(w, shifts_[0].event.before, p.local);
    w.end();
  }
  // An after of -1 can be a failure or the true instant one second before 1970, and p.failed
  // decides between them.
  const auto result = [&](const ShiftEvent& e) {
    w.add(" -> ");
    if (e.after == -1 && p.failed)
      w.add("failed");
    else
      add_instant(w, e.after, p.local);
  };
  // The shift by seconds is also the source of the start instant above, so its event may be there
  // when the text has no relative item; the item count decides whether it is worth a line. With
  // months alone the line reads "+0 seconds".
  if (s.relative_items > 0 && shifts_[0].done) {
    w.begin();
    w.add("shift: %+d seconds", s.rel_seconds);
    result(shifts_[0].event);
    w.end();
  }
  if (s.rel_months != 0 && shifts_[1].done) {
    const ShiftEvent& e = shifts_[1].event;
    w.begin();
    w.add("shift: %+d months", s.rel_months);
    // The offset is what the shift came to in seconds. One month from 1 February to 1 March in a
    // common year is 28 days, so "+1 months (+2419200 seconds)" if the clock did not change. It is
    // left out when both this shift and the parse failed.
    if (!e.failed || !p.failed) w.add(" (%+d seconds)", e.offset);
    result(e);
    w.end();
  }
  if (shifts_[2].done) {
    const ShiftEvent& e = shifts_[2].event;
    w.begin();
    w.add("shift: to %s, ordinal %d", weekday_name(s.weekday), s.weekday_ordinal);
    if (!e.failed || !p.failed) w.add(" (%+d seconds)", e.offset);
    result(e);
    w.end();
  }
}

// The final warnings are collected first, though they are printed last, because they share the
// buffer and the dropped count with the item warnings. The output order is verdict, now, counts,
// tokens and items, what was expected, steps, warnings.
void Trace::report(const CompatParse& p, int32_t result, char* buf, size_t size) {
  for (const FinalWarning& w : kFinalWarnings) {
    if (!w.applies(*this, p, result)) continue;
    warnings_.begin();
    w.write(*this, p, result, warnings_);
    warnings_.end();
  }

  CutWriter out(buf, size);
  char head_buf[1024];
  LineWriter head(head_buf, sizeof head_buf);
  head.begin();
  // Testing for -1 is enough, because a successful parse that lands on the instant -1 returns 0.
  if (result != -1) {
    head.add("ok: ");
    add_instant(head, result, p.local);
  } else {
    head.add("error: ");
    write_fault(head, text_, p.fault, p.local);
  }
  head.end();
  head.begin();
  head.add("now: ");
  add_instant(head, now_, p.local);
  head.end();
  const ParseState& s = p.s;
  head.begin();
  head.add("counts: clock times %d, dates %d, weekdays %d, zones %d, relative items %d",
           s.time_items, s.date_items, s.weekday_items, s.zone_items, s.relative_items);
  head.end();
  out.append(head.data(), head.size());
  // The verdict is all that a small buffer holds; the rest is not written at all.
  if (out.full()) return;

  append_tokens_and_items(out, tokens_, items_);
  // Asked whatever the fault is; a null pointer means that no grammar rule was waiting for
  // particular tokens, and the section is left out.
  if (const Expectation* e = p.fault.get<faults::Syntax>().expected)
    append_expected(out, e->tokens);

  char steps_buf[1024];
  LineWriter step_lines(steps_buf, sizeof steps_buf);
  steps(p, step_lines);
  out.append(step_lines.data(), step_lines.size());
  out.append(warnings_.data(), warnings_.size());
  if (warnings_.dropped() > 0) {
    // Large enough for any count: 20 digits, 27 other characters and the NUL make 48 bytes.
    char more[64];
    std::snprintf(more, sizeof more, "(%zu more warnings not shown)\n", warnings_.dropped());
    out.append(more);
  }
}

// Why a parse cannot even begin: no text, or a now outside the 32-bit range.
void write_refused_call(LineWriter& w, const char* text, int64_t now) {
  // The null text is tested first, so it is the cause given when now is out of range as well.
  if (text == nullptr)
    w.add("no text (a null pointer)");
  else
    w.add("now (%lld) lies outside the 32-bit time range -2147483648..2147483647",
          static_cast<long long>(now));
}

}  // namespace

int32_t explain_at(char* buf, size_t size, const char* text, int64_t now) {
  // Without a buffer no byte may be written, whatever size the caller passed.
  if (buf == nullptr) size = 0;
  if (text == nullptr || !fits_int32(now)) {
    char line[160];
    LineWriter w(line, sizeof line);
    w.begin();
    w.add("error: ");
    write_refused_call(w, text, now);
    w.end();
    CutWriter out(buf, size);
    out.append(w.data(), w.size());
    return -1;
  }
  // The order is fixed by what each step needs: the parse is created with the listener's address,
  // the listener then gets the parse, and only after that may getdate_parse run, since the first
  // item event reads through that pointer. report() needs both objects alive.
  Trace trace(text, now);
  CompatParse p = thread_parse(text, &trace);
  trace.attach(p);
  const int32_t result = getdate_parse(p, now);
  keep_for_yyparse(p.s);
  trace.report(p, result, buf, size);
  return result;
}

// Runs the parse without a listener, so it avoids the cost of a Trace and still gets the same
// cause, because write_fault works from the fault alone.
int32_t getdate_cause_at(char* buf, size_t size, const char* text, int64_t now) {
  if (buf == nullptr) size = 0;
  char line[1024];
  LineWriter w(line, sizeof line);
  w.begin();
  int32_t result = -1;
  if (text == nullptr || !fits_int32(now)) {
    write_refused_call(w, text, now);
  } else {
    CompatParse p = thread_parse(text);
    result = getdate_parse(p, now);
    keep_for_yyparse(p.s);
    // On success nothing is added to the line, which is how the caller gets an empty text.
    if (result == -1) write_fault(w, text, p.fault, p.local);
  }
  // The cause alone, without the line's end.
  CutWriter out(buf, size);
  out.append(w.data(), w.size());
  return result;
}

}  // namespace morva::detail

extern "C" int32_t morva_getdate_explain(char* buf, size_t size, const char* text) {
  return morva::detail::explain_at(buf, size, text, static_cast<int64_t>(std::time(nullptr)));
}

// A now outside the 32-bit range is refused by explain_at and not cut down: 4294967296 gives an
// error and is not taken for 0.
extern "C" int32_t morva_getdate_explain_at(char* buf, size_t size, const char* text, time_t now) {
  return morva::detail::explain_at(buf, size, text, static_cast<int64_t>(now));
}

extern "C" int32_t morva_getdate_cause_at(char* buf, size_t size, const char* text, time_t now) {
  return morva::detail::getdate_cause_at(buf, size, text, static_cast<int64_t>(now));
}
