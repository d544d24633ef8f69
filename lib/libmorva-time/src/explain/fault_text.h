// SPDX-License-Identifier: MIT
// The cause of a failed parse in words, written from its fault alone.
#ifndef MORVA_TIME_FAULT_TEXT_H
#define MORVA_TIME_FAULT_TEXT_H

#include <cstddef>

#include "explain/report_writer.h"
#include "grammar/fault.h"
#include "zone/local_time.h"

namespace morva::detail {

// "no February 30 in 2021 (the date 'feb 30' at column 1)": what failed, with the values and
// the place in `text` that the fault names; instants in local time through `local`.
void write_fault(LineWriter& w, const char* text, const Fault& f, const LocalTime& local);

// Why a name of morva_zone_get names no zone: "no zone named 'Europe/Pariss' in the zone
// database; did you mean 'Europe/Paris'?", or "the zone file of 'X' cannot be used: malformed
// TZif data" for a file that is there.
void write_zone_reason(LineWriter& w, const char* name, std::size_t length);

}  // namespace morva::detail

#endif  // MORVA_TIME_FAULT_TEXT_H
