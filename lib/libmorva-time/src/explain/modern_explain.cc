// SPDX-License-Identifier: MIT
// The explaining form of the modern reading: the same parse with a listener attached, and a
// report written from its events, its fields and its fault: the verdict, the now and the zone
// the text was read in, the tokens, the items, what the text gave, and the warnings; and the
// modern reading's exported calls that explain (morva_parse_explain) and name faults in words
// (morva_error_message).
#include "explain/modern_explain.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "explain/fault_text.h"
#include "explain/report_text.h"
#include "explain/report_writer.h"
#include "grammar/fault.h"
#include "grammar/parse_events.h"
#include "modern/fault_record.h"
#include "modern/format.h"
#include "modern/modern.h"
#include "morva-time.h"
#include "zone/local_time.h"
#include "zone/zone_registry.h"

namespace morva::detail {

namespace {

// Records tokens and items while the parser runs, then turns them, with the parse's fields and
// result, into a report. modern_explain attaches a ModernTrace to the ModernCall it gives
// modern_parse, and the parser calls token and item back in the middle of that call. report then
// runs once, after the parse, since it needs the status, the filled fields and the options in
// effect. The exported calls after it write a single line about a fault or a zone name and return
// that line's own length, not the part that was copied out.
class ModernTrace final : public ParseEvents {
 public:
  // Keeps the pointer, not a copy: the text must stay alive until report has run, because events
  // and faults name places in it by span.
  explicit ModernTrace(const char* text)
      : text_(text),
        tokens_(tokens_buf_, sizeof tokens_buf_),
        items_(items_buf_, sizeof items_buf_) {}

  void token(const TokenEvent& e) override {
    tokens_.begin();
    // begin and end run even for a full writer; only the formatting between them is skipped.
    if (!tokens_.full()) {
      if (e.token == TOK_ZONE || e.token == TOK_DST_ZONE) {
        // The compatible table's offset is not the one this reading takes (the zone in use
        // and its own table come first): the item below says which.
        tokens_.add("  column %zu: ", column(e.span));
        quote(tokens_, text_, e.span);
        tokens_.add(" zone abbreviation");
      } else {
        describe_token_line(tokens_, text_, e);
      }
    }
    tokens_.end();
  }
  void item(const ItemEvent& e) override {
    items_.begin();
    if (!items_.full()) {
      items_.add("  column %zu: ", column(e.span));
      quote(items_, text_, e.span);
      items_.add(" %s", item_kind_name(e.kind));
    }
    items_.end();
  }
  // These two events add nothing to the report, which is told through tokens and items alone.
  void start(const StartEvent&) override {}
  void shift(const ShiftEvent&) override {}

