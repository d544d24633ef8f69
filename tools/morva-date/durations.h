// SPDX-License-Identifier: MIT
// --duration: operands read as spans of seconds and printed by morva_time_valstr, the same in
// both readings.
#ifndef MORVA_DATE_DURATIONS_H
#define MORVA_DATE_DURATIONS_H

#include "results.h"

namespace morva_date {

bool print_duration(const Options& opts, const char* text, Results* results);

}  // namespace morva_date

#endif  // MORVA_DATE_DURATIONS_H
