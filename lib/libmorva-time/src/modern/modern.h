// SPDX-License-Identifier: MIT
// The modern reading's entry: the options of morva_options read, and the whole parse of a text
// (with its length) into a result, as the exported calls run it.
#ifndef MORVA_TIME_MODERN_H
#define MORVA_TIME_MODERN_H

#include <cstddef>
#include <cstdint>

#include "grammar/parse_events.h"
#include "modern/fields.h"
#include "morva-time.h"

namespace morva::detail {

// The options of morva_options as the parse reads them (the clock read, the process's zone
// looked up unless look_up_zone is false, when it is left pending); false with *bad set for
// options that cannot be read.
bool modern_options(const morva_options* in, ModernOptions* out, bool* bad,
                    bool look_up_zone = true);

// Looks up the process's zone of options that left it pending.
void finish_options(ModernOptions* o);

// What an exported call wants of a parse besides its result: a listener, a place to keep the
// fields read, and whether the result's detail area is written (the fault, or the zone of the
// instant), which the batch calls do not read.
struct ModernCall {
  ParseEvents* events = nullptr;
  ModernFields* fields_out = nullptr;
  bool keep_detail = true;
  // The length is the text's strlen, so no NUL lies inside it and none is looked for.
  bool measured_by_nul = false;
};

// The modern parse of the `length` bytes at text (which need not end in NUL, and a NUL among
// them is a fault) with options already read: 0, or -1 with the fault in `result`.
int modern_parse_read(const char* text, std::size_t length, const ModernOptions& options,
                      morva_result* result, const ModernCall& call);

// The whole modern parse of an exported call: 0, or -1 with the fault in `result`; the options
// read are kept in *options_out when it is not null.
int modern_parse(const char* text, std::size_t length, const morva_options* options,
                 morva_result* result, const ModernCall& call,
                 ModernOptions* options_out = nullptr);

}  // namespace morva::detail

#endif  // MORVA_TIME_MODERN_H
