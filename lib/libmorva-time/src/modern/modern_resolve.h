// SPDX-License-Identifier: MIT
// The modern reading's resolver: the fields of a text into an instant with nanoseconds.
#ifndef MORVA_TIME_MODERN_RESOLVE_H
#define MORVA_TIME_MODERN_RESOLVE_H

#include "grammar/parse.h"
#include "modern/fields.h"

namespace morva::detail {

// The instant of the fields, read at options' now in options' zone (unless the text named
// one); false with the parse's fault set when there is none.
bool resolve_modern(Parse& p, const ModernOptions& options, const ModernFields& f,
                    ModernInstant* out);

}  // namespace morva::detail

#endif  // MORVA_TIME_MODERN_RESOLVE_H
