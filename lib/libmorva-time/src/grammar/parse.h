// SPDX-License-Identifier: MIT
// What every parse has, whichever reading runs it: the text and its read position, the failure
// latch, the character classes, its fault and the listener of its events. Each reading keeps its
// own fields in a record of its own beside this one (the compatible reading's CompatParse, the
// modern reading's ModernFields). A parse lives on the stack of the exported call that runs it,
// so parses on different threads, or one interrupted by another on the same thread, never touch
// each other.
#ifndef MORVA_TIME_PARSE_H
#define MORVA_TIME_PARSE_H

#include <cstddef>
#include <cstdint>
#include <new>

#include "grammar/fault.h"
#include "grammar/parse_events.h"
#include "text/char_classes.h"

namespace morva::detail {

// Whether a parse records where things stand: its fault, and the places of its items that the
// faults name, which only a caller that names the fault or explains the parse reads, and the
// listener's events. A lean parse keeps its fields and the failure latch alone.
enum class Record : bool { kLean, kFull };

struct Parse {
  Parse(const char* text_in, CharClasses chars_in, ParseEvents* events_in,
        Record record_in = Record::kFull)
      : text(text_in),
        input(text_in),
        chars(chars_in),
        events(events_in),
        record(record_in == Record::kFull || events_in != nullptr) {
    if (record) ::new (&fault) Fault();
  }

  const char* text;  // the caller's text; spans count from it
  // The end of a text given with its length (the modern reading's), which no read reaches; null
  // for a text that ends at its NUL (the compatible reading's).
  const char* end = nullptr;
  const char* input;   // the read position, in the text
  int32_t failed = 0;  // the failure latch: set at the first fault, never cleared by a rule
  CharClasses chars;
  ParseEvents* events;  // null unless the parse is being explained
  // Whether the fault is kept (and, in a reading's record, the places of its items). An
  // explaining parse always keeps them; the modern reading is never lean.
  bool record;

  // A lean parse leaves it unformed, a few hundred bytes that it would otherwise clear on every
  // call, and neither reads nor writes it.
  union {
    Fault fault;
  };

  std::size_t offset(const char* p) const { return static_cast<std::size_t>(p - text); }
  // The byte at offset i of a text given with its length, and NUL at or past its end.
  char byte_at(std::size_t i) const {
    return i < static_cast<std::size_t>(end - text) ? text[i] : '\0';
  }
};

// Records the fault that `make` forms unless the parse is lean or already has one, and sets the
// failure latch. The fault is formed only when it is recorded, as forming it may read the places
// of items, which a lean parse does not keep.
template <typename MakeFault>
void fail_with(Parse& p, const MakeFault& make) {
  if (p.record && p.fault.kind == FaultKind::kNone) p.fault = make();
  p.failed = 1;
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

}  // namespace morva::detail

#endif  // MORVA_TIME_PARSE_H
