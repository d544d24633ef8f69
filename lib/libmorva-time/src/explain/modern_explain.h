// SPDX-License-Identifier: MIT
// The explaining form of the modern reading (morva_parse_explain).
#ifndef MORVA_TIME_MODERN_EXPLAIN_H
#define MORVA_TIME_MODERN_EXPLAIN_H

#include <cstddef>

#include "morva-time.h"

namespace morva::detail {

// Parses as morva_parse does (the same status and result) and writes the report into buf, cut
// like snprintf output.
int modern_explain(char* buf, std::size_t size, const char* text, const morva_options* options,
                   morva_result* result);

}  // namespace morva::detail

#endif  // MORVA_TIME_MODERN_EXPLAIN_H
