// SPDX-License-Identifier: MIT
// Spans of seconds: a whole number in the 32-bit range, shown as weeks, days and clock time.
#include "durations.h"

#include <cstdint>

#include "message_text.h"
#include "morva-time.h"
#include "option_values.h"

namespace morva_date {
namespace {

// A span is an optional sign and decimal digits, nothing else, within the 32-bit range.
bool read_span(const char* text, int32_t* out) {
  int64_t value = 0;
  if (!read_whole_number(text, int64_t{INT32_MAX} + 1, &value) || value > INT32_MAX) return false;
  *out = static_cast<int32_t>(value);
  return true;
}

}  // namespace

bool print_duration(const Options& /*opts*/, const char* text, Results* results) {
  int32_t span = 0;
  if (!read_span(text, &span)) {
    results->refused(
        text, quoted(text) + " is not a whole number of seconds from -2147483648 to 2147483647");
    return false;
  }
  results->accepted(text, morva_time_valstr(span));
  return true;
}

}  // namespace morva_date
