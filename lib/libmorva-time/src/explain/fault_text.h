// SPDX-License-Identifier: MIT
// The cause of a failed parse in words, written from its fault alone.
#ifndef MORVA_TIME_FAULT_TEXT_H
#define MORVA_TIME_FAULT_TEXT_H

#include "explain/report_writer.h"
#include "grammar/fault.h"
#include "zone/local_time.h"

namespace morva::detail {

// "no February 30 in 2021 (the date 'feb 30' at column 1)": what failed, with the values and
// the place in `text` that the fault names; instants in local time through `local`.
void write_fault(LineWriter& w, const char* text, const Fault& f, const LocalTime& local);

}  // namespace morva::detail

#endif  // MORVA_TIME_FAULT_TEXT_H
