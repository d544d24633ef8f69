// SPDX-License-Identifier: MIT
// The compatible reading's parse: the record that every parse has, with the fields that this
// reading's grammar collects, the local conversions of the call, and the places of its items
// that its faults name.
#ifndef MORVA_TIME_COMPAT_PARSE_H
#define MORVA_TIME_COMPAT_PARSE_H

#include <cstdint>
#include <new>

#include "compat/parse_state.h"
#include "grammar/fault.h"
#include "grammar/parse.h"
#include "grammar/parse_events.h"
#include "text/char_classes.h"
#include "zone/local_time.h"

namespace morva::detail {

// The first two items of a kind that may occur once, to name both when there are two.
struct ItemSpans {
  Span first;
  Span second;
  void add(Span s, int32_t count_before) {
    if (count_before == 0) first = s;
    if (count_before == 1) second = s;
  }
};

// The fields come first, at the start of the record and on a 16-byte boundary: the grammar
// writes them field by field and the record kept for morva_getdate_yyparse copies them in wide
// loads, which cost least where none of them straddles a cache line (measured: with the fields
// after the shared record's fault, the compatible reading's grammar ran 10 to 20 % slower).
struct CompatFields {
  // Its fields start at zero; `{}` would clear the padding too, one slow block store.
  alignas(16) ParseState s;
};

struct CompatParse : CompatFields, Parse {
  CompatParse(const char* text_in, CharClasses chars_in, LocalTime local_in, ParseEvents* events_in,
              Record record_in = Record::kFull)
      : Parse(text_in, chars_in, events_in, record_in), local(local_in) {
    if (record) {
      ::new (&clocks) ItemSpans();
      ::new (&dates) ItemSpans();
      ::new (&zones) ItemSpans();
      ::new (&weekdays) ItemSpans();
      ::new (&first_month_item) Span();
    }
  }

  LocalTime local;

  // Where the items of each kind stand, for the faults that name them. A lean parse leaves them
  // unformed, as it does its fault.
  union {
    ItemSpans clocks;
  };
  union {
    ItemSpans dates;
  };
  union {
    ItemSpans zones;
  };
  union {
    ItemSpans weekdays;
  };
  union {
    Span first_month_item;  // the first relative item that changed the months
  };

  // Notes where an item of a kind stands, when the parse records it; count_before is the number
  // of items of that kind before it.
  void place(ItemSpans CompatParse::*kind, Span span, int32_t count_before) {
    if (record) (this->*kind).add(span, count_before);
  }
};

// The grammar on a seeded parse: 0 when the whole text is an expression, 1 after a syntax
// error (recorded as the parse's fault).
int parse_expression(CompatParse& p);

}  // namespace morva::detail

#endif  // MORVA_TIME_COMPAT_PARSE_H
