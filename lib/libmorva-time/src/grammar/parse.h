// SPDX-License-Identifier: MIT
// One parse, on the stack of the exported call that runs it: the fields it collects, the text
// and its read position, the character classes and local conversions it uses, its fault, and
// the listener of its events. Nothing of a parse lives anywhere else, so parses on different
// threads, or one interrupted by another on the same thread, never touch each other.
#ifndef MORVA_TIME_PARSE_H
#define MORVA_TIME_PARSE_H

#include <cstddef>
#include <cstdint>
#include <new>

#include "grammar/fault.h"
#include "grammar/parse_events.h"
#include "grammar/parse_state.h"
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

// Whether a parse records where things stand: its fault and the spans of its items, which only
// a caller that names the fault or explains the parse reads, and the listener's events. A lean
// parse keeps the fields and the failure latch alone.
enum class Record : bool { kLean, kFull };

struct Parse {
  Parse(const char* text_in, CharClasses chars_in, LocalTime local_in, ParseEvents* events_in,
        Record record_in = Record::kFull)
      : text(text_in),
        chars(chars_in),
        local(local_in),
        events(events_in),
        record(record_in == Record::kFull || events_in != nullptr) {
    if (record) {
      ::new (&fault) Fault();
      ::new (&clocks) ItemSpans();
      ::new (&dates) ItemSpans();
      ::new (&zones) ItemSpans();
      ::new (&weekdays) ItemSpans();
      ::new (&first_month_item) Span();
    }
  }

  ParseState s;  // its fields start at zero; `{}` would clear the padding too, one slow block store
  const char* text;  // the caller's text; spans count from it
  // The end of a text given with its length (the modern reading's), which no read reaches; null
  // for a text that ends at its NUL (the compatible reading's).
  const char* end = nullptr;
  CharClasses chars;
  LocalTime local;
  ParseEvents* events;  // null unless the parse is being explained
  // Whether the fault and the places of the items below are kept. An explaining parse always
  // keeps them; the modern reading is never lean.
  bool record;

  // A lean parse leaves these unformed, a few hundred bytes that it would otherwise clear on
  // every call, and neither reads nor writes them.
  union {
    Fault fault;
  };
  // Where the items of each kind stand, for the faults that name them.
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

  std::size_t offset(const char* p) const { return static_cast<std::size_t>(p - text); }
  // The byte at offset i of a text given with its length, and NUL at or past its end.
  char byte_at(std::size_t i) const {
    return i < static_cast<std::size_t>(end - text) ? text[i] : '\0';
  }

  // Notes where an item of a kind stands, when the parse records it; count_before is the number
  // of items of that kind before it.
  void place(ItemSpans Parse::*kind, Span span, int32_t count_before) {
    if (record) (this->*kind).add(span, count_before);
  }
};

// Records the fault that `make` forms unless the parse is lean or already has one, and sets the
// failure latch. The fault is formed only when it is recorded, as forming it may read the places
// of items, which a lean parse does not keep.
template <typename MakeFault>
void fail_with(Parse& p, const MakeFault& make) {
  if (p.record && p.fault.kind == FaultKind::kNone) p.fault = make();
  p.s.failed = 1;
}

// The same for a fault already formed.
inline void fail(Parse& p, const Fault& f) {
  fail_with(p, [&f] { return f; });
}

// One token as the scanner read it: its kind, its value (left as it was for tokens without
// one), and the text it was read from (a refused number: its digit run).
struct ScannedToken {
  int token = 0;
  int32_t value = 0;
  const char* start = nullptr;
  const char* end = nullptr;
};

// The grammar on a seeded parse: 0 when the whole text is an expression, 1 after a syntax
// error (recorded as the parse's fault).
int parse_expression(Parse& p);

}  // namespace morva::detail

#endif  // MORVA_TIME_PARSE_H