  // The fault matters only for a nonzero status; on success the caller passes a default one. The
  // fields are printed whether or not the parse succeeded, so a failed text still shows what was
  // read from it.
  void report(const Fault& fault, const ModernFields& f, const ModernOptions& o,
              const morva_options* options, const morva_result& r, int status, char* buf,
              std::size_t size) {
    // The zone is read only when the caller's struct is at least as large as the one compiled
    // here, so that a shorter struct is not read past its end. A null zone stands for local time.
    const morva_zone* zone =
        options != nullptr && options->size >= sizeof(morva_options) ? options->zone : nullptr;
    CutWriter out(buf, size);
    char head_buf[1024];
    LineWriter head(head_buf, sizeof head_buf);
    head.begin();
    if (status == 0) {
      char when[128];
      // A return of 0 means that nothing was formatted, so the buffer is made an empty string
      // before %s reads it. The raw seconds follow in either case, with nanoseconds padded to nine
      // digits: 5 seconds and 40 nanoseconds give (5.000000040).
      if (format_instant(when, sizeof when, "%Y-%m-%d %H:%M:%S.%N %Z", r.seconds, r.nanoseconds,
                         zone) == 0)
        when[0] = '\0';
      head.add("ok: %s (%lld.%09d)", when, static_cast<long long>(r.seconds), r.nanoseconds);
    } else {
      head.add("error: ");
      write_fault(head, text_, fault, LocalTime());
    }
    head.end();
    head.begin();
    char now[128];
    // The now comes from the options that modern_parse wrote back, so the line shows the instant
    // the parse worked from, not a fresh reading of the clock.
    if (format_instant(now, sizeof now, "%Y-%m-%d %H:%M:%S %Z", o.now_seconds, o.now_nanoseconds,
                       zone) == 0)
      now[0] = '\0';
    head.add("now: %s (%lld), in the zone %s", now, static_cast<long long>(o.now_seconds),
             zone == nullptr ? "local" : zone->name);
    head.end();
    head.begin();
    // Comparing with 0 turns each masked bit into 0 or 1; the bare mask would print the bit's own
    // value.
    head.add("gave: date %d, clock time %d, zone %d, weekday %d, relative items %d, epoch %d",
             (r.fields & MORVA_GAVE_DATE) != 0, (r.fields & MORVA_GAVE_TIME) != 0,
             (r.fields & MORVA_GAVE_ZONE) != 0, (r.fields & MORVA_GAVE_WEEKDAY) != 0,
             (r.fields & MORVA_GAVE_RELATIVE) != 0, (r.fields & MORVA_GAVE_EPOCH) != 0);
    head.end();
    out.append(head.data(), head.size());
    if (out.full()) return;

    append_tokens_and_items(out, tokens_, items_);
    // Only a syntax fault or an unknown word has a list of expected tokens to show, and only when
    // the fault carries one.
    if (const Expectation* e = fault.get<faults::Syntax>().expected;
        (fault.kind == FaultKind::kSyntax || fault.kind == FaultKind::kUnknownWord) && e != nullptr)
      append_expected(out, e->tokens);

    char read_buf[1024];
    LineWriter read(read_buf, sizeof read_buf);
    // Parts that the text left out are named instead of filled in: month 2 and day 3 without a
    // year read "date: (this year)-02-03".
    if (f.have_date) {
      read.begin();
      read.add("date: ");
      if (f.year_given)
        read.add("%04lld-", static_cast<long long>(f.year));
      else
        read.add("(this year)-");
      // For example, day 366 of 2021 prints as 2021-00-366.
      if (f.past_year_end) {
        // A day or a week that its year does not have is in no month, which shows as 00, with
        // the day of the year (00 for a week).
        read.add("00-%02d", f.date_form == DateForm::kOrdinal ? f.year_day : 0);
      } else {
        if (f.month_given)
          read.add("%02d-", f.month);
        else
          read.add("(this month)-");
        read.add("%02d", f.day);
      }
      read.end();
    }
    if (f.month_day != DayOfMonth::kNone) {
      read.begin();
      if (f.month_day == DayOfMonth::kDay)
        read.add("date: day %d of the month", f.day);
      else if (f.month_day == DayOfMonth::kWeekday)
        read.add("date: weekday %d (0 = Sunday), number %d of the month (-1: the last)",
                 f.month_weekday, f.month_weekday_ordinal);
      else
        read.add("date: the %s day of the month",
                 f.month_day == DayOfMonth::kFirst ? "first" : "last");
      // Without a named month the phrase counts from the current one: phrase_months of 1 adds ",
      // +1 months from this one".
      if (!f.month_given) read.add(", %+d months from this one", f.phrase_months);
      read.end();
    }
    // The flag is tested beside the offset because a day word can have offset 0, which still
    // deserves its line and prints as +0.
    if (f.day_word || f.day_offset != 0) {
      read.begin();
      read.add("day: %+d from today, from 00:00", f.day_offset);
      read.end();
    }
    if (f.have_weekday) {
      read.begin();
      const char* mode = f.weekday_mode == WeekdayMode::kNext   ? "the first after today"
                         : f.weekday_mode == WeekdayMode::kLast ? "the last before today"
                         : f.weekday_mode == WeekdayMode::kThis ? "on or after today"
                                                                : "counted from today on";
      read.add("weekday: %s, %s", weekday_name(f.weekday), mode);
      if (f.weekday_mode == WeekdayMode::kOrdinal) read.add(", number %d", f.weekday_ordinal);
      // A weekday beside a date does not move the result, so the line says so; a disagreement
      // between them has its own warning below.
      if (f.have_date) read.add(" (ignored: the text gives a date)");
      read.end();
    }
    if (f.have_time) {
      read.begin();
      read.add("clock time: %02d:%02d:%02d.%09d%s", f.hour, f.minute, f.second, f.nanos,
               f.end_of_day ? " (24:00, the end of the day)" : "");
      read.end();
    }
    if (f.now_word) {
      read.begin();
      read.add("clock time: now's");
      read.end();
    }
    if (f.zone_kind != ZoneGiven::kNone) {
      read.begin();
      if (f.zone_kind == ZoneGiven::kNamed) {
        read.add("zone: ");
        quote(read, text_, f.zone_span);
        read.add(" of the zone database");
      } else {
        read.add("zone: ");
        // add_offset takes minutes west, while zone_offset is in seconds east, hence the sign
        // change and the division. 19800 becomes -330 and prints as UTC+05:30. The cast comes
        // before the negation so that the smallest 32-bit value cannot overflow.
        add_offset(read, -static_cast<int64_t>(f.zone_offset) / 60);
      }
      read.end();
    }
    if (f.have_relative) {
      read.begin();
      read.add("relative: %+lld months, %+lld days, %+lld seconds",
               static_cast<long long>(f.rel_months), static_cast<long long>(f.rel_days),
               static_cast<long long>(f.rel_seconds));
      // Nanoseconds appear only when they are not zero, while the other three amounts are printed
      // even as +0.
      if (f.rel_nanos != 0) read.add(", %+lld nanoseconds", static_cast<long long>(f.rel_nanos));
      read.add(" (months and days keep the wall clock)");
      read.end();
    }
    if (f.have_epoch) {
      read.begin();
      read.add("epoch: %lld.%09d", static_cast<long long>(f.epoch_seconds), f.epoch_nanos);
      read.end();
    }
    out.append(read.data(), read.size());

    // Warnings print in the order of these rows. A new Warning value needs a row here, or the
    // report stays silent about it.
    static constexpr struct {
      Warning warning;
      const char* text;
    } kWarnings[] = {
        {Warning::kAmbiguousZone,
         "warning: the abbreviation names several zones; with no zone in use that has it, the "
         "table's offset was taken"},
        {Warning::kAmbiguousDate,
         "warning: month and day could be either; the month was read first (the day first with "
         "--day-first)"},
        {Warning::kWeekdayMismatch, "warning: the weekday does not match the date"},
    };
    for (const auto& w : kWarnings) {
      if (!f.warnings.has(w.warning)) continue;
      out.append(w.text);
      out.append("\n");
    }
  }

