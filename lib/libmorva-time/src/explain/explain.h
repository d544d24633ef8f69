// SPDX-License-Identifier: MIT
// The explaining parse: the same parse as getdate_at, with a report of what it read.
#ifndef MORVA_TIME_EXPLAIN_H
#define MORVA_TIME_EXPLAIN_H

#include <cstddef>
#include <cstdint>

namespace morva::detail {

// Parses text at `now` exactly as getdate_at does and returns its result. The report goes
// into buf, cut to size like snprintf; its first line is "ok: ..." or "error: ...".
int32_t explain_at(char* buf, size_t size, const char* text, int64_t now);

// Parses text at `now` exactly as getdate_at does and returns its result; on failure buf gets
// the cause that the report's verdict gives, without "error: " and without a line end, and
// an empty text on success.
int32_t getdate_cause_at(char* buf, size_t size, const char* text, int64_t now);

}  // namespace morva::detail

#endif  // MORVA_TIME_EXPLAIN_H
