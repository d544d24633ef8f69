// SPDX-License-Identifier: MIT
// The fault of a failed modern parse as it is kept in morva_result's detail area: a record of
// fixed-width values with a tag of its layout and a check value, no pointer (the rule's
// expectation is an index into the table of them), which is read back only after every value
// that names a place, a kind or a table entry has been checked.
#ifndef MORVA_TIME_MODERN_FAULT_RECORD_H
#define MORVA_TIME_MODERN_FAULT_RECORD_H

#include "grammar/fault.h"
#include "morva-time.h"

namespace morva::detail {

// Writes the fault into result->detail; result's other fields are already filled.
void write_fault_record(const Fault& f, morva_result* result);

// The fault that result->detail holds: false when the bytes are no record of this build's
// layout, do not belong beside result's other fields, or name a kind or a table entry that the
// library does not have, or a span that runs backwards. Its spans are the parse's: whoever reads
// a text at them bounds them by the text it is given.
bool read_fault_record(const morva_result& result, Fault* f);

}  // namespace morva::detail

#endif  // MORVA_TIME_MODERN_FAULT_RECORD_H
