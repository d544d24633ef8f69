// SPDX-License-Identifier: MIT
// The output forms of the modern reading: an instant with nanoseconds written in the zone of
// -z (or the local zone) through morva_format, as the default line, ISO 8601, RFC 3339,
// RFC 5322, epoch seconds or a strftime format.
#ifndef MORVA_DATE_MODERN_OUTPUT_H
#define MORVA_DATE_MODERN_OUTPUT_H

#include <string>

#include "command_line.h"

namespace morva_date {

// The seconds since the epoch as a decimal number: whole when there are no nanoseconds, else
// with a point and 9 digits, and the exact value for an instant before the epoch
// (-2 seconds and 500000000 nanoseconds is "-1.500000000").
std::string epoch_text(Instant instant);
// The same appended to *out.
void append_epoch(Instant instant, std::string* out);

// The instant in the form the options chose. False, with the reason in *why, when it cannot
// be shown: its year in the zone lies outside 0001..9999, or a format gives no text in any
// room the tool will give it.
bool render_instant(const Options& opts, Instant instant, std::string* out, std::string* why);

}  // namespace morva_date

#endif  // MORVA_DATE_MODERN_OUTPUT_H
