// SPDX-License-Identifier: MIT
// The values that options take: the instant of --now, the words of --dst, of -I/--iso-8601 and
// of --rfc-3339. Each reader returns false for a value it does not know.
#ifndef MORVA_DATE_OPTION_VALUES_H
#define MORVA_DATE_OPTION_VALUES_H

#include <cstdint>
#include <ctime>

namespace morva_date {

// An instant as the modern reading has it: seconds since the epoch and 0..999999999
// nanoseconds after them, so that -1.5 is -2 seconds and 500000000 nanoseconds.
struct Instant {
  int64_t seconds;
  int32_t nanoseconds;
};

// How much of an instant -I and --rfc-3339 show.
enum class Precision { kDate, kHours, kMinutes, kSeconds, kNanoseconds };

// --now for the modern reading: SECONDS[.FRACTION], perhaps after '@', SECONDS an optional sign
// and decimal digits within the 64-bit range, FRACTION 1 to 9 digits.
bool read_now(const char* text, Instant* out);
// --now for the compatible reading, as the tool has always read it: no fraction, and at most
// 2^40 either way (the library itself refuses an instant outside the 32-bit range, and says so).
bool read_compat_now(const char* text, time_t* out);
// An optional sign and decimal digits, nothing else, of a magnitude at most `largest` (below
// 2^62, so that reading cannot overflow).
bool read_whole_number(const char* text, int64_t largest, int64_t* out);

// --dst=compatible|earlier|later|reject: the enum morva_dst value.
bool read_dst(const char* text, int32_t* out);
// --prefer=past|future|nearest: the MORVA_PARSE_PREFER_* flag.
bool read_prefer(const char* text, uint32_t* out);
// -I/--iso-8601=date|hours|minutes|seconds|ns; no value (nullptr) is date, as in GNU date.
bool read_iso_precision(const char* text, Precision* out);
// --rfc-3339=date|seconds|ns.
bool read_rfc3339_precision(const char* text, Precision* out);

}  // namespace morva_date

#endif  // MORVA_DATE_OPTION_VALUES_H
