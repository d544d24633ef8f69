// SPDX-License-Identifier: MIT
// The grammar of date expressions and its actions: a hand-written parser with one token of
// look-ahead. Where the same tokens allow two readings it always reads on and takes the
// longer item, and it runs each action once, when its rule is complete, in text order.
#include <cstdint>
#include <limits>

#include "morva-time.h"
#include "parse_state.h"
#include "trace.h"

namespace morva::detail {

namespace {

// The look-ahead token, read from the scanner only when first needed. Single characters
// leave the value slot as it was, exactly as the scanner's contract says.
class Lookahead {
 public:
  explicit Lookahead(ParseContext& ctx) : ctx_(ctx) {}
  int peek() {
    if (!have_) {
      token_ = next_token(ctx_, &value_);
      have_ = true;
    }
    return token_;
  }
  // Consumes the look-ahead and returns its value.
  int32_t take() {
    have_ = false;
    return value_;
  }
  // Whether the token after the last one taken has already been read.
  bool pending() const { return have_; }
  // Consumes the look-ahead when it is `token`.
  bool accept(int token) {
    if (peek() != token) return false;
    take();
    return true;
  }

 private:
  ParseContext& ctx_;
  int token_ = 0;
  int32_t value_ = 0;
  bool have_ = false;
};

// The fields that the entry point would otherwise seed from "now" are written only through
// these, so that each carries its mark in `given`.
void set_zone_minutes(ParseState& ps, int32_t minutes_west) {
  ps.zone_minutes = minutes_west;
  ps.given |= kGivenZone;
}

void set_year(ParseState& ps, int32_t year) {
  ps.year = year;
  ps.given |= kGivenYear;
}

bool set_zone(ParseState& ps, int64_t minutes_west) {
  ps.dst_mode = DSTMODE_OFF;
  // An hour-and-minute offset with a huge hour does not fit in minutes.
  if (minutes_west < std::numeric_limits<int32_t>::min() ||
      minutes_west > std::numeric_limits<int32_t>::max()) {
    parse_fail(ps, "Invalid number");
    return true;
  }
  set_zone_minutes(ps, static_cast<int32_t>(minutes_west));
  return true;
}

// -0500 is five hours west, +0530 five and a half east, +05 five minutes east.
bool set_four_digit_offset(ParseState& ps, int32_t s) {
  return set_zone(ps, -(60 * int64_t{s / 100} + s % 100));
}

// +05:30 and -03:30: the minutes take the sign of the hours.
bool set_hour_minute_offset(ParseState& ps, int32_t h, int32_t m) {
  return set_zone(ps, h >= 0 ? -(60 * int64_t{h} + m) : -(60 * int64_t{h} - m));
}

void set_clock(ParseState& ps, int32_t hour, int32_t minutes, int32_t seconds, int32_t meridian) {
  ps.hour = hour;
  ps.minutes = minutes;
  ps.seconds = seconds;
  ps.meridian = meridian;
}

void set_date(ParseState& ps, int32_t month, int32_t day) {
  ps.month = month;
  ps.day = day;
  ps.given |= kGivenMonth | kGivenDay;
}

void set_date(ParseState& ps, int32_t month, int32_t day, int32_t year) {
  set_date(ps, month, day);
  set_year(ps, year);
}

class Parser {
 public:
  explicit Parser(ParseContext& ctx) : ps_(ctx.ps), trace_(ctx.trace), la_(ctx) {}

  int run() {
    while (la_.peek() > 0) {
      if (!item()) {
        note_syntax_error(trace_);
        parse_fail(ps_, "syntax error");
        return 1;
      }
      note_item(trace_, la_.pending());
    }
    return 0;
  }

 private:
  // item = clock | zone | date | weekday | relative | date '.' clock | bare_number
  bool item() {
    ParseState& ps = ps_;
    switch (la_.peek()) {
      case TOK_NUMBER:
        return number_item(la_.take());
      case TOK_SIGNED_NUMBER:
        return signed_relative(la_.take());
      case TOK_MINUTE_UNIT:
        // relative_unit = minute_unit
        ps.rel_seconds = time_sum_checked(ps, ps.rel_seconds, 0, la_.take(), 60, 1);
        return relative_tail();
      case TOK_SECOND_UNIT:
        // relative_unit = second_unit
        la_.take();
        ps.rel_seconds = time_sum_checked(ps, ps.rel_seconds, 1, 0, 0, 0);
        return relative_tail();
      case TOK_MONTH_UNIT:
        // relative_unit = month_unit
        ps.rel_months = time_sum_checked(ps, ps.rel_months, la_.take(), 0, 0, 0);
        return relative_tail();
      case TOK_ZONE: {
        // zone = zone_word | zone_word "dst"
        set_zone_minutes(ps, la_.take());
        ps.dst_mode = la_.accept(TOK_DST) ? DSTMODE_ON : DSTMODE_OFF;
        ++ps.zone_items;
        return true;
      }
      case TOK_DST_ZONE:
        // zone = dst_zone_word
        set_zone_minutes(ps, la_.take());
        ps.dst_mode = DSTMODE_ON;
        ++ps.zone_items;
        return true;
      case TOK_WEEKDAY: {
        // weekday = weekday_name | weekday_name ','
        const int32_t w = la_.take();
        la_.accept(',');
        ps.weekday_ordinal = 1;
        ps.weekday = w;
        ++ps.weekday_items;
        return true;
      }
      case TOK_MONTH_NAME:
        return month_first_date(la_.take());
      default:
        return false;
    }
  }

