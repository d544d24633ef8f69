// SPDX-License-Identifier: MIT
// The events that a parse emits at the points where it decides: each token cut from the text,
// each item recognised with what it set, the start value, and each shift of the result. The
// explaining entry points attach a listener and write their report from these events and the
// parse's fault; an ordinary parse attaches none and pays one test of a null pointer per event.
#ifndef MORVA_TIME_PARSE_EVENTS_H
#define MORVA_TIME_PARSE_EVENTS_H

#include <cstdint>

#include "grammar/fault.h"

namespace morva::detail {

struct TokenEvent {
  int token;
  int32_t value;    // for tokens that carry one
  Span span;        // the text of the token (a refused number: its whole digit run)
  bool from_word;   // a TOK_NUMBER that an ordinal word gave ("next", "third")
  bool in_comment;  // TOK_END: the text ended inside the comment opened at span.begin
};

struct ItemEvent {
  ItemKind kind;
  Span span;
  bool bare;  // a bare number, read as a clock time, a date or a year
  // The item's first token.
  int head_token;
  int32_t head_value;
  bool head_from_word;
  bool gave_year;         // the item wrote the year
  bool zone_in_clock;     // a clock time that carries its zone (an offset or a zone word)
  Span offset_token;      // the signed number that a clock time took as its zone offset
  bool lone_unit;         // a relative unit written without a count
  bool negated;           // a relative item ended by "ago"
  Span ago_token;         // that "ago"
  int64_t added_seconds;  // relative: what the unit added, before any "ago"
  int64_t added_months;
  int32_t seconds_before;  // relative: the sums before the item
  int32_t months_before;
  bool fault_here;  // the parse's fault arose within this item
};

enum class StartKind : uint8_t { kFields, kNow, kToday };

struct StartEvent {
  StartKind kind;
  CalendarFields fields;  // kFields: the fields converted, year folded
  int64_t hour_24;        // kFields: the hour on the 24-hour clock
  int32_t dst_mode;
  int64_t instant;  // the start; for kFields a negative value means the conversion failed
  bool ok;
};

enum class ShiftKind : uint8_t { kSeconds, kMonths, kWeekday };

struct ShiftEvent {
  ShiftKind kind;
  int32_t before;
  int32_t offset;  // -1 with `failed`: the shift could not be formed
  int32_t after;   // -1 with `failed`: the parse has failed
  bool failed;
};

class ParseEvents {
 public:
  virtual void token(const TokenEvent& e) = 0;
  virtual void item(const ItemEvent& e) = 0;
  virtual void start(const StartEvent& e) = 0;
  virtual void shift(const ShiftEvent& e) = 0;

 protected:
  ~ParseEvents() = default;
};

}  // namespace morva::detail

#endif  // MORVA_TIME_PARSE_EVENTS_H
