// SPDX-License-Identifier: MIT
// The modern reading, the default: each expression read by morva_parse with the options of the
// command line, judged by --date-only and --time-only from the fields it gave, and printed in
// the chosen output form.
#ifndef MORVA_DATE_MODERN_READING_H
#define MORVA_DATE_MODERN_READING_H

#include <cstdint>
#include <string>

#include "results.h"

namespace morva_date {

// What --date-only and --time-only accept, judged from morva_result.fields: a date alone is a
// date and nothing of clock time, weekday, zone, relative item or epoch; a time of day is a
// clock time without a date, weekday or epoch (a zone and relative items are allowed).
bool is_date_alone(uint32_t fields);
bool is_time_of_day(uint32_t fields);

bool print_modern(const Options& opts, const char* text, Results* results);
// morva_parse_explain's report of one expression.
bool explain_modern(const Options& opts, const char* text, Results* results);
// The same report as text, whole however long (up to a limit past which it is cut); *parsed
// says whether the expression parsed.
std::string modern_report(const Options& opts, const char* text, bool* parsed);

}  // namespace morva_date

#endif  // MORVA_DATE_MODERN_READING_H
