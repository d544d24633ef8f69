// SPDX-License-Identifier: MIT
// The modern reading's grammar: a text's tokens into the fields of its items.
#ifndef MORVA_TIME_MODERN_GRAMMAR_H
#define MORVA_TIME_MODERN_GRAMMAR_H

#include "grammar/parse.h"
#include "modern/fields.h"

namespace morva::detail {

// The grammar of the modern reading on a parse made in the modern mode: 0, or 1 with the
// parse's fault set.
int parse_modern(Parse& p, const ModernOptions& options, ModernFields* f);

}  // namespace morva::detail

#endif  // MORVA_TIME_MODERN_GRAMMAR_H