  // Everything that an unsigned number can begin. A number followed by a token that can
  // continue an item always joins it; only otherwise is it a bare number.
  bool number_item(int32_t n) {
    ParseState& ps = ps_;
    switch (la_.peek()) {
      case ':':
      case TOK_MERIDIAN:
        if (!clock(n)) return false;
        ++ps.time_items;
        return true;
      case '/': {
        // date = number '/' number | number '/' number '/' number
        la_.take();
        if (la_.peek() != TOK_NUMBER) return false;
        const int32_t d = la_.take();
        if (la_.accept('/')) {
          if (la_.peek() != TOK_NUMBER) return false;
          set_date(ps_, n, d, la_.take());
        } else {
          set_date(ps_, n, d);
        }
        return date_tail();
      }
      case TOK_SIGNED_NUMBER: {
        // date = number signed_number signed_number (2021-02-25)
        const int32_t m = la_.take();
        if (la_.peek() != TOK_SIGNED_NUMBER) return false;
        set_date(ps_, -m, -la_.take(), n);
        return date_tail();
      }
      case TOK_MONTH_NAME: {
        // date = number month_name | number month_name number | number month_name signed_number
        const int32_t m = la_.take();
        if (la_.peek() == TOK_NUMBER) {
          set_date(ps_, m, n, la_.take());
        } else if (la_.peek() == TOK_SIGNED_NUMBER) {
          set_date(ps_, m, n, -la_.take());
        } else {
          set_date(ps_, m, n);
        }
        return date_tail();
      }
      case TOK_WEEKDAY:
        // weekday = number weekday_name
        ps.weekday_ordinal = n;
        ps.weekday = la_.take();
        ++ps.weekday_items;
        return true;
      case TOK_MINUTE_UNIT:
        // relative_unit = number minute_unit
        ps.rel_seconds = time_sum_checked(ps, ps.rel_seconds, 0, n, la_.take(), 60);
        return relative_tail();
      case TOK_SECOND_UNIT:
        // relative_unit = number second_unit
        la_.take();
        ps.rel_seconds = time_sum_checked(ps, ps.rel_seconds, n, 0, 0, 0);
        return relative_tail();
      case TOK_MONTH_UNIT:
        // relative_unit = number month_unit
        ps.rel_months = time_sum_checked(ps, ps.rel_months, 0, n, la_.take(), 1);
        return relative_tail();
      default:
        bare_number(n);
        return true;
    }
  }

  // relative_unit = signed_number minute_unit | signed_number second_unit
  //               | signed_number month_unit
  bool signed_relative(int32_t s) {
    ParseState& ps = ps_;
    switch (la_.peek()) {
      case TOK_MINUTE_UNIT:
        ps.rel_seconds = time_sum_checked(ps, ps.rel_seconds, 0, s, la_.take(), 60);
        break;
      case TOK_SECOND_UNIT:
        la_.take();
        ps.rel_seconds = time_sum_checked(ps, ps.rel_seconds, s, 0, 0, 0);
        break;
      case TOK_MONTH_UNIT:
        ps.rel_months = time_sum_checked(ps, ps.rel_months, 0, s, la_.take(), 1);
        break;
      default:
        return false;
    }
    return relative_tail();
  }

  // relative = relative_unit "ago" | relative_unit. "ago" negates both sums as they stand,
  // earlier relative items included.
  bool relative_tail() {
    ParseState& ps = ps_;
    if (la_.accept(TOK_AGO)) {
      ps.rel_seconds = -ps.rel_seconds;
      ps.rel_months = -ps.rel_months;
    }
    ++ps.relative_items;
    return true;
  }

  // date = month_name number | month_name number ',' number
  bool month_first_date(int32_t m) {
    if (la_.peek() != TOK_NUMBER) return false;
    const int32_t d = la_.take();
    if (la_.accept(',')) {
      if (la_.peek() != TOK_NUMBER) return false;
      set_date(ps_, m, d, la_.take());
    } else {
      set_date(ps_, m, d);
    }
    return date_tail();
  }

