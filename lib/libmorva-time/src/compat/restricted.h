// SPDX-License-Identifier: MIT
// Restricted and formatted parsing with the current time given, the seam through which tests
// pin "now"; the exported morva_getdate_restricted and morva_getdate_formatted read the clock
// and call these.
#ifndef MORVA_TIME_RESTRICTED_H
#define MORVA_TIME_RESTRICTED_H

#include <cstddef>
#include <cstdint>

namespace morva::detail {

// The parse of getdate_at, refused (-1) when date_only (non-zero) is set and the text holds
// anything besides one calendar date, or when time_only (non-zero) is set and the text holds
// no clock time, or a date or weekday.
int32_t getdate_restricted_at(const char* text, int date_only, int time_only, int64_t now);

// The parse of getdate_at written into buf as local time with strftime's fmt: 0, or -1 with a
// message in buf. Nothing is touched when buf (with size > 0), text or fmt is null.
int getdate_formatted_at(char* buf, std::size_t size, const char* text, const char* fmt,
                         int64_t now);

}  // namespace morva::detail

#endif  // MORVA_TIME_RESTRICTED_H