 private:
  const char* text_;
  // Each list has its own fixed buffer, so a long text cannot grow the trace, and many tokens
  // cannot crowd out the items.
  char tokens_buf_[4096];
  LineWriter tokens_;
  char items_buf_[4096];
  LineWriter items_;
};

}  // namespace

int modern_explain(char* buf, std::size_t size, const char* text, const morva_options* options,
                   morva_result* result) {
  // A null buffer counts as one of size 0: the parse still runs and fills the result, and only the
  // report is lost.
  if (buf == nullptr) size = 0;
  // The same arguments get morva_parse's answer: a null text or result is refused.
  if (text == nullptr || result == nullptr) {
    CutWriter out(buf, size);
    out.append(text == nullptr ? "error: no text (a null pointer)\n"
                               : "error: no result (a null pointer)\n");
    // The parser is still called with the null argument, so the status comes from the same place
    // as for morva_parse. If both pointers are null, the message speaks of the text.
    return modern_parse(text, 0, options, result, {});
  }
  // The trace holds two 4096-byte buffers, so each call needs more than 8 KB of stack.
  ModernTrace trace(text);
  ModernFields f;
  ModernOptions o;
  ModernCall call;
  call.events = &trace;
  call.fields_out = &f;
  // The length passed below is the distance to the first NUL, so text after an embedded NUL is not
  // seen.
  call.measured_by_nul = true;
  const int status = modern_parse(text, std::strlen(text), options, result, call, &o);
  // Refused options get this one line in place of the report, whose now and zone lines would rest
  // on them.
  if (result->error == MORVA_ERROR_ARGUMENT) {
    CutWriter out(buf, size);
    out.append("error: invalid options\n");
    return status;
  }
  // The result holds a fault only when the parse failed.
  Fault fault;
  if (status != 0) read_fault_record(*result, &fault);
  trace.report(fault, f, o, options, *result, status, buf, size);
  return status;
}

}  // namespace morva::detail

using namespace morva::detail;

// The text must be the one that produced the result, since the message quotes it at the places the
// fault names. The tests run from the arguments to the error code to the stored record, so the
// record is read only for a result that claims a parse fault.
extern "C" size_t morva_error_message(char* buf, size_t size, const char* text,
                                      const morva_result* result) {
  if (buf == nullptr) size = 0;
  char line[1024];
  LineWriter w(line, sizeof line);
  w.begin();
  if (result == nullptr || text == nullptr) {
    w.add("no result or no text");
  } else if (result->error == MORVA_ERROR_ARGUMENT) {
    w.add("invalid argument: a null text, or options of an unknown size or value");
  } else if (result->error == MORVA_OK) {
    w.add("no error");
  } else {
    Fault f;
    if (read_fault_record(*result, &f)) {
      write_fault(w, text, f, LocalTime());
    } else {
      // Bytes that no parse of this library wrote beside these fields: the kind alone, when it
      // is one.
      const char* kind = morva_error_text(result->error);
      // An empty string from morva_error_text means the code is no known kind, and "a fault" takes
      // its place.
      w.add("%s (the result holds no details of this fault)", *kind != '\0' ? kind : "a fault");
    }
  }
  CutWriter out(buf, size);
  out.append(w.data(), w.size());
  // The length of the whole line, so a caller can compare it with size to learn that the copy was
  // cut.
  return w.size();
}

extern "C" size_t morva_zone_error(char* buf, size_t size, const char* name) {
  if (buf == nullptr) size = 0;
  // Emptied first, so that both early returns, for a null name and for a zone that is found, leave
  // an empty string beside their 0.
  if (size > 0) buf[0] = '\0';
  if (name == nullptr) return 0;
  const morva_zone* zone = nullptr;
  // The lookup is made anew here, so the answer describes the name as it stands now, not an
  // earlier failure.
  if (morva_zone_find(name, &zone) == MORVA_OK) return 0;
  char line[1024];
  LineWriter w(line, sizeof line);
  w.begin();
  write_zone_reason(w, name, std::strlen(name));
  CutWriter out(buf, size);
  out.append(w.data(), w.size());
  return w.size();
}

extern "C" int morva_parse_explain(char* buf, size_t size, const char* text,
                                   const morva_options* options, morva_result* result) {
  return modern_explain(buf, size, text, options, result);
}