  // A complete date, alone or joined by '.' to a clock time (2021-02-25.10:30).
  bool date_tail() {
    ParseState& ps = ps_;
    if (la_.accept('.')) {
      if (la_.peek() != TOK_NUMBER) return false;
      if (!clock(la_.take())) return false;
      ++ps.date_items;
      ++ps.time_items;
      return true;
    }
    ++ps.date_items;
    return true;
  }

  // The clock rules after their first number; false when no clock rule fits.
  bool clock(int32_t hour) {
    // clock = number meridian
    if (la_.peek() == TOK_MERIDIAN) {
      set_clock(ps_, hour, 0, 0, la_.take());
      return true;
    }
    if (!la_.accept(':') || la_.peek() != TOK_NUMBER) return false;
    const int32_t minutes = la_.take();
    switch (la_.peek()) {
      case TOK_MERIDIAN:
        // clock = number ':' number meridian
        set_clock(ps_, hour, minutes, 0, la_.take());
        return true;
      case TOK_SIGNED_NUMBER:
        // clock = number ':' number signed_number
        set_clock(ps_, hour, minutes, 0, MERIDIAN_24H);
        return set_four_digit_offset(ps_, la_.take());
      case ':':
        la_.take();
        if (la_.peek() != TOK_NUMBER) return false;
        return clock_with_seconds(hour, minutes, la_.take());
      default:
        // clock = number ':' number
        set_clock(ps_, hour, minutes, 0, MERIDIAN_24H);
        return true;
    }
  }

  bool clock_with_seconds(int32_t hour, int32_t minutes, int32_t seconds) {
    switch (la_.peek()) {
      case TOK_MERIDIAN:
        // clock = number ':' number ':' number meridian
        set_clock(ps_, hour, minutes, seconds, la_.take());
        return true;
      case TOK_SIGNED_NUMBER: {
        // clock = number ':' number ':' number signed_number
        //       | number ':' number ':' number signed_number ':' number
        const int32_t offset = la_.take();
        set_clock(ps_, hour, minutes, seconds, MERIDIAN_24H);
        if (!la_.accept(':')) return set_four_digit_offset(ps_, offset);
        if (la_.peek() != TOK_NUMBER) return false;
        return set_hour_minute_offset(ps_, offset, la_.take());
      }
      case '.': {
        // clock = number ':' number ':' number '.' number signed_number ':' number
        //       | number ':' number ':' number '.' number zone_word
        // The fraction of a second is read and dropped.
        la_.take();
        if (la_.peek() != TOK_NUMBER) return false;
        la_.take();
        if (la_.peek() == TOK_ZONE) {
          set_clock(ps_, hour, minutes, seconds, MERIDIAN_24H);
          return set_zone(ps_, la_.take());
        }
        if (la_.peek() != TOK_SIGNED_NUMBER) return false;
        const int32_t h = la_.take();
        if (!la_.accept(':') || la_.peek() != TOK_NUMBER) return false;
        set_clock(ps_, hour, minutes, seconds, MERIDIAN_24H);
        return set_hour_minute_offset(ps_, h, la_.take());
      }
      default:
        // clock = number ':' number ':' number
        set_clock(ps_, hour, minutes, seconds, MERIDIAN_24H);
        return true;
    }
  }

  // bare_number = number: a year after a date and a clock time, a run of digits as a date
  // (yyyymmdd), a year after a date, or else a clock time (hh or hhmm).
  void bare_number(int32_t n) {
    ParseState& ps = ps_;
    if (ps.time_items != 0 && ps.date_items != 0 && ps.relative_items == 0) {
      set_year(ps, n);
    } else if (n > 10000) {
      set_date(ps, (n / 100) % 100, n % 100, n / 10000);
      ++ps.date_items;
    } else if (n > 60 && ps.date_items != 0) {
      set_year(ps, n);
    } else {
      ++ps.time_items;
      if (n <= 99) {
        ps.hour = n;
        ps.minutes = 0;
      } else {
        ps.hour = n / 100;
        ps.minutes = n % 100;
      }
      ps.seconds = 0;
      ps.meridian = MERIDIAN_24H;
    }
  }

  ParseState& ps_;
  Trace* const trace_;
  Lookahead la_;
};

}  // namespace

int parse_expression() {
  ParseContext ctx = current_parse_context();
  return parse_expression(ctx);
}

int parse_expression(ParseContext& ctx) { return Parser{ctx}.run(); }

}  // namespace morva::detail

extern "C" int morva_getdate_yyparse(void) { return morva::detail::parse_expression(); }
